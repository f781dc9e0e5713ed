// Scrolling controls: the current cell, keys, focus, scroll bars and page
// moves.

#include "xuiscrollingcontrol.h"

#include <initializer_list>

#include "wcecontrols.h"
#include "xuinotices.h"
#include "xuiscrollbar.h"

// Moves the current cell and the page of a scrolling table in answer to keys, focus changes and
// scroll-bar reports. Arrow keys work out a target cell and hand it to SetCurrentCell, which
// redraws two cells or shifts the page and invalidates. Page keys and bar reports go to ScrollTo,
// which limits the positions and drops a current item that has left the page. Both paths share the
// two axes, which Layout fills, so Focus, OnKey and SetCurrentCell lay out before they use them.
// An index of -1 means that no item is current.
XUIScrollingControl::XUIScrollingControl(XUIWindow* parent, int32_t id, uint32_t flags)
    : XUICustomControl(parent, id, flags)
{
}

XUIScrollingControl::~XUIScrollingControl()
{
    // An axis without a bar holds null, which delete accepts. Each bar's destructor also takes it
    // off the top-level window's list.
    delete m_rows.scrollBar;
    m_rows.scrollBar = nullptr;
    delete m_columns.scrollBar;
    m_columns.scrollBar = nullptr;
}

// --- Focus and visibility ---

bool XUIScrollingControl::IsFocused() const
{
    // IsLive() comes first because GetFocus() may return null, which would equal a null m_window.
    return HasFocus() || (IsLive() && GetFocus() == m_window);
}

bool XUIScrollingControl::Focus(bool on, XUIWindow* previous, int32_t command)
{
    bool const accepted = XUICustomControl::Focus(on, previous, command);
    // A refused gain stops here and leaves the current cell as it was; a loss goes on to the
    // redraw whatever the base answered.
    if ((on && !accepted) || DataSource() == nullptr || !IsLive() || !IsWindowVisible(m_window) ||
        XUICardGone())
        return accepted;
    Layout();
    // On a loss this is the final look, selected but unfocused. On a gain it wipes the old
    // selection before the current cell may move.
    RedrawCell(m_rows.current, m_columns.current, !on, false);
    if (!on)
        return accepted;
    // With 1 fixed row, position 4, page 5 and 20 rows, the last shown row is 1 + 4 + 5 - 1 = 9.
    // With no scrolling rows it is the last fixed one, or -1 if there is none.
    auto lastShown = [](XUIScrollAxis const& axis) {
        int32_t const shown = axis.count - axis.position < axis.page ? axis.count - axis.position : axis.page;
        return axis.fixed + axis.position + (shown > 0 ? shown : 0) - 1;
    };
    auto firstShown = [](XUIScrollAxis const& axis) { return axis.count > 0 ? axis.fixed + axis.position : -1; };
    // A move up enters from below and so lands on the last shown row; a move down lands on the
    // header row if there is one. The other axis keeps its current item.
    switch (command) {
    case XUIKeyEvent::kUp:
        m_rows.current = lastShown(m_rows);
        break;
    case XUIKeyEvent::kDown:
        m_rows.current = m_rows.fixed > 0 ? 0 : firstShown(m_rows);
        break;
    case XUIKeyEvent::kLeft:
        m_columns.current = lastShown(m_columns);
        break;
    case XUIKeyEvent::kRight:
        m_columns.current = m_columns.fixed > 0 ? 0 : firstShown(m_columns);
        break;
    default:
        break;
    }
    for (XUIScrollAxis* axis : {&m_rows, &m_columns}) {
        // The upper limit comes first: on an empty axis it gives -1, which the second test then
        // leaves alone.
        if (axis->current >= axis->Total())
            axis->current = axis->Total() - 1;
        if (axis->current < 0 && axis->Total() > 0)
            axis->current = 0;
    }
    RedrawCell(m_rows.current, m_columns.current, true, true);
    return accepted;
}

void XUIScrollingControl::Show(bool on)
{
    XUICustomControl::Show(on);
    for (XUIScrollAxis* axis : {&m_rows, &m_columns})
        if (axis->scrollBar != nullptr)
            axis->scrollBar->ShowNeeded(on && axis->barNeeded);
}

// --- The current cell ---

void XUIScrollingControl::RedrawCell(int32_t row, int32_t column, bool selected, bool focused)
{
    if (!m_rows.IsVisible(row) || !m_columns.IsVisible(column) || XUICardGone())
        return;
    // A DC that is already open is used and left open for its opener. If no drawing DC can be had,
    // nothing is drawn.
    bool const own = DC() == nullptr && BeginDrawDC();
    if (DC() == nullptr)
        return;
    DrawCell(row, column, selected, focused);
    if (own)
        EndDrawDC();
}

// Must run before the new cell is stored, since m_rows.current and m_columns.current still have to
// name the old one. A result of 0 asks for a whole paint: leaving header row 0 for row 6 with a
// scroll gives 0, because the header must lose its selection too.
uint32_t XUIScrollingControl::ScrollFlags(bool rowsMoved, bool columnsMoved, int32_t row, int32_t column) const
{
    if (rowsMoved && columnsMoved)
        return kRowsScrolled | kColumnsScrolled;
    // A paint of the rows alone leaves the header row as it is, one of the
    // scrolling columns alone the frozen columns.
    uint32_t flags = 0;
    if (rowsMoved && !(row < m_rows.fixed || (m_rows.current >= 0 && m_rows.current < m_rows.fixed)))
        flags = kRowsScrolled;
    if (columnsMoved &&
        !(column < m_columns.fixed || (m_columns.current >= 0 && m_columns.current < m_columns.fixed)))
        flags = kColumnsScrolled;
    return flags;
}

bool XUIScrollingControl::SetCurrentCell(int32_t row, int32_t column, bool redraw)
{
    Layout();
    // The notice covers the data rows, so they cannot become current; fixed rows still can.
    if (NoticeShown() && row >= m_rows.fixed) {
        if (redraw)
            Invalidate(0);
        return false;
    }
    int32_t const oldRow = m_rows.current;
    int32_t const oldColumn = m_columns.current;
    bool const changed = row != oldRow || column != oldColumn;
    if (row != -1 && column != -1) {
        bool const visible = m_rows.IsVisible(row) && m_columns.IsVisible(column);
        bool const keepMiddle = HasFlags(kKeepMiddle) && !m_keepMiddleSuspended;
        // True for a cell outside the page, even if it is already current, and for a changed cell
        // when the middle is kept. With page 5, position 0 and current row 2, a move to row 3 then
        // gives position 1.
        if ((changed || !visible) && (keepMiddle || !visible)) {
            int32_t const rowPosition = m_rows.ScrollToShow(row, keepMiddle);
            int32_t const columnPosition = m_columns.ScrollToShow(column, false);
            bool const rowsMoved = rowPosition != m_rows.position;
            bool const columnsMoved = columnPosition != m_columns.position;
            uint32_t const flags = ScrollFlags(rowsMoved, columnsMoved, row, column);
            m_rows.position = rowPosition;
            m_columns.position = columnPosition;
            if (!rowsMoved && !columnsMoved) {
                // Kept in place: the same two-cell redraw as a move inside
                // the page.
                if (redraw)
                    RedrawCell(oldRow, oldColumn, false, false);
                m_rows.current = row;
                m_columns.current = column;
                if (redraw)
                    RedrawCell(row, column, true, IsFocused());
                return changed;
            }
            m_rows.current = row;
            m_columns.current = column;
            if (redraw)
                Invalidate(flags);
            return changed;
        }
        if (changed && redraw) {
            // An old cell of -1 is not visible, so RedrawCell skips it.
            RedrawCell(oldRow, oldColumn, false, false);
            m_rows.current = row;
            m_columns.current = column;
            RedrawCell(row, column, true, IsFocused());
        }
    } else if (redraw) {
        RedrawCell(oldRow, oldColumn, false, false);
    }
    m_rows.current = row;
    m_columns.current = column;
    return changed;
}

bool XUIScrollingControl::SetCurrentCellClamped(int32_t row, int32_t column, bool redraw)
{
    Layout();
    // Just the upper end is limited: row 15 of 8 becomes 7, an empty axis gives -1, and a negative
    // index passes through.
    if (row >= m_rows.Total())
        row = m_rows.Total() - 1;
    if (column >= m_columns.Total())
        column = m_columns.Total() - 1;
    return SetCurrentCell(row, column, redraw);
}

// --- Keys ---

int32_t XUIScrollingControl::StepTarget(XUIScrollAxis const& axis, int32_t delta)
{
    int32_t const total = axis.Total();
    if (total == 0)
        return -1;
    if (axis.current >= 0) {
        int32_t const target = axis.current + delta;
        return target >= 0 && target < total ? target : -1;
    }
    // None current: the item next to the page in the direction of the move.
    int32_t target = delta > 0 ? axis.fixed + axis.position + axis.page : axis.fixed + axis.position - 1;
    if (target >= total)
        target = total - 1;
    return target < 0 ? 0 : target;
}

int32_t XUIScrollingControl::CurrentOrFirst(XUIScrollAxis const& axis)
{
    if (axis.current >= 0)
        return axis.current;
    if (axis.count > 0)
        return axis.fixed + axis.position;
    return axis.Total() > 0 ? 0 : -1;
}

bool XUIScrollingControl::OnKey(XUIKeyEvent const& event)
{
    if (event.command < XUIKeyEvent::kUp || event.command > XUIKeyEvent::kPageDown)
        return false;
    // A key that has not fired its command is still claimed, but moves nothing.
    if (event.firedCommand != event.command || XUICardGone())
        return true;
    Layout();
    switch (event.command) {
    case XUIKeyEvent::kUp:
    case XUIKeyEvent::kDown: {
        int32_t const row = StepTarget(m_rows, event.command == XUIKeyEvent::kUp ? -1 : 1);
        if (row >= 0)
            SetCurrentCell(row, CurrentOrFirst(m_columns), true);
        break;
    }
    case XUIKeyEvent::kLeft:
    case XUIKeyEvent::kRight: {
        int32_t const column = StepTarget(m_columns, event.command == XUIKeyEvent::kLeft ? -1 : 1);
        if (column >= 0)
            SetCurrentCell(CurrentOrFirst(m_rows), column, true);
        break;
    }
    case XUIKeyEvent::kPageUp:
        ScrollTo(m_rows.PageUpTarget(), m_columns.position, kRowsScrolled);
        break;
    default:
        ScrollTo(m_rows.PageDownTarget(), m_columns.position, kRowsScrolled);
        break;
    }
    return true;
}

// --- Scrolling ---

bool XUIScrollingControl::ScrollTo(int32_t rowPosition, int32_t columnPosition, uint32_t flags)
{
    // Limiting before the comparison makes a step past the end count as no move, so nothing is
    // repainted.
    rowPosition = m_rows.ClampPosition(rowPosition);
    columnPosition = m_columns.ClampPosition(columnPosition);
    if (rowPosition == m_rows.position && columnPosition == m_columns.position)
        return false;
    m_rows.position = rowPosition;
    m_columns.position = columnPosition;
    for (XUIScrollAxis* axis : {&m_rows, &m_columns})
        if (!axis->IsVisible(axis->current))
            axis->current = -1;
    Invalidate(flags);
    return true;
}

bool XUIScrollingControl::OnScroll(XUIScrollBar* bar, int32_t code, int32_t thumb)
{
    // The null test is needed because an axis without a bar holds null and would match.
    if (bar == nullptr || (bar != m_rows.scrollBar && bar != m_columns.scrollBar))
        return false;
    bool const rows = bar == m_rows.scrollBar;
    XUIScrollAxis const& axis = rows ? m_rows : m_columns;
    int32_t position = axis.position;
    switch (code) {
    // SB_BOTTOM and SB_TOP move one item, like the line codes. The position may leave the range
    // here; ScrollTo limits it.
    case SB_LINEDOWN:
    case SB_BOTTOM:
        ++position;
        break;
    case SB_LINEUP:
    case SB_TOP:
        --position;
        break;
    case SB_PAGEUP:
        position = axis.PageUpTarget();
        break;
    case SB_PAGEDOWN:
        position = axis.PageDownTarget();
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = thumb;
        break;
    default:
        return false;
    }
    if (rows)
        ScrollTo(position, m_columns.position, kBarScrolled | kRowsScrolled);
    else
        ScrollTo(m_rows.position, position, kBarScrolled | kColumnsScrolled);
    return true;
}
