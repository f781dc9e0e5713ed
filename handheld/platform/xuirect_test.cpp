// Rectangle arithmetic.

#include <gtest/gtest.h>

#include "xuirect.h"

// Checks the rectangle operations against edges worked out by hand, with emphasis on shared edges,
// negative coordinates, truncation and empty sizes. The tests use plain values and do not depend
// on each other.
TEST(XUIRect, EdgesCentresAndSides)
{
    XUIRect const r(10, 20, 30, 40);
    EXPECT_TRUE(r.Contains(30, 40));  // right and bottom edges included
    EXPECT_TRUE(r.Contains(10, 20));
    EXPECT_FALSE(r.Contains(31, 25));
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.AtOrigin(), XUIRect(0, 0, 20, 20));

    XUIPoint const c = XUIRect(-3, -3, 0, 0).Center();  // arithmetic shift: -3 / 2 → -2
    EXPECT_EQ(c.x, -2);
    EXPECT_EQ(c.y, -2);

    EXPECT_EQ(r.OutsideSides(XUIRect(10, 40, 30, 50)), XUIRect::kBelow);
    // Outside on both axes, so two bits are set together.
    EXPECT_EQ(r.OutsideSides(XUIRect(0, 0, 5, 10)), XUIRect::kAbove | XUIRect::kLeftOf);
    EXPECT_EQ(r.OutsideSides(XUIRect(35, 25, 40, 30)), XUIRect::kRightOf);
    // Reaches past the right edge but starts inside it, so no side is reported.
    EXPECT_EQ(r.OutsideSides(XUIRect(25, 25, 40, 30)), 0u);
}

TEST(XUIRect, OffsetInflateIntersect)
{
    XUIRect r(0, 0, 10, 10);
    r.Offset(5, 5);
    // The offset gives 5 to 15 on both axes; growing by 2 and 1 then gives 3 to 17 and 4 to 16.
    r.Inflate(2, 1);
    EXPECT_EQ(r, XUIRect(3, 4, 17, 16));
    EXPECT_TRUE(r.Intersect(XUIRect(10, 0, 40, 10)));
    EXPECT_EQ(r, XUIRect(10, 4, 17, 10));
    EXPECT_FALSE(r.Intersect(XUIRect(100, 100, 110, 110)));
    EXPECT_TRUE(r.IsEmpty());
}

TEST(XUIRect, AlignKeepsTheSize)
{
    XUIRect const box(0, 0, 100, 50);
    struct Case {
        uint32_t flags;
        XUIRect expected;
    } const cases[] = {
        {0, XUIRect(40, 20, 60, 30)},
        {XUIRect::kAlignRight, XUIRect(80, 20, 100, 30)},
        {XUIRect::kAlignTop, XUIRect(40, 0, 60, 10)},
        {XUIRect::kAlignRight | XUIRect::kAlignBottom, XUIRect(80, 40, 100, 50)},
    };
    for (Case const& c : cases) {
        // A 20 x 10 rectangle far outside the box, so its old position cannot pass for an aligned
        // one.
        XUIRect r(500, 500, 520, 510);
        r.Align(box, c.flags);
        EXPECT_EQ(r, c.expected) << std::hex << c.flags;
    }
    XUIRect r(1, 1, 21, 11);
    r.CenterIn(box);
    EXPECT_EQ(r, XUIRect(40, 20, 60, 30));
}

TEST(XUIRect, ScaleToFitKeepsTheCornerAndTheAspect)
{
    XUIRect photo(5, 6, 5 + 300, 6 + 400);
    // The ratios are 100 / 300 and 100 / 400; the smaller, 0.25, gives 75 x 100.
    photo.ScaleToFit(XUIRect(0, 0, 100, 100));
    EXPECT_EQ(photo, XUIRect(5, 6, 5 + 75, 6 + 100));
    XUIRect small(0, 0, 3, 7);
    small.ScaleToFit(XUIRect(0, 0, 10, 10));  // grows: 10 / 7
    EXPECT_EQ(small, XUIRect(0, 0, 4, 10));   // 3 * 1.428... truncated
    XUIRect empty;
    empty.ScaleToFit(XUIRect(0, 0, 10, 10));
    EXPECT_TRUE(empty.IsEmpty());
}
