/*
 * Checks the table itself, a round trip over the byte values 1 to 255, and two special cases: the
 * varying nibble 3 and an odd length. The tests that encode set the random start value first, so a
 * failure can be repeated.
 */
#include "xstringencoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "xutil.h"

TEST(XStringEncoderTest, CodeTableIsUsable)
{
    std::set<char> seen;
    for (int i = 0; i < 16; ++i) {
        char c = XStringEncoder::s_codeStr[i];
        EXPECT_TRUE(c > ' ' && c < 127) << i;
        EXPECT_EQ(nullptr, std::strchr("=<>%\"", c)) << c;
        seen.insert(c);
    }
    EXPECT_EQ(16u, seen.size());
}

TEST(XStringEncoderTest, RoundTripOfEveryByte)
{
    XSeedRandom(1);
    char bytes[255];
    for (int i = 0; i < 255; ++i)
        bytes[i] = static_cast<char>(i + 1);
    XString text(bytes, 255);
    // Of the 510 characters 32 stand for a nibble 3, 16 high and 16 low, and are drawn anew in
    // each round.
    for (int round = 0; round < 20; ++round) {
        XString encoded = XStringEncoder::Encode(text);
        ASSERT_EQ(510u, encoded.Length());
        for (uint32_t i = 0; i < encoded.Length(); ++i) {
            char c = *encoded[i];
            ASSERT_TRUE(c >= ' ' && c < 127) << int(c);
            ASSERT_EQ(nullptr, std::strchr("=<>%\"", c)) << c;
        }
        XString decoded = XStringEncoder::Decode(encoded);
        ASSERT_EQ(255u, decoded.Length());
        EXPECT_EQ(0, std::memcmp(bytes, decoded.Get(), 255));
    }
    EXPECT_EQ(0u, XStringEncoder::Encode("").Length());
    EXPECT_EQ(0u, XStringEncoder::Decode("").Length());
}

TEST(XStringEncoderTest, NibbleThreeVariesAndLoneCharacterDecodes)
{
    XSeedRandom(3);
    XString text("3333");  // 0x33: both nibbles are 3
    bool differ = false;
    XString first = XStringEncoder::Encode(text);
    // Two random encodings may match by chance, so up to ten are tried.
    for (int i = 0; i < 10 && !differ; ++i)
        differ = XStringEncoder::Encode(text) != first;
    EXPECT_TRUE(differ);

    XString t = XStringEncoder::Encode("A");  // 0x41
    XString lone(t.Get(), 1);
    XString decoded = XStringEncoder::Decode(lone);
    ASSERT_EQ(1u, decoded.Length());
    // The one character left stands for 4 and the absent low nibble counts as 0, hence 0x40.
    EXPECT_EQ(0x40, static_cast<unsigned char>(*decoded[0]));
}
