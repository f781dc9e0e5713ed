/*
 * Compares attendance reasons and looks them up by key. The key is written into a record and
 * searched through the ADMK index, ignoring case, while the order by Code uses the plain string
 * comparison. A miss in the find-or-new variant yields a fresh record.
 */
#include "qvdbattreason.h"

using namespace QVDBOrder;

QVDBAttReason::~QVDBAttReason() {}

int QVDBAttReason::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBAttReason::CompareCode(void const* a, void const* b) { return QVDBChain<Str<kCode>>(a, b); }

QVDBAttReasonTable::QVDBAttReasonTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBAttReasonTable::~QVDBAttReasonTable() {}

#ifndef X_HANDHELD
QVDBAttReason* QVDBAttReasonTable::FindByAdminKey(XString const& key)
{
    return QVDBFind<QVDBAttReason>(Index(Idx::ADMK), GetDatabase(),
                                   [&](QVDBAttReason& r) { r.PutAdminKey(key.Get()); });
}

QVDBAttReason* QVDBAttReasonTable::FindOrNewByAdminKey(XString const& key)
{
    if (QVDBAttReason* found = FindByAdminKey(key))
        return found;
    // The caller owns this record, which is not yet in the table.
    QVDBAttReason* fresh = new QVDBAttReason(GetDatabase());
    fresh->PutAdminKey(key.Get());
    fresh->PutCode(key.Get());
    fresh->PutDesc(key.Get());
    return fresh;
}
#endif
