// The grid's layout: bars, row pages, paged and header-fit column widths,
// display titles, degenerate sizes and the scroll-bar list.

#include "xuigrid.h"

#include "xuigridtestsupport.h"
#include "xuiscrollbar.h"

namespace {

// Each test builds a source and then a grid over it, lets the pending messages run so that the
// layout happens in the paint, and compares widths, page sizes and bar visibility with pixel sums
// worked out from measured text. The grid reads its columns from the source, so columns and flags
// are set up before MakeGrid. Widths seen through the source's columns are the layout's results,
// not the character counts asked for.
class XUIGridLayout : public XUIGridTest {};

}  // namespace

TEST_F(XUIGridLayout, AVerticalBarAppearsWhenTheRowsDoNotFit)
{
    struct Case {
        bool header;
        int32_t rows;
        bool bar;
    };
    for (Case const c : {Case{false, 5, false}, Case{false, 6, true}, Case{true, 5, false}, Case{true, 6, true}}) {
        SCOPED_TRACE(std::string(c.header ? "header, " : "") + std::to_string(c.rows) + " rows");
        Restart(WCEProfile::Preset("pocketpc"));
        MakeSource(c.rows, {"Name"});
        // Measured first: the height follows the text height.
        grid = MakeGrid(c.header ? uint32_t(XUIGrid::kHeader) : 0u, 200, 100);
        int const h = H();
        // Five rows of h + 2 and 2 pixels more, plus h + 4 for a header. With h = 10 that is 62,
        // or 76 with the header, so five rows just fit and a sixth needs the bar.
        int const height = 2 + 5 * (h + 2) + (c.header ? h + 4 : 0);
        grid->SetBounds(XUIRect(0, 0, 200, height));
        WCEDriver::RunUntilIdle();
        // The page counts the rows that fit below the header; the header itself is counted in
        // fixed.
        EXPECT_EQ(grid->Rows().page, 5);
        EXPECT_EQ(grid->Rows().fixed, c.header ? 1 : 0);
        EXPECT_EQ(bool(IsWindowVisible(vbar)), c.bar);
        EXPECT_FALSE(IsWindowVisible(hbar));
        // The bar takes 13 pixels from the single column: 200 - 13 = 187.
        EXPECT_EQ(source->Column(0)->Width(), c.bar ? 187 : 200);
        if (c.bar) {
            // With a header the bar starts below it: for h = 10 at 1 + 10 + 4 = 15.
            EXPECT_EQ(grid->VerticalBarRect(), XUIRect(187, c.header ? 1 + h + 4 : 0, 200, height));
            RECT r;
            GetWindowRect(vbar, &r);
            EXPECT_EQ(r.left, 187);
            EXPECT_EQ(r.right, 200);
        }
    }
}

TEST_F(XUIGridLayout, PagedColumnsShareTheWidth)
{
    // Three columns of 20 characters are too wide for 200 pixels together, so two make a page and
    // each gets 200 / 2 = 100, the one off the page included.
    MakeSource(3, {"A", "B", "C"}, 20);
    MakeGrid(XUIGrid::kHeader, 200, 150);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(source->Column(i)->Width(), 100);
    EXPECT_EQ(grid->Columns().page, 2);
    EXPECT_TRUE(IsWindowVisible(hbar));
    EXPECT_FALSE(IsWindowVisible(vbar));

    Focus();
    grid->SetCurrentCell(1, 1, true);
    WCEDriver::Key(VK_RIGHT);
    EXPECT_EQ(grid->CurrentColumn(), 2);
    // Column 2 is outside the first page of columns 0 and 1, so moving to it scrolls by one. That
    // is the last position, 3 - 2 = 1, and the line scroll below must stay there.
    EXPECT_EQ(grid->Columns().position, 1);
    Scroll(hbar, SB_LINERIGHT);
    EXPECT_EQ(grid->Columns().position, 1);
}

TEST_F(XUIGridLayout, FrozenColumnsTakeTheRemainder)
{
    XUIGridSource& s = MakeSource(3, {});
    new XUIColumn(&s, "F", 4, XUIColumn::kFrozen);
    for (char const* title : {"a", "b", "c"})
        new XUIColumn(&s, title, 2, 0);
    MakeGrid(XUIGrid::kHeader, 200, 150);
    int32_t const w = grid->TextWidth("W", 1);
    // The wider of four characters plus 4 and the title plus 10. With w = 11 and a narrow title f
    // is 48: the other 152 pixels give three columns 50 each, and the 2 left over make the frozen
    // one 50, 200 in all.
    int32_t const f = std::max(4 * w + 4, grid->TextWidth("F", -1) + 10);
    ASSERT_LT(3 * (2 * w + 4), 200 - f) << "the scrolling columns fit";
    EXPECT_EQ(grid->Columns().fixed, 1);
    EXPECT_EQ(grid->Columns().page, 3);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(s.Column(i)->Width(), (200 - f) / 3);
    EXPECT_EQ(s.Column(0)->Width(), f + (200 - f) % 3);
    EXPECT_FALSE(IsWindowVisible(hbar));
}

TEST_F(XUIGridLayout, HeaderFitColumnsTakeTheirTitlesWidths)
{
    XUIGridSource& s = MakeSource(3, {});
    new XUIColumn(&s, "ID", 0, XUIColumn::kKeepWidth);
    new XUIColumn(&s, "Name", 0, 0);
    (new XUIColumn(&s, "Hidden", 0, 0))->SetVisible(false);
    // A width set by hand shows that the layout itself zeroes a hidden column.
    s.Column(2)->SetWidth(40);
    MakeGrid(XUIGrid::kHeader | XUIGrid::kHeaderFit, 200, 150);
    EXPECT_EQ(s.Column(2)->Width(), 0);
    int32_t const id = grid->TextWidth("ID", -1);
    EXPECT_EQ(s.Column(0)->Width(), id + 10);
    // The column without kKeepWidth takes what is left: 200 - (id + 10).
    EXPECT_EQ(s.Column(1)->Width(), 190 - id);
    EXPECT_STREQ(s.Column(1)->CurrentField()->DisplayTitle().Get(), "Name");
    EXPECT_EQ(s.Column(0)->PreferredHeaderWidth(), id + 10);
    EXPECT_FALSE(IsWindowVisible(vbar));
    EXPECT_FALSE(IsWindowVisible(hbar));

}

TEST_F(XUIGridLayout, DisplayTitlesAreCutToTheColumn)
{
    MakeSource(3, {"Telephone Number", "ID"}, 2);
    MakeGrid(XUIGrid::kHeader, 100, 150);
    // Capped at half the width, the long title is cut from its end.
    XUIColumn const* column = source->Column(0);
    EXPECT_EQ(column->Width(), 50);
    XString const& title = column->CurrentField()->DisplayTitle();
    EXPECT_GT(title.Length(), 0u);
    EXPECT_LT(title.Length(), 16u);
    // A match at position 0 means the shown title is a prefix of the full one.
    EXPECT_EQ(std::string("Telephone Number").rfind(title.Get(), 0), 0u);
    EXPECT_LE(grid->TextWidth(title.Get(), -1), 50 - 10);
    // One character more would overrun the 40 pixels inside the padding, so the cut is the longest
    // that fits.
    EXPECT_GT(grid->TextWidth("Telephone Number", int32_t(title.Length()) + 1), 50 - 10);
    // No room at all: "".
    grid->SetBounds(XUIRect(0, 0, 16, 150));
    WCEDriver::RunUntilIdle();
    EXPECT_STREQ(column->CurrentField()->DisplayTitle().Get(), "");
}

TEST_F(XUIGridLayout, DegenerateSizesEnd)
{
    MakeSource(20, {"A", "B"}, 20);
    // Narrower than its bar: no column page, no negative widths.
    MakeGrid(XUIGrid::kHeader, 10, 40);
    // The width of 10 is less than the 13 of the bar, which leaves nothing for columns.
    EXPECT_EQ(grid->Columns().page, 0);
    EXPECT_GE(grid->Rows().page, 0);
    EXPECT_EQ(source->Column(0)->Width(), 0);
    // These steps have no expectation of their own: they must return although a page holds no
    // columns.
    WCEDriver::Key(VK_DOWN);
    Scroll(vbar, SB_PAGEDOWN);
    WCEDriver::RunUntilIdle();

    // Empty bounds: nothing is laid out, and the next paint tries again.
    grid->SetBounds(XUIRect());
    grid->Invalidate(0);
    EXPECT_TRUE(grid->LayoutDirty());
    grid->SetBounds(XUIRect(0, 0, 200, 100));
    WCEDriver::RunUntilIdle();
    // The flag clears only once the bounds have an area and the messages have run.
    EXPECT_FALSE(grid->LayoutDirty());
    EXPECT_GT(grid->Columns().page, 0);
}

TEST_F(XUIGridLayout, WithoutSourceOnlyTheFrameIsDrawn)
{
    MakeSource(3, {"Name"});
    size_t const skip = JournalSize();
    // Built by hand because MakeGrid would bind the source; the bar ids are 0.
    gridItem = Item(kGridId, u"XUIGRID_CLASS", 0, 0, 100, 50);
    grid = new XUIGrid(top, kGridId, 0, 0, 0);
    grid->SetBounds(XUIRect(0, 0, 100, 50));
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Texts(skip).empty());
    EXPECT_EQ(grid->Rows().count, 0);
    grid->SetCurrentCellClamped(1, 0, true);
    // With no rows to clamp to, the current cell stays at -1, -1.
    EXPECT_EQ(grid->CurrentRow(), -1);
    EXPECT_EQ(grid->CurrentColumn(), -1);
}

TEST_F(XUIGridLayout, BarsLeaveTheScrollBarListWithTheGrid)
{
    MakeSource(3, {"Name"});
    MakeGrid(0, 100, 50);
    EXPECT_EQ(top->ScrollBars().Count(), 2u);
    delete grid;
    grid = nullptr;
    EXPECT_EQ(top->ScrollBars().Count(), 0u);
    // The native bar outlives its wrapper, so RouteScrollBars finds none and hands the report
    // below to the dialog's own procedure.
    EXPECT_EQ(XUIWindow::FromHandle(vbar), nullptr);
    // A report of the orphaned bar reaches no one.
    Scroll(vbar, SB_LINEDOWN);
}
