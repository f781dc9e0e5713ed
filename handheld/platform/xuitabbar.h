#pragma once
// XUITabBar: a row of tabs with keyboard and pen browsing and commit. Each
// tab is a column of the bar's own tab source: its first field's name is
// the tab's name and full title, the field's display title its shortened
// title; column flag 1 makes an image-only tab and the column's header
// image is its icon. The column's header widths hold the tab's full and
// short width in pixels once laid out.
//
// Layout modes: 0 every tab at the widest natural width (or the bar's width
// shared), 1 every tab at its natural width (spare width shared), 2 the
// selected tab at the widest natural width with its full title and the
// others sharing the rest with shortened titles, 3 all tabs sharing the
// bar with shortened titles. Browsing (Left/Right, or the pen) moves the
// selection; the action key or the pen's release commits it and posts
// XUIM_NOTIFY {id, -1, tab index, tab column}; losing the focus or any
// other command returns to the tab selected when browsing began.

#include <cstdint>

#include "wceuser.h"
#include "xuicustomcontrol.h"
#include "xuidatasource.h"

class XUIColumn;

class XUITabBar : public XUICustomControl {
public:
    enum : uint32_t {
        kButtonStyle = 0x400,  // raised buttons instead of tab outlines
        kShrink = 0x800,       // the bar shrinks to the width of its tabs
        kKeepRight = 0x1000000  // with kShrink: keeps its right edge
    };

    XUITabBar(XUIWindow* parent, int32_t id, uint32_t flags);
    ~XUITabBar() override;

    static void RegisterWindowClass(HINSTANCE instance);

    // Arriving by Left puts the cursor on the last tab, by Right on the
    // first; without a selection the first tab is selected. Losing the
    // focus cancels a browse.
    bool Focus(bool on, XUIWindow* previous = nullptr, int32_t command = 0) override;
    // With kShrink the layout is redone at once.
    void SetBounds(XUIRect const& bounds) override;
    bool OnKey(XUIKeyEvent const& event) override;
    void Layout() override;
    void Draw() override;
    bool OnMouse(XUIMouseEvent const& event) override;

    // The source the owner adds tabs to (as columns).
    XUIDataSource& Tabs() { return m_tabs; }
    int32_t TabCount() const { return m_tabs.ColumnCount(); }
    // Deletes every tab; no selection, no browse.
    void RemoveAllTabs();
    // Selects the tab whose name is name (none: no selection).
    void SelectTab(char const* name);
    void SelectByName(XString const& name) { SelectTab(name.Get()); }
    void Select(XUIColumn* tab, bool focus);

    XUIColumn* Selected() const { return m_selected; }
    XUIColumn* BrowseOrigin() const { return m_origin; }
    int32_t Mode() const { return m_mode; }
    // The tab's rectangle in client coordinates as drawn (empty for none).
    XUIRect TabRect(int32_t index) const;
    // The width tab index is drawn with, and whether with its full title.
    int32_t DrawnWidth(int32_t index) const;
    bool ShowsFullTitle(int32_t index) const;

private:
    void DrawTab(int32_t index, bool focus);
    void RedrawTab(XUIColumn* tab);
    int32_t TabAt(int32_t x, int32_t y) const;
    void StartBrowse();
    // The origin selected again and forgotten.
    void CancelBrowse();
    // Commits the selection: forgets the origin and posts the notice.
    void Commit();
    void Shrink(int32_t width);
    int32_t NaturalWidth(XUIColumn* tab, int32_t margin);
    int32_t ShortWidth(XUIColumn* tab, int32_t margin, int32_t chars);

    XUIColumn* m_selected = nullptr;
    XUIColumn* m_origin = nullptr;
    bool m_browsing = false;
    int32_t m_mode = 0;
    XUIDataSource m_tabs;
};
