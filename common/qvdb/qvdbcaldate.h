// QVDBCalDate and QVDBCalDateTable: the days of every calendar (table CDAT):
// the day's attendance weight in hundredths (100 a full school day, 0 no
// school), its rotation day, bell schedule and tumble. Records returned by
// the table belong to the caller.
#pragma once

#include <cstdint>

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

#define QVDB_CALDATE_FIELDS(X)                                                                     \
    X(WORD, Date, QVDBDateWord, QVDB_NONE)                                                         \
    X(WORD, DailyAttValue, QVDBFixedInt<2>, QVDB_NONE)                                             \
    X(WORD, RotDayIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(WORD, BellIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, TumbleIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(STR, Desc)

class QVDBCalDate : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_CALDATE_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBCalDate)
    ~QVDBCalDate() override;

    static int CompareDate(void const* a, void const* b);
    // The stored word, unsigned.
    static int CompareDailyAttValue(void const* a, void const* b);
    static int CompareOwnerDate(void const* a, void const* b);
};

// ODAT has no record-number step: a calendar has one record per day.
#define QVDB_CALDATE_INDEXES(X) X(ODAT, QVDBCalDate::CompareOwnerDate, Table, Key("OwnerIdx"), Key("Date"))

class QVDBCalDateTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_CALDATE_INDEXES)

public:
    QVDBCalDateTable(XDBDatabase* database, char const* tag);
    ~QVDBCalDateTable() override;

    QVDB_TABLE(QVDBCalDate, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBCalDate* FindByOwnerDate(uint32_t calendar, uint32_t date);
    QVDBCalDate* FindOrNewByOwnerDate(uint32_t calendar, uint32_t date);
#endif
};
