// Up-down controls bound to their edit.

#include "wceupdown.h"
#include "xuiedit.h"
#include "xuispin.h"
#include "xuitestsupport.h"

using XUISpins = XUITest;

TEST_F(XUISpins, BindsItsBuddyAndRange)
{
    Item(1001, u"EDIT", 10, 10, 60, 20);
    Item(1002, u"msctls_updown32", 70, 10, 16, 20);
    // This replaces the whole style, so WS_CHILD and WS_VISIBLE are repeated beside
    // UDS_SETBUDDYINT, which makes the control write its position into the buddy.
    SetWindowLongPtr(GetDlgItem(dialog, 1002), GWL_STYLE, LONG_PTR(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT));
    XUIEdit* edit = new XUIEdit(top, 1001);
    XUISpin* spin = new XUISpin(edit, 1002, 1, 5);
    EXPECT_EQ(spin->Buddy(), edit);
    // The control itself is asked, so this proves that the constructor's message arrived and not
    // just that m_buddy was stored.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin->Handle(), UDM_GETBUDDY, 0, 0)), edit->Handle());
    int lower = 0, upper = 0;
    SendMessage(spin->Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 5);
    // The constructor passes kNoFocus, which keeps the spin out of the focus order.
    EXPECT_FALSE(top->Focusables().Contains(XUIVectorItem(spin)));
    spin->SetRange(0, 10);
    SendMessage(spin->Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(upper, 10);
}
