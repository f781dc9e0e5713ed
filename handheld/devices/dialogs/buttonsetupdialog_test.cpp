// Button Setup: the bindings' texts, binding an application key to the
// current row (taken from the other row), clearing a binding and the
// command's description.

#include "buttonsetupdialog.h"

#include <string>

#include "xuigrid.h"
#include "xuipopuptext.h"
#include "xuitestsupport.h"

namespace {

// Runs the dialog itself over two key events owned by the fixture. The dialog changes the bindings
// in place, so the tests read the outcome straight from the fixture's keys. Because Run blocks,
// the steps inside the dialog are queued with WhenIdle first, and the queued steps end by clicking
// OK. The text formatting is checked without a dialog.
char const* const kNames[] = {"Previous Record", "Next Record"};
char const* const kDescriptions[] = {
    "When on a record detail screen, pressing this button will move to the previous record in the list.",
    "When on a record detail screen, pressing this button will move to the next record in the list."};

class ButtonSetupTest : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        ASSERT_TRUE(AddButtonSetupDialogResources());
    }
    std::string Shown(int row) { return ButtonSetupList::ButtonText(keys[row]).Get(); }
    // Application key code pressed while the grid has the focus.
    static void Press(HWND dlg, int code)
    {
        // The low word of lParam holds the modifiers and the high word the key code; MOD_KEYUP
        // marks the second message as the release.
        SendMessage(dlg, WM_HOTKEY, WPARAM(code), MAKELPARAM(0, code));
        SendMessage(dlg, WM_HOTKEY, WPARAM(code), MAKELPARAM(MOD_KEYUP, code));
        WCEDriver::RunUntilIdle();
    }

    XUIKeyEvent keys[2];
    XUIKeyEvent* bindings[2] = {&keys[0], &keys[1]};
};

TEST_F(ButtonSetupTest, ButtonTexts)
{
    // Codes 193 to 198 show as the code minus 192, so 198 gives 6, while 199 falls outside the
    // range and shows as a plain number. The last case has value 0 but shows "9", because an
    // action shows its command number.
    struct Case {
        XUIKeyEvent binding;
        char const* text;
    } const cases[] = {
        {XUIKeyEvent(), "..."},
        {XUIKeyEvent(XUIKeyEvent::kAppKey, -1, 193, 0), "Hard Key 1"},
        {XUIKeyEvent(XUIKeyEvent::kAppKey, -1, 198, 0), "Hard Key 6"},
        {XUIKeyEvent(XUIKeyEvent::kAppKey, -1, 199, 0), "199"},
        {XUIKeyEvent(XUIKeyEvent::kCharacter, -1, 'n', 0), "n"},
        {XUIKeyEvent(XUIKeyEvent::kAction, -1, 0, 0), "9"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(std::string(ButtonSetupList::ButtonText(c.binding).Get()), c.text);
}

TEST_F(ButtonSetupTest, AKeyServesOneCommandAndActivationClearsOrDescribes)
{
    ButtonSetupDialog d(top, kNames, kDescriptions, 2, bindings);
    WCEDriver::WhenIdle([&] {
        HWND const dlg = d.Handle();
        // Fifteen set bits, one for each application key from 193 upwards.
        EXPECT_EQ(d.KeyMask(), 0x7fffu);
        auto* grid = dynamic_cast<XUIGrid*>(XUIWindow::FromHandle(GetDlgItem(dlg, ButtonSetupDialog::kGridId)));
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->HasFocus());
        grid->SetCurrentCell(1, 1, true);
        Press(dlg, 194);
        EXPECT_EQ(Shown(1), "Hard Key 2");
        grid->SetCurrentCell(0, 1, true);
        // Row 1 already holds 194, so binding it to row 0 must also empty row 1.
        Press(dlg, 194);
        EXPECT_EQ(Shown(0), "Hard Key 2");
        EXPECT_EQ(Shown(1), "...");

        grid->SetCurrentCell(1, 0, true);
        grid->Activate();
        WCEDriver::RunUntilIdle();
        auto* popup = dynamic_cast<XUIPopupText*>(XUIWindow::FromHandle(GetDlgItem(dlg, ButtonSetupDialog::kPopupId)));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(std::string(popup->Source().Text().Get()), kDescriptions[1]);
        EXPECT_TRUE(IsWindowVisible(popup->Handle()));

        // Column 1 is the "Button" cell, so activating it clears the binding instead of opening
        // the description.
        grid->SetCurrentCell(0, 1, true);
        grid->Activate();
        WCEDriver::RunUntilIdle();
        EXPECT_EQ(Shown(0), "...");
        SendMessage(GetDlgItem(dlg, ButtonSetupDialog::kOKId), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(d.Run(), 1);
}

}  // namespace
