#pragma once
// The list model behind every grid, draw area, combo box and tab bar: an
// XUIDataSource is a table of rows and columns whose cells are fetched on
// demand, loaded and sorted lazily with progress texts, and shared by any
// number of windows.
//
// 1. The source owns its columns (XUIColumn, xuicolumn.h) and deletes them
//    with itself or DeleteColumns / DeleteColumnRange. It never owns its
//    attached windows: a window joins the list through
//    XUIWindow::SetDataSource and leaves it when it binds another source or
//    dies; a source that dies leaves its windows without a source.
// 2. Cells are fetched in runs: BeginRows, any number of GetRow, EndRows,
//    with the same column-index and cell arrays throughout. A cell's text
//    belongs to the source and stays valid only until the next GetRow or
//    EndRows; a source may cache row data for the run.
// 3. needs-load and needs-sort are set at construction, so the first Update
//    loads and sorts. Reset marks a load, a SortSpec change a sort. The load
//    counter only grows; windows keep a copy and learn from Reloaded that
//    the rows changed.
// 4. Derived sources override Load and Sort, call the base first, then fill
//    or sort their rows; they may throw XException, which reaches the caller
//    of Update with the progress phase left to it.
// UI thread only.

#include <cstdint>

#include "xstring.h"
#include "xuicolors.h"
#include "xuiobject.h"
#include "xvector.h"

class IProgress;
class XUIColumn;
class XUIDataSource;
class XUIImage;
class XUIWindow;

// One cell as GetRow fills it.
struct XUICell {
    char const* text;  // owned by the source; null for none
    uint32_t reserved;
    uint32_t style;  // filled by sources (links set 0x20000000); widgets use the column's style
    XUIColors const* colors;
    XUIImage* image;  // not owned; null for none

    // No text, both words 0, the default colours and no image.
    void Reset();
};

// For n columns: the column indexes 0..n-1 and n reset cells, allocated and
// freed together.
class XUICellArray {
public:
    explicit XUICellArray(int32_t n);
    ~XUICellArray();
    XUICellArray(XUICellArray const&) = delete;
    XUICellArray& operator=(XUICellArray const&) = delete;

    int32_t Count() const { return m_count; }
    int32_t* Indexes() { return m_indexes; }
    XUICell* Cells() { return m_cells; }

private:
    int32_t m_count;
    int32_t* m_indexes;
    XUICell* m_cells;
};

// The field and direction of sorting. Changes through the setters mark the
// source as needing a sort; a copy starts without source, and assignment
// goes through the setters, so it marks the target's source.
class SortSpec {
public:
    SortSpec(XUIDataSource* source, char const* field, bool descending);
    SortSpec(SortSpec const& other);
    SortSpec& operator=(SortSpec const& other);

    void SetField(char const* name);
    void SetDescending(bool descending);
    // The current field again flips the direction; another field keeps it.
    // Answers the new direction.
    bool Toggle(char const* name);

    bool operator==(SortSpec const& other) const;
    bool operator!=(SortSpec const& other) const { return !(*this == other); }

    XUIDataSource* Source() const { return m_source; }
    XString const& Field() const { return m_field; }
    bool Descending() const { return m_descending; }

private:
    void MarkSource();

    XUIDataSource* m_source;
    XString m_field;
    bool m_descending;
};

class XUIDataSource : public XUIObject {
public:
    explicit XUIDataSource(char const* name);
    // Deletes the columns, then leaves every attached window without source.
    ~XUIDataSource() override;
    XUIDataSource(XUIDataSource const&) = delete;
    XUIDataSource& operator=(XUIDataSource const&) = delete;

    // --- Virtual operations ---
    // Once per Reset: "Loading <name>." on the progress object (when given
    // and the name is not empty), Reset, an empty message, the load counter
    // raised, a sort marked.
    virtual void Load(IProgress* progress);
    // Once per change of the sort: "Sorting <name>.".
    virtual void Sort(IProgress* progress);
    // Marks a load (derived sources also drop their rows).
    virtual void Reset();
    virtual int32_t RowCount();
    // widths[i] for columns[i]: its width in characters times the
    // measurer's width of "W", or, for a column measured from its cells
    // (width 0), the widest of its non-empty cells in the measurer (0 for
    // an image column). The measured columns' cells are fetched in one run.
    virtual void CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer);
    virtual void BeginRows(int32_t n, int32_t const* columns, XUICell* cells);
    // Fills cells[k] for column index columns[k]; the base resets them.
    virtual void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells);
    virtual void EndRows(int32_t n, int32_t const* columns, XUICell* cells);

    // --- Columns ---
    int32_t ColumnCount() const { return int32_t(m_columns.Count()); }
    // Column n, or null outside the source.
    XUIColumn* Column(int32_t n) const;
    void ShowColumn(int32_t n, bool visible);
    int32_t VisibleColumnCount() const;
    void DeleteColumns();
    // Deletes columns first..last-1 (last -1 or past the end: to the end);
    // the remaining columns are renumbered to their new positions.
    void DeleteColumnRange(int32_t first, int32_t last);
    // Called by the XUIColumn constructor; answers the column's index.
    int32_t AppendColumn(XUIColumn* column);

    // --- Loading and sorting ---
    // Loads and sorts when needed, within one progress phase that it starts
    // and finishes itself unless the progress object already runs one.
    void Update(IProgress* progress);
    // Whether the load counter differs from seen; seen takes its value.
    bool Reloaded(uint32_t& seen) const;
    bool NeedsLoad() const { return m_needsLoad; }
    bool NeedsSort() const { return m_needsSort; }
    void SetNeedsSort() { m_needsSort = true; }
    uint32_t LoadCount() const { return m_loadCount; }

    // --- Sorting ---
    SortSpec& Sorting() { return m_sortSpec; }
    // Finds the first visible column whose field list holds the sort field;
    // without one, the first visible column and field 0 (or no column).
    void ResolveSortColumn();
    XUIColumn* SortColumn() const { return m_sortColumn; }
    int32_t SortColumnIndex() const { return m_sortColumnIndex; }
    int32_t SortFieldIndex() const { return m_sortFieldIndex; }

    // --- Cells ---
    // The text of one cell ("" for none), copied before the run ends. A
    // column without a column object (outside 0..ColumnCount-1) reads as ""
    // without fetching anything.
    XString& GetCellText(int32_t row, int32_t column, XString& out);
    // The first row whose text in column equals text exactly (a cell
    // without text counts as ""); -1 when none. One run over all rows.
    int32_t FindRow(int32_t column, char const* text);
    // The width, in the measurer's font, of 28 October 2888 in the locale's
    // short date format: the width of date columns.
    static int32_t DateColumnWidth(XUIWindow* measurer);

    // --- Texts and selection ---
    XString const& Name() const { return m_name; }
    // The text that bound widgets show in place of the rows when it is not
    // empty; every load empties it. Null counts as "".
    XString const& Message() const { return m_message; }
    void SetMessage(char const* text);
    int32_t SelectedRow() const { return m_selectedRow; }
    void SetSelectedRow(int32_t row) { m_selectedRow = row; }

    // --- Attached windows (XUIWindow::SetDataSource) ---
    void AttachWindow(XUIWindow* window);
    void DetachWindow(XUIWindow* window);
    XVector const& Windows() const { return m_windows; }

protected:
    XString m_name;
    int32_t m_selectedRow = 0;
    XString m_message;
    bool m_needsLoad = true;
    bool m_needsSort = true;
    uint32_t m_loadCount = 1;
    XUIColumn* m_sortColumn = nullptr;
    int32_t m_sortColumnIndex = 0;
    int32_t m_sortFieldIndex = 0;
    XVector m_columns;  // owned XUIColumns
    SortSpec m_sortSpec;
    XVector m_windows;  // attached XUIWindows, not owned
};

// Calls f(text) with the text of one column's cell (null for none) of every
// row in order, in one run.
template <typename F>
void XUIForEachCellText(XUIDataSource& source, int32_t column, F f)
{
    XUICell cell;
    cell.Reset();
    int32_t const rows = source.RowCount();
    source.BeginRows(1, &column, &cell);
    for (int32_t row = 0; row < rows; ++row) {
        source.GetRow(row, 1, &column, &cell);
        f(cell.text);
    }
    source.EndRows(1, &column, &cell);
}
