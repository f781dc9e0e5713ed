// Dialog windows: modal runs and their results, modeless pages, focus moves
// by arrows and Tab, the application keys and the back key, volume
// messages and the help command.

#include <functional>

#include "dialogwindow.h"
#include "wcedatepicker.h"
#include "xuibutton.h"
#include "xuidatepicker.h"
#include "xuiedit.h"
#include "xuitestsupport.h"

namespace {

// The modal template has two items. The two page templates share one item list and differ only in
// style.
constexpr WORD kModalId = 900;
constexpr WORD kPageId = 901;
// Same items as kPageId but without WS_CHILD, so its dialog is a top-level window.
constexpr WORD kTopPageId = 902;
constexpr UINT kMenuBarId = 40001;
constexpr UINT kAnswering = WM_USER + 7;       // OnCommand sets a message result
constexpr UINT kHandledQuietly = WM_USER + 8;  // OnCommand handles it without one

// A dialog whose controls and log the tests look at.
class TestDialog : public DialogWindow {
public:
    TestDialog(XUIWindow* parent, WORD id, uint32_t flags) : DialogWindow(parent, id, flags) {}

    // The test's hook runs inside OnCreate, so the control objects it makes are there before
    // OnCommand sees WM_INITDIALOG. An empty hook is skipped, because calling an empty
    // std::function throws.
    void OnCreate() override
    {
        log.push_back("create");
        if (create)
            create(*this);
    }
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Logged only: the message still falls through to the base class at the end.
        if (message == WM_INITDIALOG)
            log.push_back("initdialog");
        // Logged as a decimal number, the form in which the last test compares the two volume
        // messages.
        if (message == kVolumeArrived || message == kVolumeRemoved)
            log.push_back(std::to_string(message));
        // SetMessageResult supplies both the return value here and the 42 that SendMessage hands
        // to the sender.
        if (message == kAnswering)
            return SetMessageResult(42);
        // Returning true with no result set must give the sender 0, not a value left over from an
        // earlier message.
        if (message == kHandledQuietly)
            return true;
        return DialogWindow::OnCommand(message, wParam, lParam);
    }
    // While accept is false, both the OK command and a direct EndDialog(1) are refused.
    bool Validate() override { return accept; }

    std::function<void(TestDialog&)> create;
    std::vector<std::string> log;
    bool accept = true;
};

// A control that records the keys it is given and uses them all.
class KeyRecorder : public XUIEdit {
public:
    KeyRecorder(XUIWindow* parent, int32_t id) : XUIEdit(parent, id) {}
    bool OnKey(XUIKeyEvent const& event) override
    {
        // Each record is command, value, kind in that order; the hotkey test compares whole
        // records.
        keys.push_back({event.firedCommand, int32_t(event.value), event.kind});
        return true;
    }
    std::vector<std::vector<int32_t>> keys;
};

// An owner-drawn control that draws itself when its dialog passes
// WM_DRAWITEM on.
class DrawnControl : public XUIWindow {
public:
    // Subclass puts Proc in front of the window's own procedure and keeps that one in s_native,
    // where Proc finds it for the messages it doesn't answer.
    DrawnControl(XUIWindow* parent, int32_t id) : XUIWindow(parent, id, 0) { Subclass(s_native, Proc); }
    int draws = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_DRAWITEM) {
            // The downcast holds because only a DrawnControl installs this procedure on its
            // window.
            ++static_cast<DrawnControl*>(FromHandle(window))->draws;
            // A value that is neither 0 nor 1, so a test can tell that this very answer came back
            // through the dialog.
            return 7;
        }
        return SubclassProc(s_native, window, message, wParam, lParam);
    }
    static WNDPROC s_native;
};
// One pointer serves all instances, which works as long as they wrap windows of the same class.
WNDPROC DrawnControl::s_native = nullptr;

class DialogWindows : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        AddTemplates();
    }
    // Kept apart from SetUp because the smartphone test has to register the templates again after
    // its Restart. A failing ASSERT leaves only this function, not the test that called it.
    void AddTemplates()
    {
        WCEDialogTemplate modal{kModalId, 0, u"Modal", 0, 0, 160, 200, {}};
        modal.items = {{u"BUTTON", IDOK, WS_VISIBLE | BS_PUSHBUTTON, u"OK", 10, 10, 40, 14},
                       {u"EDIT", 1001, WS_VISIBLE | WS_BORDER, u"", 10, 30, 100, 12}};
        ASSERT_TRUE(WCEAddDialogTemplate(modal));
        WCEDialogTemplate page{kPageId, WS_CHILD | WS_VISIBLE, u"", 0, 0, 100, 100, {}};
        // Buttons 1001 to 1003 are plain and 1004 is owner-drawn. All items share one small
        // rectangle at the origin, so a test that depends on layout has to set the bounds itself.
        for (int id = 1001; id <= 1004; ++id)
            page.items.push_back(
                {u"BUTTON", id, WS_VISIBLE | (id == 1004 ? BS_OWNERDRAW : BS_PUSHBUTTON), u"B", 0, 0, 10, 10});
        page.items.push_back({u"EDIT", 1005, WS_VISIBLE | WS_BORDER, u"", 0, 0, 10, 10});
        page.items.push_back({u"SysDateTimePick32", 1006, WS_VISIBLE, u"", 0, 0, 10, 10});
        ASSERT_TRUE(WCEAddDialogTemplate(page));
        // Copied only after the last item was added, so both pages have the same children.
        WCEDialogTemplate topPage = page;
        topPage.id = kTopPageId;
        topPage.style = WS_VISIBLE;
        ASSERT_TRUE(WCEAddDialogTemplate(topPage));
        WCEAddMenuBar({kMenuBarId, {{0, u"OK", IDOK, {}}}});
        // SysDateTimePick32 has to be registered before a page template naming it is turned into a
        // dialog, otherwise creating the dialog fails.
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
    }

    // A modal run whose idle moment runs body with the dialog.
    INT_PTR RunModal(TestDialog& d, std::function<void(HWND)> const& body)
    {
        // The callback is queued first because DoModal returns only when the run is over. It holds
        // a copy of body but only a reference to d, which the caller keeps alive. The body has to
        // end the dialog itself.
        WCEDriver::WhenIdle([&d, body] { body(d.Handle()); });
        return d.DoModal();
    }

    // The text is copied into the returned string before the local XString goes.
    static std::string TextOf(XUIWindow* w)
    {
        XString text;
        return w->GetText(text).Get();
    }
};

}  // namespace

TEST_F(DialogWindows, ModalRunsEndWithTheirResults)
{
    // Where the dialog lies, and the order of OnCreate and OnCommand.
    TestDialog first(top, kModalId, DialogWindow::kModal);
    EXPECT_TRUE(first.HasFlags(DialogWindow::kBaseFlags));
    // From construction until its dialog window is made, the object is remembered as the one to
    // bind. Inside the run the same call gives null, as the binding has been done.
    EXPECT_EQ(DialogWindow::NewWindow(), &first);
    XUIRect placed;
    EXPECT_EQ(RunModal(first,
                       [&](HWND dlg) {
                           // Measured during the run and compared after it, when the window is no
                           // longer there to ask.
                           RECT r;
                           GetWindowRect(dlg, &r);
                           placed = XUIRect(r);
                           EXPECT_EQ(DialogWindow::NewWindow(), nullptr);
                           SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
                       }),
              0);
    EXPECT_EQ(placed, XUIRect(0, 26, 240, 294));
    // OnCreate comes first, so a handler for WM_INITDIALOG can count on the controls.
    EXPECT_EQ(first.log, (std::vector<std::string>{"create", "initdialog"}));

    // OK with a refusing Validate keeps the dialog open.
    TestDialog refusing(top, kModalId, DialogWindow::kModal);
    refusing.accept = false;
    EXPECT_EQ(RunModal(refusing,
                       [&](HWND dlg) {
                           SendMessage(dlg, WM_COMMAND, IDOK, 0);
                           // Anything the refused OK might have left in the queue is worked off
                           // before the dialog is checked.
                           WCEDriver::RunUntilIdle();
                           EXPECT_TRUE(IsWindowVisible(dlg));
                           // EndDialog asks Validate as well for a result of 1, so going round the
                           // OK command doesn't help.
                           EXPECT_FALSE(refusing.EndDialog(1));
                           refusing.accept = true;
                           SendMessage(dlg, WM_COMMAND, IDOK, 0);
                       }),
              1);

    // Escape (with the character message it makes) and WM_CLOSE give 0.
    struct Case {
        char const* what;
        std::function<void(HWND)> body;
    } const cases[] = {
        {"escape", [](HWND) { WCEDriver::Key(VK_ESCAPE); }},
        {"close", [](HWND dlg) { SendMessage(dlg, WM_CLOSE, 0, 0); }},
        {"ok button", [](HWND dlg) { SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }},
    };
    // Each case gets a new dialog, since a finished run leaves its object without a window.
    for (Case const& c : cases) {
        TestDialog d(top, kModalId, DialogWindow::kModal);
        // No child is given the focus, so Escape is left to the dialog and not used up by a
        // control.
        d.create = [](TestDialog& self) { self.SetFocusChild(nullptr, 0); };
        // Only the case named "ok button" expects 1. A new case that ends with another result
        // needs this condition changed too.
        EXPECT_EQ(RunModal(d, c.body), std::string(c.what) == "ok button" ? 1 : 0) << c.what;
    }
}

TEST_F(DialogWindows, PagesFillTheirParentAndBackEndsTheProgram)
{
    TestDialog page(top, kPageId, 0);
    page.ShowModeless();
    ASSERT_TRUE(page.IsLive());
    // The template asks for 100 by 100 at the origin, but the page takes the 240 by 300 of its
    // parent.
    EXPECT_EQ(page.Bounds(), XUIRect(0, 0, 240, 300));
    EXPECT_FALSE(page.HasFlags(XUIWindow::kHidden));
    EXPECT_FALSE(page.IsModal());
    ASSERT_TRUE(page.SetFocusChild(nullptr, 0));
    // With no focused child to use it, Escape on a page ends the program by posting WM_QUIT.
    WCEDriver::Key(VK_ESCAPE);
    MSG quit;
    // PM_REMOVE takes the quit out of the queue, so the next line can look for a second one.
    EXPECT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // one quit, not two

    // Message results: OnCommand's own, 0 by default, and the rows' values.
    EXPECT_EQ(SendMessage(page.Handle(), kAnswering, 0, 0), 42);
    EXPECT_EQ(SendMessage(page.Handle(), kHandledQuietly, 0, 0), 0);
    // 4 is DLGC_WANTALLKEYS, which keeps the dialog manager from using up arrows, Tab and Escape.
    EXPECT_EQ(SendMessage(page.Handle(), WM_GETDLGCODE, 0, 0), 4);
    XUIKeyEvent const x(WM_CHAR, 'x', 0);
    // 1 means the key was not used: no child has the focus to take the character.
    EXPECT_EQ(page.SendData(XUIM_KEY, &x.Fields(), sizeof(XUIKeyFields)), 1);

    // A modal dialog's bounds are only stored; a page moves.
    page.SetBounds(XUIRect(0, 0, 200, 100));
    EXPECT_EQ(page.Bounds(), XUIRect(0, 0, 200, 100));

    // Pending pen and key messages are flushed, nothing else.
    for (UINT message : {WM_KEYDOWN, WM_COMMAND, WM_LBUTTONUP, WM_CHAR, WM_MOUSEMOVE, WM_KEYUP})
        PostMessage(page.Handle(), message, 0, 0);
    // WM_COMMAND lies numerically between WM_CHAR and WM_MOUSEMOVE, so flushing one range from
    // keys to pen would lose it.
    FlushInputMessages();
    MSG left;
    ASSERT_TRUE(PeekMessage(&left, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(left.message, WM_COMMAND);
    // The filter runs from WM_KEYDOWN to WM_LBUTTONUP and so covers all six posted messages.
    EXPECT_FALSE(PeekMessage(&left, nullptr, WM_KEYDOWN, WM_LBUTTONUP, PM_NOREMOVE));
}

TEST_F(DialogWindows, ArrowsAndTabMoveTheFocus)
{
    TestDialog page(top, kPageId, 0);
    XUIEdit* e = nullptr;
    XUIButton *l = nullptr, *r = nullptr, *m = nullptr;
    page.create = [&](TestDialog& self) {
        e = new XUIEdit(&self, 1005);
        l = new XUIButton(&self, 1001);
        r = new XUIButton(&self, 1002);
        m = new XUIButton(&self, 1003);
        // The edit spans x 60 to 180 in the upper row. In the lower row, where all bottoms are 60,
        // l ends at 50 (left of it), r starts at 190 (right of it) and m at 70 to 170 overlaps it.
        // m is made last, so reaching it first shows that position counts before order.
        e->SetBounds(XUIRect(60, 10, 180, 30));
        l->SetBounds(XUIRect(0, 40, 50, 60));
        r->SetBounds(XUIRect(190, 40, 240, 60));
        m->SetBounds(XUIRect(70, 40, 170, 60));
    };
    page.ShowModeless();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(page.SetFocusChild(e, 0));
    WCEDriver::Key(VK_DOWN);
    EXPECT_EQ(page.FocusChild(), m);  // overlapping before right and left
    WCEDriver::Key(VK_DOWN);
    EXPECT_EQ(page.FocusChild(), e);  // wraps to the top row
    // Up from the top row wraps to the lower row, where the overlapping control wins again.
    WCEDriver::Key(VK_UP);
    EXPECT_EQ(page.FocusChild(), m);

    // Tab skips disabled and hidden controls, one control per press.
    l->Enable(false);
    // Both l and r now fail the focus check, so the walk from e has only m to land on, in either
    // direction.
    r->Show(false);
    ASSERT_TRUE(page.SetFocusChild(e, 0));
    WCEDriver::Key(VK_TAB);
    EXPECT_EQ(page.FocusChild(), m);
    WCEDriver::KeyDown(VK_SHIFT);
    WCEDriver::Key(VK_TAB);
    WCEDriver::KeyUp(VK_SHIFT);
    EXPECT_EQ(page.FocusChild(), e);

    // Left and right cycle; by id with a fallback.
    l->Enable(true);
    ASSERT_TRUE(page.SetFocusChild(e, 0));
    // r is still hidden, but l is enabled again and is the next one after e.
    WCEDriver::Key(VK_RIGHT);  // the edit is empty: the focus moves on
    EXPECT_EQ(page.FocusChild(), l);
    WCEDriver::Key(VK_LEFT);
    EXPECT_EQ(page.FocusChild(), e);
    EXPECT_TRUE(page.FocusById(1003, 1001));
    EXPECT_EQ(page.FocusChild(), m);
    EXPECT_TRUE(page.FocusById(77, 1001));  // no such child: the fallback
    EXPECT_EQ(page.FocusChild(), l);
    // With neither id found, nothing is focused and the focus stays on l.
    EXPECT_FALSE(page.FocusById(77, 78));
}

TEST_F(DialogWindows, EditsAndDatePickersHandOnTheKeysTheyDoNotUse)
{
    TestDialog page(top, kPageId, 0);
    XUIButton* before = nullptr;
    XUIEdit* edit = nullptr;
    XUIDatePicker* picker = nullptr;
    page.create = [&](TestDialog& self) {
        before = new XUIButton(&self, 1001);
        edit = new XUIEdit(&self, 1005);
        picker = new XUIDatePicker(&self, 1006);
    };
    page.ShowModeless();
    ASSERT_NE(picker, nullptr);
    edit->SetText("abc");
    ASSERT_TRUE(page.SetFocusChild(edit, 0));
    // With the caret at the start, Left has nowhere to go in the text, so the dialog gets it.
    edit->SetSelection(0, 0);
    WCEDriver::Key(VK_LEFT);
    EXPECT_EQ(page.FocusChild(), before);
    ASSERT_TRUE(page.SetFocusChild(edit, 0));
    // The caret stands before "c": the first Right moves it to the end, and only the second leaves
    // the edit.
    edit->SetSelection(2, 2);
    WCEDriver::Key(VK_RIGHT);
    EXPECT_EQ(page.FocusChild(), edit);
    WCEDriver::Key(VK_RIGHT);
    EXPECT_EQ(page.FocusChild(), picker);
    ASSERT_TRUE(page.SetFocusChild(edit, 0));
    WCEDriver::Key(VK_ESCAPE);  // deletes once and ends nothing
    EXPECT_EQ(TextOf(edit), "ab");
    MSG quit;
    EXPECT_FALSE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The "d" lands after "ab", so the deletion left the caret at the end.
    WCEDriver::Type(u"d");
    EXPECT_EQ(TextOf(edit), "abd");

    // Right, Right inside the picker, a third moves the focus on.
    ASSERT_TRUE(page.SetFocusChild(picker, 0));
    WCEDriver::Key(VK_RIGHT);
    WCEDriver::Key(VK_RIGHT);
    EXPECT_EQ(page.FocusChild(), picker);
    // The picker is the last of three controls, so moving on wraps to index (2 + 1 + 3) % 3 = 0,
    // the button.
    WCEDriver::Key(VK_RIGHT);
    EXPECT_EQ(page.FocusChild(), before);

    // XUIM_KEY is answered 0 when the key was used.
    ASSERT_TRUE(page.SetFocusChild(edit, 0));
    XUIKeyEvent const up(WM_KEYDOWN, VK_UP, 0);
    XUIKeyEvent const q(WM_CHAR, 'q', 0);
    // The edit has no use for Up, but the dialog moves the focus with it, so the key counts as
    // used.
    EXPECT_EQ(page.SendData(XUIM_KEY, &up.Fields(), sizeof(XUIKeyFields)), 0);
    EXPECT_NE(page.FocusChild(), edit);
    // Up has taken the focus off the edit, so nothing is left to type the "q" into.
    EXPECT_NE(page.SendData(XUIM_KEY, &q.Fields(), sizeof(XUIKeyFields)), 0);
}

TEST_F(DialogWindows, KeyMasksPassDownAndApplicationKeysReachTheFocus)
{
    TestDialog main(nullptr, 0, 0);
    main.SetFlags(DialogWindow::kDialogManaged, false);
    // main wraps the fixture's existing window instead of making a dialog, hence the cleared flag
    // before it is attached.
    main.Attach(dialog);
    DialogWindow::SetMainWindow(&main);
    main.SetHardwareKeys(0x103);
    TestDialog page(&main, kPageId, 0);
    // A new page takes 0x3 of its parent's 0x103; the 0x100 bit is not inherited.
    EXPECT_EQ(page.KeyMask(), 0x3u);

    KeyRecorder* focus = nullptr;
    page.create = [&](TestDialog& self) { focus = new KeyRecorder(&self, 1005); };
    page.ShowModeless();
    DialogWindow::SetCurrentView(&page);
    page.SetHardwareKeys(0x104);
    main.SetHardwareKeys(0x103);
    // The page's own low bits, 4, have given way to main's 3, while 0x100 is set.
    EXPECT_EQ(page.KeyMask(), 0x103u);

    // With mask 0x1, key 193 is passed on and key 194 is not.
    page.SetHardwareKeys(0x1);
    ASSERT_TRUE(page.SetFocusChild(focus, 0));
    HWND const window = page.Handle();
    WCEDriver::KeyDown(193);
    EXPECT_EQ(DialogWindow::DialogProc(window, WM_HOTKEY, 193, MAKELPARAM(0, 193)), TRUE);  // held
    // FALSE doesn't mean the release was dropped: it is the second record below, with kind 2 where
    // the press has 0.
    EXPECT_EQ(DialogWindow::DialogProc(window, WM_HOTKEY, 193, MAKELPARAM(MOD_KEYUP, 193)), FALSE);
    EXPECT_EQ(DialogWindow::DialogProc(window, WM_HOTKEY, 194, MAKELPARAM(0, 194)), FALSE);
    EXPECT_EQ(focus->keys, (std::vector<std::vector<int32_t>>{{14, 193, 0}, {14, 193, 2}}));

    // A page that goes leaves no current view behind.
    DialogWindow::SetMainWindow(nullptr);
    // Detaches main from the fixture's window before the local object is destroyed.
    main.Attach(nullptr);
}

TEST_F(DialogWindows, SmartphoneBackKeyGoesToTheEditWhileTakenOver)
{
    Restart(WCEProfile::Preset("smartphone"));
    // The templates are registered again for the restarted environment.
    AddTemplates();
    TestDialog d(top, kModalId, DialogWindow::kModal);
    d.SetMenuBarId(kMenuBarId);
    XUIEdit* edit = nullptr;
    d.create = [&](TestDialog& self) {
        edit = new XUIEdit(&self, 1001);
        edit->SetText("abc");
        self.SetFocusChild(edit, 0);
    };
    auto backs = [] {
        size_t n = 0;
        // Adds 1 for each journal line that is exactly "Back".
        for (std::string const& line : WCEDriver::ShellJournal())
            n += line == "Back";
        return n;
    };
    MoveWindow(dialog, 0, 20, 100, 80, TRUE);  // the window above is smaller than the screen
    RunModal(d, [&](HWND) {
        XUIRect client;
        d.GetClientRect(client);
        EXPECT_EQ(client, XUIRect(0, 0, 100, 80));
        EXPECT_NE(d.MenuBar(), nullptr);
        // While the dialog holds the back key, it deletes the "c" in the edit and the shell sees
        // nothing.
        WCEDriver::Key(VK_ESCAPE);
        EXPECT_EQ(backs(), 0u);
        EXPECT_EQ(TextOf(edit), "ab");
        // Giving up the key sends the next press to the shell, and the text stays as it was.
        d.SetHardwareKeys(0);
        WCEDriver::Key(VK_ESCAPE);
        EXPECT_EQ(backs(), 1u);
        EXPECT_EQ(TextOf(edit), "ab");
        // Neither press ended the run, so it is ended here.
        d.EndDialog(0);
    });
}

TEST_F(DialogWindows, DrawItemGoesToTheControlInAnyChildView)
{
    TestDialog page(top, kPageId, 0);
    DrawnControl* drawn = nullptr;
    // Two nested views put the control at the third level, where a search of direct children alone
    // would miss it.
    page.create = [&](TestDialog& self) { drawn = new DrawnControl(new XUIView(new XUIView(&self)), 1004); };
    page.ShowModeless();
    WCEDriver::RunUntilIdle();
    ASSERT_NE(drawn, nullptr);
    // Normal painting has already drawn the control, so the sent message is measured against this
    // count.
    int const before = drawn->draws;
    EXPECT_GT(before, 0);
    DRAWITEMSTRUCT item{};
    // An empty structure is enough, as the control's procedure never reads it.
    EXPECT_EQ(SendMessage(page.Handle(), WM_DRAWITEM, 1004, reinterpret_cast<LPARAM>(&item)), 7);
    EXPECT_EQ(drawn->draws, before + 1);
    // No control has id 1009, so the answer is the default 0.
    EXPECT_EQ(SendMessage(page.Handle(), WM_DRAWITEM, 1009, reinterpret_cast<LPARAM>(&item)), 0);
}

TEST_F(DialogWindows, VolumesHelpAndWindowsWithoutDialogs)
{
    TestDialog page(top, kTopPageId, 0);
    page.SetHelpTopic("Students");
    page.ShowModeless();
    ASSERT_TRUE(page.IsLive());
    WCEDevice::InsertCard("Storage Card", HostFolder("card"), true);
    // Running to idle after each change has the arrival logged before the card is removed.
    WCEDriver::RunUntilIdle();
    WCEDevice::RemoveCard("Storage Card");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(page.log, (std::vector<std::string>{"create", "initdialog", "32795", "32796"}));

    // Static, so the lambda can use it without a capture; cleared because it keeps its contents if
    // the test is repeated.
    static std::vector<std::string> helped;
    helped.clear();
    DialogWindow::SetHelpFunction([](DialogWindow&, XString const& topic) { helped.push_back(topic.Get()); });
    SendMessage(page.Handle(), WM_HELP, 0, 0);
    EXPECT_EQ(helped, (std::vector<std::string>{"Students"}));
    // The function is set for the class, not for this page, and would otherwise remain after the
    // test.
    DialogWindow::SetHelpFunction(nullptr);

    // A window deleted before its dialog exists is no longer remembered, and
    // a dialog made then binds nothing.
    delete new TestDialog(top, kModalId, DialogWindow::kModal);
    EXPECT_EQ(DialogWindow::NewWindow(), nullptr);
    HWND orphan = CreateDialogParam(XUIInstance(), MAKEINTRESOURCE(kTopPageId), top->Handle(),
                                    DialogWindow::DialogProc, 0);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(XUIWindow::FromHandle(orphan), nullptr);
    // FALSE leaves the message to the dialog manager, as there is no object to handle it.
    EXPECT_EQ(DialogWindow::DialogProc(orphan, WM_COMMAND, IDOK, 0), FALSE);
    // No object is bound to this window, so it is destroyed by hand.
    DestroyWindow(orphan);
}
