#ifndef WCEDATEPICKER_H
#define WCEDATEPICKER_H

// The date picker "SysDateTimePick32" and its month calendar
// "SysMonthCal32", which exist once InitCommonControlsEx asks for the date
// classes.
//
// The picker shows its date in the locale's short date format (the long one
// with DTS_LONGDATEFORMAT); the format's fields are its parts, the first
// current. Left and Right move the current part; Up and Down change it by
// one: a day within its month, a month within its year (a day past the new
// month's end becomes its last), a weekday by a day, a year by a year; the
// result is kept in the range. A tap on the arrow at the right edge opens the
// calendar below the picker (above it when there is no room), which then
// takes the picker's keys: Left and Right a day, Up and Down a week, Enter
// picks the date (on its key-down), Escape closes; a tap on a day picks it, a
// tap outside or the focus moving away closes. A date chosen that way notifies the parent with
// WM_NOTIFY DTN_DATETIMECHANGE; opening and closing with DTN_DROPDOWN and
// DTN_CLOSEUP. A date or range set by a message notifies nothing and keeps
// the date in the range. A picker destroyed while its calendar is open closes
// it without a word.

#include "wcegdi.h"
#include "wceuser.h"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
    DWORD dwICC;
};
constexpr DWORD ICC_DATE_CLASSES = 0x100;
// Registers the classes asked for (only the date classes exist); FALSE for a
// wrong size.
BOOL InitCommonControlsEx(INITCOMMONCONTROLSEX const* init);

constexpr UINT WM_NOTIFY = 0x004E;  // wParam the control's id, lParam an NMHDR
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

constexpr DWORD DTS_SHORTDATEFORMAT = 0x0;
constexpr DWORD DTS_LONGDATEFORMAT = 0x4;
constexpr DWORD GDT_VALID = 0;
constexpr WPARAM GDTR_MIN = 0x1;
constexpr WPARAM GDTR_MAX = 0x2;
// lParam a SYSTEMTIME; answers GDT_VALID.
constexpr UINT DTM_GETSYSTEMTIME = 0x1001;
// wParam GDT_VALID, lParam a SYSTEMTIME (a date that does not exist fails).
constexpr UINT DTM_SETSYSTEMTIME = 0x1002;
// lParam two SYSTEMTIMEs (first, last); answers the GDTR_ bits that are set.
constexpr UINT DTM_GETRANGE = 0x1003;
// wParam the GDTR_ bits to set, lParam two SYSTEMTIMEs.
constexpr UINT DTM_SETRANGE = 0x1004;
// The open calendar, or null.
constexpr UINT DTM_GETMONTHCAL = 0x1008;

constexpr UINT DTN_CLOSEUP = UINT(-753);
constexpr UINT DTN_DROPDOWN = UINT(-754);
constexpr UINT DTN_DATETIMECHANGE = UINT(-759);
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;  // GDT_VALID
    SYSTEMTIME st;
};

#endif
