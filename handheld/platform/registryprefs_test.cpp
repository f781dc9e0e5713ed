/*
 * Checks how preference sets load, save and choose between the two registry roots. Two small sets
 * derived from RegistryPrefs are the subjects. Put plants raw bytes and Raw fetches them back,
 * while Dword and Sz build the bytes to plant or expect, so the stored form is checked apart from
 * the set's own conversions. The tests count on starting with an empty registry, and most have to
 * store a matching version before a load gets as far as the other items.
 */
#include "registryprefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wcetestdevice.h"
#include "xexception.h"

namespace {

// The set of the examples: a version, two ranged numbers, a text and an
// item without a name.
class TestPrefs : public RegistryPrefs {
public:
    explicit TestPrefs(char const* key = "Software\\Quorvel")
        : RegistryPrefs(0x514F6666, key, "Version", XVersion("2.0.0.0"))
    {
    }

    IntPref a{this, "A", 5, 0, 10};
    // The default 2 lies inside the range, which accepts 1 to 4.
    UIntPref b{this, "B", 2, 1, 5};
    StringPref s{this, "S"};
    // A null name keeps this item in the chain but out of the registry.
    IntPref unnamed{this, nullptr, 3, 0, 0};
};

// Every kind once.
class KindPrefs : public RegistryPrefs {
public:
    KindPrefs() : RegistryPrefs(0x51537569, "Software\\Kinds", "Prefs Version", XVersion("1.2.3.4")) {}

    BoolPref flag{this, "Flag", true};
    // Equal bounds mean no range check, so negative numbers pass.
    IntPref free{this, "Free", -7, 0, 0};
    DatePref day{this, "Day"};
    DateTimePref stamp{this, "Stamp"};
    StringPref text{this, "Text", "default"};
};

class RegistryPrefsTest : public WCETestDevice {
protected:
    // Creates the key if it is missing, so Raw can look where nothing was written. The caller
    // closes the handle.
    static HKEY Open(HKEY root, char16_t const* key = u"Software\\Quorvel")
    {
        HKEY result = nullptr;
        DWORD disposition;
        EXPECT_EQ(RegCreateKeyEx(root, key, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &result, &disposition),
                  ERROR_SUCCESS);
        return result;
    }

    // The raw bytes of a value; "(none)" when it is missing.
    static std::string Raw(HKEY root, char16_t const* name, char16_t const* key = u"Software\\Quorvel")
    {
        HKEY k = Open(root, key);
        // The first query passes no buffer and only learns the size; the second fetches the bytes.
        DWORD size = 0;
        DWORD type = 0;
        std::string bytes = "(none)";
        if (RegQueryValueEx(k, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS &&
            GetLastError() != ERROR_MORE_DATA) {
            RegCloseKey(k);
            return bytes;
        }
        bytes.assign(size, '\0');
        RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&bytes[0]), &size);
        RegCloseKey(k);
        return bytes;
    }

    static std::string Dword(uint32_t v)
    {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    }

    // Widens each character with a zero high byte and adds a two-byte terminator, so "ab" gives 61
    // 00 62 00 00 00.
    static std::string Sz(std::string const& text)
    {
        std::string bytes;
        for (char c : text)
            bytes += std::string{c, '\0'};
        return bytes + std::string(2, '\0');
    }

    static void Put(HKEY root, char16_t const* name, DWORD type, std::string const& bytes,
                    char16_t const* key = u"Software\\Quorvel")
    {
        HKEY k = Open(root, key);
        EXPECT_EQ(RegSetValueEx(k, name, 0, type, reinterpret_cast<BYTE const*>(bytes.data()), DWORD(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    }
};

}  // namespace

TEST_F(RegistryPrefsTest, ChainAndDefaultsOnAnEmptyRegistry)
{
    TestPrefs prefs;
    EXPECT_EQ(prefs.First(), &prefs.Version());
    EXPECT_EQ(prefs.Version().Next(), &prefs.a);
    EXPECT_EQ(prefs.s.Next(), &prefs.unnamed);
    EXPECT_EQ(prefs.unnamed.Next(), nullptr);

    // No version is stored, so the load ends at the first item and the constructor's defaults
    // remain.
    prefs.LoadSave(false);
    EXPECT_EQ(prefs.a.m_value, 5);
    EXPECT_EQ(prefs.b.m_value, 2u);
    EXPECT_STREQ(prefs.s.Get(), "");
    EXPECT_EQ(prefs.Version().m_value, XVersion("2.0.0.0"));

    prefs.LoadSave(true);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(Raw(root, u"Version"), Sz("2.0.0.0"));
        EXPECT_EQ(Raw(root, u"A"), Dword(5));
        EXPECT_EQ(Raw(root, u"B"), Dword(2));
        EXPECT_EQ(Raw(root, u"S"), Sz(""));
        // Wide turns a null name into an empty one, so the nameless item would turn up under this
        // name if a save did not skip it.
        EXPECT_EQ(Raw(root, u""), "(none)");  // the item without a name
    }
}

TEST_F(RegistryPrefsTest, OutOfRangeNumbersTakeTheMinimum)
{
    TestPrefs().LoadSave(true);  // saved before any load: stores the expected version
    // The first row holds the first value too large for each range. In the second, 0xFFFFFFFF is
    // -1 for the signed item and 0 is below the unsigned minimum. The last two rows are the
    // largest and smallest values accepted.
    struct Case {
        uint32_t a;
        uint32_t b;
        int32_t wantA;
        uint32_t wantB;
    } const cases[] = {
        {10, 0xFFFFFFFFu, 0, 1},
        {0xFFFFFFFFu, 0, 0, 1},
        {9, 4, 9, 4},
        {0, 1, 0, 1},
    };
    for (Case const& c : cases) {
        Put(HKEY_CURRENT_USER, u"A", REG_DWORD, Dword(c.a));
        Put(HKEY_CURRENT_USER, u"B", REG_DWORD, Dword(c.b));
        TestPrefs prefs;
        prefs.LoadSave(false);
        EXPECT_EQ(prefs.a.m_value, c.wantA) << c.a;
        EXPECT_EQ(prefs.b.m_value, c.wantB) << c.b;
    }

    // PostIncrement passes the maximum; the next load brings it back.
    TestPrefs prefs;
    // The save writes the 5 unchecked; the load then finds it equal to the exclusive maximum and
    // takes the minimum 1.
    prefs.b.m_value = 4;
    EXPECT_EQ(prefs.b.PostIncrement(), 4u);
    EXPECT_EQ(prefs.b.m_value, 5u);
    prefs.LoadSave(true);
    prefs.LoadSave(false);
    EXPECT_EQ(prefs.b.m_value, 1u);
}

TEST_F(RegistryPrefsTest, AnotherVersionLoadsOnlyTheVersion)
{
    Put(HKEY_CURRENT_USER, u"Version", REG_SZ, Sz("1.0.0.0"));
    Put(HKEY_CURRENT_USER, u"A", REG_DWORD, Dword(7));
    TestPrefs prefs;
    prefs.LoadSave(false);
    // The stored 7 was not read, as the load ended at the version.
    EXPECT_EQ(prefs.a.m_value, 5);
    EXPECT_EQ(prefs.Version().m_value, XVersion("2.0.0.0"));

    prefs.LoadSave(true);
    EXPECT_EQ(Raw(HKEY_CURRENT_USER, u"Version"), Sz("2.0.0.0"));
    // The save has just overwritten A with 5, so the 7 is planted again. This time the stored
    // version matches and the load reaches it.
    Put(HKEY_CURRENT_USER, u"A", REG_DWORD, Dword(7));
    TestPrefs next;
    next.LoadSave(false);
    EXPECT_EQ(next.a.m_value, 7);
}

TEST_F(RegistryPrefsTest, TextsAreReadWholeFromEitherRoot)
{
    // Only the machine holds the values; a trailing "\\" names the same key.
    std::string const longText(300, 'q');
    Put(HKEY_LOCAL_MACHINE, u"Version", REG_SZ, Sz("2.0.0.0"));
    Put(HKEY_LOCAL_MACHINE, u"S", REG_SZ, Sz(longText));
    TestPrefs prefs("Software\\Quorvel\\");
    prefs.LoadSave(false);
    EXPECT_EQ(std::string(prefs.s.Get()), longText);
    // Saving copies into the user's root what had been found only in the machine's.
    prefs.LoadSave(true);
    EXPECT_EQ(Raw(HKEY_CURRENT_USER, u"S"), Sz(longText));
    EXPECT_EQ(Raw(HKEY_LOCAL_MACHINE, u"S"), Sz(longText));

    // The user's value wins.
    Put(HKEY_CURRENT_USER, u"S", REG_SZ, Sz("mine"));
    TestPrefs again;
    again.LoadSave(false);
    EXPECT_STREQ(again.s.Get(), "mine");
}

TEST_F(RegistryPrefsTest, TextsAreReadOnlyUpToTheBytesReturned)
{
    TestPrefs().LoadSave(true);
    // These 400 bytes exceed the first buffer and carry no terminator, so the second read fills
    // its buffer exactly and the text must end with the bytes.
    std::string longUnterminated;
    for (int i = 0; i < 200; ++i)
        longUnterminated += std::string("x\0", 2);
    // The byte strings are built with explicit lengths, since a plain literal would end at its
    // first NUL. In the number row, 0x00620061 is stored as 61 00 62 00, which reads as "ab".
    struct Case {
        std::string bytes;
        DWORD type;
        std::string text;
    } const cases[] = {
        {std::string("a\0b\0c\0", 6), REG_SZ, "abc"},      // no terminator
        {std::string("a\0\0\0z\0\0\0", 8), REG_SZ, "a"},  // up to the first NUL
        {std::string("a\0b", 3), REG_SZ, "a"},             // an odd byte is left out
        {Dword(0x00620061), REG_DWORD, "ab"},              // a number read as text
        {longUnterminated, REG_SZ, std::string(200, 'x')},  // read again at its size
    };
    for (Case const& c : cases) {
        Put(HKEY_CURRENT_USER, u"S", c.type, c.bytes);
        TestPrefs prefs;
        prefs.LoadSave(false);
        EXPECT_EQ(std::string(prefs.s.Get()), c.text);
    }
}

TEST_F(RegistryPrefsTest, RootFailures)
{
    TestPrefs prefs;
    prefs.a.m_value = 8;
    WCEDevice::FailRegistryRoot(HKEY_LOCAL_MACHINE, ERROR_ACCESS_DENIED);
    prefs.LoadSave(true);
    // Changed after the save, so that getting 8 back proves it came from the user's key.
    prefs.a.m_value = 1;
    prefs.LoadSave(false);
    EXPECT_EQ(prefs.a.m_value, 8);
    // The failure is lifted first because Raw has to open this root to show that nothing was
    // written there.
    WCEDevice::FailRegistryRoot(HKEY_LOCAL_MACHINE, 0);
    EXPECT_EQ(Raw(HKEY_LOCAL_MACHINE, u"A"), "(none)");

    WCEDevice::FailRegistryRoot(HKEY_CURRENT_USER, ERROR_ACCESS_DENIED);
    try {
        // The first read, that of the version, already needs the user's key, and the exception
        // passes out through LoadSave.
        prefs.LoadSave(false);
        ADD_FAILURE() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ(e.what(), "Access denied.");
        EXPECT_EQ(e.Code(), 0);
    }
    // Lifted again so that the failure does not outlast this test.
    WCEDevice::FailRegistryRoot(HKEY_CURRENT_USER, 0);
}

TEST_F(RegistryPrefsTest, EveryKindRoundTrips)
{
    KindPrefs saved;
    // Each value set here differs from its default, so a load that did nothing would be noticed.
    saved.flag.m_value = false;
    saved.free.m_value = -123456;
    saved.day.Set(XDate().FromYMD(2024, 5, 6));
    saved.stamp.Set(XDateTime("YYYYMMDD HH:NN:SS:LLL", "20240506 07:08:09:250"));
    // The literal is split because a hex escape takes every hex digit after it, and the "e" would
    // be read as part of \xDF.
    saved.text = XString("Gr\xFC\xDF" "e");
    saved.LoadSave(true);
    // The hour is stored without its leading zero, and the load below must still parse it.
    EXPECT_EQ(Raw(HKEY_CURRENT_USER, u"Stamp", u"Software\\Kinds"), Sz("20240506 7:08:09:250"));
    EXPECT_EQ(Raw(HKEY_CURRENT_USER, u"Day", u"Software\\Kinds"), Dword(saved.day.m_value.Raw()));

    KindPrefs loaded;
    EXPECT_TRUE(loaded.flag.m_value);
    EXPECT_TRUE(loaded.day.m_value.IsNull());
    loaded.LoadSave(false);
    EXPECT_FALSE(loaded.flag.m_value);
    EXPECT_EQ(loaded.free.m_value, -123456);
    EXPECT_EQ(loaded.day.m_value.Raw(), saved.day.m_value.Raw());
    EXPECT_TRUE(loaded.stamp.m_value == saved.stamp.m_value);
    EXPECT_STREQ(loaded.text.Get(), "Gr\xFC\xDF" "e");
    // The offset 4 skips "G" and "r" at two bytes each; the next four bytes are the two accented
    // letters.
    EXPECT_EQ(Raw(HKEY_CURRENT_USER, u"Text", u"Software\\Kinds").substr(4, 4), std::string("\xFC\0\xDF\0", 4));

    // Any non-zero number is true; a date-time that does not parse and an
    // empty version are ignored.
    Put(HKEY_CURRENT_USER, u"Flag", REG_DWORD, Dword(7), u"Software\\Kinds");
    Put(HKEY_CURRENT_USER, u"Stamp", REG_SZ, Sz("not a date"), u"Software\\Kinds");
    // Reset so that the stored 7 has something to change.
    loaded.flag.m_value = false;
    loaded.LoadSave(false);
    EXPECT_TRUE(loaded.flag.m_value);
    EXPECT_TRUE(loaded.stamp.m_value == saved.stamp.m_value);
    Put(HKEY_CURRENT_USER, u"Prefs Version", REG_SZ, Sz(""), u"Software\\Kinds");
    // The empty stored text leaves this value alone, so it matches the expected version.
    loaded.Version().m_value = XVersion("1.2.3.4");
    loaded.LoadSave(false);
    EXPECT_EQ(loaded.Version().m_value, XVersion("1.2.3.4"));

    // Single values outside the chain.
    loaded.WriteLong("URI 3", 42);
    EXPECT_EQ(loaded.ReadLong("URI 3", 0), 42u);
    // This name was never written, so the read answers the value passed in.
    EXPECT_EQ(loaded.ReadLong("URI 4", 9), 9u);
    EXPECT_TRUE(loaded.ReadBool("URI 4", true));
    XString target("kept");
    loaded.ReadString("URI 5", target);
    EXPECT_STREQ(target.Get(), "kept");
    loaded.WriteString("URI 5", XString("xui1:x"));
    loaded.ReadString("URI 5", target);
    EXPECT_STREQ(target.Get(), "xui1:x");
}
