/*
 * Orders locker records for the table's two indexes, and finds or makes a locker by owner and
 * number. The owner order and the unique order both build on CompareLocker, so a change there
 * moves both indexes.
 */
#include "qvdblocker.h"

using namespace QVDBOrder;

QVDBLocker::~QVDBLocker() {}

int QVDBLocker::CompareLocker(void const* a, void const* b)
{
    return QVDBChain<Visible, StrCIBlankLast<kLockerNum>>(a, b);
}
int QVDBLocker::CompareLockerUnique(void const* a, void const* b)
{
    // The record number settles ties, so two visible lockers numbered 12 still have a fixed order
    // in LCKR.
    return QVDBChain<Then<CompareLocker>, RecordNumber>(a, b);
}
int QVDBLocker::CompareOwnerLocker(void const* a, void const* b) { return QVDBChain<Owner, Then<CompareLocker>>(a, b); }
int QVDBLocker::ComparePartialLocker(void const* a, void const* b)
{
    return QVDBChain<Visible, PartialStrCIBlankLast<kLockerNum>>(a, b);
}

QVDBLockerTable::QVDBLockerTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBLockerTable::~QVDBLockerTable() {}

#ifndef X_HANDHELD
QVDBLocker* QVDBLockerTable::FindOrNewByOwnerLocker(uint32_t owner, XString const& lockerNum)
{
    return QVDBFindOrNew<QVDBLocker>(Index(Idx::OWLK), GetDatabase(), [&](QVDBLocker& r) {
        r.PutOwnerIdx(owner);
        r.PutLockerNum(lockerNum.Get());
    });
}
#endif
