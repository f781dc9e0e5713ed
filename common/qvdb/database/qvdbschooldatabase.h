// QVDBSchoolDatabase: one school's database, the folder named by the
// school's ID inside its district database folder. It creates the 76 school
// tables of QVDB_SCHOOL_TABLES (qvdbschooltables.h) in list order under
// their tags, each reachable through its member m_TAG, and shares the
// district database's encryption engine and byte order (copied at
// construction: set the district's swap flag before loading a school).
//
// The base database owns the tables; the district database is not owned
// and must outlive the school database. The desktop (QVLDBSchoolDatabase)
// and card (QVCDBSchoolDatabase) variants add their tables and indexes after
// these. A school database is made by the district database's LoadSchoolDB
// and deleted by its caller.
#pragma once

#include <cstdint>

#include "qvdbschooltables.h"
#include "xdbdatabase.h"
#include "xfilespec.h"
#include "xstring.h"

class QVDBDatabase;
class XDBTable;

#define QVDB_SCHOOL_TABLE_DECLARE_(tag, table, record, layout, strings, bytes) class table;
QVDB_SCHOOL_TABLES(QVDB_SCHOOL_TABLE_DECLARE_)
#undef QVDB_SCHOOL_TABLE_DECLARE_

class QVDBSchoolDatabase : public XDBDatabase {
public:
    // Creates and registers the 76 tables; the engine pointer and the swap
    // flag come from the district database.
    QVDBSchoolDatabase(XFileSpec const& folder, uint32_t memoryBudget, QVDBDatabase* district);
    ~QVDBSchoolDatabase() override;

    // The school's folder exists.
    bool Exists() override;
    // The district database's check of the same password.
    bool CheckPassword(XString const& password) override;

    // True for the custom-field value types 5 to 9, whose values refer to
    // another record.
    static bool CustomFieldValueTypeIsLinked(uint32_t valueType);

    // The table with this tag (exact), also the variants' own tables; null
    // when there is none. The database keeps owning it.
    XDBTable* GetTableByTag(char const* tag) const;

    QVDBDatabase* GetDistrictDB() const { return m_district; }

protected:
    QVDBDatabase* m_district;

public:
#define QVDB_SCHOOL_TABLE_MEMBER_(tag, table, record, layout, strings, bytes) table* m_##tag;
    QVDB_SCHOOL_TABLES(QVDB_SCHOOL_TABLE_MEMBER_)
#undef QVDB_SCHOOL_TABLE_MEMBER_
};
