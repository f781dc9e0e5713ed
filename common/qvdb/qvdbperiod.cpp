/*
 * Sorts periods through chains of steps run left to right, a later step counting only when the
 * earlier ones tie. The admin-key lookups hand the work to the finders inherited from the
 * schedule-parameter table.
 */
#include "qvdbperiod.h"

using namespace QVDBOrder;

QVDBPeriod::~QVDBPeriod() {}

using AfterLast = By<&QVDBPeriod::GetIsAfterPeriod>;

int QVDBPeriod::CompareStartTime(void const* a, void const* b) { return QVDBChain<Word<kStartTime>>(a, b); }
// GetRange subtracts unsigned, so an end before its start gives a huge length, not a negative one:
// start 10 and end 4 give 4294967290.
int QVDBPeriod::CompareRange(void const* a, void const* b) { return QVDBChain<By<&QVDBPeriod::GetRange>>(a, b); }
int QVDBPeriod::CompareIsAfterPeriod(void const* a, void const* b) { return QVDBChain<AfterLast>(a, b); }
int QVDBPeriod::CompareIsAfterOrderNumericCodeAdminKey(void const* a, void const* b)
{
    return QVDBChain<AfterLast, Then<CompareOrderNumericCodeAdminKey>>(a, b);
}
int QVDBPeriod::CompareIsAfterOrderCodeAdminKey(void const* a, void const* b)
{
    return QVDBChain<AfterLast, Then<CompareOrderCodeAdminKey>>(a, b);
}
int QVDBPeriod::CompareStartTimeRangeOrderNumericCodeAdminKey(void const* a, void const* b)
{
    // The flag outranks the time: an after-period starting at 5 still follows a normal period
    // starting at 9.
    return QVDBChain<AfterLast, Word<kStartTime>, Then<CompareOrderNumericCodeAdminKey>>(a, b);
}
int QVDBPeriod::CompareStartTimeRangeOrderCodeAdminKey(void const* a, void const* b)
{
    return QVDBChain<AfterLast, Word<kStartTime>, Then<CompareOrderCodeAdminKey>>(a, b);
}

QVDBPeriodTable::QVDBPeriodTable(XDBDatabase* database, char const* tag) : QVDBSchedParamTable(database, tag) {}

QVDBPeriodTable::~QVDBPeriodTable() {}

#ifndef X_HANDHELD
QVDBPeriod* QVDBPeriodTable::FindByAdminKey(char const* key) { return FindAdminKey<QVDBPeriod>(key); }

QVDBPeriod* QVDBPeriodTable::FindOrNewByAdminKey(char const* key) { return FindOrNewAdminKey<QVDBPeriod>(key); }
#endif
