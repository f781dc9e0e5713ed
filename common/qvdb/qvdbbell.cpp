/*
 * Orders bell schedules and bell times and looks them up by key. A schedule is found by its
 * AdminKey alone, a bell time by its owning schedule together with its key. The bell time orders
 * build on the unsigned range and on comparisons inherited from the schedule parameter level.
 */
#include "qvdbbell.h"

using namespace QVDBOrder;

QVDBBellTimeArray::~QVDBBellTimeArray() {}

QVDBBell::~QVDBBell() {}

int QVDBBell::CompareData(XDBRecord const* other) const
{
    // The base comparison decides first; the block of times is compared only when it finds no
    // difference. The cast below requires the other record to be a QVDBBell too.
    if (int r = XDBVariableRec::CompareData(other))
        return r;
    return m_BellTimes.CompareData(&static_cast<QVDBBell const*>(other)->m_BellTimes);
}

int QVDBBell::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBBell::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }

QVDBBellTable::QVDBBellTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag) {}

QVDBBellTable::~QVDBBellTable() {}

#ifndef X_HANDHELD
void QVDBBell::SchemaBellTimes(XXMLFile& file)
{
    // The two columns must stay in the order of the stored pair, start before end.
    SchemaDualUInt32ArrayStart(file, "BellTimes");
    SchemaTime(file, "StartTime");
    SchemaTime(file, "EndTime");
    SchemaDualUInt32ArrayEnd(file);
}

QVDBBell* QVDBBellTable::FindByAdminKey(char const* key)
{
    return QVDBFind<QVDBBell>(Index(Idx::ADMK), GetDatabase(), [&](QVDBBell& r) { r.PutAdminKey(key); });
}

QVDBBell* QVDBBellTable::FindOrNewByAdminKey(char const* key)
{
    return QVDBFindOrNew<QVDBBell>(Index(Idx::ADMK), GetDatabase(), [&](QVDBBell& r) {
        r.PutAdminKey(key);
        r.PutName(key);
    });
}
#endif

QVDBBellTime::~QVDBBellTime() {}

using BellRangeDesc = ByDesc<&QVDBBellTime::GetRange>;

int QVDBBellTime::CompareStartTime(void const* a, void const* b) { return QVDBChain<Word<kStartTime>>(a, b); }
int QVDBBellTime::CompareEndTime(void const* a, void const* b) { return QVDBChain<Word<kEndTime>>(a, b); }
// The range is an unsigned difference, so an end before its start wraps round and sorts as very
// long: 10 - 20 gives 4294967286.
int QVDBBellTime::CompareRange(void const* a, void const* b)
{
    return QVDBChain<By<&QVDBBellTime::GetRange>>(a, b);
}
int QVDBBellTime::CompareStartTimeRangeOrderNumericAdminKey(void const* a, void const* b)
{
    // With equal starts, a range of 90 comes before one of 50; the inherited order is asked only
    // when both are equal.
    return QVDBChain<Word<kStartTime>, BellRangeDesc, Then<CompareOrderNumericAdminKey>>(a, b);
}
int QVDBBellTime::CompareStartTimeRangeOrderAdminKey(void const* a, void const* b)
{
    return QVDBChain<Word<kStartTime>, BellRangeDesc, Then<CompareOrderAdminKey>>(a, b);
}

QVDBBellTimeTable::QVDBBellTimeTable(XDBDatabase* database, char const* tag) : QVDBSchedParamTable(database, tag) {}

QVDBBellTimeTable::~QVDBBellTimeTable() {}

#ifndef X_HANDHELD
QVDBBellTime* QVDBBellTimeTable::FindByOwnerAdminKey(uint32_t bell, char const* key)
{
    // The owner is part of the key, so two schedules can each have a bell time with the same
    // AdminKey.
    return FindOwnerAdminKey<QVDBBellTime>(Index(Idx::OADM), bell, key);
}

QVDBBellTime* QVDBBellTimeTable::FindOrNewByOwnerAdminKey(uint32_t bell, char const* key)
{
    return FindOrNewOwnerAdminKey<QVDBBellTime>(Index(Idx::OADM), bell, key);
}
#endif
