// Buttons and check boxes.

#include "xuibutton.h"

#include "wcecontrols.h"
#include "xsystem.h"
#include "xuiview.h"

// One slot shared by all buttons: the constructor gives it to Subclass, and Proc passes it on with
// every message.
WNDPROC XUIButton::s_nativeProc = nullptr;

XUIButton::XUIButton(XUIWindow* parent, int32_t id, uint32_t flags) : XUIWindow(parent, id, flags)
{
    Subclass(s_nativeProc, Proc);
    if ((flags & HiddenOnSmartphone) && XSystem::IsSmartphone()) {
        Show(false);
        // Hiding the window alone would not last: the flag keeps it hidden when its view is shown
        // again.
        SetFlags(kViewHidden, true);
    }
}

bool XUIButton::OnChoice(XUIChoiceData const& choice)
{
    // An index of -1 carries no choice, so the parent hears nothing.
    if (choice.index == -1)
        return false;
    return NotifyParent(choice.index, 0, nullptr);
}

bool XUIButton::OnKey(XUIKeyEvent const& event)
{
    if (event.firedCommand != XUIKeyEvent::kAction || !IsLive())
        return false;
    // BM_CLICK takes the native path, so the parent gets BN_CLICKED and an automatic check box
    // toggles. The click repaints the button, hence the focus rectangle is drawn again afterwards.
    SendMessage(m_window, BM_CLICK, 0, 0);
    DrawFocus();
    return true;
}

bool XUIButton::IsChecked() const
{
    // An indeterminate box counts as unchecked.
    return IsLive() && SendMessage(m_window, BM_GETCHECK, 0, 0) == LRESULT(BST_CHECKED);
}

void XUIButton::SetChecked(bool checked)
{
    if (IsLive())
        SendMessage(m_window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void XUIButton::DrawFocus()
{
    if (!IsLive() || GetFocus() != m_window)
        return;
    // Check boxes and radio buttons stop here, without a rectangle.
    DWORD const type = DWORD(GetWindowLongPtr(m_window, GWL_STYLE)) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
        return;
    RECT client;
    HDC dc = GetDC(m_window);
    if (dc == nullptr || !GetClientRect(m_window, &client)) {
        if (dc != nullptr)
            ReleaseDC(m_window, dc);
        return;
    }
    // The null brush leaves the button's face untouched, so only the outline is drawn. The old
    // objects are selected back before the DC is released.
    HGDIOBJ const brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ const pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, client.left + 2, client.top + 2, client.right - 2, client.bottom - 2);
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    ReleaseDC(m_window, dc);
}

LRESULT CALLBACK XUIButton::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The native procedure runs first, so that its own focus painting cannot cover the rectangle.
    LRESULT const result = XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
    if (message == WM_SETFOCUS)
        if (auto* button = static_cast<XUIButton*>(FromHandle(window)))
            button->DrawFocus();
    return result;
}
