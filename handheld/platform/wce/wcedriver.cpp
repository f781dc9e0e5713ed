// The headless driver: input, running the queue, screenshots, the window-tree
// dump and the journals.

#include "wcedriver.h"

#include "wceinternal.h"
#include "wceresource.h"

namespace {

// Dispatches allowed in one RunQueue call, so that a handler that keeps posting to itself gives an
// error instead of a hang. The 10000th still goes through; the next one throws.
constexpr int kDispatchLimit = 10000;

// Gives the driver's calls the running device's state, or throws with the name of the request.
// PostPen and PostKey return quietly instead when there is none.
wce::UserState& RunningUser(char const* request)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        throw WCEDeviceError(std::string(request) + ": no simulated device runs");
    return device->user;
}

// Right and bottom are outside: a rectangle from 10 to 20 contains 10 but not 20, so windows side
// by side never share a point.
bool Contains(RECT const& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The topmost shown and enabled window at a point of its parent's client
// area among windows (first = top), or null.
HWND HitAmong(std::vector<HWND> const& windows, int x, int y)
{
    // The first match wins and its later siblings are not looked at. A hidden or disabled window
    // is passed over, and the point falls to what lies below it.
    for (HWND handle : windows) {
        wce::Window* w = wce::FindWindowOf(handle);
        if (w == nullptr || !w->visible || !w->enabled || !Contains(w->rect, x, y))
            continue;
        // Child rectangles are relative to the parent, so the point is shifted: 30,40 in a window
        // at 10,10 becomes 20,30. When no child takes it, the window itself does.
        HWND inner = HitAmong(w->children, x - w->rect.left, y - w->rect.top);
        return inner ? inner : handle;
    }
    return nullptr;
}

HWND HitTest(wce::UserState& user, int x, int y)
{
    // topLevel is kept with the topmost window last, while HitAmong wants it first.
    std::vector<HWND> tops(user.topLevel.rbegin(), user.topLevel.rend());
    return HitAmong(tops, x, y);
}

void Pen(char const* request, UINT message, int x, int y)
{
    // Called for its exception alone, as PostPen would silently do nothing without a device.
    RunningUser(request);
    wce::PostPen(message, x, y);
    wce::RunQueue();
}

// The focus window, or else the topmost visible top-level window; null drops the key.
HWND KeyTarget(wce::UserState& user)
{
    if (user.focus)
        return user.focus;
    for (auto it = user.topLevel.rbegin(); it != user.topLevel.rend(); ++it)
        if (wce::Window* w = wce::FindWindowOf(*it))
            if (w->visible)
                return *it;
    return nullptr;
}

void KeyMessage(char const* request, UINT message, int key)
{
    RunningUser(request);
    // PostKey ignores a key outside 0 to 255, which indexes its key table; a test gets an error
    // instead.
    if (key < 0 || key > 255)
        throw WCEDeviceError(std::string(request) + ": no key " + std::to_string(key));
    wce::PostKey(message, key);
    wce::RunQueue();
}

// Writes one line for the window and then its children, two spaces deeper per level. The rectangle
// is in screen coordinates, so lines of different depth can be compared directly.
void AddLine(std::string& out, wce::Window const& w, int depth, wce::UserState const& user)
{
    RECT const r = wce::ScreenRect(w);
    out += std::string(size_t(depth) * 2, ' ') + "#" + std::to_string(w.number) + " " +
           wce::ToUtf8(w.windowClass->name) + " " + std::to_string(w.id) + " " + wce::QuotedText(w.title) + " " +
           std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
    if (!w.visible)
        out += " hidden";
    if (!w.enabled)
        out += " disabled";
    if (user.focus == w.handle)
        out += " focus";
    if (user.capture == w.handle)
        out += " capture";
    out += "\n";
    for (HWND child : w.children)
        if (wce::Window const* c = wce::FindWindowOf(child))
            AddLine(out, *c, depth + 1, user);
}

// Adds to the clocks rather than setting them. The tick count and the local time move by the same
// amount under one lock, so they stay in step.
void SetClock(wce::Device& device, DWORD milliseconds)
{
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    device.fakeTicks += milliseconds;
    device.fakeLocalMs += milliseconds;
}

}  // namespace

namespace wce {

void PostPen(UINT message, int x, int y)
{
    UserState* user = User();
    if (user == nullptr)
        return;
    // A window with the capture gets the pen wherever it is, even outside its rectangle. With no
    // capture and no window at the point, the event is dropped.
    HWND target = user->capture ? user->capture : HitTest(*user, x, y);
    if (target) {
        POINT p{x, y};
        ScreenToClient(target, &p);
        // At the release the button is already up; a move counts as one with the pen held down.
        WPARAM const buttons = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
        PostMessage(target, message, buttons, MAKELPARAM(p.x, p.y));
    }
}

// Updates the key table first, then offers the key to the hot keys, the shell and the key target
// in that order; the first taker ends it.
void PostKey(UINT message, int key)
{
    UserState* user = User();
    if (user == nullptr || key < 0 || key > 255)
        return;
    // Must be read before the next line overwrites the state; it tells a repeat from a first
    // press.
    bool const wasDown = user->keys[key] & 0x80;
    user->keys[key] = message == WM_KEYDOWN ? 0x80 : 0;
    // Repeat count 1 in the low bits, bit 30 for a key that was down, bit 31 for a release. A
    // second KeyDown without a KeyUp gives 0x40000001.
    LPARAM const flags = 1 | (wasDown ? LPARAM(1) << 30 : 0) | (message == WM_KEYUP ? LPARAM(1) << 31 : 0);
    for (HotKey const& k : user->hotKeys) {
        if (k.key != UINT(key))
            continue;
        // A hot key reports its release too, marked with MOD_KEYUP, and its window gets WM_HOTKEY
        // in place of the key message.
        UINT const modifiers = k.modifiers | (message == WM_KEYUP ? MOD_KEYUP : 0);
        PostMessage(k.window, WM_HOTKEY, WPARAM(k.id), MAKELPARAM(int(modifiers), key));
        return;
    }
    if (ShellRoutesKey(message, key, wasDown && message == WM_KEYDOWN))
        return;
    if (HWND target = KeyTarget(*user))
        PostMessage(target, message, WPARAM(key), flags);
}

void PostChars(std::u16string const& text)
{
    UserState* user = User();
    // Goes by UTF-16 units, so a character outside the basic plane is posted as two WM_CHAR
    // messages.
    for (char16_t c : text)
        if (HWND target = user ? KeyTarget(*user) : nullptr)
            PostMessage(target, WM_CHAR, WPARAM(c), 1);
}

// Escapes quotes, backslashes and line breaks, so a title cannot break the one-line-per-window
// form of the tree. Other UTF-8 bytes pass unchanged.
std::string QuotedText(std::u16string const& text)
{
    std::string out = "\"";
    for (char c : ToUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

int RunQueue()
{
    UserState& user = RunningUser("RunUntilIdle");
    int dispatched = 0;
    MSG m;
    while (PeekQueued(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // The peek has removed the quit, so it is posted again with its exit code. The loop
            // must then stop, or it would take the same quit forever.
            PostQuitMessage(int(m.wParam));  // the program's loop takes it
            break;
        }
        if (++dispatched > kDispatchLimit) {
            std::string name = "the thread";
            // A message may have no window, or one that has since died; the error then speaks of
            // the thread.
            if (Window* w = FindWindowOf(m.hwnd))
                name = "window #" + std::to_string(w->number) + " (" + ToUtf8(w->windowClass->name) + ")";
            throw WCEDeviceError("RunUntilIdle: the queue is not idle after " + std::to_string(kDispatchLimit) +
                                 " dispatches; message " + std::to_string(m.message) + " keeps coming for " + name);
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    (void)user;
    return dispatched;
}

// Moves the clock from one due timer to the next and runs the queue at each stop, so handlers see
// the time at which their timer was due. With 250 ms to go and a timer due in 100, the first step
// is 100 and leaves 150.
void AdvanceTimers(DWORD milliseconds)
{
    Device* device = CurrentDevice();
    if (device == nullptr)
        return;
    DWORD remaining = milliseconds;
    // The bound ends the loop even when a timer stays due and each step is 0.
    for (int guard = 0; guard < 1000000; ++guard) {
        DWORD const now = GetTickCount();
        bool found = false;
        DWORD step = 0;
        for (Timer const& t : device->user.timers) {
            // The signed difference survives the wrap of the tick count: due 0x10 at now
            // 0xFFFFFFF0 is 32 ms ahead. An overdue timer comes out negative and waits 0.
            int32_t const late = int32_t(t.due - now);
            DWORD const wait = late < 0 ? 0 : DWORD(late);
            if (wait <= remaining && (!found || wait < step)) {
                found = true;
                step = wait;
            }
        }
        if (!found || device->user.quitPosted)
            break;  // a pending quit ends the program's loop: no more ticks
        SetClock(*device, step);
        remaining -= step;
        RunQueue();
    }
    // The rest after the last tick, so the clock moves by the full amount even when a quit stopped
    // the loop.
    SetClock(*device, remaining);
}

}  // namespace wce

void WCEDriver::PenDown(int x, int y)
{
    Pen("PenDown", WM_LBUTTONDOWN, x, y);
}

void WCEDriver::PenMove(int x, int y)
{
    Pen("PenMove", WM_MOUSEMOVE, x, y);
}

void WCEDriver::PenUp(int x, int y)
{
    Pen("PenUp", WM_LBUTTONUP, x, y);
}

void WCEDriver::Tap(int x, int y)
{
    // PenDown runs the queue before PenUp posts, so a capture taken on the press already directs
    // the release.
    PenDown(x, y);
    PenUp(x, y);
}

void WCEDriver::KeyDown(int key)
{
    KeyMessage("KeyDown", WM_KEYDOWN, key);
}

void WCEDriver::KeyUp(int key)
{
    KeyMessage("KeyUp", WM_KEYUP, key);
}

void WCEDriver::Key(int key)
{
    KeyDown(key);
    KeyUp(key);
}

void WCEDriver::Type(std::u16string const& text)
{
    RunningUser("Type");
    // All characters are posted before the first is dispatched, so a focus change made by one of
    // them does not redirect the rest. No key-down messages are made.
    wce::PostChars(text);
    wce::RunQueue();
}

int WCEDriver::RunUntilIdle()
{
    return wce::RunQueue();
}

std::vector<uint32_t> WCEDriver::Screen(int& width, int& height)
{
    RunningUser("Screen");
    return wce::ComposeScreen(width, height);
}

void WCEDriver::Screenshot(std::string const& path)
{
    int width, height;
    // Screen fills in width and height, which hold no value before this call.
    std::vector<uint32_t> pixels = Screen(width, height);
    if (!wce::WritePng(path, width, height, pixels))
        throw WCEDeviceError("Screenshot: cannot write " + path);
}

std::string WCEDriver::WindowTree()
{
    wce::UserState& user = RunningUser("WindowTree");
    std::string out;
    for (auto it = user.topLevel.rbegin(); it != user.topLevel.rend(); ++it)
        if (wce::Window const* w = wce::FindWindowOf(*it))
            AddLine(out, *w, 0, user);
    return out;
}

std::vector<std::string> WCEDriver::TextJournal()
{
    return RunningUser("TextJournal").textJournal;
}

void WCEDriver::WhenIdle(std::function<void()> fn)
{
    // Appended at the end; waiting functions are taken in the order they were added, one per idle
    // moment.
    RunningUser("WhenIdle").idleQueue.push_back(std::move(fn));
}

void WCEDriver::AddBitmapResource(WORD id, std::string const& pngFile)
{
    RunningUser("AddBitmapResource");
    WCEAddBitmap(id, pngFile);
}

void WCEDriver::AddIconResource(WORD id, std::string const& pngFile)
{
    RunningUser("AddIconResource");
    WCEAddIcon(id, pngFile);
}
