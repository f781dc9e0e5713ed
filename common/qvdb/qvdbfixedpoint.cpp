/*
 * Converts between floats and fixed-point words, and encodes grade scores on top of that by adding
 * a bias that sets the top bit.
 */
#include "qvdbfixedpoint.h"

namespace {

float const kPowersOfTen[] = {1.0f,       10.0f,       100.0f,       1000.0f,       10000.0f,
                              100000.0f,  1000000.0f,  10000000.0f,  100000000.0f,  1000000000.0f};

} // namespace

uint32_t QVDBFixedPoint::ToWord(float v, unsigned decimals)
{
    // More than 9 decimals count as 9, which keeps the index inside the ten-entry table.
    float const product = v * kPowersOfTen[decimals < 10 ? decimals : 9];
    // A plain cast is undefined outside 0 .. 2^32, so both ends (and NaN,
    // for which every comparison is false) are settled before it.
    if (!(product > 0.0f))
        return 0;
    if (product >= 4294967296.0f)
        return 0xFFFFFFFF;
    return static_cast<uint32_t>(product);
}

float QVDBFixedPoint::FromWord(uint32_t word, unsigned decimals)
{
    return static_cast<float>(word) / kPowersOfTen[decimals < 10 ? decimals : 9];
}

uint32_t QVDBFixedPoint::ScoreToWord(float v)
{
    uint32_t product = ToWord(v, 3);
    // For 3e6 the product 3000000000 is cut to 0x7FFFFFFE, which stores as 0xFFFFFFFE.
    if (product > kMaxScoreProduct)
        product = kMaxScoreProduct;
    return product + kScoreBias;
}

float QVDBFixedPoint::ScoreFromWord(uint32_t word)
{
    // Adding the bias again cancels it modulo 2^32: 0x80016D3C becomes 93500, read as 93.5. Call
    // ScoreWordIsValue first, as keys and kNoScore also yield a number here.
    return static_cast<float>(static_cast<uint32_t>(word + kScoreBias)) / 1000.0f;
}

bool QVDBFixedPoint::ScoreWordIsValue(uint32_t word)
{
    return (word & kScoreBias) != 0 && word != kNoScore;
}
