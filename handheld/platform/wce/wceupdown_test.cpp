/*
 * Drives an up-down control and its buddy edit with simulated pen taps and device time, then
 * checks the edit's text, the control's position and the notices logged for the edit. The fixture
 * builds the pair and empties the log, so that the counts cover only what the test does
 * afterwards. The tests cover stepping and limits, the repeat of a held arrow, and wrapping and
 * reversed ranges.
 */
#include <gtest/gtest.h>

#include "wcecontroltest.h"

namespace {

class WCEUpDown : public WCEControlTest {
protected:
    // An edit with an up-down at its right end over the range.
    void Make(char16_t const* text, int lower, int upper, DWORD style = UDS_SETBUDDYINT | UDS_ALIGNRIGHT)
    {
        // The edit comes first because the control needs its handle as buddy.
        edit = WCEControlTest::Make(u"EDIT", 0, 20, 40, 100, 24, 1028, text);
        spin = WCEControlTest::Make(u"msctls_updown32", style, 0, 0, 16, 10, 1031);
        SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
        SendMessage(spin, UDM_SETRANGE32, WPARAM(lower), LPARAM(upper));
        Log().clear();
    }

    void Upper() { TapAt(spin, 8, 2); }
    void Lower()
    {
        // Read at each tap, since aligning gives the control the edit's height.
        RECT r;
        GetClientRect(spin, &r);
        TapAt(spin, 8, r.bottom - 2);
    }

    size_t Changes()
    {
        size_t n = 0;
        // Counts the notices of the edit, whose id is 1028, since the last call; the log is
        // emptied for the next one.
        for (std::string const& line : Log())
            n += line == "command 1028 768";
        Log().clear();
        return n;
    }

    HWND edit = nullptr;
    HWND spin = nullptr;
};

TEST_F(WCEUpDown, StepsFromTheBuddysNumberWithinTheRange)
{
    Make(u"120", 10, 120);
    RECT e, s;
    GetWindowRect(edit, &e);
    GetWindowRect(spin, &s);
    EXPECT_EQ(e.right, s.left);  // aligned at the edit's right end
    EXPECT_EQ(s.right, 120);
    EXPECT_EQ(s.bottom - s.top, 24);

    Upper();
    EXPECT_EQ(TextOf(edit), u"120");
    EXPECT_EQ(Changes(), 0u);
    Lower();
    EXPECT_EQ(TextOf(edit), u"119");
    EXPECT_EQ(Changes(), 1u);
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 119);

    // Only the edit changes here, the position stays 119. The step goes from 5 to 6, which is
    // limited to 10.
    SetWindowText(edit, u"5");
    Upper();
    EXPECT_EQ(TextOf(edit), u"10");

    // Not a number: the step starts from the position.
    SetWindowText(edit, u"abc");
    Upper();
    EXPECT_EQ(TextOf(edit), u"11");
}

TEST_F(WCEUpDown, AHeldArrowRepeats)
{
    Make(u"0", 0, 1000);
    POINT const p = At(spin, 8, 2);
    WCEDriver::PenDown(p.x, p.y);
    EXPECT_EQ(TextOf(edit), u"1");
    WCEDevice::AdvanceTime(399);
    EXPECT_EQ(TextOf(edit), u"1");
    // Steps fall at 400, 500, 600 and 700 ms, taking 1 to 5.
    WCEDevice::AdvanceTime(1 + 3 * 100);  // the first repeat, then three more
    EXPECT_EQ(TextOf(edit), u"5");
    WCEDriver::PenUp(p.x, p.y);
    WCEDevice::AdvanceTime(1000);
    EXPECT_EQ(TextOf(edit), u"5");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WCEUpDown, WritesPlainDigitsAndWrapsWhenAsked)
{
    Make(u"999", 0, 1000);
    Upper();
    EXPECT_EQ(TextOf(edit), u"1000");  // no thousands separator
    Upper();
    EXPECT_EQ(TextOf(edit), u"1000");
    // The next Make overwrites both handles, so the old pair is destroyed first.
    DestroyWindow(spin);
    DestroyWindow(edit);

    Make(u"3", 1, 3, UDS_SETBUDDYINT | UDS_WRAP);
    // 3 + 1 passes the upper end and wraps to 1; the step down then wraps back to 3.
    Upper();
    EXPECT_EQ(TextOf(edit), u"1");
    Lower();
    EXPECT_EQ(TextOf(edit), u"3");
    DestroyWindow(spin);
    DestroyWindow(edit);

    // A reversed range steps the other way; without a buddy the position moves.
    Make(u"", 0, 0, 0);
    // The low word is the upper end, so upper is 0 and lower 100. Without UDS_SETBUDDYINT the edit
    // stays empty.
    SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessage(spin, UDM_SETPOS32, 0, 50);
    Upper();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 49);
    EXPECT_EQ(TextOf(edit), u"");
    int lower = 0, upper = 0;
    SendMessage(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
}

}  // namespace
