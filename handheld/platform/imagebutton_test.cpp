// The image button: the image and colours drawn for each state.

#include "imagebutton.h"

#include "wceuserstate.h"
#include "xuitestsupport.h"

namespace {

class ImageButtons : public XUITest {
protected:
    // Makes a one-colour picture and registers it under the id that a ButtonImages set names. A
    // failed ASSERT_TRUE leaves this helper alone, not the test that called it.
    static void Picture(std::string const& folder, int id, uint32_t argb)
    {
        std::string const path = folder + "/" + std::to_string(id) + ".png";
        ASSERT_TRUE(wce::WritePng(path, 42, 42, std::vector<uint32_t>(42 * 42, argb)));
        WCEDriver::AddBitmapResource(WORD(id), path);
    }
    HWND Button(int id)
    {
        return CreateWindow(u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 60, 30, dialog,
                            reinterpret_cast<HMENU>(intptr_t(id)), kInstance, nullptr);
    }
    // Draws the button as its parent would ask it to.
    static void DrawAs(HWND button, UINT state)
    {
        HDC dc = GetDC(button);
        // The item rectangle matches the 60 by 30 size that Button gives the window.
        DRAWITEMSTRUCT item{ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, state, button, dc, {0, 0, 60, 30}, 0};
        SendMessage(button, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        ReleaseDC(button, dc);
    }
    static uint32_t PixelAt(int x, int y)
    {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> const screen = WCEDriver::Screen(width, height);
        uint32_t const p = screen[size_t(y) * size_t(width) + size_t(x)];
        // The screen word has red in bits 16 to 23 and a colour word has it in bits 0 to 7, so red
        // and blue change places and the top byte is dropped: 0xFFFF0000 becomes 0x000000FF.
        return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);  // as a colour word
    }
};

}  // namespace

TEST_F(ImageButtons, EachStateDrawsItsImageAndColours)
{
    std::string const folder = HostFolder("pictures");
    Picture(folder, 500, 0xFFFF0000u);  // normal: red
    Picture(folder, 501, 0xFF00FF00u);  // pressed: green
    Picture(folder, 502, 0xFF0000FFu);  // focused: blue
    Picture(folder, 503, 0xFF808080u);  // disabled: grey
    ButtonImages const withoutFocus(500, 501, 0, 503, XUIImageButtonWidth, XUIImageButtonHeight);
    ButtonImages const withFocus(500, 501, 502, 503, XUIImageButtonWidth, XUIImageButtonHeight);
    // The second case has focus but no focused image, so it must look normal. The third shows
    // pressed winning over focus. The last two show that highlighting gives the inverse colours
    // only until the button draws as focused.
    struct Case {
        ButtonImages const* images;
        UINT state;
        bool highlighted;
        int drawn;
        uint32_t image;  // its colour at (5, 5)
        XUIColors const* face;
    } const cases[] = {
        {&withoutFocus, 0, false, 0, XUIRGB(255, 0, 0), &XUIColors::Default},
        {&withoutFocus, ODS_FOCUS, false, 0, XUIRGB(255, 0, 0), &XUIColors::Default},
        {&withoutFocus, ODS_SELECTED | ODS_FOCUS, false, 1, XUIRGB(0, 255, 0), &XUIColors::Default},
        {&withoutFocus, ODS_DISABLED, false, 3, XUIRGB(128, 128, 128), &XUIColors::Default},
        {&withoutFocus, 0, true, 0, XUIRGB(255, 0, 0), &XUIColors::Inverse},
        {&withFocus, ODS_FOCUS, true, 2, XUIRGB(0, 0, 255), &XUIColors::Selected},
    };
    // Each case uses a control id of its own, so that no button is mistaken for the one before it
    // at the same place.
    int id = 1040;
    for (Case const& c : cases) {
        HWND item = Button(id);
        auto* button = new ImageButton(top, id, c.images);
        button->SetHighlighted(c.highlighted);
        DrawAs(item, c.state);
        EXPECT_EQ(button->DrawnState(), c.drawn) << c.state;
        EXPECT_EQ(PixelAt(5, kDialogTop + 5), c.image) << c.state;
        // This point lies to the right of the picture, where only the filled face shows.
        EXPECT_EQ(PixelAt(50, kDialogTop + 25), c.face->background) << c.state;
        delete button;
        DestroyWindow(item);
        ++id;
    }
}
