#pragma once
// HHContextBar: one line of context at the control's top left: the context
// text while one is set, else the default text (normally the school's
// name). Takes no focus.

#include <cstdint>

#include "wceuser.h"
#include "xstring.h"
#include "xuicustomcontrol.h"

class HHContextBar : public XUICustomControl {
public:
    HHContextBar(XUIWindow* parent, int32_t id);

    static void RegisterWindowClass(HINSTANCE instance);

    // Stores the text; redraws only when no context text hides it.
    void SetDefaultText(XString const& text);
    // Stores and redraws; "" brings the default text back.
    void SetContextText(XString const& text);

    void Layout() override { XUICustomControl::Layout(); }
    void Draw() override;

    // The text drawn.
    XString const& ShownText() const { return m_contextText.Length() != 0 ? m_contextText : m_defaultText; }

private:
    XString m_defaultText;
    XString m_contextText;
};
