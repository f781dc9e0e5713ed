// Window classes, windows, the posted-message queue, timers, painting, focus,
// capture and the key state.

#include <algorithm>

#include "wceinternal.h"

namespace {

// Handles are plain numbers going up by 4, not addresses. ClearWindows does not reset the counter,
// so a stale handle does not match a newer window. Bit 0 is clear in each handle, which
// SetForegroundWindow depends on when it masks that bit off.
uintptr_t g_nextWindow = 0x10000;

// A window filter matches that window alone, not its children, and a null one lets all windows
// through, including messages posted without a window. A range of 0 to 0 means no range.
bool Wanted(MSG const& m, HWND window, UINT first, UINT last)
{
    if (window && m.hwnd != window)
        return false;
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

// The same range rule for messages that PeekQueued makes up itself and that are not in the queue.
bool RangeWanted(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Takes (or copies) the first wanted message of the queue.
bool Take(wce::UserState& user, MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    // The queue is touched only under this mutex; PostMessage, TranslateMessage and DropQueued
    // take it too.
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    for (auto it = user.queue.begin(); it != user.queue.end(); ++it) {
        if (!Wanted(*it, window, first, last))
            continue;
        *message = *it;
        // Erasing invalidates the iterator, so the loop must end right after it.
        if (remove & PM_REMOVE)
            user.queue.erase(it);
        return true;
    }
    return false;
}

// Top first.
std::vector<HWND> TopLevelWindows(wce::UserState const& user)
{
    // A copy in reverse order, since the list itself is kept bottom first. Callers can send
    // messages while walking it, even if a handler changes the real list.
    return std::vector<HWND>(user.topLevel.rbegin(), user.topLevel.rend());
}

HWND RootOwner(HWND window)
{
    // The bound ends the walk even if owners formed a ring. A window without an owner is its own
    // root.
    for (int guard = 0; guard < 1000; ++guard) {
        wce::Window* w = wce::FindWindowOf(window);
        if (w == nullptr || w->owner == nullptr)
            break;
        window = w->owner;
    }
    return window;
}

// Puts a window before the entry now at index; an index of order.size() means the end. A window
// that is not in the list is left out.
void MoveInOrder(std::vector<HWND>& order, HWND window, size_t index)
{
    auto it = std::find(order.begin(), order.end(), window);
    if (it == order.end())
        return;
    size_t const from = size_t(it - order.begin());
    order.erase(it);
    // Taking the window out moves later entries down by one. In A B C D, moving A to index 2
    // leaves B C D with index 1 and gives B A C D, so A still lands right before C.
    if (index > from)
        --index;
    order.insert(order.begin() + long(std::min(index, order.size())), window);
}

// Moves a window in its z-order: HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST,
// HWND_BOTTOM or below a sibling. False (ERROR_INVALID_WINDOW_HANDLE) for a
// sibling that is not one.
bool Reorder(wce::UserState& user, wce::Window& w, HWND after)
{
    bool const toTop = after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST;
    if (w.parent) {
        wce::Window* parent = wce::FindWindowOf(w.parent);
        if (parent == nullptr)
            return false;
        // Children and top-level windows are stored in opposite directions, so the top is index 0
        // here and the end of the list further down.
        auto& order = parent->children;  // top first
        if (toTop)
            MoveInOrder(order, w.handle, 0);
        else if (after == HWND_BOTTOM)
            MoveInOrder(order, w.handle, order.size());
        else if (after != w.handle) {
            auto it = std::find(order.begin(), order.end(), after);
            if (it == order.end()) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return false;
            }
            // Below a sibling is one place after it in a list that runs top first.
            MoveInOrder(order, w.handle, size_t(it - order.begin()) + 1);
        }
        return true;
    }
    auto& order = user.topLevel;  // bottom first
    // HWND_TOP and a sibling leave the topmost flag as it is; only these two values and
    // HWND_BOTTOM change it.
    if (after == HWND_TOPMOST || after == HWND_NOTOPMOST)
        w.topmost = after == HWND_TOPMOST;
    if (toTop) {
        // The root owner goes up first and the window after it, so the window ends above it.
        // Owners in between are put right by ArrangeTopLevel.
        HWND root = RootOwner(w.handle);
        if (root != w.handle)
            MoveInOrder(order, root, order.size());
        MoveInOrder(order, w.handle, order.size());
    } else if (after == HWND_BOTTOM) {
        // With the flag still set, ArrangeTopLevel would lift the window back into the topmost
        // group.
        w.topmost = false;
        MoveInOrder(order, w.handle, 0);
    } else if (after != w.handle) {
        auto it = std::find(order.begin(), order.end(), after);
        if (it == order.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        // In a list that runs bottom first, the sibling's own index is the place below it: in A B
        // C, moving C below B gives A C B.
        MoveInOrder(order, w.handle, size_t(it - order.begin()));
    }
    wce::ArrangeTopLevel(user);
    return true;
}

bool Empty(RECT const& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Bounding(RECT const& a, RECT const& b)
{
    // An empty rectangle must not count, or a first update of 50,50 to 60,60 joined with 0,0 to
    // 0,0 would grow to the whole corner.
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT ClientOf(wce::Window const& w)
{
    // The client area is the whole window, as there is no frame to subtract; its origin is 0,0.
    return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
}

void Invalidate(wce::Window& w, RECT const* rect, bool erase)
{
    RECT client = ClientOf(w);
    RECT area = client;
    // An area wholly outside the client leaves the update area and the erase flag unchanged.
    if (rect && !IntersectRect(&area, rect, &client))
        return;
    w.update = Bounding(w.update, area);
    // Once asked for, erasing stays pending, even if a later call does not ask for it.
    w.erase = w.erase || erase;
}

// Removes the queued messages of a window (or, with null, all of them) and
// hands them to their discard hooks.
void DropQueued(wce::UserState& user, HWND window)
{
    // The messages are collected under the lock and handed over after it is released. A hook that
    // posts a message would otherwise wait for a mutex its own thread holds.
    std::vector<MSG> dropped;
    {
        std::lock_guard<std::mutex> lock(wce::StateMutex());
        auto& queue = user.queue;
        // The stable partition keeps the order of the messages that remain. With a null window the
        // test is false for each message, so the whole queue is dropped.
        auto keep = std::stable_partition(queue.begin(), queue.end(), [window](MSG const& m) {
            return window != nullptr && m.hwnd != window;
        });
        dropped.assign(keep, queue.end());
        queue.erase(keep, queue.end());
    }
    for (MSG const& m : dropped)
        wce::Discard(user, m);
}

// Removes a destroyed window from the device: its timers, focus, capture,
// queued messages, its place in its parent and its record.
void Forget(wce::UserState& user, HWND window)
{
    auto& timers = user.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [window](wce::Timer const& t) { return t.window == window; }),
                 timers.end());
    auto& hotKeys = user.hotKeys;
    hotKeys.erase(std::remove_if(hotKeys.begin(), hotKeys.end(),
                                 [window](wce::HotKey const& k) { return k.window == window; }),
                  hotKeys.end());
    // Focus, capture and activation are cleared silently here, without a message to the window.
    if (user.focus == window)
        user.focus = nullptr;
    if (user.capture == window)
        user.capture = nullptr;
    if (user.active == window)
        user.active = nullptr;
    auto& order = user.topLevel;
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
    DropQueued(user, window);
    auto found = user.byHandle.find(reinterpret_cast<uintptr_t>(window));
    if (found == user.byHandle.end())
        return;
    wce::Window* w = found->second;
    if (w->parent) {
        if (wce::Window* parent = wce::FindWindowOf(w->parent)) {
            auto& siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
        }
    }
    // The handle goes before the record is freed below, so that no lookup can return a dangling
    // pointer. The pointer w must not be used after that.
    user.byHandle.erase(found);
    auto& windows = user.windows;
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [window](std::unique_ptr<wce::Window> const& p) { return p->handle == window; }),
                  windows.end());
}

void SetSize(wce::Window& w, int x, int y, int width, int height)
{
    // Negative sizes count as 0, which also keeps the rectangle from turning inside out.
    width = std::max(width, 0);
    height = std::max(height, 0);
    bool const resized = width != w.rect.right - w.rect.left || height != w.rect.bottom - w.rect.top;
    w.rect = RECT{x, y, x + width, y + height};
    // A plain move keeps the surface and the update area and sends nothing.
    if (resized) {
        wce::ResizeSurface(w.surface, width, height);
        Invalidate(w, nullptr, true);
        // Comes last because the handler may destroy the window, after which w is no longer valid;
        // callers should go on with the handle.
        SendMessage(w.handle, WM_SIZE, 0, MAKELPARAM(width, height));
    }
}

// The character a key-down types, or 0.
WCHAR CharacterOf(wce::UserState const& user, WPARAM key)
{
    // Any of the three shift codes counts, so a press recorded only as left or right works too.
    bool const shift = (user.keys[VK_SHIFT] | user.keys[VK_LSHIFT] | user.keys[VK_RSHIFT]) & 0x80;
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
        return WCHAR(key);
    default:
        break;
    }
    // Letter key codes equal the capital letters: 0x41 types "A" with shift and 0x61, "a", without
    // it. Digits type themselves either way.
    if (key >= 'A' && key <= 'Z')
        return WCHAR(shift ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9')
        return WCHAR(key);
    return 0;
}

}  // namespace

namespace wce {

UserState* User()
{
    // Null when no device is running, with the last error already set, so callers can simply
    // return.
    Device* device = CurrentDevice();
    if (device == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return &device->user;
}

// The record belongs to the device's window list and lives until the window is destroyed. Any
// message sent may end it, so look the handle up again afterwards. A null or unknown handle sets
// the last error.
Window* FindWindowOf(HWND handle)
{
    Device* device = CurrentDevice();
    if (device && handle) {
        auto found = device->user.byHandle.find(reinterpret_cast<uintptr_t>(handle));
        if (found != device->user.byHandle.end())
            return found->second;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

RECT ScreenRect(Window const& window)
{
    // Each rectangle is relative to its parent, so the offsets add up on the way to the top: a
    // child at 10,20 in a window at 0,26 lies at 10,46 on the screen. If a parent is gone, the sum
    // so far is returned.
    RECT r = window.rect;
    for (HWND p = window.parent; p;) {
        Window const* parent = FindWindowOf(p);
        if (parent == nullptr)
            break;
        OffsetRect(&r, parent->rect.left, parent->rect.top);
        p = parent->parent;
    }
    return r;
}

bool ShownOnScreen(Window const& window)
{
    Window const* w = &window;
    while (w) {
        // One hidden ancestor is enough to hide a window; owners play no part.
        if (!w->visible)
            return false;
        if (w->parent == nullptr)
            return true;
        w = FindWindowOf(w->parent);
    }
    return false;
}

void Discard(UserState& user, MSG const& message)
{
    // DropQueued and DefWindowProc come here with messages no one handled; the hook gets the raw
    // parameters. A message without a hook just disappears.
    auto hook = user.discardHooks.find(message.message);
    if (hook != user.discardHooks.end() && hook->second)
        hook->second(message.message, message.wParam, message.lParam);
}

void BroadcastDeviceChange(WPARAM event)
{
    UserState* user = User();
    if (user == nullptr)
        return;
    // Lives on this stack, so it must be sent and not posted; a window that keeps the pointer past
    // the call would read dead memory.
    DEV_BROADCAST_HDR header{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_VOLUME, 0};
    // The list is a snapshot, and a handler may destroy windows further along, hence the check
    // before each send.
    for (HWND w : TopLevelWindows(*user))
        if (IsWindow(w))
            SendMessage(w, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&header));
}

LRESULT GetTextAnswer(std::u16string const& text, WPARAM capacity, LPARAM target)
{
    auto out = reinterpret_cast<WCHAR*>(target);
    if (out == nullptr || capacity == 0)
        return 0;
    // One place is kept for the ending zero: "Hello" with a capacity of 4 gives "Hel" and the
    // answer 3.
    size_t const n = std::min(text.size(), size_t(capacity) - 1);
    std::copy(text.begin(), text.begin() + long(n), out);
    out[n] = 0;
    return LRESULT(n);
}

void ArrangeTopLevel(UserState& user)
{
    auto& order = user.topLevel;
    // The list runs bottom first, so ordinary windows go to the front and topmost ones to the end,
    // each group keeping its own order.
    std::stable_partition(order.begin(), order.end(), [](HWND h) {
        Window* w = FindWindowOf(h);
        return w == nullptr || !w->topmost;
    });
    // An owned window below its owner moves to just above it; each move
    // settles one window for good, so the passes end.
    for (size_t pass = 0; pass <= order.size(); ++pass) {
        bool moved = false;
        for (size_t i = 0; i < order.size() && !moved; ++i) {
            Window* w = FindWindowOf(order[i]);
            if (w == nullptr || w->owner == nullptr)
                continue;
            // Searched only above the window: an owner found there means the owned window lies too
            // low.
            auto owner = std::find(order.begin() + long(i) + 1, order.end(), w->owner);
            if (owner == order.end())
                continue;
            size_t const j = size_t(owner - order.begin());
            HWND const h = order[i];
            order.erase(order.begin() + long(i));
            // Removing the window has moved the owner down to j - 1, so index j is just above it:
            // W X O becomes X O W.
            order.insert(order.begin() + long(j), h);
            moved = true;
        }
        if (!moved)
            break;
    }
}

void ClearWindows(Device& device)
{
    UserState& user = device.user;
    // Done first, while the windows still exist, because discard hooks run here. The windows
    // themselves get no WM_DESTROY.
    DropQueued(user, nullptr);
    user.timers.clear();
    user.byHandle.clear();
    user.topLevel.clear();
    user.active = nullptr;
    user.idleQueue.clear();
    user.dialogs.clear();
    user.strings.clear();
    // Window records point into the class list, so they go before the classes.
    user.windows.clear();
    user.classes.clear();
    user.focus = user.capture = nullptr;
    ClearGdi(user);
}

}  // namespace wce

// --- Classes and windows ---

ATOM RegisterClass(WNDCLASS const* windowClass)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string name(windowClass->lpszClassName);
    // Names are compared without ASCII case, as in CreateWindowEx, so a name can be registered
    // only once whatever its case.
    for (auto& c : user->classes)
        if (wce::EqualsNoCase(c->name, name)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    auto c = std::make_unique<wce::WindowClass>();
    c->name = name;
    c->info = *windowClass;
    c->info.lpszClassName = nullptr;  // the copy of the name is ours
    c->info.lpszMenuName = nullptr;
    // Held through a pointer so that a class keeps its address when the list grows; windows store
    // that address.
    user->classes.push_back(std::move(c));
    // The count after the insertion makes the first class 0xC001, so 0 remains free to mean
    // failure.
    return ATOM(0xC000 + user->classes.size());
}

HWND CreateWindowEx(DWORD exStyle, WCHAR const* className, WCHAR const* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    // Checks the arguments, fills the record, makes the surface, enters the window into the lists
    // and only then sends WM_CREATE. The failures before the lists are touched need no cleanup, as
    // the record frees itself.
    wce::UserState* user = wce::User();
    if (user == nullptr || className == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    wce::Window* parentWindow = nullptr;
    if (parent && (parentWindow = wce::FindWindowOf(parent)) == nullptr)
        return nullptr;
    wce::WindowClass const* windowClass = nullptr;
    for (auto& c : user->classes)
        if (wce::EqualsNoCase(c->name, className))
            windowClass = c.get();
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto w = std::make_unique<wce::Window>();
    w->handle = reinterpret_cast<HWND>(g_nextWindow);
    g_nextWindow += 4;
    w->number = ++user->windowCount;
    w->windowClass = windowClass;
    // Each window has its own copy of the procedure, so SetWindowLongPtr can replace it for one
    // window without touching the class.
    w->proc = windowClass->info.lpfnWndProc;
    w->title = wce::Text(title);
    w->style = style;
    w->exStyle = exStyle;
    // A parent without WS_CHILD makes it an owner: its top-level window owns
    // the new top-level window.
    bool const child = parent && (style & WS_CHILD);
    HWND owner = nullptr;
    // Climbs from the given parent to its top-level window; with a button as parent, the window
    // holding the button becomes the owner.
    for (wce::Window* p = child ? nullptr : parentWindow; p; p = p->parent ? wce::FindWindowOf(p->parent) : nullptr)
        owner = p->handle;
    w->parent = child ? parent : nullptr;
    w->owner = owner;
    w->topmost = !child && (exStyle & WS_EX_TOPMOST);
    // For a child the menu argument carries its id instead of a menu.
    w->id = child ? int(reinterpret_cast<intptr_t>(menu)) : 0;
    // cbWndExtra counts bytes and the store holds pointer-sized words: 16 bytes make two words
    // where a pointer has 8 bytes.
    w->words.assign(size_t(std::max(windowClass->info.cbWndExtra, 0)) / sizeof(LONG_PTR), 0);
    w->visible = (style & WS_VISIBLE) != 0;
    w->enabled = (style & WS_DISABLED) == 0;
    // For a top-level window a default x or a default width alone is enough to take the whole
    // screen. A child gets defaults per value: 0 for the place, the screen's size for the extent.
    bool const fullScreen = !child && (x == CW_USEDEFAULT || width == CW_USEDEFAULT);
    int const left = fullScreen || x == CW_USEDEFAULT ? 0 : x;
    int const top = fullScreen || y == CW_USEDEFAULT ? 0 : y;
    int const cx = std::max(0, fullScreen || width == CW_USEDEFAULT ? GetSystemMetrics(SM_CXSCREEN) : width);
    int const cy = std::max(0, fullScreen || height == CW_USEDEFAULT ? GetSystemMetrics(SM_CYSCREEN) : height);
    w->rect = RECT{left, top, left + cx, top + cy};
    int stride;
    size_t size;
    // Checked before the window is entered anywhere, so an impossible size leaves no half-made
    // window behind.
    if (!wce::SurfaceSize(cx, cy, 32, stride, size)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    wce::ResizeSurface(w->surface, cx, cy);
    if (w->visible)
        Invalidate(*w, nullptr, true);
    HWND const handle = w->handle;
    // Must come before WM_CREATE: SendMessage finds the window by its handle, and the handler may
    // already call other functions with it.
    user->byHandle[reinterpret_cast<uintptr_t>(handle)] = w.get();
    user->windows.push_back(std::move(w));
    if (child) {
        // The list of children runs top first, so a new child starts below its siblings.
        parentWindow->children.push_back(handle);
    } else {
        user->topLevel.push_back(handle);
        // Added at the top, then lowered beneath topmost windows unless it is one itself or is
        // owned by one.
        wce::ArrangeTopLevel(*user);
    }

    // The only message that tells the window its first size; no WM_SIZE follows from here.
    CREATESTRUCT create{param, instance, menu, parent, cy, cx, top, left, LONG(style), title, className, exStyle};
    if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        // An answer of -1 refuses the creation. The window is already in the lists, so it has to
        // go the normal way, and the error is set after that so the destruction cannot overwrite
        // it.
        DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handler may have destroyed its own window and still answered 0.
    return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window)
{
    wce::Window* w = wce::FindWindowOf(window);
    // A handler that destroys the window again while it is being destroyed gets TRUE and nothing
    // is repeated. The flag is set before the first message for that reason.
    if (w == nullptr || w->destroying)
        return w ? TRUE : FALSE;
    w->destroying = true;
    wce::UserState& user = *wce::User();
    // Owned windows die first, then the window and its children.
    std::vector<HWND> owned;
    // The handles are gathered first because each DestroyWindow removes records from the list
    // being walked.
    for (auto& other : user.windows)
        if (other->owner == window)
            owned.push_back(other->handle);
    for (HWND o : owned)
        DestroyWindow(o);
    // Released while the window still exists, so it still gets its WM_CAPTURECHANGED.
    if (user.capture == window)
        ReleaseCapture();
    // The window hears of its end before its children do, so they can still be read in its
    // handler.
    SendMessage(window, WM_DESTROY, 0, 0);
    wce::ShellWindowDestroyed(window);
    if ((w = wce::FindWindowOf(window)) != nullptr) {
        // A copy, since each child takes itself out of the real list in Forget.
        std::vector<HWND> children = w->children;
        for (HWND child : children)
            DestroyWindow(child);
    }
    // Until here the handle stays valid for the handlers; afterwards IsWindow is false and the
    // record is freed.
    Forget(user, window);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    wce::Device* device = wce::CurrentDevice();
    // Unlike FindWindowOf this leaves the last error alone, so it can be asked without side
    // effects.
    return device && window && device->user.byHandle.count(reinterpret_cast<uintptr_t>(window)) ? TRUE : FALSE;
}

HWND GetParent(HWND window)
{
    wce::Window* w = wce::FindWindowOf(window);
    // For a top-level window the answer is its owner, so a result does not prove that the window
    // is a child.
    return w ? (w->parent ? w->parent : w->owner) : nullptr;
}

HWND GetDlgItem(HWND parent, int id)
{
    wce::Window* p = wce::FindWindowOf(parent);
    if (p == nullptr)
        return nullptr;
    // Looks at direct children only, top first; of several with the same id the uppermost is
    // returned.
    for (HWND child : p->children)
        if (wce::Window* c = wce::FindWindowOf(child))
            if (c->id == id)
                return child;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

int GetDlgCtrlID(HWND window)
{
    wce::Window* w = wce::FindWindowOf(window);
    return w ? w->id : 0;
}

HWND FindWindow(WCHAR const* className, WCHAR const* title)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    // Goes by order of creation, not by z-order, and passes over children. A null name or title
    // matches anything, and titles must match in case.
    for (auto& w : user->windows) {
        if (w->parent || (className && !wce::EqualsNoCase(w->windowClass->name, className)) ||
            (title && w->title != title))
            continue;
        return w->handle;
    }
    return nullptr;
}

BOOL SetForegroundWindow(HWND window)
{
    // Callers may set bit 0 of the handle (a request to bring the window's
    // owned windows forward too); it is not part of the handle.
    window = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) & ~uintptr_t(1));
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    // A child stands for its top-level window, which is the one raised and activated.
    while (w->parent)
        if ((w = wce::FindWindowOf(w->parent)) == nullptr)
            return FALSE;
    wce::UserState& user = *wce::User();
    Reorder(user, *w, nullptr);
    HWND const previous = user.active;
    HWND const next = w->handle;
    // A window that is already active has still been raised above, but gets no message.
    if (previous == next)
        return TRUE;
    // Set before the messages, so that a handler asking for the active window sees the new one.
    user.active = next;
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
    // The handler of the window losing activation may have activated another one or destroyed this
    // one; then its message would be wrong and is left out.
    if (IsWindow(next) && user.active == next)
        SendMessage(next, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    return TRUE;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return 0;
    LONG_PTR old = 0;
    // From 0 up the index is a byte offset into the extra words and must fall on a word: with
    // 8-byte words 8 is the second word and 4 is refused.
    if (index >= 0) {
        size_t const word = size_t(index) / sizeof(LONG_PTR);
        if (size_t(index) % sizeof(LONG_PTR) != 0 || word >= w->words.size()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = w->words[word];
        w->words[word] = value;
        // An old value of 0 is a valid answer, so clearing the error lets the caller tell it from
        // a failure.
        SetLastError(ERROR_SUCCESS);
        return old;
    }
    switch (index) {
    case GWLP_WNDPROC:
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = reinterpret_cast<LONG_PTR>(w->proc);
        // Takes effect with the next message. The old procedure is returned so that the new one
        // can pass messages on through CallWindowProc.
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        break;
    case GWLP_ID:
        old = w->id;
        w->id = int(value);
        break;
    case GWL_STYLE:
        old = LONG_PTR(w->style);
        // Changes the stored bits only; whether the window is shown and enabled is kept in
        // separate fields that ShowWindow and EnableWindow change.
        w->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        old = LONG_PTR(w->exStyle);
        w->exStyle = DWORD(value);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return old;
}

LONG_PTR GetWindowLongPtr(HWND window, int index)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return 0;
    if (index >= 0) {
        size_t const word = size_t(index) / sizeof(LONG_PTR);
        if (size_t(index) % sizeof(LONG_PTR) != 0 || word >= w->words.size()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return w->words[word];
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        // The visible and disabled bits come from the live fields: a window created with
        // WS_VISIBLE and later hidden reads without it.
        return LONG_PTR((w->style & ~(WS_VISIBLE | WS_DISABLED)) | (w->visible ? WS_VISIBLE : 0) |
                        (w->enabled ? 0 : WS_DISABLED));
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (procedure == nullptr || !IsWindow(window)) {
        SetLastError(procedure ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Calls the given procedure and not the window's current one. A replacement that used
    // SendMessage to pass a message on would call itself without end.
    return procedure(window, message, wParam, lParam);
}

BOOL ShowWindow(HWND window, int command)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    bool const wasVisible = w->visible;
    bool const show = command != SW_HIDE;
    // The answer is the former visibility, not success, and without a change no message is sent.
    if (show == wasVisible)
        return wasVisible ? TRUE : FALSE;
    SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // WM_SHOWWINDOW goes out while the old state still holds, and its handler may destroy the
    // window, so the record is looked up again before it is changed.
    if ((w = wce::FindWindowOf(window)) == nullptr)
        return wasVisible ? TRUE : FALSE;
    w->visible = show;
    if (show)
        Invalidate(*w, nullptr, true);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    wce::Window* w = wce::FindWindowOf(window);
    return w && wce::ShownOnScreen(*w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    // Remembered before the change, because the answer says whether the window was disabled, not
    // whether the call worked.
    bool const wasDisabled = !w->enabled;
    if (bool(enable) != w->enabled) {
        w->enabled = enable != FALSE;
        SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window)
{
    wce::Window* w = wce::FindWindowOf(window);
    return w && w->enabled ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    // The place is relative to the parent for a child and to the screen for a top-level window.
    // The repaint argument is not used: a new size invalidates the window, a plain move does not.
    SetSize(*w, x, y, width, height);
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    // Comes first, so that an unknown sibling fails the call before the place or size has changed.
    if (!(flags & SWP_NOZORDER) && !Reorder(*wce::User(), *w, after))
        return FALSE;
    if (flags & SWP_NOMOVE) {
        x = w->rect.left;
        y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        width = w->rect.right - w->rect.left;
        height = w->rect.bottom - w->rect.top;
    }
    SetSize(*w, x, y, width, height);
    // Goes by the handle, because WM_SIZE may have destroyed the window in SetSize. If both flags
    // are set, showing wins.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr || rect == nullptr)
        return FALSE;
    *rect = wce::ScreenRect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr || rect == nullptr)
        return FALSE;
    *rect = ClientOf(*w);
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    // Adds the screen origin of one window and subtracts that of the other; null stands for the
    // screen. From a window at 10,30 to one at 4,20 the shift is 6,10, so the point 1,1 becomes
    // 7,11.
    int dx = 0, dy = 0;
    if (from) {
        wce::Window* w = wce::FindWindowOf(from);
        if (w == nullptr)
            return 0;
        RECT r = wce::ScreenRect(*w);
        dx += r.left;
        dy += r.top;
    }
    if (to) {
        wce::Window* w = wce::FindWindowOf(to);
        if (w == nullptr)
            return 0;
        RECT r = wce::ScreenRect(*w);
        dx -= r.left;
        dy -= r.top;
    }
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Two windows with the same origin give 0, which is also the answer for a bad handle; the
    // cleared error tells them apart.
    SetLastError(ERROR_SUCCESS);
    return int(MAKELPARAM(dx, dy));
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    if (point == nullptr || !wce::FindWindowOf(window))
        return FALSE;
    MapWindowPoints(window, nullptr, point, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    if (point == nullptr || !wce::FindWindowOf(window))
        return FALSE;
    MapWindowPoints(nullptr, window, point, 1);
    return TRUE;
}

BOOL SetWindowText(HWND window, WCHAR const* text)
{
    if (!wce::FindWindowOf(window))
        return FALSE;
    // Sent as a message so that a control or a replaced procedure can keep its text its own way;
    // the title changes only where DefWindowProc gets it. Null text becomes empty text.
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, WCHAR* target, int capacity)
{
    if (!wce::FindWindowOf(window) || target == nullptr || capacity <= 0)
        return 0;
    // The capacity includes the ending zero and the answer does not. An answer of 0 can mean an
    // empty text as well as a failure.
    return int(SendMessage(window, WM_GETTEXT, WPARAM(capacity), reinterpret_cast<LPARAM>(target)));
}

int GetWindowTextLength(HWND window)
{
    if (!wce::FindWindowOf(window))
        return 0;
    return int(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // May be null, so the cases that need the record check it; a message to a lost window must not
    // crash here.
    wce::Window* w = wce::FindWindowOf(window);
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The pair validates the window even though nothing is drawn. Without it PeekQueued would
        // offer the same WM_PAINT again and again.
        if (BeginPaint(window, &paint))
            EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        if (w == nullptr)
            return 0;
        HBRUSH brush = w->windowClass->info.hbrBackground;
        // The answer 0 tells the sender that the background was not erased; 1 says that it was.
        if (brush == nullptr)
            return 0;
        RECT client = ClientOf(*w);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_SETTEXT:
        if (w == nullptr)
            return FALSE;
        w->title = wce::Text(reinterpret_cast<WCHAR const*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return w ? wce::GetTextAnswer(w->title, wParam, lParam) : 0;
    case WM_GETTEXTLENGTH:
        return w ? LRESULT(w->title.size()) : 0;
    default:
        break;
    }
    // What no case above handled reaches its discard hook here, as messages dropped from the queue
    // do.
    if (wce::UserState* user = wce::User())
        wce::Discard(*user, MSG{window, message, wParam, lParam, 0, {0, 0}});
    return 0;
}

// --- Queue ---

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    wce::Device* device = wce::CurrentDevice();
    // A null window is accepted: the loop that takes the message must look at it itself, since
    // DispatchMessage passes over it.
    if (device == nullptr || (window && !IsWindow(window))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{window, message, wParam, lParam, GetTickCount(), {0, 0}};
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    device->user.queue.push_back(m);
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return 0;
    // A direct call on the caller's thread, without the queue or its lock. When it returns the
    // window may be gone, so pointers to its record must be looked up again.
    return w->proc(window, message, wParam, lParam);
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    if (wce::PeekQueued(message, window, first, last, remove))
        return TRUE;
    // An unfiltered look that finds nothing is the loop's idle moment.
    if (message == nullptr || window != nullptr || first != 0 || last != 0 || !wce::RunIdleMoment())
        return FALSE;
    // Looks once more because the idle work may have posted a message or made a window need
    // painting.
    return wce::PeekQueued(message, window, first, last, remove) ? TRUE : FALSE;
}

bool wce::PeekQueued(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr || message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    wce::UserState& user = device->user;
    // Posted messages come first, then quit, then paint, then timers; the later kinds are made up
    // on the spot when nothing before them matches.
    if (Take(user, message, window, first, last, remove))
        return TRUE;
    DWORD const now = GetTickCount();
    // A quit waits until no wanted message is queued, so what was posted before it is still
    // handled. A look limited to one window does not see it.
    if (user.quitPosted && window == nullptr && RangeWanted(WM_QUIT, first, last)) {
        *message = MSG{nullptr, WM_QUIT, WPARAM(user.quitCode), 0, now, {0, 0}};
        if (remove & PM_REMOVE)
            user.quitPosted = false;
        return TRUE;
    }
    if (RangeWanted(WM_PAINT, first, last)) {
        for (auto& w : user.windows) {
            // Windows are tried in order of creation, and a hidden one keeps its update area until
            // it is shown.
            if (Empty(w->update) || (window && w->handle != window) || !wce::ShownOnScreen(*w))
                continue;
            // A paint stays until the window validates.
            *message = MSG{w->handle, WM_PAINT, 0, 0, now, {0, 0}};
            return TRUE;
        }
    }
    if (RangeWanted(WM_TIMER, first, last)) {
        for (wce::Timer& t : user.timers) {
            // The signed difference survives the tick count passing its 32-bit end: with now at
            // 0xFFFFFFF0 and due at 5 it is -21, so the timer is not yet due.
            if ((window && t.window != window) || int32_t(now - t.due) < 0)
                continue;
            *message = MSG{t.window, WM_TIMER, t.id, 0, now, {0, 0}};
            // Counted from now and not from the old due time: a 100 ms timer due at 1000 and read
            // at 1350 is next due at 1450. A look without PM_REMOVE leaves the tick pending.
            if (remove & PM_REMOVE)
                t.due = now + t.interval;  // missed ticks come as one
            return TRUE;
        }
    }
    return FALSE;
}

namespace wce {

void CloseTopLevelWindows()
{
    // Posts WM_CLOSE instead of destroying, so each window's own handler can still ask, save or
    // refuse.
    if (UserState* user = User())
        for (HWND w : TopLevelWindows(*user))
            if (!IsShellWindow(w))  // bars and popups go with their owners
                PostMessage(w, WM_CLOSE, 0, 0);
}

}  // namespace wce

BOOL TranslateMessage(MSG const* message)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || message == nullptr || message->message != WM_KEYDOWN)
        return FALSE;
    WCHAR const c = CharacterOf(*user, message->wParam);
    // Keys that type nothing, such as arrows, add no message.
    if (c == 0)
        return FALSE;
    MSG m{message->hwnd, WM_CHAR, WPARAM(c), message->lParam, message->time, message->pt};
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    // Put at the front, so the character comes before keys that are already waiting: "a" and "b"
    // pressed quickly stay in order with their key-downs.
    user->queue.push_front(m);
    return TRUE;
}

LRESULT DispatchMessage(MSG const* message)
{
    // Messages without a window, WM_QUIT among them, have no procedure to go to.
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode)
{
    if (wce::UserState* user = wce::User()) {
        // Only a note for PeekQueued, which makes the WM_QUIT message from it. A second call
        // before that replaces the exit code.
        user->quitPosted = true;
        user->quitCode = exitCode;
    }
}

void WCESetDiscardHook(UINT message, WCEDiscardHook hook)
{
    if (wce::UserState* user = wce::User()) {
        // One hook per message: a new one replaces the old, and an empty one removes it.
        if (hook)
            user->discardHooks[message] = hook;
        else
            user->discardHooks.erase(message);
    }
}

// --- Timers ---

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || window == nullptr || procedure != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);  // only window timers are kept
        return 0;
    }
    if (!wce::FindWindowOf(window))
        return 0;
    // Shorter intervals are raised to 10 ms, so a timer of 0 cannot be due at every look.
    UINT const interval = std::max<UINT>(milliseconds, 10);
    DWORD const due = GetTickCount() + interval;
    for (wce::Timer& t : user->timers)
        if (t.window == window && t.id == id) {
            // The same window and id restart the existing timer instead of adding a second one;
            // the up-down control changes its repeat pace this way.
            t.interval = interval;
            t.due = due;
            return id;
        }
    user->timers.push_back(wce::Timer{window, id, interval, due});
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return FALSE;
    auto& timers = user->timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [window, id](wce::Timer const& t) { return t.window == window && t.id == id; });
    if (it == timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Ticks are made only when the loop looks and are not queued, so none arrives late after this.
    timers.erase(it);
    return TRUE;
}

// --- Painting ---

BOOL InvalidateRect(HWND window, RECT const* rect, BOOL erase)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    Invalidate(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, RECT const* rect)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    // The update area is one rectangle: validating a part that covers it
    // whole empties it; a smaller part leaves it as it is.
    RECT covered;
    if (rect == nullptr || (IntersectRect(&covered, rect, &w->update) && covered.left == w->update.left &&
                            covered.top == w->update.top && covered.right == w->update.right &&
                            covered.bottom == w->update.bottom)) {
        // The erase request goes together with the area, or the next small update would erase for
        // a reason already dealt with.
        w->update = RECT{0, 0, 0, 0};
        w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    // Reading the area does not validate it, and the erase argument is ignored.
    if (rect)
        *rect = w->update;
    return Empty(w->update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return FALSE;
    // Paints at once, ahead of posted messages. A hidden window is skipped and keeps its area for
    // later.
    if (!Empty(w->update) && wce::ShownOnScreen(*w))
        SendMessage(window, WM_PAINT, 0, 0);
    return TRUE;
}

// BeginPaint and EndPaint are in wcegdi.cpp, beside the DCs.

// --- Focus, capture and keys ---

HWND SetFocus(HWND window)
{
    wce::UserState* user = wce::User();
    // Null is allowed and takes the focus away from all windows. The null answer can thus mean a
    // failure or that nothing had the focus.
    if (user == nullptr || (window && !wce::FindWindowOf(window)))
        return nullptr;
    HWND const previous = user->focus;
    if (previous == window)
        return previous;
    // Set before the messages, so GetFocus gives the new window in both handlers.
    user->focus = window;
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The handler of WM_KILLFOCUS may have moved the focus on or destroyed the window; then it
    // must not be told that it has it.
    if (window && user->focus == window && IsWindow(window))
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus()
{
    wce::UserState* user = wce::User();
    return user ? user->focus : nullptr;
}

HWND SetCapture(HWND window)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || !wce::FindWindowOf(window))
        return nullptr;
    // The answer is null both for a bad handle and when no window held the capture.
    HWND const previous = user->capture;
    user->capture = window;
    return previous;
}

BOOL ReleaseCapture()
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return FALSE;
    HWND const previous = user->capture;
    // Cleared before the message, so the handler finds no capture and can take a new one that is
    // not lost afterwards.
    user->capture = nullptr;
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    wce::UserState* user = wce::User();
    return user ? user->capture : nullptr;
}

int16_t GetKeyState(int key)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || key < 0 || key > 255)
        return 0;
    bool down = user->keys[key] & 0x80;
    // The plain shift and control codes also report their left and right keys, whichever of them
    // was recorded.
    if (key == VK_SHIFT)
        down = down || (user->keys[VK_LSHIFT] | user->keys[VK_RSHIFT]) & 0x80;
    if (key == VK_CONTROL)
        down = down || (user->keys[VK_LCONTROL] | user->keys[VK_RCONTROL]) & 0x80;
    // Only the high bit is given, which makes the answer negative while the key is down; there is
    // no toggle bit.
    return down ? int16_t(0x8000) : 0;
}

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || !wce::FindWindowOf(window))
        return FALSE;
    if (key == 0 || key > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (wce::HotKey& k : user->hotKeys) {
        // Only the key counts, not the modifiers: once a key is registered with one modifier,
        // another id or window cannot take it with a different one.
        if (k.key == key && !(k.window == window && k.id == id)) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    // The same window and id change their entry in place. This runs after the whole check above,
    // so a refused key leaves the old entry as it was.
    for (wce::HotKey& k : user->hotKeys)
        if (k.window == window && k.id == id) {
            k.modifiers = modifiers;
            k.key = key;
            return TRUE;
        }
    user->hotKeys.push_back(wce::HotKey{window, id, modifiers, key});
    return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return FALSE;
    auto& keys = user->hotKeys;
    auto it = std::find_if(keys.begin(), keys.end(),
                           [window, id](wce::HotKey const& k) { return k.window == window && k.id == id; });
    if (it == keys.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    keys.erase(it);
    return TRUE;
}

UINT RegisterWindowMessage(WCHAR const* name)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || name == nullptr || *name == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& names = user->registeredMessages;
    // The number is the name's place in the list: the third name gets 0xC002, and asking again, in
    // any ASCII case, gives the same one. Entries must therefore not be removed or reordered.
    for (size_t i = 0; i < names.size(); ++i)
        if (wce::EqualsNoCase(names[i], name))
            return UINT(0xC000 + i);
    // From 0xC000 to 0xFFFF there is room for exactly 0x4000 names.
    if (names.size() >= 0x4000) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    names.push_back(name);
    return UINT(0xC000 + names.size() - 1);
}

int16_t GetAsyncKeyState(int key)
{
    // Both calls read the same key state; there is no separate state ahead of the queue.
    return GetKeyState(key);
}

HACCEL LoadAccelerators(HINSTANCE, WCHAR const*)
{
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

int TranslateAccelerator(HWND, HACCEL table, MSG const*)
{
    if (table == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    // The answer 0 means the message was not used, so a message loop goes on to translate and
    // dispatch it.
    return 0;
}
