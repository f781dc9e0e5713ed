// A program for the script runner's test: a window with a field that shows
// what is typed into it, run by a loop that idles as the handheld program's
// does. Escape in the field quits; "-r5" returns 5 before the first idle
// moment.

#include <cstdio>
#include <string>

#include "wce.h"

namespace {

// Shows a window with a field that echoes typed characters, after printing whether the storage
// card is there and can be written. WinMain registers both classes, gives the field the focus and
// pumps messages until WM_QUIT. TranslateMessage turns key presses into WM_CHAR, and FieldProc
// appends each character to the window text, which is the only store of what was typed. Both
// window procedures end the loop through PostQuitMessage, and its code becomes the program's
// result.
LRESULT CALLBACK FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        WCHAR text[256];
        // The limit of 255 counts the terminator, so n is at most 254: the new character then goes
        // to text[254] and its terminator to text[255], the last element.
        int const n = GetWindowText(window, text, 255);
        text[n] = WCHAR(wParam);
        text[n + 1] = 0;
        SetWindowText(window, text);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        SetFocus(window);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        WCHAR text[256];
        int const n = GetWindowText(window, text, 256);
        ExtTextOut(dc, 2, 2, 0, nullptr, text, UINT(n), nullptr);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    if (std::u16string(commandLine) == u"-r5")
        return 5;
    std::printf("card: %s\n", GetFileAttributes(u"\\Storage Card") != INVALID_FILE_ATTRIBUTES ? "yes" : "no");
    // Creating a directory that already exists fails too, and that prints "no"; the probe is
    // removed only when this run made it.
    bool const writable = CreateDirectory(u"\\Storage Card\\probe", nullptr);
    if (writable)
        RemoveDirectory(u"\\Storage Card\\probe");
    std::printf("card writable: %s\n", writable ? "yes" : "no");
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"Check";
    RegisterClass(&wc);
    wc.lpfnWndProc = FieldProc;
    wc.lpszClassName = u"Field";
    RegisterClass(&wc);
    HWND main = CreateWindow(u"Check", u"Check", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    HWND field = CreateWindow(u"Field", u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, main,
                              reinterpret_cast<HMENU>(uintptr_t(100)), instance, nullptr);
    SetFocus(field);
    MSG m;
    for (;;) {
        // PeekMessage does not wait, so an empty queue leads to a 100 ms sleep instead of a busy
        // loop.
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(100);
            continue;
        }
        // Unlike GetMessage, PeekMessage hands over WM_QUIT as an ordinary message, so the loop
        // tests for it itself.
        if (m.message == WM_QUIT)
            break;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    std::printf("ticks: %u\n", unsigned(GetTickCount()));
    return int(m.wParam);
}
