/*
 * Defines the time frame record and its table, whose admin key lookups go to the base table's
 * templates with QVDBTimeFrame as record type.
 */
#include "qvdbtimeframe.h"

QVDBTimeFrame::~QVDBTimeFrame() {}

QVDBTimeFrameTable::QVDBTimeFrameTable(XDBDatabase* database, char const* tag) : QVDBSchedParamTable(database, tag)
{
}

QVDBTimeFrameTable::~QVDBTimeFrameTable() {}

#ifndef X_HANDHELD
QVDBTimeFrame* QVDBTimeFrameTable::FindByAdminKey(char const* key) { return FindAdminKey<QVDBTimeFrame>(key); }

QVDBTimeFrame* QVDBTimeFrameTable::FindOrNewByAdminKey(char const* key)
{
    return FindOrNewAdminKey<QVDBTimeFrame>(key);
}
#endif
