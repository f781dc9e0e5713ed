#ifndef WCEUPDOWN_H
#define WCEUPDOWN_H

// The up-down control "msctls_updown32": two arrows, the upper stepping its
// position one towards the upper end of its range, the lower one towards
// the lower end, kept in the range (or wrapped round with UDS_WRAP). With
// UDS_SETBUDDYINT a step starts from the buddy window's number when its text
// is one, else from the position, and the new value is written to the buddy
// as plain digits (no thousands separator, so a program can read it back as
// a number) only when it differs. An arrow held down steps again after
// 400 ms, then every 100 ms. The range starts as 100 (lower) to 0 (upper),
// as on the device.

#include "wceuser.h"

constexpr DWORD UDS_WRAP = 0x1;
constexpr DWORD UDS_SETBUDDYINT = 0x2;
constexpr DWORD UDS_ALIGNRIGHT = 0x4;  // the buddy gives up its right end to the control
constexpr DWORD UDS_ALIGNLEFT = 0x8;
// lParam: the upper end in the low word, the lower one in the high word
// (signed 16-bit each).
constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
// lParam's low word; answers the previous position.
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
// wParam the buddy; answers the previous one.
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
// wParam the lower end, lParam the upper one.
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
// wParam and lParam point to int (either may be null).
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;  // lParam the position
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

#endif
