// QVFindFirstCI: binary search in an XVector of T* kept sorted by one XString
// member of T compared without regard to case (XString::CompareCI, the order
// of the vector's compare function). Returns the first element, in vector
// order, whose member equals the key without regard to case, or null; the
// element stays owned by the vector's owner.
#pragma once

#include <cstdint>

#include "xstring.h"
#include "xvector.h"

template <typename T>
T* QVFindFirstCI(XVector const& vector, XString const& key, XString T::*member)
{
    uint32_t low = 0;
    uint32_t high = vector.Count();
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        if ((static_cast<T const*>(vector.Get(mid))->*member).CompareCI(key) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == vector.Count())
        return nullptr;
    T* found = static_cast<T*>(vector.Get(low));
    return (found->*member).CompareCI(key) == 0 ? found : nullptr;
}
