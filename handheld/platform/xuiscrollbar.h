#pragma once
// XUIScrollBar: the wrapper of a native scroll-bar dialog item that belongs
// to a scrolling control (its owner, which creates and deletes it). It
// takes no focus and stays hidden until its owner needs it (flags 1 and 8);
// it is listed in its top-level window's scroll bars while it lives. The
// native bar never moves itself: the top-level window's procedure sends the
// WM_VSCROLL or WM_HSCROLL a bar reports back to that bar, whose Proc hands
// it to the owner; the owner sets the range, page and position.

#include <cstdint>

#include "xuiwindow.h"

class XUIScrollingControl;

class XUIScrollBar : public XUIWindow {
public:
    // Binds to item id of the owner's top-level window.
    XUIScrollBar(XUIScrollingControl* owner, int32_t id);
    ~XUIScrollBar() override;

    // Range 0 .. count - 1, the page and the position, set together.
    void SetRange(int32_t position, int32_t count, int32_t page);
    // Shows the bar and clears flag 8, or hides it and sets flag 8.
    void ShowNeeded(bool needed);

    XUIScrollingControl* Owner() const { return m_owner; }

    // A WM_VSCROLL or WM_HSCROLL whose sender is this bar goes to the owner
    // (non-zero: the owner used it); everything else to the native bar.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    XUIScrollingControl* m_owner;

    static WNDPROC s_nativeProc;
};
