// Window wrappers: binding, the tree, geometry, texts, messages and the
// message routing shared by every wrapper.

#include "xuiwindow.h"

#include <vector>

#include "xmemory.h"
#include "xuinotices.h"
#include "xuitext.h"
#include "xuiview.h"
#include "xvector.h"

// Binds wrapper objects to native windows and routes the messages of those windows. Unless it is
// top-level, a wrapper finds its item by control id in the top-level window, and Attach stores the
// object's pointer in the window's user data. SubclassProc gets the object back through
// FromHandle, lets TrackMessage bring the flags and focus record up to date, and hands keys and
// choices to OnKey and OnChoice. Toolkit messages carry a heap copy in lParam and its size in
// wParam; the receiver frees the copy.
XUIWindow::XUIWindow(XUIWindow* parent, int32_t id, uint32_t flags)
    : m_parent(parent), m_controlId(id), m_flags(flags), m_colors(XUIColors::Default)
{
    if (!(flags & kTopLevel) && parent != nullptr) {
        HWND top = parent->TopLevelHandle();
        HWND item = top != nullptr ? GetDlgItem(top, id) : nullptr;
        // Without a matching item the wrapper stays unbound but still joins its parent's lists.
        if (item != nullptr)
            Attach(item);
    }
    if (parent != nullptr && parent->HasFlags(kIsView))
        static_cast<XUIView*>(parent)->AddChild(this);
}

XUIWindow::~XUIWindow()
{
    // Clears the window's user data, so later messages no longer find this object.
    Attach(nullptr);
    SetDataSource(nullptr);
    // The parent must still be alive here, even when it is the one deleting this child.
    if (m_parent != nullptr && m_parent->HasFlags(kIsView))
        static_cast<XUIView*>(m_parent)->RemoveChild(this);
}

// --- Virtual operations ---

bool XUIWindow::Focus(bool on, XUIWindow*, int32_t)
{
    // Applies in both directions: a hidden or disabled window neither takes the focus nor agrees
    // to release it.
    if (m_flags & (kNoFocus | kHidden | kDisabled))
        return false;
    if (on) {
        m_focusRect = m_bounds;
        // A refusal by the system changes nothing the caller could act on.
        if (IsLive() && GetFocus() != m_window)
            SetFocus(m_window);
    }
    return true;
}

void XUIWindow::Show(bool on)
{
    // The flag is kept without a native window too, so an unbound wrapper still remembers its
    // state.
    SetFlags(kHidden, !on);
    if (IsLive())
        ShowWindow(m_window, on ? SW_SHOW : SW_HIDE);
}

void XUIWindow::SetBounds(XUIRect const& bounds)
{
    if (IsLive())
        MoveWindow(m_window, bounds.left, bounds.top, bounds.Width(), bounds.Height(), TRUE);
    m_bounds = bounds;
}

int32_t XUIWindow::TextWidth(char const* text, int32_t n)
{
    bool const own = MeasureDC();
    if (m_dc == nullptr)
        return 0;
    int32_t length = 0;
    // Only what fits the shared buffer is measured: 5000 bytes give the width of the first 1023
    // units.
    WCHAR const* wide = XUIToWide(text, n, &length);
    SIZE size{0, 0};
    GetTextExtentPoint32(m_dc, wide, length, &size);
    if (own)
        EndMeasure();
    return size.cx;
}

void XUIWindow::Enable(bool on)
{
    // The focus moves before the window counts as disabled: a disabled
    // window refuses to give the focus up.
    if (!on && HasFocus()) {
        XUIView* top = TopLevel();
        // A top-level view that disables itself has no view above it here to move the focus to.
        if (top != nullptr && top != this)
            top->SetFocusChild(top, 0);
    }
    SetFlags(kDisabled, !on);
    if (IsLive())
        EnableWindow(m_window, on ? TRUE : FALSE);
}

void XUIWindow::SetText(char const* text)
{
    if (!IsLive())
        return;
    SetWindowText(m_window, XUIToWide(text));
    // Paints the new text at once instead of waiting for the next paint message.
    UpdateWindow(m_window);
}

void XUIWindow::SetText(XString const& text)
{
    if (IsLive())
        SendMessage(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(XUIToWide(text.Get())));
}

bool XUIWindow::OnChoice(XUIChoiceData const&)
{
    return false;
}

// Answering false makes SubclassProc send the key on to the top-level window as XUIM_KEY.
bool XUIWindow::OnKey(XUIKeyEvent const&)
{
    return false;
}

// --- Binding ---

XUIWindow* XUIWindow::FromHandle(HWND window)
{
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    // The user data is taken to be a wrapper pointer, so a window passed here must not use that
    // slot for anything else; zero means no wrapper.
    return reinterpret_cast<XUIWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void XUIWindow::Attach(HWND window)
{
    // Clears the slot only while it still names this object; if another wrapper has attached to
    // the same window since, its binding must survive.
    if (IsLive() && FromHandle(m_window) == this)
        SetWindowLongPtr(m_window, GWLP_USERDATA, 0);
    m_window = window;
    if (IsLive())
        SetWindowLongPtr(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void XUIWindow::Unbind()
{
    Attach(nullptr);
}

void XUIWindow::Subclass(WNDPROC& nativeSlot, WNDPROC procedure)
{
    if (!IsLive())
        return;
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    // The slot keeps the first native procedure it is given. Subclassing the same window twice
    // returns procedure itself as previous; storing that would make the subclass procedure call
    // itself without end.
    if (nativeSlot == nullptr && previous != procedure)
        nativeSlot = previous;
}

HWND XUIWindow::Handle() const
{
    return IsLive() ? m_window : nullptr;
}

bool XUIWindow::IsLive() const
{
    // IsWindow also catches a window that was destroyed while the wrapper still held its handle.
    return m_window != nullptr && IsWindow(m_window);
}

// --- Routing ---

void XUIWindow::TrackMessage(UINT message, WPARAM wParam, LPARAM)
{
    // Follows changes made directly on the native window. Only the flags are set, because calling
    // Show or Enable here would act on the window again.
    switch (message) {
    case WM_ENABLE:
        SetFlags(kDisabled, wParam == 0);
        break;
    case WM_SHOWWINDOW:
        SetFlags(kHidden, wParam == 0);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (XUIView* top = TopLevel())
            top->TrackFocusChild(this, message == WM_SETFOCUS);
        break;
    default:
        break;
    }
}

LRESULT XUIWindow::SubclassProc(WNDPROC underlying, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    XUIWindow* object = FromHandle(window);
    if (object == nullptr)
        return CallWindowProc(underlying, window, message, wParam, lParam);
    object->TrackMessage(message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
        // Unbound before the native procedure runs, so messages it causes while closing find no
        // object and go straight to that procedure.
        object->Unbind();
        return CallWindowProc(underlying, window, message, wParam, lParam);
    case WM_GETDLGCODE:
        return 4;  // all keys
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        XUIKeyEvent const event(message, wParam, lParam);
        // Used or not, the key is not passed to the native procedure here. An OnKey that answers
        // false must leave the object alive, since it is used again to find the top-level view.
        if (!object->OnKey(event)) {
            XUIView* top = object->TopLevel();
            if (top != nullptr)
                top->SendData(XUIM_KEY, &event.Fields(), sizeof(XUIKeyFields));
        }
        return 0;
    }
    case XUIM_CHOICE: {
        XUIChoiceData const* choice = XUIMessageData<XUIChoiceData>(wParam, lParam);
        XUIWindow* list = object->m_popupList;
        // Drops a choice from a list other than the current popup list, and one with index -1.
        if (choice != nullptr && list != nullptr && choice->listId == list->ControlId() && choice->index != -1)
            object->OnChoice(*choice);
        // Frees the data even when the choice was dropped; an OnChoice that needs it later must
        // copy it.
        XUIFreeMessageData(message, wParam, lParam);
        return 0;
    }
    default:
        return CallWindowProc(underlying, window, message, wParam, lParam);
    }
}

// --- Tree ---

XUIView* XUIWindow::TopLevel() const
{
    // Starts at this window, so a top-level view answers itself. The cast relies on kTopLevel
    // being set on views only.
    for (XUIWindow const* w = this; w != nullptr; w = w->m_parent)
        if (w->m_flags & kTopLevel)
            return static_cast<XUIView*>(const_cast<XUIWindow*>(w));
    return nullptr;
}

XUIView* XUIWindow::ParentTopLevel() const
{
    XUIView const* top = TopLevel();
    return top != nullptr && top->m_parent != nullptr ? top->m_parent->TopLevel() : nullptr;
}

HWND XUIWindow::TopLevelHandle() const
{
    XUIView const* top = TopLevel();
    return top != nullptr ? top->Handle() : nullptr;
}

void XUIWindow::SetFlags(uint32_t flags, bool on)
{
    if (on)
        m_flags |= flags;
    else
        m_flags &= ~flags;
}

bool XUIWindow::HasFocus() const
{
    XUIView const* top = TopLevel();
    // Compares with the top-level view's record, not with the system's GetFocus.
    return top != nullptr && top->FocusChild() == this;
}

// --- Geometry ---

XUIRect XUIWindow::Bounds() const
{
    RECT r;
    HWND top = TopLevelHandle();
    if (!IsLive() || !GetWindowRect(m_window, &r))
        return XUIRect();
    // Treats the rectangle as two points. If the top-level client area starts at screen (0, 20),
    // (10, 30)-(110, 70) becomes (10, 10)-(110, 50). Without a top-level window the result stays
    // in screen coordinates.
    if (top != nullptr)
        MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
    return XUIRect(r);
}

void XUIWindow::SetFocusRect(XUIRect const& rect)
{
    m_focusRect = rect;
    // rect is relative to the window: left 2 with m_bounds.left 10 becomes 12.
    m_focusRect.Offset(m_bounds.left, m_bounds.top);
}

void XUIWindow::SetTapPoint(int32_t x, int32_t y)
{
    m_tapPoint = XUIPoint{x, y};
}

// --- Text ---

XString& XUIWindow::GetText(XString& out) const
{
    out = "";
    if (!IsLive())
        return out;
    WCHAR* buffer = XUIWideBuffer();
    int const n = GetWindowText(m_window, buffer, XUIWideBufferUnits);
    // When nothing was read, this keeps text from an earlier conversion out of the result.
    buffer[n > 0 ? n : 0] = 0;
    out.WCharToWin(buffer);
    return out;
}

XString const& XUIWindow::NoticeText() const
{
    if (XUIPendingNotice().Length() != 0)
        return XUIPendingNotice();
    return XUISecondaryNotice();
}

void XUIWindow::SetDataSource(XUIDataSource* source)
{
    // Setting the same source again keeps the count; a different one starts from 0. The source is
    // not owned, so the old one is not deleted.
    if (source != m_dataSource)
        m_seenLoadCount = 0;
    m_dataSource = source;
}

// --- Messages ---

namespace {

void* CopyOf(void const* buffer, uint32_t size)
{
    // Even an empty message gets one byte, so the receiver has a block to free.
    void* copy = XMalloc(size != 0 ? size : 1);
    if (size != 0)
        XMemCpy(copy, buffer, size);
    return copy;
}

}  // namespace

bool XUIWindow::PostData(UINT message, void const* buffer, uint32_t size)
{
    if (!IsLive())
        return false;
    void* copy = CopyOf(buffer, size);
    if (!PostMessage(m_window, message, WPARAM(size), reinterpret_cast<LPARAM>(copy))) {
        // A failed post has no receiver, so the copy is freed here.
        XFree(copy);
        return false;
    }
    return true;
}

bool XUIWindow::PostToTopLevel(UINT message, void const* buffer, uint32_t size)
{
    XUIView* top = TopLevel();
    return top != nullptr && top->PostData(message, buffer, size);
}

LRESULT XUIWindow::SendData(UINT message, void const* buffer, uint32_t size)
{
    if (!IsLive())
        return 0;
    // Ownership passes to the receiving procedure although the call waits for it; nothing is freed
    // here afterwards.
    return SendMessage(m_window, message, WPARAM(size), reinterpret_cast<LPARAM>(CopyOf(buffer, size)));
}

bool XUIWindow::NotifyParent(int32_t row, int32_t column, void* data)
{
    // Only the data pointer is copied, and the message is posted, so what it points to must live
    // until the top-level window handles it.
    XUINotifyData const payload{m_controlId, row, column, data};
    return PostToTopLevel(XUIM_NOTIFY, &payload, sizeof payload);
}

bool XUIWindow::PostCommand(int32_t x, int32_t y)
{
    HWND top = TopLevelHandle();
    if (!IsLive() || top == nullptr)
        return false;
    POINT point{x, y};
    // The point arrives in this window's client coordinates and is stored in those of the
    // top-level window.
    MapWindowPoints(m_window, top, &point, 1);
    SetTapPoint(point.x, point.y);
    // MAKEWPARAM keeps the low 16 bits of the control id.
    return PostMessage(top, WM_COMMAND, MAKEWPARAM(m_controlId, 0), reinterpret_cast<LPARAM>(m_window)) != FALSE;
}

// --- Vectors of windows ---

XUIWindow* XUIFindById(XVector const& windows, int32_t id)
{
    // With duplicate ids the first window in the vector wins; null entries are skipped.
    for (uint32_t i = 0; i < windows.Count(); ++i) {
        XUIWindow* w = XUIWindowAt(windows, i);
        if (w != nullptr && w->ControlId() == id)
            return w;
    }
    return nullptr;
}

void XUIDeleteVectorItems(XVector& windows)
{
    // Emptied first: a window being deleted leaves its parent's vectors,
    // which must not change under this loop.
    std::vector<XUIObject*> items;
    items.reserve(windows.Count());
    for (uint32_t i = 0; i < windows.Count(); ++i)
        items.push_back(static_cast<XUIObject*>(windows.Get(i)));
    windows.RemoveAll();
    for (XUIObject* item : items)
        delete item;
}
