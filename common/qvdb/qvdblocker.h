// QVDBLocker and QVDBLockerTable: the lockers of a student (table
// STUD_LOCK); OwnerIdx is the student's record number. Records returned by
// the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

// The header words only; its schema is the engine header and the strings.
#define QVDB_LOCKER_FIELDS(X)                                                                      \
    X(STR, LockerNum)                                                                              \
    X(STR, Combo)

class QVDBLocker : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_LOCKER_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBLocker)
    ~QVDBLocker() override;

    static int CompareLocker(void const* a, void const* b);
    static int CompareLockerUnique(void const* a, void const* b);
    static int CompareOwnerLocker(void const* a, void const* b);
    static int ComparePartialLocker(void const* a, void const* b);
};

#define QVDB_LOCKER_INDEXES(X)                                                                     \
    X(OWLK, QVDBLocker::CompareOwnerLocker, Table, Key("OwnerIdx"), KeyDesc("Visible"),           \
      KeyBlankLow("LockerNum"))                                                                    \
    X(LCKR, QVDBLocker::CompareLockerUnique, Table, KeyDesc("Visible"), KeyBlankLow("LockerNum"), \
      Key("PrimaryKey"))

class QVDBLockerTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_LOCKER_INDEXES)

public:
    QVDBLockerTable(XDBDatabase* database, char const* tag);
    ~QVDBLockerTable() override;

    QVDB_TABLE(QVDBLocker, XDBVariableRecTable)
#ifndef X_HANDHELD
    // Finds through OWLK, which puts visible lockers first: the blank probe
    // is visible, so a hidden locker is not found and a new one is made.
    QVDBLocker* FindOrNewByOwnerLocker(uint32_t owner, XString const& lockerNum);
#endif
};
