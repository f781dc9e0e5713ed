#pragma once
// XUIImageView: a native static picture control showing a bitmap resource,
// wrapped as a custom control that keeps the static's own procedure
// (subclassed) and turns a pen-down into WM_COMMAND to its top-level window.
// Flags 0x400 or 0x1000 size the view to its image (top-left kept); 0x800
// centres the image in the bounds, shrunk to them when larger.

#include <cstdint>

#include "wceuser.h"
#include "xuicustomcontrol.h"
#include "xuiimage.h"

class XUIImageView : public XUICustomControl {
public:
    enum : uint32_t { kSizeToImage = 0x400, kCentre = 0x800, kSizeToImageToo = 0x1000 };

    XUIImageView(XUIWindow* parent, int32_t id, uint32_t flags);
    ~XUIImageView() override;

    // The area the view is placed in; the view itself follows its flags.
    void SetBounds(XUIRect const& bounds) override;
    // Loads resource id and lays out; redraw invalidates the view.
    void SetImage(int32_t id, bool redraw);
    // Keeps the size, puts the top at rect's top and centres horizontally.
    void CenterAtTop(XUIRect const& rect);

    void Layout() override;
    void Draw() override {}

    XUIImage const& Image() const { return m_image; }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    XUIImage m_image;
    XUIRect m_area;

    static WNDPROC s_nativeProc;
};
