// QVLDBGroup and QVLDBGroupTable (table GRUP), QVLDBUser and QVLDBUserTable
// (table USER): the user groups and users of the local district database.
// Both tables are created empty with every local district database; nothing
// in this program fills them. A user's Password slot is meant for a salted
// one-way hash of the password, never the password itself. Records returned
// by the tables belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

#define QVLDB_GROUP_FIELDS(X) X(STR, Name)

class QVLDBGroup : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVLDB_GROUP_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVLDBGroup)
    ~QVLDBGroup() override;

    // Name, case-sensitive.
    static int CompareName(void const* a, void const* b);
};

#define QVLDB_GROUP_INDEXES(X) X(NAME, QVLDBGroup::CompareName, Table, Key("Name"))

class QVLDBGroupTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVLDB_GROUP_INDEXES)

public:
    QVLDBGroupTable(XDBDatabase* database, char const* tag);
    ~QVLDBGroupTable() override;

    QVDB_TABLE(QVLDBGroup, XDBVariableRecTable)
    QVLDBGroup* FindByName(XString const& name);
    QVLDBGroup* FindOrNewByName(XString const& name);
};

#define QVLDB_USER_FIELDS(X)                                                                       \
    X(WORD, GroupIdx, QVDBUInt32, QVDB_NONE)                                                       \
    X(STR, Login)                                                                                  \
    X(STR, Password)

class QVLDBUser : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVLDB_USER_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVLDBUser)
    ~QVLDBUser() override;

    // Login, case-sensitive.
    static int CompareLogin(void const* a, void const* b);
};

#define QVLDB_USER_INDEXES(X) X(LOGN, QVLDBUser::CompareLogin, Table, Key("Login"))

class QVLDBUserTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVLDB_USER_INDEXES)

public:
    QVLDBUserTable(XDBDatabase* database, char const* tag);
    ~QVLDBUserTable() override;

    QVDB_TABLE(QVLDBUser, XDBVariableRecTable)
    QVLDBUser* FindByLogin(XString const& login);
    QVLDBUser* FindOrNewByLogin(XString const& login);
};
