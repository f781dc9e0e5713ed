// Dialogs: templates, modal runs, modeless dialogs, the idle moment and the
// z-order of owned windows.

#include "wcecontroltest.h"

namespace {

// DLGPROC is a plain function pointer with no room for a fixture, so the tests and TestProc share
// these globals. g_dialog holds one line per recorded message, in order of arrival.
std::vector<std::string> g_dialog;
// Set at WM_INITDIALOG and not cleared when the dialog dies, so a test can still ask IsWindow
// about it after the run. An inner run overwrites it.
HWND g_dlg;
INT_PTR g_endOn = 0;  // EndDialog with this result on a tap of OK
// A negative value means off; from 0 up, the dialog is ended with it during WM_INITDIALOG.
INT_PTR g_endAtInit = -1;
// OK destroys the dialog instead of ending it; a start with parameter 99 does so too.
bool g_destroyOnOk = false;

// Records init, command and activate messages and ends or destroys the dialog as the globals say.
// WM_ACTIVATE is recorded but answered FALSE, so its default handling still follows.
INT_PTR CALLBACK TestProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_dlg = dlg;
        // With the default parameter of Run and template 900 this gives "init 77 edit first=ok":
        // the edit already exists and wParam names the OK button.
        g_dialog.push_back("init " + std::to_string(lParam) + (GetDlgItem(dlg, 1004) ? " edit" : "") +
                           (reinterpret_cast<HWND>(wParam) == GetDlgItem(dlg, 1) ? " first=ok" : ""));
        if (g_endAtInit >= 0)
            EndDialog(dlg, g_endAtInit);
        // The extra test for 99 lets the flag stay on while a dialog started with 77 survives
        // until its OK is tapped.
        if (g_destroyOnOk && lParam == 99)
            DestroyWindow(dlg);
        return TRUE;
    case WM_COMMAND:
    {
        // A control's command carries its window in lParam. The IDCANCEL made from WM_CLOSE has no
        // such item behind it, so its line lacks " from item".
        HWND const from = reinterpret_cast<HWND>(lParam);
        g_dialog.push_back("command " + std::to_string(wParam) +
                           (from && from == GetDlgItem(dlg, LOWORD(wParam)) ? " from item" : ""));
        if (LOWORD(wParam) == IDOK && g_endOn)
            EndDialog(dlg, g_endOn);
        if (LOWORD(wParam) == IDOK && g_destroyOnOk)
            DestroyWindow(dlg);
        return TRUE;
    }
    case WM_GETDLGCODE:
        // TRUE only says that the message was handled; the 4 reaches the sender through this word.
        // It has to be written inside the handler, since the word is zeroed before each call.
        SetWindowLongPtr(dlg, DWLP_MSGRESULT, 4);
        return TRUE;
    case WM_ACTIVATE:
        g_dialog.push_back("activate " + std::to_string(wParam));
        return FALSE;
    default:
        return FALSE;
    }
}

// Adds two templates to the base fixture: 900, a dialog of its own, and 902, the same items as a
// child of its owner. Number 901 stays unused, for the test of an unknown template.
class WCEDialogs : public WCEControlTest {
protected:
    void SetUp() override
    {
        WCEControlTest::SetUp();
        // The globals outlive a test, so each one starts from the same state here.
        g_dialog.clear();
        g_dlg = nullptr;
        g_endOn = 0;
        g_endAtInit = -1;
        g_destroyOnOk = false;
        WCEDialogTemplate test{900, WS_VISIBLE, u"Test", 0, 0, 160, 200, {}};
        // OK stands first in template order, which makes it the item that WM_INITDIALOG names and
        // that gets the focus.
        test.items = {{u"BUTTON", IDOK, WS_VISIBLE | BS_PUSHBUTTON, u"OK", 10, 10, 40, 14},
                      {u"EDIT", 1004, WS_VISIBLE | WS_BORDER, u"", 10, 30, 100, 12},
                      {u"LISTBOX", 1002, WS_VISIBLE | LBS_NOTIFY, u"", 10, 50, 100, 40}};
        ASSERT_TRUE(WCEAddDialogTemplate(test));
        WCEDialogTemplate page = test;
        page.id = 902;
        page.style = WS_CHILD | WS_VISIBLE;
        ASSERT_TRUE(WCEAddDialogTemplate(page));
    }

    INT_PTR Run(int id, LPARAM parameter = 77)
    {
        return DialogBoxParam(nullptr, MAKEINTRESOURCE(id), main, TestProc, parameter);
    }
};

}  // namespace

TEST_F(WCEDialogs, ModalRunFromTemplate)
{
    // The dialog takes the focus during the run; putting it on main first lets the end check that
    // it comes back.
    SetFocus(main);
    g_endOn = 5;
    std::string treeDuringRun;
    bool mainEnabledDuringRun = true;
    // Runs inside Run(900), once the modal loop has nothing to do. The dialog is gone when Run
    // returns, so its state is saved here and compared later.
    WCEDriver::WhenIdle([&] {
        treeDuringRun = Tree();
        mainEnabledDuringRun = IsWindowEnabled(main);
        // Drops main's deactivation, so that the check after the run sees just the "activate 1" of
        // its return.
        Log().clear();
        // The tap comes to TestProc as command 1, which calls EndDialog with 5.
        TapCentre(GetDlgItem(g_dlg, IDOK));
    });
    EXPECT_EQ(Run(900), 5);
    EXPECT_EQ(g_dialog, (std::vector<std::string>{"init 77 edit first=ok", "activate 1", "command 1 from item",
                                                  "activate 0"}));
    EXPECT_FALSE(mainEnabledDuringRun);
    // The tree lists the topmost window first, so the dialog comes before its disabled owner.
    EXPECT_EQ(treeDuringRun, "Dialog 0 \"Test\"\n"
                             "  BUTTON 1 \"OK\" focus\n"
                             "  EDIT 1004 \"\"\n"
                             "  LISTBOX 1002 \"\"\n"
                             "Main 0 \"Main\" disabled\n");
    EXPECT_FALSE(IsWindow(g_dlg));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(Log(), (std::vector<std::string>{"activate 1"}));
    EXPECT_EQ(Tree(), "Main 0 \"Main\" focus\n");
}

// The log is not cleared during the run here, so it shows both changes for main: 0 when the dialog
// opens and 1 when it ends.
TEST_F(WCEDialogs, OwnerIsDeactivatedFirst)
{
    g_endOn = 1;
    WCEDriver::WhenIdle([&] { TapCentre(GetDlgItem(g_dlg, IDOK)); });
    Run(900);
    EXPECT_EQ(Log(), (std::vector<std::string>{"activate 0", "activate 1"}));
}

TEST_F(WCEDialogs, TemplatesThatCannotBeBuiltLeaveNoWindow)
{
    // Compared at the end with the tree after the failed and destroyed dialogs, to show that none
    // left a window.
    std::string const before = WCEDriver::WindowTree();
    EXPECT_EQ(Run(901), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

    WCEDialogTemplate bad{903, WS_VISIBLE, u"Bad", 0, 0, 100, 100, {}};
    // The first item could be built and the second could not, so a check made only while building
    // would leave a half-made dialog.
    bad.items = {{u"BUTTON", 1, WS_VISIBLE, u"OK", 0, 0, 10, 10}, {u"NOSUCHCLASS", 2, WS_VISIBLE, u"", 0, 0, 1, 1}};
    WCEAddDialogTemplate(bad);
    // The same template fails both ways: -1 from the modal call, null from the modeless one.
    EXPECT_EQ(Run(903), -1);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(CreateDialogParam(nullptr, MAKEINTRESOURCE(903), main, TestProc, 0), nullptr);

    bad.items = {{u"BUTTON", 7, WS_VISIBLE, u"A", 0, 0, 10, 10}, {u"EDIT", 7, WS_VISIBLE, u"", 0, 0, 1, 1}};
    // Adding 903 again replaces the earlier template: the error is now the one for the id used
    // twice, no longer the one for the unknown class.
    WCEAddDialogTemplate(bad);
    EXPECT_EQ(Run(903), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Labels without an id may share -1.
    bad.items = {{u"STATIC", -1, WS_VISIBLE, u"A", 0, 0, 10, 10}, {u"STATIC", -1, WS_VISIBLE, u"B", 0, 0, 1, 1}};
    WCEAddDialogTemplate(bad);
    HWND made = CreateDialogParam(nullptr, MAKEINTRESOURCE(903), main, TestProc, 0);
    EXPECT_NE(made, nullptr);
    DestroyWindow(made);

    // The rfind at position 0 tests for a leading "init". The template with two labels is built
    // and may leave that line; no other message may come last.
    EXPECT_TRUE(g_dialog.empty() || g_dialog.back().rfind("init", 0) == 0);
    EXPECT_EQ(WCEDriver::WindowTree(), before);
    // A good template with an owner that is not a window: the call answers -1.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(900), reinterpret_cast<HWND>(intptr_t(12345)), TestProc, 0),
              -1);
}

TEST_F(WCEDialogs, MessageResultsAndEndings)
{
    // DWLP_MSGRESULT is what a handled message answers.
    WCEDriver::WhenIdle([] {
        EXPECT_EQ(SendMessage(g_dlg, WM_GETDLGCODE, 0, 0), 4);
        // Reading the word calls no dialog procedure, so the 4 of the message before is still
        // there.
        EXPECT_EQ(GetWindowLongPtr(g_dlg, DWLP_MSGRESULT), 4);
        EndDialog(g_dlg, 2);
    });
    EXPECT_EQ(Run(900), 2);

    // Ended while it starts: never shown, the result comes back.
    g_endAtInit = 3;
    // Removes the lines of the run above; the list checked next then has no "activate 1", so the
    // dialog was never activated.
    g_dialog.clear();
    EXPECT_EQ(Run(900), 3);
    EXPECT_EQ(g_dialog, (std::vector<std::string>{"init 77 edit first=ok"}));
    EXPECT_EQ(Tree(), "Main 0 \"Main\" focus\n");
    EXPECT_TRUE(IsWindowEnabled(main));
    // Without this the later runs would end in WM_INITDIALOG with 3.
    g_endAtInit = -1;

    // A quit ends the run with 0 and stays queued for the caller.
    WCEDriver::WhenIdle([] { PostQuitMessage(7); });
    // The run answers 0, not the 7; the exit code travels with the WM_QUIT left in the queue.
    EXPECT_EQ(Run(900), 0);
    MSG m;
    // The quit must be taken out here. Left queued, it would end the next run with 0 too, and that
    // check would pass for the wrong reason.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_TRUE(IsWindowEnabled(main));

    // A dialog that dies ends its run with 0.
    WCEDriver::WhenIdle([] { DestroyWindow(g_dlg); });
    EXPECT_EQ(Run(900), 0);
    EXPECT_TRUE(IsWindowEnabled(main));
    // Destroyed in its own handler, from a tap: never touched again.
    g_destroyOnOk = true;
    WCEDriver::WhenIdle([] { TapCentre(GetDlgItem(g_dlg, IDOK)); });
    EXPECT_EQ(Run(900), 0);
    EXPECT_FALSE(IsWindow(g_dlg));
    // No idle function waits, so a run that went on to an idle moment would throw instead of
    // answering 0.
    EXPECT_EQ(Run(900, 99), 0);  // destroyed while it starts
    // A modeless dialog that dies while it starts gives null, not the handle of a dead window.
    EXPECT_EQ(CreateDialogParam(nullptr, MAKEINTRESOURCE(902), main, TestProc, 99), nullptr);
    EXPECT_EQ(Tree(), "Main 0 \"Main\" focus\n");
    // So does one whose owner dies (with it).
    WCEDriver::WhenIdle([this] { DestroyWindow(main); });
    // This case stands last because main no longer exists afterwards.
    EXPECT_EQ(Run(900), 0);
    EXPECT_FALSE(IsWindow(g_dlg));
}

TEST_F(WCEDialogs, IdleModalRunWithNothingToRunThrows)
{
    try {
        // With an empty queue and no idle function nothing could ever end this run.
        Run(900);
        FAIL() << "no throw";
    } catch (WCEDeviceError const& e) {
        EXPECT_NE(std::string(e.what()).find("900"), std::string::npos) << e.what();
    }
    // The exception passes through the modal run, which must still destroy the dialog, enable main
    // and give the focus back.
    EXPECT_EQ(Tree(), "Main 0 \"Main\" focus\n");
    EXPECT_TRUE(IsWindowEnabled(main));
    // An idle function that throws ends the run the same way.
    WCEDriver::WhenIdle([] { throw WCEDeviceError("expected"); });
    EXPECT_THROW(Run(900), WCEDeviceError);
    EXPECT_EQ(Tree(), "Main 0 \"Main\" focus\n");
}

// The outer run takes the first idle function, which starts an inner run; that one takes the
// second function and ends with 8. Only then does the first go on and end the outer run with 9,
// hence the order 8, 9.
TEST_F(WCEDialogs, NestedRunsTakeTheNextIdleFunction)
{
    std::vector<INT_PTR> results;
    WCEDriver::WhenIdle([&] {
        // Kept in a local because the inner dialog's WM_INITDIALOG overwrites g_dlg.
        HWND outer = g_dlg;
        results.push_back(DialogBoxParam(nullptr, MAKEINTRESOURCE(900), outer, TestProc, 1));
        // The end of the inner run enables its own owner, outer. Main belongs to the outer run,
        // which still goes on.
        EXPECT_FALSE(IsWindowEnabled(main));
        EXPECT_TRUE(IsWindowEnabled(outer));
        EndDialog(outer, 9);
    });
    WCEDriver::WhenIdle([] { EndDialog(g_dlg, 8); });
    results.push_back(Run(900));
    EXPECT_EQ(results, (std::vector<INT_PTR>{8, 9}));
}

TEST_F(WCEDialogs, ChildDialogsAndDialogMessages)
{
    HWND page = CreateDialogParam(nullptr, MAKEINTRESOURCE(902), main, TestProc, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), main);
    // A modeless dialog leaves its owner enabled, unlike a modal run.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_EQ(Tree(), "Main 0 \"Main\"\n"
                      "  Dialog 0 \"Test\"\n"
                      "    BUTTON 1 \"OK\" focus\n"
                      "    EDIT 1004 \"\"\n"
                      "    LISTBOX 1002 \"\"\n");
    // Works off what the creation queued, so that the PeekMessage calls below get the messages
    // posted here.
    WCEDriver::RunUntilIdle();
    g_dialog.clear();

    HWND edit = GetDlgItem(page, 1004);
    PostMessage(edit, WM_KEYDOWN, VK_RETURN, 1);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // Translating the key posts a WM_CHAR, which the next PeekMessage finds; 13 is the carriage
    // return of VK_RETURN.
    EXPECT_TRUE(IsDialogMessage(page, &m));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, edit);
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, WPARAM(13));
    EXPECT_TRUE(IsDialogMessage(page, &m));
    // Return was delivered to the edit as a plain key and pressed no OK, so TestProc recorded no
    // command.
    EXPECT_TRUE(g_dialog.empty());

    // Main is the page's parent and not inside it, so its message is left for the caller to
    // dispatch.
    PostMessage(main, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(IsDialogMessage(page, &m));

    EXPECT_FALSE(EndDialog(main, 1));  // not a dialog
    EXPECT_TRUE(EndDialog(page, 1));   // modeless: only hidden
    EXPECT_TRUE(IsWindow(page));
    EXPECT_FALSE(IsWindowVisible(page));
}

TEST_F(WCEDialogs, CloseSendsCancel)
{
    // TestProc records the cancel without ending the dialog. The loop therefore becomes idle a
    // second time, and the next function ends the run.
    WCEDriver::WhenIdle([] { PostMessage(g_dlg, WM_CLOSE, 0, 0); });
    WCEDriver::WhenIdle([] { EndDialog(g_dlg, 4); });
    EXPECT_EQ(Run(900), 4);
    EXPECT_NE(std::find(g_dialog.begin(), g_dialog.end(), "command 2"), g_dialog.end());  // no IDCANCEL item
}

// Starts its own device, as it needs closeAtIdle, and so has to stop it at the end.
TEST(WCEIdle, HeadlessRunPaintsBeforeItCloses)
{
    WCEDeviceOptions options;
    options.closeAtIdle = true;
    WCEDevice::Start(options);
    // A lambda used as a window procedure cannot capture, so it writes to a static, which is
    // cleared in case the test is repeated.
    static std::vector<std::string> seen;
    seen.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_PAINT)
            seen.push_back("paint");
        if (message == WM_DESTROY)
            seen.push_back("destroy");
        return DefWindowProc(window, message, wParam, lParam);
    };
    wc.lpszClassName = u"Program";
    RegisterClass(&wc);
    HWND window = CreateWindow(u"Program", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    MSG m;
    // If this look counted as idle, the window would be closed before the loop below had painted
    // it.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 512, 522, PM_REMOVE));  // a filtered look is no idle moment
    // At most ten rounds, so a window that is never closed fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 10 && IsWindow(window); ++i)
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    EXPECT_EQ(seen, (std::vector<std::string>{"paint", "destroy"}));
    WCEDevice::Stop();
}

TEST_F(WCEControlTest, OwnedWindowsStayAboveTheirOwner)
{
    // Lists the class names of the top-level windows from the top down. Lines of child windows
    // begin with a space and are skipped, so a tree of Main with a button gives "Main ".
    auto top = [] {
        std::string names;
        std::string const tree = Tree();
        for (size_t start = 0; start < tree.size();) {
            size_t end = tree.find('\n', start);
            if (tree[start] != ' ')
                names += tree.substr(start, tree.find(' ', start) - start) + " ";
            start = end + 1;
        }
        return names;
    };
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"A";
    RegisterClass(&wc);
    wc.lpszClassName = u"B";
    RegisterClass(&wc);
    wc.lpszClassName = u"C";
    RegisterClass(&wc);
    HWND b = CreateWindow(u"B", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Without WS_CHILD the parent argument makes main the owner, so c is a top-level window and
    // shows up in top().
    HWND c = CreateWindow(u"C", u"", WS_VISIBLE, 0, 0, 10, 10, main, nullptr, nullptr, nullptr);  // owned
    EXPECT_EQ(GetParent(c), main);
    EXPECT_EQ(top(), "C B Main ");
    // b is no relative of main or c and may go above both.
    EXPECT_TRUE(SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(top(), "B C Main ");
    // Raising the owner takes c along: both pass b, and c stays above main.
    EXPECT_TRUE(SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(top(), "C Main B ");
    EXPECT_TRUE(SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    HWND a = CreateWindow(u"A", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(top(), "B A C Main ");  // a topmost window stays above later ones
    // Main is already lowest, and going to the bottom must not put it above or apart from c.
    EXPECT_TRUE(SetWindowPos(main, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));  // below a
    EXPECT_EQ(top(), "B A C Main ");
    // SWP_NOZORDER makes the call ignore HWND_BOTTOM; the same call without it then moves a below
    // main.
    EXPECT_TRUE(SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(top(), "B A C Main ");
    EXPECT_TRUE(SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(top(), "B C Main A ");
    EXPECT_FALSE(SetWindowPos(a, reinterpret_cast<HWND>(intptr_t(4321)), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));

    // Activation, and owned windows die with their owner.
    Log().clear();
    EXPECT_TRUE(SetForegroundWindow(main));
    // Main hears that it is no longer active, the second line of the log. b stays first because it
    // is topmost.
    EXPECT_TRUE(SetForegroundWindow(c));  // an owned window: activated, its owner stays below it
    EXPECT_EQ(top(), "B C Main A ");
    EXPECT_EQ(Log(), (std::vector<std::string>{"activate 1", "activate 0"}));
    // Only the owned window dies with main; a and b have no owner and remain.
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(top(), "B A ");
}

TEST_F(WCEDialogs, AChildOwnerGivesItsTopLevelWindow)
{
    HWND page = CreateDialogParam(nullptr, MAKEINTRESOURCE(902), main, TestProc, 0);
    HWND edit = GetDlgItem(page, 1004);
    WCEDriver::WhenIdle([&] {
        // The edit lies two levels deep, in the page inside main. The dialog is owned by main, and
        // main is the window disabled; the edit's own state stays enabled.
        EXPECT_EQ(GetParent(g_dlg), main);
        EXPECT_FALSE(IsWindowEnabled(main));
        EXPECT_TRUE(IsWindowEnabled(edit));
        EndDialog(g_dlg, 6);
    });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(900), edit, TestProc, 0), 6);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST(WCEDialogUnits, SixByTwelvePixelsPerFourByEightUnitsDoubledOnLargeScreens)
{
    for (auto const& [profile, scale] : {std::pair<char const*, int>{"pocketpc", 1}, {"pocketpc-vga", 2}}) {
        WCEDeviceOptions options;
        options.profile = WCEProfile::Preset(profile);
        WCEDevice::Start(options);
        // Worked in pixels at scale 1: x 4 * 6 / 4 = 6, y 8 * 12 / 8 = 12, width 160 * 6 / 4 =
        // 240, height 200 * 12 / 8 = 300. The larger profile doubles each.
        WCEDialogTemplate unowned{910, WS_VISIBLE, u"", 4, 8, 160, 200, {}};
        unowned.items = {{u"STATIC", -1, WS_VISIBLE, u"", 8, 16, 40, 8}};
        WCEAddDialogTemplate(unowned);
        // Neither an owner nor a procedure is given; the dialog is still made.
        HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(910), nullptr, nullptr, 0);
        RECT r{};
        GetWindowRect(dlg, &r);
        EXPECT_EQ(r.left, 6 * scale) << profile;
        EXPECT_EQ(r.top, 12 * scale) << profile;
        EXPECT_EQ(r.right - r.left, 240 * scale) << profile;
        EXPECT_EQ(r.bottom - r.top, 300 * scale) << profile;
        RECT item{};
        GetWindowRect(GetDlgItem(dlg, -1), &item);
        // GetWindowRect answers in screen coordinates, so the dialog's left is taken off: 8 units
        // across are 12 pixels, as are the item's 8 units of height.
        EXPECT_EQ(item.left - r.left, 12 * scale) << profile;
        EXPECT_EQ(item.bottom - item.top, 12 * scale) << profile;
        WCEDevice::Stop();
    }
}
