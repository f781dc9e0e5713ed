#pragma once
// XUIListBox: the popup list that grids, draw areas and buttons open for a
// choice. It wraps a native list box that is a dialog item, always with
// flags 1 and 8 (it takes no focus of its own and stays hidden when its
// view is shown). Popup fills it from a data source's column 0, places it
// beside an anchor rectangle, raises it over every window and takes the
// keyboard focus and the pen; the choice comes back to the owner as
// XUIM_CHOICE {list id, index}, index -1 when the list was closed by a tap
// outside it. Up and Down move the selection round the list; the release of
// the action key or of the pen inside the list chooses.

#include <cstdint>

#include "xuicustomcontrol.h"
#include "xuiwindow.h"

class XUIListBox : public XUIWindow {
public:
    XUIListBox(XUIWindow* parent, int32_t id);
    ~XUIListBox() override;

    bool OnKey(XUIKeyEvent const& event) override;
    // --- Virtual operation after those of XUIWindow ---
    // A release inside the list chooses its selection, outside it cancels;
    // a press outside is consumed. Answers whether the event was used.
    virtual bool OnMouse(XUIMouseEvent const& event);

    // Binds source, updates it with the top-level window's progress object,
    // refills the list with its rows' column-0 texts, places the list and
    // keeps the selection it had; answers that selection.
    int32_t Fill(XUIDataSource* source, XUIRect const& anchor);
    // Below the anchor when the top-level client area has room there, else
    // above it, else from the client area's bottom upwards (never above its
    // top); as wide as the anchor.
    void Place(XUIRect const& anchor);
    // Shows the list on top for owner, with the focus and the pen.
    void Open(XUIWindow* owner, int32_t index);
    // Gives the focus and the pen back, hides the list and posts the choice
    // to the owner; nothing when the list is not open.
    void Close(int32_t index);
    // Fill, select current (0 when beyond the rows) and Open. Always -1:
    // the choice arrives later as XUIM_CHOICE.
    int32_t Popup(XUIWindow* owner, XUIRect const& anchor, XUIDataSource* source, int32_t current);

    bool IsOpen() const { return m_previousFocus != nullptr; }
    XUIWindow* Owner() const { return m_owner; }
    int32_t InitialIndex() const { return m_initialIndex; }

    int32_t GetSelection() const;
    // An index beyond the rows selects 0.
    void SetSelection(int32_t index);
    // The source's rows when one is bound, else the native count.
    int32_t Count() const;
    void AddString(char const* text);
    void Clear();

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    int32_t NativeCount() const;

    HWND m_previousFocus = nullptr;
    XUIWindow* m_owner = nullptr;
    int32_t m_initialIndex = 0;

    static WNDPROC s_nativeProc;
};
