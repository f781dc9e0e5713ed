#ifndef WCEGDI_H
#define WCEGDI_H

// Drawing: device contexts over the windows' retained RGB32 surfaces and over
// bitmaps, pens, brushes, fonts, rectangle clip regions, lines, fills, 3-D
// edges, blits, DIB sections, icons and text. Text is DejaVu Sans through
// FreeType: bold from weight 600, the oblique face for italics, unhinted
// advances rounded per glyph, no kerning.
//
// Colours are COLORREF values: red in bits 0-7, green 8-15, blue 16-23.

#include "wcetypes.h"

typedef DWORD COLORREF;
typedef void* HGDIOBJ;
typedef struct WCEDCTag* HDC;
typedef struct WCEPenTag* HPEN;
typedef struct WCEFontTag* HFONT;
typedef struct WCEBitmapTag* HBITMAP;
typedef struct WCERegionTag* HRGN;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// Right and bottom are exclusive.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(RECT const* rect);
BOOL PtInRect(RECT const* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
// False (and an empty result) when the two do not overlap.
BOOL IntersectRect(RECT* result, RECT const* a, RECT const* b);
BOOL UnionRect(RECT* result, RECT const* a, RECT const* b);

// --- System colours (a table of the device profile) ---
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_STATIC = 25;
constexpr int COLOR_STATICTEXT = 26;
constexpr int COLOR_COUNT = 27;
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// --- Objects ---
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
// Stock objects are never deleted (DeleteObject answers TRUE and keeps them).
HGDIOBJ GetStockObject(int index);
HBRUSH CreateSolidBrush(COLORREF colour);
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
HPEN CreatePen(int style, int width, COLORREF colour);
// Fails (FALSE, ERROR_INVALID_HANDLE) for an object still selected into a DC.
BOOL DeleteObject(HGDIOBJ object);
// Answers the previously selected object of that kind; for a region, the
// clip's kind (SIMPLEREGION, NULLREGION) or ERROR.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
// The object of that kind selected into the DC.
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

struct LOGFONT {
    LONG lfHeight;  // pixels; 0 the system font's size; the sign is ignored
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;  // 600 and above draw bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[32];
};
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
// Every face name draws DejaVu Sans.
HFONT CreateFontIndirect(LOGFONT const* font);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};
// A font gives its LOGFONT, a bitmap its BITMAP; answers the bytes written.
int GetObject(HGDIOBJ object, int size, void* target);

// --- Device contexts ---
// A window's DC draws into the window's surface; a null window gives a DC
// for measuring whose drawing goes nowhere.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// A memory DC, drawing into the bitmap selected into it (1×1 at first).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// 32 bits per pixel, white.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
int SetBkMode(HDC dc, int mode);

// Clip regions are rectangles.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// A null region removes the clip.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* rect);

// --- Drawing ---
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
// CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC dc, int x, int y);
int FillRect(HDC dc, RECT const* rect, HBRUSH brush);
// Outline with the pen, inside filled with the brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// From the current position to (x, y), the end point excluded.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, POINT const* points, int count);

constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_RECT = 0xF;
constexpr UINT BF_MIDDLE = 0x800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
// The two-pixel 3-D frame: outer ring light on top and left (3-D light, or
// button highlight when soft) and dark shadow on the bottom and right, inner
// ring button highlight (3-D light when soft) and button shadow; raised
// swaps to sunken by exchanging the sides.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);

// --- Bitmaps and blits ---
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: the bottom row first
    WORD biPlanes;
    WORD biBitCount;  // 24 or 32
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
// Rows are padded to 4 bytes. More than 16 million pixels, or a byte size
// that overflows, fail with ERROR_NOT_ENOUGH_MEMORY.
HBITMAP CreateDIBSection(HDC dc, BITMAPINFO const* info, UINT usage, void** bits, HANDLE section, DWORD offset);

constexpr DWORD SRCCOPY = 0x00CC0020;
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// Nearest pixel.
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
// StretchBlt that skips the source pixels of the key colour.
BOOL TransparentImage(HDC target, int x, int y, int width, int height, HANDLE source, int sourceX, int sourceY,
                      int sourceWidth, int sourceHeight, COLORREF transparent);

// --- Resources: bitmaps and icons are PNG files of a table id → file ---
// (WCEDriver::AddBitmapResource, AddIconResource). An id without a file
// fails with ERROR_RESOURCE_NAME_NOT_FOUND.
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
inline WCHAR const* MAKEINTRESOURCE(int id)
{
    return reinterpret_cast<WCHAR const*>(uintptr_t(WORD(id)));
}
HBITMAP LoadBitmap(HINSTANCE instance, WCHAR const* name);
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
// An icon is scaled to width × height (0: its own size); a bitmap keeps its
// size.
HANDLE LoadImage(HINSTANCE instance, WCHAR const* name, UINT type, int width, int height, UINT flags);
HICON LoadIcon(HINSTANCE instance, WCHAR const* name);
constexpr UINT DI_NORMAL = 3;
// Alpha-blended; width and height 0 draw the icon at its size.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);

// --- Text ---
struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// The width is the sum of the characters' rounded advances, the height the
// font's line height whatever the text.
BOOL GetTextExtentPoint32(HDC dc, WCHAR const* text, int count, SIZE* size);
// fit (optional): the longest prefix whose width is within maxExtent;
// widths (optional): the width of each prefix, for all count characters.
BOOL GetTextExtentExPoint(HDC dc, WCHAR const* text, int count, int maxExtent, int* fit, int* widths,
                          SIZE* size);
constexpr UINT ETO_OPAQUE = 0x2;
constexpr UINT ETO_CLIPPED = 0x4;
// (x, y) is the top-left of the text's cell. ETO_OPAQUE fills rect (or, with
// rect null, the cell) with the background colour; ETO_CLIPPED clips to rect.
// With the background mode OPAQUE the cell is filled as well. spacing
// (optional) gives each character's advance. Lone surrogates draw as U+FFFD.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, RECT const* rect, WCHAR const* text, UINT count,
                int const* spacing);

#endif
