#pragma once
// Small helpers shared by the generic record kinds: comparing one fixed word
// of two records and reading a variable record of a given class from a table.
// XDBGetVariable returns a new record owned by the caller, or null.

#include <cstdint>
#include <memory>

#include "xdbrecord.h"
#include "xdbtable.h"

// Compares fixed word `word` of two records as unsigned numbers.
inline int XDBCompareWords(const void* a, const void* b, uint32_t word) {
    const uint32_t x = static_cast<const XDBRecord*>(a)->GetUInt32(word);
    const uint32_t y = static_cast<const XDBRecord*>(b)->GetUInt32(word);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The stored record n as a new Rec over its packed bytes, assigned; null when
// the table holds no record n.
template <class Rec>
Rec* XDBGetVariable(XDBTable* table, uint32_t n) {
    uint32_t size = 0;
    void* data = table->GetIdx(n, size);
    if (!data) return nullptr;
    std::unique_ptr<Rec> rec(new Rec(table->GetDatabase(), n, data, size));
    rec->AssignVariableData();
    return rec.release();
}
