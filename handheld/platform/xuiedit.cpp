// Edit fields.

#include "xuiedit.h"

#include "wcecontrols.h"
#include "xuisip.h"
#include "xuiview.h"

// Wraps a native edit field and decides for each key message whether the field, the top-level
// window or the native edit handles it. Proc asks OnKey first; a key refused there goes to the
// top-level window, and on to the native edit only if that window does not use it. Text and
// selection live in the native control, so ProcessKey reads both, rebuilds the text and writes
// both back.
WNDPROC XUIEdit::s_nativeProc = nullptr;

namespace {

constexpr uint32_t kBackKeyBit = 0x100;

}  // namespace

XUIEdit::XUIEdit(XUIWindow* parent, int32_t id, uint32_t flags) : XUIWindow(parent, id, flags)
{
    Subclass(s_nativeProc, Proc);
    if (flags & kPassword)
        SetPasswordMode(true);
    // Added to the mask with an OR, so the keys the window already takes stay in it.
    if (XUIView* top = TopLevel())
        top->SetKeyMask(top->KeyMask() | kBackKeyBit);
}

void XUIEdit::SetText(char const* text)
{
    XUIWindow::SetText(text);
    CaretToEnd();
}

void XUIEdit::SetText(XString const& text)
{
    XUIWindow::SetText(text);
    CaretToEnd();
}

void XUIEdit::CaretToEnd()
{
    int32_t const end = IsLive() ? int32_t(GetWindowTextLength(m_window)) : 0;
    SetSelection(end, end);
}

bool XUIEdit::OnKey(XUIKeyEvent const& event)
{
    int32_t const command = event.command;
    if (command == XUIKeyEvent::kNone || !XUIKeyEvent::IsNavigationCommand(command))
        return false;
    if (command == XUIKeyEvent::kBack) {
        // The character message that follows Escape's key-down fires too:
        // only the key message deletes.
        if (event.firedCommand == XUIKeyEvent::kBack && event.message != WM_CHAR)
            ProcessKey(XUIKeyEvent(XUIKeyEvent::kBackspace, XUIKeyEvent::kPress, VK_BACK, 0));
        // True for the release and the character message as well, so no part of the key reaches
        // the dialog or the native edit.
        return true;
    }
    if (event.firedCommand != command || (command != XUIKeyEvent::kLeft && command != XUIKeyEvent::kRight))
        return false;
    // Proc hands a shifted key straight to the native edit, which can then extend the selection.
    if (XUIKeyEvent::ShiftDown())
        return false;
    int32_t start = 0, end = 0;
    GetSelection(start, end);
    // Movement counts from the selection's end and drops the selection: with 1 to 3 selected, Left
    // puts the caret at 2.
    int32_t caret = end;
    if (command == XUIKeyEvent::kLeft) {
        if (caret <= 0)
            return false;
        --caret;
    } else {
        if (!IsLive() || caret >= GetWindowTextLength(m_window))
            return false;
        ++caret;
    }
    SetSelection(caret, caret);
    return true;
}

void XUIEdit::SetPasswordMode(bool on)
{
    SetFlags(kPassword, on);
    if (IsLive())
        SendMessage(m_window, EM_SETPASSWORDCHAR, on ? WPARAM('*') : 0, 0);
}

void XUIEdit::GetSelection(int32_t& start, int32_t& end) const
{
    DWORD s = 0, e = 0;
    if (IsLive())
        SendMessage(m_window, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = int32_t(s);
    end = int32_t(e);
}

void XUIEdit::SetSelection(int32_t start, int32_t end)
{
    if (IsLive())
        SendMessage(m_window, EM_SETSEL, WPARAM(start), LPARAM(end));
}

bool XUIEdit::ProcessKey(XUIKeyEvent const& event)
{
    int32_t const command = event.firedCommand;
    if (command != XUIKeyEvent::kBackspace && command != XUIKeyEvent::kDelete &&
        command != XUIKeyEvent::kCharacter)
        return false;
    int32_t start = 0, end = 0;
    GetSelection(start, end);
    XString text;
    GetText(text);
    int32_t const length = int32_t(text.Length());
    // The end is clamped first, because the start is then clamped against it; the lengths below
    // cannot go negative.
    if (end > length)
        end = length;
    if (start > end)
        start = end;
    char const* chars = text.Get();
    // The selection falls out by being in neither piece: "abcd" with 1 to 3 selected gives "a" and
    // "d", so a Backspace leaves "ad" with the caret at 1.
    XString before(chars, uint32_t(start));
    XString const after(chars + end, uint32_t(length - end));
    if (command == XUIKeyEvent::kCharacter) {
        char const c[2] = {char(event.value), 0};
        before += c;
    } else if (start == end) {
        // With no selection, only the key message removes a character; its WM_CHAR follows and
        // would otherwise remove a second one.
        if (event.message != WM_CHAR && start > 0)
            before = XString(chars, uint32_t(start - 1));
    }
    int32_t const caret = int32_t(before.Length());
    // The base version is called because this class's SetText would move the caret to the end.
    XUIWindow::SetText(before + after);
    SetSelection(caret, caret);
    return true;
}

LRESULT CALLBACK XUIEdit::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* edit = static_cast<XUIEdit*>(FromHandle(window));
    if (edit == nullptr)
        return XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // Read before the message is forwarded, so that the edit object is not needed afterwards.
        bool const raise = edit->HasFlags(kRaiseSip);
        LRESULT const result = XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
        if (raise)
            XUISipPreference(message == WM_SETFOCUS, false);
        return result;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        edit->TrackMessage(message, wParam, lParam);
        XUIKeyEvent const event(message, wParam, lParam);
        if (edit->OnKey(event))
            return 0;
        bool passOn = XUIKeyEvent::ShiftDown() || XUIKeyEvent::CtrlDown();
        if (!passOn) {
            XUIView* top = edit->TopLevel();
            // A zero answer means the window used the key. Without a top-level window the native
            // edit gets it.
            passOn = top == nullptr || top->SendData(XUIM_KEY, &event.Fields(), sizeof(XUIKeyFields)) != 0;
        }
        if (passOn && IsWindow(window))
            return CallWindowProc(s_nativeProc, window, message, wParam, lParam);
        return 0;
    }
    default:
        return XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
    }
}
