/*
 * Exercises the kernel layer's conversions, clocks, profile queries, loader, locale and message
 * calls against a simulated device supplied by the fixture. A test that needs its own clock or
 * profile fills a WCEDeviceOptions and calls Start before it queries anything; the others use the
 * fixture's device as it stands. Failures are checked in two steps, first the return value and
 * then GetLastError, which has to be read before another call can replace the code. Wide and
 * Narrow carry most of the plain conversions, while the edge cases call the API directly to see
 * exact counts and small buffers.
 */
#include <cstring>
#include <string>
#include <thread>

#include "wcetestdevice.h"

namespace {

// Converts with length -1, so the count includes the terminator and one is taken off for the
// string's size. A failed call returns 0; the test is then marked failed and an empty string comes
// back, not a size of -1. Text and terminator must fit in 256 units.
std::u16string Wide(char const* text, UINT page = CP_ACP)
{
    WCHAR buffer[256];
    int n = MultiByteToWideChar(page, 0, text, -1, buffer, 256);
    EXPECT_GT(n, 0);
    return std::u16string(buffer, size_t(n > 0 ? n - 1 : 0));
}

// The reverse of Wide, with the same handling of the count. It passes both flags and no default
// character of its own, so a character missing from the page comes out as "?" and does not fail
// the call.
std::string Narrow(std::u16string const& text, UINT page = CP_ACP)
{
    char buffer[256];
    int n = WideCharToMultiByte(page, WC_COMPOSITECHECK | WC_DEFAULTCHAR, text.c_str(), -1, buffer, 256, nullptr,
                                nullptr);
    EXPECT_GT(n, 0);
    return std::string(buffer, size_t(n > 0 ? n - 1 : 0));
}

}  // namespace

using WCEKernel = WCETestDevice;

TEST_F(WCEKernel, CodePage1252RoundTripsEveryByte)
{
    EXPECT_EQ(Wide("\x80"), u"\u20AC");
    EXPECT_EQ(Narrow(u"\u20AC"), "\x80");
    // Starts at 1 because a zero byte would be taken as the terminator of the one-character text.
    for (int b = 1; b < 256; ++b) {
        char text[2] = {char(b), 0};
        std::u16string wide = Wide(text);
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(Narrow(wide), std::string(text)) << b;
    }
    // Windows-1252 assigns no character to these five bytes; they map to the control characters of
    // the same value, which is what lets them round-trip.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(Wide(std::string(1, char(b)).c_str()), std::u16string(1, char16_t(b)));

    BOOL usedDefault = FALSE;
    char out[4];
    WCHAR const cjk[] = {0x4E00, 0};
    // The result is 2 because "?" and the terminator are both counted.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0x220, cjk, -1, out, 4, nullptr, &usedDefault), 2);
    EXPECT_STREQ(out, "?");
    EXPECT_TRUE(usedDefault);
    // A surrogate pair is one character.
    WCHAR const emoji[] = {u'a', 0xD83D, 0xDE00, u'b', 0};
    // A capacity of 0 only measures: "a", one "?" for the whole pair, "b" and the terminator make
    // 4. Replacing each surrogate by itself would give 5.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0x220, emoji, -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0x220, emoji, -1, out, 4, nullptr, nullptr), 4);
    EXPECT_STREQ(out, "a?b");
    // The composite check joins a letter and its combining mark.
    WCHAR const decomposed[] = {u'e', 0x0301, u'x', 0x0301, 0};
    // "e" and U+0301 join into one byte, but no precomposed x exists in the page, so "x" stays and
    // its mark becomes "?". With the terminator that is 4 bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0x220, decomposed, -1, out, 4, nullptr, nullptr), 4);
    EXPECT_STREQ(out, "\xE9x?");
    // Without the composite check nothing is joined: e, ?, x, ? and the terminator make 5.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, decomposed, -1, nullptr, 0, nullptr, nullptr), 5);
    // An explicit length of 3 covers e, the mark and x, giving 2 bytes and no terminator. That is
    // why only the first byte is compared and not the whole string.
    EXPECT_EQ(WideCharToMultiByte(CP_MACROMAN, 0x220, decomposed, 3, out, 4, nullptr, nullptr), 2);
    EXPECT_EQ(out[0], '\x8E');
}

TEST_F(WCEKernel, MacRomanAndErrors)
{
    EXPECT_EQ(Wide("\x8E", CP_MACROMAN), u"\u00E9");
    EXPECT_EQ(Narrow(u"\u00E9", CP_MACROMAN), "\x8E");
    EXPECT_EQ(Narrow(u"\u00E9"), "\xE9");

    WCHAR small[3];
    // "abc" needs 4 units with its terminator and fails in 3, while the explicit length of 3 below
    // fits exactly because no terminator is written.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, small, 3), 3);
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", -1, small, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    char narrow[2];
    EXPECT_EQ(WideCharToMultiByte(437, 0, u"a", -1, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The start value lies 256 ticks below 2^32, so sleeping 300 ms wraps the counter to 300 - 256 =
// 44. The same sleep moves the local time from 250 to 550 ms.
TEST_F(WCEKernel, FakeClockWrapsTicksAndMovesLocalTime)
{
    WCEDeviceOptions options;
    options.fakeClock = true;
    // The third field is the weekday. It is given as 0 here, yet GetLocalTime must answer 1, so
    // the weekday has to come from the date.
    options.fakeTime = SYSTEMTIME{2024, 5, 0, 6, 7, 8, 9, 250};
    options.fakeTicks = 0xFFFFFF00u;
    Start(options);
    Sleep(300);
    EXPECT_EQ(GetTickCount(), 44u);
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2024);
    EXPECT_EQ(now.wMonth, 5);
    EXPECT_EQ(now.wDay, 6);
    EXPECT_EQ(now.wDayOfWeek, 1);  // a Monday
    EXPECT_EQ(now.wHour, 7);
    EXPECT_EQ(now.wMinute, 8);
    EXPECT_EQ(now.wSecond, 9);
    EXPECT_EQ(now.wMilliseconds, 550);

    WCEDevice::AdvanceTime(24u * 3600u * 1000u);
    GetLocalTime(&now);
    EXPECT_EQ(now.wDay, 7);
    EXPECT_EQ(GetTickCount(), 44u + 86400000u);

    // 1 January 1970 was a Thursday.
    SYSTEMTIME epoch{1970, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
    // A FILETIME counts 100 ns steps from 1 January 1601, split into two 32-bit halves; the high
    // half is widened before the shift so that its bits are not lost.
    EXPECT_EQ((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, 116444736000000000ull);
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wDayOfWeek, 4);
}

TEST_F(WCEKernel, RealClockMovesWithSleep)
{
    DWORD before = GetTickCount();
    Sleep(20);
    // The unsigned difference stays right even if the counter wraps between the two readings.
    EXPECT_GE(GetTickCount() - before, 20u);
    // Time can be advanced by hand only under the fake clock; with the real one the call throws.
    EXPECT_THROW(WCEDevice::AdvanceTime(1), WCEDeviceError);
}

TEST_F(WCEKernel, CurrencyFormat)
{
    // The cases cover grouping, padding to two decimals, parentheses for negatives and a missing
    // leading digit. 999.995 rounds up and carries into a new group, and -0.001 rounds to zero and
    // loses its negative style.
    struct Case {
        char16_t const* value;
        char16_t const* text;
    } const cases[] = {
        {u"-1234.50", u"($1,234.50)"}, {u"1234.5", u"$1,234.50"},   {u"0", u"$0.00"},
        {u"999.995", u"$1,000.00"},    {u"-0.001", u"$0.00"},       {u"1234567", u"$1,234,567.00"},
        {u".5", u"$0.50"},             {u"-12.344", u"($12.34)"},
    };
    for (Case const& c : cases) {
        WCHAR out[64];
        int n = GetCurrencyFormat(1024, 0, c.value, nullptr, out, 64);
        ASSERT_GT(n, 0) << Ascii(c.value);
        EXPECT_EQ(std::u16string(out), c.text);
        EXPECT_EQ(size_t(n), std::u16string(c.text).size() + 1);
    }
    WCHAR out[64];
    // Refused inputs: no digits at all, a lone sign, a grouping comma, a letter and a second
    // decimal point.
    for (char16_t const* bad : {u"", u"-", u"1,000", u"12a", u"1.2.3"}) {
        EXPECT_EQ(GetCurrencyFormat(1024, 0, bad, nullptr, out, 64), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // "$1.00" is 5 units and its terminator makes 6, one more than the capacity.
    EXPECT_EQ(GetCurrencyFormat(1024, 0, u"1", nullptr, out, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(WCEKernel, DeviceIDThroughKernelIoControl)
{
    HMODULE core = LoadLibrary(u"coredll.dll");
    ASSERT_NE(core, nullptr);
    auto ioControl = reinterpret_cast<KernelIoControlProc>(GetProcAddress(core, u"KernelIoControl"));
    ASSERT_NE(ioControl, nullptr);
    EXPECT_EQ(GetProcAddress(core, u"GetUniqueDeviceID"), nullptr);  // the preset has none
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    // Twenty bytes hold only the five header words. The call fails but still stores the full size,
    // 26, in the first word, so a caller can allocate and ask again.
    DWORD block[8] = {20};
    EXPECT_FALSE(ioControl(IOCTL_HAL_GET_DEVICEID, nullptr, 0, block, 20, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(block[0], 26u);

    BYTE bytes[26];
    DWORD returned = 0;
    ASSERT_TRUE(ioControl(IOCTL_HAL_GET_DEVICEID, nullptr, 0, bytes, 26, &returned));
    // The words are copied out because a byte array need not be aligned for DWORD access. They
    // describe 4 preset bytes at offset 20 and 2 platform bytes at offset 24, which together end
    // at 26.
    DWORD words[5];
    std::memcpy(words, bytes, sizeof words);
    EXPECT_EQ(words[0], 26u);
    EXPECT_EQ(words[1], 20u);
    EXPECT_EQ(words[2], 4u);
    EXPECT_EQ(words[3], 24u);
    EXPECT_EQ(words[4], 2u);
    BYTE const ids[] = {0x00, 0x11, 0x22, 0x33, 0xAB, 0xCD};
    EXPECT_EQ(std::memcmp(bytes + 20, ids, 6), 0);
    EXPECT_TRUE(FreeLibrary(core));
    EXPECT_FALSE(FreeLibrary(core));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WCEKernel, UniqueDeviceIDWhenTheProfileHasOne)
{
    WCEDeviceOptions options;
    options.profile.uniqueIDSeed = {1, 2, 3};
    Start(options);
    // The library is found by its file name, whatever the path and letter case.
    HMODULE core = LoadLibrary(u"\\Windows\\COREDLL.DLL");
    auto unique = reinterpret_cast<GetUniqueDeviceIDProc>(GetProcAddress(core, u"GetUniqueDeviceID"));
    ASSERT_NE(unique, nullptr);
    BYTE const app[] = "QuorvelPocket";
    DWORD size = 0;
    // A null output asks for the size. The ID is repeatable for the same application data, and
    // passing 12 bytes where 13 were passed before must change it.
    ASSERT_EQ(unique(app, 13, 1, nullptr, &size), S_OK);
    ASSERT_EQ(size, 20u);
    BYTE first[20], second[20], other[20];
    ASSERT_EQ(unique(app, 13, 1, first, &size), S_OK);
    ASSERT_EQ(unique(app, 13, 1, second, &size), S_OK);
    ASSERT_EQ(unique(app, 12, 1, other, &size), S_OK);
    EXPECT_EQ(std::memcmp(first, second, 20), 0);
    EXPECT_NE(std::memcmp(first, other, 20), 0);
    EXPECT_EQ(unique(app, 13, 2, first, &size), E_INVALIDARG);
    FreeLibrary(core);
}

TEST_F(WCEKernel, ProfileCanDropLibraries)
{
    WCEDeviceOptions options;
    options.profile.hasCoreDll = false;
    options.profile.hasNoteProj = false;
    Start(options);
    EXPECT_EQ(LoadLibrary(u"coredll.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibrary(u"note_prj.dll"), nullptr);
    EXPECT_EQ(LoadLibrary(u"cellcore.dll"), nullptr);
}

TEST_F(WCEKernel, SystemQueriesFollowTheProfile)
{
    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionEx(&version));
    EXPECT_EQ(version.dwMajorVersion, 4u);
    EXPECT_EQ(version.dwMinorVersion, 21u);

    WCHAR text[MAX_PATH];
    ASSERT_TRUE(SystemParametersInfo(SPI_GETPLATFORMTYPE, sizeof text, text, 0));
    EXPECT_EQ(std::u16string(text), u"PocketPC");
    // The size is in bytes, so 4 leaves room for two units only.
    EXPECT_FALSE(SystemParametersInfo(SPI_GETOEMINFO, 4, text, 0));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
    ASSERT_GT(GetModuleFileName(nullptr, text, MAX_PATH), 0u);
    EXPECT_EQ(std::u16string(text), u"\\Program Files\\Quorvel\\Quorvel.exe");
    EXPECT_NE(GetFileAttributes(text), INVALID_FILE_ATTRIBUTES);  // the program's own file exists

    WCEDeviceOptions options;
    options.profile = WCEProfile::Preset("smartphone");
    // A nonzero error in the profile makes the matching query fail with that code.
    options.profile.platformError = ERROR_ACCESS_DENIED;
    options.profile.versionError = ERROR_INVALID_PARAMETER;
    Start(options);
    EXPECT_FALSE(SystemParametersInfo(SPI_GETPLATFORMTYPE, sizeof text, text, 0));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(GetVersionEx(&version));
    // Profile() gives access to the running device's profile, so clearing the error takes effect
    // without another Start.
    WCEDevice::Profile().platformError = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETPLATFORMTYPE, sizeof text, text, 0));
    EXPECT_EQ(std::u16string(text), u"SmartPhone");

    EXPECT_EQ(WCEProfile::Preset("pocketpc-vga").screenWidth, 480);
    EXPECT_THROW(WCEProfile::Preset("palm"), WCEDeviceError);
}

TEST_F(WCEKernel, LocaleItems)
{
    struct Item {
        LCTYPE item;
        char16_t const* text;
    } const items[] = {
        {LOCALE_SSHORTDATE, u"M/d/yyyy"},     {LOCALE_SLONGDATE, u"dddd, MMMM dd, yyyy"},
        {LOCALE_STIMEFORMAT, u"h:mm:ss tt"},  {LOCALE_SDAYNAME1, u"Monday"},
        {LOCALE_SDAYNAME1 + 6, u"Sunday"},    {LOCALE_SMONTHNAME1, u"January"},
        {LOCALE_SMONTHNAME1 + 11, u"December"},
    };
    for (Item const& i : items) {
        WCHAR text[80];
        int n = GetLocaleInfo(LOCALE_USER_DEFAULT, i.item, text, 80);
        ASSERT_GT(n, 0) << i.item;
        EXPECT_EQ(std::u16string(text), i.text);
        EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, i.item, nullptr, 0), n);
    }
    WCHAR text[4];
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, text, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 9999, text, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(WCEKernel, QueriesAnswerBeforeTheDeviceStarts)
{
    // With the device stopped, the queries must still answer from the default profile and the real
    // clock, whereas opening a file fails.
    WCEDevice::Stop();
    WCHAR text[80];
    EXPECT_GT(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, text, 80), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_EQ(CreateFile(u"\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(WCEKernel, FormatMessageGivesOneLine)
{
    WCHAR text[64];
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    // The count leaves out the terminator, unlike that of GetLocaleInfo: "Access denied." is 14
    // characters.
    ASSERT_EQ(FormatMessage(flags, nullptr, ERROR_ACCESS_DENIED, 0, text, 64, nullptr), 14u);
    EXPECT_EQ(std::u16string(text), u"Access denied.");
    EXPECT_EQ(FormatMessage(flags, nullptr, 99999, 0, text, 64, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

TEST_F(WCEKernel, LastErrorIsPerThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at 1 so that the 0 seen later must have come from the new thread, whose last error
    // starts clear. The 7 set there must not reach this thread.
    DWORD seen = 1;
    std::thread other([&seen] { seen = GetLastError(); SetLastError(7); });
    other.join();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
