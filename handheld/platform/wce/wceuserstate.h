#ifndef WCEUSERSTATE_H
#define WCEUSERSTATE_H

// The layer's own view of windows and drawing: window classes and windows
// with their retained surfaces, timers, the post queue, GDI objects and the
// text faces. Shared by the layer's window and drawing sources only.
//
// Invariants:
// 1. Every window owns one RGB32 surface the size of its rectangle; drawing
//    into a window changes only its own surface, and the screen is composed
//    from the surfaces only when asked (children over and clipped to their
//    parent).
// 2. A window or GDI handle is never given out twice in one process; the
//    tables map live handles only, so a stale one is always refused.
// 3. Ending the device frees every window, object, surface and face and runs
//    the discard hook of every message still queued.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "wcegdi.h"
#include "wceuser.h"

namespace wce {

// Pixels in memory: 32 bits per pixel (blue, green, red, unused: the value
// 0x00RRGGBB) or 24 (blue, green, red), rows stride bytes apart, the first
// row the top one unless bottomUp.
struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    int stride = 0;
    bool bottomUp = false;
    std::vector<uint8_t> bytes;

    uint8_t* Row(int y) { return bytes.data() + size_t(bottomUp ? height - 1 - y : y) * size_t(stride); }
    uint8_t const* Row(int y) const
    {
        return bytes.data() + size_t(bottomUp ? height - 1 - y : y) * size_t(stride);
    }
    // Pixels as COLORREF (0x00BBGGRR); coordinates must lie inside.
    COLORREF Get(int x, int y) const;
    void Set(int x, int y, COLORREF colour);
};

// The row size and the whole size of a surface of that shape; false when it
// is too large (above 16 million pixels or a byte size that overflows).
bool SurfaceSize(int width, int height, int bitsPerPixel, int& stride, size_t& size);
// Resizes a 32-bit top-down surface, keeping the pixels that stay inside;
// new pixels are white.
void ResizeSurface(Surface& surface, int width, int height);

struct WindowClass {
    std::u16string name;
    WNDCLASS info;
};

// What a window class keeps per window beyond the common record (a native
// control's state, a dialog's run); freed with the window.
struct WindowExtra {
    virtual ~WindowExtra() = default;
};

struct Window {
    HWND handle = nullptr;
    int number = 0;  // creation order on this device, for dumps and journals
    WindowClass const* windowClass = nullptr;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    std::u16string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent = nullptr;
    std::vector<HWND> children;  // in creation order: the first lies on top
    HWND owner = nullptr;  // a top-level window's owner: it lies above it and dies with it
    bool topmost = false;  // WS_EX_TOPMOST: above every window that is not
    bool visible = false;
    bool enabled = true;
    bool destroying = false;
    RECT rect{0, 0, 0, 0};  // in the parent's client coordinates (screen for top-level)
    RECT update{0, 0, 0, 0};  // the part to paint; empty when valid
    bool erase = false;
    Surface surface;
    std::vector<LONG_PTR> words;  // the class's extra window words (cbWndExtra)
    std::unique_ptr<WindowExtra> extra;
};

struct HotKey {
    HWND window;
    int id;
    UINT modifiers;
    UINT key;
};

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    DWORD due;
};

// A GDI object behind a handle.
struct GdiObject {
    enum class Kind { Brush, Pen, Font, Bitmap, Region };
    explicit GdiObject(Kind k) : kind(k) {}
    Kind kind;
    bool stock = false;
    COLORREF colour = 0;
    int penStyle = 0;
    int penWidth = 1;
    bool nullBrush = false;
    LOGFONT font{};
    Surface bitmap;
    RECT region{0, 0, 0, 0};
    HDC selectedInto = nullptr;
};

struct DeviceContext {
    HWND window = nullptr;   // a window's DC
    bool memory = false;     // a memory DC drawing into its bitmap
    bool painting = false;   // made by BeginPaint
    RECT paintClip{0, 0, 0, 0};
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ ownBitmap = nullptr;  // a memory DC's first 1×1 bitmap, freed with it
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    bool hasClip = false;
    RECT clip{0, 0, 0, 0};
    COLORREF textColour = 0x000000;
    COLORREF backColour = 0xFFFFFF;
    int backMode = OPAQUE;
    POINT position{0, 0};
};

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first
};

// A dialog template as registered: the program's table copied.
struct DialogItemResource {
    std::u16string className;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    RECT rect{0, 0, 0, 0};  // left, top, width, height in dialog units
};
struct DialogResource {
    WORD id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string title;
    RECT rect{0, 0, 0, 0};  // left, top, width, height in dialog units
    std::vector<DialogItemResource> items;
};

struct Fonts;  // FreeType state (wcefont.cpp)
struct FontsDeleter {
    void operator()(Fonts* fonts) const;
};

struct UserState {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<std::unique_ptr<Window>> windows;  // in creation order
    std::vector<HWND> topLevel;  // the top-level windows' z-order, bottom first
    HWND active = nullptr;
    std::unordered_map<uintptr_t, Window*> byHandle;
    int windowCount = 0;
    std::deque<MSG> queue;  // guarded by StateMutex()
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    HWND focus = nullptr;
    HWND capture = nullptr;
    BYTE keys[256] = {};
    std::vector<HotKey> hotKeys;
    std::vector<std::u16string> registeredMessages;  // index i is 0xC000 + i
    std::map<UINT, WCEDiscardHook> discardHooks;

    std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
    std::unordered_map<uintptr_t, std::unique_ptr<DeviceContext>> dcs;
    std::unordered_map<uintptr_t, std::unique_ptr<Icon>> icons;
    std::map<int, HGDIOBJ> stockObjects;
    std::map<WORD, std::string> bitmapResources;  // id → PNG file
    std::map<WORD, std::string> iconResources;
    std::vector<std::string> textJournal;
    std::map<WORD, DialogResource> dialogs;
    std::map<UINT, std::u16string> strings;
    std::deque<std::function<void()>> idleQueue;  // WCEDriver::WhenIdle
    std::unique_ptr<Fonts, FontsDeleter> fonts;
};

// The running device's window state, or null (ERROR_INVALID_PARAMETER set).
UserState* User();
// The live window of a handle, else null with ERROR_INVALID_WINDOW_HANDLE set.
Window* FindWindowOf(HWND handle);
// The window's rectangle in screen coordinates.
RECT ScreenRect(Window const& window);
// Whether the window and every ancestor are visible.
bool ShownOnScreen(Window const& window);
// Runs the discard hook of a message that will never be handled.
void Discard(UserState& user, MSG const& message);

// The object of a live GDI handle of that kind, else null with
// ERROR_INVALID_HANDLE set.
GdiObject* FindGdiObject(HGDIOBJ handle, GdiObject::Kind kind);
DeviceContext* FindDC(HDC dc);
// The surface a DC draws into and its clip in that surface's coordinates;
// null when the DC draws nowhere.
Surface* Target(DeviceContext& dc, RECT& clip);
COLORREF SystemColour(int index);
// Fills a rectangle of the DC with a colour, clipped.
void FillSolid(DeviceContext& dc, RECT const& rect, COLORREF colour);
// Frees the GDI objects, DCs, icons and faces of a stopping device.
void ClearGdi(UserState& user);

// Text in a DC's font (wcefont.cpp).
bool MeasureText(DeviceContext& dc, std::u16string const& text, std::vector<int>* advances, SIZE& size);
// Draws text with its cell's top-left at (x, y): clipped to clipTo (when
// given), fill (when given) and, with fillCell, the text's cell filled with
// the background colour first; glyphs never leave what was filled. Records
// the text in the journal.
bool DrawText(DeviceContext& dc, int x, int y, RECT const* clipTo, RECT const* fill, bool fillCell,
              std::u16string const& text, int const* spacing);
int SystemFontPixels();

// Text in double quotes for dumps and journals (UTF-8; quotes, backslashes
// and line breaks escaped, so one entry stays one line).
std::string QuotedText(std::u16string const& text);

// PNG (wcepng.cpp): 0xAARRGGBB pixels, top row first.
bool ReadPng(std::string const& path, int& width, int& height, std::vector<uint32_t>& argb);
bool WritePng(std::string const& path, int width, int height, std::vector<uint32_t> const& argb);

// PeekMessage without the idle moment (the driver's own runs of the queue).
bool PeekQueued(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// The idle moment of a program's or a modal loop (wceidle.cpp): runs the
// first function queued by WCEDriver::WhenIdle, else the first close of a
// headless run; false when there was nothing to run.
bool RunIdleMoment();
// Restores the z-order rules after a change of user.topLevel: topmost
// windows above the others, each owned window above its owner.
void ArrangeTopLevel(UserState& user);
// WM_GETTEXT's answer for a window's text: at most capacity - 1 units and
// the terminator copied to target.
LRESULT GetTextAnswer(std::u16string const& text, WPARAM capacity, LPARAM target);
// Posts WM_CLOSE to every top-level window, the top one first.
void CloseTopLevelWindows();
// Registers the native control and dialog classes (wcecontrol.cpp), once
// the device runs.
void RegisterSystemClasses();

// Composes the screen: the visible windows' surfaces, bottom to top.
std::vector<uint32_t> ComposeScreen(int& width, int& height);
// Moves the fake clock by milliseconds, stopping at every timer due on the
// way to run the queue there.
void AdvanceTimers(DWORD milliseconds);
// Dispatches until the queue is empty; throws WCEDeviceError after 10,000
// dispatches. Answers the number dispatched.
int RunQueue();

}  // namespace wce

#endif
