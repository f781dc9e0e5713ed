/*
 * Gives ordered word lists a three-way comparison that stops at the first difference.
 */
#include "qvdborderedarray.h"

QVDBOrderedUInt32Array::~QVDBOrderedUInt32Array() {}

int QVDBOrderedUInt32Array::CompareData(QVDBOrderedUInt32Array const* other) const
{
    uint32_t const n = Count();
    uint32_t const m = other->Count();
    if (n != m)
        return n < m ? -1 : 1;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t const a = Get(i);
        uint32_t const b = other->Get(i);
        // Compared and not subtracted: 0xFFFFFFFF minus 0 would read as -1 in an int, the wrong
        // sign.
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}
