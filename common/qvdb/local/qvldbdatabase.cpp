/*
 * Adds the group and user tables to the district database and makes its schools the desktop kind.
 */
#include "qvldbdatabase.h"

#include "qvldbgroup.h"
#include "qvldbschooldatabase.h"

char const* const QVLDBDatabase::s_passkey = "";

QVLDBDatabase::QVLDBDatabase(XFileSpec const& folder, uint32_t memoryBudget, XEncryptionEngine* engine)
    : QVDBDatabase(folder, memoryBudget, engine), m_groupTable(nullptr), m_userTable(nullptr)
{
    m_groupTable = new QVLDBGroupTable(this, "GRUP");
    AddTable(m_groupTable);
    m_userTable = new QVLDBUserTable(this, "USER");
    AddTable(m_userTable);
}

QVLDBDatabase::~QVLDBDatabase() {}

void QVLDBDatabase::Initialize()
{
    // With an engine, the password is set before the base class initializes; without one this step
    // falls away.
    if (HasEncryptionEngine())
        SetPassword(XString(s_passkey));
    QVDBDatabase::Initialize();
}

QVDBSchoolDatabase* QVLDBDatabase::LoadSchoolDB(XString const& schoolID)
{
    XFileSpec folder;
    GetSchoolDBFolder(folder, schoolID);
    // The caller deletes the school, and must do so before this district goes.
    return new QVLDBSchoolDatabase(folder, 100000000, this);
}
