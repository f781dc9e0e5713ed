// QVDBStaff and QVDBStaffTable: the staff members of a school (table STAF):
// the main person with position and department. The index members are the
// main person's, registered from outside. Records returned by the table
// belong to the caller.
#pragma once

#include "qvdbmainperson.h"

#define QVDB_STAFF_FIELDS(X)                                                                       \
    X(STR, Position)                                                                               \
    X(STR, Department)

class QVDBStaff : public QVDBMainPerson {
    QVDB_LEVEL(QVDBMainPerson, QVDB_STAFF_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBStaff, QVDBMainPerson)
    ~QVDBStaff() override;
};

class QVDBStaffTable : public QVDBMainPersonTable {
public:
    QVDBStaffTable(XDBDatabase* database, char const* tag);
    ~QVDBStaffTable() override;

    QVDB_TABLE_RECORD(QVDBStaff)
#ifndef X_HANDHELD
    QVDBStaff* FindByAdminKey(XString const& key);
    QVDBStaff* FindOrNewByAdminKey(XString const& key);
#endif
};
