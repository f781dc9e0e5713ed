#pragma once
// HHTitleText: the title of the current page, drawn at the control's top
// left in the default colours with a 2-pixel rule in the window-frame
// colour over its last two rows. Takes no focus.

#include <cstdint>

#include "wceuser.h"
#include "xstring.h"
#include "xuicustomcontrol.h"

class HHTitleText : public XUICustomControl {
public:
    HHTitleText(XUIWindow* parent, int32_t id);

    static void RegisterWindowClass(HINSTANCE instance);

    // Both store the title and lay out again; it is drawn at the next paint.
    void SetText(char const* text) override;
    void SetText(XString const& text) override;

    void Layout() override { XUICustomControl::Layout(); }
    void Draw() override;

    XString const& Title() const { return m_title; }

private:
    XString m_title;
};
