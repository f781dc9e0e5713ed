/*
 * Orders grading bins by their dates, range and keys, and finds or creates them by AdminKey
 * through the helpers of the schedule parameter table. One comparison is a probe for date ranges
 * and not a sort order.
 */
#include "qvdbbin.h"

using namespace QVDBOrder;

QVDBBin::~QVDBBin() {}

int QVDBBin::CompareData(XDBRecord const* other) const
{
    // The grade definitions count only when everything the base compares is equal.
    if (int r = QVDBSchedParam::CompareData(other))
        return r;
    return m_GradeDefs.CompareData(&static_cast<QVDBBin const*>(other)->m_GradeDefs);
}

int QVDBBin::CompareStartDate(void const* a, void const* b) { return QVDBChain<Word<kStartDate>>(a, b); }
int QVDBBin::CompareEndDate(void const* a, void const* b) { return QVDBChain<Word<kEndDate>>(a, b); }
int QVDBBin::CompareStartEndDate(void const* a, void const* b)
{
    return QVDBChain<Word<kStartDate>, Word<kEndDate>>(a, b);
}
int QVDBBin::CompareStartEndDateIdx(void const* a, void const* b)
{
    // The record number settles ties, so bins with the same dates still have a definite order.
    return QVDBChain<Word<kStartDate>, Word<kEndDate>, RecordNumber>(a, b);
}
// The sides are not interchangeable: a is the range sought, b the bin. Against a bin from 1 to 30,
// a probe of 10 to 10 gives 0 and one of 40 to 40 gives 1. With the sides swapped, the first pair
// gives -1.
int QVDBBin::CompareStartEndDateRange(void const* a, void const* b)
{
    uint32_t const aStart = Rec(a)->GetUInt32(kStartDate), bStart = Rec(b)->GetUInt32(kStartDate);
    if (aStart < bStart)
        return -1;
    // Equal starts match whatever the ends are: 10 to 50 against 10 to 20 still gives 0.
    if (aStart == bStart || Rec(a)->GetUInt32(kEndDate) <= Rec(b)->GetUInt32(kEndDate))
        return 0;
    return 1;
}
int QVDBBin::CompareRange(void const* a, void const* b) { return QVDBChain<By<&QVDBBin::GetRange>>(a, b); }
int QVDBBin::CompareStartDateRangeOrderNumericCodeAdminKey(void const* a, void const* b)
{
    return QVDBChain<Word<kStartDate>, ByDesc<&QVDBBin::GetRange>,
                     Then<CompareOrderNumericCodeAdminKey>>(a, b);
}
int QVDBBin::CompareStartDateRangeOrderCodeAdminKey(void const* a, void const* b)
{
    return QVDBChain<Word<kStartDate>, ByDesc<&QVDBBin::GetRange>, Then<CompareOrderCodeAdminKey>>(
        a, b);
}

QVDBBinTable::QVDBBinTable(XDBDatabase* database, char const* tag) : QVDBSchedParamTable(database, tag) {}

QVDBBinTable::~QVDBBinTable() {}

#ifndef X_HANDHELD
void QVDBBin::SchemaGradeDefs(XXMLFile& file)
{
    QVDBSchemaUInt32Array(file, "GradeDefs", "GradeDefIdx");
}

QVDBBin* QVDBBinTable::FindByAdminKey(char const* key) { return FindAdminKey<QVDBBin>(key); }

QVDBBin* QVDBBinTable::FindOrNewByAdminKey(char const* key) { return FindOrNewAdminKey<QVDBBin>(key); }
#endif
