/*
 * Orders the contacts of a person and finds them by owner and admin key. CompareConType and
 * CompareRelationship are reused as steps inside longer chains, so changing either one also
 * changes the orders built on it. The lookups search OKEY, which the table constructor registers.
 */
#include "qvdbcontact.h"

using namespace QVDBOrder;

QVDBContact::~QVDBContact() {}

int QVDBContact::CompareOwnerAdminKey(void const* a, void const* b) { return QVDBChain<Owner, StrCI<kAdminKey>>(a, b); }
int QVDBContact::CompareRelationship(void const* a, void const* b)
{
    return QVDBChain<StringThenName<kRelationship>>(a, b);
}
int QVDBContact::CompareCallOrder(void const* a, void const* b) { return QVDBChain<Word<kCallOrder>>(a, b); }
int QVDBContact::CompareConType(void const* a, void const* b) { return QVDBChain<Word<kConTypeIdx>>(a, b); }
int QVDBContact::CompareConTypeIdx(void const* a, void const* b)
{
    return QVDBChain<Then<CompareConType>, RecordNumber>(a, b);
}
int QVDBContact::CompareCallOrderFactored(void const* a, void const* b)
{
    // By puts false before true, so contacts that may be called precede those marked otherwise;
    // the TrueFirst steps run the other way. A contact without a call order (0xFFFFFFFF) sorts
    // last, even if it has custody.
    return QVDBChain<Word<kCallOrder>, By<&QVDBContact::GetDontCall>, TrueFirst<&QVDBContact::GetHasCustody>,
                     TrueFirst<&QVDBContact::GetLivesWith>, TrueFirst<&QVDBContact::IsKnownAuthorizedPickup>,
                     TrueFirst<&QVDBContact::GetIsEmergency>, Then<CompareRelationship>>(a, b);
}

QVDBContactTable::QVDBContactTable(XDBDatabase* database, char const* tag) : QVDBPersonTable(database, tag)
{
    RegisterIndexes();
}

QVDBContactTable::~QVDBContactTable() {}

#ifndef X_HANDHELD
QVDBContact* QVDBContactTable::FindByOwnerAdminKey(uint32_t owner, XString const& key)
{
    return QVDBFind<QVDBContact>(Index(Idx::OKEY), GetDatabase(), [&](QVDBContact& r) {
        r.PutOwnerIdx(owner);
        r.PutAdminKey(key.Get());
    });
}

QVDBContact* QVDBContactTable::FindOrNewByOwnerAdminKey(uint32_t owner, XString const& key)
{
    if (QVDBContact* found = FindByOwnerAdminKey(owner, key))
        return found;
    QVDBContact* fresh = new QVDBContact(GetDatabase());
    fresh->PutOwnerIdx(owner);
    fresh->PutAdminKey(key.Get());
    // The key stands in as the last name until the caller sets a real one.
    fresh->PutLastName(key.Get());
    return fresh;
}
#endif
