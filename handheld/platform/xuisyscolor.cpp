// Filling with a system colour.

#include "xuisyscolor.h"

#include "wcegdi.h"

void XUIFillSysColor(XUIWindow* window, XUIRect const& rect, int colorIndex)
{
    if (window->DC() == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    HBRUSH brush = CreateSolidBrush(GetSysColor(colorIndex));
    RECT const r = rect.ToRECT();
    ::FillRect(window->DC(), &r, brush);
    // GDI objects are not freed by scope; the early return above comes before the brush exists, so
    // it leaks nothing.
    DeleteObject(brush);
}
