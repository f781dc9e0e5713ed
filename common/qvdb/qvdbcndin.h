// QVDBCndIn and QVDBCndInTable: conduct incidents (table CDIN): date and
// time, place, referrer and referee, nine flags of what the incident
// involved, and the police, fire and ambulance calls. ADMK is registered by
// the desktop school database, RFRR and RFRE by the card school database,
// DNAM and DATE by the table itself. Records returned by the table belong to
// the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"
#include "xstring.h"

// The one list of an incident's fields; the macro passed as X decides what each entry turns into.
// Every WORD entry names QVDB_NONE as its default, so a date, time or reference not filled in
// reads as none and not as 0, which is a usable record number. The flags are marked Inverted: a
// true flag is a cleared bit, and a word of all ones means that none is set. The comparisons refer
// to these entries by constants such as kDate, so renaming an entry affects them too.
#define QVDB_CNDIN_FIELDS(X)                                                                       \
    X(FLAGWORD, IncidentFlags)                                                                     \
    X(FLAG, Positive, Inverted, Positive, WithPut)                                                 \
    X(FLAG, AlcoholRelated, Inverted, AlcoholRelated, WithPut)                                     \
    X(FLAG, DrugRelated, Inverted, DrugRelated, WithPut)                                           \
    X(FLAG, FightRelated, Inverted, FightRelated, WithPut)                                         \
    X(FLAG, GangRelated, Inverted, GangRelated, WithPut)                                           \
    X(FLAG, HateCrime, Inverted, HateCrime, WithPut)                                               \
    X(FLAG, PoliceCalled, Inverted, PoliceCalled, WithPut)                                         \
    X(FLAG, FireCalled, Inverted, FireCalled, WithPut)                                             \
    X(FLAG, AmbCalled, Inverted, AmbCalled, WithPut)                                               \
    X(WORD, Date, QVDBDateWord, QVDB_NONE)                                                         \
    X(WORD, Time, QVDBTimeWord, QVDB_NONE)                                                         \
    X(WORD, RoomIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, ReferrerIdx, QVDBUInt32, QVDB_NONE)                                                    \
    X(WORD, ReferralDate, QVDBDateWord, QVDB_NONE)                                                 \
    X(WORD, ReferralTime, QVDBTimeWord, QVDB_NONE)                                                 \
    X(WORD, RefereeIdx, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, NoteSeverity, QVDBUInt32, QVDB_NONE)                                                   \
    X(WORD, PoliceDate, QVDBDateWord, QVDB_NONE)                                                   \
    X(WORD, PoliceTime, QVDBTimeWord, QVDB_NONE)                                                   \
    X(WORD, FireDate, QVDBDateWord, QVDB_NONE)                                                     \
    X(WORD, FireTime, QVDBTimeWord, QVDB_NONE)                                                     \
    X(WORD, AmbDate, QVDBDateWord, QVDB_NONE)                                                      \
    X(WORD, AmbTime, QVDBTimeWord, QVDB_NONE)                                                      \
    X(STR, AdminKey)                                                                               \
    X(STR, Code)                                                                                   \
    X(STR, DisplayName)                                                                            \
    X(STR, StateID)                                                                                \
    X(STR, Category)                                                                               \
    X(STR, Context)                                                                                \
    X(STR, ReferrerName)                                                                           \
    X(STR, RefereeName)                                                                            \
    X(STR, PerpName)                                                                               \
    X(STR, VictimName)                                                                             \
    X(STR, WitnessName)                                                                            \
    X(STR, Damages)                                                                                \
    X(STR, ViolenceCode)                                                                           \
    X(STR, WeaponCode)                                                                             \
    X(STR, PoliceName)                                                                             \
    X(STR, PoliceID)                                                                               \
    X(STR, PoliceStation)                                                                          \
    X(STR, PoliceReport)                                                                           \
    X(STR, FireName)                                                                               \
    X(STR, FireID)                                                                                 \
    X(STR, FireStation)                                                                            \
    X(STR, FireReport)                                                                             \
    X(STR, AmbName)                                                                                \
    X(STR, AmbID)                                                                                  \
    X(STR, AmbStation)                                                                             \
    X(STR, AmbReport)

// One incident. The comparisons are static and take untyped pointers so that the index list can
// name them as plain functions; both arguments must point to QVDBCndIn records.
class QVDBCndIn : public XDBVariableRec {
    // Adds the fields above to those of XDBVariableRec, so a new field goes into the list and not
    // into this class.
    QVDB_LEVEL(XDBVariableRec, QVDB_CNDIN_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBCndIn)
    ~QVDBCndIn() override;

    // Ignores case and has no record number to break ties: "ab-1" and "AB-1" compare equal, which
    // a lookup by key relies on.
    static int CompareAdminKey(void const* a, void const* b);
    // Compares the name alone, ignoring case, so incidents that share a name give 0. DNAM uses the
    // Unique form instead.
    static int CompareDisplayName(void const* a, void const* b);
    // For search while typing: a holds the typed text and b the row. "fi" against "Fight" gives 0;
    // a row without a name comes after any text.
    static int ComparePartialDisplayName(void const* a, void const* b);
    // Looks at the day only, so two incidents on one date are equal whatever their times.
    static int CompareDate(void const* a, void const* b);
    // The time matters only when the dates are equal. An incident without a date sorts after the
    // dated ones, as QVDB_NONE is the largest unsigned value.
    static int CompareDateTime(void const* a, void const* b);
    // If records 4 and 9 have the same date and time, 4 comes first, so the order doesn't depend
    // on how the index was built.
    static int CompareDateTimeUnique(void const* a, void const* b);
    // Incidents with the same display name follow one another by record number.
    static int CompareDisplayNameUnique(void const* a, void const* b);
    // Keeps the incidents of one referrer next to each other, in record order, with those that
    // have no referrer at the end.
    static int CompareReferrerUnique(void const* a, void const* b);
    // RefereeIdx ascending unsigned (no referee last), then record number.
    static int CompareRefereeUnique(void const* a, void const* b);
};

// Each entry gives the index name, its comparison, who registers it, and its keys in words. The
// keys must be listed in the sequence the comparison uses: DATE has Date, Time and PrimaryKey,
// matching date, time and record number. The keys are written as text, so a renamed field has to
// be changed here by hand.
#define QVDB_CNDIN_INDEXES(X)                                                                      \
    X(ADMK, QVDBCndIn::CompareAdminKey, Desktop, Key("AdminKey"))                                  \
    X(DNAM, QVDBCndIn::CompareDisplayNameUnique, Table, Key("DisplayName"), Key("PrimaryKey"))     \
    X(DATE, QVDBCndIn::CompareDateTimeUnique, Table, Key("Date"), Key("Time"), Key("PrimaryKey"))  \
    X(RFRR, QVDBCndIn::CompareReferrerUnique, Card, Key("ReferrerIdx"), Key("PrimaryKey"))         \
    X(RFRE, QVDBCndIn::CompareRefereeUnique, Card, Key("RefereeIdx"), Key("PrimaryKey"))

// The lookups by admin key search ADMK, which the table does not register itself, so they depend
// on the desktop database having done so.
class QVDBCndInTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_CNDIN_INDEXES)

public:
    // The tag is passed on to the base table. The constructor also registers the table's own
    // indexes, so this happens before the table can be opened.
    QVDBCndInTable(XDBDatabase* database, char const* tag);
    ~QVDBCndInTable() override;

    QVDB_TABLE(QVDBCndIn, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBCndIn* FindByAdminKey(XString const& key);
    // Gives back the stored incident, or a new one with only the key set. The new one is not in
    // the table until the caller puts it.
    QVDBCndIn* FindOrNewByAdminKey(XString const& key);
#endif
};
