// The popup list.

#include "xuilistbox.h"

#include "wcecontrols.h"
#include "wcekernel.h"
#include "xuidatasource.h"
#include "xuitext.h"
#include "xuiview.h"

// Runs a native list box as a popup that holds the focus and the capture until a choice or a
// cancel. Proc sees messages first and offers keys to OnKey and the pen to OnMouse; what they
// decline goes on to the native control, which keeps the texts and the selection. Both handlers
// finish through Close, which reports to the owner. A non-null m_previousFocus is the open state:
// Open sets it, Close clears it.
WNDPROC XUIListBox::s_nativeProc = nullptr;

XUIListBox::XUIListBox(XUIWindow* parent, int32_t id) : XUIWindow(parent, id, kNoFocus | kViewHidden)
{
    Subclass(s_nativeProc, Proc);
    Show(false);
}

XUIListBox::~XUIListBox()
{
    // The capture and the focus must not stay with a window nothing drives.
    if (IsOpen() && IsLive()) {
        if (GetCapture() == m_window)
            ReleaseCapture();
        // Focus that has already moved elsewhere stays there, and the remembered window may itself
        // be gone by now.
        if (GetFocus() == m_window && IsWindow(m_previousFocus))
            SetFocus(m_previousFocus);
    }
}

bool XUIListBox::OnKey(XUIKeyEvent const& event)
{
    switch (event.command) {
    case XUIKeyEvent::kUp:
    case XUIKeyEvent::kDown: {
        if (event.firedCommand != event.command)
            return false;
        int32_t const n = Count();
        if (n <= 0)
            return true;
        int32_t index = GetSelection();
        // With 3 rows, Up from 0 gives 2 and Down from 2 gives 0. With no selection (-1), Up takes
        // the last row and Down the first.
        if (event.command == XUIKeyEvent::kUp)
            index = index <= 0 ? n - 1 : index - 1;
        else
            index = index < 0 || index >= n - 1 ? 0 : index + 1;
        SetSelection(index);
        return true;
    }
    // Consumed here because a native list box would also move its selection on these keys.
    case XUIKeyEvent::kLeft:
    case XUIKeyEvent::kRight:
        return true;
    case XUIKeyEvent::kAction:
        if (event.firedCommand != XUIKeyEvent::kAction)
            return false;
        Close(GetSelection());
        return true;
    default:
        return false;
    }
}

bool XUIListBox::OnMouse(XUIMouseEvent const& event)
{
    RECT client{0, 0, 0, 0};
    if (IsLive())
        GetClientRect(m_window, &client);
    // The capture brings in points from outside the window too. The right and bottom edges are
    // exclusive, as in any client rectangle.
    bool const inside = event.x >= client.left && event.x < client.right && event.y >= client.top &&
                        event.y < client.bottom;
    if (event.down)
        return !inside;  // a press inside selects natively
    if (!event.up)
        return false;
    Close(inside ? GetSelection() : -1);
    return true;
}

int32_t XUIListBox::Fill(XUIDataSource* source, XUIRect const& anchor)
{
    SetDataSource(source);
    XUIView* top = TopLevel();
    if (source != nullptr)
        source->Update(top != nullptr ? top->Progress() : nullptr);
    // Read before Clear, since resetting the content drops the native selection.
    int32_t const selection = GetSelection();
    Clear();
    if (source != nullptr && IsLive())
        XUIForEachCellText(*source, 0, [this](char const* text) { AddString(text); });
    // Must follow the refill: the height comes from the number of native rows.
    Place(anchor);
    SetSelection(selection);
    return selection;
}

void XUIListBox::Place(XUIRect const& anchor)
{
    if (!IsLive())
        return;
    RECT client{0, 0, 0, 0};
    if (HWND top = TopLevelHandle())
        GetClientRect(top, &client);
    int32_t const itemHeight = int32_t(SendMessage(m_window, LB_GETITEMHEIGHT, 0, 0));
    int32_t const height = NativeCount() * itemHeight + 4 * GetSystemMetrics(SM_CXBORDER);
    int32_t top;
    // With a client area 300 high, an anchor from 280 to 296 and a height of 40, only 4 remain
    // below but 280 above, so top becomes 240.
    if (client.bottom - anchor.bottom >= height)
        top = anchor.bottom;
    else if (anchor.top - client.top >= height)
        top = anchor.top - height;
    else
        top = client.bottom - height < client.top ? client.top : client.bottom - height;
    SetBounds(XUIRect(anchor.left, top, anchor.right, top + height));
}

void XUIListBox::Open(XUIWindow* owner, int32_t index)
{
    if (!IsLive())
        return;
    m_owner = owner;
    m_initialIndex = index;
    SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetFlags(kViewHidden, false);
    // Opened again while open: the focus still goes back where it came from.
    if (!IsOpen()) {
        HWND const previous = GetFocus();
        // The fallback keeps m_previousFocus from staying null when no window has the focus, which
        // IsOpen would read as closed.
        m_previousFocus = previous != nullptr ? previous : TopLevelHandle();
    }
    SetFocus(m_window);
    SetCapture(m_window);
}

void XUIListBox::Close(int32_t index)
{
    if (!IsOpen())
        return;
    HWND const previous = m_previousFocus;
    // Cleared before the focus moves, so a Close reached from inside SetFocus returns at once and
    // no second choice is posted.
    m_previousFocus = nullptr;
    if (IsWindow(previous))
        SetFocus(previous);
    if (IsLive() && GetCapture() == m_window)
        ReleaseCapture();
    Show(false);
    SetFlags(kViewHidden, true);
    XUIWindow* owner = m_owner;
    m_owner = nullptr;
    if (owner != nullptr) {
        XUIChoiceData const choice{m_controlId, index};
        owner->PostData(XUIM_CHOICE, &choice, sizeof choice);
    }
}

int32_t XUIListBox::Popup(XUIWindow* owner, XUIRect const& anchor, XUIDataSource* source, int32_t current)
{
    Fill(source, anchor);
    // Replaces the selection Fill restored. It comes after Fill so that current is checked against
    // the new source's rows.
    SetSelection(current);
    Open(owner, current);
    return -1;
}

int32_t XUIListBox::GetSelection() const
{
    return IsLive() ? int32_t(SendMessage(m_window, LB_GETCURSEL, 0, 0)) : -1;
}

void XUIListBox::SetSelection(int32_t index)
{
    if (!IsLive())
        return;
    // A negative index passes through and clears the selection. In an empty list even 0 is out of
    // range, so nothing is selected and GetSelection answers -1.
    if (index >= Count())
        index = 0;
    SendMessage(m_window, LB_SETCURSEL, WPARAM(index), 0);
}

int32_t XUIListBox::Count() const
{
    return m_dataSource != nullptr ? m_dataSource->RowCount() : NativeCount();
}

int32_t XUIListBox::NativeCount() const
{
    return IsLive() ? int32_t(SendMessage(m_window, LB_GETCOUNT, 0, 0)) : 0;
}

void XUIListBox::AddString(char const* text)
{
    if (IsLive())
        SendMessage(m_window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(XUIToWide(text)));
}

void XUIListBox::Clear()
{
    if (IsLive())
        SendMessage(m_window, LB_RESETCONTENT, 0, 0);
}

LRESULT CALLBACK XUIListBox::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* list = static_cast<XUIListBox*>(FromHandle(window));
    if (list != nullptr) {
        switch (message) {
        case WM_GETDLGCODE:
            // Without this answer a dialog's message loop would keep Enter and the arrows for
            // itself.
            return 4;  // all keys
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR: {
            list->TrackMessage(message, wParam, lParam);
            if (list->OnKey(XUIKeyEvent(message, wParam, lParam)))
                return 0;
            // Unused keys go straight to the native procedure, bypassing the key handling in
            // SubclassProc.
            return CallWindowProc(s_nativeProc, window, message, wParam, lParam);
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            XUIMouseEvent event;
            // These macros keep the sign: under capture, a point left of or above the list has
            // negative coordinates.
            event.x = GET_X_LPARAM(lParam);
            event.y = GET_Y_LPARAM(lParam);
            event.down = message == WM_LBUTTONDOWN;
            event.up = message == WM_LBUTTONUP;
            if (list->OnMouse(event))
                return 0;
            break;
        }
        default:
            break;
        }
    }
    return XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
}
