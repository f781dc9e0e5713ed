// The Open screen: its controls and layout, the password keys, login and
// the bad-login lockout.

#include "viewertestsupport.h"
#include "imagebutton.h"
#include "xexception.h"
#include "xuicombobox.h"

// The card is inserted before StartApp so that the screen finds one volume when it opens. The
// second insertion then tests the change of layout on a screen already showing, and the restart at
// the end tests a different device profile.
TEST_F(ViewerTest, OpenScreenLaysOutItsControls)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(app->OpenScreenShown());
    EXPECT_FALSE(app->IdleLockArmed());
    // 0xFFFFFFFF is the deadline while no idle lock is armed. A good login replaces it with a real
    // tick count.
    EXPECT_EQ(app->IdleDeadline(), 0xFFFFFFFFu);
    EXPECT_EQ(Screen()->HelpTopic(), XString("Open_Screen"));
    // One database: no "Database:" row; the edit masked and focused; the
    // banner (80 x 24 here) centred at the top; the keypad ends above the
    // main window's menu bar.
    std::vector<std::string> const lines = {
        "STATIC 1006 \"\" 80,0,160,24",
        "STATIC 1003 \"Enter your password:\" 5,28,235,48",
        "EDIT 1004 \"\" 5,48,161,68 focus",
        "BUTTON 1008 \"\" 165,48,185,68",
        "BUTTON 1005 \"Show\" 139,72,185,92",
        "BUTTON 1000 \"Open\" 189,48,235,92",
        "BUTTON 1061 \"1\" 5,96,47,190",
        "BUTTON 1064 \"4\" 143,96,185,190",
        "BUTTON 1065 \"5\" 189,96,235,190",
        "BUTTON 1070 \"0\" 189,194,235,288",
    };
    // Each expected line carries its own control ID as the second word. stoi reads the digits
    // after the first space and stops at the next one, so "BUTTON 1061 \"1\" ..." looks up control
    // 1061, and the whole line is then compared.
    for (std::string const& line : lines)
        EXPECT_EQ(TreeLine(std::stoi(line.substr(line.find(' ') + 1))), line);
    // With a single database the label and the combo box still exist in the tree, but hidden, so
    // the search is for the word and not for a missing control.
    for (int32_t hidden : {OpenScreen::kDatabaseLabelId, OpenScreen::kDatabasesId})
        EXPECT_NE(TreeLine(hidden).find(" hidden"), std::string::npos) << hidden;
    EXPECT_TRUE(Control<XUIEdit>(OpenScreen::kPasswordId)->HasFlags(XUIEdit::kPassword));
    // The project's pictures: the reset button's and the record views' lists.
    ImageButton* reset = Control<ImageButton>(OpenScreen::kResetId);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->StateImage(ImageButton::kNormal).Size().x, 21);
    for (XUIImage const& image : app->Images().conduct)
        EXPECT_EQ(image.Size().x, 16);

    // A second database shows the row and moves the status line down.
    WCEDevice::InsertCard("SD Card", SampleCard(), true);
    // The running screen learns of the new card through messages, so these must be handled before
    // the count and layout are read. The status line then moves from top 28 to 52, 24 pixels down,
    // to make room for the row.
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(Screen()->VolumeCount(), 2u);
    EXPECT_EQ(TreeLine(OpenScreen::kStatusId), "STATIC 1003 \"Enter your password:\" 5,52,235,72");
    EXPECT_EQ(TreeLine(OpenScreen::kDatabaseLabelId).find("hidden"), std::string::npos);

    // A Smartphone has no keypad.
    delete app;
    app = nullptr;
    StartDevice("smartphone", 0x10000);
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_NE(Screen(), nullptr);
    // 1061 is the "1" key that the first layout showed at 5,96. Here it must exist but be hidden.
    EXPECT_NE(TreeLine(1061).find("hidden"), std::string::npos);
}

// Follows one password edit through each way of filling it: keypad taps, typed characters and
// characters typed while another control has the focus. The steps build on each other's text, so
// their order matters.
TEST_F(ViewerTest, KeysReachThePasswordAndEnterLogsIn)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    XUIEdit* edit = Control<XUIEdit>(OpenScreen::kPasswordId);
    // Keypad digits, Show/Hide and reset.
    WCEDriver::Tap(20, 100);
    // The "1" key spans x 5 to 47, so the first tap at 20 hits it. x 60 lies in the next key of
    // the same row, which gives "12".
    WCEDriver::Tap(60, 100);
    EXPECT_EQ(Text(OpenScreen::kPasswordId), "12");
    // Sends the screen the message a clicked button sends its parent: the control ID in the low
    // word and BN_CLICKED in the high word. The same button turns masking off and on again, and
    // its caption names what the next click will do.
    SendMessage(Screen()->Handle(), WM_COMMAND, MAKEWPARAM(OpenScreen::kShowId, BN_CLICKED), 0);
    EXPECT_EQ(Text(OpenScreen::kShowId), "Hide");
    EXPECT_FALSE(edit->HasFlags(XUIEdit::kPassword));
    SendMessage(Screen()->Handle(), WM_COMMAND, MAKEWPARAM(OpenScreen::kShowId, BN_CLICKED), 0);
    EXPECT_EQ(Text(OpenScreen::kShowId), "Show");
    EXPECT_TRUE(edit->HasFlags(XUIEdit::kPassword));
    Login("x");
    EXPECT_EQ(Status(), "Incorrect password!");
    WCEDriver::Type(u"y");  // a character brings the prompt back
    EXPECT_EQ(Status(), "Enter your password:");
    // The refused "x" stays in the edit, so the new character is added to it and does not replace
    // it.
    EXPECT_EQ(Text(OpenScreen::kPasswordId), "xy");
    SendMessage(Screen()->Handle(), WM_COMMAND, MAKEWPARAM(OpenScreen::kResetId, BN_CLICKED), 0);
    EXPECT_EQ(Text(OpenScreen::kPasswordId), "");
    EXPECT_EQ(Status(), "Enter your password:");
    EXPECT_TRUE(edit->HasFocus());

    // Typed with the focus on "Open", the password reaches the edit.
    XUIButton* open = Control<XUIButton>(OpenScreen::kOpenId);
    // The reset above left the edit empty, so the text compared below can only come from
    // characters passed on while the button has the focus.
    ASSERT_TRUE(Screen()->SetFocusChild(open, 0));
    WCEDriver::Type(u"sample");
    EXPECT_EQ(Text(OpenScreen::kPasswordId), "sample");
    // The tick count is taken before Enter because the deadline is compared exactly: login time
    // plus 30000 ms, or 30 seconds.
    DWORD const now = GetTickCount();
    WCEDriver::Key(VK_RETURN);
    // A good login closes the Open screen without opening another view. It leaves the card
    // database open and the password kept in the app.
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(DialogWindow::CurrentView(), nullptr);
    ASSERT_NE(app->CardDB(), nullptr);
    EXPECT_EQ(app->Password(), XString("sample"));
    EXPECT_EQ(app->IdleDeadline(), now + 30000);
}

// The card allows three misses and then locks for ten minutes. The test walks through the count,
// the lock, a try inside the lock and a try after it.
TEST_F(ViewerTest, BadLoginsLockTheCardForItsMinutes)
{
    WCEDevice::InsertCard("Storage Card", Card("n3m10", "--card-id 7 --attempts 3 --minutes 10"), true);
    ASSERT_TRUE(StartApp());
    EXPECT_FALSE(Login(""));  // an empty password counts nothing
    EXPECT_EQ(Screen()->Login().m_failedLoginCount.m_value, 0u);
    EXPECT_FALSE(Login("a"));
    EXPECT_EQ(Status(), "Incorrect password!");
    EXPECT_FALSE(Login("b"));
    EXPECT_EQ(Status(), "Incorrect password!");
    EXPECT_FALSE(Login("c"));
    // The third miss reaches the limit, so this same attempt already answers with the denial and
    // not with "Incorrect password!".
    EXPECT_EQ(Status(), "Access Denied: Too many bad logins.");
    // Nine of the ten minutes have passed, so even the right password is refused. The refusal adds
    // nothing to the count, which stays at 3.
    WCEDevice::AdvanceTime(9 * 60 * 1000);
    EXPECT_FALSE(Login("sample"));
    EXPECT_EQ(Status(), "Access Denied: Too many bad logins.");
    EXPECT_EQ(Screen()->Login().m_failedLoginCount.m_value, 3u);
    EXPECT_EQ(Screen()->Login().m_lastCardID.m_value, 7u);
    // 9 minutes plus 61 seconds makes 601 seconds, just past the 600 of the lock.
    WCEDevice::AdvanceTime(60 * 1000 + 1000);
    EXPECT_TRUE(Login("sample"));
    LoginPrefs stored;
    // A new LoginPrefs holds only defaults until it is loaded, so this reads what the login wrote
    // to the registry and not the screen's copy. The good login must have stored the cleared
    // count.
    stored.LoadSave(false);
    EXPECT_EQ(stored.m_failedLoginCount.m_value, 0u);
}

// The card is inserted writable here, because the refusal is written to DeviceInfo.xml in its PALM
// folder.
TEST_F(ViewerTest, RefusalsAreRecordedOnTheCard)
{
    std::string const card = Card("n3m10", "--card-id 7 --attempts 3 --minutes 10");
    WCEDevice::InsertCard("Storage Card", card, false);
    ASSERT_TRUE(StartApp());
    // Three misses bring on the lock, and the right password is then refused by it. The results
    // are ignored because only the final status and the card's file matter.
    for (char const* password : {"a", "b", "c", "sample"})
        Login(password);
    EXPECT_EQ(Status(), "Access Denied: Too many bad logins.");
    std::string const info = ReadHostFile(card + "/PALM/DeviceInfo.xml");
    EXPECT_NE(info.find("Access Denied: Too many bad logins."), std::string::npos) << info;
}

// The sample card is built without attempts or minutes. Five misses in a row must neither lock it
// nor store a count, and the right password still works afterwards.
TEST_F(ViewerTest, WithoutLockoutNumbersMissesNeverCount)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    LoginPrefs stored;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Login("wrong"));
        EXPECT_EQ(Status(), "Incorrect password!");
        stored.LoadSave(false);
        EXPECT_EQ(stored.m_failedLoginCount.m_value, 0u);
    }
    // The placeholder that reads the lockout numbers is no password.
    EXPECT_FALSE(Login(OpenScreen::kLockoutProbePassword));
    EXPECT_EQ(Status(), "Incorrect password!");
    EXPECT_TRUE(Login("sample"));
}

// Both cards allow three misses and the test makes six, three on each.
TEST_F(ViewerTest, AnotherCardIDStartsTheCountAgain)
{
    WCEDevice::InsertCard("Storage Card", Card("id7", "--card-id 7 --attempts 3"), true);
    WCEDevice::InsertCard("SD Card", Card("id8", "--card-id 8 --attempts 3"), true);
    ASSERT_TRUE(StartApp());
    auto* combo = Control<XUIComboBox>(OpenScreen::kDatabasesId);
    for (int i = 0; i < 6; ++i) {
        // The selection alternates 0, 1, 0, 1, so each attempt meets another card ID than the one
        // before and the count restarts. Without the restart, the third pass (i = 2) would already
        // answer with the denial.
        combo->SetSelection(i % 2);
        EXPECT_FALSE(Login("wrong"));
        EXPECT_EQ(Status(), "Incorrect password!") << i;
    }
}

// A limit of three with zero minutes means destruction in place of a timed lock. The card must be
// writable for the files to go.
TEST_F(ViewerTest, MissesWithoutMinutesDestroyTheDatabase)
{
    std::string const card = Card("n3m0", "--attempts 3 --minutes 0");
    WCEDevice::InsertCard("Storage Card", card, false);
    ASSERT_TRUE(StartApp());
    size_t const files = FileCount(DatabaseFolder(card));
    // A folder that was empty from the start would make the later count of 0 prove nothing.
    ASSERT_GT(files, 0u);
    Login("a");
    Login("b");
    // Two misses, one short of the limit, must leave the files untouched.
    EXPECT_EQ(FileCount(DatabaseFolder(card)), files);
    Login("c");
    EXPECT_EQ(Status(), "Data Destroyed: Too many bad logins.");
    EXPECT_EQ(FileCount(DatabaseFolder(card)), 0u);
    // The card stays listed; every later attempt answers the same.
    Screen()->RefreshDatabases();
    EXPECT_EQ(Screen()->VolumeCount(), 1u);
    EXPECT_FALSE(Login("sample"));
    EXPECT_EQ(Status(), "Data Destroyed: Too many bad logins.");
}

// The numbers ask for destruction at the first miss, but the card is inserted read-only. The
// screen falls back to the denial, the files stay, and the right password is refused as well.
TEST_F(ViewerTest, AReadOnlyCardIsRefusedNotDestroyed)
{
    std::string const card = Card("n1m0", "--attempts 1 --minutes 0");
    WCEDevice::InsertCard("Storage Card", card, true);
    ASSERT_TRUE(StartApp());
    size_t const files = FileCount(DatabaseFolder(card));
    Login("a");
    EXPECT_EQ(Status(), "Access Denied: Too many bad logins.");
    EXPECT_EQ(FileCount(DatabaseFolder(card)), files);
    EXPECT_FALSE(Login("sample"));
    EXPECT_EQ(Status(), "Access Denied: Too many bad logins.");
}

TEST_F(ViewerTest, OpenReportsVersionsAndMissingCards)
{
    WCEDevice::InsertCard("Storage Card", Card("old", "--version 1.1.0.0"), true);
    ASSERT_TRUE(StartApp());
    EXPECT_FALSE(Login("sample"));
    // The versions differ only in the last part, 0 against 1, and that is enough to refuse a right
    // password. The message gives the version found, then the one needed.
    EXPECT_EQ(Status(), "DB Version: 1.1.0.0, need 1.1.0.1.");
    delete app;
    app = nullptr;

    StartDevice("pocketpc", 0x10000);
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(Text(OpenScreen::kDatabasesId), "No databases found.");
    // With no database the combo box is shown to carry its message, whereas with exactly one it is
    // hidden.
    EXPECT_EQ(TreeLine(OpenScreen::kDatabasesId).find("hidden"), std::string::npos);
    EXPECT_FALSE(Login("sample"));
    EXPECT_EQ(Status(), "No database found on this volume.");
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(Screen()->VolumeCount(), 1u);
    EXPECT_TRUE(Login("sample"));
}

// The card would be destroyed at the first counted miss, so a single wrong count would show up in
// the file count as well as in the login record.
TEST_F(ViewerTest, AnUnreadableInformationFileCountsNoMiss)
{
    // The database layer raises a damaged or missing INFO.TBL; the screen
    // shows it and records it, and the lockout never sees a miss.
    class DamagedInfo : public OpenScreen {
    public:
        using OpenScreen::OpenScreen;

    protected:
        // Throws in place of the password check, so the attempt ends neither as a match nor as a
        // miss.
        bool PasswordMatches(QVCDBDatabase&, XString const&) override
        {
            throw XException("Database information file not found.", 0);
        }
    };
    std::string const card = Card("n1m0", "--attempts 1 --minutes 0");
    WCEDevice::InsertCard("Storage Card", card, false);
    ASSERT_TRUE(StartApp());
    // Replaces the screen StartApp opened, so that Login and Screen below work on the failing one.
    app->SetPage(new DamagedInfo(app), true);
    size_t const files = FileCount(DatabaseFolder(card));
    EXPECT_FALSE(Login("wrong"));
    EXPECT_EQ(Status(), "Database information file not found.");
    EXPECT_EQ(Screen()->Login().m_failedLoginCount.m_value, 0u);
    // A second attempt shows that the first error left no lock behind.
    EXPECT_FALSE(Login("wrong"));
    EXPECT_EQ(Status(), "Database information file not found.");
    EXPECT_EQ(FileCount(DatabaseFolder(card)), files);
    EXPECT_NE(ReadHostFile(card + "/PALM/DeviceInfo.xml").find("Database information file not found."),
              std::string::npos);
}
