/*
 * Sets up one school's tables over the district's encryption engine and answers lookups on them.
 * The constructor walks the table list twice, first to null the members and then to create and
 * register each table, and GetTableByTag later searches that registered list. Password checks are
 * passed on, so the district's answer is the school's answer.
 */
#include "qvdbschooldatabase.h"

#include <cstring>

#include "qvdbaddress.h"
#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbclass.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbcontact.h"
#include "qvdbcourse.h"
#include "qvdbdatabase.h"
#include "qvdbfee.h"
#include "qvdbhistory.h"
#include "qvdblocker.h"
#include "qvdbnote.h"
#include "qvdbperiod.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbschedule.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbstudentbinscore.h"
#include "qvdbstudentsched.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "xdbblob.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"
#include "xdbownedrecord.h"
#include "xdbownedstring.h"
#include "xdbtable.h"

// The district is read here before anything else is set up, so it must not be null.
QVDBSchoolDatabase::QVDBSchoolDatabase(XFileSpec const& folder, uint32_t memoryBudget, QVDBDatabase* district)
    : XDBDatabase(folder, memoryBudget, district->GetEncryptionEngine()), m_district(district)
{
    PutSwapWords(district->GetSwapWords());
// All the members are null before the first table is made, so a table constructor that is handed
// this database cannot meet an unset pointer.
#define QVDB_SCHOOL_TABLE_NULL_(tag, table, record, layout, strings, bytes) m_##tag = nullptr;
    QVDB_SCHOOL_TABLES(QVDB_SCHOOL_TABLE_NULL_)
#undef QVDB_SCHOOL_TABLE_NULL_
    // Each table is the database's as soon as it exists, so a failure part
    // way leaves nothing behind.
#define QVDB_SCHOOL_TABLE_CREATE_(tag, table, record, layout, strings, bytes)                      \
    m_##tag = new table(this, #tag);                                                               \
    AddTable(m_##tag);
    QVDB_SCHOOL_TABLES(QVDB_SCHOOL_TABLE_CREATE_)
#undef QVDB_SCHOOL_TABLE_CREATE_
}

QVDBSchoolDatabase::~QVDBSchoolDatabase() {}

bool QVDBSchoolDatabase::Exists()
{
    return GetFolder().Exists();
}

bool QVDBSchoolDatabase::CheckPassword(XString const& password)
{
    return m_district->CheckPassword(password);
}

bool QVDBSchoolDatabase::CustomFieldValueTypeIsLinked(uint32_t valueType)
{
    return valueType >= 5 && valueType <= 9;
}

XDBTable* QVDBSchoolDatabase::GetTableByTag(char const* tag) const
{
    if (tag == nullptr)
        return nullptr;
    XVector& tables = const_cast<QVDBSchoolDatabase*>(this)->GetTables();
    // Goes through the tables in the order they were registered and returns the first match; a tag
    // that differs in case is not a match.
    for (uint32_t i = 0; i < tables.Count(); ++i) {
        XDBTable* table = static_cast<XDBTable*>(tables.Get(i));
        if (std::strcmp(table->GetTag(), tag) == 0)
            return table;
    }
    return nullptr;
}
