/*
 * Exercises a Win32-style windowing layer through GoogleTest, mostly by comparing ordered logs of
 * the messages that reach two window procedures. Each procedure turns what it receives into
 * strings in a global vector, so a wrong, missing or extra message shows up as a changed sequence.
 * Each fixture starts from an empty log and registers its window class. A test that starts the
 * device again has to register the class again before it makes windows. The second fixture runs on
 * a fake clock, and its tests feed pen, keys and time through WCEDriver and WCEDevice, so results
 * don't depend on real time.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "wcetestdevice.h"

namespace {

// Lies in the application range from 0x8000 to 0xBFFF, so it can't collide with a system message
// or with WM_USER offsets.
constexpr UINT kTestMessage = 0x8001;
// Global because a window procedure has no fixture to write to. It outlives a test, so SetUp
// clears it, and tests clear it again to drop creation entries.
std::vector<std::string> g_seen;

// Creation, destruction and the test message are answered here. WM_CLOSE is logged and then passed
// to DefWindowProc, whose default action destroys the window; returning 0 instead would leave it
// alive.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // For WM_CREATE, lParam points to a CREATESTRUCT that is valid only during the message, so
        // its size is copied into the log at once.
        auto create = reinterpret_cast<CREATESTRUCT*>(lParam);
        g_seen.push_back("create " + std::to_string(create->cx) + "x" + std::to_string(create->cy));
        return create->lpCreateParams ? -1 : 0;  // a parameter asks to refuse the creation
    }
    case WM_DESTROY:
        g_seen.push_back("destroy");
        return 0;
    case WM_CLOSE:
        g_seen.push_back("close");
        break;
    case kTestMessage:
        g_seen.push_back("test " + std::to_string(wParam) + " " + std::to_string(lParam));
        // A nonzero result shows that the procedure really ran, since a send to a dead window
        // gives 0.
        return 42;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class WCEUser : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCETestDevice::SetUp();
        g_seen.clear();
        Register();
    }

    // ASSERT_NE needs a void function and leaves only this one when it fails; the calling test
    // carries on.
    static void Register()
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = u"Recorder";
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    // Looks the class up as "recorder" although it was registered as "Recorder", so each call also
    // relies on class names ignoring case. A non-null param makes RecordingProc refuse the
    // creation.
    static HWND Make(HWND parent = nullptr, void* param = nullptr)
    {
        // Without WS_VISIBLE the window starts hidden and causes no paint messages until it is
        // shown.
        return CreateWindowEx(0, u"recorder", u"Title", parent ? WS_CHILD : 0, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, nullptr, param);
    }
};

}  // namespace

TEST_F(WCEUser, ClassesAndWindows)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    // Differs from the class of SetUp only in case, and so counts as a duplicate.
    wc.lpszClassName = u"RECORDER";
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ(CreateWindow(u"Nothing", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    HWND window = Make();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    // ShowWindow returns the earlier visibility, not success: FALSE here because the window was
    // hidden.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(window));
    // Only the fact that the pointer isn't null matters; RecordingProc never reads through it.
    EXPECT_EQ(Make(nullptr, &wc), nullptr);  // refused in WM_CREATE
    // CW_USEDEFAULT has become 240x320 by the time WM_CREATE arrives. The refused window still
    // receives WM_DESTROY, which accounts for the third entry.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"create 240x320", "create 240x320", "destroy"}));

    EXPECT_EQ(SendMessage(window, kTestMessage, 1, 2), 42);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
    // 0 is also a legal message result, so the last error is what identifies the dead handle.
    EXPECT_EQ(SendMessage(window, kTestMessage, 1, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessage(window, kTestMessage, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WCEUser, QueuePeekDispatchAndQuit)
{
    HWND window = Make();
    HWND child = Make(window);
    g_seen.clear();
    ASSERT_TRUE(PostMessage(window, kTestMessage, 1, 0));
    ASSERT_TRUE(PostMessage(child, kTestMessage, 2, 0));
    ASSERT_TRUE(PostMessage(window, kTestMessage, 3, 0));
    // Quit is posted last and belongs to no window, so destroying windows can't remove it.
    PostQuitMessage(7);

    MSG m;
    // The window filter skips message 1 and finds message 2. PM_NOREMOVE leaves it queued, so the
    // next unfiltered peek still starts with message 1.
    ASSERT_TRUE(PeekMessage(&m, child, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 2u);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, window);
    EXPECT_EQ(DispatchMessage(&m), 42);
    // Closing the window destroys it and its child; their queued messages go.
    EXPECT_EQ(SendMessage(window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(child));
    // Messages 2 and 3 were still queued when their windows died. Had they stayed, one of them
    // would come back here in place of the quit.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(g_seen, (std::vector<std::string>{"test 1 0", "close", "destroy", "destroy"}));
}

TEST_F(WCEUser, HeadlessRunClosesTopLevelWindowsAtFirstIdle)
{
    WCEDeviceOptions options;
    // With this option a peek that finds the queue empty produces WM_CLOSE for a top-level window.
    options.closeAtIdle = true;
    Start(options);
    g_seen.clear();
    // The restarted device doesn't know the class registered by SetUp.
    Register();
    HWND window = Make();
    Make(window);
    g_seen.clear();
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, window);
    EXPECT_EQ(m.message, WM_CLOSE);
    // The close hasn't been dispatched yet and the window still exists, but the request isn't
    // repeated, and the child gets none of its own.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&m);  // the queue is empty: m is still the WM_CLOSE
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));  // only once
}

// Windows, the queue, timers, paint, focus, capture and input, driven as the
// program and its tests see them.

namespace {

std::vector<std::string> g_log;
// Entries stay after a window is destroyed, so messages and log lines about it can still be named.
std::map<HWND, std::string> g_names;
// When false, WM_PAINT returns without BeginPaint, the update area stays, and the paint message
// comes back again and again.
bool g_validate = true;
bool g_paintRed = false;

// Uses find rather than operator[] so that a lookup adds no entry. Null and unnamed handles give
// "?", as do windows still inside CreateWindowEx, because Make stores the name afterwards.
std::string Name(HWND window)
{
    auto found = g_names.find(window);
    return found == g_names.end() ? "?" : found->second;
}

// Logs the messages under test with the window's name and mostly returns 0. WM_ERASEBKGND is
// logged but still goes to DefWindowProc, which fills the class brush; messages not listed go
// there too.
LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::string const name = Name(window);
    switch (message) {
    case WM_DESTROY:
        g_log.push_back("destroy " + name);
        return 0;
    case WM_SETFOCUS:
        // wParam is the window that loses the focus; it is null, and logged as "?", when none had
        // it.
        g_log.push_back("setfocus " + name + " from " + Name(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        g_log.push_back("killfocus " + name + " to " + Name(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_SHOWWINDOW:
        g_log.push_back("show " + name + " " + std::to_string(wParam));
        return 0;
    case WM_ENABLE:
        g_log.push_back("enable " + name + " " + std::to_string(wParam));
        return 0;
    case WM_ERASEBKGND:
        g_log.push_back("erase " + name);
        break;
    case WM_PAINT: {
        if (!g_validate) {
            g_log.push_back("paint " + name);
            return 0;
        }
        PAINTSTRUCT paint;
        // BeginPaint sends any pending WM_ERASEBKGND and validates the area, which is why "erase"
        // comes before "paint" in the log and the message doesn't repeat.
        HDC dc = BeginPaint(window, &paint);
        RECT const& r = paint.rcPaint;
        g_log.push_back("paint " + name + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                        std::to_string(r.right) + "," + std::to_string(r.bottom));
        if (g_paintRed) {
            // Larger than any window here, so only clipping to the update area can limit the red.
            RECT all{0, 0, 1000, 1000};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &all, red);
            DeleteObject(red);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        g_log.push_back("timer " + name + " " + std::to_string(wParam) + " at " + std::to_string(GetTickCount()));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK: {
        char const* kind = message == WM_LBUTTONDOWN ? "down"
                           : message == WM_LBUTTONUP ? "up"
                           : message == WM_MOUSEMOVE ? "move"
                                                     : "double";
        // The GET_X_LPARAM and GET_Y_LPARAM macros keep the sign. With LOWORD, a captured position
        // of -30 would be logged as 65506.
        g_log.push_back(std::string(kind) + " " + name + " " + std::to_string(GET_X_LPARAM(lParam)) + "," +
                        std::to_string(GET_Y_LPARAM(lParam)));
        return 0;
    }
    case WM_HOTKEY:
        // The low word of lParam holds the modifier flags and the high word the virtual key.
        g_log.push_back("hotkey " + name + " " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)) +
                        " " + std::to_string(HIWORD(lParam)));
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        char const* kind = message == WM_KEYDOWN ? "keydown" : message == WM_KEYUP ? "keyup" : "char";
        g_log.push_back(std::string(kind) + " " + name + " " + std::to_string(wParam));
        return 0;
    }
    default:
        // Logged as an offset, so WM_USER + 1 reads "user 1". Message 0x8016 lies beyond this
        // range and must reach DefWindowProc for the discard hook test.
        if (message >= WM_USER && message < WM_USER + 100) {
            g_log.push_back("user " + name + " " + std::to_string(message - WM_USER));
            return 0;
        }
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Its constant 7 differs from the 0 that LoggingProc returns for WM_USER, so the result tells
// which procedure is installed.
LRESULT CALLBACK OtherProc(HWND, UINT, WPARAM, LPARAM)
{
    return 7;
}

class WCEWindows : public WCETestDevice {
protected:
    // Starts the device itself because it needs the fake clock. The two switches are reset here
    // since a test may leave them changed.
    void SetUp() override
    {
        WCEDeviceOptions options;
        options.fakeClock = true;
        Start(options);
        g_log.clear();
        g_names.clear();
        g_validate = true;
        g_paintRed = false;
        WNDCLASS wc{};
        wc.lpfnWndProc = LoggingProc;
        // A class brush may be a system colour index plus one; the one keeps index 0 apart from a
        // null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
        wc.lpszClassName = u"Logger";
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    static HWND Make(std::string const& name, HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE,
                     int id = 0)
    {
        // For a child window the menu argument carries the control id that GetDlgItem looks for.
        // Top-level windows here leave it 0, meaning no menu.
        HWND window = CreateWindowEx(0, u"Logger", u"", style | (parent ? WS_CHILD : 0), x, y, w, h, parent,
                                     reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
        g_names[window] = name;
        return window;
    }

    // Empties the queue without dispatching, so no window procedure runs for the messages taken
    // and the result shows their order as "number window wParam".
    static std::vector<std::string> Drain()
    {
        std::vector<std::string> seen;
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            seen.push_back(std::to_string(m.message) + " " + Name(m.hwnd) + " " + std::to_string(m.wParam));
            // Removing WM_PAINT doesn't clear the update area. Without this call the same paint
            // would return until the guard below stops the loop.
            if (m.message == WM_PAINT)
                ValidateRect(m.hwnd, nullptr);
            if (seen.size() > 20)
                break;
        }
        return seen;
    }
};

}  // namespace

TEST_F(WCEWindows, ClassesItemsProceduresAndDestruction)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = u"XUIGRID_CLASS";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.lpszClassName = u"xuigrid_class";
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), 1410u);
    EXPECT_EQ(CreateWindow(u"NoSuchClass", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), 1407u);

    HWND parent = Make("parent", nullptr, 0, 0, 100, 100);
    HWND child = Make("child", parent, 0, 0, 10, 10, WS_VISIBLE, 1001);
    EXPECT_EQ(GetDlgItem(parent, 1001), child);
    EXPECT_EQ(GetDlgCtrlID(child), 1001);
    EXPECT_EQ(GetDlgItem(parent, 1002), nullptr);
    EXPECT_EQ(GetParent(child), parent);

    // Each swap returns the previous procedure, so the two calls check both the old value and the
    // restore.
    EXPECT_EQ(SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OtherProc)),
              reinterpret_cast<LONG_PTR>(LoggingProc));
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 7);
    EXPECT_EQ(SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LoggingProc)),
              reinterpret_cast<LONG_PTR>(OtherProc));
    EXPECT_EQ(SetWindowLongPtr(child, GWLP_USERDATA, 0x1234), 0);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_USERDATA), 0x1234);

    g_log.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // The parent hears of its destruction before its child does.
    EXPECT_EQ(g_log, (std::vector<std::string>{"destroy parent", "destroy child"}));
    for (HWND gone : {parent, child}) {
        EXPECT_FALSE(IsWindow(gone));
        EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        // 0 could be genuine user data, so the last error has to be checked as well.
        EXPECT_EQ(GetWindowLongPtr(gone, GWLP_USERDATA), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    }
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // A new window never gets a handle of a destroyed one.
    HWND again = Make("again", nullptr, 0, 0, 10, 10);
    EXPECT_NE(again, parent);
    EXPECT_NE(again, child);
}

TEST_F(WCEWindows, QueueOrderPaintQuitAndTimers)
{
    HWND v = Make("V", nullptr, 0, 0, 50, 50, 0);
    ShowWindow(v, SW_SHOW);
    // Showing the window makes it need painting; validating it here leaves only the paint that the
    // test asks for itself.
    ValidateRect(v, nullptr);
    ASSERT_TRUE(PostMessage(v, WM_USER + 1, 0, 0));  // A
    ASSERT_TRUE(PostMessage(v, WM_USER + 2, 0, 0));  // B
    ASSERT_TRUE(InvalidateRect(v, nullptr, FALSE));
    ASSERT_EQ(SetTimer(v, 10102, 250, nullptr), 10102u);

    MSG m;
    // Posted messages come out in order and ahead of the paint, though the paint was already due.
    // The timer stays silent because the fake clock hasn't moved.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    for (int i = 0; i < 2; ++i) {  // until V validates
        ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_PAINT);
        EXPECT_EQ(m.hwnd, v);
    }
    ValidateRect(v, nullptr);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));

    InvalidateRect(v, nullptr, FALSE);
    PostMessage(v, WM_USER + 3, 0, 0);  // C
    PostQuitMessage(3);
    // Advancing by zero must not consume the queued message, which Drain still expects to find.
    WCEDevice::AdvanceTime(0);
    Sleep(300);  // the timer is due as well
    // The order is posted message, quit, paint, timer. 1027 is WM_USER + 3, 18 is WM_QUIT without
    // a window, 15 is WM_PAINT and 275 is WM_TIMER.
    EXPECT_EQ(Drain(), (std::vector<std::string>{"1027 V 0", "18 ? 3", "15 V 0", "275 V 10102"}));

    // The driver's clock stops at each tick; a sleep jumps once.
    g_log.clear();
    // The timer was collected 50 ms late, after a sleep of 300. Its next tick is expected at start
    // + 250, so the period runs from the collection and not from the missed due time.
    DWORD const start = GetTickCount();
    WCEDevice::AdvanceTime(1000);
    std::vector<std::string> expected;
    for (int tick : {250, 500, 750, 1000})
        expected.push_back("timer V 10102 at " + std::to_string(start + DWORD(tick)));
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(GetTickCount(), start + 1000);
    g_log.clear();
    // Four periods pass in one jump, but they merge into a single tick stamped with the time after
    // the sleep.
    Sleep(1000);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(g_log, std::vector<std::string>{"timer V 10102 at " + std::to_string(start + 2000)});
    // A pending quit stops the ticks; the clock still moves.
    PostQuitMessage(0);
    g_log.clear();
    WCEDevice::AdvanceTime(1000);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(GetTickCount(), start + 3000);
    MSG quit;
    // The quit has to be taken out, since while it waits no timer would tick and the check after
    // KillTimer would prove nothing.
    ASSERT_TRUE(PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(quit.message, WM_QUIT);
    EXPECT_TRUE(KillTimer(v, 10102));
    EXPECT_FALSE(KillTimer(v, 10102));
    Sleep(1000);
    EXPECT_EQ(WCEDriver::RunUntilIdle(), 0);
}

TEST_F(WCEWindows, TimersNearTheTickWrap)
{
    WCEDeviceOptions options;
    options.fakeClock = true;
    // 256 ticks before the 32-bit counter wraps to 0.
    options.fakeTicks = 0xFFFFFF00u;
    Start(options);
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = u"Logger";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND v = Make("V", nullptr, 0, 0, 10, 10, 0);
    SetTimer(v, 1, 250, nullptr);
    g_log.clear();
    WCEDevice::AdvanceTime(600);
    // 0xFFFFFF00 + 250 and + 500, the second past the wrap.
    EXPECT_EQ(g_log, (std::vector<std::string>{"timer V 1 at 4294967290", "timer V 1 at 244"}));
}

TEST_F(WCEWindows, PaintEraseAndTheUpdateArea)
{
    HWND shown = Make("shown", nullptr, 0, 0, 100, 100);
    HWND hidden = Make("hidden", nullptr, 0, 0, 100, 100, 0);
    // A hidden window gets neither erase nor paint, so the log below names only the other one.
    UpdateWindow(hidden);
    UpdateWindow(shown);
    EXPECT_EQ(g_log, (std::vector<std::string>{"erase shown", "paint shown 0,0,100,100"}));
    g_log.clear();
    UpdateWindow(shown);  // nothing left to paint
    ShowWindow(hidden, SW_SHOW);
    UpdateWindow(hidden);
    EXPECT_EQ(g_log, (std::vector<std::string>{"show hidden 1", "erase hidden", "paint hidden 0,0,100,100"}));

    // Two areas paint as the rectangle around them; nothing outside changes.
    HDC dc = GetDC(shown);
    RECT all{0, 0, 100, 100};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, blue);
    g_log.clear();
    RECT a{0, 0, 10, 10}, b{20, 20, 30, 30};
    // Only the first call asks for erasing. The second, with FALSE, must not cancel that request
    // when the areas are joined.
    InvalidateRect(shown, &a, TRUE);
    InvalidateRect(shown, &b, FALSE);
    g_paintRed = true;
    UpdateWindow(shown);
    EXPECT_EQ(g_log, (std::vector<std::string>{"erase shown", "paint shown 0,0,30,30"}));
    // Right and bottom edges are exclusive: 29,29 is the last pixel painted and 30,30 keeps the
    // blue.
    EXPECT_EQ(GetPixel(dc, 29, 29), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 5, 40), RGB(0, 0, 255));

    // Erasing alone fills the class brush inside the area.
    g_paintRed = false;
    InvalidateRect(shown, &b, TRUE);
    UpdateWindow(shown);
    EXPECT_EQ(GetPixel(dc, 25, 25), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetPixel(dc, 35, 35), RGB(0, 0, 255));
    ReleaseDC(shown, dc);
    DeleteObject(blue);

    // A paint that never validates keeps the queue busy.
    g_validate = false;
    InvalidateRect(shown, nullptr, FALSE);
    // The error must name the window and its class, so that the procedure which fails to validate
    // can be found.
    try {
        WCEDriver::RunUntilIdle();
        FAIL() << "no error";
    } catch (WCEDeviceError const& e) {
        EXPECT_NE(std::string(e.what()).find("10000"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("window #1 (Logger)"), std::string::npos) << e.what();
    }
}

TEST_F(WCEWindows, FocusShowAndEnableMessages)
{
    HWND a = Make("a", nullptr, 0, 0, 50, 50);
    HWND b = Make("b", nullptr, 0, 0, 50, 50);
    g_log.clear();
    SetFocus(a);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    ShowWindow(b, SW_SHOW);  // no change
    ShowWindow(b, SW_HIDE);
    ShowWindow(b, SW_HIDE);
    EnableWindow(b, TRUE);  // no change
    // EnableWindow returns whether the window was disabled before, hence FALSE and then TRUE; only
    // the first call changes the state and sends WM_ENABLE.
    EXPECT_FALSE(EnableWindow(b, FALSE));
    EXPECT_TRUE(EnableWindow(b, FALSE));
    EXPECT_FALSE(IsWindowEnabled(b));
    // The old focus window is told before the new one. Hiding and disabling b, which holds the
    // focus, logs no killfocus.
    EXPECT_EQ(g_log, (std::vector<std::string>{"setfocus a from ?", "killfocus a to b", "setfocus b from a", "show b 0",
                                               "enable b 0"}));
}

TEST_F(WCEWindows, TapsKeysAndCapture)
{
    Make("bottom", nullptr, 0, 0, 240, 320);
    HWND parent = Make("parent", nullptr, 20, 20, 200, 200);  // created later: on top
    // On screen this child covers 30 to 130 on both axes and the next covers 70 to 170, so they
    // overlap around 80,80.
    HWND first = Make("first", parent, 10, 10, 100, 100);
    HWND second = Make("second", parent, 50, 50, 100, 100);
    WCEDriver::RunUntilIdle();
    g_log.clear();

    // Among siblings the earlier child wins, unlike top-level windows, where the later one is on
    // top. The position is logged as 80 - 30 = 50 for first and 80 - 70 = 10 for second.
    WCEDriver::Tap(20 + 60, 20 + 60);  // where both children lie
    WCEDriver::Tap(5, 5);              // outside the top window
    ShowWindow(first, SW_HIDE);
    WCEDriver::Tap(20 + 60, 20 + 60);
    ShowWindow(first, SW_SHOW);
    // A disabled child is passed over like a hidden one, and the tap goes to the sibling beneath
    // it.
    EnableWindow(first, FALSE);
    WCEDriver::Tap(20 + 60, 20 + 60);
    EnableWindow(first, TRUE);
    WCEDriver::RunUntilIdle();
    std::vector<std::string> taps;
    for (std::string const& line : g_log)
        if (line.rfind("down ", 0) == 0)
            taps.push_back(line);
    EXPECT_EQ(taps, (std::vector<std::string>{"down first 50,50", "down bottom 5,5", "down second 10,10",
                                              "down second 10,10"}));

    // Captured at pen-down, a pen-up left of the window still reaches it.
    g_log.clear();
    WCEDriver::PenDown(20 + 10 + 5, 20 + 10 + 5);
    SetCapture(first);
    // Screen x is 0 and the window starts at 30, giving -30 in its own coordinates. Without the
    // capture the pen-up would go to the window under the pen.
    WCEDriver::PenUp(20 + 10 - 30, 20 + 10 + 5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"down first 5,5", "up first -30,5"}));
    EXPECT_EQ(GetCapture(), first);
    ReleaseCapture();

    // Keys go to the focus window; WM_CHAR comes between down and up.
    SetFocus(second);
    g_log.clear();
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(g_log, (std::vector<std::string>{"keydown second 13", "char second 13", "keyup second 13"}));
    EXPECT_EQ(GetKeyState(VK_LSHIFT), 0);
    WCEDriver::KeyDown(VK_LSHIFT);
    // The high bit of the state means pressed, which makes the signed value negative. The left
    // shift key also counts as the general one.
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    WCEDriver::Key('A');
    WCEDriver::KeyUp(VK_LSHIFT);
    EXPECT_EQ(GetKeyState(VK_LSHIFT), 0);
    // Searches for the one line because shift's own key messages are in the log too.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "char second 65"), g_log.end());

    // Two quick taps stay two taps.
    g_log.clear();
    WCEDriver::Tap(100, 100);
    WCEDriver::Tap(100, 100);
    for (std::string const& line : g_log)
        EXPECT_EQ(line.find("double"), std::string::npos) << line;
    EXPECT_EQ(g_log.size(), 4u);
}

TEST_F(WCEWindows, HotKeysAndRegisteredMessages)
{
    HWND a = Make("a", nullptr, 0, 0, 50, 50);
    HWND b = Make("b", nullptr, 0, 0, 50, 50);
    UINT const app1 = RegisterWindowMessage(u"QuorvelApp1Key");
    // Registered messages are numbered from 0xC000 to 0xFFFF, and names differing only in case
    // share one number.
    EXPECT_GE(app1, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(u"quorvelapp1key"), app1);
    EXPECT_NE(RegisterWindowMessage(u"QuorvelApp2Key"), app1);

    ASSERT_TRUE(RegisterHotKey(a, int(app1), MOD_WIN, 193));
    // Refused although window, id and modifiers all differ: the key alone decides the conflict.
    EXPECT_FALSE(RegisterHotKey(b, 1, 0, 193));
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
    SetFocus(b);
    WCEDriver::RunUntilIdle();
    g_log.clear();
    WCEDriver::Key(193);
    EXPECT_TRUE(UnregisterHotKey(a, int(app1)));
    WCEDriver::KeyDown(193);
    // The hot key reaches a although b has the focus, and fires with no modifier held. The release
    // is reported as well, with 4096 added to the modifiers: 8 + 4096 = 4104. Once unregistered,
    // the key goes to the focus window as a plain keydown.
    EXPECT_EQ(g_log, (std::vector<std::string>{"hotkey a " + std::to_string(app1) + " 8 193",
                                               "hotkey a " + std::to_string(app1) + " 4104 193", "keydown b 193"}));
    // A destroyed window's keys are free again.
    ASSERT_TRUE(RegisterHotKey(a, 2, 0, 194));
    DestroyWindow(a);
    EXPECT_TRUE(RegisterHotKey(b, 2, 0, 194));
}

TEST_F(WCEWindows, GeometryAndText)
{
    HWND parent = Make("parent", nullptr, 10, 20, 200, 200);
    HWND child = Make("child", parent, 5, 6, 50, 40);
    RECT r;
    ASSERT_TRUE(GetWindowRect(child, &r));
    // A child's position is relative to its parent: 10 + 5 = 15 and 20 + 6 = 26, then the size 50
    // by 40 is added.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{15, 26, 65, 66}));
    GetClientRect(child, &r);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 50, 40}));
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 26);
    ASSERT_TRUE(MoveWindow(child, 0, 0, 60, 60, TRUE));
    GetWindowRect(child, &r);
    // The new position is relative to the parent too: 10 + 0 + 60 = 70.
    EXPECT_EQ(r.right, 70);

    ASSERT_TRUE(SetWindowText(child, u"Title"));
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The capacity of 3 includes the terminating zero, so two characters fit and the return value
    // leaves the zero out.
    EXPECT_EQ(GetWindowText(child, buffer, 3), 2);
    EXPECT_EQ(std::u16string(buffer), u"Ti");
    EXPECT_EQ(buffer[3], u'#');  // nothing past the capacity
    EXPECT_EQ(GetWindowTextLength(child), 5);
    EXPECT_EQ(FindWindow(u"logger", nullptr), parent);
}

TEST_F(WCEWindows, DiscardHooksFreeUnhandledPayloads)
{
    // Static so that the lambda can reach it without a capture; reset on entry because it keeps
    // its value if the test is repeated.
    static int freed;
    freed = 0;
    // The payload belongs to the message. The hook takes over when no one handled it, and its
    // delete[] matches the new int[4] below.
    WCESetDiscardHook(0x8016, [](UINT, WPARAM, LPARAM lParam) {
        delete[] reinterpret_cast<int*>(lParam);
        ++freed;
    });
    HWND a = Make("a", nullptr, 0, 0, 10, 10);
    HWND b = Make("b", nullptr, 0, 0, 10, 10);
    PostMessage(a, 0x8016, 16, reinterpret_cast<LPARAM>(new int[4]));
    PostMessage(b, 0x8016, 16, reinterpret_cast<LPARAM>(new int[4]));
    PostMessage(b, 0x8016, 16, reinterpret_cast<LPARAM>(new int[4]));
    DestroyWindow(a);  // dead target
    EXPECT_EQ(freed, 1);
    MSG m;
    // The filter steps over other pending messages, such as the paints of the visible windows.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0x8016, 0x8016, PM_REMOVE));
    DispatchMessage(&m);  // reaches DefWindowProc unhandled
    EXPECT_EQ(freed, 2);
    WCEDevice::Stop();  // the device's end
    // Three allocations and three calls: each payload is released once, whether its window died,
    // its message went unhandled or the device stopped.
    EXPECT_EQ(freed, 3);
}

TEST_F(WCEWindows, HeadlessRunClosesOnlyOnceEverythingIsPainted)
{
    WCEDeviceOptions options;
    options.closeAtIdle = true;
    Start(options);
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = u"Logger";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND main = Make("main", nullptr, 0, 0, 240, 320);
    g_log.clear();
    MSG m;
    std::vector<UINT> seen;
    // The count bounds the loop in case a paint or close keeps coming back.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && seen.size() < 5) {
        seen.push_back(m.message);
        DispatchMessage(&m);
    }
    // The paint counts as pending work, so the close waits until LoggingProc has validated the
    // window. Dispatching the close destroys it, and the next peek ends the loop.
    EXPECT_EQ(seen, (std::vector<UINT>{WM_PAINT, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(main));
}
