// The driver's screenshots and window-tree dump.

#include "wcetestdevice.h"
#include "wceuserstate.h"

namespace {

// Checks the composed screenshot and the window-tree dump against a few plain coloured windows.
// All of them share one procedure that leaves everything to DefWindowProc, so the class's
// background brush is the only paint and a pixel's colour tells which window lies on top there.
// Each test registers the classes first, then creates its windows, and the expected pixels and
// lines follow from creation order and nesting.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

class WCEScreen : public WCETestDevice {
protected:
    // Classes whose background is red, green or blue.
    static void RegisterColours()
    {
        struct {
            char16_t const* name;
            COLORREF colour;
        } const classes[] = {{u"Red", RGB(255, 0, 0)}, {u"Green", RGB(0, 255, 0)}, {u"Blue", RGB(0, 0, 255)}};
        for (auto const& c : classes) {
            WNDCLASS wc{};
            wc.lpfnWndProc = PlainProc;
            wc.hbrBackground = CreateSolidBrush(c.colour);
            wc.lpszClassName = c.name;
            // ASSERT_NE leaves only this helper on failure; the calling test runs on.
            ASSERT_NE(RegisterClass(&wc), 0);
        }
    }

    // A null parent makes a top-level window; any other makes a child, whose id travels in the
    // menu argument.
    static HWND Make(char16_t const* className, HWND parent, int x, int y, int w, int h, int id = 0,
                     char16_t const* text = u"")
    {
        return CreateWindow(className, text, WS_VISIBLE | (parent ? WS_CHILD : 0), x, y, w, h, parent,
                            reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
};

uint32_t At(std::vector<uint32_t> const& pixels, int width, int x, int y)
{
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

}  // namespace

TEST_F(WCEScreen, ScreenshotsComposeWindowsBottomToTop)
{
    for (char const* profile : {"pocketpc", "pocketpc-vga"}) {
        WCEDeviceOptions options;
        options.profile = WCEProfile::Preset(profile);
        Start(options);
        RegisterColours();
        // Positions are given for a screen 240 pixels wide and multiplied, so a width of 480 gives
        // 2 and the same points serve both profiles.
        int const scale = options.profile.screenWidth / 240;
        Make(u"Blue", nullptr, 0, 0, 100 * scale, 100 * scale);
        HWND red = Make(u"Red", nullptr, 50 * scale, 50 * scale, 100 * scale, 100 * scale);
        Make(u"Green", red, 20 * scale, 20 * scale, 200 * scale, 20 * scale);  // sticks out of its parent
        WCEDriver::RunUntilIdle();

        std::string const path = HostFolder("shots") + "/screen.png";
        WCEDriver::Screenshot(path);
        int width = 0, height = 0;
        std::vector<uint32_t> shot;
        ASSERT_TRUE(wce::ReadPng(path, width, height, shot));
        EXPECT_EQ(width, 240 * scale);
        EXPECT_EQ(height, 320 * scale);
        EXPECT_EQ(At(shot, width, 10 * scale, 10 * scale), 0xFF0000FFu);    // blue alone
        EXPECT_EQ(At(shot, width, 60 * scale, 60 * scale), 0xFFFF0000u);    // red over blue
        // The child starts at 50 + 20 = 70 both ways and would reach x 270, but red ends at x 150:
        // 100 is green, 160 is bare screen.
        EXPECT_EQ(At(shot, width, 100 * scale, 75 * scale), 0xFF00FF00u);   // green over red
        EXPECT_EQ(At(shot, width, 160 * scale, 75 * scale), 0xFF000000u);   // cut at its parent
        EXPECT_EQ(At(shot, width, 200 * scale, 300 * scale), 0xFF000000u);  // no window
        WCEDevice::Stop();
    }
}

TEST_F(WCEScreen, WindowTreeDump)
{
    RegisterColours();
    HWND frame = Make(u"Blue", nullptr, 0, 0, 240, 294, 0, u"Quorvel");
    HWND ok = Make(u"Red", frame, 5, 260, 60, 20, 1, u"OK");
    HWND list = Make(u"Green", frame, 5, 30, 230, 200, 1001, u"");
    // Made last, so it comes first in the dump; the quotes in its title must come out escaped.
    Make(u"Red", nullptr, 20, 100, 200, 80, 0, u"Notice \"A\"");
    ShowWindow(list, SW_HIDE);
    EnableWindow(ok, FALSE);
    SetFocus(frame);
    SetCapture(ok);
    EXPECT_EQ(WCEDriver::WindowTree(),
              "#4 Red 0 \"Notice \\\"A\\\"\" 20,100,220,180\n"
              "#1 Blue 0 \"Quorvel\" 0,0,240,294 focus\n"
              "  #2 Red 1 \"OK\" 5,260,65,280 disabled capture\n"
              "  #3 Green 1001 \"\" 5,30,235,230 hidden\n");
}
