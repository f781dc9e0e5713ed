/*
 * Compares and orders the terms of a calendar and looks them up by admin key. The orderings rest
 * on the leaf ordinals stored in each term, so these must be filled in before sorting.
 */
#include "qvdbterm.h"

using namespace QVDBOrder;

QVDBTerm::~QVDBTerm() {}

int QVDBTerm::CompareData(XDBRecord const* other) const
{
    QVDBTerm const* o = static_cast<QVDBTerm const*>(other);
    if (int r = QVDBSchedParam::CompareData(other))
        return r;
    if (int r = m_ChildTerms.CompareData(&o->m_ChildTerms))
        return r;
    return m_LeafOrdinals.CompareData(&o->m_LeafOrdinals);
}

// Scans the whole list, as the ordinals need not be sorted: 5, 3, 4 gives 3. An empty list keeps
// the start value QVDB_NONE, which sorts last.
uint32_t QVDBTerm::GetLeastLeafOrdinal() const
{
    uint32_t least = QVDB_NONE;
    for (uint32_t i = 0; i < m_LeafOrdinals.Count(); ++i)
        if (m_LeafOrdinals.Get(i) < least)
            least = m_LeafOrdinals.Get(i);
    return least;
}

int QVDBTerm::CompareLeafOrdinalCount(void const* a, void const* b)
{
    return QVDBChain<ByDesc<&QVDBTerm::GetLeafOrdinalCount>>(a, b);
}
int QVDBTerm::CompareLeastLeafOrdinal(void const* a, void const* b)
{
    return QVDBChain<By<&QVDBTerm::GetLeastLeafOrdinal>>(a, b);
}
// A term with four leaves precedes those with two; among these, least ordinal 1 precedes 3.
int QVDBTerm::CompareLeafCountLeastOrdinal(void const* a, void const* b)
{
    return QVDBChain<Then<CompareLeafOrdinalCount>, Then<CompareLeastLeafOrdinal>>(a, b);
}

QVDBTermTable::QVDBTermTable(XDBDatabase* database, char const* tag) : QVDBSchedParamTable(database, tag) {}

QVDBTermTable::~QVDBTermTable() {}

#ifndef X_HANDHELD
QVDBTerm* QVDBTermTable::FindByAdminKey(char const* key) { return FindAdminKey<QVDBTerm>(key); }

QVDBTerm* QVDBTermTable::FindOrNewByAdminKey(char const* key) { return FindOrNewAdminKey<QVDBTerm>(key); }
#endif
