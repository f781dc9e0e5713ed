/*
 * Orders medical history entries and finds or creates one by owner and key. The table constructor
 * calls RegisterIndexes, and the search goes through OADM.
 */
#include "qvdbhistory.h"

using namespace QVDBOrder;

QVDBHistory::~QVDBHistory() {}

int QVDBHistory::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBHistory::CompareDesc(void const* a, void const* b) { return QVDBChain<Str<kDesc>>(a, b); }
// The time only decides between entries of the same date.
int QVDBHistory::CompareDateTime(void const* a, void const* b) { return QVDBChain<Word<kDate>, Word<kTime>>(a, b); }
int QVDBHistory::CompareOwnerAdminKey(void const* a, void const* b)
{
    return QVDBChain<Owner, StrCI<kAdminKey>>(a, b);
}

QVDBHistoryTable::QVDBHistoryTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBHistoryTable::~QVDBHistoryTable() {}

#ifndef X_HANDHELD
QVDBHistory* QVDBHistoryTable::FindOrNewByOwnerAdminKey(uint32_t owner, XString const& key)
{
    // The lambda sets the two fields the OADM comparator reads, and a new entry comes back with
    // them filled in.
    return QVDBFindOrNew<QVDBHistory>(Index(Idx::OADM), GetDatabase(), [&](QVDBHistory& r) {
        r.PutOwnerIdx(owner);
        r.PutAdminKey(key.Get());
    });
}
#endif
