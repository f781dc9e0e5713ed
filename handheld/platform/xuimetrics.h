#pragma once
// The layout metrics every dialog and control of the handheld reads: global
// integers that hold their small-screen values until XUIInitHiRes runs, which
// doubles them on a screen at least 480 pixels wide. The strip height is 26
// (52) on a Smartphone.

#include <cstdint>

extern bool XUILargeScreen;
extern int32_t XUIDialogMargin;
extern int32_t XUIControlSpacing;
extern int32_t XUIControlHeight;
extern int32_t XUIStripHeight;
extern int32_t XUILabelExtraHeight;
extern int32_t XUIChooserMarkWidth;
extern int32_t XUIImageButtonWidth;
extern int32_t XUIImageButtonHeight;
extern int32_t XUIDefaultIconWidth;
extern int32_t XUIDefaultIconHeight;
// The tab bar's inner margin, and the wider one of a tab bar with flag 0x400.
extern int32_t XUITabInnerMargin;
extern int32_t XUITabInnerMarginWide;
// A layout size that stays the same on every screen (the game view, the
// Dial Number dialog).
constexpr int32_t XUIFixedLayoutSize = 80;

// Sets the large-screen flag and the metrics from the device's screen width
// and type. Each call starts again from the small-screen values, so running
// it twice doubles nothing twice.
void XUIInitHiRes();
