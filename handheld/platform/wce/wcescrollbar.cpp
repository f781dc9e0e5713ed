#include "wcecontrol.h"

namespace wce {

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        AttachState<ControlState>(window);
        return 0;
    }
    return ControlDefault(window, message, wParam, lParam);
}

}  // namespace wce

int SetScrollInfo(HWND, int, SCROLLINFO const*, BOOL)
{
    return 0;
}

BOOL GetScrollInfo(HWND, int, SCROLLINFO*)
{
    return FALSE;
}
