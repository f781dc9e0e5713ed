/*
 * Defines the orders for conduct incidents and the lookup by admin key. The comparisons chain
 * their parts, and those named Unique end with the record number so that no two stored rows tie.
 * The table registers its indexes when constructed, and both lookups fill a probe record with the
 * key and search ADMK.
 */
#include "qvdbcndin.h"

using namespace QVDBOrder;

QVDBCndIn::~QVDBCndIn() {}

int QVDBCndIn::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBCndIn::CompareDisplayName(void const* a, void const* b) { return QVDBChain<StrCI<kDisplayName>>(a, b); }
int QVDBCndIn::ComparePartialDisplayName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kDisplayName>>(a, b);
}
int QVDBCndIn::CompareDate(void const* a, void const* b) { return QVDBChain<Word<kDate>>(a, b); }
int QVDBCndIn::CompareDateTime(void const* a, void const* b) { return QVDBChain<Word<kDate>, Word<kTime>>(a, b); }
// Builds on CompareDateTime, so a change there also changes the DATE index.
int QVDBCndIn::CompareDateTimeUnique(void const* a, void const* b)
{
    return QVDBChain<Then<CompareDateTime>, RecordNumber>(a, b);
}
int QVDBCndIn::CompareDisplayNameUnique(void const* a, void const* b)
{
    return QVDBChain<StrCI<kDisplayName>, RecordNumber>(a, b);
}
int QVDBCndIn::CompareReferrerUnique(void const* a, void const* b)
{
    return QVDBChain<Word<kReferrerIdx>, RecordNumber>(a, b);
}
int QVDBCndIn::CompareRefereeUnique(void const* a, void const* b)
{
    return QVDBChain<Word<kRefereeIdx>, RecordNumber>(a, b);
}

QVDBCndInTable::QVDBCndInTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBCndInTable::~QVDBCndInTable() {}

#ifndef X_HANDHELD
QVDBCndIn* QVDBCndInTable::FindByAdminKey(XString const& key)
{
    return QVDBFind<QVDBCndIn>(Index(Idx::ADMK), GetDatabase(), [&](QVDBCndIn& r) { r.PutAdminKey(key.Get()); });
}

// The same function that sets the key for the search also sets it on a new record.
QVDBCndIn* QVDBCndInTable::FindOrNewByAdminKey(XString const& key)
{
    return QVDBFindOrNew<QVDBCndIn>(Index(Idx::ADMK), GetDatabase(), [&](QVDBCndIn& r) { r.PutAdminKey(key.Get()); });
}
#endif
