/*
 * Turns the rows of a list into records by arithmetic on index positions, so sorting stores at
 * most an array of positions. Load opens the list's table, then Sort picks the sort table and
 * index and has CountRows fix the row count and the searchable range; the lookups rely on that
 * state, which Reset drops. Row to record runs through PositionOfRow and the index entry, and for
 * another sort table on through the owner word. Searches run the other way: bisect the index, then
 * map the position back to a row.
 */
#include "recordlist.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "iprogress.h"
#include "xdbindex.h"
#include "xdbrecord.h"
#include "xdbvariablerec.h"
#include "xexception.h"
#include "xmemory.h"

namespace {

// Clears the flag even for a null table, so a second call with the same flag closes nothing.
void CloseIfOpen(XDBTable* table, XDBTableSafeOpenInfo& info, bool& open)
{
    if (open && table != nullptr)
        table->SafeClose(info);
    open = false;
}

// The flags and owner words of record n, without making a record object;
// false when the table has no such record or it cannot be read.
bool ReadHead(XDBTable* table, uint32_t n, uint32_t (&words)[2])
{
    if (n >= table->Count())
        return false;
    try {
        // Fetches just the leading words: flags first, then the owner's record number. The block
        // belongs to this function, hence the XFree after the copy.
        void* data = table->GetIdxPart(n, sizeof words);
        if (data == nullptr)
            return false;
        std::memcpy(words, data, sizeof words);
        XFree(data);
        return true;
    } catch (XException const&) {
        return false;
    }
}

}  // namespace

RecordColumn::RecordColumn(XUIColumn* column, char const* title, XDBTable* table, XDBIndex* index,
                           XDBCompareFunc exact, XDBCompareFunc prefix, int32_t textString,
                           RecordDateSetter dateSetter, RecordTextFunction text, bool locate)
    : XUIColumnField(column, title), m_table(table), m_index(index), m_exact(exact), m_prefix(prefix),
      m_textString(textString), m_dateSetter(dateSetter), m_text(text), m_locate(locate)
{
}

RecordList::RecordList(XDBTable* table, char const* name, char const* noun, uint32_t flags)
    : XUIDataSource(name), m_flags(flags), m_table(table), m_noun(noun != nullptr ? noun : "")
{
    new XUIColumn(this, 0, 0);  // appends itself
}

RecordList::~RecordList()
{
    // Closes the tables here, since the base destructor can no longer reach this class's override.
    RecordList::Reset();
}

void RecordList::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    XUIDataSource::Load(progress);
    if (!m_tableHeld) {
        m_table->SafeOpenRead(m_tableOpen);
        // Set after the open returns, so Reset closes the table exactly when this list opened it.
        m_tableHeld = true;
    }
    if (progress != nullptr)
        progress->Inc(1);
}

void RecordList::Reset()
{
    XUIDataSource::Reset();
    // When the list sorts by its own table there is no second open to undo; that one is closed
    // last, through m_tableHeld.
    if (m_sortTable != m_table)
        CloseIfOpen(m_sortTable, m_sortOpen, m_sortHeld);
    m_sortTable = nullptr;
    m_sortIndex = nullptr;
    m_gathered = false;
    m_shown.clear();
    m_searchEnd = 0;
    CloseIfOpen(m_table, m_tableOpen, m_tableHeld);
}

void RecordList::Sort(IProgress* progress)
{
    if (!NeedsSort())
        return;
    XUIDataSource::Sort(progress);
    ResolveSortColumn();
    RecordColumn* field = CurrentSortColumn();
    bool changed = false;
    if (field != nullptr && field->Table() != m_sortTable) {
        // The previous foreign sort table is released before the switch. The list's own table
        // stays open, because Load holds it for owner lookups.
        if (m_sortTable != m_table)
            CloseIfOpen(m_sortTable, m_sortOpen, m_sortHeld);
        m_sortTable = field->Table();
        if (m_sortTable != m_table) {
            m_sortTable->SafeOpenRead(m_sortOpen, field->Index());
            m_sortHeld = true;
        }
        changed = true;
    }
    if (field != nullptr && m_sortIndex != field->Index()) {
        m_sortIndex = field->Index();
        m_sortTable->SetReadIndex(m_sortIndex);
        changed = true;
    }
    m_descending = Sorting().Descending();
    // A mere change of direction needs no recount: positions are kept in ascending order and
    // reversed when a row is mapped.
    if (changed || m_rowCount < 0)
        m_rowCount = CountRows();
    SetMessage("");
    if (m_sortTable == m_table && m_table->Count() == 0) {
        XString text;
        text.PrintF(256, "This school database contains no %s data.", m_noun.Get());
        SetMessage(text.Get());
    } else if (m_rowCount == 0) {
        SetMessage("This search does not contain any records.");
    }
    if (progress != nullptr)
        progress->Inc(1);
}

// Fills m_searchEnd and, when needed, m_shown. With a visible-first index of the list's own table
// holding 10 entries, the first hidden at position 7, both the row count and m_searchEnd become 7
// and nothing is gathered. For another table that prefix is still walked, since a visible record
// may have a hidden owner.
int32_t RecordList::CountRows()
{
    m_gathered = false;
    m_shown.clear();
    m_searchEnd = 0;
    if (m_sortIndex == nullptr)
        return 0;
    RecordColumn const* field = CurrentSortColumn();
    bool const visibleFirst = field == nullptr || field->VisibleFirst();
    m_searchEnd = m_sortTable->Count();
    if (visibleFirst) {
        // A blank flags word with the visible bit cleared: the first record
        // the visibility order finds equal to it is the first hidden one.
        XDBRecord hidden(nullptr);
        hidden.GetFixedData()[0] &= ~uint32_t(XDBRecord::kFlagVisible);
        XDBIndexSearch search(m_sortIndex);
        std::unique_ptr<XDBRecord> first(search.FindFirstCustom(&hidden, XDBRecord::CompareVisible));
        // Without a hidden record m_searchEnd stays at the table's count.
        if (first)
            m_searchEnd = search.GetCurrent();
        if (m_sortTable == m_table)
            return int32_t(m_searchEnd);
    }
    m_gathered = true;
    for (uint32_t position = 0; position < m_searchEnd; ++position)
        if (PositionShown(position))
            m_shown.push_back(position);
    m_shown.shrink_to_fit();
    return int32_t(m_shown.size());
}

XDBIndex* RecordList::SortIndex() const
{
    if (m_sortIndex != nullptr && m_sortTable->GetOpenState() == XDBTable::kOpenRead &&
        m_sortTable->GetReadIndex() != m_sortIndex)
        m_sortTable->SetReadIndex(m_sortIndex);
    return m_sortIndex;
}

// An unreadable record, or one whose owner word names no readable record, counts as hidden.
bool RecordList::PositionShown(uint32_t position) const
{
    uint32_t head[2];
    if (!ReadHead(m_sortTable, m_sortIndex->GetIdxAtPos(position), head) || (head[0] & XDBRecord::kFlagVisible) == 0)
        return false;
    if (m_sortTable == m_table)
        return true;
    // A record of another table shows only with a visible owner.
    uint32_t owner[2];
    return ReadHead(m_table, head[1], owner) && (owner[0] & XDBRecord::kFlagVisible) != 0;
}

// Null when there is no sort column or its field is not a RecordColumn; callers must check.
RecordColumn* RecordList::CurrentSortColumn() const
{
    XUIColumn* column = SortColumn();
    if (column == nullptr)
        return nullptr;
    return dynamic_cast<RecordColumn*>(column->Fields().Field(SortFieldIndex()));
}

// With m_shown {0, 2, 5} and a descending sort, row 0 becomes entry 3 - 0 - 1 = 2, which is
// position 5.
int32_t RecordList::PositionOfRow(int32_t row) const
{
    if (row < 0 || row >= m_rowCount)
        return -1;
    int32_t const shown = m_descending ? m_rowCount - row - 1 : row;
    return m_gathered ? int32_t(m_shown[size_t(shown)]) : shown;
}

int32_t RecordList::RowOfPosition(uint32_t position) const
{
    int32_t shown = int32_t(position);
    if (m_gathered) {
        // m_shown was filled in ascending order, which this bisection needs. In {0, 2, 5},
        // position 3 lands on 5 and is reported as not shown.
        auto const at = std::lower_bound(m_shown.begin(), m_shown.end(), position);
        if (at == m_shown.end() || *at != position)
            return -1;
        shown = int32_t(at - m_shown.begin());
    } else if (shown < 0 || shown >= m_rowCount) {
        return -1;
    }
    return m_descending ? m_rowCount - shown - 1 : shown;
}

int32_t RecordList::RowAtOrAfter(uint32_t position) const
{
    int32_t shown;
    if (m_gathered)
        shown = int32_t(std::lower_bound(m_shown.begin(), m_shown.end(), position) - m_shown.begin());
    else
        shown = int32_t(std::min(position, uint32_t(std::max(m_rowCount, 0))));
    // Past the last shown position the ascending result equals the row count, one beyond the last
    // row, while the descending one would be -1 and becomes 0.
    int32_t const row = m_descending ? m_rowCount - shown - 1 : shown;
    return row < 0 ? 0 : row;
}

// Requires the index order to agree with compare over [0, end). With end 7 and the first match at
// 4, it probes 3, 5 and 4 and returns 4. A record that cannot be fetched is treated as not before
// the key, so the search goes on below it.
uint32_t RecordList::LowerBound(XDBRecord const& key, XDBCompareFunc compare, uint32_t end) const
{
    uint32_t low = 0;
    uint32_t high = end;
    while (low < high) {
        uint32_t const middle = low + (high - low) / 2;
        XDBRecord const* record = m_sortTable->PeekRecord(m_sortIndex->GetIdxAtPos(middle));
        if (record != nullptr && compare(&key, record) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

XDBRecord* RecordList::GetTableRecord(uint32_t n) const
{
    return n < m_table->Count() ? m_table->Get(n) : nullptr;
}

XDBRecord* RecordList::GetSortRecordAtRow(int32_t row) const
{
    int32_t const position = PositionOfRow(row);
    if (position < 0 || SortIndex() == nullptr)
        return nullptr;
    return m_sortTable->Get(m_sortIndex->GetIdxAtPos(uint32_t(position)));
}

XDBRecord* RecordList::GetRecordAtRow(int32_t row) const
{
    // The sort record is owned here, so it is deleted once its owner number has been used;
    // otherwise release hands it to the caller.
    std::unique_ptr<XDBRecord> sorted(GetSortRecordAtRow(row));
    if (!sorted || m_sortTable == m_table)
        return sorted.release();
    // A record of another table names its owner in the list's table.
    return GetTableRecord(sorted->GetOwnerIdx());
}

// The number counts records of the sort table, which differ from the list's own when another table
// orders the rows.
int32_t RecordList::FindRow(uint32_t recordNumber) const
{
    if (SortIndex() == nullptr)
        return -1;
    uint32_t const position = m_sortIndex->GetIdxPos(recordNumber);
    if (position == XDBTable::kNoRecord)
        return -1;
    return RowOfPosition(position);
}

// Among equal records this finds the lowest index position, which in a descending list is the
// bottom row of the group.
int32_t RecordList::FindFirst(XDBRecord const& key, bool& found, XDBCompareFunc compare) const
{
    found = false;
    if (SortIndex() == nullptr || m_rowCount <= 0)
        return 0;
    // Searched among the positions that may show; a hit on a hidden one
    // lands on the next shown row.
    uint32_t position = LowerBound(key, compare, m_searchEnd);
    if (m_gathered) {
        auto const at = std::lower_bound(m_shown.begin(), m_shown.end(), position);
        position = at != m_shown.end() ? *at : m_searchEnd;
    }
    // m_searchEnd itself may be a hidden entry or the end of the index, so it is not compared. The
    // test uses the record landed on, which may still match after hidden ones were skipped.
    if (position < m_searchEnd) {
        XDBRecord const* record = m_sortTable->PeekRecord(m_sortIndex->GetIdxAtPos(position));
        found = record != nullptr && compare(&key, record) == 0;
    }
    return RowAtOrAfter(position);
}

int32_t RecordList::FindExact(XDBRecord const& key, bool& found) const
{
    RecordColumn const* field = CurrentSortColumn();
    found = false;
    return field != nullptr ? FindFirst(key, found, field->Exact()) : 0;
}

int32_t RecordList::FindPartial(XDBRecord const& key, bool& found) const
{
    RecordColumn const* field = CurrentSortColumn();
    found = false;
    return field != nullptr ? FindFirst(key, found, field->Prefix()) : 0;
}

int32_t RecordList::FindByText(XString const& text, XDBRecord& key)
{
    // Remembered before the checks, so SearchText reports the text even when the sort field cannot
    // be searched by it.
    m_searchText = text;
    RecordColumn const* field = CurrentSortColumn();
    if (text.Length() == 0 || field == nullptr || field->TextString() < 0)
        return 0;
    auto* variable = dynamic_cast<XDBVariableRec*>(&key);
    if (variable == nullptr)
        return 0;
    variable->PutString(uint32_t(field->TextString()), text.Get());
    bool found = false;
    return FindPartial(key, found);
}

int32_t RecordList::FindByValue(XDate const& date, XDBRecord& key)
{
    m_searchDate = date;
    RecordColumn const* field = CurrentSortColumn();
    if (date.IsNull() || field == nullptr || field->DateSetter() == nullptr)
        return 0;
    // Writes the date into the caller's key, which must be of the record type the setter and the
    // prefix comparison expect.
    field->DateSetter()(key, date);
    bool found = false;
    return FindPartial(key, found);
}
