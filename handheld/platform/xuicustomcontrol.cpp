// Self-drawn controls: their window procedure, painting and pen handling.

#include "xuicustomcontrol.h"

#include "xuinotices.h"
#include "xuiview.h"

// Carries window messages to a self-drawn control's Layout, Draw and OnMouse. CustomProc receives
// the messages, sending paints to OnPaint and captured pen events to OnMouse. Invalidate either
// draws at once or collects flags in m_pendingFlags for the next paint, which clears them. Layout
// runs before Draw on both paths and does its work only while m_layoutDirty is set. Unless
// kOption1 is given, construction ends by attaching to the window again.
XUICustomControl::XUICustomControl(XUIWindow* parent, int32_t id, uint32_t flags) : XUIWindow(parent, id, flags)
{
    if (!(flags & kOption1))
        Attach(m_window);
}

XUICustomControl::~XUICustomControl()
{
    m_clientRect = XUIRect();
}

bool XUICustomControl::Focus(bool on, XUIWindow* previous, int32_t command)
{
    return XUIWindow::Focus(on, previous, command);
}

void XUICustomControl::SetBounds(XUIRect const& bounds)
{
    // Compared before the base class stores the new bounds, or the change would go unseen.
    if (bounds != m_bounds)
        m_layoutDirty = 1;
    XUIWindow::SetBounds(bounds);
}

void XUICustomControl::Layout()
{
    if (!m_layoutDirty)
        return;
    m_layoutDirty = 0;
    // Bounds of (20, 30, 120, 70) give a client rectangle of (0, 0, 100, 40).
    m_clientRect = m_bounds.AtOrigin();
}

void XUICustomControl::Invalidate(uint32_t flags)
{
    if (XUICardGone() || !IsLive())
        return;
    if (flags & kGeometryChanged)
        m_layoutDirty = 1;
    // A paint already due draws for every invalidation since the last
    // paint: partial flags add up, anything else makes that paint whole.
    if (!(flags & kDrawNow) && GetUpdateRect(m_window, nullptr, FALSE)) {
        bool const partial = (m_pendingFlags & kPartialFlags) != 0 && (flags & kPartialFlags) != 0;
        // Pending 0x2 and a new 0x4 give 0x6, still partial. Pending 0x12 and a new 0x10 give
        // 0x10: the partial bit goes and the due paint is whole.
        flags = partial ? m_pendingFlags | flags : (m_pendingFlags | flags) & ~kPartialFlags;
    }
    m_pendingFlags = flags;
    Layout();
    if (flags & kDrawNow) {
        if (BeginDrawDC()) {
            Draw();
            EndDrawDC();
        }
        // A paint that was already due now finds no partial flags, so it draws the whole control.
        m_pendingFlags = 0;
    } else {
        InvalidateRect(m_window, nullptr, TRUE);
    }
}

// The paint is begun and ended even when the card is gone: a window left
// unvalidated would be sent WM_PAINT again at once.
void XUICustomControl::OnPaint()
{
    if (!XUICardGone())
        Layout();
    bool const painting = BeginPaintDC(m_paint);
    if (painting && !XUICardGone())
        Draw();
    if (painting)
        EndPaintDC(m_paint);
    m_pendingFlags = 0;
}

bool XUICustomControl::OnMouse(XUIMouseEvent const& event)
{
    // Event coordinates are relative to the client rectangle, so its corner is added back for the
    // test and for the command. With a left edge of 5, a pen at window x 12 arrives as 7 and
    // becomes 12 again.
    if (event.up && m_clientRect.Contains(event.x + m_clientRect.left, event.y + m_clientRect.top)) {
        ClearNotice();
        PostCommand(event.x + m_clientRect.left, event.y + m_clientRect.top);
    }
    return true;
}

void XUICustomControl::ClearNotice()
{
    // Without a notice there is nothing to lay out again, so an ordinary tap causes no repaint
    // here.
    if (XUIPendingNotice().Length() == 0)
        return;
    XUIPendingNotice() = "";
    Invalidate(kGeometryChanged);
}

LRESULT CALLBACK XUIWindow::CustomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle may belong to a wrapper that isn't a custom control, or to none yet; the cast
    // gives null for both.
    XUICustomControl* control = dynamic_cast<XUICustomControl*>(FromHandle(window));
    if (control == nullptr)
        return FromHandle(window) != nullptr ? SubclassProc(DefWindowProc, window, message, wParam, lParam)
                                             : DefWindowProc(window, message, wParam, lParam);
    XUIMouseEvent event;
    switch (message) {
    case WM_SETFOCUS:
        control->Focus(true, FromHandle(reinterpret_cast<HWND>(wParam)), 0);
        return SubclassProc(DefWindowProc, window, message, wParam, lParam);
    case WM_KILLFOCUS:
        control->Focus(false, nullptr, 0);
        return SubclassProc(DefWindowProc, window, message, wParam, lParam);
    case WM_PAINT:
        control->OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the control paints its whole area
    case WM_GETDLGCODE:
        return 0x81;  // arrow keys and characters
    case WM_LBUTTONDOWN:
        // With the capture held, moves and the release still arrive when the pen leaves the
        // control.
        SetCapture(window);
        SetFocus(window);
        event.down = true;
        break;
    case WM_LBUTTONUP:
        // A release whose press was not captured here is no tap on this control.
        if (GetCapture() != window)
            return SubclassProc(DefWindowProc, window, message, wParam, lParam);
        ReleaseCapture();
        event.up = true;
        break;
    case WM_MOUSEMOVE:
        if (GetCapture() != window)
            return SubclassProc(DefWindowProc, window, message, wParam, lParam);
        break;
    default:
        return SubclassProc(DefWindowProc, window, message, wParam, lParam);
    }
    // The focus or capture calls above may have destroyed the window.
    if (FromHandle(window) != control)
        return 0;
    XUIRect const& client = control->ClientRect();
    // The coordinates are signed: a captured pen left of or above the window gives negative
    // values.
    event.x = GET_X_LPARAM(lParam) - client.left;
    event.y = GET_Y_LPARAM(lParam) - client.top;
    if (control->OnMouse(event))
        return 0;
    return SubclassProc(DefWindowProc, window, message, wParam, lParam);
}
