// The scrolling control, through the grid: keys, the page moves, scroll-bar
// reports and their limits, focus placement and how scrolls repaint.

#include "xuiscrollingcontrol.h"

#include "xuigridtestsupport.h"

namespace {

class XUIScrolling : public XUIGridTest {
protected:
    // 20 rows in one column, five to a page; header or not.
    void MakeTwentyRows(uint32_t flags)
    {
        MakeSource(20, {"Name"});
        MakeGrid(flags, 200, 100);
        int const h = H();
        grid->SetBounds(XUIRect(0, 0, 200, 2 + 5 * (h + 2) + ((flags & XUIGrid::kHeader) ? h + 4 : 0)));
        WCEDriver::RunUntilIdle();
        ASSERT_EQ(grid->Rows().page, 5);
        Focus();
    }
    void Keys(int key, int times)
    {
        for (int i = 0; i < times; ++i)
            WCEDriver::Key(key);
        WCEDriver::RunUntilIdle();
    }
};

}  // namespace

TEST_F(XUIScrolling, KeysMoveTheCurrentRowAndPage)
{
    MakeTwentyRows(0);
    grid->SetCurrentCell(4, 0, true);
    Keys(VK_DOWN, 1);
    EXPECT_EQ(grid->CurrentRow(), 5);
    EXPECT_EQ(grid->Rows().position, 1);
    // Page down scrolls the current row out of view: none is current.
    Keys(VK_NEXT, 1);
    EXPECT_EQ(grid->Rows().position, 6);
    EXPECT_EQ(grid->CurrentRow(), -1);
    // Down with none current takes the row below the page.
    Keys(VK_DOWN, 1);
    EXPECT_EQ(grid->CurrentRow(), 11);
    EXPECT_EQ(grid->Rows().position, 7);
    Keys(VK_PRIOR, 1);
    EXPECT_EQ(grid->Rows().position, 2);
    Keys(VK_NEXT, 3);  // 7, 12, then 15: less than two pages were left
    EXPECT_EQ(grid->Rows().position, 15);
    Keys(VK_NEXT, 1);
    EXPECT_EQ(grid->Rows().position, 15);
    // Up at row 0 does nothing; the key is still the grid's.
    grid->SetCurrentCell(0, 0, true);
    Received().clear();
    Keys(VK_UP, 1);
    EXPECT_EQ(grid->CurrentRow(), 0);
    EXPECT_EQ(grid->Rows().position, 0);
    EXPECT_TRUE(Received().empty());
}

TEST_F(XUIScrolling, TheMiddleFlagKeepsTheCurrentRowCentred)
{
    struct Case {
        uint32_t flags;
        int32_t atTen;
    };
    for (Case const c : {Case{0, 6}, Case{XUIScrollingControl::kKeepMiddle, 8}}) {
        SCOPED_TRACE(c.flags);
        Restart(WCEProfile::Preset("pocketpc"));
        MakeTwentyRows(c.flags);
        grid->SetCurrentCell(0, 0, true);
        Keys(VK_DOWN, 10);
        EXPECT_EQ(grid->CurrentRow(), 10);
        EXPECT_EQ(grid->Rows().position, c.atTen);
        Keys(VK_DOWN, 9);
        EXPECT_EQ(grid->CurrentRow(), 19);
        EXPECT_EQ(grid->Rows().position, 15);
        Keys(VK_DOWN, 1);
        EXPECT_EQ(grid->CurrentRow(), 19);
    }
}

TEST_F(XUIScrolling, ScrollBarReportsStayWithinTheRows)
{
    MakeTwentyRows(0);
    struct Step {
        int code;
        int thumb;
        int32_t position;
    };
    Step const steps[] = {
        {SB_LINEDOWN, 0, 1},   {SB_THUMBTRACK, 100, 15}, {SB_LINEDOWN, 0, 15}, {SB_PAGEDOWN, 0, 15},
        {SB_THUMBPOSITION, 3, 3}, {SB_BOTTOM, 0, 4},     {SB_PAGEUP, 0, 0},    {SB_LINEUP, 0, 0},
        {SB_TOP, 0, 0},        {SB_PAGEDOWN, 0, 5},      {SB_ENDSCROLL, 0, 5},
    };
    for (Step const& s : steps) {
        Scroll(vbar, s.code, s.thumb);
        EXPECT_EQ(grid->Rows().position, s.position) << "code " << s.code;
        WCEDriver::RunUntilIdle();
    }
    // A step that moves nothing repaints nothing.
    Scroll(vbar, SB_THUMBTRACK, 0);
    WCEDriver::RunUntilIdle();
    source->ClearCounts();
    Scroll(vbar, SB_LINEUP);
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(source->fetched.empty());
    // The bar shows the range, page and position; a tap on its lower arrow
    // reaches the grid through the dialog.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(vbar, SB_CTL, &info);
    EXPECT_EQ(info.nMax, 19);
    EXPECT_EQ(info.nPage, 5u);
    EXPECT_EQ(info.nPos, 0);
    RECT bar;
    GetWindowRect(vbar, &bar);
    WCEDriver::Tap((bar.left + bar.right) / 2, bar.bottom - 3);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(grid->Rows().position, 1);
    // The other axis's bar reports are not the rows'.
    EXPECT_FALSE(grid->OnScroll(nullptr, SB_LINEDOWN, 0));
}

TEST_F(XUIScrolling, FocusByKeyPlacesTheCurrentCell)
{
    MakeSource(20, {"A", "B", "C"}, 20);
    MakeGrid(XUIGrid::kHeader, 200, 100);
    XUIWindow other(top, 0, XUIWindow::kNoFocus);
    Scroll(vbar, SB_THUMBPOSITION, 4);
    struct Case {
        int32_t command;
        int32_t row;
        int32_t column;
    };
    int32_t const lastRow = grid->Rows().fixed + 4 + grid->Rows().page - 1;
    for (Case const c : {Case{XUIKeyEvent::kUp, lastRow, 0}, Case{XUIKeyEvent::kDown, 0, 0},
                         Case{XUIKeyEvent::kLeft, 0, 1}, Case{XUIKeyEvent::kRight, 0, 0}}) {
        grid->SetCurrentCell(-1, -1, false);
        grid->Focus(false);
        grid->Focus(true, &other, c.command);
        EXPECT_EQ(grid->CurrentRow(), c.row) << c.command;
        EXPECT_EQ(grid->CurrentColumn(), c.column) << c.command;
    }
}

TEST_F(XUIScrolling, ScrollsBeforeOnePaintAddUp)
{
    MakeFrozenSource(40);
    MakeGrid(XUIGrid::kHeader, 200, 120);
    ASSERT_TRUE(IsWindowVisible(hbar));
    // Rows, then columns: the paint draws both, frozen cells included.
    Scroll(vbar, SB_LINEDOWN);
    Scroll(hbar, SB_LINERIGHT);
    EXPECT_EQ(grid->PendingFlags() & 0x6, 0x6u);
    size_t const skip = JournalSize();
    WCEDriver::RunUntilIdle();
    std::vector<std::string> const texts = Texts(skip);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "r1c0"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "F"), texts.end());
    // Any other invalidation makes the due paint whole, whatever follows.
    Scroll(vbar, SB_LINEDOWN);
    grid->Invalidate(0);
    Scroll(vbar, SB_LINEDOWN);
    EXPECT_EQ(grid->PendingFlags() & 0x6, 0u);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(grid->PendingFlags(), 0u);
}

TEST_F(XUIScrolling, AReloadKeepsOnlyAShownCurrentRow)
{
    MakeTwentyRows(XUIGrid::kHeader);
    grid->SetCurrentCell(15, 0, true);
    EXPECT_GT(grid->Rows().position, 0);
    source->rows = 8;
    source->Reset();
    grid->Invalidate(0);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(grid->Rows().count, 8);
    EXPECT_EQ(grid->Rows().position, 0);
    EXPECT_EQ(grid->CurrentRow(), 0);  // the header row
    grid->SetCurrentCell(3, 0, true);
    source->Reset();
    grid->Invalidate(0);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(grid->CurrentRow(), 3);
    // A row count that changes without a reload lays out too.
    source->rows = 2;
    grid->Invalidate(0);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(grid->Rows().count, 2);
    EXPECT_EQ(grid->CurrentRow(), 0);
}
