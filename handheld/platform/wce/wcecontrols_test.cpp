// The native controls: buttons, edits, list boxes, statics and scroll bars,
// driven by the pen and keys as on the device.

#include "wcecontroltest.h"
#include "wceuserstate.h"

namespace {

// Adds three readers to the shared fixture: a window's text, the WM_COMMAND lines of the log and
// an edit's selection. Each test builds controls with Make, acts on them through the pen, keys or
// messages, and then compares what the control answers with what its parent logged. A command line
// holds the control's id and its notification code in decimal, so "command 1004 768" is EN_CHANGE
// (0x0300) from control 1004.
class WCEControls : public WCEControlTest {
protected:
    static std::u16string Text(HWND window)
    {
        return TextOf(window);
    }
    static std::vector<std::string> Commands()
    {
        std::vector<std::string> out;
        // rfind with a start of 0 can match nowhere but at the front of the line, so drawitem and
        // scroll lines drop out and the commands keep their order.
        for (auto const& line : Log())
            if (line.rfind("command", 0) == 0)
                out.push_back(line);
        return out;
    }
    static std::pair<DWORD, DWORD> Selection(HWND edit)
    {
        // 99 stands for "not written": an edit that left either pointer alone would fail the
        // comparisons below, as the texts here are far shorter.
        DWORD start = 99, end = 99;
        // EM_GETSEL answers twice, through the two pointers and packed into the result. Both ways
        // are read, so each test that checks a selection also checks that they agree.
        LRESULT const both = SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                         reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(LOWORD(uintptr_t(both)), start);
        EXPECT_EQ(HIWORD(uintptr_t(both)), end);
        return {start, end};
    }
};

}  // namespace

TEST_F(WCEControls, CheckBoxesClickOnlyWhenThePenIsLiftedOverThem)
{
    HWND box = Make(u"BUTTON", BS_AUTOCHECKBOX, 10, 10, 100, 20, 1005, u"Check");
    TapCentre(box);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1005 0"}));

    Log().clear();
    POINT down = At(box, 50, 10);
    WCEDriver::PenDown(down.x, down.y);
    EXPECT_EQ(GetCapture(), box);
    // 1 for checked, 4 for pressed and 8 for focused. The check is still the one from the first
    // tap, because a press alone does not change it.
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), LRESULT(BST_CHECKED) | BST_PUSHED | BST_FOCUS);
    // The box is 20 high and was pressed at 10, so 30 further down is well outside it. The capture
    // still brings the pen-up to the box, which has to let go of the pen without counting a click.
    WCEDriver::PenMove(down.x, down.y + 30);
    WCEDriver::PenUp(down.x, down.y + 30);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);

    // A push button has no check; BM_CLICK is one click.
    HWND push = Make(u"BUTTON", BS_PUSHBUTTON, 10, 40, 60, 20, 1006, u"Push");
    SendMessage(push, BM_CLICK, 0, 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1006 0"}));
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
    // A disabled button takes no tap.
    EnableWindow(push, FALSE);
    // Drops the line BM_CLICK logged, so that an empty list below speaks for the tap on the
    // disabled button alone.
    Log().clear();
    TapCentre(push);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(WCEControls, AutomaticRadioButtonsCheckOneOfTheirGroup)
{
    HWND a = Make(u"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 0, 0, 80, 20, 1, u"A");
    HWND b = Make(u"BUTTON", BS_AUTORADIOBUTTON, 0, 20, 80, 20, 2, u"B");
    HWND c = Make(u"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 0, 40, 80, 20, 3, u"C");  // another group
    // Both groups start with a checked button: the tap on b then has to clear a, which shares its
    // group, and pass over c, whose WS_GROUP starts the next one.
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
    TapCentre(b);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(WCEControls, OwnerDrawnButtonsAskTheirParentToDraw)
{
    HWND button = Make(u"BUTTON", BS_OWNERDRAW, 10, 10, 40, 40, 1010);
    InvalidateRect(button, nullptr, TRUE);
    WCEDriver::RunUntilIdle();
    // The fields are the control type (ODT_BUTTON is 4), the id and the item state. State 0 means
    // neither pressed, disabled nor focused.
    EXPECT_EQ(Log(), (std::vector<std::string>{"drawitem 4 1010 0"}));
    // The parent's drawing reaches the button; its DC dies with the message.
    int width, height;
    std::vector<uint32_t> const screen = WCEDriver::Screen(width, height);
    POINT inside = At(button, 20, 20);
    // The screen is one array of rows, so a pixel is at y * width + x. Black here is what the
    // parent painted into the DC it was handed.
    EXPECT_EQ(screen[size_t(inside.y) * size_t(width) + size_t(inside.x)], 0xFF000000u);
    EXPECT_EQ(GetPixel(LastDrawItemDC(), 1, 1), CLR_INVALID);

    Log().clear();
    POINT p = At(button, 5, 5);
    WCEDriver::PenDown(p.x, p.y);
    ASSERT_FALSE(Log().empty());
    // 17 is ODS_SELECTED (1) plus ODS_FOCUS (16). The last line is compared because the focus and
    // the press may each cause a drawing.
    EXPECT_EQ(Log().back(), "drawitem 4 1010 17");  // pressed and focused
    Log().clear();
    WCEDriver::PenUp(p.x, p.y);
    // The order matters: the button is drawn released (16, focus alone) before the parent hears of
    // the click, so a slow handler does not leave it looking pressed.
    EXPECT_EQ(Log(), (std::vector<std::string>{"drawitem 4 1010 16", "command 1010 0"}));

    Log().clear();
    EnableWindow(button, FALSE);
    // The focus is moved away so that ODS_DISABLED (4) stands alone in the state; a button still
    // focused would add 16.
    SetFocus(main);
    WCEDriver::RunUntilIdle();
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back(), "drawitem 4 1010 4");
}

TEST_F(WCEControls, EditTypingSelectionAndText)
{
    HWND edit = Make(u"EDIT", WS_BORDER, 10, 10, 120, 20, 1004);
    SetFocus(edit);
    // Clears what taking the focus logged, so that the next check counts the typing alone.
    Log().clear();
    WCEDriver::Type(u"abc");
    // Three copies of the same line: every typed character reports its own EN_CHANGE.
    EXPECT_EQ(Commands(), std::vector<std::string>(3, "command 1004 768"));
    EXPECT_EQ(Text(edit), u"abc");
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{3, 3}));

    WCEDriver::Type(u"\b");
    EXPECT_EQ(Text(edit), u"ab");
    // Selects the "a" of "ab". The typed "x" takes the place of the selection, giving "xb", and
    // the caret ends up after it at 1.
    SendMessage(edit, EM_SETSEL, 0, 1);
    WCEDriver::Type(u"x");
    EXPECT_EQ(Text(edit), u"xb");
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{1, 1}));
    WCEDriver::Type(u"\r\x1b");  // one line: Enter and Escape type nothing
    EXPECT_EQ(Text(edit), u"xb");

    TapAt(edit, 0, 10);  // left of the text
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 0}));
    TapAt(edit, 115, 10);  // right of it
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{2, 2}));

    // An end of -1 reaches to the end of the text, here 2.
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 2}));
    // With a selection, the right key drops it and leaves the caret at its end instead of moving
    // one character on.
    WCEDriver::Key(VK_RIGHT);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{2, 2}));
    // Home puts the caret before the "x", and Delete then removes the character after the caret,
    // leaving "b".
    WCEDriver::Key(VK_HOME);
    WCEDriver::Key(VK_DELETE);
    EXPECT_EQ(Text(edit), u"b");

    Log().clear();
    SetWindowText(edit, u"45");
    // Setting the text from code reports EN_CHANGE just as typing does, once for the whole text. A
    // parent that sets text while handling EN_CHANGE must expect to be called again.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1004 768"}));
    EXPECT_EQ(GetWindowTextLength(edit), 2);

    // The limit counts the whole text: with "45" already there, "6" fills the third place and "7"
    // and "8" are dropped.
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    WCEDriver::Key(VK_END);
    WCEDriver::Type(u"678");
    EXPECT_EQ(Text(edit), u"456");
}

TEST_F(WCEControls, PasswordTextLeavesOnlyThroughGetText)
{
    HWND edit = Make(u"EDIT", 0, 10, 10, 120, 20, 1004, u"45");
    // The plain text may have been drawn before the password character was set, so the journal is
    // searched from this mark on.
    size_t const drawnBefore = WCEDriver::TextJournal().size();
    SendMessage(edit, EM_SETPASSWORDCHAR, '*', 0);
    WCEDriver::RunUntilIdle();
    auto const journal = WCEDriver::TextJournal();
    ASSERT_GT(journal.size(), drawnBefore);
    EXPECT_NE(journal.back().find("\"**\""), std::string::npos) << journal.back();
    for (size_t i = drawnBefore; i < journal.size(); ++i)
        EXPECT_EQ(journal[i].find("45"), std::string::npos) << journal[i];
    // The window tree is a second way for the text to get out, and it shows the mask as well.
    // Reading the window's text still answers the real characters.
    EXPECT_NE(WCEDriver::WindowTree().find("EDIT 1004 \"**\""), std::string::npos);
    EXPECT_EQ(Text(edit), u"45");
    EXPECT_EQ(SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), '*');

    // A password character of 0 ends the masking, and the change has to be drawn without any
    // further call.
    SendMessage(edit, EM_SETPASSWORDCHAR, 0, 0);
    WCEDriver::RunUntilIdle();
    EXPECT_NE(WCEDriver::TextJournal().back().find("\"45\""), std::string::npos);
    EXPECT_NE(WCEDriver::WindowTree().find("EDIT 1004 \"45\""), std::string::npos);

    // ES_PASSWORD starts with "*".
    HWND secret = Make(u"EDIT", ES_PASSWORD, 10, 40, 120, 20, 1005, u"pw");
    EXPECT_NE(WCEDriver::WindowTree().find("EDIT 1005 \"**\""), std::string::npos);
    EXPECT_EQ(Text(secret), u"pw");
}

TEST_F(WCEControls, MultiLineEditsWrapAndTakeLineBreaks)
{
    HWND edit = Make(u"EDIT", ES_MULTILINE | WS_BORDER, 10, 10, 60, 80, 1059);
    SetFocus(edit);
    WCEDriver::Type(u"one two three four\rfive");
    // The typed Enter is stored as the two units "\r\n", while the breaks made by wrapping leave
    // no trace in the text.
    EXPECT_EQ(Text(edit), u"one two three four\r\nfive");
    // The count is of lines as shown: the first paragraph is too wide for 60 pixels and takes at
    // least two, and "five" adds one.
    EXPECT_GE(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    // Five backspaces remove six units: one for each letter of "five", and the last for "\r" and
    // "\n" together. Removing half of the pair would leave a stray unit in the text.
    WCEDriver::Type(u"\b\b\b\b\b");  // "five" and the line break
    EXPECT_EQ(Text(edit), u"one two three four");
    // A tap on the second line puts the caret there, past the first line.
    TapAt(edit, 3, 2 + LineHeightOf(edit) + 1);
    DWORD start = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    // "one two three four" is 18 units long, so a caret strictly between 0 and 18 is neither at
    // the start of the first line nor at the end of the text.
    EXPECT_GT(start, 0u);
    EXPECT_LT(start, 18u);
    // Up goes back to the first line, down to the next, the last line stays.
    WCEDriver::Key(VK_UP);
    DWORD above = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&above), 0);
    EXPECT_LT(above, start);
    // Down has to return to the very offset the caret left, so going up and down again loses no
    // column.
    WCEDriver::Key(VK_DOWN);
    DWORD back = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&back), 0);
    EXPECT_EQ(back, start);
    SendMessage(edit, EM_SETSEL, 18, 18);
    WCEDriver::Key(VK_DOWN);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{18, 18}));
}

TEST_F(WCEControls, MultiLineEditsScrollByTheirBar)
{
    HWND edit = Make(u"EDIT", ES_MULTILINE | WS_VSCROLL | WS_BORDER, 10, 10, 100, 40, 1059);
    // The edit makes its own bar as a child with id 0, hidden until there are more lines than fit.
    HWND bar = GetDlgItem(edit, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(IsWindowVisible(bar));
    SetFocus(edit);
    WCEDriver::Type(u"1\r2\r3\r4\r5\r6");
    EXPECT_TRUE(IsWindowVisible(bar));
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &info);
    // Six lines are rows 0 to 5, so the range ends at the count less one.
    EXPECT_EQ(info.nMax, 5);
    // The position is the first row in view. Adding the page gives the row after the last one in
    // view, and 6 means that row 5, where the caret is, shows at the bottom.
    EXPECT_EQ(info.nPos + int(info.nPage), 6);  // the caret's last line is in view
    TapAt(bar, 5, 3);  // up a line
    SCROLLINFO after{sizeof after, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &after);
    // The bar does not move itself: the new position shows that the edit took the report, scrolled
    // and set its bar again.
    EXPECT_EQ(after.nPos, info.nPos - 1);
    EXPECT_EQ(Text(edit), u"1\r\n2\r\n3\r\n4\r\n5\r\n6");  // scrolling changes no text
    SetWindowText(edit, u"");
    EXPECT_FALSE(IsWindowVisible(bar));
}

TEST_F(WCEControls, ListBoxSelectionByPenAndMessages)
{
    HWND list = Make(u"LISTBOX", LBS_NOTIFY, 10, 10, 100, 80, 1002);
    for (char16_t const* text : {u"a", u"b", u"c"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    int const height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(height, LineHeightOf(list));
    // A font of its own makes taller rows.
    LOGFONT large{};
    large.lfHeight = 24;
    HFONT font = CreateFontIndirect(&large);
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessage(list, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    EXPECT_GT(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), height);
    // Puts the system font back before the font is deleted, so the list is not left drawing with a
    // dead handle. The rows are then as tall as before, and the taps below can use the first
    // height.
    SendMessage(list, WM_SETFONT, 0, TRUE);
    DeleteObject(font);
    Log().clear();
    // One and a half rows down is the middle of the second row: with a height of 14 that is 21,
    // inside 14 to 27.
    TapAt(list, 20, height * 3 / 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // The focus notification (LBN_SETFOCUS, 4) comes before the selection change (LBN_SELCHANGE,
    // 1).
    EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1002 4", "command 1002 1"}));  // focus, selection
    Log().clear();
    TapAt(list, 20, height * 3 / 2);  // the same row again: no change
    TapAt(list, 20, height * 5);      // below the rows
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    WCEDriver::Key(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // One line for three actions: neither tap above changed the selection, so the notification
    // belongs to the down key.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1002 1"}));

    // Indexes outside the rows answer LB_ERR and change nothing.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    WCHAR text[8];
    // Row 3 is the first index past the three rows, the nearest one that has to fail.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, WPARAM(-2), 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 5, 1), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"z")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);

    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"first")), 0);
    // The selection stays with its item, not its number: a row inserted above moves it from 2 to
    // 3.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);  // the selected row moved down
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::u16string(text), u"first");
    // A start of -1 searches from the first row. The rows are now "first", "a", "b", "c", and case
    // is ignored, so "B" finds row 2.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"B")), 2);
    // Deleting answers the number of rows left. Row 3 was the selected one, so the selection goes
    // with it instead of passing to a neighbour.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 3, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), -1);

    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), -1);
}

TEST_F(WCEControls, SortedListBoxesKeepTheirOrder)
{
    HWND list = Make(u"LISTBOX", LBS_SORT, 0, 0, 100, 80, 1);
    for (char16_t const* text : {u"pear", u"Apple", u"fig"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    std::vector<std::u16string> rows;
    for (int i = 0; i < 3; ++i) {
        WCHAR text[16];
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    // The rows were added as pear, Apple, fig, so this order can come from nothing but the
    // sorting.
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"Apple", u"fig", u"pear"}));
}

TEST_F(WCEControls, ListBoxesWithAScrollBarShowItWhileTheRowsDoNotFit)
{
    HWND list = Make(u"LISTBOX", WS_VSCROLL | WS_BORDER | LBS_NOTIFY, 10, 10, 100, 60, 1184);
    int const height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    // The border takes one pixel at the top and one at the bottom. With rows of 14 that leaves 58
    // / 14 = 4 whole rows.
    int const page = (60 - 2) / height;
    HWND bar = GetDlgItem(list, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(IsWindowVisible(bar));
    // Three rows more than fit, so the top row can go no further than 3.
    for (int i = 0; i < page + 3; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"row"));
    EXPECT_TRUE(IsWindowVisible(bar));
    RECT row;
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // The rows end where the bar begins: the width less the border pixel and the bar.
    EXPECT_EQ(row.right, 100 - 1 - GetSystemMetrics(SM_CXVSCROLL));

    RECT barRect;
    GetClientRect(bar, &barRect);
    TapAt(bar, 5, barRect.bottom - 3);  // the down arrow
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    TapAt(bar, 5, barRect.bottom / 2 + 6);  // the track below the thumb: a page, as far as it goes
    // A whole page down from row 1 would pass the end, so the top row stops at 3 and the last row
    // sits at the bottom.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(info.nPos, 3);
    // No focus notification either: a tap on the bar leaves the focus alone.
    EXPECT_TRUE(Commands().empty());  // scrolling selects nothing

    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(IsWindowVisible(bar));
}

TEST_F(WCEControls, RaisedSiblingTakesTheTap)
{
    HWND cover = Make(u"BUTTON", BS_PUSHBUTTON, 10, 10, 100, 80, 1001, u"Cover");
    HWND list = Make(u"LISTBOX", LBS_NOTIFY, 10, 10, 100, 80, 1002);
    for (char16_t const* text : {u"a", u"b", u"c"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    TapAt(list, 20, 3);  // the button made first lies on top
    EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1001 0"}));
    // The zeros for place and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call
    // changes nothing but the order.
    EXPECT_TRUE(SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
    Log().clear();
    TapAt(list, 20, 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1002 4", "command 1002 1"}));
    // Siblings are listed from the top down, so the raised list now comes before the button made
    // ahead of it.
    EXPECT_EQ(Tree(), "Main 0 \"Main\"\n"
                      "  LISTBOX 1002 \"\" focus\n"
                      "  BUTTON 1001 \"Cover\"\n");
    (void)cover;
}

TEST_F(WCEControls, ScrollBarsReportAndNeverMoveThemselves)
{
    HWND bar = Make(u"SCROLLBAR", SBS_VERT, 200, 10, 13, 100, 1020);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 0);
    TapAt(bar, 6, 95);
    // 1 is SB_LINEDOWN from the arrow at the lower end and 8 is SB_ENDSCROLL when the pen is
    // lifted. Even a short tap sends both.
    EXPECT_EQ(Log(), (std::vector<std::string>{"vscroll 1 0", "vscroll 8 0"}));
    EXPECT_EQ(GetFocus(), nullptr);
    SCROLLINFO read{sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
    // The parent here sets no position, so the bar must still be at 0 after its report.
    EXPECT_EQ(read.nPos, 0);
    EXPECT_EQ(read.nMax, 99);
    EXPECT_EQ(read.nPage, 10u);

    Log().clear();
    TapAt(bar, 6, 60);
    // A tap between the thumb and the lower arrow asks for a page down (SB_PAGEDOWN, 3).
    EXPECT_EQ(Log(), (std::vector<std::string>{"vscroll 3 0", "vscroll 8 0"}));
    Log().clear();
    TapAt(bar, 6, 5);
    EXPECT_EQ(Log(), (std::vector<std::string>{"vscroll 0 0", "vscroll 8 0"}));

    // Dragging the thumb (at the top) half way down.
    Log().clear();
    POINT grab = At(bar, 6, 15);
    WCEDriver::PenDown(grab.x, grab.y);
    WCEDriver::PenMove(grab.x, grab.y + 34);
    WCEDriver::PenUp(grab.x, grab.y + 34);
    ASSERT_EQ(Log().size(), 3u);
    EXPECT_EQ(Log()[0].substr(0, 10), "vscroll 5 ");
    // The move reports SB_THUMBTRACK (5) and the lift SB_THUMBPOSITION (4). The text up to the
    // position is ten characters long, which is why the position is read from index 10 below.
    EXPECT_EQ(Log()[1].substr(0, 10), "vscroll 4 ");
    int const dropped = std::stoi(Log()[1].substr(10));
    // Positions run from 0 to 90 here, so half way is near 45. The wide limits leave room for the
    // sizes of the thumb and the arrows.
    EXPECT_GT(dropped, 30);
    EXPECT_LT(dropped, 60);
    // The pen is lifted where the last move left it, so both reports must give the same position.
    EXPECT_EQ(Log()[0].substr(10), Log()[1].substr(10));
    EXPECT_EQ(Log()[2], "vscroll 8 0");
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
    EXPECT_EQ(read.nPos, 0);

    // The position stays within the range less the page.
    info.fMask = SIF_POS;
    info.nPos = 95;
    // The highest position is max - (page - 1): 99 - 9 = 90, so 95 is cut to 90. SIF_POS alone
    // leaves the range and page set earlier in force.
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 90);
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
    EXPECT_EQ(read.nPos, 90);
    EXPECT_EQ(SetScrollInfo(bar, SB_VERT, &info, TRUE), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The main window is no scroll bar, so it has no position to answer.
    EXPECT_EQ(SetScrollInfo(main, SB_CTL, &info, TRUE), 0);
}

TEST_F(WCEControls, HeldPenRepeatsOnTheArrow)
{
    HWND bar = Make(u"SCROLLBAR", SBS_HORZ, 10, 200, 100, 13, 1083);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 50, 5, 0, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    POINT p = At(bar, 95, 6);
    WCEDriver::PenDown(p.x, p.y);
    // The first report comes with the pen-down itself, not with the lift as for a button.
    EXPECT_EQ(Log(), (std::vector<std::string>{"hscroll 1 0"}));
    WCEDevice::AdvanceTime(399);
    EXPECT_EQ(Log().size(), 1u) << ::testing::PrintToString(Log());
    // This brings the time to 549 ms: repeats fell at 400 and 500 and the next would be at 600, so
    // the log holds three lines.
    WCEDevice::AdvanceTime(150);  // at 400 and 500 ms
    EXPECT_EQ(Log().size(), 3u);
    // The pen is still down and captured but no longer over the arrow. The repeats due at 600, 700
    // and 800 must not come.
    WCEDriver::PenMove(p.x - 50, p.y);  // off the arrow: no more repeats
    WCEDevice::AdvanceTime(300);
    EXPECT_EQ(Log().size(), 3u);
    WCEDriver::PenUp(p.x - 50, p.y);
    EXPECT_EQ(Log().back(), "hscroll 8 0");
    WCEDevice::AdvanceTime(1000);
    // Lifting the pen stops the repeating for good: three steps and one SB_ENDSCROLL, however much
    // time passes.
    EXPECT_EQ(Log().size(), 4u);
}

TEST_F(WCEControls, StaticsShowTextAndBitmaps)
{
    HWND label = Make(u"STATIC", SS_RIGHT, 0, 0, 100, 20, 1038, u"Prefix:");
    HWND picture = Make(u"STATIC", SS_BITMAP | SS_NOTIFY, 0, 30, 40, 40, 1050);
    TapCentre(label);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(Commands().empty());
    TapCentre(picture);
    // SS_NOTIFY is what makes this tap count, as STN_CLICKED (0); the label above has no such
    // style and reports nothing.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1050 0"}));
    EXPECT_EQ(GetFocus(), nullptr);

    HDC dc = GetDC(nullptr);
    HBITMAP first = CreateCompatibleBitmap(dc, 8, 8);
    HBITMAP second = CreateCompatibleBitmap(dc, 8, 8);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    // Each call hands back the bitmap it replaces, which is how the owner gets the old one back to
    // delete it.
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_TRUE(DeleteObject(first));  // still the caller's
    EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
    // The static shows its bitmap at its top-left.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, second);
    RECT all{0, 0, 8, 8};
    FillRect(memory, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The bitmap is taken out of the memory DC before the DC goes, so that the static can draw it
    // and it can be deleted later.
    SelectObject(memory, old);
    DeleteDC(memory);
    // The static kept the handle, not a copy, so it can show the new black pixels; but drawing
    // into the bitmap tells it nothing, so the repaint has to be asked for.
    InvalidateRect(picture, nullptr, TRUE);
    WCEDriver::RunUntilIdle();
    int width, height;
    std::vector<uint32_t> const screen = WCEDriver::Screen(width, height);
    auto pixel = [&](int x, int y) {
        POINT p = At(picture, x, y);
        return screen[size_t(p.y) * size_t(width) + size_t(p.x)];
    };
    // (7, 7) is the last pixel of the 8 by 8 bitmap and (8, 8) the first beyond it, so the bitmap
    // is neither stretched nor centred in the 40 by 40 static.
    EXPECT_EQ(pixel(7, 7), 0xFF000000u);
    EXPECT_NE(pixel(8, 8), 0xFF000000u);
    // The static goes first, so that it is never left holding a deleted bitmap.
    DestroyWindow(picture);
    EXPECT_TRUE(DeleteObject(second));

    // An icon static draws the icon its text names.
    std::vector<uint32_t> const green(16 * 16, 0xFF00FF00u);
    std::string const png = HostFolder("pictures") + "/icon.png";
    ASSERT_TRUE(wce::WritePng(png, 16, 16, green));
    // Registers the picture under the id that the text "#101" names; the static made next looks it
    // up there.
    ASSERT_TRUE(WCEAddIcon(101, png));
    HWND icon = Make(u"STATIC", SS_ICON, 100, 100, 32, 32, -1, u"#101");
    Make(u"STATIC", SS_ICON, 140, 100, 32, 32, -1, u"#999");  // no such icon: an empty static
    std::vector<uint32_t> const shown = WCEDriver::Screen(width, height);
    POINT corner = At(icon, 15, 15);
    // (15, 15) is the far corner of the 16 by 16 icon when it is drawn from the top-left at its
    // own size.
    EXPECT_EQ(shown[size_t(corner.y) * size_t(width) + size_t(corner.x)], 0xFF00FF00u);

    // The label's text is drawn right-aligned in the label.
    auto const journal = WCEDriver::TextJournal();
    bool found = false;
    // The search includes the quotation marks, so a line counts when the label was drawn as one
    // whole string.
    for (auto const& line : journal)
        found = found || line.find("\"Prefix:\"") != std::string::npos;
    EXPECT_TRUE(found);
}
