// QVDBStudentAtt and QVDBStudentAttTable: attendance facts, one fixed record
// per student, date and third key word (a time slot of the day in
// STUD_ADTM, a time frame in STUD_ATFR, a period in STUD_APER, a section in
// STUD_ASEC), with code, reason, absence and tardy values. The table
// registers STDT itself; STTD is registered by the desktop school database
// on STUD_ASEC. Records returned by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdate.h"
#include "xdbfixedrectable.h"

#define QVDB_STUDENTATT_FIELDS(X)                                                                  \
    X(FLAGWORD, FactFlags)                                                                         \
    X(FLAG, Excused, Inverted, Excused, WithPut)                                                   \
    X(WORD, TimeFrameIdx, QVDBUInt32, QVDB_NONE)                                                   \
    X(WORD, Date, QVDBDateWord, QVDB_NONE)                                                         \
    X(WORD, SectionIdx, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, AttCodeIdx, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, AttReasonIdx, QVDBUInt32, QVDB_NONE)                                                   \
    X(WORD, Absent, QVDBFixedInt<2>, QVDB_NONE)                                                    \
    X(WORD, Tardy, QVDBUInt32, QVDB_NONE)                                                          \
    X(WORD, Duration, QVDBUInt32, 1)

class QVDBStudentAtt : public XDBFixedRec {
    QVDB_LEVEL(XDBFixedRec, QVDB_STUDENTATT_FIELDS)

public:
    QVDB_FIXED_RECORD_CONSTRUCTORS(QVDBStudentAtt)
    ~QVDBStudentAtt() override;

    // None of these ends with the record number: (student, date, third key
    // word) identifies one fact.
    static int CompareDate(void const* a, void const* b);
    static int CompareTimeFrame(void const* a, void const* b);
    static int CompareStudentTimeFrame(void const* a, void const* b);
    static int CompareStudentDateTimeFrame(void const* a, void const* b);
    static int CompareStudentTimeFrameDate(void const* a, void const* b);
    static int CompareStudentDate(void const* a, void const* b);
};

#define QVDB_STUDENTATT_INDEXES(X)                                                                 \
    X(STDT, QVDBStudentAtt::CompareStudentDateTimeFrame, Table, Key("OwnerIdx"), Key("Date"),      \
      Key("TimeFrameIdx"))                                                                         \
    X(STTD, QVDBStudentAtt::CompareStudentTimeFrameDate, Desktop, Key("OwnerIdx"), Key("TimeFrameIdx"), \
      Key("Date"))

class QVDBStudentAttTable : public XDBFixedRecTable {
    QVDB_INDEXES(QVDB_STUDENTATT_INDEXES)

public:
    QVDBStudentAttTable(XDBDatabase* database, char const* tag);
    ~QVDBStudentAttTable() override;

    QVDB_TABLE(QVDBStudentAtt, XDBFixedRecTable)
#ifndef X_HANDHELD
    QVDBStudentAtt* FindByStudentDateTimeFrame(uint32_t student, XDate const& date, uint32_t timeFrame);
    QVDBStudentAtt* FindOrNewByStudentDateTimeFrame(uint32_t student, XDate const& date, uint32_t timeFrame);
#endif
};
