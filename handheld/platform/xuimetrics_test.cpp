// Layout metrics per screen and device type, and images loaded at the size
// of the screen.

#include "wceuserstate.h"
#include "xuiimage.h"
#include "xuitestsupport.h"

namespace {

// Checks the metrics and image sizes under several device profiles. Each test restarts the
// simulated device with a profile, then compares the globals or loads generated PNG files as
// resources. Expected sizes follow the screen class that the restart set up, so a Restart has to
// come before the resources are registered and the images loaded.
class XUIMetrics : public XUITest {
protected:
    // A picture resource of width x height under the device root.
    std::string Picture(int width, int height)
    {
        // The size is part of the file name, so pictures of different sizes do not overwrite each
        // other.
        std::string const path = HostFolder("pictures") + "/" + std::to_string(width) + "x" +
                                 std::to_string(height) + ".png";
        std::vector<uint32_t> argb(size_t(width) * size_t(height), 0xFF336699u);
        EXPECT_TRUE(wce::WritePng(path, width, height, argb));
        return path;
    }

    static WCEProfile Profile(char const* name) { return WCEProfile::Preset(name); }
};

// A snapshot of the metrics, with one field each for the button and the icon because their widths
// and heights must match.
struct Metrics {
    int32_t margin, spacing, control, strip, labelExtra, chooser, button, icon, tab, tabWide;
};

Metrics Current()
{
    // Checked here because the snapshot keeps only the widths; a differing height would otherwise
    // go unnoticed.
    EXPECT_EQ(XUIImageButtonWidth, XUIImageButtonHeight);
    EXPECT_EQ(XUIDefaultIconWidth, XUIDefaultIconHeight);
    return Metrics{XUIDialogMargin,     XUIControlSpacing,   XUIControlHeight,  XUIStripHeight,
                   XUILabelExtraHeight, XUIChooserMarkWidth, XUIImageButtonWidth, XUIDefaultIconWidth,
                   XUITabInnerMargin,   XUITabInnerMarginWide};
}

// what names the profile in each failure message, since the same checks serve several screens.
void ExpectMetrics(Metrics const& want, char const* what)
{
    Metrics const got = Current();
    EXPECT_EQ(got.margin, want.margin) << what;
    EXPECT_EQ(got.spacing, want.spacing) << what;
    EXPECT_EQ(got.control, want.control) << what;
    EXPECT_EQ(got.strip, want.strip) << what;
    EXPECT_EQ(got.labelExtra, want.labelExtra) << what;
    EXPECT_EQ(got.chooser, want.chooser) << what;
    EXPECT_EQ(got.button, want.button) << what;
    EXPECT_EQ(got.icon, want.icon) << what;
    EXPECT_EQ(got.tab, want.tab) << what;
    EXPECT_EQ(got.tabWide, want.tabWide) << what;
}

}  // namespace

TEST_F(XUIMetrics, DoubledOnceOnLargeScreens)
{
    // No Restart has run in this test yet, so these are the values of the fixture's own starting
    // device.
    ExpectMetrics({5, 2, 20, 20, 2, 16, 21, 16, 5, 8}, "pocketpc");
    EXPECT_FALSE(XUILargeScreen);

    Restart(Profile("pocketpc-vga"));
    XUIInitHiRes();  // a second run doubles nothing twice
    EXPECT_TRUE(XUILargeScreen);
    ExpectMetrics({10, 4, 40, 40, 4, 32, 42, 32, 10, 16}, "pocketpc-vga");
    EXPECT_EQ(XUIFixedLayoutSize, 80);

    // Combines the large screen with the other device type, to show that the two effects on the
    // strip height multiply: 26 * 2 = 52.
    WCEProfile phone = Profile("pocketpc-vga");
    phone.platform = Profile("smartphone").platform;
    Restart(phone);
    EXPECT_EQ(XUIStripHeight, 52);
    Restart(Profile("smartphone"));
    // The expectation is worked out from the preset's own width, so the test holds whichever
    // screen size that preset has.
    EXPECT_EQ(XUIStripHeight, Profile("smartphone").screenWidth >= 480 ? 52 : 26);

    WCEProfile exact = Profile("pocketpc");
    exact.screenWidth = 480;  // exactly 480 counts as large
    Restart(exact);
    EXPECT_TRUE(XUILargeScreen);
}

TEST_F(XUIMetrics, BitmapsHalvedOnSmallScreensIconsAtTheDefaultSize)
{
    for (char const* profile : {"pocketpc", "pocketpc-vga"}) {
        Restart(Profile(profile));  // the device root, and the pictures in it, are new
        std::string const bitmap = Picture(40, 30);
        std::string const icon = Picture(24, 24);
        WCEDriver::AddBitmapResource(300, bitmap);
        WCEDriver::AddIconResource(301, icon);
        // Read after the restart, so the expectations below follow the current profile.
        bool const large = XUILargeScreen;
        XUIImage image;
        // Width and height 0 ask for the default size: the 40 x 30 bitmap stays as it is on a
        // large screen and becomes 20 x 15 on a small one.
        image.Load(300, 0, 0);
        EXPECT_FALSE(image.IsIcon());
        EXPECT_EQ(image.Size().x, large ? 40 : 20) << profile;
        EXPECT_EQ(image.Size().y, large ? 30 : 15) << profile;
        EXPECT_EQ(XUIImage::WidthOf(&image), large ? 40 : 20);

        // The same object is loaded again, so this also checks that an icon replaces a bitmap. The
        // 24 pixels of the file do not count; the default icon size does.
        image.Load(301, 0, 0);
        EXPECT_TRUE(image.IsIcon());
        EXPECT_EQ(image.Size().x, large ? 32 : 16) << profile;
        EXPECT_EQ(image.Bounds(), XUIRect(0, 0, large ? 32 : 16, large ? 32 : 16));
        // An explicit size is taken as given on both screens, without doubling.
        image.Load(301, 20, 10);
        EXPECT_EQ(image.Size().x, 20);
        EXPECT_EQ(image.Size().y, 10);

        // Neither id was registered. The image still holds the icon from before, so a failed load
        // must also drop the former picture and its size.
        for (int32_t id : {0, 999}) {
            image.Load(id, 0, 0);
            EXPECT_TRUE(image.IsEmpty()) << id;
            EXPECT_EQ(image.Size().x, 0);
            EXPECT_EQ(image.Size().y, 0);
        }
        EXPECT_EQ(XUIImage::WidthOf(nullptr), 0);
    }
}

TEST_F(XUIMetrics, ImagesDrawAndScale)
{
    // On a large screen the 4 x 2 bitmap keeps its size; a small one would halve it and shift the
    // pixels tested below.
    Restart(Profile("pocketpc-vga"));
    std::string const path = HostFolder("pictures") + "/keyed.png";
    // Left column the key colour (the top-left pixel), the rest blue.
    std::vector<uint32_t> argb(4 * 2, 0xFF0000FFu);
    // With four pixels to a row, index 4 is the first pixel of the second row.
    argb[0] = argb[4] = 0xFFFF0000u;
    ASSERT_TRUE(wce::WritePng(path, 4, 2, argb));
    WCEDriver::AddBitmapResource(302, path);
    XUIImage image;
    image.Load(302, 0, 0);
    HWND item = Item(1001);
    HDC dc = GetDC(item);
    image.DrawTransparent(dc, 0, 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));  // the key colour is skipped
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
    // Plain drawing copies the key colour too, so the pixel skipped above is red here.
    image.Draw(dc, 10, 0);
    EXPECT_EQ(GetPixel(dc, 10, 0), RGB(255, 0, 0));
    image.Scale(8, 4);
    EXPECT_EQ(image.Size().x, 8);
    EXPECT_EQ(image.Size().y, 4);
    // The odd size 5 x 6 differs from the scaled 8 x 4, so the checks cannot pass on a stale size.
    image.SetBitmap(CreateCompatibleBitmap(dc, 5, 6));  // the old bitmap is freed
    EXPECT_FALSE(image.IsIcon());
    EXPECT_EQ(image.Size().x, 5);
    EXPECT_EQ(image.Size().y, 6);
    ReleaseDC(item, dc);
}
