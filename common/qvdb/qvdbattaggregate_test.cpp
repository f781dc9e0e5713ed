#include "qvdbattaggregate.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sized(Bytes const& old, uint32_t count)
{
    return QVDBAttAggregate::Resized(old.data(), static_cast<uint32_t>(old.size()), count);
}

uint32_t Count(Bytes const& b)
{
    return QVDBAttAggregate::MeetingCount(b.data(), static_cast<uint32_t>(b.size()));
}

uint32_t Code(Bytes const& b, uint32_t i)
{
    return QVDBAttAggregate::Meeting(b.data(), static_cast<uint32_t>(b.size()), i);
}

TEST(QVDBAttAggregate, CountAndCodesAsLiteralBytes)
{
    Bytes b = Sized({}, 5);
    EXPECT_EQ((Bytes{0x00, 0x05, 0x00, 0x00}), b);
    EXPECT_EQ(5u, Count(b));

    // Meeting 2 takes bits 22-24: the top two bits of byte 2 and bit 0 of byte 3.
    EXPECT_TRUE(QVDBAttAggregate::SetMeeting(b, 2, 7));
    EXPECT_EQ((Bytes{0x00, 0x05, 0xC0, 0x01}), b);
    EXPECT_EQ(7u, Code(b, 2));
    EXPECT_EQ(0u, Code(b, 1));
    EXPECT_EQ(0u, Code(b, 3));

    // Only the low three bits of a code are kept; writing over a code clears
    // its old bits in both bytes and leaves the neighbours alone.
    EXPECT_TRUE(QVDBAttAggregate::SetMeeting(b, 1, 0xFD));
    EXPECT_TRUE(QVDBAttAggregate::SetMeeting(b, 2, 2));
    EXPECT_EQ((Bytes{0x00, 0x05, 0xA8, 0x00}), b);
    EXPECT_EQ(5u, Code(b, 1));
    EXPECT_EQ(2u, Code(b, 2));

    Bytes big = Sized({}, 300);
    EXPECT_EQ(115u, big.size());
    EXPECT_EQ(0x01, big[0]);
    EXPECT_EQ(0x2C, big[1]);
    EXPECT_EQ(300u, Count(big));
}

TEST(QVDBAttAggregate, EveryMeetingReadsBackWhatWasWritten)
{
    Bytes b = Sized({}, 20);
    for (uint32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(QVDBAttAggregate::SetMeeting(b, i, (i * 5 + 3) % 8));
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ((i * 5 + 3) % 8, Code(b, i)) << i;
    EXPECT_EQ(20u, Count(b));
}

TEST(QVDBAttAggregate, ResizingKeepsCodesAndCutsTheRest)
{
    Bytes b = Sized({}, 10);
    ASSERT_EQ(6u, b.size());
    for (uint32_t i = 0; i < 10; ++i)
        QVDBAttAggregate::SetMeeting(b, i, 7);

    Bytes shrunk = Sized(b, 2);
    ASSERT_EQ(3u, shrunk.size());
    EXPECT_EQ(2u, Count(shrunk));
    EXPECT_EQ(7u, Code(shrunk, 0));
    EXPECT_EQ(7u, Code(shrunk, 1));

    // Growing keeps the old bytes, including the bits that lie past the old
    // count, and zeroes the new ones: meeting 2 kept the two bits it had in
    // byte 2 and lost the one that was cut with byte 3.
    Bytes grown = Sized(shrunk, 8);
    EXPECT_EQ((Bytes{0x00, 0x08, 0xFF, 0x00, 0x00}), grown);
    EXPECT_EQ(3u, Code(grown, 2));
    EXPECT_EQ(0u, Code(grown, 3));
}

TEST(QVDBAttAggregate, EdgesOfTheCount)
{
    EXPECT_EQ(0u, QVDBAttAggregate::MeetingCount(nullptr, 0));
    uint8_t const one = 0x12;
    EXPECT_EQ(0u, QVDBAttAggregate::MeetingCount(&one, 1));
    EXPECT_EQ((Bytes{0x00, 0x00}), Sized({}, 0));

    // A meeting at or past the count has no room: nothing changes.
    Bytes b = Sized({}, 5);
    Bytes const before = b;
    EXPECT_FALSE(QVDBAttAggregate::SetMeeting(b, 5, 7));
    EXPECT_FALSE(QVDBAttAggregate::SetMeeting(b, 1000000, 7));
    EXPECT_EQ(before, b);
    Bytes empty;
    EXPECT_FALSE(QVDBAttAggregate::SetMeeting(empty, 0, 1));
    EXPECT_TRUE(empty.empty());

    // The count field has 16 bits: a larger count is capped so that the
    // stored count and the content length agree.
    Bytes max = Sized({}, 70000);
    EXPECT_EQ(0xFFFFu, Count(max));
    EXPECT_EQ(QVDBAttAggregate::ContentSize(0xFFFF), max.size());
    EXPECT_TRUE(QVDBAttAggregate::SetMeeting(max, 0xFFFE, 5));
    EXPECT_EQ(5u, Code(max, 0xFFFE));
}

} // namespace
