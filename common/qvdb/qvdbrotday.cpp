/*
 * Looks up rotation days by admin key and creates the ones not found, deriving a readable name
 * from the key.
 */
#include "qvdbrotday.h"

#include <cstring>

#include "xstring.h"

QVDBRotDay::~QVDBRotDay() {}

XString QVDBRotDay::NameForKey(char const* key)
{
    // strlen must not get a null pointer, so null counts as an empty key.
    if (!key)
        key = "";
    // "12" becomes "Day 12", while "Mon" stays as it is.
    if (std::strlen(key) < 3) {
        XString name("Day ");
        name += key;
        return name;
    }
    return XString(key);
}

QVDBRotDayTable::QVDBRotDayTable(XDBDatabase* database, char const* tag) : QVDBSchedParamTable(database, tag) {}

QVDBRotDayTable::~QVDBRotDayTable() {}

#ifndef X_HANDHELD
QVDBRotDay* QVDBRotDayTable::FindByAdminKey(char const* key) { return FindAdminKey<QVDBRotDay>(key); }

QVDBRotDay* QVDBRotDayTable::FindOrNewByAdminKey(char const* key)
{
    if (QVDBRotDay* found = FindByAdminKey(key))
        return found;
    // The new day is not put into the table here.
    QVDBRotDay* day = new QVDBRotDay(GetDatabase());
    day->PutAdminKey(key);
    day->PutCode(key);
    // The temporary string lives until PutName returns.
    day->PutName(QVDBRotDay::NameForKey(key).Get());
    return day;
}
#endif
