// Key fields and record kinds. A table of the import format has no marker
// for the type of its records: its kind follows from its key column, the
// first header column whose field id is one of the 42 key fields.
//
// kKeyFields lists the key fields in the order the key search tries them,
// each with the header-name prefixes that the columns of its kind may carry.
// The record-kind table gives each key field its kind: the name shown on
// the job bar, the store routine that takes the table's lines (none until
// the kind's importer exists: its lines are then read and not stored) and
// the step that locates and checks the kind's special columns.
//
// Both tables are static data and live as long as the program; rows are
// reached through the functions below, never copied.
#pragma once

#include <cstdint>

#include "qvuniversalimport.h"
#include "xstring.h"

// One key field and the name prefixes of its kind.
class QVUniversalImport::QVKeyFieldPrefixes {
public:
    int32_t FieldID;
    char const* Prefix1;  // the used prefixes first; null when unused
    char const* Prefix2;
    char const* Prefix3;
    char const* LegacyPrefix;  // the letter of the three-character legacy codes, or null

    // Whether a dictionary name belongs to this kind: it starts with one of
    // the prefixes (without regard to case), or it is a legacy code (three
    // characters starting with the legacy letter).
    bool has_prefix(XString const& name) const;
};

// One record kind.
class QVUniversalImport::QVRecordKind {
public:
    int32_t KeyFieldID;
    char const* Name;  // shown after "Importing" or "Updating"
    StoreRoutineFunc StoreRoutine;  // none: the kind's lines are not stored
    // Locates the kind's special columns and makes its checks (a failed
    // check logs an error and clears HeaderUsable); null: nothing to do.
    void (*LocateColumns)(QVUniversalImport& importer);
};

extern QVUniversalImport::QVKeyFieldPrefixes const kKeyFields[];
extern uint32_t const kKeyFieldCount;  // 42

// The kind of a key field id, or null.
QVUniversalImport::QVRecordKind const* QVFindRecordKind(int32_t keyFieldID);

// For tests: gives the kind of the key field id the store routine (none to
// take it away) and returns the routine it had. Callers put the old one
// back when they are done.
QVUniversalImport::StoreRoutineFunc QVSwapStoreRoutine(int32_t keyFieldID, QVUniversalImport::StoreRoutineFunc routine);
