// The page title: its text at the top left and the rule over the last two
// rows, redrawn after a change.

#include "hhtitletext.h"

#include "xuitestsupport.h"

namespace {

class HHTitle : public XUITest {};

uint32_t PixelAt(int x, int y)
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> const screen = WCEDriver::Screen(width, height);
    return screen[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF;
}

uint32_t Rgb(uint32_t colorRef)  // COLORREF to 0xRRGGBB
{
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

}  // namespace

TEST_F(HHTitle, DrawsTheTitleAndItsRuleAtTheNextPaint)
{
    Item(1001, u"HHTITLETEXT_CLASS", 0, 0, 240, 20);
    auto* title = new HHTitleText(top, 1001);
    title->SetBounds(XUIRect(0, 0, 240, 20));
    title->SetText("Students");
    size_t const before = JournalSize();
    WCEDriver::RunUntilIdle();
    std::vector<Drawn> drawn = DrawnText(before);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "Students");
    EXPECT_EQ(drawn[0].x, 0);
    EXPECT_EQ(drawn[0].y, 0);
    uint32_t const frame = Rgb(GetSysColor(COLOR_WINDOWFRAME));
    uint32_t const window = Rgb(GetSysColor(COLOR_WINDOW));
    // The rule covers the last two rows, edge to edge, and nothing above them.
    for (int x : {0, 120, 239}) {
        EXPECT_EQ(PixelAt(x, kDialogTop + 19), frame) << x;
        EXPECT_EQ(PixelAt(x, kDialogTop + 18), frame) << x;
    }
    EXPECT_EQ(PixelAt(239, kDialogTop + 17), window);

    size_t const mark = JournalSize();
    title->SetText(XString("Staff"));
    EXPECT_EQ(JournalSize(), mark);  // nothing drawn until the paint
    WCEDriver::RunUntilIdle();
    drawn = DrawnText(mark);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "Staff");
    EXPECT_EQ(PixelAt(100, kDialogTop + 19), frame);
    EXPECT_STREQ(title->Title().Get(), "Staff");
}
