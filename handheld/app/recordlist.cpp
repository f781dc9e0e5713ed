#include "recordlist.h"

#include <memory>

#include "iprogress.h"
#include "xdbindex.h"
#include "xdbrecord.h"
#include "xdbvariablerec.h"

namespace {

void CloseIfOpen(XDBTable* table, XDBTableSafeOpenInfo& info, bool& open)
{
    if (open && table != nullptr)
        table->SafeClose(info);
    open = false;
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
    RecordList::Reset();
}

void RecordList::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    XUIDataSource::Load(progress);
    if (!m_tableHeld) {
        m_table->SafeOpenRead(m_tableOpen);
        m_tableHeld = true;
    }
    if (progress != nullptr)
        progress->Inc(1);
}

void RecordList::Reset()
{
    XUIDataSource::Reset();
    if (m_sortTable != m_table)
        CloseIfOpen(m_sortTable, m_sortOpen, m_sortHeld);
    m_sortTable = nullptr;
    m_sortIndex = nullptr;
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

int32_t RecordList::CountRows()
{
    if (m_sortIndex == nullptr)
        return 0;
    // A blank flags word with the visible bit cleared: the first record the
    // visibility order finds equal to it is the first hidden one.
    XDBRecord hidden(nullptr);
    hidden.GetFixedData()[0] &= ~uint32_t(XDBRecord::kFlagVisible);
    XDBIndexSearch search(m_sortIndex);
    std::unique_ptr<XDBRecord> first(search.FindFirstCustom(&hidden, XDBRecord::CompareVisible));
    if (!first)
        return int32_t(m_sortTable->Count());
    return int32_t(search.GetCurrent());
}

RecordColumn* RecordList::CurrentSortColumn() const
{
    XUIColumn* column = SortColumn();
    if (column == nullptr)
        return nullptr;
    return dynamic_cast<RecordColumn*>(column->Fields().Field(SortFieldIndex()));
}

int32_t RecordList::PositionOfRow(int32_t row) const
{
    if (row < 0 || row >= m_rowCount)
        return -1;
    return m_descending ? m_rowCount - row - 1 : row;
}

int32_t RecordList::RowOfPosition(uint32_t position) const
{
    int32_t const p = int32_t(position);
    return m_descending ? m_rowCount - p - 1 : p;
}

XDBRecord* RecordList::GetTableRecord(uint32_t n) const
{
    return n < m_table->Count() ? m_table->Get(n) : nullptr;
}

XDBRecord* RecordList::GetSortRecordAtRow(int32_t row) const
{
    int32_t const position = PositionOfRow(row);
    if (position < 0 || m_sortIndex == nullptr)
        return nullptr;
    return m_sortTable->Get(m_sortIndex->GetIdxAtPos(uint32_t(position)));
}

XDBRecord* RecordList::GetRecordAtRow(int32_t row) const
{
    std::unique_ptr<XDBRecord> sorted(GetSortRecordAtRow(row));
    if (!sorted || m_sortTable == m_table)
        return sorted.release();
    // A record of another table names its owner in the list's table.
    return GetTableRecord(sorted->GetOwnerIdx());
}

int32_t RecordList::FindRow(uint32_t recordNumber) const
{
    if (m_sortIndex == nullptr)
        return -1;
    uint32_t const position = m_sortIndex->GetIdxPos(recordNumber);
    if (position == XDBTable::kNoRecord || int32_t(position) >= m_rowCount)
        return -1;
    return RowOfPosition(position);
}

int32_t RecordList::FindFirst(XDBRecord const& key, bool& found, XDBCompareFunc compare) const
{
    found = false;
    if (m_sortIndex == nullptr)
        return 0;
    XDBIndexSearch search(m_sortIndex);
    std::unique_ptr<XDBRecord> hit(search.FindFirstCustom(&key, compare));
    found = hit != nullptr;
    uint32_t position = search.GetCurrent();
    if (int32_t(position) > m_rowCount)
        position = uint32_t(m_rowCount);
    int32_t const row = RowOfPosition(position);
    return row < 0 ? 0 : row;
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
    field->DateSetter()(key, date);
    bool found = false;
    return FindPartial(key, found);
}
