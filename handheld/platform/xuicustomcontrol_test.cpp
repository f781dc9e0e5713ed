// Self-drawn controls: the custom procedure's answers, pen handling,
// invalidation and painting, and the card-gone flag.

#include "xuicustomcontrol.h"
#include "xuitestsupport.h"

namespace {

class Counting : public XUICustomControl {
public:
    using XUICustomControl::XUICustomControl;
    void Layout() override
    {
        ++layouts;
        XUICustomControl::Layout();
    }
    void Draw() override
    {
        ++draws;
        drawnWithDC = DC() != nullptr;
    }
    bool OnMouse(XUIMouseEvent const& event) override
    {
        events.push_back(event);
        return XUICustomControl::OnMouse(event);
    }

    int layouts = 0;
    int draws = 0;
    bool drawnWithDC = false;
    std::vector<XUIMouseEvent> events;
};

class XUICustom : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        // At (20, 30) in the dialog, which lies kDialogTop below the screen's top.
        item = Item(1001, u"XUIGRID_CLASS", 20, 30, 100, 40);
        control = new Counting(top, 1001, 0);
        control->SetBounds(XUIRect(20, 30, 120, 70));
        WCEDriver::RunUntilIdle();  // the first paint
        control->layouts = control->draws = 0;
        Received().clear();
    }

    HWND item = nullptr;
    Counting* control = nullptr;
};

}  // namespace

TEST_F(XUICustom, AnswersOfTheCustomProcedure)
{
    EXPECT_EQ(XUIWindow::FromHandle(item), control);
    EXPECT_EQ(control->ClientRect(), XUIRect(0, 0, 100, 40));  // laid out by the first paint
    EXPECT_EQ(SendMessage(item, WM_GETDLGCODE, 0, 0), 0x81);
    EXPECT_EQ(SendMessage(item, WM_ERASEBKGND, 0, 0), 1);
    // A key goes the subclass way: not used, so it reaches the top-level window.
    SetFocus(item);
    EXPECT_EQ(top->FocusChild(), control);
    SendMessage(item, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, XUIM_KEY);
    SetFocus(dialog);
    EXPECT_NE(top->FocusChild(), control);
    // A toolkit message the control does not handle reaches DefWindowProc,
    // whose discard hook frees its payload.
    XUINotifyData const notify{1, 0, 0, nullptr};
    EXPECT_EQ(control->SendData(XUIM_NOTIFY, &notify, sizeof notify), 0);
}

TEST_F(XUICustom, TapsCaptureFocusAndPostCommands)
{
    WCEDriver::PenDown(30, kDialogTop + 40);
    EXPECT_EQ(GetCapture(), item);
    EXPECT_EQ(GetFocus(), item);
    EXPECT_EQ(top->FocusChild(), control);
    WCEDriver::PenMove(35, kDialogTop + 45);
    WCEDriver::PenUp(200, kDialogTop + 200);  // outside the client rectangle
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(control->events.size(), 3u);
    EXPECT_TRUE(control->events[0].down);
    EXPECT_EQ(control->events[0].x, 10);
    EXPECT_EQ(control->events[0].y, 10);
    EXPECT_FALSE(control->events[1].down || control->events[1].up);
    EXPECT_TRUE(control->events[2].up);
    EXPECT_TRUE(Received().empty());

    XUIPendingNotice() = "No grades.";
    WCEDriver::Tap(50, kDialogTop + 50);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, WM_COMMAND);
    EXPECT_EQ(LOWORD(Received()[0].wParam), 1001);
    EXPECT_EQ(control->TapPoint().x, 50);  // top-level client coordinates
    EXPECT_EQ(control->TapPoint().y, 50);
    EXPECT_STREQ(XUIPendingNotice().Get(), "");  // a tap clears the page notice

    // A release without the capture is not the control's.
    control->events.clear();
    SendMessage(item, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(control->events.empty());
}

TEST_F(XUICustom, InvalidationDrawsNowOrAtTheNextPaint)
{
    control->Invalidate(0x1 | 0x4);
    EXPECT_EQ(control->draws, 1);
    EXPECT_TRUE(control->drawnWithDC);
    EXPECT_EQ(control->PendingFlags(), 0u);
    EXPECT_EQ(control->DC(), nullptr);

    control->layouts = control->draws = 0;
    control->Invalidate(0x10 | 0x2);
    EXPECT_EQ(control->layouts, 1);
    EXPECT_FALSE(control->LayoutDirty());
    EXPECT_EQ(control->draws, 0);
    EXPECT_EQ(control->PendingFlags(), 0x12u);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(control->draws, 1);
    EXPECT_EQ(control->PendingFlags(), 0u);

    // A new rectangle lays out again.
    control->SetBounds(XUIRect(20, 30, 140, 70));
    EXPECT_TRUE(control->LayoutDirty());
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(control->ClientRect(), XUIRect(0, 0, 120, 40));
}

TEST_F(XUICustom, NothingIsLaidOutOrDrawnOnceTheCardIsGone)
{
    XUISetCardGone(true);
    control->Invalidate(0x1 | 0x10);
    control->Invalidate(0x10);
    InvalidateRect(item, nullptr, TRUE);
    // The paint still validates the window, or WM_PAINT would come forever.
    EXPECT_LT(WCEDriver::RunUntilIdle(), 10);
    EXPECT_FALSE(GetUpdateRect(item, nullptr, FALSE));
    EXPECT_EQ(control->layouts, 0);
    EXPECT_EQ(control->draws, 0);
}

TEST_F(XUICustom, DestroyedControlsAreLeftAlone)
{
    DestroyWindow(item);
    EXPECT_EQ(XUIWindow::FromHandle(item), nullptr);
    control->Invalidate(0x1 | 0x10);
    EXPECT_EQ(control->layouts, 0);
    EXPECT_EQ(control->draws, 0);
}
