// QVDBRoom and QVDBRoomTable: the rooms of a school (table ROOM).
// Records returned by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

#define QVDB_ROOM_FIELDS(X)                                                                      \
    X(STR, AdminKey)                                                                               \
    X(STR, Name)                                                                                   \
    X(STR, Desc)

class QVDBRoom : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_ROOM_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBRoom)
    ~QVDBRoom() override;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
};

#define QVDB_ROOM_INDEXES(X) X(ADMK, QVDBRoom::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBRoomTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_ROOM_INDEXES)

public:
    QVDBRoomTable(XDBDatabase* database, char const* tag);
    ~QVDBRoomTable() override;

    QVDB_TABLE(QVDBRoom, XDBVariableRecTable)
#ifndef X_HANDHELD
    // A new room gets the key as AdminKey and Name.
    QVDBRoom* FindOrNewByAdminKey(char const* key);
#endif
};
