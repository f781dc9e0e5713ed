#pragma once
// XUISpin: the wrapper of a native up-down control bound to an edit field
// (its buddy) in the same parent, stepping the number in the field within a
// range.

#include <cstdint>

#include "xuiwindow.h"

class XUIEdit;

class XUISpin : public XUIWindow {
public:
    // Wraps the dialog item id of the edit's parent, binds it to the edit
    // and sets the range.
    XUISpin(XUIEdit* buddy, int32_t id, int32_t lower, int32_t upper);

    void SetRange(int32_t lower, int32_t upper);
    XUIEdit* Buddy() const { return m_buddy; }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    XUIEdit* m_buddy;

    static WNDPROC s_nativeProc;
};
