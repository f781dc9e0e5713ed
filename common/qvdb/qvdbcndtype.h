// QVDBCndType and QVDBCndTypeTable: the conduct lookup tables: incident
// types (CDIN_TYPE), outcome reasons (CDOU_REAS), outcome statuses
// (CDOU_STAT) and outcome types (CDOU_TYPE), one table class for all four.
// ADMK is registered by the desktop school database. Records returned by the
// table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"
#include "xstring.h"

// The six flags are kept inverted, so a blank type, whose flag word has all bits set, reads false
// for each of them. Severity starts at 4, unlike that of an outcome, which starts as not set.
// Merits and Demerits are two unsigned words starting at 0, where an outcome has one signed Merits
// word.
#define QVDB_CNDTYPE_FIELDS(X)                                                                     \
    X(FLAGWORD, TypeFlags)                                                                         \
    X(FLAG, IsPositive, Inverted, IsPositive, WithPut)                                             \
    X(FLAG, AlcoholRelated, Inverted, AlcoholRelated, WithPut)                                     \
    X(FLAG, DrugRelated, Inverted, DrugRelated, WithPut)                                           \
    X(FLAG, FightRelated, Inverted, FightRelated, WithPut)                                         \
    X(FLAG, GangRelated, Inverted, GangRelated, WithPut)                                           \
    X(FLAG, HateCrime, Inverted, HateCrime, WithPut)                                               \
    X(WORD, Severity, QVDBUInt32, 4)                                                               \
    X(WORD, Merits, QVDBUInt32, 0)                                                                 \
    X(WORD, Demerits, QVDBUInt32, 0)                                                               \
    X(STR, AdminKey)                                                                               \
    X(STR, Code)                                                                                   \
    X(STR, Name)                                                                                   \
    X(STR, Category)                                                                               \
    X(STR, StateID)                                                                                \
    X(STR, ViolenceCode)                                                                           \
    X(STR, WeaponCode)

class QVDBCndType : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_CNDTYPE_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBCndType)
    ~QVDBCndType() override;

    // The order behind ADMK. Keys that differ only in case tie, so "SERVED" finds a type stored as
    // "Served".
    static int CompareAdminKey(void const* a, void const* b);
    // Case counts here, unlike in CompareAdminKey, and types with the same name tie.
    static int CompareName(void const* a, void const* b);
    // Unsigned, unlike the comparator of the same name for outcomes, because this Merits field
    // cannot hold a negative number.
    static int CompareMerits(void const* a, void const* b);
    static int CompareDemerits(void const* a, void const* b);
};

// The constructor does not register this index, as it is marked Desktop. FindOrNewByAdminKey
// searches it, so it has to be registered before that call.
#define QVDB_CNDTYPE_INDEXES(X) X(ADMK, QVDBCndType::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBCndTypeTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_CNDTYPE_INDEXES)

public:
    // The tag selects which of the lookup tables this object stands for, such as CDOU_STAT.
    QVDBCndTypeTable(XDBDatabase* database, char const* tag);
    ~QVDBCndTypeTable() override;

    QVDB_TABLE(QVDBCndType, XDBVariableRecTable)
#ifndef X_HANDHELD
    // Found through ADMK; a new type: AdminKey, Code and Name := key.
    QVDBCndType* FindOrNewByAdminKey(XString const& key);
#endif
};
