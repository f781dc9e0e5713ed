/*
 * Checks the scaling, cropping, centring and rounding of XRect on small cases worked by hand.
 */
#include "xrect.h"

#include <gtest/gtest.h>

namespace {
void ExpectRect(XRect const& r, double l, double t, double rt, double b)
{
    EXPECT_DOUBLE_EQ(l, r.left);
    EXPECT_DOUBLE_EQ(t, r.top);
    EXPECT_DOUBLE_EQ(rt, r.right);
    EXPECT_DOUBLE_EQ(b, r.bottom);
}
} // namespace

TEST(XRectTest, ScaleFitsTheBox)
{
    // 400 x 200 has the factors 0.25 and 0.5, and the smaller gives 100 x 50. 40 x 20 could grow
    // by 2.5 and does so only with enlarge.
    struct Case {
        double w, h;
        bool enlarge;
        double rw, rh;
    } cases[] = {
        {400, 200, false, 100, 50}, {40, 20, false, 40, 20}, {40, 20, true, 100, 50},
        {0, 50, false, 0, 50},      {0, 0, true, 0, 0},
    };
    for (auto const& c : cases) {
        // The corner at (10, 10) shows that Scale drops the old position.
        XRect r(10, 10, 10 + c.w, 10 + c.h);
        r.Scale(100, 100, c.enlarge);
        ExpectRect(r, 0, 0, c.rw, c.rh);
    }
}

TEST(XRectTest, CropCentreAndSizes)
{
    XRect r(0, 0, 200, 100);
    // Half the size leaves 100 and 50 to spare, and half of that goes in front: (50, 25).
    r.Crop(0.5, 0.5, 0.5);
    ExpectRect(r, 50, 25, 150, 75);
    XRect corner(30, 30, 230, 130);
    corner.Crop(0.5, 0, 1);  // relative to (0, 0), not to the old corner
    ExpectRect(corner, 0, 50, 100, 100);

    EXPECT_EQ(3, XRect(0, 0, 2.5, 0).WidthInt());
    EXPECT_EQ(2, XRect(0, 0, 0, 2.4).HeightInt());

    XRect inner(0, 0, 10, 20);
    // The centre moves from (5, 10) to (150, 200), an offset of (145, 190).
    inner.CenterInRect(XRect(100, 100, 200, 300));
    ExpectRect(inner, 145, 190, 155, 210);
    ExpectRect(inner.Absolute(), 0, 0, 10, 20);
    XPoint c = inner.Center();
    EXPECT_DOUBLE_EQ(150, c.x);
    EXPECT_DOUBLE_EQ(200, c.y);
}
