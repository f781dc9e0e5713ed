// The grid's drawing: frame, header, rows, single cells and the notice.

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "wcekernel.h"
#include "xuicolumn.h"
#include "xuidatasource.h"
#include "xuigrid.h"
#include "xuiimage.h"
#include "xuimetrics.h"
#include "xuiscrollbar.h"

namespace {

// Paints the grid from the geometry the layout has set: the frame, the header, then the rows or a
// notice in their place. A pending scroll narrows a paint to the parts that moved. Header cells
// are drawn from the column objects, while data cells are fetched from the source row by row,
// between BeginRows and EndRows, into one reused cell array. Both cell routines set their colours
// and restore them before returning, and data cells also clip to the data rectangle. DrawCell
// repaints one cell through the same routines, without a full paint.
XUIColumn* ColumnAt(XVector const& columns, uint32_t n)
{
    // The vectors are filled with XUIObject pointers, so an element goes back to that type first
    // and only then to a column.
    return static_cast<XUIColumn*>(static_cast<XUIObject*>(columns.Get(n)));
}

// A run of row fetches that ends (EndRows) even when a fetch throws.
class Fetch {
public:
    Fetch(XUIDataSource& source, XUICellArray& cells) : m_source(source), m_cells(cells)
    {
        // BeginRows is handed the indexes here, so the caller must fill them in before it makes a
        // Fetch.
        m_source.BeginRows(m_cells.Count(), m_cells.Indexes(), m_cells.Cells());
    }
    ~Fetch() { m_source.EndRows(m_cells.Count(), m_cells.Indexes(), m_cells.Cells()); }
    Fetch(Fetch const&) = delete;
    Fetch& operator=(Fetch const&) = delete;

    void Row(int32_t row) { m_source.GetRow(row, m_cells.Count(), m_cells.Indexes(), m_cells.Cells()); }

private:
    // Both are borrowed. Callers declare the cell array before the Fetch, so it is still alive
    // when the destructor passes it to EndRows.
    XUIDataSource& m_source;
    XUICellArray& m_cells;
};

void FillSolid(HDC dc, XUIRect const& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    RECT const r = rect.ToRECT();
    ::FillRect(dc, &r, brush);
    DeleteObject(brush);
}

}  // namespace

void XUIGrid::Draw()
{
    uint32_t const scrolled = m_pendingFlags & (kColumnsScrolled | kRowsScrolled);
    // With no scroll flag everything is painted. Columns scrolled alone repaints the header and
    // the unfrozen cells; rows scrolled alone repaints all shown cells but no header; both
    // together repaint header and cells, without the frame.
    if (scrolled == 0) {
        FillRect(m_wholeRect);
        // The vertical bar starts below the header, so the corner above it is covered by neither
        // the bar nor a header cell and has to be filled here.
        if (HasFlags(kHeader))
            FillRect(XUIRect(m_headerRect.right, 0, m_bounds.Width(), m_headerRect.bottom));
        DrawBorder();
    }
    // The scroll position can change without a new layout, and both the header and the rows below
    // read this list.
    RebuildShownColumns();
    XUIDataSource* source = DataSource();
    if (source != nullptr) {
        if (scrolled != kRowsScrolled)
            DrawHeader();
        if (NoticeShown()) {
            FillRect(m_dataRect);
            XUIRect area = m_dataRect;
            area.Inflate(-m_frameWidth, -m_frameWidth);
            DrawWrappedText(NoticeText().Get(), area, kTextCentre);
        } else {
            DrawRows(scrolled == kColumnsScrolled);
        }
    }
    for (XUIScrollAxis* axis : {&m_rows, &m_columns})
        if (axis->barNeeded && axis->scrollBar != nullptr)
            axis->scrollBar->SetRange(axis->position, axis->count, axis->page);
}

void XUIGrid::DrawBorder()
{
    HDC dc = DC();
    if (dc == nullptr || m_wholeRect.Width() <= 0 || m_wholeRect.Height() <= 0)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    HGDIOBJ old = SelectObject(dc, pen);
    // The right and bottom edges are exclusive: a rectangle 200 wide has its last pixel column at
    // 199.
    int32_t const r = m_wholeRect.right - 1;
    int32_t const b = m_wholeRect.bottom - 1;
    POINT const corners[] = {{0, 0}, {r, 0}, {r, b}, {0, b}, {0, 0}};
    Polyline(dc, corners, 5);
    // The old pen goes back first, because a pen still selected into a DC must not be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void XUIGrid::DrawHeader()
{
    if (!HasFlags(kHeader) || m_shownColumns.Count() == 0)
        return;
    // Draw calls this only when there is a source, so it is used unchecked. The sort column is
    // settled once here, before each header cell compares itself with it.
    DataSource()->ResolveSortColumn();
    bool const focused = IsFocused();
    uint32_t const shown = m_shownColumns.Count();
    for (uint32_t k = 0; k < shown; ++k) {
        // Turns a place on the page into a column number. With 1 frozen column and position 3,
        // place 0 is column 0 and place 1 is column 4.
        int32_t const column = int32_t(k) < m_columns.fixed ? int32_t(k) : int32_t(k) + m_columns.position;
        XUIRect rect;
        if (!CellRect(0, column, rect))
            continue;
        // Equal widths can leave a few pixels over: 200 across 3 columns gives 66 each and 2 left.
        // The last header cell is painted over them; the column's own width stays as it is.
        if (k + 1 == shown && rect.right < m_headerRect.right)
            rect.right = m_headerRect.right;
        DrawHeaderCell(rect, ColumnAt(m_shownColumns, k), m_rows.current == 0 && m_columns.current == column,
                       focused);
    }
}

// The free area shrinks step by step, by the chooser mark, the inset and then the image, and the
// title gets what remains.
void XUIGrid::DrawHeaderCell(XUIRect const& rect, XUIColumn* column, bool selected, bool focused)
{
    HDC dc = DC();
    if (dc == nullptr)
        return;
    if (selected && focused)
        SetFocusRect(rect);
    XUIColors saved{};
    SetColors(saved, m_headerColors, selected, focused);
    FillRect(rect);
    XUIRect area = rect;
    area.left += m_cellTextMargin;
    if (column->Fields().FieldCount() > 1) {
        DrawTriangle(XUIRect(area.left, rect.top, area.left + XUIChooserMarkWidth, rect.bottom));
        area.left += XUIChooserMarkWidth;
    }
    area.right = rect.right - m_headerTextInset;
    // The margins are taken only if some width is left after them.
    if (area.Width() > 2 * m_headerTextMargin)
        area.Inflate(-m_headerTextMargin, -m_headerTextMargin);
    XUIColumnField* field = column->CurrentField();
    char const* title = field != nullptr ? field->DisplayTitle().Get() : "";
    uint32_t const align = column->Flags() & XUIColumn::kAlignMask;
    if (XUIImage* image = column->HeaderImage(); image != nullptr && !image->IsEmpty()) {
        XUIRect place = image->Bounds();
        if (*title == 0 || column->HasFlags(XUIColumn::kImage)) {
            // Placed in the cell by the column's alignment (left: where it is).
            place.Offset(rect.left + m_cellTextMargin, rect.top);
            place.Align(rect, align & (XUIRect::kAlignRight | XUIRect::kAlignCentre));
            if (!(align & (XUIRect::kAlignRight | XUIRect::kAlignCentre)))
                place.Offset(rect.left + m_cellTextMargin - place.left, 0);
            image->DrawTransparent(dc, place.left, place.top);
            title = "";
        } else if (align & XUIColumn::kAlignRight) {
            // With right alignment the image takes the right end and the title stops at its left
            // edge; otherwise the image comes first and the title follows.
            place.Offset(area.right - place.right, area.top + (area.Height() - place.Height()) / 2);
            image->DrawTransparent(dc, place.left, place.top);
            area.right = place.left;
        } else {
            place.Offset(area.left, rect.top + (rect.Height() - place.Height()) / 2);
            image->DrawTransparent(dc, place.left, place.top);
            area.left = place.right;
        }
    }
    if (*title != 0 && area.Width() > 0)
        DrawTextIn(title, -1, area, align | kTextFit, -1);
    XUIDataSource* source = DataSource();
    if (source != nullptr && source->SortColumn() == column && m_sortMarkSize > 0) {
        // With a border of 1 and a cell ending at x 200, the 3-pixel square covers x 194 to 196.
        // It uses the DC's text colour, so it must be drawn before the colours are restored.
        int32_t const right = rect.right - m_sortMarkRight;
        int32_t const top = source->Sorting().Descending() ? rect.top + m_sortMarkTop
                                                            : rect.bottom - m_sortMarkBottom - m_sortMarkSize;
        FillSolid(dc, XUIRect(right - m_sortMarkSize, top, right, top + m_sortMarkSize), GetTextColor(dc));
    }
    DrawRaisedEdge(rect);
    RestoreColors(saved);
}

void XUIGrid::DrawDataCell(XUIRect const& rect, XUIColumn* column, XUICell const& cell, bool selected,
                           bool focused)
{
    HDC dc = DC();
    if (dc == nullptr)
        return;
    if (selected && focused)
        SetFocusRect(rect);
    XUIRect clip = rect;
    // Columns are laid from x 0, so the outer cells reach over the frame; the clip keeps it
    // intact. A cell with nothing inside the data rectangle leaves before any colour or clip is
    // set.
    if (!clip.Intersect(m_dataRect))
        return;
    SetClipRect(clip);
    XUIColors saved{};
    SetColors(saved, cell.colors != nullptr ? *cell.colors : XUIColors::Default, selected, focused);
    FillRect(rect);
    XUIRect area = rect;
    area.Inflate(-m_cellTextMargin, 0);
    uint32_t const align = column->Flags() & XUIColumn::kAlignMask;
    char const* text = cell.text != nullptr ? cell.text : "";
    if (cell.image != nullptr && !cell.image->IsEmpty()) {
        XUIPoint const size = cell.image->Size();
        // An image taller than the row starts at the row's top instead of above it.
        int32_t const y = rect.top + (rect.Height() > size.y ? (rect.Height() - size.y) / 2 : 0);
        int32_t x = area.left;
        if (column->HasFlags(XUIColumn::kImage)) {
            x = area.left + (area.Width() - size.x) / 2;
            text = "";
        } else if (align & XUIColumn::kAlignRight) {
            x = area.right - size.x;
            area.right = x;
        } else if (align & XUIColumn::kAlignCentre) {
            // Right after the centred text, or at the right end when the
            // text leaves no room.
            int32_t const textWidth = TextWidth(text, -1);
            int32_t const textRight = area.left + (area.Width() + textWidth) / 2;
            x = textRight + size.x <= area.right ? textRight : area.right - size.x;
            area.right = x;
        } else {
            area.left += size.x;
        }
        cell.image->DrawTransparent(dc, x, y);
    }
    if (area.Width() > 2 * m_headerTextMargin)
        area.Inflate(-m_headerTextMargin, 0);
    area.top += m_frameWidth;
    if (*text != 0 && area.Width() > 0)
        DrawTextIn(text, -1, area, align | kTextFit, -1);
    RestoreColors(saved);
    ClearClip();
}

void XUIGrid::DrawRows(bool skipFrozen)
{
    XUIDataSource* source = DataSource();
    int32_t const first = skipFrozen ? m_columns.fixed : 0;
    int32_t const shown = int32_t(m_shownColumns.Count());
    // The last page may be short: 12 rows at position 10 with a page of 5 give 2.
    int32_t const rows = std::min(m_rows.page, m_rows.count - m_rows.position);
    if (source == nullptr || shown <= first || rows <= 0)
        return;
    XUICellArray cells(shown - first);
    std::vector<XUIRect> places(size_t(shown - first));
    std::vector<int32_t> axisColumns(size_t(shown - first));
    for (int32_t k = first; k < shown; ++k) {
        int32_t const column = k < m_columns.fixed ? k : k + m_columns.position;
        // The source is asked by the column's own index, which differs from its place on the page
        // once columns are hidden or scrolled.
        cells.Indexes()[k - first] = ColumnAt(m_shownColumns, uint32_t(k))->Index();
        axisColumns[size_t(k - first)] = column;
        // Places are worked out once, for the first shown row; the loop below moves them down by
        // whole row heights.
        CellRect(m_rows.fixed + m_rows.position, column, places[size_t(k - first)]);
    }
    bool const focused = IsFocused();
    Fetch fetch(*source, cells);
    for (int32_t r = 0; r < rows; ++r) {
        int32_t const row = m_rows.position + r;
        fetch.Row(row);
        for (int32_t k = 0; k < cells.Count(); ++k) {
            XUIRect rect = places[size_t(k)];
            rect.Offset(0, r * m_rowHeight);
            // The source counts data rows from 0, while the current row counts the header too.
            bool const selected = m_rows.current == row + m_rows.fixed && m_columns.current == axisColumns[size_t(k)];
            DrawDataCell(rect, ColumnAt(m_shownColumns, uint32_t(k + first)), cells.Cells()[k], selected, focused);
        }
    }
}

void XUIGrid::DrawCell(int32_t row, int32_t column, bool selected, bool focused)
{
    XUIRect rect;
    // A column number out of range, such as -1, gives null here and nothing is drawn.
    XUIColumn* object = VisibleColumn(column);
    XUIDataSource* source = DataSource();
    if (source == nullptr || object == nullptr || !CellRect(row, column, rect))
        return;
    if (row < m_rows.fixed) {
        // The last header cell is widened as in DrawHeader, so a single redraw covers the same
        // pixels as a full one.
        if (m_shownColumns.Count() != 0 && ColumnAt(m_shownColumns, m_shownColumns.Count() - 1) == object &&
            rect.right < m_headerRect.right)
            rect.right = m_headerRect.right;
        DrawHeaderCell(rect, object, selected, focused);
        return;
    }
    // Data cells must not be painted over a notice; header cells were handled above and still are
    // drawn.
    if (NoticeShown())
        return;
    XUICellArray cells(1);
    cells.Indexes()[0] = object->Index();
    Fetch fetch(*source, cells);
    fetch.Row(row - m_rows.fixed);
    DrawDataCell(rect, object, cells.Cells()[0], selected, focused);
}
