// QVDBSchool and QVDBSchoolTable: the schools of a district database (table
// SCHL), one record per school; its ID names the school's database folder.
// Records returned by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbuint32array.h"
#include "xdbvariablerectable.h"

// Imported*Fields: bit masks of the fields the last import supplied.
// StudPhoto*: the name game's photo groups, written into the card copy.
#define QVDB_SCHOOL_FIELDS(X)                                                                      \
    X(WORD, LastRebuildDate, QVDBDateWord, QVDB_NONE)                                              \
    X(WORD, LastRebuildTime, QVDBTimeWord, QVDB_NONE)                                              \
    X(WORD, ReservedWord, QVDBUInt32, QVDB_NONE)                                                   \
    X(WORD, CustomFieldDefOrdinal, QVDBUInt32, 1)                                                  \
    X(WORD, ImportedStudFields, QVDBUInt32, 0)                                                     \
    X(WORD, ImportedStaffFields, QVDBUInt32, 0)                                                    \
    X(WORD, ImportedSectionFields, QVDBUInt32, 0)                                                  \
    X(WORD, ImportedCndInFields, QVDBUInt32, 0)                                                    \
    X(WORD, ImportedCndOutFields, QVDBUInt32, 0)                                                   \
    X(WORD, ImportedMedFields, QVDBUInt32, 0)                                                      \
    X(WORD, ImportedNoteFields, QVDBUInt32, 0)                                                     \
    X(WORD, StudPhotoMaleStartNth, QVDBUInt32, QVDB_NONE)                                          \
    X(WORD, StudPhotoMaleCount, QVDBUInt32, QVDB_NONE)                                             \
    X(WORD, StudPhotoFemaleStartNth, QVDBUInt32, QVDB_NONE)                                        \
    X(WORD, StudPhotoFemaleCount, QVDBUInt32, QVDB_NONE)                                           \
    X(WORD, StudPhotoUnknownStartNth, QVDBUInt32, QVDB_NONE)                                       \
    X(WORD, StudPhotoUnknownCount, QVDBUInt32, QVDB_NONE)                                          \
    X(STR, Name)                                                                                   \
    X(STR, ID)                                                                                     \
    X(STR, VendorID)                                                                               \
    X(BLOCK, ReservedBlock, XDBUInt32Array, SchemaReservedBlock)

class QVDBSchool : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_SCHOOL_FIELDS)

public:
    // Blank: the defaults above, and three words 0xFFFFFFFF in the
    // reserved block.
    explicit QVDBSchool(XDBDatabase* database);
    QVDBSchool(XDBDatabase* database, uint32_t idx, void* data, uint32_t size);
    ~QVDBSchool() override;

#ifndef X_HANDHELD
    // Clear the mask's bits in ImportedStudFields or ImportedStaffFields;
    // the record is marked only when a set bit is cleared.
    void RemoveImportedStudField(uint32_t mask) { PutImportedStudFields(GetImportedStudFields() & ~mask); }
    void RemoveImportedStaffField(uint32_t mask) { PutImportedStaffFields(GetImportedStaffFields() & ~mask); }

    static void SchemaReservedBlock(XXMLFile& file);
#endif

    static int CompareID(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
    static int ComparePartialName(void const* a, void const* b);
};

#define QVDB_SCHOOL_INDEXES(X)                                                                     \
    X(SCID, QVDBSchool::CompareID, Table, Key("ID"))                                               \
    X(NAME, QVDBSchool::CompareName, Table, Key("Name"))

class QVDBSchoolTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_SCHOOL_INDEXES)

public:
    QVDBSchoolTable(XDBDatabase* database, char const* tag);
    ~QVDBSchoolTable() override;

    QVDB_TABLE(QVDBSchool, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBSchool* FindByID(XString const& id);
    // A new school gets the ID as its Name too.
    QVDBSchool* FindOrNewByID(XString const& id);
#endif
};
