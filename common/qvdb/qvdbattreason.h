// QVDBAttReason and QVDBAttReasonTable: the school's attendance reasons
// (table ATTR) with three flags: sick, discipline, truant. ADMK is
// registered by the desktop school database. Records returned by the table
// belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"
#include "xstring.h"

#define QVDB_ATTREASON_FIELDS(X)                                                                   \
    X(FLAGWORD, ReasonFlags)                                                                       \
    X(FLAG, Sick, Inverted, Health, WithPut)                                                       \
    X(FLAG, Discipline, Inverted, Discipline, WithPut)                                             \
    X(FLAG, Truant, Inverted, Truant, WithPut)                                                     \
    X(STR, AdminKey)                                                                               \
    X(STR, Code)                                                                                   \
    X(STR, Desc)

class QVDBAttReason : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_ATTREASON_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBAttReason)
    ~QVDBAttReason() override;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareCode(void const* a, void const* b);
};

#define QVDB_ATTREASON_INDEXES(X) X(ADMK, QVDBAttReason::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBAttReasonTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_ATTREASON_INDEXES)

public:
    QVDBAttReasonTable(XDBDatabase* database, char const* tag);
    ~QVDBAttReasonTable() override;

    QVDB_TABLE(QVDBAttReason, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBAttReason* FindByAdminKey(XString const& key);
    // A new reason: AdminKey, Code and Desc := key.
    QVDBAttReason* FindOrNewByAdminKey(XString const& key);
#endif
};
