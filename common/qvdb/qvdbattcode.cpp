/*
 * Compares attendance codes and looks them up by key. A find writes the key into a record of the
 * same type and searches the ADMK index, whose comparison ignores case. When nothing matches, the
 * find-or-new variant hands back a fresh record.
 */
#include "qvdbattcode.h"

using namespace QVDBOrder;

QVDBAttCode::~QVDBAttCode() {}

int QVDBAttCode::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBAttCode::CompareCode(void const* a, void const* b) { return QVDBChain<Str<kCode>>(a, b); }

QVDBAttCodeTable::QVDBAttCodeTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBAttCodeTable::~QVDBAttCodeTable() {}

#ifndef X_HANDHELD
QVDBAttCode* QVDBAttCodeTable::FindByAdminKey(XString const& key)
{
    return QVDBFind<QVDBAttCode>(Index(Idx::ADMK), GetDatabase(), [&](QVDBAttCode& r) { r.PutAdminKey(key.Get()); });
}

QVDBAttCode* QVDBAttCodeTable::FindOrNewByAdminKey(XString const& key)
{
    if (QVDBAttCode* found = FindByAdminKey(key))
        return found;
    // Nothing here puts the record into the table; the caller owns it and must Put it.
    QVDBAttCode* fresh = new QVDBAttCode(GetDatabase());
    fresh->PutAdminKey(key.Get());
    fresh->PutCode(key.Get());
    fresh->PutName(key.Get());
    return fresh;
}
#endif
