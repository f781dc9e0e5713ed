// QVDBFixedPoint: the conversions between floating-point values and the
// fixed-point words of school records (a value times 10^d in one unsigned
// word), and the grade-score encoding that puts such a number above the
// grading-score keys. Pure functions; nothing is owned.
#pragma once

#include <cstdint>

class QVDBFixedPoint {
public:
    // The unsigned word of v x 10^decimals, the product taken in single
    // precision and truncated toward zero. Defined for every input: a
    // negative product (and NaN) gives 0, a product of 2^32 or more gives
    // 0xFFFFFFFF. decimals is 0 to 9.
    static uint32_t ToWord(float v, unsigned decimals);
    // The word read back as a value: word / 10^decimals.
    static float FromWord(uint32_t word, unsigned decimals);

    // Grade scores: 0xFFFFFFFF is no grade; a word with the top bit clear is
    // the record number of a grading-score key; any other word is a number,
    // stored as its three-decimal word + 0x80000000.
    static constexpr uint32_t kNoScore = 0xFFFFFFFF;
    static constexpr uint32_t kScoreBias = 0x80000000;
    // The largest three-decimal word a number keeps: one more would store
    // 0xFFFFFFFF, which reads as no grade, and a product past 2^31 would
    // wrap into the keys.
    static constexpr uint32_t kMaxScoreProduct = 0x7FFFFFFE;

    static uint32_t ScoreToWord(float v);
    static float ScoreFromWord(uint32_t word);
    static bool ScoreWordIsValue(uint32_t word);
};
