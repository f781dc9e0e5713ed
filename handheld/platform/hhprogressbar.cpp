// The chapter view's progress bar.

#include "hhprogressbar.h"

#include "xuitext.h"
#include "xuiwindowclasses.h"

// Shows the progress of a running phase in place of the companion window. The Do methods store
// what is reported and ask for an immediate redraw, while Draw does the measuring and painting. A
// non-zero m_size selects the filled part, zero the row of dots, and an m_textWidth of -1 makes
// the next started draw measure again.
HHProgressBar::HHProgressBar(XUIWindow* parent, int32_t id)
    : XUICustomControl(parent, id, kNoFocus | kOption2), IProgress(nullptr)
{
}

void HHProgressBar::RegisterWindowClass(HINSTANCE instance)
{
    XUIRegisterWindowClass(XUIWindowClass::kProgressBar, instance);
}

void HHProgressBar::DoStart()
{
    m_size = 0;
    m_position = 0;
    m_dots = 0;
    m_textWidth = -1;
    if (m_companion != nullptr)
        m_companion->Show(false);
    Show(true);
}

void HHProgressBar::DoFinish(bool ok)
{
    (void)ok;
    Show(false);
    if (m_companion != nullptr)
        m_companion->Show(true);
}

void HHProgressBar::DoText(char const* text)
{
    XUIAssignSafe(m_text, text);
    m_textWidth = -1;
    Invalidate(kDrawNow);
}

void HHProgressBar::DoSize(uint32_t size)
{
    m_size = size;
    m_textWidth = -1;
    Invalidate(kDrawNow);
}

void HHProgressBar::DoPosition(uint32_t position)
{
    // Without a size the position's value is ignored and each report counts as one dot.
    if (m_size != 0)
        m_position = position;
    else
        ++m_dots;
    Invalidate(kDrawNow);
}

void HHProgressBar::Draw()
{
    XUIColors saved{};
    SetColors(saved, XUIColors::Default, false, false);
    FillRect(m_clientRect);
    m_done = XUIRect();
    if (!Started()) {
        RestoreColors(saved);
        return;
    }
    int32_t const width = m_clientRect.Width();
    if (m_size != 0) {
        // Computed in double, since a 32-bit product could overflow. Width 200 at position 30 of
        // 120 fills 50; a position past the size is held to the full width.
        double const part = double(width) * double(m_position) / double(m_size);
        int32_t const done = part >= double(width) ? width : int32_t(part);
        if (done > 0) {
            m_done = XUIRect(m_clientRect.left, m_clientRect.top, m_clientRect.left + done, m_clientRect.bottom);
            XUIColors plain{};
            SetColors(plain, XUIColors::Default, true, true);
            FillRect(m_done);
            RestoreColors(plain);
        }
    }
    if (m_textWidth < 0) {
        m_textWidth = TextWidth(m_text.Get(), -1);
        m_dotWidth = TextWidth(".", 1);
        // Width 200 with a text of 80 and dots of 4 leaves room for 30.
        m_fit = m_dotWidth > 0 && width > m_textWidth ? (width - m_textWidth) / m_dotWidth : 0;
    }
    DrawTextAt(m_text.Get(), -1, m_clientRect.left, m_clientRect.top, width, 0, m_textWidth);
    if (m_size == 0) {
        // The row starts again once full; a text leaving no room keeps it empty.
        if (m_dots >= m_fit)
            m_dots = 0;
        for (int32_t i = 0; i < m_dots; ++i)
            DrawTextAt(".", 1, m_clientRect.left + m_textWidth + i * m_dotWidth, m_clientRect.top, m_dotWidth, 0,
                       m_dotWidth);
    }
    RestoreColors(saved);
}
