// QVDBBell and QVDBBellTable: the bell schedules (table BELL), each with the
// start and end times of its bell times in their Ordinal order (written by
// the builder). QVDBBellTime and QVDBBellTimeTable: the bell times (table
// BELT), owned by their bell schedule. Records returned by the tables belong
// to the caller.
#pragma once

#include "qvdbschedparam.h"
#include "xdbuint32array.h"

// The (StartTime, EndTime) pairs of a bell schedule.
class QVDBBellTimeArray : public XDBDualUInt32Array {
public:
    explicit QVDBBellTimeArray(XDBVariableRec* record) : XDBDualUInt32Array(record) {}
    ~QVDBBellTimeArray() override;
};

#define QVDB_BELL_FIELDS(X)                                                                        \
    X(STR, AdminKey)                                                                               \
    X(STR, Name)                                                                                   \
    X(BLOCK, BellTimes, QVDBBellTimeArray, SchemaBellTimes)

class QVDBBell : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_BELL_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBBell)
    ~QVDBBell() override;

    int CompareData(XDBRecord const* other) const override;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);

#ifndef X_HANDHELD
    static void SchemaBellTimes(XXMLFile& file);
#endif
};

#define QVDB_BELL_INDEXES(X) X(ADMK, QVDBBell::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBBellTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_BELL_INDEXES)

public:
    QVDBBellTable(XDBDatabase* database, char const* tag);
    ~QVDBBellTable() override;

    QVDB_TABLE(QVDBBell, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBBell* FindByAdminKey(char const* key);
    // A new bell schedule gets the key as AdminKey and Name.
    QVDBBell* FindOrNewByAdminKey(char const* key);
#endif
};

// A new bell time belongs to no bell schedule.
#define QVDB_BELLTIME_FIELDS(X)                                                                    \
    X(OWNER_DEFAULT, QVDB_NONE)                                                                    \
    X(WORD, StartTime, QVDBTimeWord, QVDB_NONE)                                                    \
    X(WORD, EndTime, QVDBTimeWord, QVDB_NONE)

class QVDBBellTime : public QVDBSchedParam {
    QVDB_LEVEL(QVDBSchedParam, QVDB_BELLTIME_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBBellTime, QVDBSchedParam)
    ~QVDBBellTime() override;

    // EndTime - StartTime, unsigned.
    uint32_t GetRange() const { return GetUInt32(kEndTime) - GetUInt32(kStartTime); }

    static int CompareStartTime(void const* a, void const* b);
    static int CompareEndTime(void const* a, void const* b);
    static int CompareRange(void const* a, void const* b);
    // StartTime, longer range first, Order, then the key.
    static int CompareStartTimeRangeOrderNumericAdminKey(void const* a, void const* b);
    static int CompareStartTimeRangeOrderAdminKey(void const* a, void const* b);
};

class QVDBBellTimeTable : public QVDBSchedParamTable {
public:
    QVDBBellTimeTable(XDBDatabase* database, char const* tag);
    ~QVDBBellTimeTable() override;

    QVDB_TABLE_RECORD(QVDBBellTime)
#ifndef X_HANDHELD
    QVDBBellTime* FindByOwnerAdminKey(uint32_t bell, char const* key);
    // A new bell time gets the bell as OwnerIdx and the key as AdminKey,
    // Code and Name.
    QVDBBellTime* FindOrNewByOwnerAdminKey(uint32_t bell, char const* key);
#endif
};
