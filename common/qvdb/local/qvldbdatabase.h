// QVLDBDatabase: the desktop's own district database (the local database).
// Beside SCHL it holds the tables GRUP and USER, created empty. Its school
// databases are QVLDBSchoolDatabase (qvldbschooldatabase.h), which
// LoadSchoolDB makes with the budget 100,000,000 and the caller deletes.
// The base database owns the tables; the engine (usually none) stays its
// creator's.
#pragma once

#include <cstdint>

#include "qvdbdatabase.h"

class QVLDBGroupTable;
class QVLDBUserTable;

class QVLDBDatabase : public QVDBDatabase {
public:
    // The pass key of local databases: the empty text.
    static char const* const s_passkey;

    QVLDBDatabase(XFileSpec const& folder, uint32_t memoryBudget, XEncryptionEngine* engine);
    ~QVLDBDatabase() override;

    // With an engine, first sets the password to s_passkey; then writes
    // INFO.TBL as every district database does.
    void Initialize() override;

    QVDBSchoolDatabase* LoadSchoolDB(XString const& schoolID) override;

    QVLDBGroupTable* GetGroupTable() const { return m_groupTable; }
    QVLDBUserTable* GetUserTable() const { return m_userTable; }

private:
    QVLDBGroupTable* m_groupTable;
    QVLDBUserTable* m_userTable;
};
