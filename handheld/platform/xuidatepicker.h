#pragma once
// XUIDatePicker: the wrapper of a native date picker. Left and Right move
// between the date's parts and leave the picker at its first and last part
// (the top-level window then moves the focus); Up, Down and the action key
// go to the native picker, and the press of the action key opens the
// calendar.

#include <cstdint>

#include "xdate.h"
#include "xuiwindow.h"

class XUIDatePicker : public XUIWindow {
public:
    XUIDatePicker(XUIWindow* parent, int32_t id);

    bool OnKey(XUIKeyEvent const& event) override;

    XDate GetDate() const;
    // The date, kept within the range.
    void SetDate(XDate const& date);
    void SetRange(XDate const& first, XDate const& last);
    // Opens the calendar as a tap on the picker's arrow would.
    void DropDown();
    bool IsDroppedDown() const;

    int32_t PartCount() const { return m_partCount; }
    int32_t CurrentPart() const { return m_currentPart; }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    XDate m_first;
    XDate m_last;
    int32_t m_currentPart = 0;
    int32_t m_partCount = 3;

    static WNDPROC s_nativeProc;
};
