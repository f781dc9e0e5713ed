// Menu bar 102's commands, the help viewer, the record keys grabbed at
// start and what a scan does while no school is open.

#include <cstring>

#include "prefsdialog.h"
#include "scanner.h"
#include "viewercommands.h"
#include "viewertestsupport.h"
#include "wceprocess.h"
#include "wceshell.h"
#include "xmemory.h"
#include "xuikeyevent.h"

namespace {

std::vector<WPARAM> g_keyUps;

LRESULT CALLBACK KeyProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYUP)
        g_keyUps.push_back(wParam);
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

class ViewerCommandTest : public ViewerTest {
protected:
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
        StartDevice(c.profile, 0x10000);
        WriteHelpFile();
        ASSERT_TRUE(StartApp()) << c.profile;
        ASSERT_NE(Screen(), nullptr) << c.profile;
        std::string const start = std::string("CreateProcess\t") + c.program + "\t\\Windows\\Quorvel.htm#";
        PostMessage(app->Handle(), WM_COMMAND, kCommandHelp, 0);
        WCEDriver::RunUntilIdle();
        PostMessage(app->Handle(), WM_COMMAND, kCommandOverview, 0);
        WCEDriver::RunUntilIdle();
        // WM_HELP on a dialog window takes the window's own topic.
        SendMessage(Screen()->Handle(), WM_HELP, 0, 0);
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
    EXPECT_EQ(Starts(), std::vector<std::string>{"CreateProcess\tpeghelp.exe\t\\Windows\\Quorvel.htm#Overview"});
    for (char16_t const* item : {u"Search...", u"Name Game...", u"Open...", u"Preferences...", u"Button Setup...",
                                 u"Dialer Setup...", u"Scanner Setup..."}) {
        if (std::u16string(item) == u"Preferences...")
            WCEDriver::WhenIdle([] { PostMessage(FindWindow(nullptr, u"Preferences"), WM_COMMAND, IDOK, 0); });
        EXPECT_NO_THROW(WCEDriver::Menu(u"Edit", item)) << Ascii(item);
        WCEDriver::RunUntilIdle();
    }
    for (char16_t const* item : {u"Help...", u"Contact Us...", u"About..."})
        EXPECT_NO_THROW(WCEDriver::Menu(u"Help", item)) << Ascii(item);
    WCEDriver::RunUntilIdle();
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(ViewerCommandTest, OpenClosesTheDatabaseAndShowsTheOpenScreen)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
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
    bool ran = false;
    WCEDriver::WhenIdle([&] {
        HWND const dialog = FindWindow(nullptr, u"Preferences");
        auto* prefs = dynamic_cast<PrefsDialog*>(XUIWindow::FromHandle(dialog));
        ASSERT_NE(prefs, nullptr);
        ran = true;
        HWND const edit = GetDlgItem(dialog, PrefsDialog::kTimeoutId);
        SetFocus(edit);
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
    EXPECT_EQ(stored.TimeoutMilliseconds(), 45000);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(ViewerCommandTest, StoredRecordKeysGiveTheMainWindowItsKeyMask)
{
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
            stored.m_recordKeys[ViewerPrefs::kPrevRecord].m_binding =
                XUIKeyEvent(c.prev == 'A' ? 0 : XUIKeyEvent::kAppKey, XUIKeyEvent::kAnyKind, c.prev, 0);
            stored.m_recordKeys[ViewerPrefs::kNextRecord].m_binding =
                XUIKeyEvent(c.next == 0 ? 0 : XUIKeyEvent::kAppKey, XUIKeyEvent::kAnyKind, c.next, 0);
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
    for (Case const& c : cases) {
        SetFocus(probe);
        ScanMessage scan{2, c.status, static_cast<char*>(XMalloc(std::strlen(c.text) + 1))};
        std::strcpy(scan.text, c.text);
        ASSERT_TRUE(app->PostData(XUIM_SCAN, &scan, sizeof scan));
        WCEDriver::RunUntilIdle();
    }
    EXPECT_EQ(g_keyUps, std::vector<WPARAM>(3, 252));
    EXPECT_NE(Screen(), nullptr);
    EXPECT_TRUE(MessageBoxes().empty());
    DestroyWindow(probe);
}
