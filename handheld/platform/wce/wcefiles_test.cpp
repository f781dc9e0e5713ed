/*
 * Exercises the device's file calls, folder searches and storage cards from both sides: paths go
 * in through calls such as CreateFile and FindFirstFile, while host folders are prepared and
 * inspected directly to see what really changed. List, ReadAll and WriteNew wrap the usual open,
 * use and close sequences, and the tests build on them. A failure is judged by its return value
 * and then by GetLastError, which has to be read before another device call can replace it. Cards
 * are mounted from host folders with WCEDevice::InsertCard and appear as folders under the device
 * root.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "wcetestdevice.h"

namespace {

// Names and attributes of a search, in the order given.
std::vector<std::pair<std::u16string, DWORD>> List(char16_t const* mask)
{
    std::vector<std::pair<std::u16string, DWORD>> entries;
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile(mask, &data);
    // A failed first call yields an empty list, so no match, a missing folder and a bad mask look
    // the same here. Tests that care about the reason call FindFirstFile themselves.
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    // FindFirstFile has already filled data with the first entry, so it is stored before
    // FindNextFile overwrites it.
    do
        entries.emplace_back(data.cFileName, data.dwFileAttributes);
    while (FindNextFile(search, &data));
    // Tells a list that ran to its end from one cut short by another error; it is checked before
    // FindClose, which could change the last error.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return entries;
}

// Returns the file's contents, up to the 256 bytes of one read. A failed open comes back as text
// holding the error code, such as "<error 5>" for ERROR_ACCESS_DENIED, so that one string
// comparison can check either outcome.
std::string ReadAll(char16_t const* path)
{
    HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return "<error " + std::to_string(GetLastError()) + ">";
    char buffer[256];
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(f, buffer, sizeof buffer, &read, nullptr));
    CloseHandle(f);
    return std::string(buffer, read);
}

// With the default disposition an existing file is replaced; pass CREATE_NEW to have it refused. A
// short write counts as failure. When the open fails nothing else is called, so the caller can
// still read the reason from GetLastError.
bool WriteNew(char16_t const* path, std::string const& text, DWORD disposition = CREATE_ALWAYS)
{
    HANDLE f = CreateFile(path, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(f, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(f);
    return ok;
}

}  // namespace

using WCEFiles = WCETestDevice;

TEST_F(WCEFiles, CardPathsIgnoreCaseAndTakeEitherSeparator)
{
    std::string card = HostFolder("card");
    mkdir((card + "/PALM").c_str(), 0777);
    WriteHostFile(card + "/PALM/x.txt", "hello");
    WCEDevice::InsertCard("Storage Card", card, false);

    EXPECT_EQ(ReadAll(u"\\storage card\\palm\\x.txt"), "hello");
    EXPECT_EQ(ReadAll(u"/Storage Card/PALM/x.txt"), "hello");
    // No entry is named exactly "Palm" or "X.TXT", so the write must land in the existing
    // PALM/x.txt. Had it created a second file, the host's x.txt would still hold "hello".
    ASSERT_TRUE(WriteNew(u"/STORAGE CARD/Palm/X.TXT", "changed"));
    EXPECT_EQ(ReadHostFile(card + "/PALM/x.txt"), "changed");

    // An exact match wins over one that differs in case.
    WriteHostFile(card + "/PALM/X.TXT", "upper");
    // Needs a host file system that tells case apart, since x.txt and X.TXT now lie side by side
    // with different contents.
    EXPECT_EQ(ReadAll(u"\\Storage Card\\PALM\\X.TXT"), "upper");
    EXPECT_EQ(ReadAll(u"\\Storage Card\\PALM\\x.txt"), "changed");
}

TEST_F(WCEFiles, SearchListsInNameOrderIgnoringCase)
{
    ASSERT_TRUE(CreateDirectory(u"\\f", nullptr));
    ASSERT_TRUE(WriteNew(u"\\f\\b.txt", "b"));
    ASSERT_TRUE(WriteNew(u"\\f\\A.txt", "a"));
    ASSERT_TRUE(CreateDirectory(u"\\f\\s", nullptr));
    // "s" has no dot, yet "*.*" has to list it. "A.txt" comes before "b.txt" although it was
    // created later, which shows the order is by name.
    auto all = List(u"\\f\\*.*");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].first, u"A.txt");
    EXPECT_EQ(all[1].first, u"b.txt");
    EXPECT_EQ(all[2].first, u"s");
    EXPECT_EQ(all[2].second, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(all[0].second & FILE_ATTRIBUTE_DIRECTORY, 0u);

    EXPECT_EQ(List(u"\\f\\*.TXT").size(), 2u);
    EXPECT_EQ(List(u"\\f\\?.txt").size(), 2u);
    // A mask without wildcards finds the one entry of that name: the folder "s" itself, not its
    // contents.
    EXPECT_EQ(List(u"\\F\\s").size(), 1u);

    WIN32_FIND_DATA data;
    EXPECT_EQ(FindFirstFile(u"\\f\\*.doc", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing folder is reported differently from a folder in which nothing matches.
    EXPECT_EQ(FindFirstFile(u"\\nofolder\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // Sizes and the local last-write time come from the host file.
    HANDLE search = FindFirstFile(u"\\f\\b.txt", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1u);
    SYSTEMTIME written, now;
    ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &written));
    GetLocalTime(&now);
    EXPECT_EQ(written.wYear, now.wYear);
    FindClose(search);
}

TEST_F(WCEFiles, FlashCardsInInsertionOrderAndDeviceChanges)
{
    // Static because the window procedure below must be a plain function pointer, so its lambda
    // can't capture a local. A static outlives the test body, hence the clear before use.
    static std::vector<std::pair<WPARAM, DWORD>> seen;
    seen.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // lParam is read as a device header only for this message; in other messages it means
        // something else.
        if (m == WM_DEVICECHANGE)
            seen.emplace_back(wp, reinterpret_cast<DEV_BROADCAST_HDR*>(lp)->dbch_devicetype);
        return DefWindowProc(w, m, wp, lp);
    };
    wc.lpszClassName = u"Watcher";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The window has to exist before the first card goes in, or the insertions would pass unseen.
    ASSERT_NE(CreateWindow(u"Watcher", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);

    WCEDevice::InsertCard("SD", HostFolder("sd"), false);
    WCEDevice::InsertCard("Storage Card", HostFolder("sc"), false);

    // The card search is reached only through the library's exported names, so both pointers are
    // used up before FreeLibrary.
    HMODULE library = LoadLibrary(u"note_prj.dll");
    auto first = reinterpret_cast<FindFirstFlashCardProc>(GetProcAddress(library, u"FindFirstFlashCard"));
    auto next = reinterpret_cast<FindNextFlashCardProc>(GetProcAddress(library, u"FindNextFlashCard"));
    ASSERT_TRUE(first && next);
    WIN32_FIND_DATA data;
    std::vector<std::u16string> cards;
    HANDLE search = first(&data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do
        cards.push_back(data.cFileName);
    while (next(search, &data));
    FindClose(search);
    FreeLibrary(library);
    EXPECT_EQ(cards, (std::vector<std::u16string>{u"SD", u"Storage Card"}));
    ASSERT_EQ(seen.size(), 2u);
    // Each insertion reports 0x8000 with device type 2; the removal further down reports 0x8004.
    EXPECT_EQ(seen[0], std::make_pair(WPARAM(0x8000), DWORD(2)));
    EXPECT_EQ(seen[1], std::make_pair(WPARAM(0x8000), DWORD(2)));
    EXPECT_EQ(WM_DEVICECHANGE, 537u);

    // The root lists the cards as folders beside the device's own.
    auto root = List(u"\\*.*");
    std::vector<std::u16string> names;
    for (auto const& e : root)
        names.push_back(e.first);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"My Documents", u"Program Files", u"SD", u"Storage Card",
                                                  u"Windows"}));

    ASSERT_TRUE(WriteNew(u"\\SD\\x", "x"));
    WCEDevice::RemoveCard("SD");
    // The test runs no message loop, so the notice must have reached the window procedure by the
    // time RemoveCard returns.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].first, WPARAM(0x8004));
    EXPECT_EQ(CreateFile(u"\\SD\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    // The card's folder is gone along with the file, so the error is path not found rather than
    // file not found.
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributes(u"\\SD\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(WCEFiles, ReadOnlyCardRefusesEveryChange)
{
    std::string card = HostFolder("ro");
    // The contents are made on the host before mounting, as the card itself will refuse them. They
    // also have to exist so that the refusals below can't be put down to a missing file or folder.
    WriteHostFile(card + "/in.txt", "kept");
    mkdir((card + "/d").c_str(), 0777);
    WCEDevice::InsertCard("Storage Card", card, true);

    EXPECT_EQ(ReadAll(u"\\Storage Card\\in.txt"), "kept");
    // OPEN_ALWAYS is allowed here because the file exists and nothing has to be created; the same
    // disposition on new.txt is refused below.
    HANDLE readOpen = CreateFile(u"\\Storage Card\\in.txt", GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    EXPECT_NE(readOpen, INVALID_HANDLE_VALUE);
    CloseHandle(readOpen);

    // The calls run in order while the array is initialised, and the loop only reports them. The
    // last error checked afterwards is therefore that of SetFileAttributes, the final entry.
    struct Refusal {
        char const* what;
        bool refused;
    } const refusals[] = {
        {"write open", CreateFile(u"\\Storage Card\\in.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                  nullptr) == INVALID_HANDLE_VALUE},
        {"OPEN_ALWAYS of a missing file", CreateFile(u"\\Storage Card\\new.txt", GENERIC_READ, 0, nullptr,
                                                     OPEN_ALWAYS, 0, nullptr) == INVALID_HANDLE_VALUE},
        {"delete", !DeleteFile(u"\\Storage Card\\in.txt")},
        {"create folder", !CreateDirectory(u"\\Storage Card\\e", nullptr)},
        {"remove folder", !RemoveDirectory(u"\\Storage Card\\d")},
        {"attributes", !SetFileAttributes(u"\\Storage Card\\in.txt", FILE_ATTRIBUTE_READONLY)},
    };
    for (Refusal const& r : refusals)
        EXPECT_TRUE(r.refused) << r.what;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadHostFile(card + "/in.txt"), "kept");
    EXPECT_EQ(access((card + "/new.txt").c_str(), F_OK), -1);
}

TEST_F(WCEFiles, ReadOnlyFileRefusesWritesEvenForRoot)
{
    ASSERT_TRUE(WriteNew(u"\\r.txt", "r"));
    // The host lets its root user write despite cleared write bits, so the refusal has to come
    // from the device's own check.
    ASSERT_TRUE(SetFileAttributes(u"\\r.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(u"\\r.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(WriteNew(u"\\r.txt", "w"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFile(u"\\r.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // FILE_ATTRIBUTE_NORMAL lacks the read-only bit, so setting it clears the protection and the
    // delete succeeds.
    ASSERT_TRUE(SetFileAttributes(u"\\r.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(u"\\r.txt"));
}

TEST_F(WCEFiles, PathsNeverLeaveTheRoot)
{
    std::string card = HostFolder("card");
    WCEDevice::InsertCard("Storage Card", card, false);
    WriteHostFile(WCEDevice::Root() + "/secret", "s");
    // The names with forbidden characters don't exist either, yet they give ERROR_INVALID_NAME, so
    // names are checked before the lookup. The last two cases separate a missing folder on the way
    // from a missing final name.
    struct Case {
        char16_t const* path;
        DWORD error;
    } const cases[] = {
        {u"\\..\\secret", ERROR_INVALID_NAME},          {u"\\Storage Card\\..\\..\\secret", ERROR_INVALID_NAME},
        {u"\\.\\Windows\\x", ERROR_INVALID_NAME},        {u"\\a:b", ERROR_INVALID_NAME},
        {u"\\a*b", ERROR_INVALID_NAME},                  {u"\\a?b", ERROR_INVALID_NAME},
        {u"\\a\"b", ERROR_INVALID_NAME},                 {u"\\a<b", ERROR_INVALID_NAME},
        {u"\\a>b", ERROR_INVALID_NAME},                  {u"\\a|b", ERROR_INVALID_NAME},
        {u"\\missing\\x", ERROR_PATH_NOT_FOUND},         {u"\\missing", ERROR_FILE_NOT_FOUND},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(CreateFile(c.path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE)
            << Ascii(c.path);
        EXPECT_EQ(GetLastError(), c.error) << Ascii(c.path);
    }
    // The separator and 260 letters make 261 units, one more than a path may hold.
    std::u16string tooLong = u"\\" + std::u16string(260, u'a');
    EXPECT_EQ(GetFileAttributes(tooLong.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);

    // A symbolic link is never followed out of the root.
    ASSERT_EQ(symlink(WCEDevice::Root().c_str(), (card + "/out").c_str()), 0);
    EXPECT_EQ(ReadAll(u"\\Storage Card\\out\\secret"), "<error 5>");
    // The link is the card's only entry and is left out of listings too.
    EXPECT_EQ(List(u"\\Storage Card\\*.*").size(), 0u);
}

TEST_F(WCEFiles, StaleHandlesFail)
{
    HANDLE f = CreateFile(u"\\h.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(f));
    DWORD n = 0;
    char c;
    EXPECT_FALSE(ReadFile(f, &c, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(f));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // A handle of an earlier device is stale in the next one.
    HANDLE old = CreateFile(u"\\h.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(old, INVALID_HANDLE_VALUE);
    // Starting another device makes the open handle stale, although nobody closed it.
    Start(WCEDeviceOptions());
    EXPECT_EQ(GetFileSize(old, nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WCEFiles, OpenRulesAndPositions)
{
    // CREATE_NEW refuses an existing file; OPEN_ALWAYS reports one.
    ASSERT_TRUE(WriteNew(u"\\My Documents\\a.bin", "0123456789", CREATE_NEW));
    EXPECT_FALSE(WriteNew(u"\\My Documents\\a.bin", "x", CREATE_NEW));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    HANDLE f = CreateFile(u"\\My Documents\\a.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0,
                          nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileSize(f, nullptr), 10u);
    // Three back from the end of 10 bytes is position 7, so the read asks for 8 bytes but gets
    // only "789" and leaves the position at 10.
    EXPECT_EQ(SetFilePointer(f, -3, nullptr, FILE_END), 7u);
    char buf[8] = {};
    DWORD n = 0;
    ASSERT_TRUE(ReadFile(f, buf, 8, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "789");
    // From position 10, moving by -20 would end at -10, before the start of the file.
    EXPECT_EQ(SetFilePointer(f, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(f, 2, nullptr, FILE_BEGIN), 2u);
    // Overwrites positions 2 and 3 in place, turning "0123456789" into "01ab456789" with the
    // length unchanged.
    ASSERT_TRUE(WriteFile(f, "ab", 2, &n, nullptr));
    EXPECT_TRUE(FlushFileBuffers(f));
    CloseHandle(f);
    EXPECT_EQ(ReadAll(u"\\My Documents\\a.bin"), "01ab456789");

    // A read-only handle cannot write; a folder is no file.
    f = CreateFile(u"\\My Documents\\a.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(WriteFile(f, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(f);
    EXPECT_EQ(CreateFile(u"\\My Documents", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // Folders.
    EXPECT_FALSE(CreateDirectory(u"\\My Documents", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectory(u"\\no\\such", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // The folder still holds a.bin; once that is deleted, the same call succeeds.
    EXPECT_FALSE(RemoveDirectory(u"\\My Documents"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(DeleteFile(u"\\My Documents\\a.bin"));
    EXPECT_TRUE(RemoveDirectory(u"\\My Documents"));
    EXPECT_EQ(GetFileAttributes(u"\\My Documents"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    WCHAR path[MAX_PATH];
    // The folder was removed above, so the TRUE argument has to create it again, which the
    // attribute check on the returned path confirms.
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
    EXPECT_EQ(std::u16string(path), u"\\My Documents");
    EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(WCEFiles, CardRootQuirk)
{
    WCEDevice::InsertCard("Storage Card", HostFolder("c"), false);
    EXPECT_EQ(GetFileAttributes(u"\\Storage Card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    WCEDevice::Profile().cardRootBadNetPath = true;
    // With the profile switch on, asking for the card's root with a trailing separator fails,
    // while files beneath it can still be written and queried.
    EXPECT_EQ(GetFileAttributes(u"\\Storage Card\\"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_BAD_NETPATH);
    EXPECT_TRUE(WriteNew(u"\\Storage Card\\x", "x"));
    EXPECT_NE(GetFileAttributes(u"\\Storage Card\\x"), INVALID_FILE_ATTRIBUTES);
}
