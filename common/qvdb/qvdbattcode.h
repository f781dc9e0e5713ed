// QVDBAttCode and QVDBAttCodeTable: the school's attendance codes (table
// ATTC) with their absence value (hundredths), tardy value, reason and
// whether they count as excused. ADMK is registered by the desktop school
// database. Records returned by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"
#include "xstring.h"

#define QVDB_ATTCODE_FIELDS(X)                                                                     \
    X(FLAGWORD, CodeFlags)                                                                         \
    X(FLAG, Excused, Inverted, Excused, WithPut)                                                   \
    X(WORD, Tardy, QVDBUInt32, 0)                                                                  \
    X(WORD, Absent, QVDBFixedInt<2>, 0)                                                            \
    X(WORD, ReasonIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(STR, AdminKey)                                                                               \
    X(STR, Code)                                                                                   \
    X(STR, Name)

class QVDBAttCode : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_ATTCODE_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBAttCode)
    ~QVDBAttCode() override;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareCode(void const* a, void const* b);
};

#define QVDB_ATTCODE_INDEXES(X) X(ADMK, QVDBAttCode::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBAttCodeTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_ATTCODE_INDEXES)

public:
    QVDBAttCodeTable(XDBDatabase* database, char const* tag);
    ~QVDBAttCodeTable() override;

    QVDB_TABLE(QVDBAttCode, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBAttCode* FindByAdminKey(XString const& key);
    // A new code: AdminKey, Code and Name := key.
    QVDBAttCode* FindOrNewByAdminKey(XString const& key);
#endif
};
