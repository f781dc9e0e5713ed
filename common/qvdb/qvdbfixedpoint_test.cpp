#include "qvdbfixedpoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(QVDBFixedPoint, ToWordTruncatesAndClampsEveryInput)
{
    float const inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v;
        unsigned decimals;
        uint32_t word;
    } const cases[] = {
        {-1.5f, 2, 0},                // negative product
        {-0.001f, 3, 0},              // negative but truncates toward zero anyway
        {1.239f, 2, 123},             // truncated, not rounded
        {0.999f, 2, 99},              // the single-precision product 99.9
        {0.5f, 0, 0},
        {12.5f, 4, 125000},
        {5e9f, 0, 0xFFFFFFFF},        // 2^32 or more
        {4294967295.0f, 0, 0xFFFFFFFF}, // rounds to 2^32 in single precision
        {4294967040.0f, 0, 4294967040u}, // the largest float below 2^32
        {inf, 2, 0xFFFFFFFF},
        {-inf, 2, 0},
        {std::nanf(""), 2, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.word, QVDBFixedPoint::ToWord(c.v, c.decimals)) << c.v << " at " << c.decimals;
    EXPECT_FLOAT_EQ(1.23f, QVDBFixedPoint::FromWord(123, 2));
}

TEST(QVDBFixedPoint, ScoreNumbersNeverReachTheKeysOrNoGrade)
{
    struct Case {
        float v;
        uint32_t word;
    } const cases[] = {
        {93.5f, 0x80016D3C},
        {0.0f, 0x80000000},
        {-2.5f, 0x80000000},          // a negative number stores grade 0
        {100000.0f, 0x80000000 + 100000000u},
        {2147483.0f, 0xFFFFFD80},     // single-precision product 2147483008, still inside
        {3e6f, 0xFFFFFFFE},           // product past 2^31: clamped, not wrapped into the keys
        {5e6f, 0xFFFFFFFE},           // product past 2^32
        {std::nanf(""), 0x80000000},
    };
    for (Case const& c : cases) {
        uint32_t const word = QVDBFixedPoint::ScoreToWord(c.v);
        EXPECT_EQ(c.word, word) << c.v;
        EXPECT_TRUE(QVDBFixedPoint::ScoreWordIsValue(word)) << c.v;
    }
    EXPECT_FLOAT_EQ(93.5f, QVDBFixedPoint::ScoreFromWord(0x80016D3C));
    EXPECT_FLOAT_EQ(0.0f, QVDBFixedPoint::ScoreFromWord(0x80000000));

    EXPECT_FALSE(QVDBFixedPoint::ScoreWordIsValue(5));          // a grading-score key
    EXPECT_FALSE(QVDBFixedPoint::ScoreWordIsValue(0x7FFFFFFF)); // the largest key
    EXPECT_FALSE(QVDBFixedPoint::ScoreWordIsValue(0xFFFFFFFF)); // no grade
}

} // namespace
