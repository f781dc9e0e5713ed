// Buttons: the action key, check state, the focus rectangle and the
// Smartphone's hidden buttons.

#include "wcecontrols.h"
#include "xuibutton.h"
#include "xuicontroltestsupport.h"

namespace {

// Adds a count of click notifications to the control fixture, taken from the WM_COMMAND messages
// received so far. The count is cumulative, so an unchanged number after a key means that the key
// clicked nothing.
class XUIButtons : public XUIControlTest {
protected:
    static size_t Clicks(int id)
    {
        size_t n = 0;
        for (XUIReceived const& r : Received())
            n += r.message == WM_COMMAND && r.wParam == MAKEWPARAM(id, BN_CLICKED);
        return n;
    }
};

}  // namespace

TEST_F(XUIButtons, ActionKeyClicksOnceAndKeysNeverReachTheButton)
{
    Item(1001, u"BUTTON", 10, 10, 80, 24);
    XUIButton* button = new XUIButton(top, 1001);
    ASSERT_TRUE(top->SetFocusChild(button, 0));
    NativeMessages().clear();
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(Clicks(1001), 1u);
    WCEDriver::Key(VK_SPACE);  // the native button's own key
    EXPECT_EQ(Clicks(1001), 1u);

    // The focus rectangle lies 2 pixels inside the focused push button.
    int width = 0, height = 0;
    std::vector<uint32_t> const screen = WCEDriver::Screen(width, height);
    RECT r;
    GetWindowRect(button->Handle(), &r);
    // Row 2 of the button, 10 pixels in, lies on the rectangle's top edge, and row 4 is already
    // inside it. The mask drops the top byte, which holds no colour.
    uint32_t const frame = screen[size_t((r.top + 2) * width + r.left + 10)] & 0xFFFFFF;
    uint32_t const inside = screen[size_t((r.top + 4) * width + r.left + 10)] & 0xFFFFFF;
    EXPECT_EQ(frame, 0u);
    EXPECT_NE(inside, 0u);
}

TEST_F(XUIButtons, CheckBoxesKeepTheirState)
{
    Item(1002, u"BUTTON", 10, 40, 80, 24);
    // The automatic style lets the native button toggle itself on a click, with no help from the
    // parent.
    SetWindowLongPtr(GetDlgItem(dialog, 1002), GWL_STYLE, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX);
    XUIButton* box = new XUIButton(top, 1002);
    EXPECT_FALSE(box->IsChecked());
    box->SetChecked(true);
    EXPECT_TRUE(box->IsChecked());
    ASSERT_TRUE(top->SetFocusChild(box, 0));
    // The action key becomes BM_CLICK, which turns the checked box off again.
    WCEDriver::Key(VK_RETURN);
    EXPECT_FALSE(box->IsChecked());
}

TEST_F(XUIButtons, HiddenOnSmartphoneStaysHidden)
{
    for (char const* profile : {"smartphone", "pocketpc"}) {
        // The constructor asks for the device kind once, so the profile must be in place before
        // the button is made.
        Restart(WCEProfile::Preset(profile));
        Item(1003, u"BUTTON", 10, 10, 80, 24);
        XUIView* page = new XUIView(top);
        XUIButton* button = new XUIButton(page, 1003, XUIButton::HiddenOnSmartphone);
        // Hiding and showing the page would bring back a button that was merely hidden;
        // kViewHidden must prevent that.
        page->Show(false);
        page->Show(true);
        bool const phone = std::string(profile) == "smartphone";
        EXPECT_EQ(IsWindowVisible(button->Handle()) != FALSE, !phone) << profile;
        EXPECT_EQ(button->HasFlags(XUIWindow::kViewHidden), phone) << profile;
    }
}
