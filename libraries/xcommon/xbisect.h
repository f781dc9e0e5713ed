// XBisect: the bisection that the sorted containers share (XVector's key
// searches, the record engine's indexes), so that every search over them
// takes the same course and lands on the same entry.
#pragma once

#include <cstdint>

// Bisects positions [low, high] (high must be a valid position when low <=
// high). order(position, c) sets c to the probe's order against the entry
// there (below 0 the probe sorts before it, 0 it matches, above 0 after
// it) and returns true, or returns false to end the search at once (an
// entry that cannot be read). Ends on a matching entry (true) or when the
// range is empty or order returned false (false). current is the last
// position examined (left as it was when none is); low and high hold the
// range left.
template <class Order>
bool XBisect(uint32_t& low, uint32_t& high, uint32_t& current, Order order)
{
    while (low <= high) {
        current = low + (high - low) / 2;
        int c = 0;
        if (!order(current, c))
            return false;
        if (c == 0)
            return true;
        if (c < 0) {
            if (current == 0)
                break;
            high = current - 1;
        } else {
            low = current + 1;
        }
    }
    return false;
}
