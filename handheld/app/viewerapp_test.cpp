// The application object and WinMain: the idle lock and the loop that
// paces it, locking and the -p password, the card coming and going, the
// command line and the last exception handlers.

#include "homeview.h"
#include "viewertestsupport.h"
#include "wcecombobox.h"
#include "xuicombobox.h"
#include "xuinotices.h"

namespace {

// Runs fn at every idle moment of the loop until it answers false.
void EveryIdleMoment(std::function<bool()> fn)
{
    // Each registration serves one idle moment, so the callback registers itself anew as long as
    // fn answers true. It holds its own copy of fn, because the parameter is gone by the time the
    // loop goes idle.
    WCEDriver::WhenIdle([fn] {
        if (fn())
            EveryIdleMoment(fn);
    });
}

}  // namespace

TEST_F(ViewerTest, TheIdleLockFallsAfterTheTimeout)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
    // A message every 20 s keeps the lock away.
    DWORD lastMessage = GetTickCount();
    DWORD const start = lastMessage;
    EveryIdleMoment([&] {
        EXPECT_EQ(Screen(), nullptr);
        if (GetTickCount() - lastMessage >= 20000) {
            PostMessage(app->Handle(), WM_KEYUP, 'A', 0);
            lastMessage = GetTickCount();
        }
        // 100 s is more than three 30 s timeouts, so a lock that ignored messages would have
        // brought up the Open screen by now.
        if (GetTickCount() - start < 100000)
            return true;
        // This message restarts the count, so the wait for the lock is measured from the tick
        // noted right after it.
        PostMessage(app->Handle(), WM_USER, 0, 0);
        lastMessage = GetTickCount();
        // Left alone, the Open screen is back within 30.1 s.
        EveryIdleMoment([&] {
            if (Screen() == nullptr)
                return true;
            // Seen one idle pass (100 ms) after the pass that locked.
            DWORD const lockedAfter = GetTickCount() - 100 - lastMessage;
            // Idle passes are 100 ms apart and a pass at exactly 30000 ms does not lock yet, so
            // the locking pass falls 30001 to 30100 ms after the last message.
            EXPECT_LE(lockedAfter, 30100u);
            EXPECT_GT(lockedAfter, 30000u);
            QuitApplication();
            return false;
        });
        // False ends the outer chain, whose check for no Open screen would fail once the lock
        // falls.
        return false;
    });
    EXPECT_EQ(app->MessageLoop(), 0);
    EXPECT_NE(Screen(), nullptr);
    EXPECT_EQ(app->CardDB(), nullptr);
    EXPECT_FALSE(app->IdleLockArmed());
}

// The deadline is the tick count plus 30000 in unsigned 32-bit arithmetic. Started at 0xFFFFFF00
// it is 29744, a smaller number than the current tick, so a plain "now > deadline" would lock at
// once. In the second case it is 0xFFFFFFFF, and re-arming there wraps it to 29999.
TEST_F(ViewerTest, IdleDeadlinesCompareAcrossTheTickWrap)
{
    struct Case {
        DWORD startTicks;
        char const* what;
    } const cases[] = {
        {0xFFFFFF00u, "deadline beyond the wrap"},
        {0xFFFFFFFFu - 30000u, "deadline 0xFFFFFFFF"},
    };
    for (Case const& c : cases) {
        StartDevice("pocketpc", c.startTicks);
        WCEDevice::InsertCard("Storage Card", SampleCard(), true);
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(Login("sample")) << c.what;
        EXPECT_EQ(app->IdleDeadline(), c.startTicks + 30000u) << c.what;
        EXPECT_FALSE(app->OnIdle(true)) << c.what;
        WCEDevice::AdvanceTime(30000);
        // At the deadline a message re-arms; one tick after it, it locks.
        EXPECT_FALSE(app->OnIdle(false)) << c.what;
        EXPECT_EQ(app->IdleDeadline(), c.startTicks + 60000u) << c.what;
        WCEDevice::AdvanceTime(30001);
        // The clock is now at start + 60001, one past the re-armed deadline; true tells that this
        // call locked.
        EXPECT_TRUE(app->OnIdle(false)) << c.what;
        EXPECT_NE(Screen(), nullptr) << c.what;
        EXPECT_FALSE(app->OnIdle(true)) << c.what;  // disarmed
    }
}

TEST_F(ViewerTest, TheCommandLinePasswordServesTheFirstOpenOnly)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp(u"-psample"));
    EXPECT_EQ(Screen(), nullptr);
    ASSERT_NE(app->CardDB(), nullptr);
    // The password is dropped once used. Were it kept, a lock could be undone without anyone
    // typing it.
    EXPECT_FALSE(app->HasAutoPassword());
    app->Lock();
    EXPECT_NE(Screen(), nullptr);
    EXPECT_EQ(app->CardDB(), nullptr);
    // Locking again while the Open screen is up changes nothing.
    OpenScreen* screen = Screen();
    app->Lock();
    EXPECT_EQ(Screen(), screen);
    // Maximizing locks, minimizing quits.
    ASSERT_TRUE(Login("sample"));
    SendMessage(app->Handle(), WM_SIZE, 2, MAKELPARAM(240, 320));
    EXPECT_NE(Screen(), nullptr);
    SendMessage(app->Handle(), WM_SIZE, 1, 0);
    MSG quit;
    // Taking the quit message out of the queue proves it was posted and keeps it from ending a
    // later loop.
    EXPECT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(ViewerTest, CardsChooseTheirEntryByNameOrByTheStoredIndex)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    WCEDevice::InsertCard("SD Card", SampleCard(), true);
    // The quotes enclose the whole switch, so the space stays part of the card name. Case does not
    // matter: "sd card" finds "SD Card", the second entry, index 1.
    ASSERT_TRUE(StartApp(u"\"-csd card\""));
    EXPECT_EQ(app->CardChoice(), XString("sd card"));
    EXPECT_EQ(Control<XUIComboBox>(OpenScreen::kDatabasesId)->GetSelection(), 1);
    EXPECT_EQ(ViewerAppInfo::CardVolume().Label(), XString("SD Card"));
    // Confirming another entry makes its card the card volume.
    auto* combo = Control<XUIComboBox>(OpenScreen::kDatabasesId);
    combo->SetSelection(0);
    // The test sends the notice itself, the way a combo box tells its parent that a choice was
    // confirmed.
    SendMessage(Screen()->Handle(), WM_COMMAND, MAKEWPARAM(OpenScreen::kDatabasesId, CBN_SELENDOK),
                LPARAM(combo->Handle()));
    EXPECT_EQ(ViewerAppInfo::CardVolume().Label(), XString("Storage Card"));
    delete app;
    app = nullptr;

    {
        // Loading first keeps the other stored settings; only the card index changes. Index 5 is
        // past the two entries, so the start falls back to the first one and corrects the setting
        // to 0.
        SuitePrefs prefs;
        prefs.LoadSave(false);
        prefs.m_cardNth.m_value = 5;
        prefs.LoadSave(true);
    }
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(Control<XUIComboBox>(OpenScreen::kDatabasesId)->GetSelection(), 0);
    EXPECT_EQ(app->Suite().m_cardNth.m_value, 0);
    EXPECT_EQ(ViewerAppInfo::CardVolume().Label(), XString("Storage Card"));
}

TEST_F(ViewerTest, RemovingTheCardEndsTheProgram)
{
    // On the Open screen: the program ends quietly.
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    // Registered beforehand, because QuorvelWinMain runs its own loop and returns only when the
    // program has ended.
    WCEDriver::WhenIdle([] { WCEDevice::RemoveCard("Storage Card"); });
    EXPECT_EQ(QuorvelWinMain(kInstance, nullptr, const_cast<LPWSTR>(u""), SW_SHOW), 0);
    EXPECT_TRUE(MessageBoxes().empty());

    // Logged in: an alert first, and nothing more is drawn.
    StartDevice("pocketpc", 0x10000);
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    bool loggedIn = false;
    WCEDriver::WhenIdle([&loggedIn] {
        loggedIn = ViewerApp::Instance()->CardDB() != nullptr;
        WCEDevice::RemoveCard("Storage Card");
    });
    EXPECT_EQ(QuorvelWinMain(kInstance, nullptr, const_cast<LPWSTR>(u"-psample"), SW_SHOW), 0);
    EXPECT_TRUE(loggedIn);
    EXPECT_TRUE(XUICardGone());
    std::vector<std::string> const expected = {
        "MessageBox\t#1\tQuorvel\tQuorvel can only operate with the card inserted.  Quorvel will now quit.\t16\t1"};
    EXPECT_EQ(MessageBoxes(), expected);
}

TEST_F(ViewerTest, WinMainEndsOnSwitchesAndEscapingExceptions)
{
    LPWSTR const crash = const_cast<LPWSTR>(u"-dCRASH");
    // The exception this switch raises is caught inside QuorvelWinMain, which shows its text and
    // answers -1. The refused command line below ends with 0 instead.
    EXPECT_EQ(QuorvelWinMain(kInstance, nullptr, crash, SW_SHOW), -1);
    std::vector<std::string> expected = {"MessageBox\t-\tQuorvel\tSimulated crash.\t16\t1"};
    EXPECT_EQ(MessageBoxes(), expected);

    StartDevice("pocketpc", 0x10000);
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    EXPECT_EQ(QuorvelWinMain(kInstance, nullptr, const_cast<LPWSTR>(u"-uxui1://Quorvel/Search"), SW_SHOW), 0);
    expected = {"MessageBox\t-\tQuorvel\tPassword must be set with -p when using command line URI.\t16\t1"};
    EXPECT_EQ(MessageBoxes(), expected);

    // -a takes precedence: -u is ignored, no alert.
    StartDevice("pocketpc", 0x10000);
    WCEDriver::WhenIdle([] {
        EXPECT_EQ(ViewerApp::Instance()->StartModule(), XString("Vismora"));
        EXPECT_EQ(ViewerApp::Instance()->StartAddress(), XString(""));
        QuitApplication();
    });
    EXPECT_EQ(QuorvelWinMain(kInstance, nullptr, const_cast<LPWSTR>(u"-aVismora -uxui1://Quorvel/Search"), SW_SHOW),
              0);
    EXPECT_TRUE(MessageBoxes().empty());

    // Another instance: brought forward, and this one ends.
    StartDevice("pocketpc", 0x10000);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"HSL_Quorvel";
    ASSERT_NE(RegisterClass(&wc), 0);
    ASSERT_NE(CreateWindow(u"HSL_Quorvel", u"Quorvel", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                           nullptr),
              nullptr);
    // This window shares the class but not the title and, being newer, lies on top. The tree is
    // checked first to show that order, so "Quorvel" leading afterwards is the work of
    // QuorvelWinMain, which must tell the two apart by title.
    ASSERT_NE(CreateWindow(u"HSL_Quorvel", u"Other", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    ASSERT_EQ(WCEDriver::WindowTree().rfind("#2 HSL_Quorvel 0 \"Other\"", 0), 0u);
    EXPECT_EQ(QuorvelWinMain(kInstance, nullptr, const_cast<LPWSTR>(u""), SW_SHOW), 0);
    std::string const tree = WCEDriver::WindowTree();
    EXPECT_EQ(tree.rfind("#1 HSL_Quorvel 0 \"Quorvel\"", 0), 0u) << tree;
    EXPECT_EQ(tree.find("Dialog"), std::string::npos) << tree;
}

TEST_F(ViewerTest, EndingWithAFailingRegistryThrowsNothing)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp(u"-psample"));
    ASSERT_NE(app->CardDB(), nullptr);
    // Failing only from here on lets start and login use the registry; saving and destruction then
    // meet the error.
    WCEDevice::FailRegistryRoot(HKEY_CURRENT_USER, ERROR_ACCESS_DENIED);
    WCEDevice::FailRegistryRoot(HKEY_LOCAL_MACHINE, ERROR_ACCESS_DENIED);
    EXPECT_NO_THROW(app->SaveAndClose());
    EXPECT_NO_THROW(delete app);
    app = nullptr;
    WCEDevice::FailRegistryRoot(HKEY_CURRENT_USER, 0);
    WCEDevice::FailRegistryRoot(HKEY_LOCAL_MACHINE, 0);
}

TEST_F(ViewerTest, QuitOnLockLogsInWithThePasswordAndEnds)
{
    std::string const card = Card("n3m10", "--card-id 7 --attempts 3 --minutes 10");
    WCEDevice::InsertCard("Storage Card", card, false);
    // No idle callback quits the program here, so the call returns only because -x ends it after
    // the login attempt, even a failed one.
    EXPECT_EQ(QuorvelWinMain(kInstance, nullptr, const_cast<LPWSTR>(u"-x -pwrong"), SW_SHOW), 0);
    LoginPrefs stored;
    stored.LoadSave(false);
    // The count is read back from the stored preferences, so it outlives the run. The device is
    // not restarted in between, so the second run starts from 1 and the right password sets it
    // back to 0.
    EXPECT_EQ(stored.m_failedLoginCount.m_value, 1u);
    EXPECT_EQ(QuorvelWinMain(kInstance, nullptr, const_cast<LPWSTR>(u"-x -psample"), SW_SHOW), 0);
    stored.LoadSave(false);
    EXPECT_EQ(stored.m_failedLoginCount.m_value, 0u);
}

TEST_F(ViewerTest, AStartAddressWithThePasswordLogsInAndShowsThatPage)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp(u"-psample -uxui1://Quorvel/Home?SearchText=qu"));
    ASSERT_NE(app->CardDB(), nullptr);
    auto* home = dynamic_cast<HomeView*>(DialogWindow::CurrentView());
    ASSERT_NE(home, nullptr);
    XString text;
    EXPECT_STREQ(home->SearchEdit()->GetText(text).Get(), "qu");
    // The history entry keeps the whole address, query included, while the SearchText value also
    // fills the edit field.
    EXPECT_EQ(Entry(Cur()), "xui1://Quorvel/Home?SearchText=qu");
    EXPECT_TRUE(MessageBoxes().empty());
}
