#include <string>
#include <vector>

#include "wcetestdevice.h"

namespace {

constexpr UINT kTestMessage = 0x8001;
std::vector<std::string> g_seen;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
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

    static void Register()
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = u"Recorder";
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    static HWND Make(HWND parent = nullptr, void* param = nullptr)
    {
        return CreateWindowEx(0, u"recorder", u"Title", parent ? WS_CHILD : 0, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, nullptr, param);
    }
};

}  // namespace

TEST_F(WCEUser, ClassesAndWindows)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = u"RECORDER";
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ(CreateWindow(u"Nothing", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    HWND window = Make();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Make(nullptr, &wc), nullptr);  // refused in WM_CREATE
    EXPECT_EQ(g_seen, (std::vector<std::string>{"create 240x320", "create 240x320", "destroy"}));

    EXPECT_EQ(SendMessage(window, kTestMessage, 1, 2), 42);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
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
    PostQuitMessage(7);

    MSG m;
    ASSERT_TRUE(PeekMessage(&m, child, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 2u);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, window);
    EXPECT_EQ(DispatchMessage(&m), 42);
    // Closing the window destroys it and its child; their queued messages go.
    EXPECT_EQ(SendMessage(window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(child));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(g_seen, (std::vector<std::string>{"test 1 0", "close", "destroy", "destroy"}));
}

TEST_F(WCEUser, HeadlessRunClosesTopLevelWindowsAtFirstIdle)
{
    WCEDeviceOptions options;
    options.closeAtIdle = true;
    Start(options);
    g_seen.clear();
    Register();
    HWND window = Make();
    Make(window);
    g_seen.clear();
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, window);
    EXPECT_EQ(m.message, WM_CLOSE);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&m);  // the queue is empty: m is still the WM_CLOSE
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));  // only once
}
