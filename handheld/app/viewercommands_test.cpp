// Menu bar 102's commands, the help viewer, the record keys grabbed at
// start and what a scan does while no school is open.

#include <cstring>

#include "chapterview.h"
#include "navigation.h"
#include "loginstate.h"
#include "prefsdialog.h"
#include "qvdbmainperson.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "recordlist.h"
#include "scanner.h"
#include "serialioscanner.h"
#include "viewercommands.h"
#include "viewertestsupport.h"
#include "wceprocess.h"
#include "wceshell.h"
#include "xmemory.h"
#include "xuikeyevent.h"
#include "xuri.h"

namespace {

// Holds the key codes KeyProbeProc saw released, in order of arrival. It outlives a single test,
// so a test empties it before it counts.
std::vector<WPARAM> g_keyUps;

// Window procedure for a small probe window: it notes each released key and still hands every
// message on, so the window otherwise behaves as a plain one.
LRESULT CALLBACK KeyProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYUP)
        g_keyUps.push_back(wParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// The slots each device command reached, in order.
std::vector<int32_t> g_slotsRun;
// The slot is a template argument because an installed command receives only the application and
// cannot tell its slot. Each instantiation is a separate function that records its own number, so
// the record shows which one ran.
template <int32_t Slot>
void RecordSlot(ViewerApp& app)
{
    EXPECT_EQ(&app, ViewerApp::Instance());
    g_slotsRun.push_back(Slot);
}

// A page that counts its restores.
class CountingView : public ChapterView {
public:
    // Built on the Home dialog and its default control, so it can take the Home view's place once
    // its creator is installed for kHomeView.
    explicit CountingView(ViewerApp* app) : ChapterView(app, kHomeDialogId, kHomeDefaultControl, "Home", "Home", "") {}
    // Does not call the base class: the address is kept as text and nothing on the page changes.
    void RestoreState(XURI const& address) override { restored.push_back(address.ToString().Get()); }
    std::vector<std::string> restored;
};

// Has the shape SetViewCreator expects. The tests keep no pointer to the new view and reach it
// through CurrentChapterView.
ChapterView* MakeCountingView(ViewerApp* app)
{
    return new CountingView(app);
}

// A stand-in SerialMagic window that accepts every registration.
LRESULT CALLBACK SerialMagicProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == SerialIOScanner::kRegisterMessage || message == SerialIOScanner::kUnregisterMessage)
        return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

// A record list that counts its sorts.
class SortCountingList : public RecordList {
public:
    using RecordList::RecordList;
    // Counts first, then lets the base class do the real sort, because the lookup under test needs
    // the rows truly in order.
    void Sort(IProgress* progress) override
    {
        ++sorts;
        RecordList::Sort(progress);
    }
    int32_t sorts = 0;
};

// The person lists as the lookup needs them: sortable by "ID Number".
XUIDataSource* MakePersonLists(ViewerApp& app, int32_t kind)
{
    // Only the two person lists are supplied; any other kind gets null.
    if (kind != kStudentList && kind != kStaffList)
        return nullptr;
    QVDBSchoolDatabase* school = app.SchoolDB();
    // Students and staff live in tables of different types, so both are cast to the shared base to
    // let one list set-up serve either kind.
    QVDBMainPersonTable* table = kind == kStudentList ? static_cast<QVDBMainPersonTable*>(school->m_STUD)
                                                      : static_cast<QVDBMainPersonTable*>(school->m_STAF);
    auto* list = new SortCountingList(table, "People", "person", 0);
    // Both columns go under the list's Column(0), and the pointers are not kept. Each pairs an
    // index of the table with two comparison functions, one for whole values and one for partial
    // ones.
    new RecordColumn(list->Column(0), "Name", table, table->Index(QVDBPersonTable::Idx::LNAM), XDBRecord::CompareIdx,
                     XDBRecord::CompareIdx);
    new RecordColumn(list->Column(0), "ID Number", table, table->Index(QVDBMainPersonTable::Idx::IDNO),
                     QVDBMainPerson::CompareIDNumber, QVDBMainPerson::ComparePartialIDNumber);
    // Starting in name order makes a switch to "ID Number" visible: the tests check this field
    // afterwards to see whether the sort was put back.
    list->Sorting().SetField("Name");
    return list;
}

// A page of a chapter (and of a page), as the lookup asks for them.
class NamedView : public ChapterView {
public:
    // Keeps the page pointer without copying the text, so the string must outlive the view; the
    // tests pass literals.
    NamedView(ViewerApp* app, char const* chapter, char const* page)
        : ChapterView(app, kHomeDialogId, kHomeDefaultControl, chapter, "Home", ""), m_page(page)
    {
    }
    // Null when the case names a chapter but no page.
    char const* PageName() const override { return m_page; }

private:
    char const* m_page;
};

}  // namespace

// Adds to the viewer fixture the clean-up of what these tests install outside the application
// object, and short forms for logging in, reading the current history entry and reading the
// started processes.
class ViewerCommandTest : public ViewerTest {
protected:
    // The base class deletes the application first, so no live application sees its commands or
    // view creator vanish. The slots and the Home creator are then emptied, since they would
    // otherwise carry over into the next test. The school list maker is not reset here; tests that
    // set it clear it themselves.
    void TearDown() override
    {
        ViewerTest::TearDown();
        for (int32_t slot = 0; slot < kDeviceCommandSlotCount; ++slot)
            SetDeviceCommand(slot, nullptr);
        SetViewCreator(kHomeView, nullptr);
    }
    void LogIn() { LogInTo(SampleCard()); }
    std::string CurrentEntry() const { return Entry(Cur()); }
    // Puts the file where the device sees it as \Windows\Quorvel.htm. Without it, a help command
    // shows an alert and starts no viewer.
    void WriteHelpFile() { WriteHostFile(WCEDevice::Root() + "/files/Windows/Quorvel.htm", "<html></html>"); }
    static std::vector<std::string> Starts() { return WCEDevice::ProcessJournal(); }
};

TEST_F(ViewerCommandTest, HelpStartsTheViewerOnTheTopicOfTheShownPage)
{
    struct Case {
        char const* profile;
        char const* program;
    } const cases[] = {{"pocketpc", "peghelp.exe"}, {"smartphone", "iexplore.exe"}};
    for (Case const& c : cases) {
        // Drops the application of the previous pass and starts a new device with the other
        // profile, so the journal compared below holds only this pass's three starts.
        StartDevice(c.profile, 0x10000);
        WriteHelpFile();
        ASSERT_TRUE(StartApp()) << c.profile;
        ASSERT_NE(Screen(), nullptr) << c.profile;
        std::string const start = std::string("CreateProcess\t") + c.program + "\t\\Windows\\Quorvel.htm#";
        // Posted, not sent, so the command travels through the message loop; RunUntilIdle must
        // follow before its effect can be checked.
        PostMessage(app->Handle(), WM_COMMAND, kCommandHelp, 0);
        WCEDriver::RunUntilIdle();
        PostMessage(app->Handle(), WM_COMMAND, kCommandOverview, 0);
        WCEDriver::RunUntilIdle();
        // WM_HELP on a dialog window takes the window's own topic.
        SendMessage(Screen()->Handle(), WM_HELP, 0, 0);
        // The order is that of the requests: Help on the Open screen, Overview, then WM_HELP. The
        // last was sent, not posted, so its process start is already in the journal without
        // another idle run.
        EXPECT_EQ(Starts(), (std::vector<std::string>{start + "Open_Screen", start + "Overview", start + "Open_Screen"}))
            << c.profile;
        EXPECT_TRUE(MessageBoxes().empty()) << c.profile;
    }
}

TEST_F(ViewerCommandTest, HelpTakesTheCurrentPagesTopicElseTheApplications)
{
    WriteHelpFile();
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
    // The Home view's topic, then another page's.
    WCEDriver::Menu(u"Help", u"Help...");
    WCEDriver::RunUntilIdle();
    // A bare dialog window serves as the second page. It reuses the Open screen's dialog but gets
    // its own topic, so the second start can only show Sched_Page if the topic came from the page
    // now set.
    auto* page = new DialogWindow(app, OpenScreen::kDialogId, 0);
    page->SetHelpTopic("Sched_Page");
    app->SetPage(page, true);
    WCEDriver::RunUntilIdle();
    WCEDriver::Menu(u"Help", u"Help...");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(Starts(), (std::vector<std::string>{"CreateProcess\tpeghelp.exe\t\\Windows\\Quorvel.htm#Home_View",
                                                  "CreateProcess\tpeghelp.exe\t\\Windows\\Quorvel.htm#Sched_Page"}));
}

TEST_F(ViewerCommandTest, HelpWithoutTheFileAlertsAndStartsNothing)
{
    // The help file is deliberately not written in this test, so both ways of asking, the menu
    // item and WM_HELP, must each end in one alert.
    ASSERT_TRUE(StartApp());
    WCEDriver::Menu(u"Help", u"Help...");
    WCEDriver::RunUntilIdle();
    SendMessage(Screen()->Handle(), WM_HELP, 0, 0);
    EXPECT_TRUE(Starts().empty());
    std::vector<std::string> const boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (std::string const& box : boxes)
        EXPECT_NE(box.find("Help is not installed on this device."), std::string::npos) << box;
}

TEST_F(ViewerCommandTest, TheMenuBarCarriesEveryCommand)
{
    WriteHelpFile();
    ASSERT_TRUE(StartApp());
    // Every item of the bar can be chosen by its text; the help items start
    // the viewer, the others post their commands.
    WCEDriver::Menu(u"Help", u"Overview...");
    WCEDriver::RunUntilIdle();
    // Compared before the loops below, because "Help..." starts the viewer again and the journal
    // would then hold more than this one entry.
    EXPECT_EQ(Starts(), std::vector<std::string>{"CreateProcess\tpeghelp.exe\t\\Windows\\Quorvel.htm#Overview"});
    for (char16_t const* item : {u"Search...", u"Name Game...", u"Open...", u"Preferences...", u"Button Setup...",
                                 u"Dialer Setup...", u"Scanner Setup..."}) {
        // The dialog has to be dismissed while it is up, so the callback that presses OK is
        // registered before the menu item is chosen.
        if (std::u16string(item) == u"Preferences...")
            WCEDriver::WhenIdle([] { PostMessage(FindWindow(nullptr, u"Preferences"), WM_COMMAND, IDOK, 0); });
        EXPECT_NO_THROW(WCEDriver::Menu(u"Edit", item)) << Ascii(item);
        WCEDriver::RunUntilIdle();
    }
    for (char16_t const* item : {u"Help...", u"Contact Us...", u"About..."})
        EXPECT_NO_THROW(WCEDriver::Menu(u"Help", item)) << Ascii(item);
    WCEDriver::RunUntilIdle();
    // Nobody is logged in during this test, so after all the commands the Open screen must still
    // be there.
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(ViewerCommandTest, OpenClosesTheDatabaseAndShowsTheOpenScreen)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
    // Login takes the Open screen away. Checking that here gives the later non-null check its
    // meaning: the screen came back because of the command.
    ASSERT_EQ(Screen(), nullptr);
    WCEDriver::Menu(u"Edit", u"Open...");
    WCEDriver::RunUntilIdle();
    EXPECT_NE(Screen(), nullptr);
    EXPECT_EQ(app->CardDB(), nullptr);
    EXPECT_FALSE(app->IdleLockArmed());
}

TEST_F(ViewerCommandTest, PreferencesRunsTheDialogAndSavesBothSets)
{
    ASSERT_TRUE(StartApp());
    // Set inside the callback and checked at the end. Without it the test could pass with the
    // dialog never shown, since the checks inside would simply not run.
    bool ran = false;
    WCEDriver::WhenIdle([&] {
        HWND const dialog = FindWindow(nullptr, u"Preferences");
        auto* prefs = dynamic_cast<PrefsDialog*>(XUIWindow::FromHandle(dialog));
        // A failed ASSERT here leaves only the callback, not the whole test; ran then stays false
        // and the check after the menu command fails too.
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->DialogId(), 139);
        ran = true;
        // A schedule mode (the viewer set) chosen as a tap on its entry does.
        HWND const combo = GetDlgItem(dialog, PrefsDialog::kScheduleId);
        // CB_SETCURSEL alone does not notify the parent of a changed selection, so the list is
        // opened before it and closed after it, as happens with a tap.
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        SendMessage(combo, CB_SETCURSEL, ViewerPrefs::kScheduleByTermAndDay, 0);
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        HWND const edit = GetDlgItem(dialog, PrefsDialog::kTimeoutId);
        SetFocus(edit);
        // Empties the field first, so the typed digits replace the old timeout instead of joining
        // it.
        SetWindowText(edit, u"");
        WCEDriver::Type(u"45");
        WCEDriver::RunUntilIdle();
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    WCEDriver::Menu(u"Edit", u"Preferences...");
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(ran);
    SuitePrefs stored;
    stored.LoadSave(false);
    // The dialog takes seconds and the preference answers milliseconds: 45 typed gives 45000.
    EXPECT_EQ(stored.TimeoutMilliseconds(), 45000);
    ViewerPrefs viewer;
    // Checks that a fresh ViewerPrefs does not already hold the chosen mode; otherwise the
    // comparison after loading would prove nothing about saving.
    ASSERT_NE(viewer.m_schedulePreferredMode.m_value, ViewerPrefs::kScheduleByTermAndDay);
    viewer.LoadSave(false);
    EXPECT_EQ(viewer.m_schedulePreferredMode.m_value, ViewerPrefs::kScheduleByTermAndDay);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(ViewerCommandTest, StoredRecordKeysGiveTheMainWindowItsKeyMask)
{
    // Application keys count up from 193 at bit 0, so 193 and 196 give 0x1 + 0x8 = 0x9. The back
    // key, 27, has bit 8, and 198 is bit 5, so that pair gives 0x100 + 0x20 = 0x120.
    struct Case {
        uint32_t prev, next, mask;
    } const cases[] = {
        {193, 196, 0x9},
        {27, 198, 0x120},  // the back key and the sixth application key
        {'A', 0, 0},       // a plain key grabs nothing
    };
    for (Case const& c : cases) {
        StartDevice("pocketpc", 0x10000);
        {
            ViewerPrefs stored;
            // The application-key flag is left out for 'A' and for an unset key, which is why the
            // third case must yield an empty mask.
            stored.m_recordKeys[ViewerPrefs::kPrevRecord].m_binding =
                XUIKeyEvent(c.prev == 'A' ? 0 : XUIKeyEvent::kAppKey, XUIKeyEvent::kAnyKind, c.prev, 0);
            stored.m_recordKeys[ViewerPrefs::kNextRecord].m_binding =
                XUIKeyEvent(c.next == 0 ? 0 : XUIKeyEvent::kAppKey, XUIKeyEvent::kAnyKind, c.next, 0);
            // True writes the preferences and false reads them. The write must come before
            // StartApp, because the mask is expected to be in place right after the start.
            stored.LoadSave(true);
        }
        ASSERT_TRUE(StartApp());
        EXPECT_EQ(app->KeyMask(), c.mask) << c.prev << " " << c.next;
    }
}

TEST_F(ViewerCommandTest, AScanReleasesKey252AndWithNoSchoolOpenLooksNothingUp)
{
    ASSERT_TRUE(StartApp());
    WNDCLASS wc{};
    wc.lpfnWndProc = KeyProbeProc;
    wc.lpszClassName = u"KeyProbe";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND const probe = CreateWindow(u"KeyProbe", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(probe, nullptr);
    g_keyUps.clear();
    struct Case {
        int32_t status;
        char const* text;
    } const cases[] = {{0, "0042"}, {-1, ""}, {0, ""}};
    // The three scans are a good one, one with a failing status and one with a good status but
    // empty text. Each must release the key, whatever it carried.
    for (Case const& c : cases) {
        // The focus is set anew on each pass, so the key release reaches the probe window and is
        // recorded there.
        SetFocus(probe);
        // The text is allocated with XMalloc, with one byte more for the terminator, and this test
        // never frees it: it goes along with the posted message.
        ScanMessage scan{2, c.status, static_cast<char*>(XMalloc(std::strlen(c.text) + 1))};
        std::strcpy(scan.text, c.text);
        ASSERT_TRUE(app->PostData(XUIM_SCAN, &scan, sizeof scan));
        WCEDriver::RunUntilIdle();
    }
    // Three entries of 252, one for each scan; a missing, doubled or different key release breaks
    // the match.
    EXPECT_EQ(g_keyUps, std::vector<WPARAM>(3, 252));
    EXPECT_NE(Screen(), nullptr);
    EXPECT_TRUE(MessageBoxes().empty());
    DestroyWindow(probe);
}

TEST_F(ViewerCommandTest, SearchAndNameGameGoToTheirModulesStart)
{
    LogIn();
    WCEDriver::Menu(u"Edit", u"Name Game...");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(CurrentEntry(), "xui1://Vismora/Statistics");
    EXPECT_STREQ(app->CurrentModule().name, "Vismora");
    ASSERT_NE(app->CurrentChapterView(), nullptr);
    EXPECT_STREQ(app->CurrentChapterView()->ChapterName().Get(), "Statistics");
    WCEDriver::Menu(u"Edit", u"Search...");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(CurrentEntry(), "xui1://Quorvel/Search");
    EXPECT_STREQ(app->CurrentModule().name, "Quorvel");
    EXPECT_EQ(app->Suite().m_curURINth.m_value, 2);

    // Logged out the Open screen stays; the next login goes to the address.
    WCEDriver::Menu(u"Edit", u"Open...");
    WCEDriver::RunUntilIdle();
    // The pointer is kept so the later check can tell that the very same Open screen object
    // stayed, not that a new one was put in its place.
    OpenScreen* const screen = Screen();
    ASSERT_NE(screen, nullptr);
    WCEDriver::Menu(u"Edit", u"Name Game...");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(Screen(), screen);
    ASSERT_TRUE(Login("sample"));
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(CurrentEntry(), "xui1://Vismora/Statistics");
    EXPECT_STREQ(app->CurrentChapterView()->ChapterName().Get(), "Statistics");
}

TEST_F(ViewerCommandTest, DeviceCommandsRunTheirInstalledSlots)
{
    ASSERT_TRUE(StartApp());
    // Empty slots: the items do nothing.
    WCEDriver::Menu(u"Edit", u"Button Setup...");
    WCEDriver::RunUntilIdle();
    SetDeviceCommand(kButtonSetupSlot, RecordSlot<kButtonSetupSlot>);
    SetDeviceCommand(kDialerSetupSlot, RecordSlot<kDialerSetupSlot>);
    SetDeviceCommand(kScannerSetupSlot, RecordSlot<kScannerSetupSlot>);
    SetDeviceCommand(kContactUsSlot, RecordSlot<kContactUsSlot>);
    SetDeviceCommand(kAboutSlot, RecordSlot<kAboutSlot>);
    // The slot count is one past the last valid slot. If the call wrote anywhere it could upset a
    // neighbour, and the exact list below would show a wrong number.
    SetDeviceCommand(kDeviceCommandSlotCount, RecordSlot<kDeviceCommandSlotCount>);  // ignored
    g_slotsRun.clear();
    for (char16_t const* item : {u"Button Setup...", u"Dialer Setup...", u"Scanner Setup..."})
        WCEDriver::Menu(u"Edit", item);
    for (char16_t const* item : {u"Contact Us...", u"About..."})
        WCEDriver::Menu(u"Help", item);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(g_slotsRun, (std::vector<int32_t>{kButtonSetupSlot, kDialerSetupSlot, kScannerSetupSlot,
                                                 kContactUsSlot, kAboutSlot}));
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(ViewerCommandTest, PreferencesShowsTheCurrentPageAgain)
{
    // Installed before logging in, so the Home view created by the login is already the counting
    // one.
    SetViewCreator(kHomeView, MakeCountingView);
    LogIn();
    // The query marks this entry apart from plain Home, so the final checks can tell that the same
    // address was shown again, query included.
    app->GoTo(XURI("xui1://Quorvel/Home?Mark=1"));
    auto* view = dynamic_cast<CountingView*>(app->CurrentChapterView());
    ASSERT_NE(view, nullptr);
    // Login and GoTo may already have restored the page, so the test compares with this count
    // instead of a fixed number.
    size_t const before = view->restored.size();
    WCEDriver::WhenIdle([] { PostMessage(FindWindow(nullptr, u"Preferences"), WM_COMMAND, IDOK, 0); });
    WCEDriver::Menu(u"Edit", u"Preferences...");
    WCEDriver::RunUntilIdle();
    // The view must be the same object, restored once more, not a newly built one; this also keeps
    // the pointer valid for the checks that follow.
    ASSERT_EQ(app->CurrentChapterView(), view);
    ASSERT_EQ(view->restored.size(), before + 1);
    EXPECT_EQ(view->restored.back(), CurrentEntry());
    EXPECT_EQ(CurrentEntry(), "xui1://Quorvel/Home?Mark=1");
}

TEST_F(ViewerCommandTest, TheScannersTakeTheirMessagesOnlyWhileAPageIsShown)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = SerialMagicProc;
    wc.lpszClassName = u"SerialMagicStandIn";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Made before the application starts, so the window is already there when the login connects
    // the scanner.
    HWND const serialMagic =
        CreateWindow(u"SerialMagicStandIn", u"SerialMagic", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(serialMagic, nullptr);
    SetViewCreator(kHomeView, MakeCountingView);
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    for (int32_t index = 0; index < 3; ++index)
        ASSERT_NE(app->GetScanner(index), nullptr) << index;
    // Mixed on purpose: the scanner keeps only the digits, so "AB-123 45" comes out as "12345".
    // The size passed with it is 10 bytes, nine characters and the terminator.
    char code[] = "AB-123 45";
    COPYDATASTRUCT data{0, DWORD(sizeof code), code};
    // Sends the identical message each time, so the differing answers before and after login come
    // from the application's state, not from the data.
    auto send = [&] {
        return SendMessage(app->Handle(), WM_COPYDATA, reinterpret_cast<WPARAM>(serialMagic),
                           reinterpret_cast<LPARAM>(&data));
    };
    // Logged out: the message is not the scanner's.
    EXPECT_EQ(send(), 0);
    ASSERT_TRUE(Login("sample"));
    WCEDriver::RunUntilIdle();
    // The login connected SerialIO (its preference is on at start).
    Scanner* const serialIO = app->GetScanner(Scanner::kSerialIO);
    ASSERT_TRUE(serialIO->IsConnected());
    EXPECT_EQ(send(), TRUE);
    EXPECT_STREQ(serialIO->Code().Get(), "12345");
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(serialIO->IsOwner(app));
    DestroyWindow(serialMagic);
}

TEST_F(ViewerCommandTest, AScannedIDShowsItsPersonOrTheSearchNotice)
{
    // Must come before the login, so that the school's lists are made by MakePersonLists with the
    // "ID Number" column the lookup sorts by.
    SetSchoolListMaker(MakePersonLists);
    LogIn();
    auto* students = dynamic_cast<RecordList*>(app->SchoolData(kStudentList));
    auto* staff = dynamic_cast<RecordList*>(app->SchoolData(kStaffList));
    ASSERT_TRUE(students != nullptr && staff != nullptr);
    auto idAtRow = [](RecordList* list, int32_t row) {
        std::unique_ptr<XDBRecord> record(list->GetRecordAtRow(row));
        return record ? std::string(static_cast<QVDBMainPerson*>(record.get())->GetIDNumber()) : "<none>";
    };
    // IDs are compared as text, so leading zeros count: "0042" finds a student, while "42" finds
    // nobody and leads to the search page with a notice.
    struct Case {
        char const* code;
        char const* path;
        char const* sound;
    } const cases[] = {
        {"0042", "Students", "SYSTEMASTERISK"},
        {"T005", "Staff", "SYSTEMASTERISK"},
        {"42", "Search/Default/Students", "SYSTEMEXCLAMATION"},
    };
    for (Case const& c : cases) {
        int32_t const before = app->Suite().m_curURINth.m_value;
        // The number of journal lines so far is also the index of the next one, so shell[journal]
        // below is the first thing this lookup did: play its sound.
        size_t const journal = WCEDriver::ShellJournal().size();
        bool const found = app->LookupScannedID(XString(c.code));
        EXPECT_EQ(found, std::string(c.path) != "Search/Default/Students") << c.code;
        // Hit or miss, a lookup adds exactly one history entry.
        EXPECT_EQ(app->Suite().m_curURINth.m_value, before + 1) << c.code;
        XURI entry(CurrentEntry().c_str());
        std::string path;
        // Joins the address segments with slashes and leaves out the query, so Search, Default and
        // Students become "Search/Default/Students".
        for (uint32_t n = 0; n < entry.SegmentCount(); ++n)
            path += (n ? "/" : "") + std::string(entry.Segment(n).Get());
        EXPECT_EQ(path, c.path) << c.code;
        EXPECT_STREQ(entry.GetString("School", XString()).Get(), "Quorvel Demo") << c.code;
        EXPECT_STREQ(entry.GetString("RecordSort", XString()).Get(), "ID Number") << c.code;
        EXPECT_STREQ(entry.GetString("RecordSortDescending", XString()).Get(), "False") << c.code;
        std::vector<std::string> const shell = WCEDriver::ShellJournal();
        ASSERT_GT(shell.size(), journal) << c.code;
        EXPECT_EQ(shell[journal], std::string("PlaySound\t") + c.sound + "\t0") << c.code;
        if (found) {
            RecordList* list = std::string(c.path) == "Staff" ? staff : students;
            // RecordRow counts the title row: a value of 1 means the first record, which the list
            // itself knows as row 0.
            int32_t const row = int32_t(entry.GetLong("RecordRow", 0));
            EXPECT_EQ(idAtRow(list, row - 1), c.code);  // one title row above the first record
            EXPECT_STREQ(entry.GetString("RecordCol", XString()).Get(), "0");
        } else {
            EXPECT_STREQ(entry.GetString("NotifyMsg", XString()).Get(),
                         "Quorvel contains no students or staff with id 42.");
        }
    }
    // A miss leaves the staff list in the sort it had; a student hit keeps
    // the student list in ID order.
    staff->Sorting().SetField("Name");
    // Brings the staff list into name order before the lookup, so the field checked afterwards is
    // one the lookup had to leave alone.
    staff->Update(nullptr);
    app->LookupScannedID(XString("0042"));
    EXPECT_STREQ(staff->Sorting().Field().Get(), "Name");
    EXPECT_STREQ(students->Sorting().Field().Get(), "ID Number");
    // Locked, a scan touches nothing.
    app->Lock();
    int32_t const entry = app->Suite().m_curURINth.m_value;
    // While locked, even an ID that was found a moment ago answers false, and the history does not
    // move.
    EXPECT_FALSE(app->LookupScannedID(XString("0042")));
    EXPECT_EQ(app->Suite().m_curURINth.m_value, entry);
    SetSchoolListMaker(nullptr);
}

TEST_F(ViewerCommandTest, TheStaffChapterAndTheSearchStaffPageLookUpStaffFirst)
{
    // A student's ID: the staff list is searched first (sorted by ID and
    // back again) only on those pages.
    struct Case {
        char const* chapter;
        char const* page;
        bool staffFirst;
    } const cases[] = {{"Staff", nullptr, true}, {"Search", "Staff", true}, {"Search", "Students", false},
                       {"Students", nullptr, false}};
    SetSchoolListMaker(MakePersonLists);
    LogIn();
    auto* staff = dynamic_cast<SortCountingList*>(app->SchoolData(kStaffList));
    ASSERT_NE(staff, nullptr);
    // Carries out any sort still due before counting begins, so the counts below belong to the
    // lookups alone.
    staff->Update(nullptr);
    for (Case const& c : cases) {
        app->SetPage(new NamedView(app, c.chapter, c.page), true);
        // The same list object serves all the cases, so its counter starts again at zero for each.
        staff->sorts = 0;
        EXPECT_TRUE(app->LookupScannedID(XString("0042"))) << c.chapter;
        // The ID is a student's. Where staff comes first, the list is sorted by ID, has no match
        // and is sorted back by name: 2. Elsewhere the student list answers first and staff is
        // never sorted: 0.
        EXPECT_EQ(staff->sorts, c.staffFirst ? 2 : 0) << c.chapter;
        EXPECT_STREQ(staff->Sorting().Field().Get(), "Name") << c.chapter;
    }
    SetSchoolListMaker(nullptr);
}
