#pragma once
// XUIScrollingControl: the base of the self-drawn controls that show a
// scrolling table of cells (the grid, the scrolling draw area). It holds
// the row axis and the column axis (xuiscrollaxis.h), moves the current
// cell by keys, focus and scroll-bar reports, and scrolls the page. The
// derived control lays itself out (filling the axes), draws, and draws a
// single cell on demand (DrawCell).
//
// Rows and columns are indexes over fixed and scrolling items. A cell
// changes without scrolling by redrawing two cells at once; a scroll
// invalidates with flag 4 (rows moved) or 2 (columns moved), plus 8 when a
// scroll bar asked for it, so the next paint draws only what moved.
//
// The control owns the scroll bars set in its axes and deletes them with
// itself. UI thread only.

#include <cstdint>

#include "xuicustomcontrol.h"
#include "xuiscrollaxis.h"

class XUIScrollBar;

class XUIScrollingControl : public XUICustomControl {
public:
    // Widget flag: keep the current row in the middle of the page once it
    // has reached the middle while moving.
    enum : uint32_t { kKeepMiddle = 0x400 };
    // Invalidation flags of scrolling, for Draw.
    enum : uint32_t { kColumnsScrolled = 0x2, kRowsScrolled = 0x4, kBarScrolled = 0x8 };

    XUIScrollingControl(XUIWindow* parent, int32_t id, uint32_t flags);
    // Deletes the scroll bars.
    ~XUIScrollingControl() override;

    // With a source and a shown window the current cell is redrawn for the
    // focus; gaining it by a key places the current cell on the side the
    // focus came from (command 1-4), and a missing row or column becomes 0.
    bool Focus(bool on, XUIWindow* previous = nullptr, int32_t command = 0) override;
    // Also shows (or hides) the scroll bars that are needed.
    void Show(bool on) override;
    // Commands 1-4 move the current cell, 5 and 6 scroll a page; answers
    // false for every other command.
    bool OnKey(XUIKeyEvent const& event) override;

    // --- Virtual operations after those of XUICustomControl ---
    // Draws one cell into the current DC; the header row and frozen columns
    // are cells too.
    virtual void DrawCell(int32_t row, int32_t column, bool selected, bool focused) = 0;
    // Stores new page positions (each limited to its axis), forgets a
    // current row or column that is no longer shown and invalidates with
    // flags; false when neither position changed.
    virtual bool ScrollTo(int32_t rowPosition, int32_t columnPosition, uint32_t flags);

    // Makes a cell current after laying out. A data row while a notice is
    // shown is refused (false). Answers whether the current cell changed.
    bool SetCurrentCell(int32_t row, int32_t column, bool redraw);
    // The same with row and column limited to the last existing ones (-1
    // when there are none).
    bool SetCurrentCellClamped(int32_t row, int32_t column, bool redraw);
    // A scroll-bar report (SB_ code, thumb value) from one of the axes' own
    // bars; answers whether it was used.
    bool OnScroll(XUIScrollBar* bar, int32_t code, int32_t thumb);

    XUIScrollAxis const& Rows() const { return m_rows; }
    XUIScrollAxis const& Columns() const { return m_columns; }
    int32_t CurrentRow() const { return m_rows.current; }
    int32_t CurrentColumn() const { return m_columns.current; }

protected:
    // Draws a shown cell at once (into the current DC, or a drawing DC of
    // its own).
    void RedrawCell(int32_t row, int32_t column, bool selected, bool focused);
    bool IsFocused() const;
    // Whether the notice text replaces the rows.
    bool NoticeShown() const { return NoticeText().Length() != 0; }

    XUIScrollAxis m_rows;
    XUIScrollAxis m_columns;
    // Set while a tap moves the current cell: a tap never re-centres.
    bool m_keepMiddleSuspended = false;

private:
    // The item a step of delta reaches from the axis's current item, or
    // from the edge of the page when none is current; -1 for none.
    static int32_t StepTarget(XUIScrollAxis const& axis, int32_t delta);
    // The current item, or the first shown one when none is current.
    static int32_t CurrentOrFirst(XUIScrollAxis const& axis);
    // The invalidation of a move of the page that makes (row, column)
    // current: only what moved, unless the header row or a frozen column
    // held or receives the current cell.
    uint32_t ScrollFlags(bool rowsMoved, bool columnsMoved, int32_t row, int32_t column) const;
};
