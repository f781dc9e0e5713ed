// QVDBPeriod and QVDBPeriodTable: the periods of a calendar (table PERD).
// HasAtt: attendance is taken in the period; IsAfterPeriod marks the
// after-school period, which sorts after every other period in the compares
// that test it. Records returned by the table belong to the caller.
#pragma once

#include "qvdbschedparam.h"

#define QVDB_PERIOD_FIELDS(X)                                                                      \
    X(FLAGWORD, PeriodFlags)                                                                       \
    X(FLAG, HasAtt, Inverted, HasAtt, WithPut)                                                     \
    X(FLAG, IsAfterPeriod, Inverted, IsAfterPeriod, NoPut)                                         \
    X(WORD, StartTime, QVDBTimeWord, QVDB_NONE)                                                    \
    X(WORD, EndTime, QVDBTimeWord, QVDB_NONE)

class QVDBPeriod : public QVDBSchedParam {
    QVDB_LEVEL(QVDBSchedParam, QVDB_PERIOD_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBPeriod, QVDBSchedParam)
    ~QVDBPeriod() override;

    // EndTime - StartTime, unsigned.
    uint32_t GetRange() const { return GetUInt32(kEndTime) - GetUInt32(kStartTime); }

    static int CompareStartTime(void const* a, void const* b);
    static int CompareRange(void const* a, void const* b);
    // Periods without IsAfterPeriod first.
    static int CompareIsAfterPeriod(void const* a, void const* b);
    static int CompareIsAfterOrderNumericCodeAdminKey(void const* a, void const* b);
    static int CompareIsAfterOrderCodeAdminKey(void const* a, void const* b);
    // After-flag, StartTime, then the Order/Code/AdminKey chain (no range
    // step: equal starts keep that order whatever their lengths).
    static int CompareStartTimeRangeOrderNumericCodeAdminKey(void const* a, void const* b);
    static int CompareStartTimeRangeOrderCodeAdminKey(void const* a, void const* b);
};

class QVDBPeriodTable : public QVDBSchedParamTable {
public:
    QVDBPeriodTable(XDBDatabase* database, char const* tag);
    ~QVDBPeriodTable() override;

    QVDB_TABLE_RECORD(QVDBPeriod)
#ifndef X_HANDHELD
    QVDBPeriod* FindByAdminKey(char const* key);
    // A new period gets the key as AdminKey, Code and Name.
    QVDBPeriod* FindOrNewByAdminKey(char const* key);
#endif
};
