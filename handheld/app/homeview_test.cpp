// The Home view: its layout on both screen sizes, the current school's
// row, searching by typing, and picking a school.

#include "homeview.h"

#include <string>

#include "hhcontextbar.h"
#include "imagebutton.h"
#include "viewertestsupport.h"
#include "xuiedit.h"
#include "xuigrid.h"

namespace {

// Each test starts a simulated device, logs in to a generated card, and sends taps, keys or button
// commands to the Home view. RunUntilIdle lets queued input be handled before the grid row, search
// text, focus and history position are compared. After a move to another address the view is
// looked up again through Home(), since navigation may have replaced it. Grid rows count the
// header as row 0, so the first school is row 1.
class HomeViewTest : public ViewerTest {
protected:
    // A card of three schools, listed by name: Adams Elementary, Midway
    // School, Millbrook High.
    void LogInToThreeSchools()
    {
        // The names are given out of alphabetical order, so the expected rows (Adams 1, Midway 2,
        // Millbrook 3) also show that the list is sorted.
        LogInTo(Card("three", "--school-names 'Millbrook High;Adams Elementary;Midway School'"));
    }
    HomeView* Home() const { return dynamic_cast<HomeView*>(DialogWindow::CurrentView()); }
    int32_t CurrentRow() const { return Home()->Grid()->CurrentRow(); }
    std::string SearchText() const
    {
        XString text;
        return Home()->SearchEdit()->GetText(text).Get();
    }
    // Taps the middle of a grid row (row 0 is the header) on the screen.
    void TapRow(int32_t row)
    {
        XUIGrid* grid = Home()->Grid();
        XUIRect cell;
        ASSERT_TRUE(grid->CellRect(row, 0, cell));
        POINT point{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        // The cell rectangle is relative to the grid, while the tap takes screen coordinates.
        ClientToScreen(grid->Handle(), &point);
        WCEDriver::Tap(point.x, point.y);
        WCEDriver::RunUntilIdle();
    }
};

}  // namespace

TEST_F(HomeViewTest, FillsTheScreenWithTheGridAboveTheSearchStrip)
{
    for (char const* profile : {"pocketpc", "pocketpc-vga"}) {
        StartDevice(profile, 0x10000);
        LogInTo(SampleCard());
        HomeView* home = Home();
        ASSERT_NE(home, nullptr) << profile;
        int const k = std::string(profile) == "pocketpc" ? 1 : 2;  // the large screen doubles
        XUIRect client;
        home->GetClientRect(client);
        // The search strip hangs from the bottom of the client area, so expected positions are
        // worked out from its height and not from the screen's.
        int32_t const h = client.bottom;
        auto bounds = [home](int32_t id) { return RectText(XUIWindow::FromHandle(GetDlgItem(home->Handle(), id))->Bounds()); };
        // The grid ends just above the edit, and the extra 1 does not scale: its bottom is h - 21
        // against an edit top of h - 20 on the small screen, and h - 43 against h - 40 on the
        // large one.
        EXPECT_EQ(bounds(HomeView::kGridId), RectText(XUIRect(0, 0, 240 * k, h - 22 * k + 1))) << profile;
        EXPECT_EQ(bounds(HomeView::kSearchEditId), RectText(XUIRect(0, h - 20 * k, 158 * k, h))) << profile;
        // Four buttons of 20 units fill the strip from 160 to 240, after a gap of 2 units beside
        // the edit.
        EXPECT_EQ(bounds(HomeView::kResetId), RectText(XUIRect(160 * k, h - 20 * k, 180 * k, h))) << profile;
        EXPECT_EQ(bounds(HomeView::kBackId), RectText(XUIRect(180 * k, h - 20 * k, 200 * k, h))) << profile;
        EXPECT_EQ(bounds(HomeView::kForwardId), RectText(XUIRect(200 * k, h - 20 * k, 220 * k, h))) << profile;
        EXPECT_EQ(bounds(HomeView::kHomeId), RectText(XUIRect(220 * k, h - 20 * k, 240 * k, h))) << profile;
        EXPECT_EQ(home->ContextBar()->StoredBounds().Width(), 0) << profile;
        EXPECT_TRUE(home->ContextBar()->HasFlags(XUIWindow::kHidden)) << profile;
        EXPECT_TRUE(home->HomeButton()->HasFlags(XUIWindow::kDisabled)) << profile;
        EXPECT_STREQ(home->HelpTopic().Get(), "Home_View");
        // The next pass starts another device, so this application goes first, and the pointer is
        // cleared so that nothing uses the deleted object.
        delete app;
        app = nullptr;
    }
}

TEST_F(HomeViewTest, TypingFindsASchoolAndAPickedRowOpensTheStartPage)
{
    LogInToThreeSchools();
    ASSERT_NE(Home(), nullptr);
    EXPECT_EQ(CurrentRow(), 1);  // the current school, below the header
    EXPECT_TRUE(Home()->Grid()->HasFocus());

    // Typing into the grid goes to the search edit, which keeps the focus.
    WCEDriver::Type(u"mi");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(SearchText(), "mi");
    EXPECT_TRUE(Home()->SearchEdit()->HasFocus());
    // Both Midway and Millbrook start with "mi"; the first of them in list order is chosen.
    EXPECT_EQ(CurrentRow(), 2);
    WCEDriver::Type(u"LL");
    WCEDriver::RunUntilIdle();
    // The text is now "miLL", which matches Millbrook only if case is ignored.
    EXPECT_EQ(CurrentRow(), 3);
    // A text past every name selects the last school.
    WCEDriver::Type(u"zz");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(CurrentRow(), 3);
    // "mi", "LL" and "zz" make six characters, so six backspaces empty the edit and the selection
    // returns to the current school.
    for (int n = 0; n < 6; ++n)
        WCEDriver::Key(VK_BACK);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(SearchText(), "");
    EXPECT_EQ(CurrentRow(), 1);
    WCEDriver::Key(VK_RETURN);
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Home()->Grid()->HasFocus());

    // Picking a school adds a history entry, so an unchanged position shows that the header tap
    // picked nothing.
    int32_t const home = Cur();
    TapRow(0);  // the header
    EXPECT_EQ(Cur(), home);

    WCEDriver::Type(u"mi");
    WCEDriver::RunUntilIdle();
    // Typing selected row 2; the tap on row 3 must win over that selection.
    TapRow(3);
    ASSERT_EQ(Cur(), home + 1);
    // Leaving a view writes its state into its own history entry before the new one is added, so
    // the old entry still names Adams and holds the search text.
    EXPECT_EQ(Entry(home),
              "xui1://Quorvel/Home?FocusControl=1001&NotifyMsg=&School=Adams Elementary&SearchText=mi");
    EXPECT_EQ(Entry(home + 1), "xui1://Quorvel/Search?School=Millbrook High");
    EXPECT_STREQ(app->Suite().m_school.Get(), "Millbrook High");

    // Back at Home the school chosen is the current row and the search
    // text the one left.
    app->GoTo(XURI("xui1://Quorvel/Home?SearchText=mi"));
    // The address names no school, so the row comes from the school stored in the preferences by
    // the pick above.
    ASSERT_NE(Home(), nullptr);
    EXPECT_EQ(CurrentRow(), 3);
    EXPECT_EQ(SearchText(), "mi");
}

TEST_F(HomeViewTest, ButtonsResetTheSearchAndMoveThroughTheHistory)
{
    LogInToThreeSchools();
    WCEDriver::Type(u"mid");
    WCEDriver::RunUntilIdle();
    Home()->OnCommand(WM_COMMAND, MAKEWPARAM(HomeView::kResetId, BN_CLICKED), 0);
    EXPECT_EQ(SearchText(), "");
    EXPECT_TRUE(Home()->SearchEdit()->HasFocus());
    EXPECT_EQ(CurrentRow(), 1);

    // This address becomes history entry 1, after the entry 0 made at login; the back and forward
    // checks below rely on these two positions.
    app->GoTo(XURI("xui1://Quorvel/Home?School=Midway%20School"));
    ASSERT_NE(Home(), nullptr);
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_FALSE(Home()->BackButton()->HasFlags(XUIWindow::kDisabled));
    Home()->OnCommand(WM_COMMAND, MAKEWPARAM(HomeView::kBackId, BN_CLICKED), 0);
    EXPECT_EQ(Cur(), 0);
    ASSERT_NE(Home(), nullptr);
    // Entry 0 was given the school shown when it was left, so going back selects Adams again and
    // not Midway.
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_TRUE(Home()->BackButton()->HasFlags(XUIWindow::kDisabled));
    EXPECT_FALSE(Home()->ForwardButton()->HasFlags(XUIWindow::kDisabled));
    Home()->OnCommand(WM_COMMAND, MAKEWPARAM(HomeView::kForwardId, BN_CLICKED), 0);
    EXPECT_EQ(Cur(), 1);
    EXPECT_EQ(CurrentRow(), 2);
}
