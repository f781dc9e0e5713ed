#pragma once
// XUIGrid: the table control (window class "XUIGRID_CLASS") that shows a
// data source: an optional header row, frozen columns kept at the left, a
// page of equally wide scrolling columns (or, in header-fit mode, columns
// as wide as their titles), a current cell moved by keys and taps, its own
// two scroll bars, a sort mark and a field chooser in the header. An
// activated cell is posted to the top-level window as XUIM_NOTIFY
// {grid id, row, column, column object}; row 0 is the header row when the
// header is shown, so data row r of the source is grid row r + fixed rows,
// and columns count the source's visible columns in order.
//
// The grid lays itself out at every paint and invalidation when its
// bounds, the source's rows or visible columns changed or the source
// reloaded: it updates (loads and sorts) the source with its top-level
// window's progress object, measures the columns (fetching rows only for
// columns measured from their cells), places the bars, and resets a current
// row or column that is no longer shown. A paint fetches only the shown
// rows, in one run; invalidation flag 4 repaints the rows alone, 2 the
// header and the scrolling columns.
//
// The source and the popup list (the field chooser, set with
// SetPopupList) are not owned; the two scroll bars are. Geometry below is
// in the grid window's own coordinates: the window lies at the bounds.

#include <cstdint>
#include <vector>

#include "xuicolors.h"
#include "xuirect.h"
#include "xuiscrollingcontrol.h"
#include "xvector.h"

class XUIColumn;
struct XUICell;

class XUIGrid : public XUIScrollingControl {
public:
    // Widget flags (besides those of XUIWindow and kKeepMiddle).
    enum : uint32_t { kHeader = 0x800, kHeaderFit = 0x2000 };

    // Binds to item id and creates the scroll bars over items vbarId and
    // hbarId (0: none).
    XUIGrid(XUIWindow* parent, int32_t id, int32_t vbarId, int32_t hbarId, uint32_t flags);
    ~XUIGrid() override;

    static void RegisterWindowClass(HINSTANCE instance);

    // The choice of the field chooser becomes its column's current field.
    bool OnChoice(XUIChoiceData const& choice) override;
    // The action command activates the current cell (or clears a notice);
    // the rest as the scrolling control.
    bool OnKey(XUIKeyEvent const& event) override;
    void Layout() override;
    void Draw() override;
    bool OnMouse(XUIMouseEvent const& event) override;
    void DrawCell(int32_t row, int32_t column, bool selected, bool focused) override;

    // Opens the field chooser on the header (row 0) of a column with two or
    // more fields; otherwise notifies the top-level window of the current
    // cell, or brings it back into view when it is not shown.
    void Activate();
    // The cell under (x, y); false outside every shown cell and row.
    bool HitTest(int32_t x, int32_t y, int32_t& row, int32_t& column) const;

    // Visible column n (a column-axis index), or null.
    XUIColumn* VisibleColumn(int32_t n) const;
    // The rectangle of a shown cell; false when it is not shown.
    bool CellRect(int32_t row, int32_t column, XUIRect& rect) const;

    XUIRect const& WholeRect() const { return m_wholeRect; }
    XUIRect const& HeaderRect() const { return m_headerRect; }
    XUIRect const& DataRect() const { return m_dataRect; }
    XUIRect const& VerticalBarRect() const { return m_vbarRect; }
    XUIRect const& HorizontalBarRect() const { return m_hbarRect; }
    int32_t RowHeight() const { return m_rowHeight; }
    int32_t HeaderHeight() const { return m_headerHeight; }

protected:
    // The height the rows need with the header and frame, or more than the
    // bounds when they cannot fit.
    int32_t ContentHeight() const;
    // A column's minimum and preferred header widths, stored in the column.
    void HeaderWidths(XUIColumn* column);
    // Paged mode: the widths of every visible column for a client width
    // and the column page; answers the width of all columns together.
    int32_t PageColumns(int32_t clientWidth);
    // Header-fit widths (in header-fit mode) and every field's display title.
    void FitColumnsToHeader(int32_t clientWidth);
    int32_t RowPage(int32_t clientHeight) const;
    void RebuildShownColumns();
    void OpenFieldChooser();

    void DrawBorder();
    void DrawHeader();
    void DrawHeaderCell(XUIRect const& rect, XUIColumn* column, bool selected, bool focused);
    void DrawDataCell(XUIRect const& rect, XUIColumn* column, XUICell const& cell, bool selected, bool focused);
    // One run over the shown rows; the frozen columns are left out when
    // skipFrozen.
    void DrawRows(bool skipFrozen);

    XUIColors m_headerColors;
    XUIRect m_wholeRect;
    XUIRect m_headerRect;
    XUIRect m_dataRect;
    XUIRect m_vbarRect;
    XUIRect m_hbarRect;
    int32_t m_rowsBottom = 0;
    XVector m_visibleColumns;  // XUIColumns of the source, not owned
    XVector m_shownColumns;    // the frozen columns and the page
    int32_t m_frameWidth = 0;
    int32_t m_headerHeight = 0;
    int32_t m_headerTextInset = 0;
    int32_t m_sortMarkTop = 0;
    int32_t m_sortMarkBottom = 0;
    int32_t m_sortMarkRight = 0;
    int32_t m_sortMarkSize = 0;
    int32_t m_cellTextMargin = 0;
    int32_t m_headerTextMargin = 0;
    int32_t m_rowHeight = 0;
    XUIColumn* m_chooserColumn = nullptr;
    int32_t m_chooserIndex = -1;

private:
    // The source's widths of the visible columns, measured once per layout.
    std::vector<int32_t> m_measuredWidths;
};
