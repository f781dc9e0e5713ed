// Searches that the builder's phases share: the records one index finds
// equal to a probe, read into a vector before the caller changes any of
// them (a put may move index entries under a running search). Every record
// returned is owned by the returned vector. Internal to the builder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qvdbcalendar.h"
#include "qvldbbuilderrecords.h"
#include "xdbindex.h"
#include "xdbownedrecord.h"

namespace QVLDBBuilderScan {

using QVLDBBuilderRecords::Records;

// A table opened for reading has only its read index open, and a search
// through any other index finds nothing: opens the table for reading with
// that index when closed, makes it the read index when open for reading,
// and leaves a read-write table as it is (all its indexes are open).
inline void UseIndex(XDBTable* table, XDBIndex* index)
{
    if (!table->IsOpen())
        table->OpenRead(index);
    else if (!table->IsOpenReadWrite())
        table->SetReadIndex(index);
}

// The records equal to the probe under compare, in the index's order;
// hidden ones too unless visibleOnly.
inline Records ReadFound(XDBIndex const* index, XDBRecord const* probe, XDBCompareFunc compare, bool visibleOnly)
{
    Records records;
    XDBIndexSearch search(index);
    XDBRecord* found =
        visibleOnly ? search.FindFirstVisibleCustom(probe, compare) : search.FindFirstCustom(probe, compare);
    while (found) {
        records.emplace_back(found);
        found = visibleOnly ? search.FindNextVisibleCustom(probe, compare) : search.FindNextCustom(probe, compare);
    }
    return records;
}

// The links of an owned-record table that point at the record, in owner
// order (through the record-then-owner index).
inline Records ReadLinksTo(XDBOwnedRecordTable* links, uint32_t record, bool visibleOnly)
{
    XDBOwnedRecord probe(links->GetDatabase());
    probe.PutLinkedRecordIdx(record);
    return ReadFound(links->GetRecordOwnerIndex(), &probe, XDBOwnedRecord::CompareRecord, visibleOnly);
}

// The links of an owned-record table owned by the owner, in record order
// (through the owner-then-record index).
inline Records ReadLinksOf(XDBOwnedRecordTable* links, uint32_t owner, bool visibleOnly)
{
    return QVLDBBuilderRecords::ReadOwned(links, links->GetOwnerRecordIndex(), owner, visibleOnly);
}

// The calendar of the person in hand, read again only when the calendar
// index changes (consecutive people mostly share one). The cache owns the
// record; null for an index that names no calendar.
class CalendarCache {
public:
    explicit CalendarCache(QVDBCalendarTable* table) : m_table(table), m_idx(0xFFFFFFFF) {}

    QVDBCalendar const* Get(uint32_t idx)
    {
        if (idx != m_idx || !m_read) {
            m_idx = idx;
            m_read = true;
            m_calendar.reset(idx < m_table->Count() ? m_table->Get(idx) : nullptr);
        }
        return m_calendar.get();
    }

private:
    QVDBCalendarTable* m_table;
    uint32_t m_idx;
    bool m_read = false;
    std::unique_ptr<QVDBCalendar> m_calendar;
};

template <class Rec>
Rec* As(std::unique_ptr<XDBRecord> const& record)
{
    return static_cast<Rec*>(record.get());
}

} // namespace QVLDBBuilderScan
