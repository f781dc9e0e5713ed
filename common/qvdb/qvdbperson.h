// QVDBPerson and QVDBPersonTable: the level that students, staff members and
// contacts share: names, language, ethnicity and the photo. Never made by
// itself; the final class passes its own string-slot count and fixed size.
// The index members FNAM, LNAM and NICK are registered from outside (the card
// school database) on the tables that use them. Records returned by the
// tables belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

#define QVDB_PERSON_FIELDS(X)                                                                      \
    X(WORD, PhotoIdx, QVDBUInt32, QVDB_NONE)                                                       \
    X(STR, AdminKey)                                                                               \
    X(STR, FirstName)                                                                              \
    X(STR, LastName)                                                                               \
    X(STR, MiddleName)                                                                             \
    X(STR, Salutation)                                                                             \
    X(STR, NameSuffix)                                                                             \
    X(STR, Language)                                                                               \
    X(STR, GoesByName)                                                                             \
    X(STR, Ethnicity)                                                                              \
    X(STR, PhotoID)

class QVDBPerson : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_PERSON_FIELDS)

public:
    ~QVDBPerson() override;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareFullNameFirstLast(void const* a, void const* b);
    // The name order: visible first, last, first, middle name, salutation,
    // record number.
    static int CompareFullNameLastFirst(void const* a, void const* b);
    static int CompareFirstNameLastName(void const* a, void const* b);
    static int CompareLastNameFirstName(void const* a, void const* b);
    static int CompareGoesByNameLastName(void const* a, void const* b);
    static int CompareSalutation(void const* a, void const* b);
    static int CompareFirstName(void const* a, void const* b);
    static int CompareMiddleName(void const* a, void const* b);
    static int CompareLastName(void const* a, void const* b);
    static int CompareGoesByName(void const* a, void const* b);
    static int ComparePartialLastName(void const* a, void const* b);
    static int ComparePartialFirstName(void const* a, void const* b);
    static int ComparePartialGoesByName(void const* a, void const* b);
    // Visible first, the slot case-insensitive with blanks last, then the
    // name order.
    static int CompareStringThenName(void const* a, void const* b, uint32_t slot);

protected:
    QVDB_LEVEL_CONSTRUCTORS(QVDBPerson, XDBVariableRec)
};

namespace QVDBOrder {

// CompareStringThenName on a slot, as one step.
template <int S>
using StringThenName = ThenAt<&QVDBPerson::CompareStringThenName, S>;

} // namespace QVDBOrder

#define QVDB_PERSON_NAME_KEYS(K)                                                                   \
    K("LastName"), K("FirstName"), K("MiddleName"), K("Salutation"), Key("PrimaryKey")

#define QVDB_PERSON_INDEXES(X)                                                                     \
    X(FNAM, QVDBPerson::CompareFullNameFirstLast, Card, KeyDesc("Visible"), KeyBlankLow("FirstName"), \
      KeyBlankLow("LastName"), KeyBlankLow("MiddleName"), KeyBlankLow("Salutation"), Key("PrimaryKey")) \
    X(LNAM, QVDBPerson::CompareFullNameLastFirst, Card, KeyDesc("Visible"),                        \
      QVDB_PERSON_NAME_KEYS(KeyBlankLow))                                                          \
    X(NICK, QVDBPerson::CompareGoesByNameLastName, Card, KeyDesc("Visible"), KeyBlankLow("GoesByName"), \
      KeyBlankLow("LastName"), KeyBlankLow("FirstName"), Key("PrimaryKey"))

class QVDBPersonTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_PERSON_INDEXES)

public:
    ~QVDBPersonTable() override;
#ifndef X_HANDHELD
    QVDB_TABLE_SCHEMA_INDEXES(XDBVariableRecTable)
#endif

protected:
    QVDBPersonTable(XDBDatabase* database, char const* tag);
};
