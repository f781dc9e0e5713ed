#include "qvdbstaff.h"

QVDBStaff::~QVDBStaff() {}

QVDBStaffTable::QVDBStaffTable(XDBDatabase* database, char const* tag) : QVDBMainPersonTable(database, tag) {}

QVDBStaffTable::~QVDBStaffTable() {}

QVDBStaff* QVDBStaffTable::Get(uint32_t idx) { return QVDBGetVariable<QVDBStaff>(this, idx); }

#ifndef X_HANDHELD
void QVDBStaffTable::SchemaRecord(XXMLFile& file)
{
    QVDBStaff::SchemaFixed(file);
    QVDBStaff::SchemaVariable(file);
}

QVDBStaff* QVDBStaffTable::FindByAdminKey(XString const& key) { return FindByAdminKeyAs<QVDBStaff>(key); }

QVDBStaff* QVDBStaffTable::FindOrNewByAdminKey(XString const& key) { return FindOrNewByAdminKeyAs<QVDBStaff>(key); }
#endif
