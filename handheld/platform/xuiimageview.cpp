// The picture view.

#include "xuiimageview.h"

#include "wcecontrols.h"
#include "wcegdi.h"

// Places a picture within an area and keeps the native static showing the same bitmap. SetBounds
// and SetImage mark the layout dirty and run Layout, which works out the window's place from
// m_area, the flags and the image size; Proc runs it again before a paint if it is still due.
// m_image owns the bitmap and the static borrows it, so the handle is passed anew whenever the
// image replaces it.
WNDPROC XUIImageView::s_nativeProc = nullptr;

XUIImageView::XUIImageView(XUIWindow* parent, int32_t id, uint32_t flags)
    : XUICustomControl(parent, id, flags | kOption1)
{
    // The control's present place serves as the area until SetBounds is called.
    m_area = Bounds();
    m_bounds = m_area;
    Subclass(s_nativeProc, Proc);
}

XUIImageView::~XUIImageView()
{
    // The static keeps the bitmap it was given: take it back before freeing it.
    if (IsLive())
        SendMessage(m_window, STM_SETIMAGE, IMAGE_BITMAP, 0);
}

void XUIImageView::SetBounds(XUIRect const& bounds)
{
    m_area = bounds;
    m_layoutDirty = 1;
    XUIWindow::SetBounds(bounds);
    Layout();
}

void XUIImageView::SetImage(int32_t id, bool redraw)
{
    // Load frees the old bitmap, so the static gives it up first.
    if (IsLive())
        SendMessage(m_window, STM_SETIMAGE, IMAGE_BITMAP, 0);
    m_image.Load(id, 0, 0);
    if (IsLive())
        SendMessage(m_window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_image.Bitmap()));
    m_layoutDirty = 1;
    Layout();
    if (redraw && IsLive())
        InvalidateRect(m_window, nullptr, TRUE);
}

void XUIImageView::CenterAtTop(XUIRect const& rect)
{
    XUIRect placed = m_bounds;
    int32_t const width = placed.Width();
    int32_t const height = placed.Height();
    placed.left = rect.left + (rect.Width() - width) / 2;
    placed.top = rect.top;
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    // Taking the new place as the area keeps a later Layout from moving the view back to its old
    // bounds.
    m_area = placed;
    XUIWindow::SetBounds(placed);
    m_clientRect = placed.AtOrigin();
}

void XUIImageView::Layout()
{
    if (!m_layoutDirty)
        return;
    m_layoutDirty = 0;
    XUIRect placed = m_area;
    if (!m_image.IsEmpty()) {
        XUIRect image = m_image.Bounds();
        if (m_flags & (kSizeToImage | kSizeToImageToo)) {
            image.Offset(m_area.left, m_area.top);
            placed = image;
        } else if (m_flags & kCentre) {
            if (image.Width() > m_area.Width() || image.Height() > m_area.Height()) {
                image.ScaleToFit(m_area.AtOrigin());
                // Scale deletes the old bitmap, so the static is given the new one. The shrink
                // stays: larger bounds later do not bring back the detail until SetImage loads the
                // picture again.
                m_image.Scale(image.Width(), image.Height());
                if (IsLive())
                    SendMessage(m_window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_image.Bitmap()));
            }
            image.CenterIn(m_area);
            placed = image;
        }
    }
    // The base call leaves m_area alone; this class's own SetBounds would overwrite it with the
    // fitted place and mark the layout dirty again.
    if (placed != m_bounds)
        XUIWindow::SetBounds(placed);
    m_clientRect = placed.AtOrigin();
}

LRESULT CALLBACK XUIImageView::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = dynamic_cast<XUIImageView*>(FromHandle(window));
    if (view != nullptr && message == WM_PAINT) {
        view->Layout();
    } else if (view != nullptr && message == WM_LBUTTONDOWN) {
        HWND top = view->TopLevelHandle();
        // An answer of 0 ends the pen-down here; with any other answer, or no top-level window,
        // the static's own procedure gets it.
        if (top != nullptr &&
            SendMessage(top, WM_COMMAND, MAKEWPARAM(view->ControlId(), 0), reinterpret_cast<LPARAM>(window)) == 0)
            return 0;
    }
    return SubclassProc(s_nativeProc, window, message, wParam, lParam);
}
