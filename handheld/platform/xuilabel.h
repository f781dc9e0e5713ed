#pragma once
// XUILabel: the wrapper of a native static text. It never takes the focus.

#include <cstdint>

#include "xuiwindow.h"

class XUILabel : public XUIWindow {
public:
    // Flag 0x100: the label is XUILabelExtraHeight taller than the bounds
    // given; 0x200: its text is cut to its width, ending in "...".
    static constexpr uint32_t kExtraHeight = kOption1;
    static constexpr uint32_t kEllipsis = kOption2;

    XUILabel(XUIWindow* parent, int32_t id, uint32_t flags = 0);

    void SetBounds(XUIRect const& bounds) override;
    void SetText(char const* text) override;
    void SetText(XString const& text) override;

    // The widest text among n labels, each measured in its own font.
    static int32_t MaxTextWidth(XUILabel* const* labels, int32_t n);

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static WNDPROC s_nativeProc;
};
