// Up-down controls.

#include "xuispin.h"

#include "wceupdown.h"
#include "xuiedit.h"

WNDPROC XUISpin::s_nativeProc = nullptr;

XUISpin::XUISpin(XUIEdit* buddy, int32_t id, int32_t lower, int32_t upper)
    : XUIWindow(buddy != nullptr ? buddy->Parent() : nullptr, id, kNoFocus), m_buddy(buddy)
{
    Subclass(s_nativeProc, Proc);
    // The native control can act on the edit's number only once it knows its buddy, so both
    // windows must exist before their handles are used.
    if (IsLive() && buddy != nullptr && buddy->IsLive())
        SendMessage(m_window, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->Handle()), 0);
    SetRange(lower, upper);
}

void XUISpin::SetRange(int32_t lower, int32_t upper)
{
    // Without a live window the range is dropped, not kept for later.
    if (IsLive())
        SendMessage(m_window, UDM_SETRANGE32, WPARAM(lower), LPARAM(upper));
}

LRESULT CALLBACK XUISpin::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
}
