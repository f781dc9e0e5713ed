#pragma once
// XUIScrollAxis: one direction of a scrolling control (the rows or the
// columns). Items 0 .. fixed - 1 never scroll (a header row, frozen
// columns); the count scrolling items after them show a page at a time,
// starting at position (counted among the scrolling items). current is an
// index over fixed and scrolling items, -1 for none.
//
// Positions stay within 0 .. MaxPosition(): every operation that moves the
// page clamps to it, so no item before the first or past the last is ever
// shown. A plain record; the scroll bar is owned by the scrolling control.

#include <cstdint>

class XUIScrollBar;

struct XUIScrollAxis {
    int32_t current = -1;
    int32_t fixed = 0;
    int32_t count = 0;
    int32_t position = 0;
    int32_t page = 0;
    XUIScrollBar* scrollBar = nullptr;
    bool barNeeded = false;

    // Fixed plus scrolling items.
    int32_t Total() const { return fixed + count; }
    // max(0, count - page).
    int32_t MaxPosition() const;
    int32_t ClampPosition(int32_t position) const;
    // Count, position, page and bar needed back to 0.
    void Clear();

    // Item i (over fixed and scrolling items) is shown: fixed, or inside the
    // page.
    bool IsVisible(int32_t item) const;
    // Item i given as shown (a scrolling one without the position) is the
    // current one.
    bool IsCurrent(int32_t shown) const;
    // The position that shows item. keepMiddle (the grid's flag 0x400, rows
    // only): while the current item sits in the middle of the page, the new
    // one is kept there.
    int32_t ScrollToShow(int32_t item, bool keepMiddle) const;
    // One page on; count - page when less than two pages remain; the same
    // position when the last page is shown.
    int32_t PageDownTarget() const;
    int32_t PageUpTarget() const;
    // A current item that is no longer shown (or no longer exists) becomes
    // item 0 when there are items, else -1; none stays none.
    void ClampCurrent();
    // Shows the bar when it is needed, hides it otherwise.
    void UpdateBar();
};
