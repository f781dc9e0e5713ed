/*
 * Reads a whole table into memory and shows one string of each record. Load fills m_records and,
 * given a comparator, m_sorted; Sort turns filter positions into m_filtered; Rows then chooses
 * which of the three the other methods see. Just m_records owns the records, so the other two
 * vectors must be emptied whenever it is. Setting or clearing a filter marks the list for sorting,
 * and new filter rows appear after the next Sort.
 */
#include "lookuplist.h"

#include <algorithm>

#include "iprogress.h"
#include "xdbvariablerec.h"
#include "xuicolumn.h"

LookupList::LookupList(char const* name, XDBTable* table, uint32_t stringNumber, char const* firstRow,
                       XDBCompareFunc compare)
    : XUIDataSource(name), m_table(table), m_stringNumber(stringNumber), m_hasFirstRow(firstRow != nullptr),
      m_firstRow(firstRow != nullptr ? firstRow : ""), m_compare(compare)
{
    new XUIColumn(this, 0, 0);  // appends itself
}

LookupList::~LookupList()
{
    // Named with its class because a destructor does not reach an override in a class derived from
    // this one.
    LookupList::Reset();
}

int LookupList::CompareString1(void const* a, void const* b)
{
    return XDBVariableRec::CompareStr(a, b, 1);
}

void LookupList::Load(IProgress* progress)
{
    // Loading twice without a Reset would append every record a second time.
    if (!NeedsLoad())
        return;
    XUIDataSource::Load(progress);
    if (m_table == nullptr)
        return;
    // The same open info must reach SafeClose on both ways out, the normal one and the exception.
    XDBTableSafeOpenInfo open{};
    m_table->SafeOpenRead(open);
    try {
        uint32_t const count = m_table->Count();
        m_records.reserve(count);
        for (uint32_t n = 0; n < count; ++n) {
            XDBRecord* record = m_table->Get(n);
            auto* variable = dynamic_cast<XDBVariableRec*>(record);
            if (variable == nullptr) {
                // Records from Get belong to this list, so one of another type is deleted here and
                // takes up no position.
                delete record;
                continue;
            }
            // Stored here before the sorted insert, so that if the insert throws, Reset still
            // finds and deletes the record.
            m_records.push_back(variable);
            if (m_compare != nullptr) {
                // After the records it equals: ties keep table order.
                auto at = std::upper_bound(m_sorted.begin(), m_sorted.end(), variable,
                                           [this](XDBVariableRec* a, XDBVariableRec* b) {
                                               // With A and T already in place, E goes between them
                                               // at index 1.
                                               return m_compare(a, b) < 0;
                                           });
                m_sorted.insert(at, variable);
            }
        }
    } catch (...) {
        m_table->SafeClose(open);
        throw;
    }
    m_table->SafeClose(open);
    if (progress != nullptr)
        progress->Inc(1);
}

void LookupList::Sort(IProgress* progress)
{
    if (!NeedsSort())
        return;
    XUIDataSource::Sort(progress);
    // The filtered rows are rebuilt from the start; they merely borrow records, so nothing is
    // deleted.
    m_filtered.clear();
    // Positions come from card data: one outside the records is skipped.
    auto add = [this](uint32_t position) {
        if (position < m_records.size())
            m_filtered.push_back(m_records[position]);
    };
    if (m_filter == Filter::kIndex) {
        for (uint32_t position : m_filterValues)
            add(position);
    } else if (m_filter == Filter::kRange) {
        // An incomplete group at the end is ignored: ten numbers with column 2 use the values at
        // indexes 2 and 6, and the last two are left out.
        for (size_t row = 0; row + 4 <= m_filterValues.size(); row += 4)
            add(m_filterValues[row + size_t(m_rangeColumn)]);
    }
}

void LookupList::Reset()
{
    XUIDataSource::Reset();
    for (XDBVariableRec* record : m_records)
        delete record;
    m_records.clear();
    m_sorted.clear();
    m_filtered.clear();
}

std::vector<XDBVariableRec*> const& LookupList::Rows() const
{
    // A filter takes precedence over the comparator, so filtered rows keep the order of the
    // filter's positions.
    if (m_filter != Filter::kNone)
        return m_filtered;
    return m_compare != nullptr ? m_sorted : m_records;
}

int32_t LookupList::RowCount()
{
    return (m_hasFirstRow ? 1 : 0) + int32_t(Rows().size());
}

XDBVariableRec* LookupList::RecordAtRow(int32_t row) const
{
    // With a first row, row 0 becomes -1 and has no record, and row 1 is record 0.
    int32_t const at = m_hasFirstRow ? row - 1 : row;
    std::vector<XDBVariableRec*> const& rows = Rows();
    return at >= 0 && size_t(at) < rows.size() ? rows[size_t(at)] : nullptr;
}

void LookupList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    if (m_hasFirstRow && row == 0) {
        m_text = m_firstRow;
    } else {
        XDBVariableRec const* record = RecordAtRow(row);
        char const* text = record != nullptr ? record->GetString(m_stringNumber) : nullptr;
        // A missing record or string shows as empty text. The text is kept in a member, so it
        // outlasts this call.
        m_text = text != nullptr ? text : "";
    }
    // The list has one value per row, so whichever columns are asked for get the same text.
    for (int32_t i = 0; i < n; ++i)
        cells[i].text = m_text.Get();
}

void LookupList::SetIndexFilter(std::vector<uint32_t> const& positions)
{
    m_filter = Filter::kIndex;
    m_filterValues = positions;
    SetNeedsSort();
}

void LookupList::SetRangeFilter(std::vector<uint32_t> const& rowsOfFour, int32_t column)
{
    m_filter = Filter::kRange;
    m_filterValues = rowsOfFour;
    // A column outside 0 to 3 falls back to 0, which keeps the index in Sort inside its group of
    // four.
    m_rangeColumn = column >= 0 && column < 4 ? column : 0;
    SetNeedsSort();
}

void LookupList::ClearFilter()
{
    m_filter = Filter::kNone;
    m_filterValues.clear();
    SetNeedsSort();
}
