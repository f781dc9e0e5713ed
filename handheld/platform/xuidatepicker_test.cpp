// Date pickers: parts and the focus, the range, the calendar.

#include "wcedatepicker.h"
#include "xuidatepicker.h"
#include "xuicontroltestsupport.h"

namespace {

// Drives a picker over a native control with key presses and checks the part index, the date and
// the calendar's state. SetUp registers the date classes before a test asks Make for a control,
// and has the dialog answer 0, so a key that leaves the picker stops there and shows up only in
// the count of keys passed on. Each test makes its own pickers.
class XUIDatePickers : public XUIControlTest {
protected:
    void SetUp() override
    {
        XUIControlTest::SetUp();
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        KeyAnswer() = 0;  // the dialog uses every key it gets
    }

    XUIDatePicker* Make(int id, DWORD style)
    {
        HWND item = Item(id, u"SysDateTimePick32", 10, 10, 150, 20);
        // Set before the wrapper is built, as its constructor counts the parts from the style.
        SetWindowLongPtr(item, GWL_STYLE, LONG_PTR(WS_CHILD | WS_VISIBLE | style));
        return new XUIDatePicker(top, id);
    }
    static XDate Day(int y, int m, int d) { return XDate().FromYMD(y, m, d); }
};

}  // namespace

TEST_F(XUIDatePickers, ShortFormatHasThreeParts)
{
    XUIDatePicker* picker = Make(1001, DTS_SHORTDATEFORMAT);
    EXPECT_EQ(picker->PartCount(), 3);
    ASSERT_TRUE(top->SetFocusChild(picker, 0));
    WCEDriver::KeyDown(VK_RIGHT);
    WCEDriver::KeyDown(VK_RIGHT);
    EXPECT_EQ(picker->CurrentPart(), 2);
    EXPECT_EQ(KeysPassedOn(), 0u);
    WCEDriver::KeyDown(VK_RIGHT);  // the last part: the dialog gets it
    EXPECT_EQ(picker->CurrentPart(), 2);
    EXPECT_EQ(KeysPassedOn(), 1u);
    WCEDriver::KeyDown(VK_LEFT);
    EXPECT_EQ(picker->CurrentPart(), 1);

    XUIDatePicker* longForm = Make(1003, DTS_LONGDATEFORMAT);
    EXPECT_EQ(longForm->PartCount(), 4);
}

TEST_F(XUIDatePickers, DatesStayInTheRange)
{
    XUIDatePicker* picker = Make(1001, DTS_SHORTDATEFORMAT);
    picker->SetRange(Day(2024, 1, 1), Day(2024, 12, 31));
    picker->SetDate(Day(2025, 3, 1));
    EXPECT_EQ(picker->GetDate(), Day(2024, 12, 31));
    picker->SetDate(Day(2023, 3, 1));
    EXPECT_EQ(picker->GetDate(), Day(2024, 1, 1));
    // Inside the range, so it comes back unchanged; 2024 is a leap year.
    picker->SetDate(Day(2024, 2, 29));
    EXPECT_EQ(picker->GetDate(), Day(2024, 2, 29));
}

TEST_F(XUIDatePickers, EnterOpensTheCalendarWithoutChoosing)
{
    XUIDatePicker* picker = Make(1001, DTS_SHORTDATEFORMAT);
    picker->SetDate(Day(2024, 5, 10));
    ASSERT_TRUE(top->SetFocusChild(picker, 0));
    // The calendar is closed at the key-down, so the native picker does not get that press and the
    // date stays.
    WCEDriver::Key(VK_RETURN);
    EXPECT_TRUE(picker->IsDroppedDown());
    EXPECT_EQ(picker->GetDate(), Day(2024, 5, 10));
    WCEDriver::Key(VK_RIGHT);  // a day on in the calendar
    // The calendar is open now, so this Enter reaches the native picker, which takes 11 May and
    // closes it.
    WCEDriver::Key(VK_RETURN);
    EXPECT_FALSE(picker->IsDroppedDown());
    EXPECT_EQ(picker->GetDate(), Day(2024, 5, 11));

    picker->DropDown();
    EXPECT_TRUE(picker->IsDroppedDown());
}
