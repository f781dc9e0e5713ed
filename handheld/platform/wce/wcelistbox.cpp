#include "wcecontrol.h"

namespace wce {

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        AttachState<ControlState>(window);
        return 0;
    }
    return ControlDefault(window, message, wParam, lParam);
}

}  // namespace wce
