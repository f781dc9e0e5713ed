// QVDBMeeting and QVDBMeetingTable: when and where a section meets (the
// desktop tables SECT_MEET and IMP_MEET): one fixed record per section,
// term, rotation day (0xFFFFFFFF: every day) and period (0: the after-school
// period; 0xFFFFFFFF: before school), naming the room. Records returned by
// the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbfixedrec.h"
#include "xdbfixedrectable.h"

#define QVDB_MEETING_FIELDS(X)                                                                     \
    X(WORD, TermIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, RotDayIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(WORD, PeriodIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(WORD, RoomIdx, QVDBUInt32, QVDB_NONE)

class QVDBMeeting : public XDBFixedRec {
    QVDB_LEVEL(XDBFixedRec, QVDB_MEETING_FIELDS)

public:
    QVDB_FIXED_RECORD_CONSTRUCTORS(QVDBMeeting)
    ~QVDBMeeting() override;

    static int CompareTerm(void const* a, void const* b);
    static int CompareRotDay(void const* a, void const* b);
    static int ComparePeriod(void const* a, void const* b);
    static int CompareOwnerTermDayPeriod(void const* a, void const* b);
};

#define QVDB_MEETING_INDEXES(X)                                                                    \
    X(OTDP, QVDBMeeting::CompareOwnerTermDayPeriod, Table, Key("OwnerIdx"), Key("TermIdx"),          \
      Key("RotDayIdx"), Key("PeriodIdx"))

class QVDBMeetingTable : public XDBFixedRecTable {
    QVDB_INDEXES(QVDB_MEETING_INDEXES)

public:
    QVDBMeetingTable(XDBDatabase* database, char const* tag);
    ~QVDBMeetingTable() override;

    QVDB_TABLE(QVDBMeeting, XDBFixedRecTable)
#ifndef X_HANDHELD
    QVDBMeeting* FindByOwnerTermDayPeriod(uint32_t section, uint32_t term, uint32_t day, uint32_t period);
    QVDBMeeting* FindOrNewByOwnerTermDayPeriod(uint32_t section, uint32_t term, uint32_t day, uint32_t period);
#endif
};
