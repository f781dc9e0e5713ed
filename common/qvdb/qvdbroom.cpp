#include "qvdbroom.h"

using namespace QVDBOrder;

QVDBRoom::~QVDBRoom() {}

int QVDBRoom::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBRoom::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }

QVDBRoomTable::QVDBRoomTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag) {}

QVDBRoomTable::~QVDBRoomTable() {}

QVDBRoom* QVDBRoomTable::Get(uint32_t idx) { return QVDBGetVariable<QVDBRoom>(this, idx); }

#ifndef X_HANDHELD
void QVDBRoomTable::SchemaRecord(XXMLFile& file)
{
    QVDBRoom::SchemaFixed(file);
    QVDBRoom::SchemaVariable(file);
}

void QVDBRoomTable::SchemaIndexes(XXMLFile& file)
{
    XDBVariableRecTable::SchemaIndexes(file);
    SchemaIndexesOwn(file);
}

QVDBRoom* QVDBRoomTable::FindOrNewByAdminKey(char const* key)
{
    return QVDBFindOrNew<QVDBRoom>(Index(Idx::ADMK), GetDatabase(), [&](QVDBRoom& r) {
        r.PutAdminKey(key);
        r.PutName(key);
    });
}
#endif
