#pragma once
// RecordList: a list model over the visible records of a table, in the
// order of one index, without loading them: a row is a position of the
// sort index (reversed for a descending sort) and its record is fetched
// when asked for. The sort field may order the rows by another table
// that points at the list's records through its owner word. The base of
// the master lists; RecordColumn binds a list column's field to an index.

#include <cstdint>
#include <vector>

#include "xdate.h"
#include "xdbtable.h"
#include "xstring.h"
#include "xuicolumn.h"
#include "xuidatasource.h"

class RecordList;
class XDBIndex;
class XDBRecord;

using RecordDateSetter = void (*)(XDBRecord& key, XDate const& date);
using RecordTextFunction = void (*)(RecordList& list, XDBRecord& record, XString& text);

// A field of a list column: the table and index it sorts by, the exact and
// prefix comparisons, the string that text searches fill in (-1: none),
// the date setter of date searches (none: no date search), the text
// function (none: the list's default text) and whether a record may be
// located by its number in this order.
class RecordColumn : public XUIColumnField {
public:
    RecordColumn(XUIColumn* column, char const* title, XDBTable* table, XDBIndex* index, XDBCompareFunc exact,
                 XDBCompareFunc prefix, int32_t textString = -1, RecordDateSetter dateSetter = nullptr,
                 RecordTextFunction text = nullptr, bool locate = true);

    XDBTable* Table() const { return m_table; }
    XDBIndex* Index() const { return m_index; }
    XDBCompareFunc Exact() const { return m_exact; }
    XDBCompareFunc Prefix() const { return m_prefix; }
    int32_t TextString() const { return m_textString; }
    RecordDateSetter DateSetter() const { return m_dateSetter; }
    RecordTextFunction Text() const { return m_text; }
    bool Locate() const { return m_locate; }
    // False for an index that does not keep the visible records before the
    // hidden ones: its rows are then gathered by reading each entry's flags.
    bool VisibleFirst() const { return m_visibleFirst; }
    void SetVisibleFirst(bool on) { m_visibleFirst = on; }

private:
    XDBTable* m_table;
    XDBIndex* m_index;
    XDBCompareFunc m_exact;
    XDBCompareFunc m_prefix;
    int32_t m_textString;
    RecordDateSetter m_dateSetter;
    RecordTextFunction m_text;
    bool m_locate;
    bool m_visibleFirst = true;
};

class RecordList : public XUIDataSource {
public:
    RecordList(XDBTable* table, char const* name, char const* noun, uint32_t flags);
    ~RecordList() override;

    // The list's table is opened for reading and stays open until Reset.
    void Load(IProgress* progress) override;
    // Follows the sort field to its table and index, counts the rows and
    // sets the message of an empty table or search.
    void Sort(IProgress* progress) override;
    void Reset() override;
    int32_t RowCount() override { return m_rowCount; }
    // The number of visible records in the sort order: the position of the
    // first hidden one, found by one bisection. When the sort index mixes
    // hidden records in, or belongs to another table (whose records may
    // name hidden owners), the rows are the shown positions, gathered in
    // one pass over the index.
    virtual int32_t CountRows();

    RecordColumn* CurrentSortColumn() const;
    // New record objects, which the caller deletes; none outside the list.
    XDBRecord* GetTableRecord(uint32_t n) const;
    XDBRecord* GetRecordAtRow(int32_t row) const;
    XDBRecord* GetSortRecordAtRow(int32_t row) const;
    // The row at which the sort index holds the record number; -1 when the
    // record is not shown.
    int32_t FindRow(uint32_t recordNumber) const;
    // The row of the first record the comparison finds equal to key (or
    // where it would stand: the next shown row); found tells whether one
    // matched.
    int32_t FindFirst(XDBRecord const& key, bool& found, XDBCompareFunc compare) const;
    int32_t FindExact(XDBRecord const& key, bool& found) const;
    int32_t FindPartial(XDBRecord const& key, bool& found) const;
    // "" (or the null date) gives row 0; otherwise the key takes the text
    // (or date) and the prefix comparison finds the row.
    int32_t FindByText(XString const& text, XDBRecord& key);
    int32_t FindByValue(XDate const& date, XDBRecord& key);

    uint32_t Flags() const { return m_flags; }
    XDBTable* Table() const { return m_table; }
    XDBTable* SortTable() const { return m_sortTable; }
    XString const& Noun() const { return m_noun; }
    XString const& SearchText() const { return m_searchText; }
    XDate const& SearchDate() const { return m_searchDate; }

protected:
    // The sort index's position shown at a row; -1 outside the list.
    int32_t PositionOfRow(int32_t row) const;
    int32_t RowOfPosition(uint32_t position) const;
    // The first shown row at or after the index position.
    int32_t RowAtOrAfter(uint32_t position) const;

private:
    // The sort index, made the sort table's read index again when another
    // reader of the table chose another one (a table open for reading
    // keeps only its read index open); null before the first sort.
    XDBIndex* SortIndex() const;
    // Whether the record at position of the sort index is shown.
    bool PositionShown(uint32_t position) const;
    // The first position in [0, end) whose record compare does not put
    // before key.
    uint32_t LowerBound(XDBRecord const& key, XDBCompareFunc compare, uint32_t end) const;

    uint32_t m_flags;
    XDBTable* m_table;
    XDBTable* m_sortTable = nullptr;
    XDBIndex* m_sortIndex = nullptr;
    XString m_noun;
    XDBTableSafeOpenInfo m_tableOpen{};
    XDBTableSafeOpenInfo m_sortOpen{};
    bool m_tableHeld = false;
    bool m_sortHeld = false;
    int32_t m_rowCount = -1;
    // The positions of the sort index that searches look through, and,
    // when gathered, the shown ones among them in order.
    uint32_t m_searchEnd = 0;
    bool m_gathered = false;
    std::vector<uint32_t> m_shown;
    bool m_descending = false;
    XString m_searchText;
    XDate m_searchDate;
};
