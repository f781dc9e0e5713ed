#ifndef WCEUSER_H
#define WCEUSER_H

// Windows and the message queue: window classes, top-level and child windows
// with their words, one posted-message queue for the UI thread with paint,
// quit and timer messages made when the queue is asked, focus, capture, the
// key state, and the painting calls. Messages are sent by calling the window
// procedure directly.
//
// Order of PeekMessage: posted messages (input included) in order, then a
// posted quit, then WM_PAINT for the first window (in creation order) that
// is shown and has something to paint, then WM_TIMER for the first timer due.
// Handles are never reused; a destroyed window's handle fails everywhere
// with ERROR_INVALID_WINDOW_HANDLE.

#include "wcegdi.h"
#include "wcetypes.h"

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    WCHAR const* lpszMenuName;
    WCHAR const* lpszClassName;
};

// What WM_CREATE's lParam points to.
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    WCHAR const* lpszName;
    WCHAR const* lpszClass;
    DWORD dwExStyle;
};

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;  // 273
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;  // never sent: taps are never paired
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_DEVICECHANGE = 0x0219;  // 537
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_USER = 0x0400;

// WM_DEVICECHANGE: wParam is the event, lParam points to the header.
constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_VOLUME = 2;
struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr int CW_USEDEFAULT = int(0x80000000u);
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// Message parameter halves; coordinates in lParam are signed 16-bit.
constexpr WORD LOWORD(uintptr_t value) { return WORD(value & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t value) { return WORD((value >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int low, int high) { return LPARAM(DWORD(WORD(low)) | (DWORD(WORD(high)) << 16)); }
constexpr WPARAM MAKEWPARAM(int low, int high) { return WPARAM(DWORD(WORD(low)) | (DWORD(WORD(high)) << 16)); }
constexpr int GET_X_LPARAM(LPARAM value) { return int16_t(LOWORD(uintptr_t(value))); }
constexpr int GET_Y_LPARAM(LPARAM value) { return int16_t(HIWORD(uintptr_t(value))); }
constexpr WPARAM MK_LBUTTON = 0x1;

// --- Classes and windows ---
// Fails with ERROR_CLASS_ALREADY_EXISTS for a name (compared without regard to
// ASCII case) registered before.
ATOM RegisterClass(WNDCLASS const* windowClass);
// A parent given without WS_CHILD makes the new window a top-level window
// owned by the parent's top-level window: it lies above its owner, dies with it, and GetParent answers
// the owner. Sends WM_CREATE; a procedure answering -1 ends the creation, and the call
// fails. CW_USEDEFAULT places a top-level window over the whole screen. A
// child's menu argument is its control id. An unknown class fails with
// ERROR_CANNOT_FIND_WND_CLASS. A window created visible is invalidated whole.
HWND CreateWindowEx(DWORD exStyle, WCHAR const* className, WCHAR const* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
inline HWND CreateWindow(WCHAR const* className, WCHAR const* title, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, instance, param);
}
// Sends WM_DESTROY to the window, then destroys its children the same way;
// messages still queued for them are dropped (their discard hooks run).
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
// The first top-level window of that class and title (either may be null).
HWND FindWindow(WCHAR const* className, WCHAR const* title);
// Raises the window's top-level window and makes it the active one: the
// window that was active gets WM_ACTIVATE (WA_INACTIVE, the new one), the new
// one WM_ACTIVATE (WA_ACTIVE, the old one). Nothing else activates a window
// but a modal dialog's run.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
BOOL SetForegroundWindow(HWND window);

// Window words (pointer-sized).
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
// Answers the previous value (the old procedure for GWLP_WNDPROC). An index
// from 0 up names a pointer-sized word of the class's extra window bytes.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND window, int index);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_SHOWWINDOW only when the visibility changes; showing invalidates
// the window whole. Answers whether it was visible.
BOOL ShowWindow(HWND window, int command);
// Whether the window and all its ancestors are visible.
BOOL IsWindowVisible(HWND window);
// Sends WM_ENABLE only on a change. Answers whether it was disabled.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Geometry: a child's rectangle is in its parent's client coordinates; a
// window has no frame, so its client area is its whole rectangle. A change of
// size sends WM_SIZE (lParam: width, height) and invalidates the window.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
constexpr UINT SWP_NOSIZE = 0x1;
constexpr UINT SWP_NOMOVE = 0x2;
constexpr UINT SWP_NOZORDER = 0x4;
constexpr UINT SWP_NOACTIVATE = 0x10;
constexpr UINT SWP_SHOWWINDOW = 0x40;
constexpr UINT SWP_HIDEWINDOW = 0x80;
// Unless SWP_NOZORDER, after places the window: HWND_TOP, HWND_BOTTOM,
// HWND_TOPMOST (above every window that is not topmost; for a child the same
// as HWND_TOP), HWND_NOTOPMOST, or a sibling it then lies just below. Owned
// windows stay above their owner (raising an owned window raises its owner).
#define HWND_TOP (reinterpret_cast<HWND>(intptr_t(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(intptr_t(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(intptr_t(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(intptr_t(-2)))
BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// A null window stands for the screen.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// Text (through WM_SETTEXT and WM_GETTEXT). A copy never passes capacity
// units, the terminator included.
BOOL SetWindowText(HWND window, WCHAR const* text);
int GetWindowText(HWND window, WCHAR* target, int capacity);
int GetWindowTextLength(HWND window);

// Handles WM_CLOSE (destroys the window), WM_PAINT (validates), WM_ERASEBKGND
// (fills the paint area with the class brush, answers 1) and the text
// messages; a message with a discard hook runs it; everything else answers 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- Queue ---
// A null window posts a message for the thread. A dead window fails with
// ERROR_INVALID_WINDOW_HANDLE and queues nothing.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Never waits; window and the range (0, 0 for all) filter what is taken.
// An unfiltered look that finds nothing is the loop's idle moment: it runs
// the next function queued by WCEDriver::WhenIdle, or, in a headless run
// without a script, closes every top-level window once; then looks again.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// A key-down of a key that types a character puts WM_CHAR first in the queue.
BOOL TranslateMessage(MSG const* message);
LRESULT DispatchMessage(MSG const* message);
void PostQuitMessage(int exitCode);

// What frees a posted message's payload when the message is never handled:
// its window died before it was taken, the device ended, or it reached
// DefWindowProc. One hook per message number; null removes it.
typedef void (*WCEDiscardHook)(UINT message, WPARAM wParam, LPARAM lParam);
void WCESetDiscardHook(UINT message, WCEDiscardHook hook);

// --- Timers ---
// WM_TIMER comes when the queue holds nothing else and the timer is due;
// ticks that were missed come as one. Answers the id.
typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// --- Painting ---
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
// The update area is the rectangle around everything invalidated; null means
// the whole window.
BOOL InvalidateRect(HWND window, RECT const* rect, BOOL erase);
BOOL ValidateRect(HWND window, RECT const* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the window is shown and has something to paint.
BOOL UpdateWindow(HWND window);
// Sends WM_ERASEBKGND when asked, validates the window and answers a DC
// clipped to the update area.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, PAINTSTRUCT const* paint);

// --- Focus, capture and keys ---
// Sends WM_KILLFOCUS to the window losing the focus, then WM_SETFOCUS to the
// one gaining it. Answers the previous focus window.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Hot keys: while a key is registered, pressing it posts WM_HOTKEY to the
// window instead of key messages (wParam the id, lParam the registered
// modifiers with MOD_KEYUP on release in the low word, the key in the high
// word), whatever modifiers are down. A key belongs to one window at a time.
constexpr UINT MOD_ALT = 0x1;
constexpr UINT MOD_CONTROL = 0x2;
constexpr UINT MOD_SHIFT = 0x4;
constexpr UINT MOD_WIN = 0x8;
constexpr UINT MOD_KEYUP = 0x1000;
constexpr DWORD ERROR_HOTKEY_ALREADY_REGISTERED = 1409;
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key);
BOOL UnregisterHotKey(HWND window, int id);
// A message number (0xC000-0xFFFF) for a name, the same for the same name
// (compared without regard to ASCII case) on this device.
UINT RegisterWindowMessage(WCHAR const* name);

constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_DELETE = 46;
constexpr int VK_LSHIFT = 160;
constexpr int VK_RSHIFT = 161;
constexpr int VK_LCONTROL = 162;
constexpr int VK_RCONTROL = 163;
// The high bit (0x8000 as a 16-bit value, so negative) is set while the key
// is down. Both calls answer the driver's present key state.
int16_t GetKeyState(int key);
int16_t GetAsyncKeyState(int key);

// Accelerator tables: the program holds none, so loading one fails with
// ERROR_RESOURCE_NAME_NOT_FOUND and no message is ever translated.
typedef struct WCEAcceleratorTag* HACCEL;
HACCEL LoadAccelerators(HINSTANCE instance, WCHAR const* name);
int TranslateAccelerator(HWND window, HACCEL table, MSG const* message);

#endif
