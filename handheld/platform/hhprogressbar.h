#pragma once
// HHProgressBar: a self-drawn control that is also the progress object of
// its view's data sources. Between Start and Finish it stands in for its
// companion window (hidden meanwhile) and shows the phase text, followed by
// either the done part of a sized phase or a row of dots that grows by one
// per reported position and starts again once the row is full.
//
// The bar counts as sized from a Size of non-zero until the next Start.
// Reports reach it paced by IProgress (every 125 ms at most). Takes no
// focus.

#include <cstdint>

#include "iprogress.h"
#include "wceuser.h"
#include "xstring.h"
#include "xuicustomcontrol.h"

class HHProgressBar : public XUICustomControl, public IProgress {
public:
    HHProgressBar(XUIWindow* parent, int32_t id);

    static void RegisterWindowClass(HINSTANCE instance);

    // The window shown while no phase runs (not owned; null for none).
    void SetCompanion(XUIWindow* companion) { m_companion = companion; }
    XUIWindow* Companion() const { return m_companion; }

    void Layout() override { XUICustomControl::Layout(); }
    void Draw() override;

    // The done part of a sized phase (empty otherwise), as last drawn.
    XUIRect const& DonePart() const { return m_done; }
    // The dots drawn last, and how many fit after the phase text.
    int32_t Dots() const { return m_dots; }
    int32_t DotsThatFit() const { return m_fit; }

protected:
    void DoStart() override;
    void DoFinish(bool ok) override;
    void DoText(char const* text) override;
    void DoPosition(uint32_t position) override;
    void DoSize(uint32_t size) override;

private:
    XUIWindow* m_companion = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
    int32_t m_dots = 0;
    int32_t m_fit = 0;
    XString m_text;
    int32_t m_textWidth = -1;  // -1: measured at the next draw
    int32_t m_dotWidth = 0;
    XUIRect m_done;
};
