// QVDBCndOut and QVDBCndOutTable: conduct outcomes (table CDOU): the
// consequence of an incident (OwnerIdx, the CDIN record number) for one
// target student, with type, planned and actual dates, merits, reason,
// status, severity and completion. OADM and the target lookup index are
// registered by the desktop school database, RFRE by the card school
// database, the rest by the table itself. The target lookup index (TRGT) is
// never written into the schema. Records returned by the table belong to the
// caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"
#include "xstring.h"

// Each row declares one field; a WORD row also gives its number format and blank value. Indexes,
// dates, times and severities start as QVDB_NONE, meaning not set, whereas the three merit words
// start at 0. They are signed: -3 is stored as 0xFFFFFFFD. Completed is kept inverted, so a blank
// flag word with all its bits set reads as not completed, and completing the outcome clears the
// bit.
#define QVDB_CNDOUT_FIELDS(X)                                                                      \
    X(FLAGWORD, OutcomeFlags)                                                                      \
    X(FLAG, Completed, Inverted, Completed, WithPut)                                               \
    X(WORD, TypeIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, TargetIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(WORD, RefereeIdx, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, StartDate, QVDBDateWord, QVDB_NONE)                                                    \
    X(WORD, StartTime, QVDBTimeWord, QVDB_NONE)                                                    \
    X(WORD, EndDate, QVDBDateWord, QVDB_NONE)                                                      \
    X(WORD, EndTime, QVDBTimeWord, QVDB_NONE)                                                      \
    X(WORD, ActualStartDate, QVDBDateWord, QVDB_NONE)                                              \
    X(WORD, ActualStartTime, QVDBTimeWord, QVDB_NONE)                                              \
    X(WORD, ActualEndDate, QVDBDateWord, QVDB_NONE)                                                \
    X(WORD, ActualEndTime, QVDBTimeWord, QVDB_NONE)                                                \
    X(WORD, RoomIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, Merits, QVDBInt32, 0)                                                                  \
    X(WORD, ImportedMerits, QVDBInt32, 0)                                                          \
    X(WORD, ImportedDemerits, QVDBInt32, 0)                                                        \
    X(WORD, ReasonIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(WORD, StatusIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(WORD, Severity, QVDBUInt32, QVDB_NONE)                                                       \
    X(WORD, NoteSeverity, QVDBUInt32, QVDB_NONE)                                                   \
    X(STR, AdminKey)                                                                               \
    X(STR, Code)                                                                                   \
    X(STR, DisplayName)                                                                            \
    X(STR, TargetName)                                                                             \
    X(STR, TargetLastName)                                                                         \
    X(STR, TargetFirstName)                                                                        \
    X(STR, RefereeName)                                                                            \
    X(STR, Duration)                                                                               \
    X(STR, ActualDuration)

// The comparators are static and take void pointers so that the index list can name them as plain
// functions. Both arguments must point to QVDBCndOut records.
class QVDBCndOut : public XDBVariableRec {
    // Turns the field list into the accessors and the k constants that the comparators name, so a
    // field is added in the list and not here.
    QVDB_LEVEL(XDBVariableRec, QVDB_CNDOUT_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBCndOut)
    ~QVDBCndOut() override;

    // Leaves the owner out, so equal keys under two incidents tie; CompareOwnerAdminKey keeps them
    // apart.
    static int CompareAdminKey(void const* a, void const* b);
    static int CompareOwnerAdminKey(void const* a, void const* b);
    static int CompareDisplayName(void const* a, void const* b);
    static int CompareDisplayNameUnique(void const* a, void const* b);
    // A result of 0 means that the name begins with the given text, not that the two are equal.
    // Pass the record holding the prefix first, as the duration test does.
    static int ComparePartialDisplayName(void const* a, void const* b);
    static int CompareTargetName(void const* a, void const* b);
    static int CompareTargetNameUnique(void const* a, void const* b);
    // Looks at the last name alone; the first name has no say in a partial match.
    static int ComparePartialTargetName(void const* a, void const* b);
    // Duration is a string field, so this compares text, with case counting, and not lengths of
    // time.
    static int CompareDuration(void const* a, void const* b);
    static int CompareDurationUnique(void const* a, void const* b);
    static int ComparePartialDuration(void const* a, void const* b);
    // RefereeIdx compared signed (no referee first), then record number.
    static int CompareRefereeUnique(void const* a, void const* b);
    // Compared unsigned, so an outcome without a severity (0xFFFFFFFF) comes after those that have
    // one.
    static int CompareSeverity(void const* a, void const* b);
    static int CompareSeverityUnique(void const* a, void const* b);
    static int CompareStartDate(void const* a, void const* b);
    static int CompareStartDateUnique(void const* a, void const* b);
    // Outcomes with the same start date and time tie here, since no record number follows.
    static int CompareStartDateTime(void const* a, void const* b);
    // Goes by the planned end. The actual dates and times play no part in the comparators of this
    // class.
    static int CompareEndDate(void const* a, void const* b);
    static int CompareEndDateUnique(void const* a, void const* b);
    static int CompareEndDateTime(void const* a, void const* b);
    static int CompareTarget(void const* a, void const* b);
    // For targets 4, 4, 1 and none the records sort as 2, 0, 1, 3: lowest target first, equal
    // targets by record number, and none last because the compare is unsigned.
    static int CompareTargetUnique(void const* a, void const* b);
    static int CompareOwnerTarget(void const* a, void const* b);
    static int CompareType(void const* a, void const* b);
    // Keeps the outcomes of one target together, then those of one incident within it, and runs by
    // planned start only inside each type.
    static int CompareTargetOwnerTypeDateTime(void const* a, void const* b);
    // The same steps with the first two swapped, so that the outcomes of one incident lie together
    // instead.
    static int CompareOwnerTargetTypeDateTime(void const* a, void const* b);
    // Signed because merits may be negative: -1 sorts before 1, while an unsigned compare would
    // read it as 0xFFFFFFFF and put it last.
    static int CompareMerits(void const* a, void const* b);
    // Completed outcomes first.
    static int CompareCompleted(void const* a, void const* b);
};

// Each row gives the index name, its comparator, who registers it, and the keys written to the
// schema. The keys must follow the steps of the comparator in the same order, with PrimaryKey
// standing for the record number; a change to one needs the same change in the other. OADM has no
// PrimaryKey step, so two outcomes with the same incident and key would tie in it.
#define QVDB_CNDOUT_INDEXES(X)                                                                     \
    X(OADM, QVDBCndOut::CompareOwnerAdminKey, Desktop, Key("OwnerIdx"), Key("AdminKey"))           \
    X(OTTD, QVDBCndOut::CompareOwnerTargetTypeDateTime, Table, Key("OwnerIdx"), Key("TargetIdx"),  \
      Key("TypeIdx"), Key("StartDate"), Key("StartTime"), Key("PrimaryKey"))                       \
    X(TOTD, QVDBCndOut::CompareTargetOwnerTypeDateTime, Table, Key("TargetIdx"), Key("OwnerIdx"),  \
      Key("TypeIdx"), Key("StartDate"), Key("StartTime"), Key("PrimaryKey"))                       \
    X(DNAM, QVDBCndOut::CompareDisplayNameUnique, Table, Key("DisplayName"), Key("PrimaryKey"))    \
    X(TARG, QVDBCndOut::CompareTargetNameUnique, Table, Key("TargetLastName"), Key("TargetFirstName"), \
      Key("PrimaryKey"))                                                                           \
    X(STRT, QVDBCndOut::CompareStartDateUnique, Table, Key("StartDate"), Key("PrimaryKey"))        \
    X(ENDD, QVDBCndOut::CompareEndDateUnique, Table, Key("EndDate"), Key("PrimaryKey"))            \
    X(DURA, QVDBCndOut::CompareDurationUnique, Table, Key("Duration"), Key("PrimaryKey"))          \
    X(SEVE, QVDBCndOut::CompareSeverityUnique, Table, Key("Severity"), Key("PrimaryKey"))          \
    X(RFRE, QVDBCndOut::CompareRefereeUnique, Card, Key("RefereeIdx"), Key("PrimaryKey"))          \
    X(TRGT, QVDBCndOut::CompareTargetUnique, Desktop, NotInSchema())

// Construction registers the table's own indexes. The others are added next, and the table is
// opened after that, which is the order the tests follow.
class QVDBCndOutTable : public XDBVariableRecTable {
    // Must stand before kTargetIndexName, whose initializer already needs the Idx values and
    // kIndexDefs made here.
    QVDB_INDEXES(QVDB_CNDOUT_INDEXES)

public:
    // The name of the desktop's target lookup index (by CompareTargetUnique);
    // it differs from TARG so that the two index files differ.
    static constexpr char const* kTargetIndexName = kIndexDefs[static_cast<size_t>(Idx::TRGT)].name;

    QVDBCndOutTable(XDBDatabase* database, char const* tag);
    ~QVDBCndOutTable() override;

    // The target lookup index: registered by the desktop school database
    // after OADM; null until then.
    XDBIndex* RegisterTargetIndex() { return RegisterIndex(Idx::TRGT); }
    // Only reads the slot and never registers the index, so a caller has to allow for null.
    XDBIndex* TargetIndex() const { return Index(Idx::TRGT); }

    QVDB_TABLE(QVDBCndOut, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBCndOut* FindByOwnerAdminKey(uint32_t incident, XString const& key);
    // Returns a record in both cases; a caller tells a new one by its record index, which is still
    // kNoIdx.
    QVDBCndOut* FindOrNewByOwnerAdminKey(uint32_t incident, XString const& key);
#endif
};
