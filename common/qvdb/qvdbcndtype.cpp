/*
 * Orders conduct types and finds them by admin key through ADMK, making a prefilled type when the
 * key is not there yet.
 */
#include "qvdbcndtype.h"

using namespace QVDBOrder;

QVDBCndType::~QVDBCndType() {}

int QVDBCndType::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBCndType::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }
int QVDBCndType::CompareMerits(void const* a, void const* b) { return QVDBChain<Word<kMerits>>(a, b); }
int QVDBCndType::CompareDemerits(void const* a, void const* b) { return QVDBChain<Word<kDemerits>>(a, b); }

QVDBCndTypeTable::QVDBCndTypeTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBCndTypeTable::~QVDBCndTypeTable() {}

#ifndef X_HANDHELD
QVDBCndType* QVDBCndTypeTable::FindOrNewByAdminKey(XString const& key)
{
    QVDBCndType* found =
        QVDBFind<QVDBCndType>(Index(Idx::ADMK), GetDatabase(), [&](QVDBCndType& r) { r.PutAdminKey(key.Get()); });
    // The caller gets the stored type unchanged: its code and name are not overwritten with the
    // key.
    if (found)
        return found;
    // The new type belongs to the caller and is not stored until put into the table.
    QVDBCndType* fresh = new QVDBCndType(GetDatabase());
    fresh->PutAdminKey(key.Get());
    fresh->PutCode(key.Get());
    fresh->PutName(key.Get());
    return fresh;
}
#endif
