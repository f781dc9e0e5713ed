/*
 * Implements the group and user tables of the local district database, which are built alike. Each
 * table registers its indexes when constructed, and its finds go through the one index whose
 * compare function orders records by the same field that the find fills in.
 */
#include "qvldbgroup.h"

using namespace QVDBOrder;

QVLDBGroup::~QVLDBGroup() {}

int QVLDBGroup::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }

QVLDBGroupTable::QVLDBGroupTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    // The finds below fetch their index by its Idx name, so the indexes have to be registered
    // before the first lookup.
    RegisterIndexes();
}

QVLDBGroupTable::~QVLDBGroupTable() {}

QVLDBGroup* QVLDBGroupTable::FindByName(XString const& name)
{
    return QVDBFind<QVLDBGroup>(Index(Idx::NAME), GetDatabase(), [&](QVLDBGroup& r) { r.PutName(name.Get()); });
}

QVLDBGroup* QVLDBGroupTable::FindOrNewByName(XString const& name)
{
    return QVDBFindOrNew<QVLDBGroup>(Index(Idx::NAME), GetDatabase(),
                                     [&](QVLDBGroup& r) { r.PutName(name.Get()); });
}

QVLDBUser::~QVLDBUser() {}

int QVLDBUser::CompareLogin(void const* a, void const* b) { return QVDBChain<Str<kLogin>>(a, b); }

QVLDBUserTable::QVLDBUserTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVLDBUserTable::~QVLDBUserTable() {}

QVLDBUser* QVLDBUserTable::FindByLogin(XString const& login)
{
    // Only Login is filled in, which is enough because CompareLogin looks at no other field.
    return QVDBFind<QVLDBUser>(Index(Idx::LOGN), GetDatabase(), [&](QVLDBUser& r) { r.PutLogin(login.Get()); });
}

QVLDBUser* QVLDBUserTable::FindOrNewByLogin(XString const& login)
{
    return QVDBFindOrNew<QVLDBUser>(Index(Idx::LOGN), GetDatabase(),
                                    [&](QVLDBUser& r) { r.PutLogin(login.Get()); });
}
