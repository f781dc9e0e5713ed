#pragma once
// LookupList: every record of one small table held in memory (terms, days,
// periods and the like), showing one string of each, in table order or
// ordered by a comparator, optionally with an extra first row and filtered
// to chosen record positions.

#include <cstdint>
#include <vector>

#include "xdbtable.h"
#include "xstring.h"
#include "xuidatasource.h"

class XDBVariableRec;

class LookupList : public XUIDataSource {
public:
    // firstRow: text of an extra row 0, or null; compare: the order of the
    // rows, or null for table order.
    LookupList(char const* name, XDBTable* table, uint32_t stringNumber, char const* firstRow,
               XDBCompareFunc compare);
    ~LookupList() override;

    void Load(IProgress* progress) override;
    void Sort(IProgress* progress) override;
    void Reset() override;
    int32_t RowCount() override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // Shows the records at these positions (in table order), in this
    // order; a position outside the records is skipped.
    void SetIndexFilter(std::vector<uint32_t> const& positions);
    // Shows, for each row of four numbers, the record whose position is the
    // row's value in column.
    void SetRangeFilter(std::vector<uint32_t> const& rowsOfFour, int32_t column);
    void ClearFilter();

    // The record shown at a row; null for the first row and outside.
    XDBVariableRec* RecordAtRow(int32_t row) const;
    uint32_t RecordCount() const { return uint32_t(m_records.size()); }
    bool HasFirstRow() const { return m_hasFirstRow; }

    // Orders by string 1, as the attendance codes and reasons are shown.
    static int CompareString1(void const* a, void const* b);

private:
    enum class Filter { kNone, kIndex, kRange };
    std::vector<XDBVariableRec*> const& Rows() const;

    XDBTable* m_table;
    uint32_t m_stringNumber;
    bool m_hasFirstRow;
    XString m_firstRow;
    XString m_text;
    XDBCompareFunc m_compare;
    Filter m_filter = Filter::kNone;
    std::vector<uint32_t> m_filterValues;
    int32_t m_rangeColumn = 0;
    std::vector<XDBVariableRec*> m_records;  // owned, table order
    std::vector<XDBVariableRec*> m_sorted;
    std::vector<XDBVariableRec*> m_filtered;
};
