// Date pickers.

#include "xuidatepicker.h"

#include "wcedatepicker.h"
#include "xuiview.h"

// Wraps a native date picker and keeps its own index of the date part that Left and Right have
// reached, to tell when a key should leave the control. Key messages enter through Proc, which
// asks OnKey: true sends the key towards the native picker, false offers it to the top-level
// window first. The date itself lives in the native control, while the range is held both there
// and here, so that SetDate can clamp a date before sending it.
WNDPROC XUIDatePicker::s_nativeProc = nullptr;

namespace {

constexpr DWORD kLongFormatBits = 0xd;
constexpr int kArrowInset = 5;

}  // namespace

XUIDatePicker::XUIDatePicker(XUIWindow* parent, int32_t id) : XUIWindow(parent, id, 0)
{
    Subclass(s_nativeProc, Proc);
    // The style is read only here. DTS_LONGDATEFORMAT (4) meets the mask 0xd and gives four parts;
    // a date style of 0 leaves three.
    if (IsLive() && (DWORD(GetWindowLongPtr(m_window, GWL_STYLE)) & kLongFormatBits) != 0)
        m_partCount = 4;
}

bool XUIDatePicker::OnKey(XUIKeyEvent const& event)
{
    if (event.command == XUIKeyEvent::kAction && event.firedCommand != XUIKeyEvent::kAction) {
        if (event.message == WM_KEYDOWN && !IsDroppedDown())
            DropDown();
        return true;
    }
    switch (event.firedCommand) {
    case XUIKeyEvent::kLeft:
        if (m_currentPart <= 0)
            return false;
        --m_currentPart;
        return true;
    case XUIKeyEvent::kRight:
        if (m_currentPart >= m_partCount - 1)
            return false;
        ++m_currentPart;
        return true;
    case XUIKeyEvent::kUp:
    case XUIKeyEvent::kDown:
    case XUIKeyEvent::kAction:
        return true;
    default:
        return false;
    }
}

XDate XUIDatePicker::GetDate() const
{
    XDate date;
    SYSTEMTIME time{};
    if (IsLive() && SendMessage(m_window, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == LRESULT(GDT_VALID))
        date.FromTimeTMStruct(&time);
    return date;
}

void XUIDatePicker::SetDate(XDate const& date)
{
    XDate limited = date;
    if (!m_first.IsNull() && !m_last.IsNull())
        limited.Limit(m_first, m_last);
    if (!IsLive() || limited.IsNull())
        return;
    SYSTEMTIME time{};
    limited.ToTimeTMStruct(&time, true);
    SendMessage(m_window, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

void XUIDatePicker::SetRange(XDate const& first, XDate const& last)
{
    // Kept even when the window is not live, since SetDate clamps with these.
    m_first = first;
    m_last = last;
    if (!IsLive() || first.IsNull() || last.IsNull())
        return;
    SYSTEMTIME range[2]{};
    first.ToTimeTMStruct(&range[0], true);
    last.ToTimeTMStruct(&range[1], true);
    SendMessage(m_window, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
}

void XUIDatePicker::DropDown()
{
    if (!IsLive())
        return;
    RECT client;
    GetClientRect(m_window, &client);
    // In a client area 150 wide with its top at 0, the tap lands at (145, 5).
    LPARAM const at = MAKELPARAM(client.right - kArrowInset, client.top + kArrowInset);
    SendMessage(m_window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(m_window, WM_LBUTTONUP, 0, at);
}

bool XUIDatePicker::IsDroppedDown() const
{
    return IsLive() && SendMessage(m_window, DTM_GETMONTHCAL, 0, 0) != 0;
}

LRESULT CALLBACK XUIDatePicker::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* picker = static_cast<XUIDatePicker*>(FromHandle(window));
    if (picker == nullptr || (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_CHAR))
        return XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
    picker->TrackMessage(message, wParam, lParam);
    // Taken before OnKey, which may open the calendar: the key-down that opens it must still count
    // as closed, so that it is withheld from the native picker below.
    bool const closed = !picker->IsDroppedDown();
    XUIKeyEvent const event(message, wParam, lParam);
    if (!picker->OnKey(event)) {
        XUIView* top = picker->TopLevel();
        if (top != nullptr && top->SendData(XUIM_KEY, &event.Fields(), sizeof(XUIKeyFields)) == 0)
            return 0;
    }
    if (event.command == XUIKeyEvent::kAction && closed)
        return 0;
    // OnKey or the top-level window may have destroyed the window by now.
    return IsWindow(window) ? CallWindowProc(s_nativeProc, window, message, wParam, lParam) : 0;
}
