// Quorvel's start while its application object is being built: registers the
// main window class, shows the main window and runs the message loop until
// the window is destroyed.

#include "wce.h"

namespace {

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand)
{
    WNDCLASS windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = u"HSL_Quorvel";
    if (RegisterClass(&windowClass) == 0)
        return 0;
    HWND window = CreateWindow(u"HSL_Quorvel", u"Quorvel", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    // The loop never waits in the queue: an empty queue gives an idle pass
    // padded with sleep to 100 ms.
    for (;;) {
        MSG message;
        if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(100);
            continue;
        }
        if (message.message == WM_QUIT)
            return int(message.wParam);
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}
