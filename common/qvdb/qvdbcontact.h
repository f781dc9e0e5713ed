// QVDBContact and QVDBContactTable: the contact persons of a student or staff
// member (tables STUD_CONT, STAF_CONT; OwnerIdx is the student's or staff
// member's record number): a person with relationship, contact type, call
// order and six flags. PickupAuthorized is the one flag stored plain, so a
// blank contact reads it true with PickupKnown false. The table registers
// OKEY itself; the person members stay empty on contact tables. Records
// returned by the table belong to the caller.
#pragma once

#include "qvdbperson.h"
#include "xstring.h"

#define QVDB_CONTACT_FIELDS(X)                                                                     \
    X(FLAGWORD, ContactFlags)                                                                      \
    X(FLAG, PickupKnown, Inverted, PickupKnown, NoPut)                                             \
    X(FLAG, PickupAuthorized, Plain, PickupAuthorized, NoPut)                                      \
    X(FLAG, LivesWith, Inverted, LivesWith, WithPut)                                               \
    X(FLAG, HasCustody, Inverted, HasCustody, WithPut)                                             \
    X(FLAG, IsEmergency, Inverted, IsEmergency, WithPut)                                           \
    X(FLAG, DontCall, Inverted, DontContact, WithPut)                                              \
    X(WORD, ConTypeIdx, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, CallOrder, QVDBUInt32, QVDB_NONE)                                                      \
    X(STR, Relationship)

class QVDBContact : public QVDBPerson {
    QVDB_LEVEL(QVDBPerson, QVDB_CONTACT_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBContact, QVDBPerson)
    ~QVDBContact() override;

    // Whether the import stated that the contact may pick the person up.
    bool IsKnownAuthorizedPickup() const { return GetPickupKnown() && GetPickupAuthorized(); }

    static int CompareOwnerAdminKey(void const* a, void const* b);
    static int CompareRelationship(void const* a, void const* b);
    static int CompareCallOrder(void const* a, void const* b);
    static int CompareConType(void const* a, void const* b);
    static int CompareConTypeIdx(void const* a, void const* b);
    // The calling order: call order; callable first; custody first; lives
    // with first; known authorized pickup first; emergency first; then
    // CompareRelationship.
    static int CompareCallOrderFactored(void const* a, void const* b);
};

#define QVDB_CONTACT_INDEXES(X)                                                                    \
    X(OKEY, QVDBContact::CompareOwnerAdminKey, Table, Key("OwnerIdx"), Key("AdminKey"))

class QVDBContactTable : public QVDBPersonTable {
    QVDB_INDEXES(QVDB_CONTACT_INDEXES)

public:
    using QVDBPersonTable::Index;
    using QVDBPersonTable::RegisterIndex;

    QVDBContactTable(XDBDatabase* database, char const* tag);
    ~QVDBContactTable() override;

    QVDB_TABLE(QVDBContact, QVDBPersonTable)
#ifndef X_HANDHELD
    QVDBContact* FindByOwnerAdminKey(uint32_t owner, XString const& key);
    // A new contact: OwnerIdx := owner, AdminKey and LastName := key.
    QVDBContact* FindOrNewByOwnerAdminKey(uint32_t owner, XString const& key);
#endif
};
