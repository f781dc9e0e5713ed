/*
 * Runs the shell against an emulated device and judges it from three traces: the messages that
 * reach a recording window, the rectangles of the shell's windows, and the lines of the shell
 * journal. The fixture starts a device and registers the recording class. A test then fills the
 * menu-bar table, creates an owner window and its bar, and feeds in taps and keys through
 * WCEDriver. What the shell posts or sends back lands in one shared list, which the tests filter
 * and empty between steps. Tests that need another profile switch to it first, before any table
 * entry or window is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wceinternal.h"
#include "wceshell.h"
#include "wcetestdevice.h"

namespace {

// One recorded message. The window is kept as a plain handle value, so it can still be compared
// after that window has been destroyed.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by every "Recorder" window and longer-lived than a single test, which is why Register
// empties it.
std::vector<Seen> g_seen;

// Keeps the listed messages from DefWindowProc by answering 0, so the tests see what the shell
// delivered without any default handling on top. Everything else, painting and closing included,
// takes the default path.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_HOTKEY:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SETTINGCHANGE:
        // Recording happens on delivery, not on posting: a message still waiting in the queue is
        // not in the list yet.
        g_seen.push_back(Seen{window, message, wParam, lParam});
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

class WCEShell : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCETestDevice::SetUp();
        Register();
    }

    // Needed after each device start, because CreateWindow in Main looks the class up by name. It
    // also drops records left by an earlier test or device.
    void Register()
    {
        g_seen.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = u"Recorder";
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    // SetUp has already started a device with the default options; this starts one with the named
    // preset instead and registers the class again for it.
    void StartProfile(char const* name)
    {
        WCEDeviceOptions options;
        options.profile = WCEProfile::Preset(name);
        Start(options);
        Register();
    }

    HWND Main()
    {
        HWND main = CreateWindow(u"Recorder", u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(main, nullptr);
        return main;
    }

    // Returns the records of one message in arrival order but empties the whole list, other
    // messages included. A second Take for a different message would find nothing from the same
    // step, so a test that needs several kinds at once reads g_seen itself.
    static std::vector<Seen> Take(UINT message)
    {
        std::vector<Seen> out;
        for (Seen const& s : g_seen)
            if (s.message == message)
                out.push_back(s);
        g_seen.clear();
        return out;
    }

    // Covers the forms a bar can take: 102 has two popup buttons, both with command 0, and a
    // separator at index 1 of "Edit"; 40001 and 40002 have plain buttons whose null text makes
    // them fall back on strings 201 and 202; 40003 has no buttons at all.
    static void AddTables()
    {
        WCEAddString(201, u"OK");
        WCEAddString(202, u"Cancel");
        WCEAddMenuBar({102,
                       {{0, u"Edit", 0, {{32790, u"Search..."}, {0, nullptr}, {32778, u"Open..."}}},
                        {0, u"Help", 0, {{32773, u"About..."}}}}});
        WCEAddMenuBar({40001, {{201, nullptr, 1, {}}}});
        WCEAddMenuBar({40002, {{201, nullptr, 1, {}}, {202, nullptr, 2, {}}}});
        WCEAddMenuBar({40003, {}});
    }

    static HWND Bar(HWND owner, UINT id)
    {
        SHMENUBARINFO info{};
        info.cbSize = sizeof info;
        info.hwndParent = owner;
        info.nToolBarId = id;
        // A failure is reported with the bar's id but does not stop the test; the handle returned
        // is then whatever the zeroed record holds.
        EXPECT_TRUE(SHCreateMenuBar(&info)) << id;
        return info.hwndMB;
    }

    static RECT Rect(HWND window)
    {
        // Zeroed first, so that a call that writes nothing yields an empty rectangle rather than
        // stray numbers.
        RECT r{};
        GetWindowRect(window, &r);
        return r;
    }

    // Taps in screen coordinates, halfway between the edges: a window from (0, 294) to (240, 320)
    // is tapped at (120, 307).
    static void TapCentre(HWND window)
    {
        RECT const r = Rect(window);
        WCEDriver::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(WCEShell, MenuBarButtonsPostTheirCommandsOrOpenTheirPopup)
{
    AddTables();
    HWND main = Main();
    HWND bar = Bar(main, 102);
    RECT const r = Rect(bar);
    EXPECT_EQ(r.left, 0);
    // The default screen is 320 high and the bar 26, so the bar starts at 320 - 26 = 294.
    EXPECT_EQ(r.top, 294);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);

    HWND edit = GetDlgItem(bar, 0);  // the first of the two popup buttons
    ASSERT_NE(edit, nullptr);
    TapCentre(edit);
    HWND popup = FindWindow(u"MenuPopup", nullptr);
    ASSERT_NE(popup, nullptr);
    RECT const p = Rect(popup);
    EXPECT_EQ(p.bottom, 294);  // opens upwards from the bar
    // "Open..." is the last item: tap just above the popup's bottom.
    WCEDriver::Tap(p.left + 10, p.bottom - 4);
    std::vector<Seen> commands = Take(WM_COMMAND);
    // Exactly one: opening the popup posts nothing for the button itself, whose command is 0.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, main);
    EXPECT_EQ(commands[0].wParam, WPARAM(32778));
    EXPECT_EQ(FindWindow(u"MenuPopup", nullptr), nullptr);
    // An open popup holds the capture. If it kept it after closing, later taps would not reach the
    // windows under them.
    EXPECT_EQ(GetCapture(), nullptr);

    // A tap outside an open popup closes it and posts nothing.
    TapCentre(edit);
    ASSERT_NE(FindWindow(u"MenuPopup", nullptr), nullptr);
    // The point lies over the main window, well above the bar; the popup learns of the tap through
    // the capture.
    WCEDriver::Tap(120, 100);
    EXPECT_EQ(FindWindow(u"MenuPopup", nullptr), nullptr);
    EXPECT_TRUE(Take(WM_COMMAND).empty());

    WCEDriver::Menu(u"Edit", u"Search...");
    commands = Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, WPARAM(32790));
    // The button exists but the item does not; in the next line the item exists, but under another
    // button. Both lookups have to fail.
    EXPECT_THROW(WCEDriver::Menu(u"Edit", u"Nothing"), WCEDeviceError);
    EXPECT_THROW(WCEDriver::Menu(u"File", u"Open..."), WCEDeviceError);

    // Keys choose in an open popup: Down lights "Search...", the next Down
    // passes the separator to "Open...".
    SetFocus(main);
    TapCentre(edit);
    WCEDriver::Key(VK_DOWN);
    WCEDriver::Key(VK_DOWN);
    WCEDriver::Key(VK_RETURN);
    commands = Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, WPARAM(32778));
    EXPECT_EQ(FindWindow(u"MenuPopup", nullptr), nullptr);
    TapCentre(edit);
    WCEDriver::Key(VK_UP);
    // Escape closes the popup on the press, so its release arrives when no popup is open any more.
    // ShellState::popupKeyUp remembers the key so that the release does not reach the main window,
    // which has the focus.
    WCEDriver::Key(VK_ESCAPE);
    EXPECT_EQ(FindWindow(u"MenuPopup", nullptr), nullptr);
    for (Seen const& seen : g_seen)  // no command, and the keys come up in the popup too
        EXPECT_TRUE(seen.message != WM_COMMAND && seen.message != WM_KEYUP) << seen.message;
    g_seen.clear();

    // The bar and its popup die with their owner.
    TapCentre(edit);
    // Destroyed while the popup is open, so the bar, the popup and the capture all have to be
    // given up in this one call.
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(FindWindow(u"MenuPopup", nullptr), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WCEShell, MenuBarResourcesAndFailures)
{
    AddTables();
    HWND main = Main();
    // A bar with an empty button list is a valid entry and gives a real window, unlike the unknown
    // id 999 below.
    HWND empty = Bar(main, 40003);
    EXPECT_EQ(GetDlgItem(empty, 1), nullptr);
    EXPECT_NE(Rect(empty).bottom, 0);

    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = main;
    info.nToolBarId = 999;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // From here the id is valid, so the wrong size is the only reason left to fail; the size is
    // then put right before the dead owner is tried.
    info.nToolBarId = 40001;
    info.cbSize = 12;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    info.cbSize = sizeof info;
    info.hwndParent = reinterpret_cast<HWND>(uintptr_t(0x42));
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

}

TEST_F(WCEShell, VgaBarIsTwiceAsHigh)
{
    StartProfile("pocketpc-vga");
    AddTables();
    RECT const r = Rect(Bar(Main(), 40002));
    // The bar is 52 high here against 26 on the default profile.
    EXPECT_EQ(r.top, 640 - 52);
    EXPECT_EQ(r.bottom, 640);
}

TEST_F(WCEShell, SmartphoneSoftKeysPressTheTopmostBar)
{
    StartProfile("smartphone");
    AddTables();
    HWND main = Main();
    HWND bar = Bar(main, 40002);
    // A button's control id is its command, so 1 and 2 find the two buttons.
    HWND ok = GetDlgItem(bar, 1);
    HWND cancel = GetDlgItem(bar, 2);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    WCHAR text[16];
    GetWindowText(cancel, text, 16);
    EXPECT_EQ(std::u16string(text), u"Cancel");
    EXPECT_EQ(Rect(ok).right, Rect(cancel).left);

    // Keys 112 and 113 are the first and second soft key, and SoftKey(2) presses the second by
    // number, which makes the expected commands 1, 2, 2.
    WCEDriver::Key(112);
    WCEDriver::Key(113);
    WCEDriver::SoftKey(2);
    std::vector<Seen> commands = Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].wParam, WPARAM(1));
    EXPECT_EQ(commands[1].wParam, WPARAM(2));
    EXPECT_EQ(commands[2].wParam, WPARAM(2));
    EXPECT_THROW(WCEDriver::SoftKey(3), WCEDeviceError);

    // A dialog's bar lies above its owner's and takes the soft keys until
    // the dialog goes.
    HWND dialog = CreateWindow(u"Recorder", u"Dialog", WS_VISIBLE, 0, 0, 176, 200, main, nullptr, nullptr, nullptr);
    Bar(dialog, 40001);
    WCEDriver::Key(112);
    WCEDriver::Key(113);  // the dialog's bar has no second key
    DestroyWindow(dialog);
    WCEDriver::Key(112);
    commands = Take(WM_COMMAND);
    // Two, not three: a soft key that the topmost bar has no button for is dropped and does not
    // fall through to the bar below. The last 112 reaches the main window because the dialog's bar
    // went with the dialog.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].window, dialog);
    EXPECT_EQ(commands[1].window, main);
}

TEST_F(WCEShell, InitDialogAddsTheTitleBarAndSizesTheDialog)
{
    AddTables();
    HWND main = Main();
    HWND dialog = CreateWindow(u"Recorder", u"Setup", WS_VISIBLE, 20, 20, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG};
    ASSERT_TRUE(SHInitDialog(&info));
    RECT const d = Rect(dialog);
    EXPECT_EQ(d.left, 0);
    EXPECT_EQ(d.top, 26);
    EXPECT_EQ(d.right, 240);
    // 320 - 26 = 294: room for a bottom bar is left free although this dialog has none. The
    // full-screen flag below runs on to 320 even though an empty bar is there.
    EXPECT_EQ(d.bottom, 294);
    HWND nav = FindWindow(u"NavBar", u"Setup");
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(Rect(nav).bottom, 26);
    HWND ok = GetDlgItem(nav, IDOK);
    ASSERT_NE(ok, nullptr);
    TapCentre(ok);
    std::vector<Seen> commands = Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, dialog);
    EXPECT_EQ(commands[0].wParam, WPARAM(IDOK));

    // Full screen with an empty bar: from the title bar to the screen bottom.
    HWND full = CreateWindow(u"Recorder", u"Full", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SHINITDLGINFO fullInfo{SHIDIM_FLAGS, full, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU};
    ASSERT_TRUE(SHInitDialog(&fullInfo));
    EXPECT_EQ(Rect(full).top, 26);
    EXPECT_EQ(Rect(full).bottom, 320);
    EXPECT_NE(FindWindow(u"MenuBar", nullptr), nullptr);
    // Without SHIDIF_DONEBUTTON the title bar gets no "ok" button.
    EXPECT_EQ(GetDlgItem(FindWindow(u"NavBar", u"Full"), IDOK), nullptr);
    DestroyWindow(full);
    EXPECT_EQ(FindWindow(u"NavBar", u"Full"), nullptr);
    // The main window has no bar in this test, so finding no "MenuBar" at all proves that the
    // dialog's empty bar died with it.
    EXPECT_EQ(FindWindow(u"MenuBar", nullptr), nullptr);
    (void)main;
}

TEST_F(WCEShell, ApplicationKeysComeAsHotKeysOnPocketPC)
{
    HWND main = Main();
    SetFocus(main);
    ASSERT_TRUE(SHSetAppKeyWndAssoc(193, main));
    WCEDriver::KeyDown(193);
    // A repeated press comes as a further hot key, so three messages are expected from two presses
    // and one release.
    WCEDriver::KeyDown(193);
    WCEDriver::KeyUp(193);
    std::vector<Seen> hot = Take(WM_HOTKEY);
    ASSERT_EQ(hot.size(), 3u);
    // The key sits in the high word: 193 is 0xC1, giving 0x00C10000. The release adds MOD_KEYUP,
    // 0x1000, in the low word.
    EXPECT_EQ(hot[0].lParam, LPARAM(0x00C10000));
    EXPECT_EQ(hot[1].lParam, LPARAM(0x00C10000));
    EXPECT_EQ(hot[2].lParam, LPARAM(0x00C11000));
    EXPECT_EQ(hot[0].wParam, WPARAM(193));

    ASSERT_TRUE(SHSetAppKeyWndAssoc(193, nullptr));
    WCEDriver::KeyDown(193);
    std::vector<Seen> keys = Take(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, WPARAM(193));
    // Associations exist for keys 193 to 198 only, so 199 is refused.
    EXPECT_FALSE(SHSetAppKeyWndAssoc(199, main));

    // The program's own key events are posted like the driver's.
    keybd_event(252, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_TRUE(g_seen.empty());
    WCEDriver::RunUntilIdle();
    keys = Take(WM_KEYUP);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, WPARAM(252));
    // Setting the lowest bit of the handle is a Pocket PC idiom for bringing a window forward
    // together with the windows it owns; the call has to accept such a handle as the window's own.
    EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(main) | 1)));
}

TEST_F(WCEShell, SmartphoneBackKeyBelongsToTheTopmostBar)
{
    StartProfile("smartphone");
    AddTables();
    HWND main = Main();
    SetFocus(main);
    HWND bar = Bar(main, 40002);
    // The association succeeds on this profile too, but has no effect on how the key is delivered.
    ASSERT_TRUE(SHSetAppKeyWndAssoc(193, main));
    WCEDriver::Key(193);  // stays a key on a Smartphone
    EXPECT_EQ(Take(WM_KEYDOWN).size(), 1u);

    // Each row gives the option mask and values, then the expected journal lines, hot keys and key
    // messages for one press and release. An option counts only when its bit is in both mask and
    // values: {3, 1} is NODEFAULT alone, so the key goes to the focus, while {2, 2} is NOTIFY
    // alone, so the owner is told and the bar still acts.
    struct {
        int mask, values;
        size_t backs, hotKeys, keys;
    } const cases[] = {
        {0, 0, 1, 0, 0}, {3, 3, 0, 2, 0}, {3, 1, 0, 0, 2}, {3, 0, 1, 0, 0}, {2, 2, 1, 2, 0},
    };
    for (auto const& c : cases) {
        SendMessage(bar, SHCMBM_OVERRIDEKEY, VK_ESCAPE, MAKELPARAM(c.mask, c.values));
        // The journal keeps growing across the rows, so each row is measured by the difference.
        size_t const before = WCEDriver::ShellJournal().size();
        WCEDriver::KeyDown(VK_ESCAPE);
        WCEDriver::KeyDown(VK_ESCAPE);  // a repeat is not another press
        WCEDriver::KeyUp(VK_ESCAPE);
        std::vector<Seen> hot;
        size_t keys = 0;
        for (Seen const& s : g_seen) {
            if (s.message == WM_HOTKEY)
                hot.push_back(s);
            if ((s.message == WM_KEYDOWN || s.message == WM_KEYUP) && s.wParam == VK_ESCAPE)
                ++keys;
        }
        g_seen.clear();
        std::string const label = std::to_string(c.mask) + "," + std::to_string(c.values);
        EXPECT_EQ(WCEDriver::ShellJournal().size() - before, c.backs) << label;
        EXPECT_EQ(keys, c.keys + (c.keys ? 1 : 0)) << label;  // the repeat comes as a key too
        // The repeated press adds one to a row that expects hot keys, so 2 becomes 3. The
        // assertion also guards front() and back() below against an empty list.
        ASSERT_EQ(hot.size(), c.hotKeys + (c.hotKeys ? 1 : 0)) << label;
        if (c.hotKeys) {
            EXPECT_EQ(hot.front().window, main);
            EXPECT_EQ(hot.front().lParam, LPARAM(0x001B0000)) << label;
            EXPECT_EQ(hot.back().lParam, LPARAM(0x001B1000)) << label;
        }
    }
    EXPECT_EQ(WCEDriver::ShellJournal().back(), "Back");
}

TEST_F(WCEShell, MessageBoxesAndSoundsAreJournalled)
{
    // 17 is MB_OKCANCEL with MB_ICONHAND; with no second-button flag the default is OK, 1.
    EXPECT_EQ(MessageBox(nullptr, u"Could not find Quorvel.exe, please reinstall.", u"Mirrel", 17), 1);
    WCEDriver::AnswerMessageBox(2);
    HWND main = Main();
    // The queued 2 is returned as it is, although a yes/no box has no such button. It is used up
    // by this box, so the next one falls back on its default, No.
    EXPECT_EQ(MessageBox(main, u"a\tb\\c\r\nd", nullptr, MB_YESNO | MB_DEFBUTTON2), 2);
    EXPECT_EQ(MessageBox(main, u"x", u"y", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // With only one button there is no second to be the default, so OK answers.
    EXPECT_EQ(MessageBox(main, u"x", u"y", MB_OK | MB_DEFBUTTON2), IDOK);
    EXPECT_EQ(MessageBox(reinterpret_cast<HWND>(uintptr_t(0x42)), u"x", u"y", 0), 0);
    EXPECT_TRUE(PlaySound(u"SYSTEMASTERISK", nullptr, 0));
    // A missing owner is written as "-" and a window by its number. Type 260 is 256 + 4,
    // MB_DEFBUTTON2 with MB_YESNO. The box with the dead owner leaves no line.
    std::vector<std::string> const expected = {
        "MessageBox\t-\tMirrel\tCould not find Quorvel.exe, please reinstall.\t17\t1",
        "MessageBox\t#1\tError\ta\\tb\\\\c\\r\\nd\t260\t2",
        "MessageBox\t#1\ty\tx\t260\t7",
        "MessageBox\t#1\ty\tx\t256\t1",
        "PlaySound\tSYSTEMASTERISK\t0",
    };
    EXPECT_EQ(WCEDriver::ShellJournal(), expected);
}

TEST_F(WCEShell, BoxesWaitForTheUserWhenNothingAnswersThem)
{
    HWND main = Main();
    WCEDriver::RunUntilIdle();
    wce::CurrentDevice()->shell.modalBoxes = true;  // as with the X11 front and no script
    bool ownerDisabled = false;
    // Has to be set up before the box opens, since MessageBox returns only once it is answered.
    // The callback runs inside the box's own wait, the one moment when the disabled owner can be
    // observed.
    WCEDriver::WhenIdle([&ownerDisabled, main] {
        ownerDisabled = !IsWindowEnabled(main);
        HWND no = GetDlgItem(FindWindow(u"MessageBox", u"Ask"), IDNO);
        RECT r{};
        GetWindowRect(no, &r);
        WCEDriver::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    EXPECT_EQ(MessageBox(main, u"Sure?", u"Ask", MB_YESNO), IDNO);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(FindWindow(u"MessageBox", nullptr), nullptr);

    // Closed, it answers Cancel; a queued answer still comes first.
    WCEDriver::WhenIdle([] { PostMessage(FindWindow(u"MessageBox", nullptr), WM_CLOSE, 0, 0); });
    EXPECT_EQ(MessageBox(nullptr, u"x", u"y", MB_OKCANCEL), IDCANCEL);
    // A queued answer wins even with modalBoxes set, so this box does not wait and needs no
    // callback.
    WCEDriver::AnswerMessageBox(IDOK);
    EXPECT_EQ(MessageBox(nullptr, u"x", u"y", MB_OKCANCEL), IDOK);
    std::vector<std::string> const journal = WCEDriver::ShellJournal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], "MessageBox\t#1\tAsk\tSure?\t4\t7");
    EXPECT_EQ(journal[1], "MessageBox\t-\ty\tx\t1\t2");

    // Nothing to run while it waits: an error, not a hang.
    EXPECT_THROW(MessageBox(nullptr, u"x", u"y", MB_OK), WCEDeviceError);
    // The box's window has to be gone even when the wait ends in an exception.
    EXPECT_EQ(FindWindow(u"MessageBox", nullptr), nullptr);
}

TEST_F(WCEShell, InputPanelIsAFlagThatTellsTheTopLevelWindows)
{
    HWND main = Main();
    WCEDriver::RunUntilIdle();  // painted: the next empty peek is an idle moment
    SIPINFO sip{};
    sip.cbSize = sizeof sip;
    ASSERT_TRUE(SHSipPreference(main, SIP_UP));
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    EXPECT_EQ(sip.fdwFlags & SIPF_ON, SIPF_ON);
    std::vector<Seen> changes = Take(WM_SETTINGCHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].wParam, WPARAM(224));

    // A plain lowering waits for the next idle moment, and a raise before it
    // cancels it.
    SHSipPreference(main, SIP_DOWN);
    SHSipPreference(main, SIP_UP);
    MSG m;
    // Peeking at an empty queue counts as an idle moment. The raise has cancelled the pending
    // lowering, so the panel stays up.
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
    EXPECT_EQ(sip.fdwFlags & SIPF_ON, SIPF_ON);
    SHSipPreference(main, SIP_DOWN);
    SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
    // Still up: the lowering is only pending until the next peek.
    EXPECT_EQ(sip.fdwFlags & SIPF_ON, SIPF_ON);
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
    EXPECT_EQ(sip.fdwFlags & SIPF_ON, 0u);

    SHSipPreference(main, SIP_UP);
    SHSipPreference(main, SIP_FORCEDOWN);
    // Only real changes are journalled. The lowering that was cancelled and the raise of a panel
    // already up leave no line, and the forced lowering takes effect without an idle moment.
    std::vector<std::string> const expected = {"SIP\tup", "SIP\tdown", "SIP\tup", "SIP\tdown"};
    EXPECT_EQ(WCEDriver::ShellJournal(), expected);
    sip.cbSize = 12;
    EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    sip.cbSize = sizeof sip;

    // The activation record keeps the panel across a deactivation.
    SHACTIVATEINFO info{};
    info.cbSize = 12;
    EXPECT_FALSE(SHHandleWMActivate(main, 1, 0, &info, 0));
    info.cbSize = sizeof info;
    SHSipPreference(main, SIP_UP);
    // The handler notes the panel's present state, up, in the record.
    ASSERT_TRUE(SHHandleWMSettingChange(main, SPI_SETSIPINFO, 0, &info));
    EXPECT_EQ(info.fSipUp, 1u);
    // This lowers the panel without touching the record, because RecordingProc only records
    // WM_SETTINGCHANGE and does not pass it on. The record still says up, so the activation raises
    // the panel again.
    SHSipPreference(main, SIP_FORCEDOWN);
    ASSERT_TRUE(SHHandleWMActivate(main, 1, 0, &info, 0));
    SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
    EXPECT_EQ(sip.fdwFlags & SIPF_ON, SIPF_ON);
}

}  // namespace
