// Window classes, windows and the posted-message queue.

#include <algorithm>

#include "wceinternal.h"

namespace {

uintptr_t g_nextWindow = 0x10000;

wce::Window* WindowOf(HWND handle)
{
    wce::Device* device = wce::CurrentDevice();
    if (device && handle) {
        for (auto& w : device->windows)
            if (w->handle == handle)
                return w.get();
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> result;
    if (wce::Device* device = wce::CurrentDevice())
        for (auto& w : device->windows)
            if (w->parent == nullptr)
                result.push_back(w->handle);
    return result;
}

bool Wanted(MSG const& m, HWND window, UINT first, UINT last)
{
    if (window && m.hwnd != window)
        return false;
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

// Takes (or copies) the first wanted message of the queue.
bool Take(wce::Device& device, MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    for (auto it = device.queue.begin(); it != device.queue.end(); ++it) {
        if (!Wanted(*it, window, first, last))
            continue;
        *message = *it;
        if (remove & PM_REMOVE)
            device.queue.erase(it);
        return true;
    }
    return false;
}

}  // namespace

namespace wce {

void BroadcastDeviceChange(WPARAM event)
{
    DEV_BROADCAST_HDR header{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_VOLUME, 0};
    for (HWND w : TopLevelWindows())
        if (IsWindow(w))
            SendMessage(w, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&header));
}

void ClearWindows(Device& device)
{
    device.windows.clear();
    device.classes.clear();
    std::lock_guard<std::mutex> lock(StateMutex());
    device.queue.clear();
}

}  // namespace wce

ATOM RegisterClass(WNDCLASS const* windowClass)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr || windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string name(windowClass->lpszClassName);
    for (auto& c : device->classes)
        if (wce::EqualsNoCase(c->name, name)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    auto c = std::make_unique<wce::WindowClass>();
    c->name = name;
    c->info = *windowClass;
    c->info.lpszClassName = nullptr;  // the copy of the name is ours
    c->info.lpszMenuName = nullptr;
    device->classes.push_back(std::move(c));
    return ATOM(0xC000 + device->classes.size());
}

HWND CreateWindowEx(DWORD exStyle, WCHAR const* className, WCHAR const* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr || className == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (parent && !IsWindow(parent))
        return nullptr;
    wce::WindowClass const* windowClass = nullptr;
    for (auto& c : device->classes)
        if (wce::EqualsNoCase(c->name, className))
            windowClass = c.get();
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto w = std::make_unique<wce::Window>();
    w->handle = reinterpret_cast<HWND>(g_nextWindow);
    g_nextWindow += 4;
    w->windowClass = windowClass;
    w->title = wce::Text(title);
    w->style = style;
    w->parent = parent;
    w->visible = (style & WS_VISIBLE) != 0;
    bool const fullScreen = parent == nullptr && (x == CW_USEDEFAULT || width == CW_USEDEFAULT);
    w->x = fullScreen || x == CW_USEDEFAULT ? 0 : x;
    w->y = fullScreen || y == CW_USEDEFAULT ? 0 : y;
    w->width = fullScreen || width == CW_USEDEFAULT ? GetSystemMetrics(SM_CXSCREEN) : width;
    w->height = fullScreen || height == CW_USEDEFAULT ? GetSystemMetrics(SM_CYSCREEN) : height;
    HWND const handle = w->handle;
    device->windows.push_back(std::move(w));

    CREATESTRUCT create{param, instance, menu, parent, 0, 0, 0, 0, LONG(style), title, className, exStyle};
    wce::Window const* made = WindowOf(handle);
    create.x = made->x;
    create.y = made->y;
    create.cx = made->width;
    create.cy = made->height;
    if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return IsWindow(handle) ? handle : nullptr;
}

BOOL ShowWindow(HWND window, int command)
{
    wce::Window* w = WindowOf(window);
    if (w == nullptr)
        return FALSE;
    bool const wasVisible = w->visible;
    w->visible = command != SW_HIDE;
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    return WindowOf(window) ? TRUE : FALSE;
}

BOOL IsWindow(HWND window)
{
    wce::Device* device = wce::CurrentDevice();
    if (device && window)
        for (auto& w : device->windows)
            if (w->handle == window)
                return TRUE;
    return FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    wce::Window* w = WindowOf(window);
    return w && w->visible ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window)
{
    if (WindowOf(window) == nullptr)
        return FALSE;
    SendMessage(window, WM_DESTROY, 0, 0);
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        return TRUE;
    std::vector<HWND> children;
    for (auto& w : device->windows)
        if (w->parent == window)
            children.push_back(w->handle);
    for (HWND child : children)
        if (IsWindow(child))
            DestroyWindow(child);
    auto& windows = device->windows;
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [window](std::unique_ptr<wce::Window> const& w) { return w->handle == window; }),
                  windows.end());
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    auto& queue = device->queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(), [window](MSG const& m) { return m.hwnd == window; }),
                queue.end());
    return TRUE;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr || (window && !IsWindow(window))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{window, message, wParam, lParam, GetTickCount(), {0, 0}};
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    device->queue.push_back(m);
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    wce::Window* w = WindowOf(window);
    if (w == nullptr)
        return 0;
    return w->windowClass->info.lpfnWndProc(window, message, wParam, lParam);
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr || message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (Take(*device, message, window, first, last, remove))
        return TRUE;
    if (device->closeAtIdle && !device->closedAtIdle) {
        // A headless run without a script ends at its first idle moment.
        device->closedAtIdle = true;
        for (HWND w : TopLevelWindows())
            PostMessage(w, WM_CLOSE, 0, 0);
        if (Take(*device, message, window, first, last, remove))
            return TRUE;
    }
    bool const quitWanted = (first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last);
    if (device->quitPosted && window == nullptr && quitWanted) {
        *message = MSG{nullptr, WM_QUIT, WPARAM(device->quitCode), 0, GetTickCount(), {0, 0}};
        if (remove & PM_REMOVE)
            device->quitPosted = false;
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(MSG const*)
{
    return FALSE;  // no key messages yet, so nothing to translate
}

LRESULT DispatchMessage(MSG const* message)
{
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode)
{
    if (wce::Device* device = wce::CurrentDevice()) {
        device->quitPosted = true;
        device->quitCode = exitCode;
    }
}
