#ifndef WCECOMBOBOX_H
#define WCECOMBOBOX_H

// The combo box "COMBOBOX" in its drop-down-list form: a one-line field
// showing the selected entry, with its list in a "ComboLBox" popup.
//
// The height a combo box is given (at creation or by a move) is its list's
// room: the box itself keeps one line (the text height and two edges), and
// the list opens below it, as high as its entries need (the text height each
// and 2) within that room. A tap on the box opens the list (CBN_DROPDOWN);
// the focus stays on the box, which then takes Up and Down (each a
// CBN_SELCHANGE) and no other key. A tap on an entry selects it
// (CBN_SELCHANGE when it changed), then CBN_SELENDOK and CBN_CLOSEUP; a tap
// outside, or the focus moving away, closes with CBN_SELENDCANCEL and
// CBN_CLOSEUP. A combo box destroyed
// while its list is open closes it without a word. Notifications are
// WM_COMMAND to the parent (the id below the code above, lParam the box).

#include "wceuser.h"

constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr LRESULT CB_ERR = -1;
constexpr UINT CB_ADDSTRING = 0x0143;     // lParam the text; answers its index
constexpr UINT CB_DELETESTRING = 0x0144;  // answers the count left
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;     // wParam the index, lParam a buffer large enough
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;  // wParam the index (-1 appends)
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;    // wParam the index to search after (-1 all), lParam a prefix
constexpr UINT CB_SELECTSTRING = 0x014D;
// wParam the index; -1 (or one out of range, which answers CB_ERR) clears
// the selection.
constexpr UINT CB_SETCURSEL = 0x014E;
// wParam TRUE opens the list, FALSE closes it as a choice (CBN_SELENDOK).
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;  // without regard to case
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

struct COMBOBOXINFO {
    DWORD cbSize;  // sizeof(COMBOBOXINFO)
    RECT rcItem;   // the text area, in the box's client coordinates
    RECT rcButton;
    DWORD stateButton;
    HWND hwndCombo;
    HWND hwndItem;  // the box itself (no edit in this form)
    HWND hwndList;  // the "ComboLBox" popup, shown while the list is open
};
BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info);

#endif
