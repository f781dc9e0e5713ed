// Layout metrics, doubled once on large screens.

#include "xuimetrics.h"

#include "wcekernel.h"
#include "xsystem.h"

// Keeps the layout metrics as writable globals and recomputes them from a table of pointers and
// unscaled values. The initial values here serve only until XUIInitHiRes overwrites them, so a
// changed default must change in the table too.
bool XUILargeScreen = false;
int32_t XUIDialogMargin = 5;
int32_t XUIControlSpacing = 2;
int32_t XUIControlHeight = 20;
int32_t XUIStripHeight = 20;
int32_t XUILabelExtraHeight = 2;
int32_t XUIChooserMarkWidth = 16;
int32_t XUIImageButtonWidth = 21;
int32_t XUIImageButtonHeight = 21;
int32_t XUIDefaultIconWidth = 16;
int32_t XUIDefaultIconHeight = 16;
int32_t XUITabInnerMargin = 5;
int32_t XUITabInnerMarginWide = 8;

namespace {

struct Metric {
    int32_t* value;
    int32_t small;
};

// Every metric and its small-screen value; the strip height is set apart.
Metric const kMetrics[] = {
    {&XUIDialogMargin, 5},      {&XUIControlSpacing, 2},      {&XUIControlHeight, 20},
    {&XUILabelExtraHeight, 2},  {&XUIChooserMarkWidth, 16},   {&XUIImageButtonWidth, 21},
    {&XUIImageButtonHeight, 21}, {&XUIDefaultIconWidth, 16},  {&XUIDefaultIconHeight, 16},
    {&XUITabInnerMargin, 5},    {&XUITabInnerMarginWide, 8},
};

constexpr int32_t kLargeScreenWidth = 480;

}  // namespace

void XUIInitHiRes()
{
    // A width of 480 gives factor 2, 479 gives 1; the control height is then 40 or 20.
    XUILargeScreen = GetSystemMetrics(SM_CXSCREEN) >= kLargeScreenWidth;
    int32_t const factor = XUILargeScreen ? 2 : 1;
    for (Metric const& m : kMetrics)
        *m.value = m.small * factor;
    // The base depends on the device type, which a constant table entry cannot express.
    XUIStripHeight = (XSystem::IsSmartphone() ? 26 : 20) * factor;
}
