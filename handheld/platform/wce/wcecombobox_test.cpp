/*
 * Drives a real combo box through simulated taps, keys and messages, and checks what its parent is
 * told, what is selected and where the windows lie. The fixture builds a box with three entries
 * and empties the shared log, so a test sees just the notifications it causes. In the log,
 * "command 1080 7" is a WM_COMMAND from control 1080 with code 7, CBN_DROPDOWN. Taken reads and
 * clears the log, which splits a long test into steps that can be checked one by one.
 */
#include <gtest/gtest.h>

#include "wcecontroltest.h"

namespace {

class WCEComboBox : public WCEControlTest {
protected:
    HWND Combo()
    {
        HWND combo = Make(u"COMBOBOX", CBS_DROPDOWNLIST, 0, 0, 50, 100, 1080);
        for (char16_t const* text : {u"A", u"B", u"C"})
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        // Created at one size and then moved to another, so the box passes through WM_SIZE and its
        // room becomes 200.
        MoveWindow(combo, 10, 50, 100, 200, TRUE);
        WCEDriver::RunUntilIdle();
        Log().clear();
        return combo;
    }

    // Gets the popup through GetComboBoxInfo, which works while the list is closed too.
    static HWND List(HWND combo)
    {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetComboBoxInfo(combo, &info));
        return info.hwndList;
    }

    static std::vector<std::string> Taken()
    {
        std::vector<std::string> out = Log();
        Log().clear();
        return out;
    }
};

TEST_F(WCEComboBox, TheListOpensBelowAndReportsTheChoice)
{
    HWND combo = Combo();
    int const h = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT box;
    GetWindowRect(combo, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 50);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.bottom - box.top, h + 4);  // one line and its two edges
    EXPECT_EQ(TextOf(combo), u"A");

    TapCentre(combo);
    EXPECT_EQ(Taken(), std::vector<std::string>({"command 1080 7"}));
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
    EXPECT_EQ(GetFocus(), combo);
    HWND list = List(combo);
    RECT r;
    GetWindowRect(list, &r);
    EXPECT_EQ(r.top, box.bottom);
    // Three entries need less than the room of 200 allows, so the list is as high as its rows and
    // the two frame lines.
    EXPECT_EQ(r.bottom - r.top, 3 * h + 2);
    EXPECT_TRUE(IsWindowVisible(list));

    // One pixel of frame, two full rows and half a row down: the middle of the third entry.
    WCEDriver::Tap(r.left + 5, r.top + 1 + 2 * h + h / 2);  // "C"
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // Codes 1, 9 and 8 are CBN_SELCHANGE, CBN_SELENDOK and CBN_CLOSEUP; their order is part of the
    // check.
    EXPECT_EQ(Taken(), std::vector<std::string>({"command 1080 1", "command 1080 9", "command 1080 8"}));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TextOf(combo), u"C");

    // Up and Down move the selection while the list is open, nothing else.
    TapCentre(combo);
    WCEDriver::Key(VK_UP);
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
    // Closing by message counts as a choice, so code 9 is expected and not 10.
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Taken(), std::vector<std::string>(
                           {"command 1080 7", "command 1080 1", "command 1080 9", "command 1080 8"}));
    WCEDriver::Key(VK_DOWN);  // closed: not the box's
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);

    TapCentre(combo);
    // Right of the list, which ends at x = 110. The capture still brings the tap to it, and it
    // closes with CBN_SELENDCANCEL, leaving the selection alone.
    WCEDriver::Tap(200, 300);
    EXPECT_EQ(Taken(), std::vector<std::string>({"command 1080 7", "command 1080 10", "command 1080 8"}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);

    // The focus moving away closes the list.
    TapCentre(combo);
    SetFocus(main);
    EXPECT_EQ(Taken(), std::vector<std::string>({"command 1080 7", "command 1080 10", "command 1080 8"}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Destroyed while open: the list goes, the pen is free, nothing is sent.
    TapCentre(combo);
    // Drops the CBN_DROPDOWN of the opening tap, so the empty log at the end speaks for the
    // destruction alone.
    Log().clear();
    DestroyWindow(combo);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(WCEComboBox, AShortRoomShowsTheSelectedEntry)
{
    HWND combo = Make(u"COMBOBOX", CBS_DROPDOWNLIST, 10, 50, 100, 200, 1080);
    for (char16_t const* text : {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    int const h = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT box;
    GetWindowRect(combo, &box);
    // The box's own height is added because the room includes it; exactly three rows and the frame
    // remain for the list.
    MoveWindow(combo, 10, 50, 100, (box.bottom - box.top) + 3 * h + 2, TRUE);  // room for three entries
    // Set while the list is closed, so opening it must do the scrolling.
    SendMessage(combo, CB_SETCURSEL, 9, 0);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    RECT r;
    GetWindowRect(info.hwndList, &r);
    EXPECT_EQ(r.bottom - r.top, 3 * h + 2);
    // The list shows 7, 8, 9: its first row is "7".
    Log().clear();
    WCEDriver::Tap(r.left + 5, r.top + 1 + h / 2);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 7);
    EXPECT_EQ(Log(), std::vector<std::string>({"command 1080 1", "command 1080 9", "command 1080 8"}));
}

TEST_F(WCEComboBox, EntriesAndSelection)
{
    HWND combo = Combo();
    // An index out of range is an error and also clears the "A" selected by the fixture.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(TextOf(combo), u"");
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"b")), 1);
    // The entries are now Z, A, B, C, so "c" is found at 3 below.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"Z")), 0);
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(u"c")), 3);
    WCHAR text[8];
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 1);
    EXPECT_EQ(std::u16string(text), u"Z");
    // Three entries are left, and the selected "C" moves from 3 to 2.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), -1);
    EXPECT_TRUE(Log().empty());  // messages notify nothing
}

}  // namespace
