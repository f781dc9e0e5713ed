// QVDBOrderedUInt32Array: a word-array block whose entries form an ordered
// list (a calendar's bins, rotation days, periods and time frames, a
// tumble's periods). The engine's word array compares as a set, so a list
// that was only re-ordered, or {A, A, B} against {A, B, B}, would compare
// equal and a put-if-different would keep the stale list; this block
// compares the lists entry by entry. The block belongs to its record.
#pragma once

#include <cstdint>

#include "xdbuint32array.h"

class QVDBOrderedUInt32Array : public XDBUInt32Array {
public:
    explicit QVDBOrderedUInt32Array(XDBVariableRec* record) : XDBUInt32Array(record) {}
    ~QVDBOrderedUInt32Array() override;

    // The count first (more entries is greater), then the values in order,
    // unsigned; 0 only when both lists hold the same values in the same order.
    int CompareData(QVDBOrderedUInt32Array const* other) const;
};
