// The toolkit's colour triples.

#include "xuicolors.h"

#include "wcegdi.h"

XUIColors XUIColors::Default = {0, 0, 0xFFFFFF};
XUIColors XUIColors::Inverse = {0xFFFFFF, 0xFFFFFF, 0};
XUIColors XUIColors::Selected = {0xFFFFFF, 0xFFFFFF, 0};
// XUIRGB puts blue in the high byte: 180 gives 0xB40000.
XUIColors XUIColors::Link = {XUIRGB(0, 0, 180), XUIRGB(0, 0, 180), 0xFFFFFF};
XUIColors XUIColors::Alert = {XUIRGB(180, 0, 0), XUIRGB(180, 0, 0), 0xFFFFFF};

void XUIColors::InitColors()
{
    // GetSysColor uses the same byte order as XUIRGB, so its values are stored unconverted.
    uint32_t const buttonText = GetSysColor(COLOR_BTNTEXT);
    uint32_t const window = GetSysColor(COLOR_WINDOW);
    uint32_t const highlight = GetSysColor(COLOR_HIGHLIGHT);
    uint32_t const highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // The triples are overwritten in place, so pointers to them, such as a column's &Default, see
    // the new colours.
    Default = {buttonText, buttonText, window};
    Inverse = {window, window, buttonText};
    Selected = {highlightText, highlightText, highlight};
    Link = {XUIRGB(0, 0, 180), XUIRGB(0, 0, 180), window};
    Alert = {XUIRGB(180, 0, 0), XUIRGB(180, 0, 0), window};
}
