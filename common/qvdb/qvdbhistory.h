// QVDBHistory and QVDBHistoryTable: medical history entries of a student or
// staff member (tables STUD_MEDH, STAF_MEDH). Records returned by the table
// belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

// Each entry gives a field's storage kind and name, and for a word also its type. The comparators
// refer to fields by constants made from these names, such as kDate and kAdminKey, so renaming an
// entry means changing them too.
#define QVDB_HISTORY_FIELDS(X)                                                                     \
    X(WORD, Date, QVDBDateWord, QVDB_NONE)                                                         \
    X(WORD, Time, QVDBTimeWord, QVDB_NONE)                                                         \
    X(WORD, HistTypeIdx, QVDBUInt32, QVDB_NONE)                                                    \
    X(STR, AdminKey)                                                                               \
    X(STR, Desc)

class QVDBHistory : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_HISTORY_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBHistory)
    ~QVDBHistory() override;

    // Like the other comparators, takes untyped pointers that must both point to QVDBHistory
    // records.
    static int CompareAdminKey(void const* a, void const* b);
    static int CompareDesc(void const* a, void const* b);
    static int CompareDateTime(void const* a, void const* b);
    // The owner decides first, then the key regardless of case: "flu" and "FLU" are one entry for
    // owner 2, while owner 3 has its own.
    static int CompareOwnerAdminKey(void const* a, void const* b);
};

// The key parts stand in the order in which the comparator compares them; keep the two in step.
#define QVDB_HISTORY_INDEXES(X)                                                                    \
    X(OADM, QVDBHistory::CompareOwnerAdminKey, Table, Key("OwnerIdx"), Key("AdminKey"))

class QVDBHistoryTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_HISTORY_INDEXES)

public:
    QVDBHistoryTable(XDBDatabase* database, char const* tag);
    ~QVDBHistoryTable() override;

    QVDB_TABLE(QVDBHistory, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBHistory* FindOrNewByOwnerAdminKey(uint32_t owner, XString const& key);
#endif
};
