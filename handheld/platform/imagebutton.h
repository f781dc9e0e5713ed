#pragma once
// ImageButton: an owner-drawn native button that shows one of four bitmaps
// by its state (normal, pressed, focused, disabled), from a ButtonImages set
// of resource ids. The top-level window passes the button's WM_DRAWITEM on
// to the button itself, which draws it here.

#include <cstdint>

#include "wcecontrols.h"
#include "xuibutton.h"
#include "xuiimage.h"
#include "xuiobject.h"

class ButtonImages : public XUIObject {
public:
    // Resource ids (0: none) and the size to load them at.
    ButtonImages(int32_t normal, int32_t pressed, int32_t focused, int32_t disabled, int32_t width, int32_t height)
        : ids{normal, pressed, focused, disabled}, width(width), height(height)
    {
    }

    int32_t ids[4];
    int32_t width;
    int32_t height;
};

class ImageButton : public XUIButton {
public:
    enum : int32_t { kNormal = 0, kPressed = 1, kFocused = 2, kDisabled = 3 };

    // images is not owned and outlives the button.
    ImageButton(XUIWindow* parent, int32_t id, ButtonImages const* images);

    void LoadImages();
    // Draws the state's image on the button's filled face.
    void DrawItem(DRAWITEMSTRUCT const& item);

    // Set by the owner: drawn in the inverse colours while not focused.
    void SetHighlighted(bool on) { m_highlighted = on; }
    bool Highlighted() const { return m_highlighted; }
    int32_t DrawnState() const { return m_state; }
    XUIImage const& StateImage(int32_t state) const { return m_images[state]; }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    ButtonImages const* m_buttonImages;
    int32_t m_state = kNormal;
    bool m_highlighted = false;
    XUIImage m_images[4];

    static WNDPROC s_buttonProc;
};
