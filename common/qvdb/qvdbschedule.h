// QVDBSchedule and QVDBScheduleTable: the section schedules (table
// SECT_SCHE, parallel to SECT: schedule i belongs to section i). For the
// term/day grid and the date/time grid of the section's calendar, each of
// the before-school, regular and after-school lists holds the cells the
// section meets in, and its partner rooms block maps every room (the element
// key) to the cells met in it. Written by the builder only. Records returned
// by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbmultiuint32array.h"
#include "xdbuint32array.h"
#include "xdbvariablerectable.h"

#define QVDB_SCHEDULE_FIELDS(X)                                                                    \
    X(NO_STRINGS, UnusedStringArraySize)                                                           \
    X(BLOCK, BeforeTermDayMeetings, XDBUInt32Array, SchemaBeforeTermDayMeetings)                   \
    X(BLOCK, BeforeTermDayRooms, XDBMultiUInt32Array, SchemaBeforeTermDayRooms)                    \
    X(BLOCK, TermDayMeetings, XDBUInt32Array, SchemaTermDayMeetings)                               \
    X(BLOCK, TermDayRooms, XDBMultiUInt32Array, SchemaTermDayRooms)                                \
    X(BLOCK, AfterTermDayMeetings, XDBUInt32Array, SchemaAfterTermDayMeetings)                     \
    X(BLOCK, AfterTermDayRooms, XDBMultiUInt32Array, SchemaAfterTermDayRooms)                      \
    X(BLOCK, BeforeDateTimeMeetings, XDBUInt32Array, SchemaBeforeDateTimeMeetings)                 \
    X(BLOCK, BeforeDateTimeRooms, XDBMultiUInt32Array, SchemaBeforeDateTimeRooms)                  \
    X(BLOCK, DateTimeMeetings, XDBUInt32Array, SchemaDateTimeMeetings)                             \
    X(BLOCK, DateTimeRooms, XDBMultiUInt32Array, SchemaDateTimeRooms)                              \
    X(BLOCK, AfterDateTimeMeetings, XDBUInt32Array, SchemaAfterDateTimeMeetings)                   \
    X(BLOCK, AfterDateTimeRooms, XDBMultiUInt32Array, SchemaAfterDateTimeRooms)

class QVDBSchedule : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_SCHEDULE_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBSchedule)
    ~QVDBSchedule() override;

    // The header, then the twelve blocks in order.
    int CompareData(XDBRecord const* other) const override;

#ifndef X_HANDHELD
    static void SchemaBeforeTermDayMeetings(XXMLFile& file);
    static void SchemaBeforeTermDayRooms(XXMLFile& file);
    static void SchemaTermDayMeetings(XXMLFile& file);
    static void SchemaTermDayRooms(XXMLFile& file);
    static void SchemaAfterTermDayMeetings(XXMLFile& file);
    static void SchemaAfterTermDayRooms(XXMLFile& file);
    static void SchemaBeforeDateTimeMeetings(XXMLFile& file);
    static void SchemaBeforeDateTimeRooms(XXMLFile& file);
    static void SchemaDateTimeMeetings(XXMLFile& file);
    static void SchemaDateTimeRooms(XXMLFile& file);
    static void SchemaAfterDateTimeMeetings(XXMLFile& file);
    static void SchemaAfterDateTimeRooms(XXMLFile& file);
#endif
};

class QVDBScheduleTable : public XDBVariableRecTable {
public:
    QVDBScheduleTable(XDBDatabase* database, char const* tag);
    ~QVDBScheduleTable() override;

    // The schedule of section idx, or null past the end of the table.
    QVDB_TABLE_RECORD(QVDBSchedule)
};
