// Buttons drawn with a bitmap per state.

#include "imagebutton.h"

// Static because Proc is a plain callback with no object of its own: messages it does not handle
// go on through this one pointer, shared by all instances.
WNDPROC ImageButton::s_buttonProc = nullptr;

ImageButton::ImageButton(XUIWindow* parent, int32_t id, ButtonImages const* images)
    : XUIButton(parent, id), m_buttonImages(images)
{
    Subclass(s_buttonProc, Proc);
    LoadImages();
}

// Without a set all four slots are freed, and DrawItem then falls back to the empty normal image.
void ImageButton::LoadImages()
{
    for (int32_t i = 0; i < 4; ++i) {
        if (m_buttonImages != nullptr)
            m_images[i].Load(m_buttonImages->ids[i], m_buttonImages->width, m_buttonImages->height);
        else
            m_images[i].Free();
    }
}

void ImageButton::DrawItem(DRAWITEMSTRUCT const& item)
{
    if (item.hDC == nullptr)
        return;
    // The order decides when several flags are set, and a state without an image falls through to
    // the next. Pressed and focused together draw pressed; with no pressed image they draw
    // focused, and with neither they draw normal in unfocused colours.
    int32_t state = kNormal;
    if ((item.itemState & ODS_SELECTED) && !m_images[kPressed].IsEmpty())
        state = kPressed;
    else if ((item.itemState & ODS_FOCUS) && !m_images[kFocused].IsEmpty())
        state = kFocused;
    else if ((item.itemState & ODS_DISABLED) && !m_images[kDisabled].IsEmpty())
        state = kDisabled;
    m_state = state;

    HDC const previous = m_dc;
    m_dc = item.hDC;
    XUIColors saved{};
    SetColors(saved, XUIColors::Default, state == kFocused || m_highlighted, state == kFocused);
    if (state == kFocused)
        SetFocusRect(m_bounds.AtOrigin());
    FillRect(XUIRect(item.rcItem));
    m_images[state].Draw(m_dc, 0, 0);
    // The colours are restored while m_dc is still the caller's, the device context they were set
    // on.
    RestoreColors(saved);
    m_dc = previous;
}

LRESULT CALLBACK ImageButton::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM && lParam != 0) {
        if (auto* button = dynamic_cast<ImageButton*>(FromHandle(window))) {
            button->DrawItem(*reinterpret_cast<DRAWITEMSTRUCT const*>(lParam));
            return TRUE;
        }
    }
    return CallWindowProc(s_buttonProc, window, message, wParam, lParam);
}
