// Data sources: columns, lazy loading and sorting, runs of cell fetches and
// the sort order (SortSpec).

#include "xuidatasource.h"

#include <vector>

#include "iprogress.h"
#include "xdate.h"
#include "xuicolumn.h"
#include "xuiwindow.h"

namespace {

// Progress texts name the source in at most 255 characters.
constexpr uint32_t kProgressTextMax = 255;

// Narrows in two steps because AppendColumn stores each column as an XUIObject pointer, and the
// way back must pass through that same type. The position is not checked here, so callers keep it
// below Count().
XUIColumn* ColumnAt(XVector const& columns, uint32_t n)
{
    return static_cast<XUIColumn*>(static_cast<XUIObject*>(columns.Get(n)));
}

// One run of row fetches; the run ends (EndRows) even when a fetch throws.
class RowRun {
public:
    RowRun(XUIDataSource& source, int32_t n, int32_t const* columns, XUICell* cells)
        : m_source(source), m_n(n), m_columns(columns), m_cells(cells)
    {
        // A throw from BeginRows leaves the constructor, so the destructor does not run and
        // EndRows is not called for a run that never began.
        m_source.BeginRows(n, columns, cells);
    }
    ~RowRun() { m_source.EndRows(m_n, m_columns, m_cells); }
    RowRun(RowRun const&) = delete;
    RowRun& operator=(RowRun const&) = delete;

    void Get(int32_t row) { m_source.GetRow(row, m_n, m_columns, m_cells); }

private:
    XUIDataSource& m_source;
    int32_t m_n;
    int32_t const* m_columns;
    XUICell* m_cells;
};

// The measurer's DC, taken once for a whole measuring pass when it has none.
class MeasurePass {
public:
    // m_own keeps the answer of BeginMeasure, and EndMeasure follows only when it was true, so a
    // pass inside another one leaves the outer pass running.
    explicit MeasurePass(XUIWindow* measurer) : m_measurer(measurer), m_own(measurer->BeginMeasure()) {}
    ~MeasurePass()
    {
        if (m_own)
            m_measurer->EndMeasure();
    }
    MeasurePass(MeasurePass const&) = delete;
    MeasurePass& operator=(MeasurePass const&) = delete;

private:
    XUIWindow* m_measurer;
    bool m_own;
};

}  // namespace

// --- Cells ---

void XUICell::Reset()
{
    text = nullptr;
    reserved = 0;
    style = 0;
    colors = &XUIColors::Default;
    image = nullptr;
}

XUICellArray::XUICellArray(int32_t n) : m_count(n > 0 ? n : 0)
{
    // One spare element is allocated in both arrays, so a count of 0 still yields real pointers.
    // The spare lies outside Count() and is neither numbered nor reset.
    m_indexes = new int32_t[size_t(m_count) + 1];
    m_cells = new XUICell[size_t(m_count) + 1];
    for (int32_t k = 0; k < m_count; ++k) {
        m_indexes[k] = k;
        m_cells[k].Reset();
    }
}

XUICellArray::~XUICellArray()
{
    delete[] m_indexes;
    delete[] m_cells;
}

// --- Sort order (SortSpec) ---

SortSpec::SortSpec(XUIDataSource* source, char const* field, bool descending)
    : m_source(source), m_field(field), m_descending(descending)
{
}

SortSpec::SortSpec(SortSpec const& other) : m_source(nullptr), m_field(other.m_field), m_descending(other.m_descending)
{
}

// The target keeps its own source. Both setters compare first, so assigning an equal order, or the
// object to itself, marks no sort.
SortSpec& SortSpec::operator=(SortSpec const& other)
{
    SetField(other.m_field.Get());
    SetDescending(other.m_descending);
    return *this;
}

void SortSpec::MarkSource()
{
    if (m_source != nullptr)
        m_source->SetNeedsSort();
}

void SortSpec::SetField(char const* name)
{
    if (m_field != name) {
        MarkSource();
        m_field = name;
    }
}

void SortSpec::SetDescending(bool descending)
{
    if (m_descending != descending) {
        MarkSource();
        m_descending = descending;
    }
}

// Starting from "" ascending, "Name" selects that field and answers false, "Name" again answers
// true, and "Grade" then still answers true because only the field changes.
bool SortSpec::Toggle(char const* name)
{
    if (m_field == name)
        SetDescending(!m_descending);
    else
        SetField(name);
    return m_descending;
}

bool SortSpec::operator==(SortSpec const& other) const
{
    return m_descending == other.m_descending && m_field == other.m_field;
}

// --- Data source ---

XUIDataSource::XUIDataSource(char const* name)
    : m_name(name), m_columns(5), m_sortSpec(this, "", false), m_windows(1)
{
}

XUIDataSource::~XUIDataSource()
{
    DeleteColumns();
    // The windows are visited by index and the list is emptied afterwards, since removing entries
    // during the walk could skip a window.
    for (uint32_t i = 0; i < m_windows.Count(); ++i)
        XUIWindowAt(m_windows, i)->DataSourceGone();
    m_windows.RemoveAll();
}

void XUIDataSource::Load(IProgress* progress)
{
    // An override that fills rows must read NeedsLoad() before calling this base method, because
    // the flag is already cleared when it returns.
    if (!m_needsLoad)
        return;
    if (progress != nullptr && m_name.Length() != 0)
        progress->Text(XString().PrintF(kProgressTextMax, "Loading %s.", m_name.Get()).Get());
    // Being virtual, this also drops the rows of a derived source. It sets m_needsLoad again, so
    // the flag can only be cleared further down; the other order would load on every Update.
    Reset();
    m_message = "";
    ++m_loadCount;
    m_needsLoad = false;
    m_needsSort = true;
}

void XUIDataSource::Sort(IProgress* progress)
{
    if (!m_needsSort)
        return;
    m_needsSort = false;
    if (progress != nullptr && m_name.Length() != 0)
        progress->Text(XString().PrintF(kProgressTextMax, "Sorting %s.", m_name.Get()).Get());
}

void XUIDataSource::Reset()
{
    m_needsLoad = true;
}

int32_t XUIDataSource::RowCount()
{
    return 1;
}

void XUIDataSource::CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer)
{
    MeasurePass const pass(measurer);
    // The measured columns, image columns aside (they measure 0).
    std::vector<int32_t> measured;
    // Two numberings meet here: measured holds positions in the columns argument, while the run
    // needs each column's index in the source. With columns 0 and 2 measured and 1 fixed, measured
    // is {0, 2} and cell 1 belongs to widths[2].
    for (int32_t i = 0; i < n; ++i) {
        widths[i] = 0;
        if (columns[i]->WidthChars() == 0 && !columns[i]->HasFlags(XUIColumn::kImage))
            measured.push_back(i);
    }
    if (!measured.empty()) {
        int32_t const m = int32_t(measured.size());
        XUICellArray cells(m);
        for (int32_t k = 0; k < m; ++k)
            cells.Indexes()[k] = columns[measured[size_t(k)]]->Index();
        // Declared after cells, the run is destroyed first, so EndRows still receives live arrays.
        RowRun run(*this, m, cells.Indexes(), cells.Cells());
        int32_t const rows = RowCount();
        for (int32_t row = 0; row < rows; ++row) {
            run.Get(row);
            for (int32_t k = 0; k < m; ++k) {
                char const* text = cells.Cells()[k].text;
                // Skipped because a measurer may answer more than 0 for an empty text, which would
                // widen a column without content.
                if (text == nullptr || *text == 0)
                    continue;
                int32_t& width = widths[measured[size_t(k)]];
                int32_t const w = measurer->TextWidth(text, -1);
                if (w > width)
                    width = w;
            }
        }
    }
    int32_t const w = measurer->TextWidth("W", 1);
    for (int32_t i = 0; i < n; ++i)
        if (columns[i]->WidthChars() != 0)
            widths[i] = columns[i]->WidthChars() * w;
}

void XUIDataSource::BeginRows(int32_t, int32_t const*, XUICell*) {}

void XUIDataSource::GetRow(int32_t, int32_t n, int32_t const*, XUICell* cells)
{
    for (int32_t k = 0; k < n; ++k)
        cells[k].Reset();
}

void XUIDataSource::EndRows(int32_t, int32_t const*, XUICell*) {}

// --- Columns ---

XUIColumn* XUIDataSource::Column(int32_t n) const
{
    return n >= 0 && uint32_t(n) < m_columns.Count() ? ColumnAt(m_columns, uint32_t(n)) : nullptr;
}

int32_t XUIDataSource::AppendColumn(XUIColumn* column)
{
    m_columns.Append(static_cast<XUIObject*>(column));
    return int32_t(m_columns.Count()) - 1;
}

void XUIDataSource::ShowColumn(int32_t n, bool visible)
{
    if (XUIColumn* column = Column(n))
        column->SetVisible(visible);
}

int32_t XUIDataSource::VisibleColumnCount() const
{
    int32_t count = 0;
    for (uint32_t i = 0; i < m_columns.Count(); ++i)
        count += ColumnAt(m_columns, i)->Visible() ? 1 : 0;
    return count;
}

void XUIDataSource::DeleteColumns()
{
    DeleteColumnRange(0, -1);
}

void XUIDataSource::DeleteColumnRange(int32_t first, int32_t last)
{
    uint32_t const count = m_columns.Count();
    uint32_t const from = first > 0 ? uint32_t(first) : 0;
    // With five columns, (2, -1) deletes 2 to 4 and (1, 99) deletes 1 to 4. A negative first
    // counts as 0, and a first at or past the end deletes nothing.
    uint32_t const to = last < 0 || uint32_t(last) > count ? count : uint32_t(last);
    if (from >= to)
        return;
    for (uint32_t i = from; i < to; ++i) {
        XUIColumn* column = ColumnAt(m_columns, i);
        // The sort column would dangle; the next ResolveSortColumn finds
        // another.
        if (column == m_sortColumn) {
            m_sortColumn = nullptr;
            m_sortColumnIndex = 0;
            m_sortFieldIndex = 0;
        }
        // Until RemoveRange below, the list still holds pointers to deleted columns, so nothing
        // may look up this range in between.
        delete column;
    }
    m_columns.RemoveRange(from, to);
    for (uint32_t i = from; i < m_columns.Count(); ++i)
        ColumnAt(m_columns, i)->SetIndex(int32_t(i));
    // A surviving sort column may have moved: deleting columns 1 and 2 turns index 3 into 1.
    if (m_sortColumn != nullptr)
        m_sortColumnIndex = m_sortColumn->Index();
}

// --- Loading and sorting ---

void XUIDataSource::Update(IProgress* progress)
{
    // Decided before loading, because Load and Sort clear the flags it depends on. With nothing to
    // do, the progress object is left alone.
    bool const phase = progress != nullptr && !progress->Started() && (m_needsLoad || m_needsSort);
    if (phase)
        progress->Start("");
    if (m_needsLoad)
        Load(progress);
    // Tested after the load, which marks a sort itself, so new rows are sorted within the same
    // call.
    if (m_needsSort)
        Sort(progress);
    if (phase)
        progress->Finish(true);
}

// Each caller passes its own copy of the counter, so one window's check does not hide a load from
// another. Several loads between two checks are reported as one change.
bool XUIDataSource::Reloaded(uint32_t& seen) const
{
    bool const changed = seen != m_loadCount;
    seen = m_loadCount;
    return changed;
}

void XUIDataSource::ResolveSortColumn()
{
    XUIColumn* firstVisible = nullptr;
    for (uint32_t i = 0; i < m_columns.Count(); ++i) {
        XUIColumn* column = ColumnAt(m_columns, i);
        if (!column->Visible())
            continue;
        if (firstVisible == nullptr)
            firstVisible = column;
        int32_t field = 0;
        if (column->FindField(m_sortSpec.Field().Get(), &field) != nullptr) {
            m_sortColumn = column;
            m_sortColumnIndex = column->Index();
            m_sortFieldIndex = field;
            return;
        }
    }
    // The fallback changes only the resolved column; the sort field in m_sortSpec stays, so a
    // later call can find it once its column is visible.
    m_sortColumn = firstVisible;
    m_sortColumnIndex = firstVisible != nullptr ? firstVisible->Index() : 0;
    m_sortFieldIndex = 0;
}

// --- Cells ---

XString& XUIDataSource::GetCellText(int32_t row, int32_t column, XString& out)
{
    out = "";
    if (Column(column) == nullptr)
        return out;
    XUICell cell;
    cell.Reset();
    RowRun run(*this, 1, &column, &cell);
    run.Get(row);
    // The text lives only until the run ends.
    out = cell.text;
    return out;
}

int32_t XUIDataSource::FindRow(int32_t column, char const* text)
{
    // Copied before the run starts, since text may point into a cell buffer that the fetches
    // overwrite.
    XString const wanted(text);
    XUICell cell;
    cell.Reset();
    // The column is not checked against the column objects, so a source that has rows but no
    // columns can be searched too. An early return also ends the run.
    RowRun run(*this, 1, &column, &cell);
    int32_t const rows = RowCount();
    for (int32_t row = 0; row < rows; ++row) {
        run.Get(row);
        if (wanted == cell.text)
            return row;
    }
    return -1;
}

int32_t XUIDataSource::DateColumnWidth(XUIWindow* measurer)
{
    XDate sample;
    // Day and month both have two digits, so the sample does not come out short in a format
    // without leading zeros.
    sample.FromYMD(2888, 10, 28);
    XString const text = sample.ToString(XDate::SystemFormat(true));
    return measurer->TextWidth(text.Get(), int32_t(text.Length()));
}

// --- Texts and windows ---

void XUIDataSource::SetMessage(char const* text)
{
    m_message = text;
}

void XUIDataSource::AttachWindow(XUIWindow* window)
{
    // A window is listed once however often it is attached, so it is also told only once when the
    // source dies.
    if (!m_windows.Contains(static_cast<XUIObject*>(window)))
        m_windows.Append(static_cast<XUIObject*>(window));
}

void XUIDataSource::DetachWindow(XUIWindow* window)
{
    // The pointer is compared as stored, so it takes the same XUIObject cast as in AttachWindow.
    m_windows.Remove(static_cast<void const*>(static_cast<XUIObject*>(window)));
}
