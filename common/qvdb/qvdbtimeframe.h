// QVDBTimeFrame and QVDBTimeFrameTable: the attendance time frames of a
// calendar (table TIMF). Records returned by the table belong to the caller.
#pragma once

#include "qvdbschedparam.h"

#define QVDB_TIMEFRAME_FIELDS(X)                                                                   \
    X(WORD, StartTime, QVDBTimeWord, QVDB_NONE)                                                    \
    X(WORD, EndTime, QVDBTimeWord, QVDB_NONE)

class QVDBTimeFrame : public QVDBSchedParam {
    QVDB_LEVEL(QVDBSchedParam, QVDB_TIMEFRAME_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBTimeFrame, QVDBSchedParam)
    ~QVDBTimeFrame() override;
};

class QVDBTimeFrameTable : public QVDBSchedParamTable {
public:
    QVDBTimeFrameTable(XDBDatabase* database, char const* tag);
    ~QVDBTimeFrameTable() override;

    QVDB_TABLE_RECORD(QVDBTimeFrame)
#ifndef X_HANDHELD
    QVDBTimeFrame* FindByAdminKey(char const* key);
    // A new time frame gets the key as AdminKey, Code and Name.
    QVDBTimeFrame* FindOrNewByAdminKey(char const* key);
#endif
};
