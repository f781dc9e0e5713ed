#pragma once
// Layout helpers shared by the device dialogs: rows of a label and its
// control down the client area, the buttons along its bottom. The dialog
// area, the soft-key bars and the resource helper are DialogWindow's
// (dialogwindow.h).

#include <cstdint>

#include "xuirect.h"

class XUIWindow;
class XUILabel;

// Lays n rows out from top: labels[i] (may be null: the control takes the
// whole width) right-aligned as wide as the widest label, controls[i] to the
// right edge. Answers the top of the next row.
int32_t LayOutRows(XUIRect const& area, int32_t top, XUILabel* const* labels, XUIWindow* const* controls,
                   int32_t n);

// Places the OK (and Cancel, when given) buttons along the area's bottom;
// answers the top of the button row.
int32_t LayOutButtons(XUIRect const& area, XUIWindow* ok, XUIWindow* cancel);

// Places the buttons along the area's bottom when ok is shown; answers the
// bottom of the room left above them (the area's bottom when hidden).
int32_t LayOutShownButtons(XUIRect const& area, XUIWindow* ok, XUIWindow* cancel);

// window fills the area's width from top down to bottom (no higher than 0).
void FillDown(XUIWindow* window, XUIRect const& area, int32_t top, int32_t bottom);
