// The picture view: placement by flags, centring at a top, and pen-downs
// turned into commands.

#include "xuiimageview.h"

#include "wcecontrols.h"
#include "wceuserstate.h"
#include "xuitestsupport.h"

namespace {

// Runs picture views over native statics in the test dialog. Picture writes a PNG of one colour
// and registers it as a bitmap resource, and Static creates the control whose id the view is then
// given, so both come before the step that uses them. One test compares placements for each flag;
// the other follows a pen-down to the dialog.
class XUIImageViews : public XUITest {
protected:
    // A resource id of a width x height picture of one colour.
    static int Picture(std::string const& folder, int id, int width, int height, uint32_t argb)
    {
        std::string const path = folder + "/" + std::to_string(id) + ".png";
        EXPECT_TRUE(wce::WritePng(path, width, height, std::vector<uint32_t>(size_t(width * height), argb)));
        WCEDriver::AddBitmapResource(WORD(id), path);
        return id;
    }
    HWND Static(int id)
    {
        // At 10, 10 and 100 x 100, the static covers the same area, 10 to 110, that the placement
        // cases set.
        return CreateWindow(u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 10, 10, 100, 100, dialog,
                            reinterpret_cast<HMENU>(intptr_t(id)), kInstance, nullptr);
    }
};

}  // namespace

TEST_F(XUIImageViews, PlacedByFlagsAndCentredAtATop)
{
    ASSERT_FALSE(XUILargeScreen);  // pictures are halved: 40 x 32 shows as 20 x 16
    std::string const folder = HostFolder("pictures");
    int const small = Picture(folder, 400, 40, 32, 0xFF336699u);
    int const large = Picture(folder, 401, 400, 300, 0xFF336699u);
    // Centring 20 x 16 in the area gives left 10 + (100 - 20) / 2 = 50 and top 10 + (100 - 16) / 2
    // = 52. The large picture shrinks to 100 x 75, fills the width and leaves 25 pixels of height
    // to share.
    struct Case {
        uint32_t flags;
        int image;
        XUIRect expected;
    } const cases[] = {
        {0x400, small, XUIRect(10, 10, 30, 26)},
        {0x1000, small, XUIRect(10, 10, 30, 26)},
        {0x800, small, XUIRect(50, 52, 70, 68)},
        {0x800, large, XUIRect(10, 23, 110, 98)},  // 200 x 150 shrunk into the bounds
        {0, small, XUIRect(10, 10, 110, 110)},
    };
    int id = 1020;
    for (Case const& c : cases) {
        Static(id);
        auto* view = new XUIImageView(top, id, c.flags);
        view->SetBounds(XUIRect(10, 10, 110, 110));
        view->SetImage(c.image, true);
        WCEDriver::RunUntilIdle();
        EXPECT_EQ(view->StoredBounds(), c.expected) << c.flags;
        EXPECT_EQ(view->Bounds(), c.expected) << c.flags;
        // The static must hold the view's current bitmap, which for the large picture is the copy
        // made by the shrink.
        EXPECT_EQ(SendMessage(view->Handle(), STM_GETIMAGE, IMAGE_BITMAP, 0),
                  reinterpret_cast<LRESULT>(view->Image().Bitmap()));
        if (c.flags == 0x400) {
            // The size of 20 x 16 is kept: left is (100 - 20) / 2 = 40 and the top is the
            // rectangle's 10.
            view->CenterAtTop(XUIRect(0, 10, 100, 60));
            EXPECT_EQ(view->Bounds(), XUIRect(40, 10, 60, 26));
        }
        delete view;
        ++id;
    }
}

TEST_F(XUIImageViews, APenDownBecomesACommand)
{
    HWND item = Static(1030);
    auto* view = new XUIImageView(top, 1030, 0x400);
    view->SetImage(Picture(HostFolder("pictures"), 402, 40, 32, 0xFF336699u), true);
    WCEDriver::RunUntilIdle();
    // Messages from the set-up are dropped, so the count below covers the pen-down alone.
    Received().clear();
    // The point lies inside the view, which spans 10 to 30 across and 10 to 26 down in the dialog;
    // kDialogTop turns y into a screen position.
    WCEDriver::PenDown(15, kDialogTop + 15);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, WM_COMMAND);
    EXPECT_EQ(LOWORD(Received()[0].wParam), 1030);
    WCEDriver::PenUp(15, kDialogTop + 15);
    EXPECT_EQ(XUIWindow::FromHandle(item), view);
}
