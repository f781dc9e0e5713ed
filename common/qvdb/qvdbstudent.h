// QVDBStudent and QVDBStudentTable: the students of a school (table STUD):
// the main person, the counselor, the attendance totals, the fee balance,
// the lunch status, the buses and the grade level. Slots 19 and 20 hold the
// importer's IsESE and IsESL texts and stay out of the schema. The index
// members are registered from outside (ADMK by the desktop school database,
// the others by the card school database). Records returned by the table
// belong to the caller.
#pragma once

#include "qvdbmainperson.h"

#define QVDB_STUDENT_FIELDS(X)                                                                     \
    X(WORD, CounselorIdx, QVDBUInt32, QVDB_NONE)                                                   \
    X(WORD, DateTimeAbsences, QVDBUInt32, QVDB_NONE)                                               \
    X(WORD, DateTimeUnexcAbsences, QVDBUInt32, QVDB_NONE)                                          \
    X(WORD, DateTimeTardies, QVDBUInt32, QVDB_NONE)                                                \
    X(WORD, DateTimeUnexcTardies, QVDBUInt32, QVDB_NONE)                                           \
    X(WORD, TimeFrameAbsences, QVDBUInt32, QVDB_NONE)                                              \
    X(WORD, TimeFrameUnexcAbsences, QVDBUInt32, QVDB_NONE)                                         \
    X(WORD, TimeFrameTardies, QVDBUInt32, QVDB_NONE)                                               \
    X(WORD, TimeFrameUnexcTardies, QVDBUInt32, QVDB_NONE)                                          \
    X(WORD, FeeBalance, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, LunchIdx, QVDBUInt32, QVDB_NONE)                                                       \
    X(STR, BusIn)                                                                                  \
    X(STR, BusOut)                                                                                 \
    X(STR, GradeLevel)                                                                             \
    X(STR_UNLISTED, IsESE)                                                                         \
    X(STR_UNLISTED, IsESL)

class QVDBStudent : public QVDBMainPerson {
    QVDB_LEVEL(QVDBMainPerson, QVDB_STUDENT_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBStudent, QVDBMainPerson)
    ~QVDBStudent() override;

    static int CompareGradeLevel(void const* a, void const* b);
    static int CompareBusIn(void const* a, void const* b);
    static int CompareBusOut(void const* a, void const* b);
    static int ComparePartialGradeLevel(void const* a, void const* b);
    static int ComparePartialBusIn(void const* a, void const* b);
    static int ComparePartialBusOut(void const* a, void const* b);
    // Visible first, the total descending (unsigned), then the name order.
    static int CompareDateTimeAbsences(void const* a, void const* b);
    static int CompareTimeFrameAbsences(void const* a, void const* b);
    static int CompareDateTimeTardies(void const* a, void const* b);
    static int CompareTimeFrameTardies(void const* a, void const* b);
    // The two's-complement balance descending as an unsigned word: negative
    // balances first (nearest to zero first), then positive ones from the
    // largest down, then zero.
    static int CompareFeeBalance(void const* a, void const* b);
};

#define QVDB_STUDENT_BLANKLOW_INDEX(X, NAME, Compare, Field)                                       \
    X(NAME, QVDBStudent::Compare, Card, KeyDesc("Visible"), KeyBlankLow(#Field),                   \
      QVDB_PERSON_NAME_KEYS(KeyBlankLow))

#define QVDB_STUDENT_INDEXES(X)                                                                    \
    QVDB_STUDENT_BLANKLOW_INDEX(X, GDLV, CompareGradeLevel, GradeLevel)                            \
    QVDB_STUDENT_BLANKLOW_INDEX(X, BUSI, CompareBusIn, BusIn)                                      \
    QVDB_STUDENT_BLANKLOW_INDEX(X, BUSO, CompareBusOut, BusOut)                                    \
    QVDB_STUDENT_BLANKLOW_INDEX(X, DABS, CompareDateTimeAbsences, DateTimeAbsences)                \
    QVDB_STUDENT_BLANKLOW_INDEX(X, DTRD, CompareDateTimeTardies, DateTimeTardies)                  \
    QVDB_STUDENT_BLANKLOW_INDEX(X, TABS, CompareTimeFrameAbsences, TimeFrameAbsences)              \
    QVDB_STUDENT_BLANKLOW_INDEX(X, TTRD, CompareTimeFrameTardies, TimeFrameTardies)                \
    QVDB_STUDENT_BLANKLOW_INDEX(X, FEES, CompareFeeBalance, FeeBalance)

class QVDBStudentTable : public QVDBMainPersonTable {
    QVDB_INDEXES(QVDB_STUDENT_INDEXES)

public:
    using QVDBMainPersonTable::Index;
    using QVDBMainPersonTable::RegisterIndex;

    QVDBStudentTable(XDBDatabase* database, char const* tag);
    ~QVDBStudentTable() override;

    QVDB_TABLE(QVDBStudent, QVDBMainPersonTable)
#ifndef X_HANDHELD
    // The person and main-person entries, then the student entries.
    QVDBStudent* FindByAdminKey(XString const& key);
    QVDBStudent* FindOrNewByAdminKey(XString const& key);
#endif
};
