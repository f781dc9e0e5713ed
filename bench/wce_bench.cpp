// Speed of the wce layer's text measuring and screen composition: extents of
// 20-character texts per second, and screenshots per second of a 480 × 640
// screen holding 60 windows (composed only, and written as PNG files).

#include <chrono>
#include <cstdio>
#include <string>

#include "wce.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main()
{
    // The device is started with its profile before the first window call, and stopped only after
    // the last time has been taken, so neither is measured.
    WCEDeviceOptions options;
    options.profile = WCEProfile::Preset("pocketpc-vga");
    WCEDevice::Start(options);

    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    // Win32 takes a system colour index plus one in place of a brush handle; the one keeps colour
    // 0 distinct from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
    wc.lpszClassName = u"Bench";
    RegisterClass(&wc);
    HWND frame = CreateWindow(u"Bench", u"", WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr, nullptr, nullptr);
    // Numbers 1 to 59 and the frame make 60 windows. Child 59 goes to column 5, row 9, at (400,
    // 576). At 90 by 70 on an 80 by 64 grid, neighbours overlap.
    for (int i = 1; i < 60; ++i)
        CreateWindow(u"Bench", u"", WS_VISIBLE | WS_CHILD, (i % 6) * 80, (i / 6) * 64, 90, 70, frame,
                     reinterpret_cast<HMENU>(intptr_t(i)), nullptr, nullptr);
    WCEDriver::RunUntilIdle();

    // Extents: rows of a list, each a different 20-character text.
    HDC dc = GetDC(frame);
    std::u16string text = u"Student Name 0000000";
    int const extents = 200000;
    // Gathers a result from the first two loops and decides the exit code, so their work stays in
    // use.
    long total = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < extents; ++i) {
        // Only the last two digits change, so the texts repeat after 100 passes: i = 123 ends in
        // 23.
        text[19] = char16_t(u'0' + i % 10);
        text[18] = char16_t(u'0' + i / 10 % 10);
        SIZE size;
        GetTextExtentPoint32(dc, text.data(), int(text.size()), &size);
        total += size.cx;
    }
    // Taken before ReleaseDC so that the release is not counted.
    double const extentSeconds = Seconds(start);
    ReleaseDC(frame, dc);

    int const frames = 500;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        int width, height;
        total += long(WCEDriver::Screen(width, height).size());
    }
    double const composeSeconds = Seconds(start);

    int const files = 50;
    // One path serves all 50 passes, so the files do not pile up.
    std::string const path = WCEDevice::Root() + "/bench.png";
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < files; ++i)
        WCEDriver::Screenshot(path);
    double const fileSeconds = Seconds(start);
    WCEDevice::Stop();

    std::printf("text extents (20 characters): %.0f/s\n", extents / extentSeconds);
    std::printf("screens composed (480x640, 60 windows): %.0f/s\n", frames / composeSeconds);
    std::printf("PNG screenshots (480x640, 60 windows): %.1f/s\n", files / fileSeconds);
    return total > 0 ? 0 : 1;
}
