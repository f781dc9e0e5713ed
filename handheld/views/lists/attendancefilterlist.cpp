/*
 * Serves four fixed texts as the rows of a one-column list. Load fills m_rows with XStrings that
 * the list owns, Reset and the destructor free them, and RowCount and GetRow work on what is
 * loaded at that moment. SetCalendar keeps a pointer and resets, so the rows are gone until the
 * next load.
 */
#include "attendancefilterlist.h"

#include "xstring.h"
#include "xuicolumn.h"

namespace {

char const* const kFilterTexts[AttendanceFilterList::kFilterCount] = {"No Filter", "All Scores", "Absences",
                                                                      "Lates"};

}  // namespace

AttendanceFilterList::AttendanceFilterList() : XUIDataSource(""), m_rows(6)
{
    new XUIColumn(this, 0, 0);  // the one column; appends itself
}

AttendanceFilterList::~AttendanceFilterList()
{
    DeleteRows();
}

char const* AttendanceFilterList::FilterText(int32_t index)
{
    return index >= 0 && index < kFilterCount ? kFilterTexts[index] : nullptr;
}

void AttendanceFilterList::DeleteRows()
{
    XString::DeleteArray(m_rows);
}

void AttendanceFilterList::Load(IProgress* progress)
{
    XUIDataSource::Load(progress);
    // Appends to what m_rows holds; the deletion in Reset is what keeps a reload at four rows
    // instead of eight.
    for (char const* text : kFilterTexts)
        m_rows.Append(new XString(text));
}

void AttendanceFilterList::Reset()
{
    XUIDataSource::Reset();
    DeleteRows();
}

int32_t AttendanceFilterList::RowCount()
{
    return int32_t(m_rows.Count());
}

void AttendanceFilterList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    if (row < 0 || row >= RowCount())
        return;
    auto const* text = static_cast<XString const*>(m_rows.Get(uint32_t(row)));
    for (int32_t k = 0; k < n; ++k)
        cells[k].text = text->Get();
}

void AttendanceFilterList::SetCalendar(QVDBCalendar const* calendar)
{
    m_calendar = calendar;
    Reset();
}
