#pragma once
// The record reads the panes share: a table held open for reading, a walk
// over the visible records an index finds equal to a probe, a record read
// by number, and a word of the open school's record.

#include <cstdint>
#include <memory>
#include <utility>

#include "xdbindex.h"
#include "xdbrecord.h"

class QVDBSchool;
class XDBTable;

// The word of the application's current school record that getter reads;
// 0 without an application or a school.
uint32_t CurrentSchoolWord(uint32_t (QVDBSchool::*getter)() const);

// Opens a table for reading (with the index that searches will walk: a
// read-only table opens only its read index) on construction and restores
// its previous open state and read index on destruction (the safe open and
// close).
class PaneTableReader {
public:
    explicit PaneTableReader(XDBTable* table, XDBIndex* readIndex = nullptr);
    ~PaneTableReader();
    PaneTableReader(PaneTableReader const&) = delete;
    PaneTableReader& operator=(PaneTableReader const&) = delete;

private:
    XDBTable* m_table;
    int32_t m_state;
    XDBIndex* m_readIndex;
};

// Calls f(record) with each visible record whose key equals the probe's by
// compare, in the index's order; f takes ownership of the record it is
// given (a std::unique_ptr<XDBRecord>&&). The table is open with the index
// as its read index.
template <typename F>
void PaneForEachMatch(XDBIndex* index, XDBRecord const& probe, XDBCompareFunc compare, F f);

// The record of that number of an open table, or null (numbers out of the
// table and 0xFFFFFFFF give none).
XDBRecord* PaneGetRecord(XDBTable* table, uint32_t idx);

// The same, but null for a hidden record too: a person kept private is on
// the card with its Visible flag clear and never shows.
XDBRecord* PaneGetVisibleRecord(XDBTable* table, uint32_t idx);

template <typename F>
void PaneForEachMatch(XDBIndex* index, XDBRecord const& probe, XDBCompareFunc compare, F f)
{
    if (index == nullptr)
        return;
    XDBIndexSearch search(index);
    for (std::unique_ptr<XDBRecord> found(search.FindFirstVisibleCustom(&probe, compare)); found;
         found.reset(search.FindNextVisibleCustom(&probe, compare)))
        f(std::move(found));
}
