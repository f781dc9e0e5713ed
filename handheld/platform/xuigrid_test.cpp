// The grid's taps, activation and field chooser.

#include "xuigrid.h"

#include "xuigridtestsupport.h"
#include "xuilistbox.h"

namespace {

// Drives a live grid with simulated taps and keys, then checks the current cell, the chooser's
// list and the notices that come out. The chooser tests build a three-row grid and a list box,
// hand the list to the grid and clear the recorded messages, so that only their own input is
// counted. RunUntilIdle follows the input before results are checked. Rows here are grid rows:
// with a header, row 0 is the header and data row 2 is row 3.
class XUIGridInput : public XUIGridTest {
protected:
    static constexpr int kListId = 1010;

    // Three rows; column 0 offers "Last Name" and "First Name".
    void MakeChooserGrid(uint32_t flags)
    {
        XUIGridSource& s = MakeSource(3, {"Last Name", "Age"});
        // The second field makes a tap on this column's header open the list; "Age" keeps one
        // field and answers with a plain notice.
        new XUIColumnField(s.Column(0), "First Name");
        MakeGrid(flags, 200, 150);
        CreateWindow(u"LISTBOX", u"", WS_CHILD | LBS_NOTIFY, 0, 0, 100, 50, dialog,
                     reinterpret_cast<HMENU>(intptr_t(kListId)), kInstance, nullptr);
        list = new XUIListBox(top, kListId);
        grid->SetPopupList(list);
        Received().clear();
    }

    // Taps the centre of a cell (screen coordinates).
    void TapCell(int32_t row, int32_t column)
    {
        XUIRect rect;
        // A cell that is not shown fails here and is not tapped; ASSERT leaves only this helper,
        // so the calling test goes on.
        ASSERT_TRUE(grid->CellRect(row, column, rect));
        XUIPoint const centre = rect.Center();
        WCEDriver::Tap(centre.x, kDialogTop + centre.y);
        WCEDriver::RunUntilIdle();
    }

    XUIListBox* list = nullptr;
};

void ExpectNotice(XUINotifyData const& n, int32_t row, int32_t column, void* data)
{
    EXPECT_EQ(n.controlId, 1001);
    EXPECT_EQ(n.row, row);
    EXPECT_EQ(n.column, column);
    EXPECT_EQ(n.data, data);
}

}  // namespace

TEST_F(XUIGridInput, TheHeaderFieldChooser)
{
    MakeChooserGrid(XUIGrid::kHeader);
    XUIColumn* column = source->Column(0);
    TapCell(0, 0);
    ASSERT_TRUE(list->IsOpen());
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(list->Count(), 2);
    XUIRect header;
    grid->CellRect(0, 0, header);
    EXPECT_EQ(list->Bounds().top, header.bottom);  // under the header cell
    EXPECT_TRUE(Notices().empty());

    // Opening the list posted nothing. Down moves from entry 0 to 1, and only Return changes the
    // field and posts the notice.
    WCEDriver::Key(VK_DOWN);
    WCEDriver::Key(VK_RETURN);
    WCEDriver::RunUntilIdle();
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(column->CurrentFieldIndex(), 1);
    ASSERT_EQ(Notices().size(), 1u);
    ExpectNotice(Notices()[0], 0, 0, column);

    // A single-field header is a plain notice of row 0.
    Received().clear();
    TapCell(0, 1);
    EXPECT_FALSE(list->IsOpen());
    ASSERT_EQ(Notices().size(), 1u);
    ExpectNotice(Notices()[0], 0, 1, source->Column(1));
}

TEST_F(XUIGridInput, TapsAndTheActionKeyActivateDataCells)
{
    MakeChooserGrid(XUIGrid::kHeader);
    XUIColumn* column = source->Column(0);
    TapCell(3, 0);  // data row 2
    EXPECT_EQ(grid->CurrentRow(), 3);
    ASSERT_EQ(Notices().size(), 1u);
    ExpectNotice(Notices()[0], 3, 0, column);

    Received().clear();
    WCEDriver::Key(VK_RETURN);
    WCEDriver::RunUntilIdle();
    ASSERT_EQ(Notices().size(), 1u);
    ExpectNotice(Notices()[0], 3, 0, column);
    XUIRect cell;
    grid->CellRect(3, 0, cell);
    // CellRect counts from the grid window's corner, while TapPoint also includes the position of
    // the bounds.
    cell.Offset(grid->StoredBounds().left, grid->StoredBounds().top);
    EXPECT_EQ(grid->TapPoint().x, cell.Center().x);
    EXPECT_EQ(grid->TapPoint().y, cell.Center().y);

    // Below the last row, and right of the last column, nothing.
    Received().clear();
    XUIRect const data = grid->DataRect();
    // The three rows end 3 row heights down; this point is in the fifth band, past the last row.
    WCEDriver::Tap(20, kDialogTop + data.top + 4 * grid->RowHeight() + 2);
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(grid->CurrentRow(), 3);
}

TEST_F(XUIGridInput, WithoutHeaderDataRowZeroOpensTheChooser)
{
    MakeChooserGrid(0);
    TapCell(0, 0);
    EXPECT_TRUE(list->IsOpen());
    EXPECT_TRUE(Notices().empty());
    WCEDriver::Tap(239, kDialogTop + 290);  // outside: cancelled
    WCEDriver::RunUntilIdle();
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(source->Column(0)->CurrentFieldIndex(), 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(XUIGridInput, TapsRightOfTheLastColumnDoNothing)
{
    XUIGridSource& s = MakeSource(3, {});
    // Without kKeepWidth the only column would take all the spare width, and the tap at x 180
    // would hit it.
    new XUIColumn(&s, "ID", 0, XUIColumn::kKeepWidth);
    MakeGrid(XUIGrid::kHeader | XUIGrid::kHeaderFit, 200, 100);
    ASSERT_LT(s.Column(0)->Width(), 150);
    Received().clear();
    WCEDriver::Tap(180, kDialogTop + grid->DataRect().top + 2);
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Notices().empty());
    EXPECT_NE(grid->CurrentRow(), 1);  // the tap's focus made row 0 current, the tap nothing
}

TEST_F(XUIGridInput, ActivationBringsAScrolledAwayCellBack)
{
    MakeSource(20, {"Name"});
    MakeGrid(0, 200, 60);
    Focus();
    grid->SetCurrentCell(0, 0, true);
    Scroll(vbar, SB_THUMBPOSITION, 10);
    EXPECT_EQ(grid->CurrentRow(), -1);
    Received().clear();
    // The current row is scrolled off the page, so Return only makes a shown cell current; it
    // posts no notice.
    WCEDriver::Key(VK_RETURN);
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(grid->CurrentRow(), 10);  // the first shown row
    EXPECT_EQ(grid->Rows().position, 10);
}
