#pragma once
// Filling with a system colour, for the rules and outlines of the
// self-drawn controls.

#include "xuirect.h"
#include "xuiwindow.h"

// Fills rect with system colour colorIndex (as for GetSysColor) in the
// window's current DC; nothing without a DC or for an empty rectangle.
void XUIFillSysColor(XUIWindow* window, XUIRect const& rect, int colorIndex);
