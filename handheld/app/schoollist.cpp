#include "schoollist.h"

#include <memory>

#include "qvdbdatabase.h"
#include "qvdbschool.h"
#include "xexception.h"

// Lists a district's schools by name and supplies the cell texts from a cache of one record. A run
// of rows goes through BeginRows, GetRow and EndRows; the first and last empty the cache, and
// GetRow fills it through CachedRecord. Derived lists use the protected constructor, which adds no
// column and sets no sort.
SchoolList::SchoolList(QVDBDatabase* district)
    : SchoolList(district->GetSchoolTable(), "Schools", "school", 0)
{
    QVDBSchoolTable* table = district->GetSchoolTable();
    new RecordColumn(Column(0), "School", table, table->Index(QVDBSchoolTable::Idx::NAME), QVDBSchool::CompareName,
                     QVDBSchool::ComparePartialName, 0);  // joins the column's fields
    Sorting().SetField("School");
}

SchoolList::SchoolList(XDBTable* table, char const* name, char const* noun, uint32_t flags)
    : RecordList(table, name, noun, flags)
{
}

SchoolList::~SchoolList()
{
    // The cache owns its record through a plain pointer.
    ClearRowCache();
}

void SchoolList::ClearRowCache()
{
    delete m_cached;
    m_cached = nullptr;
    m_cachedRow = -1;
}

XDBRecord* SchoolList::CachedRecord(int32_t row)
{
    if (row != m_cachedRow || m_cached == nullptr) {
        ClearRowCache();
        try {
            m_cached = GetRecordAtRow(row);
        } catch (XException const&) {
            m_cached = nullptr;  // a record that cannot be read shows as an empty row
        }
        // A failed read leaves -1 here, so asking for the same row again tries the read again.
        m_cachedRow = m_cached != nullptr ? row : -1;
    }
    return m_cached;
}

void SchoolList::BeginRows(int32_t n, int32_t const* columns, XUICell* cells)
{
    RecordList::BeginRows(n, columns, cells);
    ClearRowCache();
}

void SchoolList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    RecordList::GetRow(row, n, columns, cells);
    auto* school = dynamic_cast<QVDBSchool*>(CachedRecord(row));
    // The name is held in a member so that what Get() returns outlives this call; the next GetRow
    // overwrites it.
    m_text = school != nullptr ? school->GetName() : "";
    for (int32_t i = 0; i < n; ++i)
        if (columns[i] == 0)
            cells[i].text = m_text.Get();
}

void SchoolList::EndRows(int32_t n, int32_t const* columns, XUICell* cells)
{
    ClearRowCache();
    RecordList::EndRows(n, columns, cells);
}

std::unique_ptr<QVDBSchool> SchoolList::SchoolAtRow(int32_t row) const
{
    std::unique_ptr<XDBRecord> record(GetRecordAtRow(row));
    // The type is tested before release, so a record of another type is still deleted by its
    // unique_ptr.
    if (dynamic_cast<QVDBSchool*>(record.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<QVDBSchool>(static_cast<QVDBSchool*>(record.release()));
}

int32_t SchoolList::FindName(XString const& name)
{
    QVDBSchool key(nullptr);
    key.PutString(0, name.Get());  // the name
    bool found = false;
    // The row alone does not tell a match from a miss; found does.
    int32_t const row = FindExact(key, found);
    return found ? row : -1;
}

bool SchoolList::CellPopupText(int32_t, int32_t, XString& text)
{
    text = "";
    return false;
}
