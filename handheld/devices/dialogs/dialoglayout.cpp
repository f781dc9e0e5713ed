// Row and button layout of the device dialogs.

#include "dialoglayout.h"

#include <algorithm>

#include "xuilabel.h"
#include "xuimetrics.h"
#include "xuiwindow.h"

// Computes positions inside a dialog's client area and applies them through SetBounds. A dialog
// passes the top answered by LayOutRows and the bottom answered by LayOutShownButtons to FillDown,
// which gives the space between them to one stretching control. Nothing is remembered between
// calls, so the whole sequence is repeated whenever the bounds change.
int32_t LayOutRows(XUIRect const& area, int32_t top, XUILabel* const* labels, XUIWindow* const* controls,
                   int32_t n)
{
    // All labels are measured before any is placed, so that the controls beside them share one
    // left edge.
    int32_t labelWidth = 0;
    for (int32_t i = 0; i < n; ++i)
        if (labels[i] != nullptr)
            labelWidth = std::max(labelWidth, XUILabel::MaxTextWidth(&labels[i], 1));
    int32_t const strip = XUIStripHeight;
    for (int32_t i = 0; i < n; ++i) {
        int32_t left = area.left;
        if (labels[i] != nullptr) {
            labels[i]->SetBounds(XUIRect(area.left, top, area.left + labelWidth, top + strip));
            left = area.left + labelWidth + XUIControlSpacing;
        }
        if (controls[i] != nullptr)
            controls[i]->SetBounds(XUIRect(left, top, area.right, top + strip));
        // The row advances even when both entries are null, which leaves a blank row.
        top += strip + XUIControlSpacing;
    }
    return top;
}

int32_t LayOutButtons(XUIRect const& area, XUIWindow* ok, XUIWindow* cancel)
{
    // With an area from 0 to 100 and a spacing of 4, OK spans 0 to 48 and Cancel 52 to 100. OK
    // alone takes the right half, 50 to 100.
    int32_t const top = area.bottom - XUIControlHeight;
    int32_t const middle = area.Center().x;
    if (cancel != nullptr) {
        ok->SetBounds(XUIRect(area.left, top, middle - XUIControlSpacing / 2, area.bottom));
        cancel->SetBounds(XUIRect(middle + XUIControlSpacing / 2, top, area.right, area.bottom));
    } else {
        ok->SetBounds(XUIRect(middle, top, area.right, area.bottom));
    }
    return top;
}

int32_t LayOutShownButtons(XUIRect const& area, XUIWindow* ok, XUIWindow* cancel)
{
    if (!IsWindowVisible(ok->Handle()))
        return area.bottom;
    return LayOutButtons(area, ok, cancel) - XUIControlSpacing;
}

void FillDown(XUIWindow* window, XUIRect const& area, int32_t top, int32_t bottom)
{
    // When the rows already reach past bottom, the height becomes 0 rather than negative.
    window->SetBounds(XUIRect(area.left, top, area.right, std::max(top, bottom)));
}
