// The scroll axis: visibility, the page moves and their limits.

#include "xuiscrollaxis.h"

#include <gtest/gtest.h>

namespace {

XUIScrollAxis Axis(int32_t fixed, int32_t count, int32_t page, int32_t position, int32_t current)
{
    XUIScrollAxis axis;
    axis.fixed = fixed;
    axis.count = count;
    axis.page = page;
    axis.position = position;
    axis.current = current;
    return axis;
}

}  // namespace

TEST(XUIScrollAxis, VisibleAndCurrentItems)
{
    XUIScrollAxis const axis = Axis(1, 20, 5, 3, 5);
    EXPECT_TRUE(axis.IsVisible(0));   // fixed
    EXPECT_FALSE(axis.IsVisible(3));  // scrolled away
    EXPECT_TRUE(axis.IsVisible(4));
    EXPECT_TRUE(axis.IsVisible(8));
    EXPECT_FALSE(axis.IsVisible(9));
    EXPECT_FALSE(axis.IsVisible(-1));
    EXPECT_FALSE(Axis(0, 3, 5, 0, -1).IsVisible(3));  // past the last item, inside the page
    // Shown index 2 is item 2 + position.
    EXPECT_TRUE(axis.IsCurrent(2));
    EXPECT_FALSE(axis.IsCurrent(5));
    EXPECT_TRUE(Axis(1, 20, 5, 3, 0).IsCurrent(0));
}

TEST(XUIScrollAxis, ScrollToShow)
{
    struct Case {
        int32_t fixed, count, page, position, current, item;
        bool keepMiddle;
        int32_t expected;
    };
    Case const cases[] = {
        {0, 20, 5, 0, 4, 5, false, 1},     // after the page: the last shown
        {0, 20, 5, 6, 6, 5, false, 5},     // before it: the first shown
        {0, 20, 5, 0, 1, 3, false, 0},     // shown: stays
        {1, 20, 5, 7, -1, 0, false, 7},    // a fixed item needs no scroll
        {0, 4, 5, 0, 0, 3, false, 0},      // everything fits
        {0, 20, 5, 0, 1, 2, true, 0},      // middle not reached yet
        {0, 20, 5, 0, 2, 3, true, 1},      // current in the middle: kept there
        {0, 20, 5, 13, 15, 16, true, 14},  // and near the end limited
        {0, 20, 5, 15, 17, 18, true, 15},
        {0, 20, 5, 0, -1, 7, false, 3},    // none current: by the page
    };
    for (Case const& c : cases) {
        XUIScrollAxis const axis = Axis(c.fixed, c.count, c.page, c.position, c.current);
        EXPECT_EQ(axis.ScrollToShow(c.item, c.keepMiddle), c.expected)
            << "position " << c.position << " current " << c.current << " item " << c.item;
    }
}

TEST(XUIScrollAxis, PagesStayWithinTheItems)
{
    EXPECT_EQ(Axis(0, 20, 5, 1, -1).PageDownTarget(), 6);
    EXPECT_EQ(Axis(0, 20, 5, 12, -1).PageDownTarget(), 15);  // less than two pages left
    EXPECT_EQ(Axis(0, 20, 5, 15, -1).PageDownTarget(), 15);  // the last page
    EXPECT_EQ(Axis(0, 3, 5, 0, -1).PageDownTarget(), 0);
    EXPECT_EQ(Axis(0, 20, 0, 4, -1).PageDownTarget(), 4);    // no page: no move
    EXPECT_EQ(Axis(0, 20, 5, 3, -1).PageUpTarget(), 0);
    XUIScrollAxis const axis = Axis(0, 20, 5, 0, -1);
    EXPECT_EQ(axis.MaxPosition(), 15);
    EXPECT_EQ(axis.ClampPosition(-3), 0);
    EXPECT_EQ(axis.ClampPosition(100), 15);
    EXPECT_EQ(Axis(0, 2, 5, 0, -1).ClampPosition(1), 0);
}

TEST(XUIScrollAxis, ClampCurrent)
{
    XUIScrollAxis axis = Axis(1, 8, 5, 0, 15);  // the rows shrank under it
    axis.ClampCurrent();
    EXPECT_EQ(axis.current, 0);
    axis = Axis(1, 8, 5, 0, 3);
    axis.ClampCurrent();
    EXPECT_EQ(axis.current, 3);
    axis = Axis(0, 0, 5, 0, 2);
    axis.ClampCurrent();
    EXPECT_EQ(axis.current, -1);
    axis = Axis(0, 8, 5, 0, -1);  // none stays none
    axis.ClampCurrent();
    EXPECT_EQ(axis.current, -1);
}
