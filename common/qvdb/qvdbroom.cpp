/*
 * Compares rooms by admin key, ignoring case, or by name, and finds or creates a room through the
 * admin-key index.
 */
#include "qvdbroom.h"

using namespace QVDBOrder;

QVDBRoom::~QVDBRoom() {}

int QVDBRoom::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBRoom::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }

QVDBRoomTable::QVDBRoomTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag) {}

QVDBRoomTable::~QVDBRoomTable() {}

#ifndef X_HANDHELD
QVDBRoom* QVDBRoomTable::FindOrNewByAdminKey(char const* key)
{
    // The lambda fills in a new room; a room that is found keeps the name it has.
    return QVDBFindOrNew<QVDBRoom>(Index(Idx::ADMK), GetDatabase(), [&](QVDBRoom& r) {
        r.PutAdminKey(key);
        r.PutName(key);
    });
}
#endif
