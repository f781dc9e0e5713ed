// QVDBNote and QVDBNoteTable: notes about a student, staff member, section,
// incident or outcome (tables STUD_NOTE, STAF_NOTE, SECT_NOTE, CDIN_NOTE,
// CDOU_NOTE); OwnerIdx is the owner's record number. Records returned by the
// table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

// A word field lists its type and the value a new record starts with; a string field lists only
// its name. Date, time and author start as QVDB_NONE, which means not set, but severity starts at
// 1, so a note whose severity was never put still reads as 1.
#define QVDB_NOTE_FIELDS(X)                                                                        \
    X(WORD, Date, QVDBDateWord, QVDB_NONE)                                                         \
    X(WORD, Time, QVDBTimeWord, QVDB_NONE)                                                         \
    X(WORD, AuthorStaffIdx, QVDBUInt32, QVDB_NONE)                                                 \
    X(WORD, Severity, QVDBUInt32, 1)                                                               \
    X(STR, AdminKey)                                                                               \
    X(STR, Title)                                                                                  \
    X(STR, Content)

class QVDBNote : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_NOTE_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBNote)
    ~QVDBNote() override;

    // Leaves out the owner, so notes of two owners with the key "7" compare equal. A lookup within
    // one owner needs CompareOwnerAdminKey.
    static int CompareAdminKey(void const* a, void const* b);
    static int CompareTitle(void const* a, void const* b);
    static int CompareContent(void const* a, void const* b);
    static int CompareDate(void const* a, void const* b);
    static int CompareAuthorStaffUnique(void const* a, void const* b);
    static int CompareDateTime(void const* a, void const* b);
    static int CompareSeverity(void const* a, void const* b);
    static int CompareSeverityTitle(void const* a, void const* b);
    static int CompareOwnerAdminKey(void const* a, void const* b);
};

// The keys of an entry follow the order in which its comparison function takes the fields, so
// change the function and its entry together.
#define QVDB_NOTE_INDEXES(X)                                                                       \
    X(OADM, QVDBNote::CompareOwnerAdminKey, Table, Key("OwnerIdx"), Key("AdminKey"))               \
    X(ASTF, QVDBNote::CompareAuthorStaffUnique, Card, Key("AuthorStaffIdx"), Key("PrimaryKey"))

// A caller that needs the author order registers ASTF with RegisterIndex, as the author test does
// before it opens the table.
class QVDBNoteTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_NOTE_INDEXES)

public:
    QVDBNoteTable(XDBDatabase* database, char const* tag);
    ~QVDBNoteTable() override;

    QVDB_TABLE(QVDBNote, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBNote* FindByOwnerAdminKey(uint32_t owner, XString const& key);
    // A note made here is not in the table until the caller passes it to Put; until then its
    // record index is kNoIdx.
    QVDBNote* FindOrNewByOwnerAdminKey(uint32_t owner, XString const& key);
#endif
};
