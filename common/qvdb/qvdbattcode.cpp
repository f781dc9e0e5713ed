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

QVDBAttCode* QVDBAttCodeTable::Get(uint32_t idx) { return QVDBGetVariable<QVDBAttCode>(this, idx); }

#ifndef X_HANDHELD
void QVDBAttCodeTable::SchemaRecord(XXMLFile& file)
{
    QVDBAttCode::SchemaFixed(file);
    QVDBAttCode::SchemaVariable(file);
}

void QVDBAttCodeTable::SchemaIndexes(XXMLFile& file)
{
    XDBVariableRecTable::SchemaIndexes(file);
    SchemaIndexesOwn(file);
}

QVDBAttCode* QVDBAttCodeTable::FindByAdminKey(XString const& key)
{
    return QVDBFind<QVDBAttCode>(Index(Idx::ADMK), GetDatabase(), [&](QVDBAttCode& r) { r.PutAdminKey(key.Get()); });
}

QVDBAttCode* QVDBAttCodeTable::FindOrNewByAdminKey(XString const& key)
{
    if (QVDBAttCode* found = FindByAdminKey(key))
        return found;
    QVDBAttCode* fresh = new QVDBAttCode(GetDatabase());
    fresh->PutAdminKey(key.Get());
    fresh->PutCode(key.Get());
    fresh->PutName(key.Get());
    return fresh;
}
#endif
