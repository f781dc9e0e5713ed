/*
 * Drives the picker with keys and taps on a fake device and compares its date, its text and the
 * notifications it sends. NotingProc is put in front of the main window's procedure and writes
 * each WM_NOTIFY to g_notes as a string, so the order of notifications can be compared too. Tests
 * call Picker, which registers the classes and takes the focus, then Set for a known start date,
 * and then act. Both steps matter: keys go to the focused window, and a new picker starts at the
 * device's local time.
 */
#include <gtest/gtest.h>

#include "wcecontroltest.h"

namespace {

std::vector<std::string> g_notes;
// The procedure that NotingProc replaced; everything but WM_NOTIFY is passed on to it.
WNDPROC g_mainProc = nullptr;

// The main window's procedure with WM_NOTIFY noted before it.
LRESULT CALLBACK NotingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto header = reinterpret_cast<NMHDR const*>(lParam);
        // The codes are negative numbers kept in a UINT; as int they read -759 for a changed date,
        // -754 for opening and -753 for closing.
        std::string note = std::to_string(int(header->code));
        if (header->code == DTN_DATETIMECHANGE) {
            auto change = reinterpret_cast<NMDATETIMECHANGE const*>(lParam);
            note += " " + std::to_string(change->st.wYear) + "-" + std::to_string(change->st.wMonth) + "-" +
                    std::to_string(change->st.wDay);
        }
        g_notes.push_back(note);
        return 0;
    }
    return CallWindowProc(g_mainProc, window, message, wParam, lParam);
}

SYSTEMTIME Date(int year, int month, int day)
{
    // The third member is the weekday; it stays 0 because the picker works it out itself.
    return SYSTEMTIME{WORD(year), WORD(month), 0, WORD(day), 0, 0, 0, 0};
}

std::string DateOf(HWND picker)
{
    SYSTEMTIME t{};
    EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), LRESULT(GDT_VALID));
    return std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay);
}

class WCEDatePicker : public WCEControlTest {
protected:
    void SetUp() override
    {
        // The base class creates main, which has to exist before its procedure can be replaced.
        WCEControlTest::SetUp();
        g_notes.clear();
        g_mainProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotingProc)));
    }

    HWND Picker(DWORD style = 0)
    {
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
        EXPECT_TRUE(InitCommonControlsEx(&init));
        HWND picker = Make(u"SysDateTimePick32", style, 10, 40, 150, 22, 500);
        EXPECT_NE(picker, nullptr);
        SetFocus(picker);
        return picker;
    }

    static void Set(HWND picker, SYSTEMTIME date)
    {
        ASSERT_TRUE(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date)));
    }
};

TEST_F(WCEDatePicker, KeysAndTheCalendarChangeTheDateAndNotify)
{
    // Until the date classes are registered the picker's class is unknown, so this must come
    // before the first call of Picker.
    EXPECT_EQ(CreateWindow(u"SysDateTimePick32", u"", WS_CHILD, 0, 0, 10, 10, main, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    HWND picker = Picker();
    Set(picker, Date(2024, 5, 6));
    EXPECT_EQ(TextOf(picker), u"5/6/2024");
    EXPECT_TRUE(g_notes.empty());
    // The short format starts with the month, so one Right makes the day current.
    WCEDriver::Key(VK_RIGHT);
    WCEDriver::Key(VK_UP);
    EXPECT_EQ(g_notes, std::vector<std::string>({"-759 2024-5-7"}));
    EXPECT_EQ(DateOf(picker), "2024-5-7");

    // The calendar opens from the arrow and takes the picker's keys.
    Set(picker, Date(2024, 5, 6));
    g_notes.clear();
    RECT r;
    GetWindowRect(picker, &r);
    // Five pixels inside the right edge lies within the arrow's strip.
    WCEDriver::Tap(r.right - 5, r.top + 5);
    EXPECT_EQ(g_notes, std::vector<std::string>({"-754"}));
    HWND calendar = reinterpret_cast<HWND>(SendMessage(picker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, nullptr);
    RECT c;
    GetWindowRect(calendar, &c);
    EXPECT_EQ(c.top, r.bottom);
    // The calendar must leave the focus alone, or the keys below would not reach the picker.
    EXPECT_EQ(GetFocus(), picker);
    // The cursor goes from 6 to 7, on to 14 and back to 7; nothing is notified until Enter picks
    // it.
    WCEDriver::Key(VK_RIGHT);
    WCEDriver::Key(VK_DOWN);  // a week on
    WCEDriver::Key(VK_UP);
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(g_notes, std::vector<std::string>({"-754", "-759 2024-5-7", "-753"}));
    EXPECT_EQ(DateOf(picker), "2024-5-7");
    EXPECT_EQ(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // Escape, and a tap outside, close it with nothing chosen.
    g_notes.clear();
    WCEDriver::Tap(r.right - 5, r.top + 5);
    // Moves only the calendar's cursor, so Escape leaves the picker's date as it was.
    WCEDriver::Key(VK_LEFT);
    WCEDriver::Key(VK_ESCAPE);
    WCEDriver::Tap(r.right - 5, r.top + 5);
    WCEDriver::Tap(200, 300);
    EXPECT_EQ(g_notes, std::vector<std::string>({"-754", "-753", "-754", "-753"}));
    EXPECT_EQ(DateOf(picker), "2024-5-7");

    // A tap on a day picks it: the day a week below the highlighted one. The
    // calendar is opened as the toolkit does, by a press and release sent to
    // the picker 5 pixels inside its right edge and below its top.
    LPARAM const arrow = MAKELPARAM(r.right - r.left - 5, 5);
    SendMessage(picker, WM_LBUTTONDOWN, MK_LBUTTON, arrow);
    SendMessage(picker, WM_LBUTTONUP, 0, arrow);
    WCEDriver::RunUntilIdle();  // the calendar paints
    calendar = reinterpret_cast<HWND>(SendMessage(picker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, nullptr);
    GetWindowRect(calendar, &c);
    int width = 0, height = 0;
    std::vector<uint32_t> const screen = WCEDriver::Screen(width, height);
    // A COLORREF has red in its lowest byte while the screen's pixels have blue there, so the two
    // are swapped and the top byte is set to full.
    uint32_t const highlight = 0xFF000000u | (GetSysColor(COLOR_HIGHLIGHT) & 0xFF) << 16 |
                               (GetSysColor(COLOR_HIGHLIGHT) & 0xFF00) | (GetSysColor(COLOR_HIGHLIGHT) >> 16 & 0xFF);
    // Starts inside out, so the first match sets all four sides. Without a match left stays at the
    // screen's width, and the check after the loop fails.
    RECT cell{width, height, 0, 0};
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x)
            if (screen[size_t(y) * size_t(width) + size_t(x)] == highlight) {
                cell.left = std::min<LONG>(cell.left, x);
                cell.top = std::min<LONG>(cell.top, y);
                // One past the pixel, so that right and bottom are exclusive as in other
                // rectangles.
                cell.right = std::max<LONG>(cell.right, x + 1);
                cell.bottom = std::max<LONG>(cell.bottom, y + 1);
            }
    ASSERT_LT(cell.left, cell.right);
    // Drops the opening's notification, leaving only what the tap causes.
    g_notes.clear();
    // One cell height below the centre of the 7th is the same weekday a week later, the 14th.
    WCEDriver::Tap((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 + (cell.bottom - cell.top));
    EXPECT_EQ(g_notes, std::vector<std::string>({"-759 2024-5-14", "-753"}));

    // Destroyed while open: the calendar goes, the capture is released, and
    // nothing is sent.
    WCEDriver::Tap(r.right - 5, r.top + 5);
    calendar = reinterpret_cast<HWND>(SendMessage(picker, DTM_GETMONTHCAL, 0, 0));
    g_notes.clear();
    DestroyWindow(picker);
    EXPECT_FALSE(IsWindow(calendar));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(g_notes.empty());
}

TEST_F(WCEDatePicker, UpAndDownChangeThePartWithinTheLargerOne)
{
    // Every case gets a picker of its own, so the current part is the first one again and rights
    // counts from there.
    struct {
        SYSTEMTIME start;
        DWORD style;
        int rights;  // Right presses from the first part
        int key;
        char const* expected;
    } const cases[] = {
        {Date(2024, 1, 31), DTS_SHORTDATEFORMAT, 0, VK_UP, "2024-2-29"},  // month: the day becomes the last
        {Date(2023, 1, 31), DTS_SHORTDATEFORMAT, 0, VK_UP, "2023-2-28"},
        {Date(2024, 12, 15), DTS_SHORTDATEFORMAT, 0, VK_UP, "2024-1-15"},  // within its year
        {Date(2024, 5, 31), DTS_SHORTDATEFORMAT, 1, VK_UP, "2024-5-1"},    // day: within its month
        {Date(2024, 5, 1), DTS_SHORTDATEFORMAT, 1, VK_DOWN, "2024-5-31"},
        {Date(2024, 2, 29), DTS_SHORTDATEFORMAT, 5, VK_UP, "2025-2-28"},   // right stops at the year
        {Date(2024, 5, 31), DTS_LONGDATEFORMAT, 0, VK_UP, "2024-6-1"},     // weekday: a day on
        {Date(2024, 1, 1), DTS_LONGDATEFORMAT, 0, VK_DOWN, "2023-12-31"},
        {Date(2024, 5, 31), DTS_LONGDATEFORMAT, 2, VK_UP, "2024-5-1"},     // long: day is the third part
    };
    for (auto const& c : cases) {
        HWND picker = Picker(c.style);
        Set(picker, c.start);
        for (int i = 0; i < c.rights; ++i)
            WCEDriver::Key(VK_RIGHT);
        WCEDriver::Key(c.key);
        EXPECT_EQ(DateOf(picker), c.expected) << c.expected;
        // The next case creates its picker at the same place and with the same id.
        DestroyWindow(picker);
    }
    HWND picker = Picker(DTS_LONGDATEFORMAT);
    Set(picker, Date(2024, 5, 6));
    EXPECT_EQ(TextOf(picker), u"Monday, May 06, 2024");
}

TEST_F(WCEDatePicker, RangesKeepTheDateAndNotifyNothing)
{
    HWND picker = Picker();
    Set(picker, Date(2024, 5, 6));
    SYSTEMTIME range[2] = {Date(2024, 6, 1), Date(2024, 6, 10)};
    ASSERT_TRUE(SendMessage(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
    // 6 May lies before the range, so setting the range moves the date to its first day.
    EXPECT_EQ(DateOf(picker), "2024-6-1");
    Set(picker, Date(2024, 7, 1));
    // A date set past the end is accepted and limited, not refused.
    EXPECT_EQ(DateOf(picker), "2024-6-10");
    EXPECT_TRUE(g_notes.empty());

    // A step out of the range stops at its end, and a date that stays the
    // same notifies nothing.
    WCEDriver::Key(VK_RIGHT);
    // The day goes from 10 to 11 and is limited back to 10, which counts as unchanged.
    WCEDriver::Key(VK_UP);
    EXPECT_EQ(DateOf(picker), "2024-6-10");
    EXPECT_TRUE(g_notes.empty());
    WCEDriver::Key(VK_DOWN);
    // The one note shows that the earlier messages and the blocked step sent nothing.
    EXPECT_EQ(g_notes, std::vector<std::string>({"-759 2024-6-9"}));

    SYSTEMTIME out[2] = {};
    EXPECT_EQ(SendMessage(picker, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(out)), LRESULT(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(out[1].wDay, 10);
    // 2023 is not a leap year, so this date does not exist and is refused, leaving the picker's
    // date alone.
    SYSTEMTIME bad = Date(2023, 2, 29);
    EXPECT_FALSE(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
    EXPECT_EQ(DateOf(picker), "2024-6-9");
}

}  // namespace
