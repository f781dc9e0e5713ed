// The page title with its rule.

#include "hhtitletext.h"

#include "wcegdi.h"
#include "xuisyscolor.h"
#include "xuitext.h"
#include "xuiwindowclasses.h"

HHTitleText::HHTitleText(XUIWindow* parent, int32_t id) : XUICustomControl(parent, id, kNoFocus) {}

void HHTitleText::RegisterWindowClass(HINSTANCE instance)
{
    XUIRegisterWindowClass(XUIWindowClass::kTitleText, instance);
}

void HHTitleText::SetText(char const* text)
{
    XUIAssignSafe(m_title, text);
    Invalidate(kGeometryChanged);
}

void HHTitleText::SetText(XString const& text)
{
    SetText(text.Get());
}

void HHTitleText::Draw()
{
    XUIColors saved{};
    SetColors(saved, XUIColors::Default, false, false);
    // The fill covers the whole client area, so it has to come first. The rule is drawn after the
    // title, so it stays whole even when the text reaches down to it.
    FillRect(m_clientRect);
    DrawTextAt(m_title.Get(), -1, m_clientRect.left, m_clientRect.top, m_clientRect.Width(), 0, -1);
    // The bottom edge is exclusive: in a client area 20 rows high this fills rows 18 and 19.
    XUIFillSysColor(this, XUIRect(m_clientRect.left, m_clientRect.bottom - 2, m_clientRect.right, m_clientRect.bottom),
                   COLOR_WINDOWFRAME);
    RestoreColors(saved);
}
