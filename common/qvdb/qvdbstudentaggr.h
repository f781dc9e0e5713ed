// QVDBStudentAggr and QVDBStudentAggrTable: per student and section (table
// STUD_AGGR; OwnerIdx is the student), the names to show and the blob
// AttAggregate with one 3-bit attendance code per meeting of the section
// (QVDBAttAggregate gives its layout). The table registers STST and SEST
// itself. Records returned by the table belong to the caller.
#pragma once

#include "qvdbattaggregate.h"
#include "qvdbkind.h"
#include "xdbblobfield.h"
#include "xdbvariablerectable.h"

#define QVDB_STUDENTAGGR_FIELDS(X)                                                                 \
    X(WORD, SectionIdx, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, StartDate, QVDBDateWord, QVDB_NONE)                                                    \
    X(WORD, EndDate, QVDBDateWord, QVDB_NONE)                                                      \
    X(STR, SectionName)                                                                            \
    X(STR, StudentName)                                                                            \
    X(STR, StaffNames)                                                                             \
    X(STR, Room)                                                                                   \
    X(STR, StudentID)                                                                              \
    X(STR, FirstGrade)                                                                             \
    X(STR, SecondGrade)                                                                            \
    X(BLOCK, AttAggregate, XDBBlobField, SchemaAttAggregate)

class QVDBStudentAggr : public XDBVariableRec {
public:
    QVDB_DESKTOP(static void SchemaAttAggregate(XXMLFile& file);)

    QVDB_LEVEL(XDBVariableRec, QVDB_STUDENTAGGR_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBStudentAggr)
    ~QVDBStudentAggr() override;

    // The fixed words and strings as every variable record, then the
    // aggregate blobs (size first, then the bytes).
    int CompareData(XDBRecord const* other) const override;

    // Byte 0 * 256 + byte 1 of the blob; 0 when the blob is empty.
    uint32_t GetAggregateMeetingCount() const;
    // The code of a meeting; 0 for a meeting not below the count.
    uint32_t GetAggregateMeeting(uint32_t meeting) const;
#ifndef X_HANDHELD
    // A content for n meetings keeping the old bytes that fit (n is capped
    // at 65535, the largest count the blob holds); marks the record only
    // when the blob changes.
    void SetAggregateMeetingCount(uint32_t n);
    // The low three bits of code as the code of the meeting; a meeting not
    // below the count is ignored.
    void SetAggregateMeeting(uint32_t meeting, uint32_t code);
#endif

    static int CompareStudentUnique(void const* a, void const* b);
    static int CompareSectionUnique(void const* a, void const* b);
};

#define QVDB_STUDENTAGGR_INDEXES(X)                                                                \
    X(STST, QVDBStudentAggr::CompareStudentUnique, Table, Key("OwnerIdx"), Key("SectionIdx"))      \
    X(SEST, QVDBStudentAggr::CompareSectionUnique, Table, Key("SectionIdx"), Key("OwnerIdx"))

class QVDBStudentAggrTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_STUDENTAGGR_INDEXES)

public:
    QVDBStudentAggrTable(XDBDatabase* database, char const* tag);
    ~QVDBStudentAggrTable() override;

    QVDB_TABLE(QVDBStudentAggr, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBStudentAggr* FindByStudentSection(uint32_t student, uint32_t section);
    QVDBStudentAggr* FindOrNewByStudentSection(uint32_t student, uint32_t section);
#endif
};
