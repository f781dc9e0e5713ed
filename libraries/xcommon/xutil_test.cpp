/*
 * Checks the two-word arithmetic at its carry, borrow and saturation edges, the small helpers, and
 * the pointer stack XStack.
 */
#include "xutil.h"

#include <gtest/gtest.h>

#include <ctime>

#include "xstack.h"

TEST(XUtilTest, TwoWordArithmetic)
{
    uint32_t low = 0xFFFFFFFFu, high = 0;
    XAddDWORDs(low, high, 1, 0);
    EXPECT_EQ(0u, low);
    EXPECT_EQ(1u, high);
    XSubtractDWORDs(low, high, 1, 0);
    EXPECT_EQ(0xFFFFFFFFu, low);
    EXPECT_EQ(0u, high);

    low = 1;
    high = 0xFFFFFFFEu;
    XAddDWORDs(low, high, 0xFFFFFFFFu, 5);  // carry plus overflow: saturates
    EXPECT_EQ(0u, low);
    EXPECT_EQ(0xFFFFFFFFu, high);
}

TEST(XUtilTest, SmallHelpers)
{
    EXPECT_EQ(20u, XTranslateRingBufferOffset(90, 10, 100));
    EXPECT_EQ(5u, XTranslateRingBufferOffset(10, 15, 100));

    // Elements of one array have ascending addresses, so the expected order is certain.
    int a[2];
    EXPECT_EQ(-1, XCompareVoids(&a[0], &a[1]));
    EXPECT_EQ(1, XCompareVoids(&a[1], &a[0]));
    EXPECT_EQ(0, XCompareVoids(&a[0], &a[0]));

    XSeedRandom(9);
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(XRandom(3), 3u);
    // Dividing by 1 leaves 0 as the only remainder.
    EXPECT_EQ(0u, XRandom(1));

    // 1 January 2001 is the epoch of the tick counter.
    int64_t expected = static_cast<int64_t>(std::time(nullptr)) - 978307200;
    // The two clock readings may fall in different seconds, hence the tolerance.
    EXPECT_NEAR(double(expected), double(XTickCount()), 2.0);
}

TEST(XStackTest, PushPop)
{
    int a, b;
    XStack s;
    EXPECT_EQ(nullptr, s.Current());
    s.Push(&a);
    s.Push(&b);
    EXPECT_EQ(2u, s.Count());
    // Nth counts from the bottom, while Current and Pop take the newest.
    EXPECT_EQ(&a, s.Nth(0));
    EXPECT_EQ(&b, s.Current());
    EXPECT_EQ(&b, s.Pop());
    EXPECT_EQ(&a, s.Pop());
    EXPECT_EQ(nullptr, s.Pop());
    EXPECT_EQ(0u, s.Count());
}
