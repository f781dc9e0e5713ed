/*
 * Gives the card database its own school database class, whose constructor adds the card's search
 * indexes to the tables set up by its base.
 */
#include "qvcdbdatabase.h"

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbnote.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentbinscore.h"

QVCDBDatabase::QVCDBDatabase(XFileSpec const& folder, uint32_t memoryBudget, XEncryptionEngine* engine)
    : QVDBDatabase(folder, memoryBudget, engine)
{
}

QVCDBDatabase::~QVCDBDatabase() {}

QVDBSchoolDatabase* QVCDBDatabase::LoadSchoolDB(XString const& schoolID)
{
    XFileSpec folder;
    GetSchoolDBFolder(folder, schoolID);
    return new QVCDBSchoolDatabase(folder, 1, this);
}

QVCDBSchoolDatabase::QVCDBSchoolDatabase(XFileSpec const& folder, uint32_t memoryBudget, QVDBDatabase* district)
    : QVDBSchoolDatabase(folder, memoryBudget, district)
{
    RegisterIndexes();
}

QVCDBSchoolDatabase::~QVCDBSchoolDatabase() {}

void QVCDBSchoolDatabase::RegisterIndexes()
{
// Each list row becomes one call: X(STUD, QVDBPersonTable, FNAM) turns into
// m_STUD->RegisterIndex(QVDBPersonTable::Idx::FNAM). The calls use the base class's table members,
// so they can run only after its constructor.
#define QVCDB_REGISTER_CARD_INDEX_(tag, level, name) m_##tag->RegisterIndex(level::Idx::name);
    QVCDB_CARD_INDEXES(QVCDB_REGISTER_CARD_INDEX_)
#undef QVCDB_REGISTER_CARD_INDEX_
}
