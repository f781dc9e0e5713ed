#include "qvdbtimeframe.h"

QVDBTimeFrame::~QVDBTimeFrame() {}

QVDBTimeFrameTable::QVDBTimeFrameTable(XDBDatabase* database, char const* tag) : QVDBSchedParamTable(database, tag)
{
}

QVDBTimeFrameTable::~QVDBTimeFrameTable() {}

QVDBTimeFrame* QVDBTimeFrameTable::Get(uint32_t idx) { return QVDBGetVariable<QVDBTimeFrame>(this, idx); }

#ifndef X_HANDHELD
void QVDBTimeFrameTable::SchemaRecord(XXMLFile& file)
{
    QVDBTimeFrame::SchemaFixed(file);
    QVDBTimeFrame::SchemaVariable(file);
}

QVDBTimeFrame* QVDBTimeFrameTable::FindByAdminKey(char const* key) { return FindAdminKey<QVDBTimeFrame>(key); }

QVDBTimeFrame* QVDBTimeFrameTable::FindOrNewByAdminKey(char const* key)
{
    if (QVDBTimeFrame* found = FindByAdminKey(key))
        return found;
    return NewWithKey<QVDBTimeFrame>(GetDatabase(), key);
}
#endif
