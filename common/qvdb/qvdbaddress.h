// QVDBAddress and QVDBAddressTable: the addresses of a student, staff member
// or contact (tables STUD_ADDR, STAF_ADDR, STUD_CONT_ADDR, STAF_CONT_ADDR;
// OwnerIdx is the owner's record number): a type and six texts, no fixed
// words of its own. The table registers OTYP itself. Records returned by the
// table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"
#include "xstring.h"

#define QVDB_ADDRESS_FIELDS(X)                                                                     \
    X(STR, Type)                                                                                   \
    X(STR, Addr1)                                                                                  \
    X(STR, Addr2)                                                                                  \
    X(STR, City)                                                                                   \
    X(STR, State)                                                                                  \
    X(STR, Country)                                                                                \
    X(STR, Zip)

class QVDBAddress : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_ADDRESS_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBAddress)
    ~QVDBAddress() override;

    // True when every text but the type is empty.
    bool IsBlank() const;

    static int CompareType(void const* a, void const* b);
    static int CompareOwnerType(void const* a, void const* b);
};

#define QVDB_ADDRESS_INDEXES(X) X(OTYP, QVDBAddress::CompareOwnerType, Table, Key("OwnerIdx"), Key("Type"))

class QVDBAddressTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_ADDRESS_INDEXES)

public:
    QVDBAddressTable(XDBDatabase* database, char const* tag);
    ~QVDBAddressTable() override;

    QVDB_TABLE(QVDBAddress, XDBVariableRecTable)
#ifndef X_HANDHELD
    // The type matches case-insensitively.
    QVDBAddress* FindByOwnerType(uint32_t owner, XString const& type);
    QVDBAddress* FindOrNewByOwnerType(uint32_t owner, XString const& type);
#endif
};
