// The Open screen: its controls and layout, the password keys, login and
// the bad-login lockout.

#include "viewertestsupport.h"
#include "xuicombobox.h"

TEST_F(ViewerTest, OpenScreenLaysOutItsControls)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(app->OpenScreenShown());
    EXPECT_FALSE(app->IdleLockArmed());
    EXPECT_EQ(app->IdleDeadline(), 0xFFFFFFFFu);
    EXPECT_EQ(Screen()->HelpTopic(), XString("Open_Screen"));
    // One database: no "Database:" row; the edit masked and focused.
    std::vector<std::string> const lines = {
        "STATIC 1007 \"Database:\" 6,6,66,24 hidden",  "COMBOBOX 1002 \"Storage Card\" 72,6,234,24 hidden",
        "STATIC 1003 \"Enter your password:\" 5,4,235,24", "EDIT 1004 \"\" 5,24,161,44 focus",
        "BUTTON 1008 \"\" 165,24,185,44",                  "BUTTON 1005 \"Show\" 139,48,185,68",
        "BUTTON 1000 \"Open\" 189,24,235,68",              "BUTTON 1061 \"1\" 5,72,47,191",
        "BUTTON 1064 \"4\" 143,72,185,191",                "BUTTON 1065 \"5\" 189,72,235,191",
        "BUTTON 1070 \"0\" 189,195,235,314",
    };
    for (std::string const& line : lines)
        EXPECT_EQ(TreeLine(std::stoi(line.substr(line.find(' ') + 1))), line);
    EXPECT_TRUE(Control<XUIEdit>(OpenScreen::kPasswordId)->HasFlags(XUIEdit::kPassword));

    // A second database shows the row and moves the status line down.
    WCEDevice::InsertCard("SD Card", SampleCard(), true);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(Screen()->VolumeCount(), 2u);
    EXPECT_EQ(TreeLine(OpenScreen::kStatusId), "STATIC 1003 \"Enter your password:\" 5,28,235,48");
    EXPECT_EQ(TreeLine(OpenScreen::kDatabaseLabelId).find("hidden"), std::string::npos);

    // A Smartphone has no keypad.
    delete app;
    app = nullptr;
    StartDevice("smartphone", 0x10000);
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_NE(Screen(), nullptr);
    EXPECT_NE(TreeLine(1061).find("hidden"), std::string::npos);
}

TEST_F(ViewerTest, KeysReachThePasswordAndEnterLogsIn)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    XUIEdit* edit = Control<XUIEdit>(OpenScreen::kPasswordId);
    // Keypad digits, Show/Hide and reset.
    WCEDriver::Tap(20, 100);
    WCEDriver::Tap(60, 100);
    EXPECT_EQ(Text(OpenScreen::kPasswordId), "12");
    SendMessage(Screen()->Handle(), WM_COMMAND, MAKEWPARAM(OpenScreen::kShowId, BN_CLICKED), 0);
    EXPECT_EQ(Text(OpenScreen::kShowId), "Hide");
    EXPECT_FALSE(edit->HasFlags(XUIEdit::kPassword));
    SendMessage(Screen()->Handle(), WM_COMMAND, MAKEWPARAM(OpenScreen::kShowId, BN_CLICKED), 0);
    EXPECT_EQ(Text(OpenScreen::kShowId), "Show");
    EXPECT_TRUE(edit->HasFlags(XUIEdit::kPassword));
    Login("x");
    EXPECT_EQ(Status(), "Incorrect password!");
    SendMessage(Screen()->Handle(), WM_COMMAND, MAKEWPARAM(OpenScreen::kResetId, BN_CLICKED), 0);
    EXPECT_EQ(Text(OpenScreen::kPasswordId), "");
    EXPECT_EQ(Status(), "Enter your password:");
    EXPECT_TRUE(edit->HasFocus());

    // Typed with the focus on "Open", the password reaches the edit.
    XUIButton* open = Control<XUIButton>(OpenScreen::kOpenId);
    ASSERT_TRUE(Screen()->SetFocusChild(open, 0));
    WCEDriver::Type(u"sample");
    EXPECT_EQ(Text(OpenScreen::kPasswordId), "sample");
    DWORD const now = GetTickCount();
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(DialogWindow::CurrentView(), nullptr);
    ASSERT_NE(app->CardDB(), nullptr);
    EXPECT_EQ(app->Password(), XString("sample"));
    EXPECT_EQ(app->IdleDeadline(), now + 30000);
}
