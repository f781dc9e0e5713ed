// QVDBRotDay and QVDBRotDayTable: the rotation days of a calendar (table
// ROTD), the named days of a rotating timetable. Records returned by the
// table belong to the caller.
#pragma once

#include "qvdbschedparam.h"

#define QVDB_ROTDAY_FIELDS(X)

class QVDBRotDay : public QVDBSchedParam {
    QVDB_LEVEL(QVDBSchedParam, QVDB_ROTDAY_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBRotDay, QVDBSchedParam)
    ~QVDBRotDay() override;

    // The name of a day made from its key alone: "Day " and the key when
    // the key is shorter than 3 characters ("A" gives "Day A", "" gives
    // "Day "), else the key.
    static XString NameForKey(char const* key);
};

class QVDBRotDayTable : public QVDBSchedParamTable {
public:
    QVDBRotDayTable(XDBDatabase* database, char const* tag);
    ~QVDBRotDayTable() override;

    QVDB_TABLE_RECORD(QVDBRotDay)
#ifndef X_HANDHELD
    QVDBRotDay* FindByAdminKey(char const* key);
    // A new day gets the key as AdminKey and Code and NameForKey as Name.
    QVDBRotDay* FindOrNewByAdminKey(char const* key);
#endif
};
