// XDBIndex: the record numbers of one table sorted by a compare function over
// whole records, kept in TAG_NAME.IDX (a word record file of one-word
// entries) and maintained by the table on every store.
// XDBIndexSearch: a cursor over one index that bisects with a probe record
// and walks from the hit. Every record a search returns is new and belongs
// to the caller; null means no such record. Indexes belong to their table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "xdbrecordbits.h"
#include "xdbtable.h"
#include "xdbuint32recordfile.h"

class XDBRecord;

class XDBIndex : public XDBUInt32RecordFile {
public:
    XDBIndex(XDBTable* table, XDBCompareFunc compare, char const* short_name, uint32_t leading_size);
    ~XDBIndex() override;

    XFileSpec GetFileSpec() const override;

    uint32_t GetIdxAtPos(uint32_t position) const;
    uint32_t GetIdxPos(uint32_t idx) const;
    XDBRecord* GetRecord(uint32_t idx) const;
    void GetFull(XDBRecord*& record) const;

    // Lists the record. An index held in memory gathers the numbers of the
    // records inserted and places them, sorted, in one pass (on the next
    // read of the index or after a batch), each from where the one before
    // went: a few compares with listed records per insert instead of a
    // whole bisection. The result is what inserting one at a time gives.
    void Insert(XDBRecord* record);
    void Update(XDBRecord* old_record, XDBRecord* new_record);
    void Rebuild();
    // Opens the index with its open table. An index that does not list
    // every record of the table (its save failed at a close, or its file is
    // gone) is rebuilt from the records in memory, with a warning naming the
    // table; it is saved at the next close of a table open for writing.
    // Throws, naming the table, when the rebuild fails.
    void OpenWithTable(int32_t mode);

    // Searches and inserts with the index's own compare first try the
    // position where the last one ended: for keys that come in order
    // (facts stored student by student, date by date) a compare or two
    // there tells the whole course of the bisection, which is then followed
    // without reading records. Only for an index whose entries always stand
    // in the order of its compare over the records as stored.
    void UseLastPosition(bool on) { m_use_last_position = on; }
    XDBCompareFunc GetCompare() const { return m_compare; }
    char const* GetShortName() const { return m_short_name; }
    uint32_t GetLeadingSize() const { return m_leading_size; }
    XDBTable* GetTable() const { return m_table; }

private:
    friend class XDBTable;
    friend class XDBIndexSearch;

    // The record listed at the position, read through the table's record
    // cache; owned by the table (or this index), valid until the next call.
    XDBRecord const* Peek(uint32_t position);

    // Record hints. An index made by XDBTable::AddIndex keeps, beside each
    // entry of its memory copy, the table's cached record of that entry's
    // number, so that a compare reaches the record without looking it up.
    // Invariants:
    // - a hint is set only to the table's current cached record of its
    //   entry's number; an entry that is overwritten drops its hint, a moved
    //   entry takes it along;
    // - a non-null hint always points to a live record object: a record the
    //   table drops from its cache is retired, not deleted, and retired
    //   records are deleted only after ForgetAllHints on every index (which
    //   nulls every hint);
    // - so while the table holds no retired record every hint is current;
    //   otherwise a hint is used only while the bit of its number is set in
    //   m_hint_valid: the bit is set with the hint and cleared by the table
    //   (ForgetHint) whenever it retires its record of that number.
    void KeepRecordHints();
    // Whether the hint beside an entry of record idx may be followed: the
    // record is cached and the hint set and current (the slot is read only
    // for a cached record).
    bool HintUsable(uint32_t idx, void const* const& hint) const;
    void ForgetHint(uint32_t idx) { m_hint_valid.Clear(idx); }
    void ForgetAllHints();
    // The outcome of every compare of a bisection for one probe: entries
    // before the boundary sort before the probe; the entry at the boundary
    // equals it when hit (and is the only one that does); every other entry
    // sorts after it.
    struct Course {
        uint32_t boundary;
        bool hit;
        int Sign(uint32_t position) const { return position < boundary ? 1 : (hit && position == boundary) ? 0 : -1; }
    };
    // True when the entries around the last position tell the course of a
    // search for the probe with the compare (see UseLastPosition).
    bool KnownCourse(XDBRecord const* probe, XDBCompareFunc compare, Course& course);
    // FindClosestPosAfter through the cache.
    uint32_t InsertPosition(XDBRecord const* record);
    void InsertNow(XDBRecord const* record);
    // The first position from low on whose entry sorts after the record,
    // when every entry before low sorts before or equal to it, searched in
    // steps from stride up; equal_before tells whether the entry before it
    // (from low on) equals the record.
    uint32_t PositionAfterFrom(XDBRecord const* record, uint32_t low, uint32_t stride, bool& equal_before);
    // Readies the record listed at the position for a compare soon (see
    // XDBTable::Prefetch).
    void PrefetchAt(uint32_t position, int stage) const;
    void SettlePending() override;
    void DropPending() override { m_pending.clear(); }
    uint32_t Locate(XDBRecord const* old_record);

    XDBCompareFunc m_compare;
    char m_short_name[20];
    uint32_t m_leading_size;
    XDBTable* m_table;
    std::unique_ptr<XDBRecord> m_peeked;
    bool m_hinted;
    XDBRecordBits m_hint_valid;
    bool m_use_last_position;
    uint32_t m_last_position;  // where the last search or insert ended; any value is safe
    std::vector<uint32_t> m_pending;  // record numbers inserted, not yet placed
};

class XDBIndexSearch {
public:
    explicit XDBIndexSearch(XDBIndex const* index);
    virtual ~XDBIndexSearch();

    XDBRecord* Find(XDBRecord const* probe);
    XDBRecord* FindCustom(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* FindFirst(XDBRecord const* probe);
    XDBRecord* FindFirstCustom(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* FindLast(XDBRecord const* probe);
    XDBRecord* FindLastCustom(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* FindNext(XDBRecord const* probe);
    XDBRecord* FindNextCustom(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* FindPrev(XDBRecord const* probe);
    XDBRecord* FindPrevCustom(XDBRecord const* probe, XDBCompareFunc compare);

    XDBRecord* FindFirstVisible(XDBRecord const* probe);
    XDBRecord* FindFirstVisibleCustom(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* FindLastVisible(XDBRecord const* probe);
    XDBRecord* FindLastVisibleCustom(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* FindNextVisible(XDBRecord const* probe);
    XDBRecord* FindNextVisibleCustom(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* FindPrevVisible(XDBRecord const* probe);
    XDBRecord* FindPrevVisibleCustom(XDBRecord const* probe, XDBCompareFunc compare);

    // The bisection step over the cursor's current low and high.
    XDBRecord* FindInPresetRange(XDBRecord const* probe, XDBCompareFunc compare);
    // Where the record would be inserted: behind every entry that sorts
    // before or equal to it.
    uint32_t FindClosestPosAfter(XDBRecord const* record);

    uint32_t GetCurrent() const { return m_current; }
    uint32_t GetLow() const { return m_low; }
    uint32_t GetHigh() const { return m_high; }

private:
    // Bisection without loading the full record of a hit.
    XDBRecord* Bisect(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* BisectFirst(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* BisectLast(XDBRecord const* probe, XDBCompareFunc compare);
    XDBRecord* Step(XDBRecord const* probe, XDBCompareFunc compare, bool forward);
    XDBRecord* Result(XDBRecord* record) const;
    // The record listed at the position, for a compare only (see
    // XDBIndex::Peek); a hit is then read anew for the caller.
    XDBRecord const* Peek(uint32_t position) const;
    XDBRecord* Take(uint32_t position) const;

    XDBIndex const* m_index;
    uint32_t m_low;
    uint32_t m_high;
    uint32_t m_current;
};
