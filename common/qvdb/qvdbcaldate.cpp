/*
 * Orders calendar days and finds or creates the one for a given calendar and date. Both lookups
 * fill the same two fields that the ODAT index compares, so a change to that key must be made in
 * the comparison and in both lookups.
 */
#include "qvdbcaldate.h"

using namespace QVDBOrder;

QVDBCalDate::~QVDBCalDate() {}

int QVDBCalDate::CompareDate(void const* a, void const* b) { return QVDBChain<Word<kDate>>(a, b); }
int QVDBCalDate::CompareDailyAttValue(void const* a, void const* b) { return QVDBChain<Word<kDailyAttValue>>(a, b); }
int QVDBCalDate::CompareOwnerDate(void const* a, void const* b) { return QVDBChain<Owner, Word<kDate>>(a, b); }

QVDBCalDateTable::QVDBCalDateTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBCalDateTable::~QVDBCalDateTable() {}

#ifndef X_HANDHELD
QVDBCalDate* QVDBCalDateTable::FindByOwnerDate(uint32_t calendar, uint32_t date)
{
    return QVDBFind<QVDBCalDate>(Index(Idx::ODAT), GetDatabase(), [&](QVDBCalDate& r) {
        r.PutOwnerIdx(calendar);
        // The date is passed as the stored word and written without conversion.
        r.PutUInt32(QVDBCalDate::kDate, date);
    });
}

QVDBCalDate* QVDBCalDateTable::FindOrNewByOwnerDate(uint32_t calendar, uint32_t date)
{
    return QVDBFindOrNew<QVDBCalDate>(Index(Idx::ODAT), GetDatabase(), [&](QVDBCalDate& r) {
        r.PutOwnerIdx(calendar);
        r.PutUInt32(QVDBCalDate::kDate, date);
    });
}
#endif
