// Window wrappers: binding to dialog items, dead windows, class
// registration, the subclass procedure's routing and the toolkit messages.

#include <cstring>

#include "xexception.h"
#include "xuitestsupport.h"
#include "xuitext.h"
#include "xuiwindow.h"

namespace {

// A native control wrapper: its procedure sits in front of the native one.
class Wrapper : public XUIWindow {
public:
    // The base constructor has already looked up the dialog item when this body runs, so Subclass
    // has a window to put the procedure in front of.
    Wrapper(XUIWindow* parent, int32_t id, uint32_t flags = 0) : XUIWindow(parent, id, flags)
    {
        // The slot is passed by reference: the first Wrapper fills it with the native procedure,
        // and later ones share it.
        Subclass(s_native, Proc);
    }
    bool OnChoice(XUIChoiceData const& choice) override
    {
        // Keeps the indexes in order of arrival, so a test can tell which choices got past the
        // checks made before this call.
        choices.push_back(choice.index);
        return true;
    }
    // Accepts both cases so that one press of the U key is used up whole, whether an event carries
    // the key code or the typed character.
    bool OnKey(XUIKeyEvent const& event) override { return event.key == 'U' || event.key == 'u'; }

    std::vector<int32_t> choices;

private:
    // A window procedure has no object to work on, so it is static and hands SubclassProc the
    // stored native procedure to fall back on.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SubclassProc(s_native, window, message, wParam, lParam);
    }
    static WNDPROC s_native;
};
WNDPROC Wrapper::s_native = nullptr;

using XUIWindows = XUITest;

// The vector holds untyped pointers made from XUIObject pointers, so the window takes the same
// conversion before it is compared.
bool Contains(XVector const& vector, XUIWindow* window)
{
    return vector.Contains(XUIVectorItem(window));
}

}  // namespace

TEST_F(XUIWindows, WrappersBindToTheirDialogItems)
{
    HWND item = Item(1001);
    HWND label = Item(1002);
    // The parent view owns its wrappers, which is why these tests create them with new and mostly
    // never delete them.
    XUIWindow* control = new XUIWindow(top, 1001, 0);
    XUIWindow* fixed = new XUIWindow(top, 1002, XUIWindow::kNoFocus);
    EXPECT_EQ(XUIWindow::FromHandle(item), control);
    EXPECT_EQ(control->Handle(), item);
    EXPECT_EQ(XUIWindow::FromHandle(label), fixed);
    EXPECT_TRUE(Contains(top->Focusables(), control));
    // The no-focus flag keeps a wrapper out of the focusable list only; it still joins the child
    // controls, where it can be found by id.
    EXPECT_FALSE(Contains(top->Focusables(), fixed));
    EXPECT_TRUE(Contains(top->ChildControls(), fixed));
    EXPECT_EQ(XUIFindById(top->ChildControls(), 1002), fixed);
    EXPECT_EQ(XUIFindById(top->ChildControls(), 5), nullptr);
    EXPECT_EQ(control->TopLevel(), top);
    EXPECT_EQ(top->TopLevel(), top);
    EXPECT_EQ(control->TopLevelHandle(), dialog);
    // The search starts above the control's own top-level window, and nothing lies above that one
    // here.
    EXPECT_EQ(control->ParentTopLevel(), nullptr);

    control->SetText("Grade 7");
    XString text;
    EXPECT_STREQ(control->GetText(text).Get(), "Grade 7");
    control->SetText(XString("Grade 8"));
    EXPECT_STREQ(control->GetText(text).Get(), "Grade 8");
    std::string const longText(3000, 'g');
    control->SetText(longText.c_str());
    // The text comes back cut at the wide buffer's limit instead of failing or running past it.
    EXPECT_EQ(control->GetText(text).Length(), uint32_t(XUIWideBufferUnits - 1));

    control->SetBounds(XUIRect(20, 30, 120, 50));
    EXPECT_EQ(control->Bounds(), XUIRect(20, 30, 120, 50));  // top-level client coordinates
    control->SetFocusRect(XUIRect(0, 0, 10, 5));
    // The rectangle is shifted by the top-left of the bounds: (0, 0, 10, 5) moved by (20, 30)
    // gives (20, 30, 30, 35).
    EXPECT_EQ(control->FocusRect(), XUIRect(20, 30, 30, 35));
    control->Show(false);
    EXPECT_FALSE(IsWindowVisible(item));
    EXPECT_TRUE(control->HasFlags(XUIWindow::kHidden));

    delete fixed;  // leaves the view's lists
    EXPECT_FALSE(Contains(top->ChildControls(), fixed));
    // The native label outlives its wrapper, so its user-data word must be cleared or FromHandle
    // would return a deleted object.
    EXPECT_EQ(GetWindowLongPtr(label, GWLP_USERDATA), 0);
}

TEST_F(XUIWindows, WithoutAWindowEveryOperationDoesNothing)
{
    HWND item = Item(1001);
    // Two ways to have no window: this wrapper never finds an item, while the next one binds and
    // then loses its window.
    XUIWindow* missing = new XUIWindow(top, 999, 0);
    XUIWindow* control = new XUIWindow(top, 1001, 0);
    DestroyWindow(item);
    EXPECT_EQ(XUIWindow::FromHandle(item), nullptr);
    for (XUIWindow* w : {missing, control}) {
        EXPECT_EQ(w->Handle(), nullptr);
        // With none of the refusing flags set the answer is true even without a window, because
        // the refusal test looks at flags alone.
        EXPECT_TRUE(w->Focus(true));  // asks nothing of the platform
        w->Show(true);
        w->Enable(false);
        w->SetText("x");
        w->SetBounds(XUIRect(0, 0, 5, 5));
        // Starts with old content to show that GetText empties its result when there is no window,
        // rather than leaving it untouched.
        XString text("old");
        EXPECT_STREQ(w->GetText(text).Get(), "");
        EXPECT_EQ(w->TextWidth("abc", -1), 0);
        EXPECT_EQ(w->TextHeight(), 0);
        EXPECT_EQ(w->Bounds(), XUIRect());
        EXPECT_FALSE(w->BeginDrawDC());
        EXPECT_FALSE(w->BeginMeasure());
        EXPECT_FALSE(w->PostCommand(1, 1));
        XUIChoiceData const choice{1, 2};
        EXPECT_FALSE(w->PostData(XUIM_CHOICE, &choice, sizeof choice));
        EXPECT_EQ(w->SendData(XUIM_CHOICE, &choice, sizeof choice), 0);
        // Enable(false) above recorded the disabled flag although there was no native window, so
        // the same call that succeeded earlier is now refused.
        EXPECT_FALSE(w->Focus(true));  // disabled
    }
    // Posted messages are recorded only once they are dispatched, so the queue has to run before
    // its emptiness proves anything.
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Received().empty());
}

TEST_F(XUIWindows, ClassesRegisterOnce)
{
    HWND grid = Item(1001, u"XUIGRID_CLASS");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GetWindowLongPtr(grid, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(XUIWindow::CustomProc));
    for (WCHAR const* name : {u"XUISCROLLINGDRAWAREA_CLASS", u"XUITABBAR_CLASS", u"HHCONTEXTBAR_CLASS",
                              u"HHPROGRESSBAR_CLASS", u"HHTITLETEXT_CLASS"})
        EXPECT_NE(Item(1002, name), nullptr) << Ascii(name);
    try {
        // The class name is already taken at this point, so the call must throw with the text from
        // the class table and the system's error code.
        XUIRegisterWindowClass(XUIWindowClass::kGrid, kInstance);
        FAIL() << "registered twice";
    } catch (XException const& e) {
        EXPECT_STREQ(e.what(), "Error registering XUIGrid class.");
        EXPECT_EQ(e.Code(), 1410);
    }
    EXPECT_THROW(XUIRegisterWindowClass(XUIWindowClass::kTitleText, kInstance), XException);
}

TEST_F(XUIWindows, SubclassedWindowsTakeAllKeysAndPassUnusedOnes)
{
    HWND item = Item(1001);
    Wrapper* control = new Wrapper(top, 1001);
    // Drops what the native procedure saw during setup, so the loop below judges only messages
    // sent from here on.
    NativeMessages().clear();
    EXPECT_EQ(SendMessage(item, WM_GETDLGCODE, 0, 0), 4);
    SetFocus(item);
    EXPECT_EQ(top->FocusChild(), control);
    EXPECT_TRUE(control->HasFocus());

    WCEDriver::Key('A');  // key down, character, key up: none used
    // 'A' is refused at all three stages and each is passed to the top-level window, while 'U'
    // passes on none, which makes three received messages in total.
    WCEDriver::Key('U');  // used by the control
    for (UINT m : NativeMessages())
        EXPECT_TRUE(m != WM_KEYDOWN && m != WM_KEYUP && m != WM_CHAR) << std::hex << m;
    ASSERT_EQ(Received().size(), 3u);
    for (XUIReceived const& r : Received()) {
        EXPECT_EQ(r.message, XUIM_KEY);
        ASSERT_EQ(r.payload.size(), sizeof(XUIKeyFields));
    }
    XUIKeyFields first;
    std::memcpy(&first, Received()[0].payload.data(), sizeof first);
    EXPECT_EQ(first.message, WM_KEYDOWN);
    EXPECT_EQ(first.key, uint32_t('A'));
    XUIKeyEvent const rebuilt(first);
    EXPECT_EQ(rebuilt.message, uint32_t(WM_KEYDOWN));

    // Show, enable and focus messages keep the flags in step.
    ShowWindow(item, SW_HIDE);
    EXPECT_TRUE(control->HasFlags(XUIWindow::kHidden));
    EnableWindow(item, FALSE);
    EXPECT_TRUE(control->HasFlags(XUIWindow::kDisabled));
    EnableWindow(item, TRUE);
    ShowWindow(item, SW_SHOW);
    // HasFlags is true when at least one of the given bits is set, so a false answer shows that
    // both are clear.
    EXPECT_FALSE(control->HasFlags(XUIWindow::kHidden | XUIWindow::kDisabled));
    SetFocus(dialog);
    EXPECT_NE(top->FocusChild(), control);

    // Closing unbinds before the native procedure destroys the window.
    SendMessage(item, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(item));
    EXPECT_EQ(control->Handle(), nullptr);
}

TEST_F(XUIWindows, ChoicesReachTheOwnerOfTheirPopupList)
{
    Item(1001);
    Wrapper* owner = new Wrapper(top, 1001);
    // Choices are matched against this list's control id, 77.
    XUIWindow* list = new XUIWindow(top, 77, XUIWindow::kNoFocus | XUIWindow::kViewHidden);
    owner->SetPopupList(list);
    // Posting succeeds for all three, as the filtering happens on delivery: {77, 2} arrives, {77,
    // -1} has a negative index and {78, 2} names another list.
    for (XUIChoiceData const& choice : {XUIChoiceData{77, 2}, XUIChoiceData{77, -1}, XUIChoiceData{78, 2}})
        EXPECT_TRUE(owner->PostData(XUIM_CHOICE, &choice, sizeof choice));
    WCEDriver::RunUntilIdle();
    ASSERT_EQ(owner->choices.size(), 1u);
    EXPECT_EQ(owner->choices[0], 2);
    // Every payload is freed (the leak checker of the sanitizer build sees
    // the rest), also one whose window dies before it is taken.
    XUINotifyData const notify{1, 2, 3, nullptr};
    EXPECT_TRUE(owner->PostData(XUIM_NOTIFY, &notify, sizeof notify));
    // The window goes while the message is still queued, so no receiver takes the payload and it
    // has to be released on discard.
    DestroyWindow(owner->Handle());
    WCEDriver::RunUntilIdle();
}

TEST_F(XUIWindows, NotificationsAndCommandsGoToTheTopLevelWindow)
{
    // Three 32-bit fields take 12 bytes; a 64-bit pointer needs 4 bytes of padding before it,
    // giving 24, and a 32-bit one follows directly, giving 16.
    EXPECT_EQ(sizeof(XUINotifyData), sizeof(void*) == 8 ? 24u : 16u);
    Item(1001, u"XUITestNative", 30, 40);
    XUIWindow* control = new XUIWindow(top, 1001, 0);
    int column = 0;
    EXPECT_TRUE(control->NotifyParent(5, -1, &column));
    EXPECT_TRUE(control->PostCommand(3, 4));
    // The item sits at (30, 40) in the top-level client area, so the tap at (3, 4) becomes (33,
    // 44).
    EXPECT_EQ(control->TapPoint().x, 33);
    EXPECT_EQ(control->TapPoint().y, 44);
    WCEDriver::RunUntilIdle();
    ASSERT_EQ(Received().size(), 2u);
    EXPECT_EQ(Received()[0].message, XUIM_NOTIFY);
    ASSERT_EQ(Received()[0].payload.size(), sizeof(XUINotifyData));
    XUINotifyData data;
    std::memcpy(&data, Received()[0].payload.data(), sizeof data);
    EXPECT_EQ(data.controlId, 1001);
    EXPECT_EQ(data.row, 5);
    EXPECT_EQ(data.column, -1);
    // Only the pointer's value travels in the payload; what it points to is not copied and must
    // outlive the message.
    EXPECT_EQ(data.data, &column);
    EXPECT_EQ(Received()[1].message, WM_COMMAND);
    EXPECT_EQ(LOWORD(Received()[1].wParam), 1001);

    KeyAnswer() = 0;
    XUIKeyFields const key{};
    EXPECT_EQ(top->SendData(XUIM_KEY, &key, sizeof key), 0);
    KeyAnswer() = 1;
}
