#pragma once
// SchoolList: the district's schools by name, one column "School" with a
// text search on the name. Its rows keep the record of the row last asked
// for (a request for another row replaces it, a run of rows starts
// without one and deletes it at its end); lists whose cells read several
// fields of one record share that cache.

#include <cstdint>
#include <memory>

#include "recordlist.h"

class QVDBDatabase;
class QVDBSchool;

class SchoolList : public RecordList {
public:
    explicit SchoolList(QVDBDatabase* district);
    ~SchoolList() override;

    void BeginRows(int32_t n, int32_t const* columns, XUICell* cells) override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;
    void EndRows(int32_t n, int32_t const* columns, XUICell* cells) override;

    // A new record of the school at row, null outside the list.
    std::unique_ptr<QVDBSchool> SchoolAtRow(int32_t row) const;
    // The row of the school named exactly name, -1 when there is none.
    int32_t FindName(XString const& name);
    // The text that a tap on the cell of row and column id pops up; false
    // (text empty) when the cell has none. Schools have none.
    virtual bool CellPopupText(int32_t row, int32_t columnId, XString& text);

protected:
    // Lists sharing the row cache over another table.
    SchoolList(XDBTable* table, char const* name, char const* noun, uint32_t flags);
    void ClearRowCache();
    // The list-table record at row, kept until another row is asked for;
    // null outside the list and for a record that cannot be read.
    XDBRecord* CachedRecord(int32_t row);

private:
    XDBRecord* m_cached = nullptr;
    int32_t m_cachedRow = -1;
    XString m_text;
};
