#ifndef WCERESOURCE_H
#define WCERESOURCE_H

// The program's resource tables: dialog templates, strings, and the PNG
// files of its bitmaps and icons, as C++ tables the program hands over when
// WinMain starts (never from a static initialiser), kept by the running
// device until it stops.

#include <string>
#include <vector>

#include "wcetypes.h"

// Dialog units: 4 across are 6 pixels and 8 down are 12 on the 240 × 320
// screens, twice that on the 480 × 640 ones.
//
// One control of a dialog: its class, id, style, text and rectangle in
// dialog units (left, top, width, height). The id -1 may repeat (labels
// that are never asked for); any other id is one control's alone.
struct WCEDialogItem {
    WCHAR const* className;
    int id;
    DWORD style;
    WCHAR const* text;
    int x;
    int y;
    int cx;
    int cy;
    DWORD exStyle = 0;
};

// A dialog: id, style, title and rectangle in dialog units, then its items
// in order (the first lies on top). A WS_CHILD template makes a child of the
// window given when it is created; any other a top-level window owned by it,
// placed relative to the owner's client area.
struct WCEDialogTemplate {
    WORD id;
    DWORD style;
    WCHAR const* title;
    int x;
    int y;
    int cx;
    int cy;
    std::vector<WCEDialogItem> items;
    DWORD exStyle = 0;
};

// Copies the template into the device's table, replacing one of the same id.
// Classes are looked up only when a dialog is made. Fails (FALSE,
// ERROR_INVALID_PARAMETER) without a running device.
BOOL WCEAddDialogTemplate(WCEDialogTemplate const& dialog);
// Adds (or replaces) a string of the string table.
BOOL WCEAddString(UINT id, WCHAR const* text);
// Names the host PNG file of a bitmap or icon resource id (LoadBitmap,
// LoadImage, LoadIcon read it when asked).
BOOL WCEAddBitmap(WORD id, std::string const& pngFile);
BOOL WCEAddIcon(WORD id, std::string const& pngFile);

// Copies string id into target (at most capacity - 1 units and the
// terminator) and answers the units copied; with capacity 0, target is taken
// as a WCHAR const** that receives the device's own terminated copy, and the
// whole length is answered. An unknown id answers 0 with
// ERROR_RESOURCE_NAME_NOT_FOUND.
int LoadString(HINSTANCE instance, UINT id, WCHAR* target, int capacity);

#endif
