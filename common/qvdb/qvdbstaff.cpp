/*
 * Binds the shared main-person table code to staff records; the admin-key finds only choose the
 * record type for the base templates.
 */
#include "qvdbstaff.h"

QVDBStaff::~QVDBStaff() {}

QVDBStaffTable::QVDBStaffTable(XDBDatabase* database, char const* tag) : QVDBMainPersonTable(database, tag) {}

QVDBStaffTable::~QVDBStaffTable() {}

#ifndef X_HANDHELD
QVDBStaff* QVDBStaffTable::FindByAdminKey(XString const& key) { return FindByAdminKeyAs<QVDBStaff>(key); }

QVDBStaff* QVDBStaffTable::FindOrNewByAdminKey(XString const& key) { return FindOrNewByAdminKeyAs<QVDBStaff>(key); }
#endif
