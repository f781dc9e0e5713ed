/*
 * Implements process-wide random numbers, a clamped seconds counter, arithmetic on 64-bit values
 * split in two words, and small offset and pointer helpers.
 */
#include "xutil.h"

#include <cstdlib>
#include <ctime>

void XSeedRandom(uint32_t start)
{
    std::srand(start);
}

uint32_t XRandom(uint32_t n)
{
    if (n == 0)
        return 0;
    return static_cast<uint32_t>(std::rand()) % n;
}

#ifndef X_HANDHELD  // the handheld reads the device's clock (handheld/platform/xcommon/)
uint32_t XTickCount()
{
    const int64_t k2001 = 978307200;  // 2001-01-01T00:00:00Z in Unix seconds
    int64_t seconds = static_cast<int64_t>(std::time(nullptr)) - k2001;
    if (seconds < 0)
        return 0;
    if (seconds > 0xFFFFFFFFLL)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(seconds);
}
#endif

void XAddDWORDs(uint32_t& low, uint32_t& high, uint32_t addLow, uint32_t addHigh)
{
    // Unsigned addition wraps, so a sum below low means a carry: 0xFFFFFFFF + 1 gives 0. The high
    // word is added in 64 bits so that it can be clamped instead of wrapping.
    uint32_t sum = low + addLow;
    uint64_t h = uint64_t(high) + (sum < low ? 1 : 0) + addHigh;
    low = sum;
    high = h > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(h);
}

void XSubtractDWORDs(uint32_t& low, uint32_t& high, uint32_t subLow, uint32_t subHigh)
{
    // Must be worked out before low changes.
    uint32_t borrow = subLow > low ? 1 : 0;
    low -= subLow;
    high = high - borrow - subHigh;
}

uint32_t XTranslateRingBufferOffset(uint32_t start, uint32_t pos, uint32_t size)
{
    // With start 90, pos 10 and size 100 the wrapped distance is 100 - 90 + 10 = 20.
    return pos >= start ? pos - start : size - start + pos;
}

int XCompareVoids(void const* a, void const* b)
{
    uintptr_t x = reinterpret_cast<uintptr_t>(a);
    uintptr_t y = reinterpret_cast<uintptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
