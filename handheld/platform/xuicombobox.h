#pragma once
// XUIComboBox: the wrapper of a native drop-down-list combo box, optionally
// filled from a data source's column 0. Its native window is as high as the
// top-level client area (the room its list opens in); the list opens upwards,
// ending at the box's top, when there is not room enough below it. Up and
// Down move the selection only while the list is open (else the top-level
// window moves the focus); the action key opens and closes the list.

#include <cstdint>

#include "xstring.h"
#include "xuiwindow.h"

class XUIComboBox : public XUIWindow {
public:
    XUIComboBox(XUIWindow* parent, int32_t id);

    // Stores the bounds; the native box gets their left, right and top and
    // the top-level client area's height; then FitDropDown.
    void SetBounds(XUIRect const& bounds) override;
    bool OnKey(XUIKeyEvent const& event) override;

    // Updates source, then refills from it unless it is the bound source
    // and has not reloaded since the last fill; the selection is kept (0
    // when beyond the new rows).
    void SetDataSource(XUIDataSource* source);
    // Nothing for an empty list; an index beyond the entries selects 0; the
    // bound source's selected row follows.
    void SetSelection(int32_t index);
    int32_t GetSelection() const;
    // The source's rows when one is bound, else the native count.
    int32_t Count() const;
    XString GetText(int32_t n) const;
    using XUIWindow::GetText;
    void AddString(char const* text);
    void AddStrings(char const* const* texts, int32_t n);
    void Clear();
    // Selects the first entry whose text is exactly text (through the bound
    // source's column 0 when there is one); no match changes nothing.
    void SelectText(char const* text);
    // Whether the list opens upwards: the room below the box's top (less
    // the strip height) is less than the list needs, and the room above is
    // enough or larger than the room below.
    void FitDropDown();
    void ShowDropDown(bool show);
    bool IsDroppedDown() const;
    bool DropsUpwards() const { return m_dropUpwards; }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    int32_t NativeCount() const;
    // Moves the open list to end at the box's top.
    void PlaceListAbove();

    bool m_dropUpwards = false;

    static WNDPROC s_nativeProc;
};
