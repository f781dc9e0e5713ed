// Record helpers that the table builder's source files share: reading an
// owner's records through an owner index, ordering them, and reading
// tumbles once per step. Every record returned here is owned by the
// returned container. Internal to the builder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "qvdbtumble.h"
#include "xdbindex.h"
#include "xdbownedrecord.h"
#include "xdbrecord.h"
#include "xdbtable.h"
#include "xstring.h"

namespace QVLDBBuilderRecords {

// An unsigned word in decimal for a message (XString's 32-bit constructors
// print as signed).
inline XString Number(uint32_t value) { return XString(static_cast<long long>(value)); }

using Records = std::vector<std::unique_ptr<XDBRecord>>;

// The records of the owner, through the index whose order starts with the
// owner (in that index's order); hidden records too unless visibleOnly.
// Without an index (a table whose lookups are not registered) the table is
// read by record index instead.
inline Records ReadOwned(XDBTable* table, XDBIndex* ownerIndex, uint32_t owner, bool visibleOnly)
{
    Records records;
    if (!ownerIndex) {
        uint32_t const count = table->Count();
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<XDBRecord> record(table->Get(i));
            if (record && record->GetOwnerIdx() == owner && (!visibleOnly || record->IsVisible()))
                records.push_back(std::move(record));
        }
        return records;
    }
    XDBOwnedRecord probe(table->GetDatabase());
    probe.PutOwnerIdx(owner);
    XDBIndexSearch search(ownerIndex);
    XDBRecord* found = visibleOnly ? search.FindFirstVisibleCustom(&probe, XDBRecord::CompareOwner)
                                   : search.FindFirstCustom(&probe, XDBRecord::CompareOwner);
    while (found) {
        records.emplace_back(found);
        found = visibleOnly ? search.FindNextVisibleCustom(&probe, XDBRecord::CompareOwner)
                            : search.FindNextCustom(&probe, XDBRecord::CompareOwner);
    }
    return records;
}

// Sorts by compare; records that compare equal keep record order.
inline void SortStable(Records& records, int (*compare)(void const*, void const*))
{
    std::sort(records.begin(), records.end(),
              [](auto const& a, auto const& b) { return a->GetRecordIdx() < b->GetRecordIdx(); });
    std::stable_sort(records.begin(), records.end(),
                     [compare](auto const& a, auto const& b) { return compare(a.get(), b.get()) < 0; });
}

// Tumbles read at most once each, by record index; null for an index that
// names no tumble. The cache owns them.
class TumbleCache {
public:
    explicit TumbleCache(QVDBTumbleTable* table) : m_table(table) {}

    QVDBTumble const* Get(uint32_t idx)
    {
        if (idx >= m_table->Count())
            return nullptr;
        if (idx >= m_read.size()) {
            m_read.resize(m_table->Count(), false);
            m_tumbles.resize(m_table->Count());
        }
        if (!m_read[idx]) {
            m_tumbles[idx].reset(m_table->Get(idx));
            m_read[idx] = true;
        }
        return m_tumbles[idx].get();
    }

private:
    QVDBTumbleTable* m_table;
    std::vector<bool> m_read;
    std::vector<std::unique_ptr<QVDBTumble>> m_tumbles;
};

} // namespace QVLDBBuilderRecords
