// QVDBSection and QVDBSectionTable: the sections of a school (table SECT),
// each one taught group of a course with its room, calendar, dates and the
// grading bins the builder gives it. A blank section belongs to calendar 0,
// the default calendar. Records returned by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbuint32array.h"
#include "xdbvariablerectable.h"

#define QVDB_SECTION_FIELDS(X)                                                                     \
    X(WORD, CourseIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(WORD, RoomIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, CalendarIdx, QVDBUInt32, 0)                                                            \
    X(WORD, StartDate, QVDBDateWord, QVDB_NONE)                                                    \
    X(WORD, EndDate, QVDBDateWord, QVDB_NONE)                                                      \
    X(WORD, SecType, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, NoteSeverity, QVDBUInt32, QVDB_NONE)                                                   \
    X(STR, AdminKey)                                                                               \
    X(STR, IDNumber)                                                                               \
    X(STR, Name)                                                                                   \
    X(STR, Credits)                                                                                \
    X(STR, Rotation)                                                                               \
    X(BLOCK, Bins, XDBUInt32Array, SchemaBins)

class QVDBSection : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_SECTION_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBSection)
    ~QVDBSection() override;

    int CompareData(XDBRecord const* other) const override;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
    static int CompareRoom(void const* a, void const* b);
    static int CompareNameRoom(void const* a, void const* b);
    static int CompareNameRoomIdx(void const* a, void const* b);

#ifndef X_HANDHELD
    static void SchemaBins(XXMLFile& file);
#endif
};

#define QVDB_SECTION_INDEXES(X)                                                                    \
    X(ADMK, QVDBSection::CompareAdminKey, Desktop, Key("AdminKey"))                                \
    X(NMRM, QVDBSection::CompareNameRoomIdx, Desktop, Key("Name"), Key("RoomIdx"), Key("PrimaryKey"))

class QVDBSectionTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_SECTION_INDEXES)

public:
    QVDBSectionTable(XDBDatabase* database, char const* tag);
    ~QVDBSectionTable() override;

    QVDB_TABLE(QVDBSection, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBSection* FindByAdminKey(char const* key);
    // A new section gets the key as AdminKey and IDNumber.
    QVDBSection* FindOrNewByAdminKey(char const* key);
#endif
};
