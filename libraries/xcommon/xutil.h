// XUtil: small free helpers shared by the whole library: the process-wide
// pseudo-random generator, a seconds tick counter, 64-bit arithmetic on two
// 32-bit words, ring-buffer offsets and a pointer comparison.
// The generator is process-wide state: single-threaded use only.
#pragma once

#include <cstdint>

// Starts the generator; a given start value repeats the same sequence.
void XSeedRandom(uint32_t start);
// A pseudo-random number from 0 to n - 1; n must be at least 1.
uint32_t XRandom(uint32_t n);
// Whole seconds since 1 January 2001 (UTC), clamped to 0 .. 4294967295.
uint32_t XTickCount();
// low/high += addLow/addHigh; the high word saturates at 0xFFFFFFFF.
void XAddDWORDs(uint32_t& low, uint32_t& high, uint32_t addLow, uint32_t addHigh);
// low/high -= subLow/subHigh; a borrow out of the low word takes 1 from high.
void XSubtractDWORDs(uint32_t& low, uint32_t& high, uint32_t subLow, uint32_t subHigh);
// Distance from start forward to pos in a ring of the given size.
uint32_t XTranslateRingBufferOffset(uint32_t start, uint32_t pos, uint32_t size);
// -1, 0 or 1 comparing two pointer values as unsigned numbers.
int XCompareVoids(void const* a, void const* b);
