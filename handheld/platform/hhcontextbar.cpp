// The context line of a chapter view.

#include "hhcontextbar.h"

#include "xuiwindowclasses.h"

// Keeps two texts and draws one of them, storing a new text before asking for an immediate redraw.
// Draw picks the text afresh each time, so emptying the context needs no copying back.
HHContextBar::HHContextBar(XUIWindow* parent, int32_t id) : XUICustomControl(parent, id, kNoFocus) {}

void HHContextBar::RegisterWindowClass(HINSTANCE instance)
{
    XUIRegisterWindowClass(XUIWindowClass::kContextBar, instance);
}

void HHContextBar::SetDefaultText(XString const& text)
{
    m_defaultText = text;
    if (m_contextText.Length() == 0)
        Invalidate(kDrawNow);
}

void HHContextBar::SetContextText(XString const& text)
{
    m_contextText = text;
    Invalidate(kDrawNow);
}

void HHContextBar::Draw()
{
    XUIColors saved{};
    SetColors(saved, XUIColors::Default, false, false);
    // Clears the old line, which a shorter text would not cover.
    FillRect(m_clientRect);
    XString const& text = ShownText();
    DrawTextAt(text.Get(), -1, m_clientRect.left, m_clientRect.top, m_clientRect.Width(), 0, -1);
    RestoreColors(saved);
}
