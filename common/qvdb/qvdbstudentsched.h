// The students' ready-made timetables, both built from the section
// schedules by the builder and read by the handheld:
// QVDBStudentTermSched / QVDBStudentTermSchedTable (table STUD_TSCH): one
// record per student, term and rotation day with the student's sections of
// that term and day; QVDBStudentDailySched / QVDBStudentDailySchedTable
// (table STUD_DSCH, parallel to STUD): one record per student with, for
// every date index of the student's calendar, that date's sections. Both
// keep a section as a QVDBSectionTimeslot pair: before-school entries at the
// front, regular ones by time slot, after-school ones appended. Records
// returned by the tables belong to the caller.
#pragma once

#include <cstdint>

#include "qvdbkind.h"
#include "qvdbsectiontimeslot.h"
#include "xdbmultiuint32array.h"
#include "xdbuint32array.h"
#include "xdbvariablerectable.h"

// The pairs of one term schedule.
class QVDBTermSectionTimeslotArray : public XDBDualUInt32Array {
public:
    explicit QVDBTermSectionTimeslotArray(XDBVariableRec* record) : XDBDualUInt32Array(record) {}
    ~QVDBTermSectionTimeslotArray() override;

    // Places a regular pair by the insertion rule (QVDBSectionTimeslot),
    // unless the same pair stands before its place already.
    void addSection(uint32_t section, uint32_t room, uint32_t slot, uint32_t bell, uint32_t period);
    // Inserts a before-school pair at position 0.
    void addBeforeSection(uint32_t section, uint32_t room);
    // Appends an after-school pair.
    void addAfterSection(uint32_t section, uint32_t room);

private:
    void InsertPair(uint32_t position, uint32_t first, uint32_t second);
};

// The pairs of one daily schedule: one element per date index (the day
// CalStartDate + key of the student's calendar).
class QVDBDateSectionTimeslotArray : public XDBMultiDualUInt32Array {
public:
    explicit QVDBDateSectionTimeslotArray(XDBVariableRec* record) : XDBMultiDualUInt32Array(record) {}
    ~QVDBDateSectionTimeslotArray() override;

    // Leaves exactly the elements keyed 0 ... n - 1: deletes those keyed n
    // or more and adds the missing ones empty. On elements keyed 0 ... c - 1,
    // as the builder makes them, that deletes c - 1 down to n or adds c ...
    // n - 1; an element past the count (a gap below it) goes as well.
    void PutDateCount(uint32_t n);
    // Places a regular pair in the date's element by the insertion rule,
    // creating the element when missing; no duplicate test.
    void addSection(uint32_t date, uint32_t section, uint32_t room, uint32_t slot, uint32_t bell, uint32_t period);
    void addBeforeSection(uint32_t date, uint32_t section, uint32_t room);
    void addAfterSection(uint32_t date, uint32_t section, uint32_t room);

    // Pair i of an element.
    static uint32_t GetSectionTimeslotSectionIdx(XDBMultiDualUInt32ArrayElement const* element, uint32_t i)
    {
        return QVDBSectionTimeslot::SectionIdx(element->GetA(i));
    }
    static uint32_t GetSectionTimeslotRoomIdx(XDBMultiDualUInt32ArrayElement const* element, uint32_t i)
    {
        return QVDBSectionTimeslot::RoomIdx(element->GetA(i));
    }
    static uint32_t GetSectionTimeslotTimeslotIdx(XDBMultiDualUInt32ArrayElement const* element, uint32_t i)
    {
        return QVDBSectionTimeslot::TimeslotIdx(element->GetB(i));
    }
    static uint32_t GetSectionTimeslotBellIdx(XDBMultiDualUInt32ArrayElement const* element, uint32_t i)
    {
        return QVDBSectionTimeslot::BellIdx(element->GetB(i));
    }
    static uint32_t GetSectionTimeslotPeriodIdx(XDBMultiDualUInt32ArrayElement const* element, uint32_t i)
    {
        return QVDBSectionTimeslot::PeriodIdx(element->GetB(i));
    }

private:
    void Changed();
};

#define QVDB_STUDENTTERMSCHED_FIELDS(X)                                                            \
    X(WORD, TermIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, RotDayIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(NO_STRINGS, UnusedStringArraySize)                                                           \
    X(BLOCK, SectionTimeslots, QVDBTermSectionTimeslotArray, SchemaSectionTimeslots)

class QVDBStudentTermSched : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_STUDENTTERMSCHED_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBStudentTermSched)
    ~QVDBStudentTermSched() override;

    int CompareData(XDBRecord const* other) const override;

    // OwnerIdx (the student), TermIdx, RotDayIdx; no record-number step.
    static int CompareStudentUnique(void const* a, void const* b);

#ifndef X_HANDHELD
    static void SchemaSectionTimeslots(XXMLFile& file);
#endif
};

#define QVDB_STUDENTTERMSCHED_INDEXES(X)                                                           \
    X(STDT, QVDBStudentTermSched::CompareStudentUnique, Table, Key("OwnerIdx"), Key("TermIdx"),      \
      Key("RotDayIdx"))

class QVDBStudentTermSchedTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_STUDENTTERMSCHED_INDEXES)

public:
    QVDBStudentTermSchedTable(XDBDatabase* database, char const* tag);
    ~QVDBStudentTermSchedTable() override;

    QVDB_TABLE(QVDBStudentTermSched, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBStudentTermSched* FindByStudentTermRotDay(uint32_t student, uint32_t term, uint32_t day);
    QVDBStudentTermSched* FindOrNewByStudentTermRotDay(uint32_t student, uint32_t term, uint32_t day);
#endif
};

#define QVDB_STUDENTDAILYSCHED_FIELDS(X)                                                           \
    X(NO_STRINGS, UnusedStringArraySize)                                                           \
    X(BLOCK, SectionTimeslots, QVDBDateSectionTimeslotArray, SchemaSectionTimeslots)

class QVDBStudentDailySched : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_STUDENTDAILYSCHED_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBStudentDailySched)
    ~QVDBStudentDailySched() override;

    int CompareData(XDBRecord const* other) const override;

#ifndef X_HANDHELD
    static void SchemaSectionTimeslots(XXMLFile& file);
#endif
};

class QVDBStudentDailySchedTable : public XDBVariableRecTable {
public:
    QVDBStudentDailySchedTable(XDBDatabase* database, char const* tag);
    ~QVDBStudentDailySchedTable() override;

    QVDB_TABLE_RECORD(QVDBStudentDailySched)
};
