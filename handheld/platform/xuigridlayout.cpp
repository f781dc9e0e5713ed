// The grid's layout: metrics, column widths (paged and header-fit), the
// scroll bars, the row page, and the geometry of cells.
//
// Geometry, in the grid window's coordinates (the window lies at the bounds,
// W x H):
// 1. The bars lie over the window: the vertical one at the right edge
//    (below the header when there is one), the horizontal one at the bottom,
//    not below the vertical one and right of the frozen columns.
// 2. The whole rectangle is the window less the bars (cw x ch); its border
//    is the frame. Columns are laid from x 0 and together fill cw, so the
//    first and last header cells cover the frame; data cells are clipped to
//    the data rectangle inside it.
// 3. The header lies just inside the top frame, the rows below it, one row
//    height each; the row page is the number of whole rows that fit.

#include <algorithm>

#include <initializer_list>
#include <vector>

#include "wcekernel.h"
#include "xuicolumn.h"
#include "xuidatasource.h"
#include "xuigrid.h"
#include "xuiimage.h"
#include "xuimetrics.h"
#include "xuinotices.h"
#include "xuiscrollbar.h"
#include "xuiview.h"

namespace {

// Turns the bounds, the system metrics and the source's rows and columns into the numbers that
// drawing and hit-testing read. A dirty Layout collects the visible columns, decides on the bars,
// sets the widths, then places the window and bars; a clean one returns early. Widths come from
// PageColumns, which shows equal columns beside the frozen ones, or, under kHeaderFit, from
// FitColumnsToHeader. The latter also cuts the titles in both modes, so it runs once the client
// width is settled. CellRect and HitTest convert between cells and window coordinates and rely on
// a finished layout.
XUIColumn* ColumnAt(XVector const& columns, uint32_t n)
{
    return static_cast<XUIColumn*>(static_cast<XUIObject*>(columns.Get(n)));
}

}  // namespace

XUIColumn* XUIGrid::VisibleColumn(int32_t n) const
{
    // The number counts visible columns only, frozen ones included; out of range, -1 among them,
    // gives null.
    return n >= 0 && uint32_t(n) < m_visibleColumns.Count() ? ColumnAt(m_visibleColumns, uint32_t(n)) : nullptr;
}

// --- Layout ---

void XUIGrid::Layout()
{
    XUIDataSource* source = DataSource();
    if (source != nullptr) {
        XUIView* top = TopLevel();
        // The source is brought up to date first, so the counts compared below are current.
        source->Update(top != nullptr ? top->Progress() : nullptr);
        // A reload forces a layout even if the counts stay the same, which the next test would
        // miss.
        if (source->Reloaded(SeenLoadCount()))
            m_layoutDirty = 1;
        if (!m_layoutDirty &&
            (source->RowCount() != m_rows.count || source->VisibleColumnCount() != m_columns.Total()))
            m_layoutDirty = 1;
    }
    if (!m_layoutDirty)
        return;

    // True means this call opened the DC for measuring, so each way out below has to close it
    // again.
    bool const ownDC = BeginMeasure();
    bool const header = HasFlags(kHeader);
    int32_t const b = GetSystemMetrics(SM_CXBORDER);
    int32_t const textHeight = TextHeight();
    m_frameWidth = b;
    m_cellTextMargin = b;
    m_headerTextMargin = header ? b : 0;
    // With a border of 1 and text 12 high, the header is 16 and a row 14. Without a header these
    // measures are 0, so the sums that use them need no special case.
    m_headerHeight = header ? textHeight + 4 * b : 0;
    m_headerTextInset = header ? 6 * b : 0;
    m_sortMarkTop = header ? 2 * b : 0;
    m_sortMarkBottom = header ? 3 * b : 0;
    m_sortMarkRight = header ? 3 * b : 0;
    m_sortMarkSize = header ? 3 * b : 0;
    m_rowHeight = textHeight + 2 * b;

    XUIRect const bounds = m_bounds.AtOrigin();
    m_wholeRect = m_headerRect = m_dataRect = m_vbarRect = m_hbarRect = bounds;
    m_rows.Clear();
    m_columns.Clear();
    m_rows.fixed = header ? 1 : 0;
    m_columns.fixed = 0;
    m_visibleColumns.RemoveAll();
    m_shownColumns.RemoveAll();
    m_measuredWidths.clear();
    if (m_bounds.IsEmpty()) {
        if (ownDC)
            EndMeasure();
        return;  // still dirty: the next paint tries again
    }

    int32_t const width = bounds.Width();
    int32_t const height = bounds.Height();
    if (source != nullptr) {
        for (int32_t i = 0; i < source->ColumnCount(); ++i)
            if (XUIColumn* column = source->Column(i); column->Visible())
                m_visibleColumns.Append(static_cast<XUIObject*>(column));
        int32_t const visible = int32_t(m_visibleColumns.Count());
        int32_t frozen = 0;
        // Only the leading run of frozen columns is fixed: frozen, plain, frozen gives 1, and the
        // third column scrolls with the rest.
        while (frozen < visible && ColumnAt(m_visibleColumns, uint32_t(frozen))->HasFlags(XUIColumn::kFrozen))
            ++frozen;
        m_columns.fixed = frozen;
        m_columns.count = visible - frozen;
        m_rows.count = source->RowCount();
        if (m_rows.count < 0)
            m_rows.count = 0;
        // Both ways of setting widths read these header widths, so they are measured before either
        // runs.
        for (int32_t i = 0; i < visible; ++i)
            HeaderWidths(ColumnAt(m_visibleColumns, uint32_t(i)));
    }

    int32_t const barWidth = GetSystemMetrics(SM_CXVSCROLL);
    int32_t const barHeight = GetSystemMetrics(SM_CYHSCROLL);
    bool const paged = !HasFlags(kHeaderFit);
    bool vbar = false;
    bool hbar = false;
    if (source != nullptr && paged) {
        if (m_columns.Total() > 0) {
            std::vector<XUIColumn*> columns;
            for (uint32_t i = 0; i < m_visibleColumns.Count(); ++i)
                columns.push_back(ColumnAt(m_visibleColumns, i));
            m_measuredWidths.assign(columns.size(), 0);
            source->CalcColumnWidths(int32_t(columns.size()), columns.data(), m_measuredWidths.data(), this);
        }
        // The total covers all visible columns, not just one page, so a total wider than the grid
        // means there is something to scroll to.
        int32_t const total = PageColumns(width);
        int32_t const content = ContentHeight();
        // Each bar takes room that can make the other necessary. Take 240 x 100, bars of 13, a
        // total of 240 and content 120 high: pass 1 wants only the vertical bar, pass 2 finds 240
        // < 253 and adds the horizontal one, and pass 3 changes nothing.
        for (int pass = 0; pass < 3; ++pass) {
            hbar = width < total + (vbar ? barWidth : 0);
            vbar = height < content + (hbar ? barHeight : 0);
        }
    } else if (source != nullptr) {
        vbar = ContentHeight() > height;
    }

    int32_t clientWidth = width - (vbar ? barWidth : 0);
    int32_t clientHeight = height - (hbar ? barHeight : 0);
    m_rows.page = RowPage(clientHeight);
    if (source != nullptr && paged) {
        // The widths are worked out again for the room beside the bar. Three columns that were 80
        // wide in 240 become 75 in 227, if their contents allow it; 225 fits, so the horizontal
        // bar goes.
        int32_t const total = PageColumns(clientWidth);
        if (hbar && total <= clientWidth) {
            hbar = false;
            clientHeight = height;
            m_rows.page = RowPage(clientHeight);
            // Without the horizontal bar the page may hold all the rows. The vertical bar then
            // goes too, and the columns are spread over the full width again.
            if (vbar && m_rows.count <= m_rows.page) {
                vbar = false;
                clientWidth = width;
                PageColumns(clientWidth);
            }
        }
    } else {
        // Header-fit grids do not scroll sideways: all the columns make one page.
        m_columns.page = m_columns.count;
    }
    // This measures text, so it has to come before EndMeasure.
    if (source != nullptr)
        FitColumnsToHeader(clientWidth);
    if (ownDC)
        EndMeasure();

    // A grid smaller than its bars keeps no negative rectangles; a bar left
    // without room is not shown.
    clientWidth = std::max(clientWidth, 0);
    clientHeight = std::max(clientHeight, 0);
    m_wholeRect = XUIRect(0, 0, clientWidth, clientHeight);
    m_headerRect = XUIRect(0, b, clientWidth, b + m_headerHeight);
    // For a client of 200 x 100, a border of 1 and a header of 16, the header covers y 1 to 17 and
    // the data rectangle runs from (1, 17) to (199, 99).
    m_dataRect = XUIRect(b, b + m_headerHeight, clientWidth - b, clientHeight - b);
    m_clientRect = XUIRect(b, b, clientWidth - b, clientHeight - b);
    int32_t const shownRows = std::min(m_rows.count, m_rows.page);
    m_rowsBottom = m_dataRect.top + shownRows * m_rowHeight;
    m_vbarRect =
        vbar ? XUIRect(std::max(width - barWidth, 0), header ? m_headerRect.bottom : 0, width, clientHeight) : XUIRect();
    int32_t frozenWidth = 0;
    for (int32_t i = 0; i < m_columns.fixed; ++i)
        frozenWidth += ColumnAt(m_visibleColumns, uint32_t(i))->Width();
    // The limit keeps the horizontal bar's left edge from passing its right edge when the frozen
    // columns are wider than the client.
    frozenWidth = std::min(frozenWidth, clientWidth);
    m_hbarRect = hbar ? XUIRect(frozenWidth, height - barHeight, clientWidth, height) : XUIRect();
    m_rows.barNeeded = vbar && m_vbarRect.Width() > 0 && m_vbarRect.Height() > 0;
    m_columns.barNeeded = hbar && m_hbarRect.Width() > 0 && m_hbarRect.Height() > 0;

    // The window at the bounds (without a repaint of its own: a layout runs
    // inside paints), then the bars over it.
    if (IsLive() && Bounds() != m_bounds)
        MoveWindow(m_window, m_bounds.left, m_bounds.top, width, height, FALSE);
    for (XUIScrollAxis* axis : {&m_rows, &m_columns}) {
        if (axis->scrollBar == nullptr)
            continue;
        if (axis->barNeeded) {
            XUIRect place = axis == &m_rows ? m_vbarRect : m_hbarRect;
            // The bars are placed in the coordinates of the grid's bounds, while the rectangles
            // above count from the grid's own corner.
            place.Offset(m_bounds.left, m_bounds.top);
            axis->scrollBar->SetBounds(place);
        }
        if (!HasFlags(kHidden))
            axis->UpdateBar();
        else
            axis->scrollBar->ShowNeeded(false);
    }
    // Clamping waits until the counts and pages are final.
    m_rows.ClampCurrent();
    m_columns.ClampCurrent();
    RebuildShownColumns();
    m_layoutDirty = 0;
}

int32_t XUIGrid::RowPage(int32_t clientHeight) const
{
    if (m_rowHeight <= 0)
        return 0;
    // Only whole rows count: with 100 high, a header of 16, a border of 1 and rows of 14, 82 / 14
    // gives 5 and the last 12 pixels stay empty.
    int32_t const page = (clientHeight - m_headerHeight - 2 * m_frameWidth) / m_rowHeight;
    return page > 0 ? page : 0;
}

// The rows are compared with the data rows alone: counting the header row
// too would give a grid whose rows exactly fill it a bar that scrolls
// nothing.
int32_t XUIGrid::ContentHeight() const
{
    int32_t const height = m_bounds.Height();
    // Just a height that cannot fit, which also avoids dividing by 0.
    if (m_rowHeight <= 0)
        return height + 1;
    // Too many rows also give a figure that is merely larger than the grid, not the real height;
    // callers only compare it.
    if ((height - m_headerHeight) / m_rowHeight < m_rows.count)
        return height + m_rowHeight;
    // Here the frame counts as well. Three rows of 14 with a header of 16 and a border of 1 need
    // 60: a grid 60 high has no bar, one 59 high gets one.
    return m_rows.count * m_rowHeight + 2 * m_frameWidth + m_headerHeight;
}

void XUIGrid::HeaderWidths(XUIColumn* column)
{
    int32_t preferred = 0;
    int32_t minimum = 0;
    if (!column->HasFlags(XUIColumn::kImage)) {
        int32_t const chars = column->WidthChars();
        for (int32_t f = 0; f < column->Fields().FieldCount(); ++f) {
            XString const& name = column->Fields().Field(f)->Name();
            int32_t const full = TextWidth(name.Get(), -1);
            // The minimum leaves room for the first WidthChars characters; with 0, or a name no
            // longer than that, it equals the full width. The widest field decides, so choosing
            // another field does not change the column's width.
            int32_t const cut =
                chars > 0 && uint32_t(chars) < name.Length() ? TextWidth(name.Get(), chars) : full;
            preferred = std::max(preferred, full);
            minimum = std::max(minimum, cut);
        }
        // FitColumnsToHeader subtracts the same sum before it cuts the titles, so the two must
        // change together. With a border of 1 it is 10.
        int32_t const margins = m_headerTextInset + 2 * m_cellTextMargin + 2 * m_headerTextMargin;
        preferred += margins;
        minimum += margins;
    }
    if (column->Fields().FieldCount() > 1) {
        preferred += XUIChooserMarkWidth;
        minimum += XUIChooserMarkWidth;
    }
    int32_t const image = XUIImage::WidthOf(column->HeaderImage());
    column->SetHeaderWidths(preferred + image, minimum + image);
}

// Degenerate widths end: a client width of 0 or less gives page 0 with
// every column 0 wide, no division is by a page or a frozen count of 0, and
// the page follows from one division where the rule reads as a search.
int32_t XUIGrid::PageColumns(int32_t clientWidth)
{
    int32_t const visible = int32_t(m_visibleColumns.Count());
    int32_t const frozen = m_columns.fixed;
    int32_t const n = visible - frozen;
    if (clientWidth <= 0) {
        for (int32_t i = 0; i < visible; ++i)
            ColumnAt(m_visibleColumns, uint32_t(i))->SetWidth(0);
        m_columns.page = 0;
        return 0;
    }
    int32_t const half = clientWidth / 2;
    std::vector<int32_t> widths(size_t(visible), 0);
    int32_t widest = 0;
    for (int32_t i = 0; i < visible; ++i) {
        XUIColumn const* column = ColumnAt(m_visibleColumns, uint32_t(i));
        int32_t w = (size_t(i) < m_measuredWidths.size() ? m_measuredWidths[size_t(i)] : 0) +
                    2 * (m_cellTextMargin + m_headerTextMargin);
        // A column asks for enough to show its cells and its header, but never for more than half
        // the client width.
        w = std::min(std::max(w, column->PreferredHeaderWidth()), half);
        widths[size_t(i)] = w;
        if (i >= frozen)
            widest = std::max(widest, w);
    }

    int64_t frozenTotal = 0;
    for (int32_t i = 0; i < frozen; ++i)
        frozenTotal += widths[size_t(i)];
    // Frozen columns together may take half the client width, and what one does not use passes to
    // the next. In 200, two that want 30 and 90 have shares of 50: the first takes 30, the second
    // 50 + 20 = 70.
    if (frozenTotal > half) {
        int32_t const share = half / frozen;
        int32_t rest = half % frozen;
        int32_t carry = 0;
        frozenTotal = 0;
        for (int32_t i = 0; i < frozen; ++i) {
            int32_t allowed = share + carry;
            if (widths[size_t(i)] > allowed && rest != 0) {
                allowed += rest;  // the first column that needs more
                rest = 0;
            }
            int32_t const w = std::min(widths[size_t(i)], allowed);
            carry = allowed - w;
            widths[size_t(i)] = w;
            frozenTotal += w;
        }
    }

    int32_t const room = clientWidth - int32_t(frozenTotal);
    int32_t page = 0;
    int32_t each = 0;
    if (n > 0 && room > 0) {
        int32_t const least = std::min(room, widest);
        // With 200 of room and a widest column of 60, 3 columns all fit and get 66 each; 10
        // columns give a page of 200 / 60 = 3. A widest of 0 always takes this first branch, so
        // the division below never has a zero divisor.
        if (int64_t(n) * least < room) {
            page = n;
        } else if (room / 2 < least) {
            page = 1;
        } else {
            page = room / least;  // the largest k with room / k >= least
        }
        each = room / page;
    }
    if (page > 0 && frozen > 0) {
        // Pixels lost in the division go to the frozen columns, the odd ones to the first, so that
        // a page fills the client: 200 over 3 leaves 2, one for each of two frozen columns.
        int32_t const spare = room % page;
        for (int32_t i = 0; i < frozen; ++i)
            widths[size_t(i)] += spare / frozen + (i == 0 ? spare % frozen : 0);
    }
    int32_t total = 0;
    for (int32_t i = 0; i < visible; ++i) {
        int32_t const w = i < frozen ? widths[size_t(i)] : each;
        ColumnAt(m_visibleColumns, uint32_t(i))->SetWidth(w);
        total += w;
    }
    m_columns.page = page;
    return total;
}

void XUIGrid::FitColumnsToHeader(int32_t clientWidth)
{
    int32_t const visible = int32_t(m_visibleColumns.Count());
    if (HasFlags(kHeaderFit)) {
        XUIDataSource* source = DataSource();
        for (int32_t i = 0; source != nullptr && i < source->ColumnCount(); ++i)
            if (!source->Column(i)->Visible())
                source->Column(i)->SetWidth(0);
        int64_t preferred = 0;
        int64_t minimum = 0;
        int32_t spreadable = 0;
        for (int32_t i = 0; i < visible; ++i) {
            XUIColumn const* column = ColumnAt(m_visibleColumns, uint32_t(i));
            preferred += column->PreferredHeaderWidth();
            minimum += column->MinHeaderWidth();
            if (!column->HasFlags(XUIColumn::kKeepWidth))
                ++spreadable;
        }
        // Say the preferred widths add up to 150 and the minimums to 90. A client of 200 uses the
        // preferred widths and spreads 50; one of 120 uses the minimums and spreads 30; one of 80
        // uses the preferred widths with nothing to spread, and the columns run past it.
        bool const fromPreferred = clientWidth >= preferred || clientWidth < minimum;
        int64_t const spare = clientWidth >= preferred ? clientWidth - preferred
                              : clientWidth >= minimum ? clientWidth - minimum
                                                       : 0;
        int32_t const share = spreadable > 0 ? int32_t(spare / spreadable) : 0;
        int32_t rest = spreadable > 0 ? int32_t(spare % spreadable) : 0;
        for (int32_t i = 0; i < visible; ++i) {
            XUIColumn* column = ColumnAt(m_visibleColumns, uint32_t(i));
            int32_t w = fromPreferred ? column->PreferredHeaderWidth() : column->MinHeaderWidth();
            if (!column->HasFlags(XUIColumn::kKeepWidth)) {
                // The remainder goes to the first column that may grow: 50 over 3 makes 18, 16 and
                // 16.
                w += share + rest;
                rest = 0;
            }
            column->SetWidth(w);
        }
    }
    // Display titles: each name cut from its end until it fits (down to "").
    int32_t const inset = m_headerTextInset + 2 * (m_cellTextMargin + m_headerTextMargin);
    for (int32_t i = 0; i < visible; ++i) {
        XUIColumn* column = ColumnAt(m_visibleColumns, uint32_t(i));
        if (column->HasFlags(XUIColumn::kImage))
            continue;
        int32_t const room = column->Width() - inset;
        for (int32_t f = 0; f < column->Fields().FieldCount(); ++f) {
            XUIColumnField* field = column->Fields().Field(f);
            int32_t length = int32_t(field->Name().Length());
            while (length > 0 && TextWidth(field->Name().Get(), length) > room)
                --length;
            // Only the display title is cut. The name stays whole, so a later, wider layout can
            // show more of it.
            field->DisplayTitle() = XString(field->Name().Get(), uint32_t(length));
        }
    }
}

// --- Cells ---

void XUIGrid::RebuildShownColumns()
{
    m_shownColumns.RemoveAll();
    for (int32_t i = 0; i < m_columns.fixed; ++i)
        m_shownColumns.Append(m_visibleColumns.Get(uint32_t(i)));
    // With 1 frozen column, position 3 and a page of 2, the list holds columns 0, 4 and 5; the
    // check against the total ends a short page.
    int32_t const first = m_columns.fixed + m_columns.position;
    for (int32_t i = first; i < first + m_columns.page && i < m_columns.Total(); ++i)
        m_shownColumns.Append(m_visibleColumns.Get(uint32_t(i)));
}

bool XUIGrid::CellRect(int32_t row, int32_t column, XUIRect& rect) const
{
    // On false the rectangle is left untouched, so callers must not use it.
    if (!m_rows.IsVisible(row) || !m_columns.IsVisible(column))
        return false;
    int32_t x = 0;
    int32_t const first = m_columns.fixed + m_columns.position;
    // Columns scrolled off between the frozen ones and the first shown one take no room. With 1
    // frozen column of 40, position 3 and widths of 66, column 5 starts at 40 + 66 = 106.
    for (int32_t i = 0; i < column; ++i)
        if (i < m_columns.fixed || i >= first)
            x += ColumnAt(m_visibleColumns, uint32_t(i))->Width();
    int32_t const width = ColumnAt(m_visibleColumns, uint32_t(column))->Width();
    if (row < m_rows.fixed) {
        rect = XUIRect(x, m_headerRect.top, x + width, m_headerRect.bottom);
        return true;
    }
    // With a header and position 10, row 13 lies 13 - 1 - 10 = 2 row heights below the top of the
    // data.
    int32_t const y = m_dataRect.top + (row - m_rows.fixed - m_rows.position) * m_rowHeight;
    rect = XUIRect(x, y, x + width, y + m_rowHeight);
    return true;
}

bool XUIGrid::HitTest(int32_t x, int32_t y, int32_t& row, int32_t& column) const
{
    // The row and column may be used only when the result is true; a miss can leave the column set
    // and the row unset.
    column = -1;
    int32_t left = 0;
    for (uint32_t k = 0; k < m_shownColumns.Count(); ++k) {
        int32_t const width = ColumnAt(m_shownColumns, k)->Width();
        // The right edge belongs to the next column, so a column of width 0 can never be hit.
        if (x >= left && x < left + width) {
            int32_t const shown = int32_t(k);
            column = shown < m_columns.fixed ? shown : shown + m_columns.position;
            break;
        }
        left += width;
    }
    if (column < 0 || x < 0)
        return false;
    // The frame line above the header counts as header too, since only y below 0 is refused.
    if (m_rows.fixed > 0 && y < m_headerRect.bottom) {
        row = 0;
        return y >= 0;
    }
    // Points above the data must go before the division, which rounds towards 0 and would put them
    // in the first row.
    if (y < m_dataRect.top || m_rowHeight <= 0)
        return false;
    int32_t const shown = (y - m_dataRect.top) / m_rowHeight;
    // The strip under the last whole row belongs to no row, even when the source has more rows to
    // scroll to.
    if (shown >= m_rows.page)
        return false;
    row = m_rows.fixed + m_rows.position + shown;
    return row < m_rows.Total();
}
