/*
 * Gives control tests a started fake-clock device, one main window and a text log of what that
 * window is told. SetUp starts the device, empties the log and creates the window; Make then adds
 * a child and empties the log again, so a test reads only what came after creation. Messages from
 * a child reach MainProc, which turns the interesting ones into strings in Log. The log outlives a
 * single test because it is a function-level static, which is why SetUp has to clear it.
 */
#ifndef WCECONTROLTEST_H
#define WCECONTROLTEST_H

// Test support for the native controls and dialogs: a fake-clock device
// with a full-screen main window that logs what its children tell it.

#include <string>
#include <vector>

#include "wcetestdevice.h"

class WCEControlTest : public WCETestDevice {
protected:
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }

    // The DC of the last WM_DRAWITEM, which the parent fills black.
    static HDC& LastDrawItemDC()
    {
        static HDC dc;
        return dc;
    }

    static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_COMMAND:
            // The low word is the control's id and the high word its notification code; " null"
            // marks a message without a control handle. Id 7 with code 0 from a control logs
            // "command 7 0".
            Log().push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)) +
                            (lParam ? "" : " null"));
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            Log().push_back(std::string(message == WM_VSCROLL ? "vscroll " : "hscroll ") +
                            std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
            return 0;
        case WM_DRAWITEM: {
            auto item = reinterpret_cast<DRAWITEMSTRUCT const*>(lParam);
            LastDrawItemDC() = item->hDC;
            FillRect(item->hDC, &item->rcItem, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            Log().push_back("drawitem " + std::to_string(item->CtlType) + " " + std::to_string(item->CtlID) + " " +
                            std::to_string(item->itemState));
            // TRUE is the answer for an item that has been drawn.
            return TRUE;
        }
        case WM_ACTIVATE:
            Log().push_back("activate " + std::to_string(wParam));
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
        }
    }

    void SetUp() override
    {
        WCEDeviceOptions options;
        options.fakeClock = true;
        Start(options);
        Log().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = MainProc;
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = u"Main";
        ASSERT_NE(RegisterClass(&wc), 0);
        main = CreateWindow(u"Main", u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        WCEDriver::RunUntilIdle();
    }

    HWND Make(char16_t const* className, DWORD style, int x, int y, int width, int height, int id = 0,
              char16_t const* text = u"")
    {
        // For a child window the menu argument carries the id, which is widened to pointer size
        // before the cast.
        HWND control = CreateWindow(className, text, style | WS_CHILD | WS_VISIBLE, x, y, width, height, main,
                                    reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
        // Pending work runs before the log is cleared; the other way round, messages caused by
        // creation could still land in the test's log.
        WCEDriver::RunUntilIdle();
        Log().clear();
        return control;
    }

    // Screen coordinates of a point of a window's client area.
    static POINT At(HWND window, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    }
    static void TapAt(HWND window, int x, int y)
    {
        POINT p = At(window, x, y);
        WCEDriver::Tap(p.x, p.y);
    }
    static void TapCentre(HWND window)
    {
        RECT r;
        GetClientRect(window, &r);
        // A client rectangle starts at 0,0, so half of right and bottom is the centre.
        TapAt(window, r.right / 2, r.bottom / 2);
    }

    static std::u16string TextOf(HWND window)
    {
        // Text beyond 255 characters is cut, as one place goes to the terminator.
        WCHAR buffer[256];
        int n = GetWindowText(window, buffer, 256);
        return std::u16string(buffer, size_t(n));
    }

    // The pixel height of a text line in a control's font.
    static int LineHeightOf(HWND window)
    {
        HDC dc = GetDC(window);
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(window, WM_GETFONT, 0, 0));
        // WM_GETFONT answers null for a control that uses the system font.
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        // The earlier font is put back before the DC is released.
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        return metrics.tmHeight;
    }

    // The window tree without window numbers and rectangles.
    static std::string Tree()
    {
        std::string out;
        std::string const tree = WCEDriver::WindowTree();
        size_t start = 0;
        // Each line must hold a # and end with a newline. With R as the rectangle, A #3 "B" R x
        // first loses "#3 " and then " R", which leaves A "B" x.
        while (start < tree.size()) {
            size_t end = tree.find('\n', start);
            std::string line = tree.substr(start, end - start);
            start = end + 1;
            size_t const hash = line.find('#');
            size_t const space = line.find(' ', hash);
            line.erase(hash, space - hash + 1);
            // The rectangle is the first field after the closing quote.
            size_t const quote = line.rfind('"');
            size_t const rectStart = line.find(' ', quote);
            size_t const rectEnd = line.find(' ', rectStart + 1);
            line.erase(rectStart, (rectEnd == std::string::npos ? line.size() : rectEnd) - rectStart);
            out += line + "\n";
        }
        return out;
    }

    // Parent of the controls that Make creates; null until SetUp has run.
    HWND main = nullptr;
};

#endif
