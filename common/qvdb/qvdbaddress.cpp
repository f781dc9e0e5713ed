/*
 * Orders addresses by owner and type and looks them up through the OTYP index, which the table's
 * constructor registers.
 */
#include "qvdbaddress.h"

using namespace QVDBOrder;

QVDBAddress::~QVDBAddress() {}

bool QVDBAddress::IsBlank() const
{
    // The first non-empty text ends the search; kType is left out, so an address with only a type
    // still counts as blank.
    for (int slot : {kAddr1, kAddr2, kCity, kState, kCountry, kZip})
        if (*QVDBString(this, slot) != '\0')
            return false;
    return true;
}

int QVDBAddress::CompareType(void const* a, void const* b) { return QVDBChain<StrCI<kType>>(a, b); }
int QVDBAddress::CompareOwnerType(void const* a, void const* b) { return QVDBChain<Owner, StrCI<kType>>(a, b); }

QVDBAddressTable::QVDBAddressTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBAddressTable::~QVDBAddressTable() {}

#ifndef X_HANDHELD
QVDBAddress* QVDBAddressTable::FindByOwnerType(uint32_t owner, XString const& type)
{
    // The lambda fills just the two fields that CompareOwnerType compares; a new key field must be
    // set in both lookups.
    return QVDBFind<QVDBAddress>(Index(Idx::OTYP), GetDatabase(), [&](QVDBAddress& r) {
        r.PutOwnerIdx(owner);
        r.PutType(type.Get());
    });
}

QVDBAddress* QVDBAddressTable::FindOrNewByOwnerType(uint32_t owner, XString const& type)
{
    return QVDBFindOrNew<QVDBAddress>(Index(Idx::OTYP), GetDatabase(), [&](QVDBAddress& r) {
        r.PutOwnerIdx(owner);
        r.PutType(type.Get());
    });
}
#endif
