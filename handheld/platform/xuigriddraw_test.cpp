// The grid's drawing: only the shown rows are fetched, in one run; moves
// inside the page redraw two cells; scrolls repaint what moved; notices
// replace the rows.

#include <algorithm>

#include "xuigrid.h"
#include "xuigridtestsupport.h"

namespace {

class XUIGridDraw : public XUIGridTest {
protected:
    static bool Has(std::vector<std::string> const& texts, std::string const& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static bool HasColumn(std::vector<std::string> const& texts, std::string const& suffix)
    {
        return std::any_of(texts.begin(), texts.end(), [&](std::string const& t) {
            return t.size() > suffix.size() && t[0] == 'r' && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
    }
};

}  // namespace

TEST_F(XUIGridDraw, PaintsFetchOnlyTheShownRows)
{
    XUIGridSource& s = MakeFrozenSource(4000);
    MakeGrid(XUIGrid::kHeader, 240, 100);
    int const h = H();
    grid->SetBounds(XUIRect(0, 0, 240, 2 + (h + 4) + 5 * (h + 2) + 13));
    s.ClearCounts();
    size_t skip = JournalSize();
    WCEDriver::RunUntilIdle();
    ASSERT_EQ(grid->Rows().page, 5);
    ASSERT_TRUE(IsWindowVisible(hbar));
    // The first paint: one run over rows 0-4; the layout fetched nothing.
    EXPECT_EQ(s.runs, 1);
    EXPECT_EQ(s.fetched, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(Has(Texts(skip), "r4c0"));

    Focus();
    grid->SetCurrentCell(1, 1, true);
    s.ClearCounts();
    skip = JournalSize();
    WCEDriver::Key(VK_DOWN);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_EQ(Texts(skip), (std::vector<std::string>{"r0c1", "r1c1"}));  // two cells, no paint
    EXPECT_EQ(s.fetched, (std::vector<int32_t>{0, 1}));

    s.ClearCounts();
    skip = JournalSize();
    Scroll(vbar, SB_PAGEDOWN);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(s.runs, 1);
    EXPECT_EQ(s.fetched, (std::vector<int32_t>{5, 6, 7, 8, 9}));
    std::vector<std::string> texts = Texts(skip);
    EXPECT_FALSE(Has(texts, "A"));  // no header
    EXPECT_TRUE(Has(texts, "r5c0"));

    skip = JournalSize();
    Scroll(hbar, SB_LINERIGHT);
    WCEDriver::RunUntilIdle();
    texts = Texts(skip);
    EXPECT_TRUE(Has(texts, "F"));                     // the header
    EXPECT_TRUE(HasColumn(texts, "c" + std::to_string(1 + grid->Columns().position)));
    EXPECT_FALSE(HasColumn(texts, "c0"));             // no frozen data cell
}

TEST_F(XUIGridDraw, NoticesReplaceTheRows)
{
    MakeSource(3, {"Name"});
    XUIPendingNotice() = "No matches.";
    size_t skip = JournalSize();
    MakeGrid(XUIGrid::kHeader, 200, 100);
    std::vector<std::string> texts = Texts(skip);
    EXPECT_TRUE(Has(texts, "No matches."));
    EXPECT_TRUE(Has(texts, "Name"));  // the header stays
    EXPECT_FALSE(Has(texts, "r0c0"));
    EXPECT_FALSE(grid->SetCurrentCell(1, 0, true));  // no data row while it is shown
    WCEDriver::RunUntilIdle();

    // A tap's release clears it and posts nothing; the next paint has rows.
    Received().clear();
    skip = JournalSize();
    WCEDriver::Tap(20, kDialogTop + grid->DataRect().top + 2);
    EXPECT_STREQ(XUIPendingNotice().Get(), "");
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Received().empty());
    texts = Texts(skip);
    EXPECT_TRUE(Has(texts, "r0c0"));
    EXPECT_FALSE(Has(texts, "No matches."));

    // The source's message shows the same way.
    source->SetMessage("Nothing here.");
    skip = JournalSize();
    grid->Invalidate(0);
    WCEDriver::RunUntilIdle();
    texts = Texts(skip);
    EXPECT_TRUE(Has(texts, "Nothing here."));
    EXPECT_FALSE(Has(texts, "r0c0"));
    WCEDriver::Tap(20, kDialogTop + grid->DataRect().top + 2);
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Received().empty());
}

TEST_F(XUIGridDraw, TheSortMarkShowsTheDirection)
{
    MakeSource(3, {"Name", "Age"});
    source->Sorting().SetField("Age");
    for (bool const descending : {true, false}) {
        SCOPED_TRACE(descending);
        source->Sorting().SetDescending(descending);
        if (grid == nullptr)
            MakeGrid(XUIGrid::kHeader, 200, 100);
        grid->Invalidate(0);
        WCEDriver::RunUntilIdle();
        XUIRect cell;
        ASSERT_TRUE(grid->CellRect(0, 1, cell));
        int width = 0;
        int height = 0;
        std::vector<uint32_t> const screen = WCEDriver::Screen(width, height);
        auto pixel = [&](int x, int y) { return screen[size_t((kDialogTop + y) * width + x)] & 0xFFFFFF; };
        // A 3 x 3 square 3 pixels inside the right edge: 2 below the top
        // when descending, 3 above the bottom when ascending.
        int const x = grid->HeaderRect().right - 3 - 2;
        uint32_t const top = pixel(x, cell.top + 2 + 1);
        uint32_t const bottom = pixel(x, cell.bottom - 3 - 2);
        uint32_t const text = GetSysColor(COLOR_BTNTEXT);
        EXPECT_EQ(top == RGB(GetBValue(text), GetGValue(text), GetRValue(text)), descending);
        EXPECT_EQ(bottom == RGB(GetBValue(text), GetGValue(text), GetRValue(text)), !descending);
        // Not on the other column.
        XUIRect first;
        grid->CellRect(0, 0, first);
        EXPECT_NE(pixel(first.right - 3 - 2, first.top + 3), RGB(GetBValue(text), GetGValue(text), GetRValue(text)));
    }
}
