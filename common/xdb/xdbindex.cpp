#include "xdbindex.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "xappinfo.h"
#include "xbisect.h"
#include "xdbdatabase.h"
#include "xdbrecord.h"
#include "xexception.h"
#include "xstring.h"

// ---------------------------------------------------------------------------
// XDBIndex

XDBIndex::XDBIndex(XDBTable* table, XDBCompareFunc compare, char const* short_name, uint32_t leading_size)
    : XDBUInt32RecordFile(table->GetDatabase(), 2)
    , m_compare(compare)
    , m_leading_size(leading_size)
    , m_table(table)
    , m_hinted(false)
    , m_use_last_position(false)
    , m_last_position(0)
{
    // Entries go in anywhere: past the budget the index spills rather than
    // moving its file's entries on every insert.
    SpillWhenFull();
    std::memset(m_short_name, 0, sizeof m_short_name);
    if (short_name)
        std::strncpy(m_short_name, short_name, sizeof m_short_name - 1);
}

XDBIndex::~XDBIndex()
{
    // The base closes (and saves) the list once this part is gone: place
    // the pending entries while the compare is still here.
    try {
        Settle();
    } catch (...) {
    }
}

XFileSpec XDBIndex::GetFileSpec() const
{
    XFileSpec spec(m_database->GetFolder());
    XString name(m_table->GetTag());
    name += "_";
    name += m_short_name;
    name += ".IDX";
    spec.FileName(name);
    return spec;
}

uint32_t XDBIndex::GetIdxAtPos(uint32_t position) const
{
    return GetNthRecordValue(position, 0);
}

uint32_t XDBIndex::GetIdxPos(uint32_t idx) const
{
    return GetNthByFirstValue(idx);
}

XDBRecord* XDBIndex::GetRecord(uint32_t idx) const
{
    if (m_leading_size)
        return m_table->GetFixed(idx, m_leading_size);
    return m_table->Get(idx);
}

void XDBIndex::GetFull(XDBRecord*& record) const
{
    if (!m_leading_size || !record)
        return;
    XDBRecord* full = m_table->Get(record->GetRecordIdx());
    delete record;
    record = full;
}

void XDBIndex::KeepRecordHints()
{
    m_hinted = true;
    KeepHints();
}

void XDBIndex::ForgetAllHints()
{
    m_hint_valid.ClearAll();
    ClearHints();
}

bool XDBIndex::HintUsable(uint32_t idx, void const* const& hint) const
{
    return m_table->IsRecordCached(idx) && hint && (!m_table->HasRetiredRecords() || m_hint_valid.Test(idx));
}

XDBRecord const* XDBIndex::Peek(uint32_t position)
{
    if (m_leading_size) {
        m_peeked.reset(GetRecord(GetIdxAtPos(position)));
        return m_peeked.get();
    }
    uint32_t const* entry = nullptr;
    void const** hint = m_hinted ? GetHintSlot(position, &entry) : nullptr;
    if (!hint)
        return m_table->PeekRecord(GetIdxAtPos(position));
    // A hint names the record of its own entry (an entry that changes drops
    // its hint) while the table caches that record. While the table has
    // dropped no record since the hints were last cleared, every hint of a
    // cached record is current; otherwise its number's bit says. The hint of
    // a record that is not cached is not even read.
    uint32_t const idx = entry[0];
    if (HintUsable(idx, *hint))
        return static_cast<XDBRecord const*>(*hint);
    bool cached = false;
    XDBRecord const* record = m_table->PeekRecord(idx, &cached);
    if (!cached)
        return record;  // read for this call only: no hint to it
    *hint = record;
    if (record)
        m_hint_valid.Set(idx);
    return record;
}

bool XDBIndex::KnownCourse(XDBRecord const* probe, XDBCompareFunc compare, Course& course)
{
    if (!m_use_last_position || compare != m_compare)
        return false;
    int64_t const count = GetCount();
    int64_t const h = std::min<int64_t>(m_last_position, count);
    // The compare at a position; before the first entry everything sorts
    // before the probe, past the last one after it.
    auto at = [&](int64_t position, int& c) {
        if (position < 0 || position >= count) {
            c = position < 0 ? 1 : -1;
            return true;
        }
        XDBRecord const* other = Peek(static_cast<uint32_t>(position));
        if (!other)
            return false;
        c = compare(probe, other);
        c = c < 0 ? -1 : c > 0 ? 1 : 0;
        return true;
    };
    // The probe falls between the entries at b - 1 and b (a miss), or
    // equals the entry at b alone (a hit).
    auto between = [&](int64_t b, int before, int here) {
        int after = 0;
        if (before > 0 && here < 0)
            course = {static_cast<uint32_t>(b), false};
        else if (before > 0 && here == 0 && at(b + 1, after) && after < 0)
            course = {static_cast<uint32_t>(b), true};
        else
            return false;
        return true;
    };
    int before = 0;
    int here = 0;
    if (!at(h - 1, before) || !at(h, here))
        return false;
    if (between(h, before, here))
        return true;
    int earlier = 0;
    if (before == 0 && here < 0)  // the entry before the last position
        return at(h - 2, earlier) && between(h - 1, earlier, before);
    int next = 0;
    if (here > 0)  // one entry on
        return at(h + 1, next) && between(h + 1, here, next);
    return false;
}

uint32_t XDBIndex::InsertPosition(XDBRecord const* record)
{
    // As XDBIndexSearch::FindClosestPosAfter: a hit gives the position after
    // it; otherwise the first position from the last one examined whose
    // record sorts after this one.
    uint32_t count = GetCount();
    if (count == 0)
        return 0;
    Course course{};
    bool const known = KnownCourse(record, m_compare, course);
    auto sign = [&](uint32_t position) {
        if (known)
            return course.Sign(position);
        XDBRecord const* other = Peek(position);
        return other ? m_compare(record, other) : 1;
    };
    uint32_t low = 0;
    uint32_t high = count - 1;
    uint32_t current = 0;
    if (XBisect(low, high, current, [&](uint32_t position, int& c) {
            c = sign(position);
            return true;
        }))
        return current + 1;
    for (uint32_t position = current; position < count; ++position)
        if (sign(position) < 0)
            return position;
    return count;
}

uint32_t XDBIndex::Locate(XDBRecord const* old_record)
{
    // Bisect for the old record's key, then find the entry that holds its
    // own number. Without a record-number tie-break the bisection may land
    // on another record of the same key, so the run of equal keys around
    // the hit is searched.
    uint32_t idx = old_record->GetRecordIdx();
    uint32_t count = GetCount();
    if (count == 0)
        return 0xFFFFFFFF;
    uint32_t low = 0;
    uint32_t high = count - 1;
    uint32_t h = 0;
    bool hit = XBisect(low, high, h, [&](uint32_t position, int& c) {
        XDBRecord const* other = Peek(position);
        c = other ? m_compare(old_record, other) : 1;
        return true;
    });
    if (hit) {
        if (GetIdxAtPos(h) == idx)
            return h;
        // Bounds of the run by bisection, then a scan of the numbers alone.
        uint32_t first = h;
        uint32_t lo = 0;
        while (first > lo) {
            uint32_t mid = lo + (first - 1 - lo) / 2;
            XDBRecord const* other = Peek(mid);
            if (other && m_compare(old_record, other) == 0)
                first = mid;
            else
                lo = mid + 1;
        }
        uint32_t last = h;
        uint32_t hi = count - 1;
        while (last < hi) {
            uint32_t mid = last + 1 + (hi - last - 1) / 2;
            XDBRecord const* other = Peek(mid);
            if (other && m_compare(old_record, other) == 0)
                last = mid;
            else
                hi = mid - 1;
        }
        for (uint32_t j = first; j <= last; ++j)
            if (GetIdxAtPos(j) == idx)
                return j;
    }
    return GetIdxPos(idx);  // out of order: fall back to a scan
}

namespace {

// Inserts gathered before they are placed, at most; their records are read
// back all at once when they are (some hundred bytes each), so a database
// with a smaller budget gathers fewer.
const size_t kPendingBatchMax = 32768;
const size_t kPendingBatchMin = 1024;

}  // namespace

void XDBIndex::Insert(XDBRecord* record)
{
    if (!IsInMemory()) {
        InsertNow(record);
        return;
    }
    size_t const batch =
        std::min(kPendingBatchMax, std::max<size_t>(kPendingBatchMin, m_database->GetInitialMemoryBudget() / 4096));
    m_pending.push_back(record->GetRecordIdx());
    MarkUnsettled();
    if (m_pending.size() >= batch)
        Settle();
}

void XDBIndex::InsertNow(XDBRecord const* record)
{
    uint32_t position = InsertPosition(record);
    InsertRecord(position, record->GetRecordIdx());
    // A later key in order falls right behind this one.
    m_last_position = position + 1;
}

namespace {

// Readies a record object that a compare reads soon: stage 0 asks for the
// object, stage 1 (when the object has arrived by then) for its bytes.
void PrefetchRecord(XDBRecord const* record, int stage)
{
    if (stage == 0) {
        char const* object = reinterpret_cast<char const*>(record);
        __builtin_prefetch(object);
        __builtin_prefetch(object + 64);
        return;
    }
    char const* bytes = reinterpret_cast<char const*>(record->GetFixedData());
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
}

// The course of PositionAfterFrom: first galloping from lo in doubling steps
// until an entry sorts after the record (or the entries end), then bisecting
// [lo, hi). Done once lo reaches hi.
struct Gallop {
    uint32_t lo;
    uint32_t hi;
    uint32_t step;  // 0 once bisecting
    uint32_t count;

    bool Done() const { return lo >= hi; }
    uint32_t Probe() const
    {
        if (step)
            return static_cast<uint32_t>(std::min<uint64_t>(uint64_t(lo) + step - 1, count - 1));
        return lo + (hi - lo) / 2;
    }
    // The course after the entry at Probe() was found to sort after the
    // record or not.
    Gallop Next(bool after) const
    {
        Gallop next = *this;
        uint32_t const probe = Probe();
        if (after) {
            next.hi = probe;
            next.step = 0;
        } else {
            next.lo = probe + 1;
            if (step)
                next.step = step < 0x40000000 ? step * 2 : step;
        }
        return next;
    }
};

}  // namespace

void XDBIndex::PrefetchAt(uint32_t position, int stage) const
{
    void const* hint = nullptr;
    uint32_t const* entry = EntryAtHand(position, hint);
    if (!entry)
        return;
    uint32_t const idx = entry[0];
    if (!m_table->IsRecordCached(idx)) {
        m_table->Prefetch(idx, stage);
        return;
    }
    // A record the table caches is read from its object: first the object
    // (as Peek trusts its hint), then, once it has arrived, its bytes.
    if (!m_hinted || !HintUsable(idx, hint))
        return;
    PrefetchRecord(static_cast<XDBRecord const*>(hint), stage);
}

uint32_t XDBIndex::PositionAfterFrom(XDBRecord const* record, uint32_t low, uint32_t stride, bool& equal_before)
{
    uint32_t const count = GetCount();
    // An unreadable entry counts as sorting before the record, as in
    // InsertPosition. The entry before the answer is either one examined
    // here or the one before low.
    equal_before = false;
    Gallop course{std::min(low, count), count, std::max<uint32_t>(stride, 1), count};
    while (!course.Done()) {
        // Each compare reads a record that lies anywhere in memory, and which
        // one depends on the compare before. The records of the two compares
        // that may come next are asked for now, and where the records of the
        // four after those lie, so that they arrive while this one runs.
        for (bool first : {false, true}) {
            Gallop const next = course.Next(first);
            if (next.Done())
                continue;
            PrefetchAt(next.Probe(), 1);
            for (bool second : {false, true}) {
                Gallop const after = next.Next(second);
                if (!after.Done())
                    PrefetchAt(after.Probe(), 0);
            }
        }
        XDBRecord const* other = Peek(course.Probe());
        int const c = other ? m_compare(record, other) : 1;
        if (c >= 0)
            equal_before = c == 0;
        course = course.Next(c < 0);
    }
    return course.lo;
}

void XDBIndex::SettlePending()
{
    std::vector<uint32_t> pending;
    pending.swap(m_pending);
    if (pending.empty())
        return;
    // Placed sorted, each from where the one before went, the records end
    // where inserting them one at a time in the order given puts them, as
    // long as that order is the only one: no two of them compare equal, none
    // meets a run of equal entries, and the index follows its records.
    // Otherwise they go in one at a time.
    // The records come from the table's batch records (read into objects
    // kept from batch to batch); an index over leading parts reads its own.
    std::vector<XDBRecord const*> records(pending.size(), nullptr);
    std::vector<std::unique_ptr<XDBRecord>> owned;
    auto read = [&](size_t i) -> XDBRecord const* {
        if (!m_leading_size)
            return records[i] = m_table->ReadBatchRecord(i, pending[i]);
        owned.resize(pending.size());
        owned[i].reset(GetRecord(pending[i]));
        return records[i] = owned[i].get();
    };
    size_t done = 0;  // records placed one at a time, in the order given
    try {
        bool sorted = pending.size() > 1 && !IsDisordered();
        // The records themselves are sorted (each knows its number): a
        // compare reaches them without a look-up.
        std::vector<XDBRecord const*> order;
        if (sorted) {
            for (size_t i = 0; i < pending.size(); ++i)
                sorted = read(i) && sorted;
        }
        if (sorted) {
            order = records;
            auto before = [&](XDBRecord const* a, XDBRecord const* b) { return m_compare(a, b) < 0; };
            // Records stored in key order need no sort.
            if (!std::is_sorted(order.begin(), order.end(), before))
                std::stable_sort(order.begin(), order.end(), before);
            for (size_t k = 1; k < order.size() && sorted; ++k)
                sorted = m_compare(order[k - 1], order[k]) != 0;
        }
        if (sorted) {
            std::vector<uint32_t> positions;
            positions.reserve(order.size());
            uint32_t low = 0;
            for (XDBRecord const* record : order) {
                // The entry before low is the record placed last, which
                // differs from this one.
                bool equal_before = false;
                // The records left spread over the entries left: the first
                // step is about the distance to the next one's place.
                uint32_t const left = static_cast<uint32_t>(order.size() - positions.size());
                uint32_t const stride = (GetCount() - std::min(low, GetCount())) / left / 2;
                uint32_t const position = PositionAfterFrom(record, low, stride, equal_before);
                auto equal = [&](uint32_t p) {
                    XDBRecord const* other = Peek(p);
                    return other && m_compare(record, other) == 0;
                };
                if (equal_before && position >= 2 && equal(position - 2)) {
                    // A run of equal entries: where it goes depends on the
                    // order of the inserts. Undone, last placed first.
                    for (size_t j = positions.size(); j-- > 0;)
                        DeleteRecord(positions[j]);
                    sorted = false;
                    break;
                }
                InsertRecord(position, record->GetRecordIdx());
                positions.push_back(position);
                low = position + 1;
            }
            if (sorted) {
                m_last_position = low;
                return;
            }
        }
        for (; done < pending.size(); ++done) {
            XDBRecord const* record = records[done] ? records[done] : read(done);
            if (record)
                InsertNow(record);
            else
                InsertRecord(GetCount(), pending[done]);  // unreadable: last, as a bisection puts it
        }
    } catch (...) {
        // What was not placed stays pending.
        m_pending.assign(pending.begin() + static_cast<std::ptrdiff_t>(done), pending.end());
        if (!m_pending.empty())
            MarkUnsettled();
        throw;
    }
}

void XDBIndex::Update(XDBRecord* old_record, XDBRecord* new_record)
{
    if (m_compare(new_record, old_record) == 0)
        return;
    uint32_t position = Locate(old_record);
    // The table still holds the old record under its number here.
    uint32_t target = InsertPosition(new_record);
    if (position == 0xFFFFFFFF) {
        // The number was missing: list it, so that every record is listed.
        InsertRecord(target, old_record->GetRecordIdx());
        return;
    }
    MoveRecord(position, position < target ? target - 1 : target);
}

void XDBIndex::OpenWithTable(int32_t mode)
{
    XFileSpec const spec = GetFileSpec();
    uint32_t const records = m_table->Count();
    Open(mode, spec, records == 0, false);
    uint32_t const listed = GetCount();
    if (listed == records)
        return;
    // A count far beyond the file is damage, not records to index: rebuilding
    // over it would read blank records for as long as the count claims.
    uint32_t const held = m_table->HeldCount();
    if (held < records) {
        Discard();
        XException::ThrowFHelper(0, "Table %s counts %u records but its file holds %u: the table is damaged.",
                                 m_table->GetTag(), records, held);
    }
    XAppInfo::AppLog.WarningF("Index %s of table %s lists %u of its %u records: rebuilt from the records.",
                              m_short_name, m_table->GetTag(), listed, records);
    try {
        Discard();
        Open(mode, spec, true, false);
        for (uint32_t i = 0; i < records; ++i) {
            // A record that cannot be read (a put that failed half-way) is
            // left out, as a scan of the records would have to.
            std::unique_ptr<XDBRecord> record;
            try {
                record.reset(m_table->Get(i));
            } catch (XException const& e) {
                XAppInfo::AppLog.WarningF("Record %u of table %s left out of index %s: %s", i, m_table->GetTag(),
                                          m_short_name, e.what());
            }
            if (record)
                Insert(record.get());
        }
    } catch (XException const& e) {
        m_peeked.reset();
        Discard();
        XException::ThrowFHelper(0, "Index %s of table %s could not be rebuilt: %s", m_short_name,
                                 m_table->GetTag(), e.what());
    }
    m_peeked.reset();
    // A table open for reading may lie where nothing is written.
    if (mode != XDBTable::kOpenReadWrite)
        KeepUnsaved();
}

void XDBIndex::Rebuild()
{
    XFileSpec spec = GetFileSpec();
    // An index open with its table is open again afterwards, in its mode.
    bool was_open = IsOpen();
    int32_t mode = GetOpenMode();
    m_table->ForgetCachedRecords();
    Close();
    Reset(spec);
    Open(XDBTable::kOpenReadWrite, spec, true, false);
    try {
        uint32_t count = m_table->Count();
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<XDBRecord> record(m_table->Get(i));
            if (record)
                Insert(record.get());
        }
    } catch (...) {
        m_peeked.reset();
        try {
            Close();
        } catch (...) {
        }
        throw;
    }
    Close();
    m_peeked.reset();
    if (was_open)
        Open(mode, spec, m_table->Count() == 0, false);
}

// ---------------------------------------------------------------------------
// XDBIndexSearch

XDBIndexSearch::XDBIndexSearch(XDBIndex const* index)
    : m_index(index)
    , m_low(0)
    , m_high(0)
    , m_current(0)
{
}

XDBIndexSearch::~XDBIndexSearch() = default;

XDBRecord* XDBIndexSearch::Result(XDBRecord* record) const
{
    if (record)
        m_index->GetFull(record);
    return record;
}

XDBRecord const* XDBIndexSearch::Peek(uint32_t position) const
{
    // The index's peek keeps only caches (the table's records, the hints):
    // a search changes nothing that the index stores.
    return const_cast<XDBIndex*>(m_index)->Peek(position);
}

XDBRecord* XDBIndexSearch::Take(uint32_t position) const
{
    return m_index->GetRecord(m_index->GetIdxAtPos(position));
}

XDBRecord* XDBIndexSearch::FindInPresetRange(XDBRecord const* probe, XDBCompareFunc compare)
{
    uint32_t count = m_index->GetCount();
    if (count == 0)
        return nullptr;
    if (m_high >= count)
        m_high = count - 1;
    // The index's caches and its last position change; what it stores does not.
    XDBIndex* index = const_cast<XDBIndex*>(m_index);
    XDBIndex::Course course{};
    bool const known = index->KnownCourse(probe, compare, course);
    bool unreadable = false;
    bool const hit = XBisect(m_low, m_high, m_current, [&](uint32_t position, int& c) {
        if (known) {
            c = course.Sign(position);
            return true;
        }
        XDBRecord const* record = Peek(position);
        if (!record) {
            unreadable = true;
            return false;
        }
        c = compare(probe, record);
        return true;
    });
    if (hit) {
        index->m_last_position = m_current;
        return Take(m_current);
    }
    // Where the probe would stand.
    if (!unreadable)
        index->m_last_position = m_low;
    return nullptr;
}

XDBRecord* XDBIndexSearch::Bisect(XDBRecord const* probe, XDBCompareFunc compare)
{
    m_current = 0;
    m_low = 0;
    uint32_t count = m_index->GetCount();
    if (count == 0) {
        m_high = 0;
        return nullptr;
    }
    m_high = count - 1;
    return FindInPresetRange(probe, compare);
}

XDBRecord* XDBIndexSearch::BisectFirst(XDBRecord const* probe, XDBCompareFunc compare)
{
    // Held in a unique_ptr: a damaged record read further on throws.
    std::unique_ptr<XDBRecord> result(Bisect(probe, compare));
    if (!result)
        return nullptr;
    uint32_t hit = m_current;
    while (hit > 0) {
        m_high = hit - 1;
        XDBRecord* earlier = FindInPresetRange(probe, compare);
        if (!earlier)
            break;
        result.reset(earlier);
        hit = m_current;
    }
    m_current = hit;
    return result.release();
}

XDBRecord* XDBIndexSearch::BisectLast(XDBRecord const* probe, XDBCompareFunc compare)
{
    // Held in a unique_ptr: a damaged record read further on throws.
    std::unique_ptr<XDBRecord> result(Bisect(probe, compare));
    if (!result)
        return nullptr;
    uint32_t hit = m_current;
    uint32_t count = m_index->GetCount();
    while (hit + 1 < count) {
        m_low = hit + 1;
        XDBRecord* later = FindInPresetRange(probe, compare);
        if (!later)
            break;
        result.reset(later);
        hit = m_current;
    }
    m_current = hit;
    return result.release();
}

XDBRecord* XDBIndexSearch::Step(XDBRecord const* probe, XDBCompareFunc compare, bool forward)
{
    if (forward) {
        if (m_current + 1 >= m_index->GetCount())
            return nullptr;
        ++m_current;
    } else {
        if (m_current == 0 || m_index->GetCount() == 0)
            return nullptr;
        --m_current;
    }
    XDBRecord const* record = Peek(m_current);
    if (record && compare(probe, record) == 0)
        return Take(m_current);
    return nullptr;
}

XDBRecord* XDBIndexSearch::Find(XDBRecord const* probe)
{
    return FindCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    return Result(Bisect(probe, compare));
}

XDBRecord* XDBIndexSearch::FindFirst(XDBRecord const* probe)
{
    return FindFirstCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindFirstCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    return Result(BisectFirst(probe, compare));
}

XDBRecord* XDBIndexSearch::FindLast(XDBRecord const* probe)
{
    return FindLastCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindLastCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    return Result(BisectLast(probe, compare));
}

XDBRecord* XDBIndexSearch::FindNext(XDBRecord const* probe)
{
    return FindNextCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindNextCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    return Result(Step(probe, compare, true));
}

XDBRecord* XDBIndexSearch::FindPrev(XDBRecord const* probe)
{
    return FindPrevCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindPrevCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    return Result(Step(probe, compare, false));
}

XDBRecord* XDBIndexSearch::FindFirstVisible(XDBRecord const* probe)
{
    return FindFirstVisibleCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindFirstVisibleCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    XDBRecord* record = BisectFirst(probe, compare);
    while (record && !record->IsVisible()) {
        delete record;
        record = Step(probe, compare, true);
    }
    return Result(record);
}

XDBRecord* XDBIndexSearch::FindLastVisible(XDBRecord const* probe)
{
    return FindLastVisibleCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindLastVisibleCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    XDBRecord* record = BisectLast(probe, compare);
    while (record && !record->IsVisible()) {
        delete record;
        record = Step(probe, compare, false);
    }
    return Result(record);
}

XDBRecord* XDBIndexSearch::FindNextVisible(XDBRecord const* probe)
{
    return FindNextVisibleCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindNextVisibleCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    XDBRecord* record = Step(probe, compare, true);
    while (record && !record->IsVisible()) {
        delete record;
        record = Step(probe, compare, true);
    }
    return Result(record);
}

XDBRecord* XDBIndexSearch::FindPrevVisible(XDBRecord const* probe)
{
    return FindPrevVisibleCustom(probe, m_index->GetCompare());
}

XDBRecord* XDBIndexSearch::FindPrevVisibleCustom(XDBRecord const* probe, XDBCompareFunc compare)
{
    XDBRecord* record = Step(probe, compare, false);
    while (record && !record->IsVisible()) {
        delete record;
        record = Step(probe, compare, false);
    }
    return Result(record);
}

uint32_t XDBIndexSearch::FindClosestPosAfter(XDBRecord const* record)
{
    uint32_t count = m_index->GetCount();
    if (count == 0)
        return 0;
    XDBCompareFunc compare = m_index->GetCompare();
    std::unique_ptr<XDBRecord> hit(Bisect(record, compare));
    if (hit)
        return m_current + 1;
    for (uint32_t position = m_current; position < count; ++position) {
        XDBRecord const* other = Peek(position);
        if (other && compare(record, other) < 0)
            return position;
    }
    return count;
}
