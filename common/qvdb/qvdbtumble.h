// QVDBTumble and QVDBTumbleTable: the tumbles (table TUMB), orders in which
// the periods of a day are taught: entry k of a tumble's period list is the
// PERD record number taught in time slot k. QVDBTumblePeriod and
// QVDBTumblePeriodTable: the tumble periods (table TUMP), owned by their
// tumble. Records returned by the tables belong to the caller.
#pragma once

#include "qvdborderedarray.h"
#include "qvdbschedparam.h"

// The period list is ordered and may name a period twice, so it compares
// entry by entry.
#define QVDB_TUMBLE_FIELDS(X)                                                                      \
    X(STR, AdminKey)                                                                               \
    X(STR, Name)                                                                                   \
    X(BLOCK, Periods, QVDBOrderedUInt32Array, QVDBNoSchema)

class QVDBTumble : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_TUMBLE_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBTumble)
    ~QVDBTumble() override;

    int CompareData(XDBRecord const* other) const override;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
};

#define QVDB_TUMBLE_INDEXES(X) X(ADMK, QVDBTumble::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBTumbleTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_TUMBLE_INDEXES)

public:
    QVDBTumbleTable(XDBDatabase* database, char const* tag);
    ~QVDBTumbleTable() override;

    QVDB_TABLE(QVDBTumble, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBTumble* FindByAdminKey(char const* key);
    // A new tumble gets the key as AdminKey and Name.
    QVDBTumble* FindOrNewByAdminKey(char const* key);
#endif
};

// A new tumble period belongs to no tumble.
#define QVDB_TUMBLEPERIOD_FIELDS(X)                                                                \
    X(OWNER_DEFAULT, QVDB_NONE)                                                                    \
    X(WORD, PerIdx, QVDBUInt32, QVDB_NONE)                                                         \
    X(WORD, StartTime, QVDBTimeWord, QVDB_NONE)                                                    \
    X(WORD, EndTime, QVDBTimeWord, QVDB_NONE)

class QVDBTumblePeriod : public QVDBSchedParam {
    QVDB_LEVEL(QVDBSchedParam, QVDB_TUMBLEPERIOD_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBTumblePeriod, QVDBSchedParam)
    ~QVDBTumblePeriod() override;

    static int CompareStartTime(void const* a, void const* b);
    static int CompareEndTime(void const* a, void const* b);
};

// TUMP's one lookup is ordered by owner and key but named ADMK, so that its
// file is TUMP_ADMK.IDX; it takes the place of the owner-and-key member.
#define QVDB_TUMBLEPERIOD_INDEXES(X)                                                               \
    X(ADMK, QVDBSchedParam::CompareOwnerAdminKey, Desktop, Key("OwnerIdx"), Key("AdminKey"))

class QVDBTumblePeriodTable : public QVDBSchedParamTable {
    QVDB_INDEXES(QVDB_TUMBLEPERIOD_INDEXES)

public:
    // The lookups of every schedule list stay reachable beside this level's.
    using QVDBSchedParamTable::Index;
    using QVDBSchedParamTable::RegisterIndex;

    QVDBTumblePeriodTable(XDBDatabase* database, char const* tag);
    ~QVDBTumblePeriodTable() override;

    QVDB_TABLE(QVDBTumblePeriod, QVDBSchedParamTable)
#ifndef X_HANDHELD
    QVDBTumblePeriod* FindByOwnerAdminKey(uint32_t tumble, char const* key);
    // A new tumble period gets the tumble as OwnerIdx and the key as
    // AdminKey, Code and Name.
    QVDBTumblePeriod* FindOrNewByOwnerAdminKey(uint32_t tumble, char const* key);
#endif
};
