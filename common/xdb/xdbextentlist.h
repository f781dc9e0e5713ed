#pragma once
// Extents of a variable-record table's data file and the algorithms that keep
// its list of free extents: sorted by offset, neighbouring gaps merged, first
// fit, and sliding a record down into the gap just in front of it.
//
// The algorithms are templates over the store that holds the entries, so that
// the same code runs on the free-list file (in memory or on disk) and on any
// other sorted store. A store provides:
//   uint32_t ExtentCount();
//   void     GetExtent(uint32_t pos, XDBIdxEntry& out);
//   void     PutExtent(uint32_t pos, const XDBIdxEntry& e);
//   void     InsertExtent(uint32_t pos, const XDBIdxEntry& e);
//   void     DeleteExtent(uint32_t pos);
//   uint32_t ExtentPosAfter(uint32_t offset);  // first position whose offset is above
// Nothing here allocates; entries are copied by value.

#include <cstdint>

#include "xexception.h"

// One extent of the data file: offset from the file's start and size in bytes.
struct XDBIdxEntry {
    uint32_t offset;
    uint32_t size;
};

inline bool operator==(const XDBIdxEntry& a, const XDBIdxEntry& b) {
    return a.offset == b.offset && a.size == b.size;
}
inline bool operator!=(const XDBIdxEntry& a, const XDBIdxEntry& b) { return !(a == b); }

[[noreturn]] inline void XDBThrowFreeEntryExists() {
    throw XException("Error, tried to add free list entry that already exists!", 0);
}

// Adds the extent to the free list, merging it with the gap that ends where it
// begins and with the gap that begins where it ends. An entry that already
// starts at the same offset means the lists are damaged: nothing is changed and
// an exception is raised.
template <class Store>
void XDBExtentListAdd(Store& store, const XDBIdxEntry& e) {
    const uint32_t n = store.ExtentCount();
    if (n == 0) {
        store.InsertExtent(0, e);
        return;
    }
    const uint32_t q = store.ExtentPosAfter(e.offset);  // successor position (may be n)
    XDBIdxEntry pred{0, 0};
    const bool hasPred = q > 0;
    if (hasPred) {
        store.GetExtent(q - 1, pred);
        if (pred.offset == e.offset) XDBThrowFreeEntryExists();
    }
    XDBIdxEntry succ{0, 0};
    const bool hasSucc = q < n;
    if (hasSucc) store.GetExtent(q, succ);
    const uint64_t end = uint64_t(e.offset) + e.size;

    if (hasPred && uint64_t(pred.offset) + pred.size == e.offset) {
        pred.size += e.size;
        if (hasSucc && succ.offset == end) {
            pred.size += succ.size;
            store.PutExtent(q - 1, pred);
            store.DeleteExtent(q);
        } else {
            store.PutExtent(q - 1, pred);
        }
    } else if (hasSucc && succ.offset == end) {
        store.PutExtent(q, XDBIdxEntry{e.offset, e.size + succ.size});
    } else {
        store.InsertExtent(q, e);
    }
}

// First fit: takes minSize bytes from the front of the first free extent (lowest
// offset) that holds at least that many. False when none is large enough.
template <class Store>
bool XDBExtentListUseMinSize(Store& store, XDBIdxEntry& out, uint32_t minSize) {
    const uint32_t n = store.ExtentCount();
    for (uint32_t i = 0; i < n; ++i) {
        XDBIdxEntry e;
        store.GetExtent(i, e);
        if (e.size < minSize) continue;
        out = XDBIdxEntry{e.offset, minSize};
        if (e.size == minSize) {
            store.DeleteExtent(i);
        } else {
            store.PutExtent(i, XDBIdxEntry{e.offset + minSize, e.size - minSize});
        }
        return true;
    }
    return false;
}

// Slides the record extent down into a free gap that ends exactly where the
// record begins: the record takes the gap's offset and the gap moves behind it,
// merging with the gap that follows when they now touch. Nothing happens when
// no gap ends at the record.
template <class Store>
void XDBExtentListMoveContiguous(Store& store, XDBIdxEntry& rec) {
    const uint32_t n = store.ExtentCount();
    if (n == 0) return;
    const uint32_t q = store.ExtentPosAfter(rec.offset);
    if (q == 0) return;
    XDBIdxEntry pred;
    store.GetExtent(q - 1, pred);
    if (pred.offset == rec.offset) XDBThrowFreeEntryExists();
    if (uint64_t(pred.offset) + pred.size != rec.offset) return;

    rec.offset = pred.offset;
    pred.offset += rec.size;
    if (q < n) {
        XDBIdxEntry next;
        store.GetExtent(q, next);
        if (uint64_t(pred.offset) + pred.size == next.offset) {
            pred.size += next.size;
            store.PutExtent(q - 1, pred);
            store.DeleteExtent(q);
            return;
        }
    }
    store.PutExtent(q - 1, pred);
}
