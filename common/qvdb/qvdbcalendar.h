// QVDBCalendar and QVDBCalendarTable: the calendars of a school (table
// CALE): date range, term tree, rotation days, periods, grading bins and
// time frames, kept as ordered lists of record numbers so that a reader
// turns a position (a leaf term, a day, a period, a date) into a record
// without a search. Calendar record 0 is the school's default calendar.
// Records returned by the table belong to the caller.
#pragma once

#include <cstdint>

#include "qvdbkind.h"
#include "qvdborderedarray.h"
#include "xdbuint32array.h"
#include "xdbvariablerectable.h"

// One entry per day of the calendar's range, in date order: the day's CDAT
// record number, its TumbleIdx, BellIdx and DailyAttValue.
class QVDBCalDateArray : public XDBQuadUInt32Array {
public:
    explicit QVDBCalDateArray(XDBVariableRec* record) : XDBQuadUInt32Array(record) {}
    ~QVDBCalDateArray() override;
};

// Every term of the calendar with its resolved date range. The fourth word
// of each entry is always 0xFFFFFFFF: the only adders take three values.
class QVDBCalendarTermArray : public XDBQuadUInt32Array {
public:
    explicit QVDBCalendarTermArray(XDBVariableRec* record) : XDBQuadUInt32Array(record) {}
    ~QVDBCalendarTermArray() override;

    void Add(uint32_t term, uint32_t startDate, uint32_t endDate)
    {
        XDBQuadUInt32Array::Add(term, startDate, endDate, 0xFFFFFFFF);
    }
    void Put(uint32_t index, uint32_t term, uint32_t startDate, uint32_t endDate)
    {
        XDBQuadUInt32Array::Put(index, term, startDate, endDate, 0xFFFFFFFF);
    }
};

// Bins, RotDays, Periods and TimeFrames are ordered lists and compare entry
// by entry; LeafTerms follows the order of Terms, which compares in order.
#define QVDB_CALENDAR_FIELDS(X)                                                                    \
    X(WORD, CalStartDate, QVDBDateWord, QVDB_NONE)                                                 \
    X(WORD, CalEndDate, QVDBDateWord, QVDB_NONE)                                                   \
    X(WORD, RootTermIdx, QVDBUInt32, QVDB_NONE)                                                    \
    X(WORD, LCDTermCount, QVDBUInt32, QVDB_NONE)                                                   \
    X(WORD, BinGradeDefCount, QVDBUInt32, QVDB_NONE)                                               \
    X(FLAGWORD, CalendarFlags)                                                                     \
    X(FLAG, HasDateTimeAtt, Inverted, HasDateTimeAtt, NoPut)                                       \
    X(FLAG, HasTimeFrameAtt, Inverted, HasTimeFrameAtt, NoPut)                                     \
    X(FLAG, HasDateTimeSchedule, Inverted, HasDateTimeSchedule, NoPut)                             \
    X(FLAG, PeriodsMatchTimeSlots, Inverted, PeriodsMatchTimeSlots, WithPut)                       \
    X(FLAG, DatesDefinedExplicitly, Inverted, DatesDefinedExplicitly, NoPut)                       \
    X(WORD, ImportedTimeSlotCount, QVDBUInt32, QVDB_NONE)                                          \
    X(WORD, TimeSlotCount, QVDBUInt32, 0)                                                          \
    X(WORD, PeriodRotation, QVDBUInt32, QVDB_NONE)                                                 \
    X(WORD, ImportedStartDate, QVDBDateWord, QVDB_NONE)                                            \
    X(WORD, ImportedEndDate, QVDBDateWord, QVDB_NONE)                                              \
    X(STR, AdminKey)                                                                               \
    X(STR, Name)                                                                                   \
    X(STR, WeeklyDayRotation)                                                                      \
    X(BLOCK, CalDates, QVDBCalDateArray, SchemaCalDates)                                           \
    X(BLOCK, Terms, QVDBCalendarTermArray, SchemaTerms)                                            \
    X(BLOCK, LeafTerms, XDBUInt32Array, SchemaLeafTerms)                                           \
    X(BLOCK, Bins, QVDBOrderedUInt32Array, SchemaBins)                                             \
    X(BLOCK, RotDays, QVDBOrderedUInt32Array, SchemaRotDays)                                       \
    X(BLOCK, Periods, QVDBOrderedUInt32Array, SchemaPeriods)                                       \
    X(BLOCK, TimeFrames, QVDBOrderedUInt32Array, SchemaTimeFrames)

class QVDBCalendar : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_CALENDAR_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBCalendar)
    ~QVDBCalendar() override;

    // The number of days from CalStartDate to CalEndDate, both included; 0
    // when either is missing or the end lies before the start.
    static uint32_t DateRange(uint32_t startDate, uint32_t endDate);
    uint32_t GetDateRange() const { return DateRange(GetUInt32(kCalStartDate), GetUInt32(kCalEndDate)); }
    // The number of rotation days, at least 1: a calendar without rotation
    // days behaves as a one-day rotation.
    uint32_t GetLeafRotDayCount() const { return m_RotDays.Count() ? m_RotDays.Count() : 1; }

    // The fixed part and the strings, then the seven blocks in order.
    int CompareData(XDBRecord const* other) const override;

    // AdminKey, case-insensitive (null equals empty, empty first).
    static int CompareAdminKey(void const* a, void const* b);

#ifndef X_HANDHELD
    static void SchemaCalDates(XXMLFile& file);
    static void SchemaTerms(XXMLFile& file);
    static void SchemaLeafTerms(XXMLFile& file);
    static void SchemaBins(XXMLFile& file);
    static void SchemaRotDays(XXMLFile& file);
    static void SchemaPeriods(XXMLFile& file);
    static void SchemaTimeFrames(XXMLFile& file);
#endif
};

#define QVDB_CALENDAR_INDEXES(X) X(ADMK, QVDBCalendar::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBCalendarTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_CALENDAR_INDEXES)

public:
    QVDBCalendarTable(XDBDatabase* database, char const* tag);
    ~QVDBCalendarTable() override;

    QVDB_TABLE(QVDBCalendar, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBCalendar* FindByAdminKey(char const* key);
    // A new calendar gets the key as AdminKey and Name.
    QVDBCalendar* FindOrNewByAdminKey(char const* key);
#endif
};
