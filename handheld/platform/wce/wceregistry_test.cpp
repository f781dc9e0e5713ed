/*
 * Runs the registry calls on a simulated device and checks both the answers and the text files
 * they leave. Open, PutText and PutLong build keys and values and record a failure themselves; the
 * tests then read back through the query and enumeration calls, or from HKCU.txt on the host. Data
 * reaches that file when a changed key is closed, so tests close their keys before they restart
 * the device or read the file. Starting twice on one folder shows what survives, and files written
 * by hand show what the parser takes and refuses.
 */
#include <string>
#include <vector>

#include "wcetestdevice.h"

namespace {

// Creates the key when it is missing. EXPECT_EQ lets the test run on after a failure, and the
// caller closes the key it gets.
HKEY Open(HKEY root, char16_t const* path, REGSAM access = KEY_READ | KEY_WRITE)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
}

// The size counts the terminator and is in bytes: "COM1:" has 5 units, so (5 + 1) * 2 = 12 bytes
// are stored.
void PutText(HKEY key, char16_t const* name, std::u16string const& text)
{
    EXPECT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<BYTE const*>(text.c_str()),
                            DWORD((text.size() + 1) * 2)),
              ERROR_SUCCESS);
}

void PutLong(HKEY key, char16_t const* name, DWORD value)
{
    EXPECT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<BYTE const*>(&value), 4), ERROR_SUCCESS);
}

}  // namespace

using WCERegistry = WCETestDevice;

TEST_F(WCERegistry, NamesIgnoreCaseAndValuesSurviveANewDevice)
{
    // A folder named here, so that the second Start with the same options reads the files the
    // first device left.
    std::string root = WCEDevice::Root() + "/device";
    WCEDeviceOptions options;
    options.root = root;
    Start(options);
    HKEY key = Open(HKEY_CURRENT_USER, u"Software\\Quorvel");
    PutLong(key, u"Ver", 7);
    PutText(key, u"Name", u"Qu\"or\\vel \u00E9\u4E00\n");
    // The close writes the file that the next Start loads.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    Start(options);
    DWORD disposition = 0;
    // Other case and a trailing backslash must still reach the old key; the disposition tells an
    // opened key from a new, empty one.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"software\\QUORVEL\\", 0, nullptr, 0, KEY_READ, nullptr, &key,
                             &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    DWORD value = 0, type = 0, size = 4;
    ASSERT_EQ(RegQueryValueEx(key, u"ver", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 7u);
    WCHAR text[64];
    size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(key, u"NAME", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"Qu\"or\\vel \u00E9\u4E00\n");
    // 13 units and the terminator make 14, at two bytes each 28.
    EXPECT_EQ(size, 28u);
    // A key opened for reading refuses writes.
    EXPECT_EQ(RegSetValueEx(key, u"x", 0, REG_DWORD, reinterpret_cast<BYTE const*>(&value), 4),
              LONG(ERROR_ACCESS_DENIED));
    RegCloseKey(key);
    WCEDevice::Stop();
    std::string file = ReadHostFile(root + "/registry/HKCU.txt");
    EXPECT_NE(file.find("[Software\\Quorvel]\n\"Ver\"=dword:00000007\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Name\"=sz:\"Qu\\\"or\\\\vel \xC3\xA9\xE4\xB8\x80\\u000A\"\n"), std::string::npos) << file;
}

TEST_F(WCERegistry, LongTextsAndMissingValues)
{
    HKEY key = Open(HKEY_CURRENT_USER, u"Software\\Quorvel");
    PutText(key, u"Long", std::u16string(300, u'x'));
    BYTE buffer[700];
    // The stored text takes (300 + 1) * 2 = 602 bytes, so 260 is too small and the call puts 602
    // in its place.
    DWORD size = 260, type = 0;
    EXPECT_EQ(RegQueryValueEx(key, u"Long", nullptr, &type, buffer, &size), LONG(ERROR_MORE_DATA));
    EXPECT_EQ(size, 602u);
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueEx(key, u"Long", nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 602u);
    // With null data the call is a question for the size and succeeds, although 0 is less than
    // 602.
    size = 0;
    EXPECT_EQ(RegQueryValueEx(key, u"Long", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 602u);
    EXPECT_EQ(RegQueryValueEx(key, u"None", nullptr, &type, buffer, &size), LONG(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Odd bytes of a text are kept as given.
    BYTE odd[] = {'a', 0, 'b'};
    EXPECT_EQ(RegSetValueEx(key, u"Odd", 0, REG_SZ, odd, 3), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, u"Bad", 0, REG_DWORD, odd, 3), LONG(ERROR_INVALID_PARAMETER));
    RegCloseKey(key);
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_INVALID_HANDLE));

    // Three bytes are no whole number of two-byte units, so the value stands as plain bytes; the 1
    // in hex(1) is its type, REG_SZ.
    std::string const file = ReadHostFile(WCEDevice::Root() + "/registry/HKCU.txt");
    EXPECT_NE(file.find("\"Odd\"=hex(1):61,00,62\n"), std::string::npos) << file;
}

TEST_F(WCERegistry, RootsAreSeparateAndCanBeRefused)
{
    // The same path under both roots: a value set under one must not be found under the other.
    HKEY user = Open(HKEY_CURRENT_USER, u"Software\\Q");
    HKEY machine = Open(HKEY_LOCAL_MACHINE, u"Software\\Q");
    PutLong(machine, u"Only", 1);
    DWORD value, size = 4;
    EXPECT_EQ(RegQueryValueEx(user, u"Only", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              LONG(ERROR_FILE_NOT_FOUND));
    RegCloseKey(user);
    RegCloseKey(machine);

    // The error applies from the next call on, even to a key that exists and is asked for reading
    // only.
    WCEDevice::Profile().machineRegistryError = ERROR_ACCESS_DENIED;
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Q", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              LONG(ERROR_ACCESS_DENIED));
    WCEDevice::FailRegistryRoot(HKEY_CURRENT_USER, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Q", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              LONG(ERROR_INVALID_PARAMETER));
    // Zero lifts the failure again, so the refusal that follows comes from the line break in the
    // key name alone.
    WCEDevice::FailRegistryRoot(HKEY_CURRENT_USER, 0);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Q\nX", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              LONG(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Q", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(WCERegistry, AFileThatDoesNotParseStopsTheStart)
{
    std::string root = WCEDevice::Root() + "/device";
    WCEDeviceOptions options;
    options.root = root;
    Start(options);
    std::string const bad = "; test\n[Software\\Q]\n\"A\"=dword:00000001\n\"B\"=dword:12\n";
    WriteHostFile(root + "/registry/HKLM.txt", bad);
    WCEDevice::Stop();
    // Caught by hand because the text of the error is compared too, which EXPECT_THROW does not
    // do.
    try {
        WCEDevice::Start(options);
        FAIL() << "started";
    } catch (WCEDeviceError const& e) {
        EXPECT_EQ(std::string(e.what()), "registry/HKLM.txt, line 4: a dword takes eight hexadecimal digits");
    }
    EXPECT_FALSE(WCEDevice::Running());
    // A refused file stays byte for byte as it was, so its owner can still mend it.
    EXPECT_EQ(ReadHostFile(root + "/registry/HKLM.txt"), bad);

    // One broken rule each: a value before any key, a text left open, an unknown escape, single
    // hexadecimal digits, a name without quotes, a key line without its bracket.
    for (char const* text : {"\"A\"=dword:00000001\n", "[x]\n\"A\"=sz:\"open\n", "[x]\n\"A\"=sz:\"\\q\"\n",
                             "[x]\n\"A\"=hex(1):1,2\n", "[x]\nA=dword:00000001\n", "[x\n"}) {
        WriteHostFile(root + "/registry/HKLM.txt", text);
        EXPECT_THROW(WCEDevice::Start(options), WCEDeviceError) << text;
    }
    // Every kind of value reads back from text written by hand.
    WriteHostFile(root + "/registry/HKLM.txt",
                  "[]\r\n\"Top\"=dword:0000000A\r\n[A\\B]\r\n\"\"=sz:\"\\u00e9x\"\r\n\"H\"=hex(4):01,00,00,00\r\n");
    // "[]" stands for the root itself, lines may end in CR LF, a value name may be empty, and
    // hex(4) gives a REG_DWORD lowest byte first, so 01,00,00,00 is 1.
    Start(options);
    HKEY key = Open(HKEY_LOCAL_MACHINE, u"a\\b", KEY_READ);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueEx(key, u"H", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    WCHAR text[8];
    size = sizeof text;
    EXPECT_EQ(RegQueryValueEx(key, u"", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"\u00E9x");
    RegCloseKey(key);
    size = 4;
    EXPECT_EQ(RegQueryValueEx(HKEY_LOCAL_MACHINE, u"top", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 10u);
}

TEST_F(WCERegistry, OpenAndEnumerateInCreationOrder)
{
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Drivers\\Active", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    // "02" is made before "01", so creation order and name order differ and the enumeration shows
    // which one is used.
    RegCloseKey(Open(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\02"));
    HKEY first = Open(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\01");
    PutText(first, u"Name", u"COM1:");
    PutLong(first, u"Index", 1);
    RegCloseKey(first);

    HKEY active = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"drivers\\ACTIVE", 0, KEY_READ, &active), ERROR_SUCCESS);
    WCHAR name[8];
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
        // Set anew in each round: the call leaves 2 in it, and as a capacity that would be too
        // small for "02" and its terminator.
        DWORD length = 8;
        LONG r = RegEnumKeyEx(active, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        EXPECT_EQ(length, 2u);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"02", u"01"}));
    // "02" needs three units with its terminator.
    DWORD tooShort = 2;
    EXPECT_EQ(RegEnumKeyEx(active, 0, name, &tooShort, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    HKEY key = nullptr;
    // The path is taken from the open key, not from a root.
    ASSERT_EQ(RegOpenKeyEx(active, u"01", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE data[16];
    DWORD nameLength = 8, dataLength = sizeof data, type = 0;
    ASSERT_EQ(RegEnumValue(key, 0, name, &nameLength, nullptr, &type, data, &dataLength), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Name");
    EXPECT_EQ(nameLength, 4u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(dataLength, 12u);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t const*>(data)), u"COM1:");
    // The lengths came back as 4 and 12, so both are set again. Here the name fits but 4 bytes
    // cannot hold the 12 of the data.
    nameLength = 8;
    dataLength = 4;
    EXPECT_EQ(RegEnumValue(key, 0, name, &nameLength, nullptr, &type, data, &dataLength), ERROR_MORE_DATA);
    // Now the data fits, but "Name" needs five units with its terminator.
    nameLength = 4;
    dataLength = sizeof data;
    EXPECT_EQ(RegEnumValue(key, 0, name, &nameLength, nullptr, &type, data, &dataLength), ERROR_MORE_DATA);
    nameLength = 8;
    dataLength = sizeof data;
    ASSERT_EQ(RegEnumValue(key, 1, name, &nameLength, nullptr, &type, data, &dataLength), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Index");
    EXPECT_EQ(type, REG_DWORD);
    nameLength = 8;
    EXPECT_EQ(RegEnumValue(key, 2, name, &nameLength, nullptr, &type, data, &dataLength), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
    RegCloseKey(active);
}
