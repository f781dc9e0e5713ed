/*
 * Defines sort orders and key lookups for tumbles and their periods, built almost wholly from
 * shared QVDB helpers. A lookup fills in the same fields that the table's ADMK index is ordered
 * by, so a change to a compare function must be matched in the lookups that use its index.
 */
#include "qvdbtumble.h"

using namespace QVDBOrder;

QVDBTumble::~QVDBTumble() {}

int QVDBTumble::CompareData(XDBRecord const* other) const
{
    // The base level decides first, and the period list counts only when that level reports no
    // difference. The cast requires other to be a QVDBTumble.
    if (int r = XDBVariableRec::CompareData(other))
        return r;
    return m_Periods.CompareData(&static_cast<QVDBTumble const*>(other)->m_Periods);
}

int QVDBTumble::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBTumble::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }

QVDBTumbleTable::QVDBTumbleTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag) {}

QVDBTumbleTable::~QVDBTumbleTable() {}

#ifndef X_HANDHELD
QVDBTumble* QVDBTumbleTable::FindByAdminKey(char const* key)
{
    return QVDBFind<QVDBTumble>(Index(Idx::ADMK), GetDatabase(), [&](QVDBTumble& r) { r.PutAdminKey(key); });
}

QVDBTumble* QVDBTumbleTable::FindOrNewByAdminKey(char const* key)
{
    // ADMK compares AdminKey alone, so setting Name as well does not affect which tumble is found.
    return QVDBFindOrNew<QVDBTumble>(Index(Idx::ADMK), GetDatabase(), [&](QVDBTumble& r) {
        r.PutAdminKey(key);
        r.PutName(key);
    });
}
#endif

QVDBTumblePeriod::~QVDBTumblePeriod() {}

int QVDBTumblePeriod::CompareStartTime(void const* a, void const* b) { return QVDBChain<Word<kStartTime>>(a, b); }
int QVDBTumblePeriod::CompareEndTime(void const* a, void const* b) { return QVDBChain<Word<kEndTime>>(a, b); }

QVDBTumblePeriodTable::QVDBTumblePeriodTable(XDBDatabase* database, char const* tag)
    : QVDBSchedParamTable(database, tag)
{
}

QVDBTumblePeriodTable::~QVDBTumblePeriodTable() {}

#ifndef X_HANDHELD
QVDBTumblePeriod* QVDBTumblePeriodTable::FindByOwnerAdminKey(uint32_t tumble, char const* key)
{
    // Here ADMK is ordered by owner and key together, so the tumble number is part of the search.
    return FindOwnerAdminKey<QVDBTumblePeriod>(Index(Idx::ADMK), tumble, key);
}

QVDBTumblePeriod* QVDBTumblePeriodTable::FindOrNewByOwnerAdminKey(uint32_t tumble, char const* key)
{
    return FindOrNewOwnerAdminKey<QVDBTumblePeriod>(Index(Idx::ADMK), tumble, key);
}
#endif
