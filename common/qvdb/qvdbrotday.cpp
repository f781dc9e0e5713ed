#include "qvdbrotday.h"

#include <cstring>

#include "xstring.h"

QVDBRotDay::~QVDBRotDay() {}

XString QVDBRotDay::NameForKey(char const* key)
{
    if (!key)
        key = "";
    if (std::strlen(key) < 3) {
        XString name("Day ");
        name += key;
        return name;
    }
    return XString(key);
}

QVDBRotDayTable::QVDBRotDayTable(XDBDatabase* database, char const* tag) : QVDBSchedParamTable(database, tag) {}

QVDBRotDayTable::~QVDBRotDayTable() {}

QVDBRotDay* QVDBRotDayTable::Get(uint32_t idx) { return QVDBGetVariable<QVDBRotDay>(this, idx); }

#ifndef X_HANDHELD
void QVDBRotDayTable::SchemaRecord(XXMLFile& file)
{
    QVDBRotDay::SchemaFixed(file);
    QVDBRotDay::SchemaVariable(file);
}

QVDBRotDay* QVDBRotDayTable::FindByAdminKey(char const* key) { return FindAdminKey<QVDBRotDay>(key); }

QVDBRotDay* QVDBRotDayTable::FindOrNewByAdminKey(char const* key)
{
    if (QVDBRotDay* found = FindByAdminKey(key))
        return found;
    QVDBRotDay* day = new QVDBRotDay(GetDatabase());
    day->PutAdminKey(key);
    day->PutCode(key);
    day->PutName(QVDBRotDay::NameForKey(key).Get());
    return day;
}
#endif
