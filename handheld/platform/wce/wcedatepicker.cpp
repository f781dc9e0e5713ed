// The date picker and its month calendar: date arithmetic by days since
// 1 January 1601, the locale's date formats, the keys and the calendar popup.

#include <algorithm>

#include "wcecontrol.h"
#include "wcedatepicker.h"

namespace {

// 24 * 3600 * 1000, the divisor between milliseconds and day numbers.
constexpr int64_t kMsPerDay = 86400000;
// A 31-day month that starts on a Saturday needs 6 + 31 = 37 cells, more than the 35 of five rows.
constexpr int kCalendarRows = 6;

enum class Field { Weekday, Day, Month, Year };

// The weekday field plays no part here: callers pass dates with a stale wDayOfWeek and read the
// right one from the round trip through FromDayNumber.
int64_t DayNumber(SYSTEMTIME const& t)
{
    SYSTEMTIME d = t;
    d.wHour = d.wMinute = d.wSecond = d.wMilliseconds = 0;
    return int64_t(wce::MillisecondsFromSystemTime(d) / uint64_t(kMsPerDay));
}

// Negative days become day 0, since the unsigned conversion would otherwise turn them into huge
// values. The time of day comes out as midnight, so callers that need it copy it back.
SYSTEMTIME FromDayNumber(int64_t day)
{
    return wce::SystemTimeFromMilliseconds(uint64_t(std::max<int64_t>(day, 0)) * uint64_t(kMsPerDay));
}

// The month must be 1 to 12, as it indexes the table. 2000 is a leap year by the 400 rule, 1900 is
// not.
int DaysInMonth(int year, int month)
{
    static int const days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The month is tested before DaysInMonth indexes its table with it. Weekday and time of day are
// not looked at.
bool ValidDate(SYSTEMTIME const& t)
{
    return t.wYear >= 1601 && t.wYear <= 9999 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth);
}

// A date field of the locale's format: a run of one letter.
struct Token {
    Field field;
    int width;  // letters in the run
};

std::u16string LocaleItem(LCTYPE item)
{
    // The returned length counts the terminator, hence n - 1 below; a failure gives an empty
    // string.
    WCHAR text[128];
    int const n = GetLocaleInfo(LOCALE_USER_DEFAULT, item, text, 128);
    return n > 0 ? std::u16string(text, size_t(n - 1)) : u"";
}

// Formats a date after a locale pattern (d, dd, ddd, dddd, M, MM, MMM, MMMM,
// y, yy, yyyy; text in single quotes as it stands); the fields met are
// listed in fields.
std::u16string FormatDate(std::u16string const& pattern, SYSTEMTIME const& t, std::vector<Field>* fields)
{
    std::u16string out;
    // Keeps the two lowest digits with a leading zero: 6 gives 06.
    auto two = [](int v) { return std::u16string{char16_t(u'0' + v / 10 % 10), char16_t(u'0' + v % 10)}; };
    auto number = [](int v) { return wce::FromUtf8Lossy(std::to_string(v)); };
    // With M/d/yyyy and 6 May 2024 the runs give 5, /, 6, / and 2024, and the fields listed are
    // Month, Day and Year. That order is what Left and Right walk through in the picker.
    for (size_t i = 0; i < pattern.size();) {
        char16_t const c = pattern[i];
        if (c == u'\'') {
            // Without a closing quote the rest of the pattern is literal text; an empty pair adds
            // nothing.
            size_t const end = pattern.find(u'\'', i + 1);
            out += pattern.substr(i + 1, (end == std::u16string::npos ? pattern.size() : end) - i - 1);
            i = end == std::u16string::npos ? pattern.size() : end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        i += run;
        Field field;
        if (c == u'd' && run >= 3) {
            // Monday is the first day name; wDayOfWeek counts from Sunday.
            std::u16string const name = LocaleItem(LOCALE_SDAYNAME1 + (t.wDayOfWeek + 6) % 7);
            // Sunday, wDayOfWeek 0, gives (0 + 6) % 7 = 6, the seventh name. The short form is cut
            // from the full name and does not use the locale's own abbreviation.
            out += run == 3 ? name.substr(0, 3) : name;
            field = Field::Weekday;
        } else if (c == u'd') {
            out += run == 1 ? number(t.wDay) : two(t.wDay);
            field = Field::Day;
        } else if (c == u'M') {
            std::u16string const name = LocaleItem(LOCALE_SMONTHNAME1 + t.wMonth - 1);
            out += run >= 4 ? name : run == 3 ? name.substr(0, 3) : run == 2 ? two(t.wMonth) : number(t.wMonth);
            field = Field::Month;
        } else if (c == u'y') {
            out += run <= 2 ? two(t.wYear % 100) : number(t.wYear);
            field = Field::Year;
        } else {
            // Separators are copied and skip the push below, so they never become a part the keys
            // can reach.
            out += std::u16string(run, c);
            continue;
        }
        if (fields)
            fields->push_back(field);
    }
    return out;
}

struct PickerState : wce::ControlState {
    SYSTEMTIME date{};
    // The two limits count only while their bit is set in range; clearing a bit leaves the old
    // value here.
    SYSTEMTIME first{};
    SYSTEMTIME last{};
    WPARAM range = 0;  // GDTR_ bits set
    // An index into the pattern's field list, not a Field value; PickerKey limits it to the list
    // before using it.
    size_t part = 0;
    // Null while no calendar is open. OpenCalendar sets it, CloseCalendar clears it.
    HWND calendar = nullptr;
};

struct CalendarState : wce::ControlState {
    // Filled in by OpenCalendar after the window exists, so it is still null during WM_CREATE.
    HWND picker = nullptr;
    int64_t cursor = 0;  // the day the keys move
    bool pressed = false;  // the pen went down on it: the lift that opened it is not a tap
};

std::u16string Pattern(HWND picker)
{
    return LocaleItem(wce::StyleOf(picker) & DTS_LONGDATEFORMAT ? LOCALE_SLONGDATE : LOCALE_SSHORTDATE);
}

// The pattern alone decides which fields come back; the date is needed only to run the formatter,
// whose text is dropped.
std::vector<Field> Fields(HWND picker, SYSTEMTIME const& date)
{
    std::vector<Field> fields;
    FormatDate(Pattern(picker), date, &fields);
    return fields;
}

// Limits compare whole days, so the time of day in first and last has no effect. The upper limit
// is applied second and wins if the two cross.
int64_t Limited(PickerState const& s, int64_t day)
{
    if ((s.range & GDTR_MIN) && day < DayNumber(s.first))
        day = DayNumber(s.first);
    if ((s.range & GDTR_MAX) && day > DayNumber(s.last))
        day = DayNumber(s.last);
    return day;
}

// The date with its day number limited to the range, the time of day kept.
SYSTEMTIME InRange(PickerState const& s, SYSTEMTIME const& date)
{
    // The round trip also sets the right weekday for the date.
    SYSTEMTIME limited = FromDayNumber(Limited(s, DayNumber(date)));
    limited.wHour = date.wHour;
    limited.wMinute = date.wMinute;
    limited.wSecond = date.wSecond;
    limited.wMilliseconds = date.wMilliseconds;
    return limited;
}

// The date with one field moved by step, within its larger field.
SYSTEMTIME Stepped(SYSTEMTIME const& date, Field field, int step)
{
    SYSTEMTIME t = date;
    switch (field) {
    case Field::Weekday: {
        // A weekday step works on the day count and so may cross a month or year: 31 May plus one
        // is 1 June. The converted date already has its weekday, hence the early return.
        SYSTEMTIME moved = FromDayNumber(DayNumber(date) + step);
        moved.wHour = date.wHour;
        moved.wMinute = date.wMinute;
        moved.wSecond = date.wSecond;
        return moved;
    }
    case Field::Day: {
        int const days = DaysInMonth(t.wYear, t.wMonth);
        // Adding days keeps the dividend from going negative. In May, 31 up gives (30 + 1 + 31) %
        // 31 + 1 = 1, and 1 down gives (0 - 1 + 31) % 31 + 1 = 31.
        t.wDay = WORD((t.wDay - 1 + step + days) % days + 1);
        break;
    }
    case Field::Month:
        // December up gives (11 + 1 + 12) % 12 + 1 = 1, and the year stays.
        t.wMonth = WORD((t.wMonth - 1 + step + 12) % 12 + 1);
        break;
    case Field::Year:
        // The bounds are the years ValidDate accepts.
        t.wYear = WORD(std::clamp(t.wYear + step, 1601, 9999));
        break;
    }
    // The new month or year may be shorter: 31 January 2024 up a month becomes 29 February. This
    // comes before the weekday is worked out, because DayNumber needs a date that exists.
    t.wDay = WORD(std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth)));
    t.wDayOfWeek = FromDayNumber(DayNumber(t)).wDayOfWeek;
    return t;
}

// Fills in the sender's handle and id, so callers supply only the code. The message is sent, not
// posted: the parent's handler has finished when this returns and may have changed the picker
// meanwhile. A control without a parent stays silent.
void Notify(HWND control, NMHDR* header)
{
    wce::Window* w = wce::FindWindowOf(control);
    if (w == nullptr || w->parent == nullptr)
        return;
    header->hwndFrom = control;
    header->idFrom = UINT_PTR(w->id);
    SendMessage(w->parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(header));
}

void NotifyCode(HWND control, UINT code)
{
    NMHDR header{nullptr, 0, code};
    Notify(control, &header);
}

// Sets the date; a change made by the user notifies the parent.
void SetDate(HWND picker, SYSTEMTIME const& date, bool notify)
{
    PickerState* s = wce::StateOf<PickerState>(picker);
    if (s == nullptr)
        return;
    // Limiting comes before the comparison, so a step that is pushed back to the end of the range
    // counts as no change and sends nothing.
    SYSTEMTIME const limited = InRange(*s, date);
    // Only the day counts: a new time of day is stored without a notification.
    bool const changed = DayNumber(limited) != DayNumber(s->date);
    // Date and title are stored before the parent is told, so a handler that asks the picker reads
    // the new values.
    s->date = limited;
    if (wce::Window* w = wce::FindWindowOf(picker))
        w->title = FormatDate(Pattern(picker), limited, nullptr);
    wce::RedrawNow(picker);
    if (changed && notify) {
        NMDATETIMECHANGE change{{nullptr, 0, DTN_DATETIMECHANGE}, GDT_VALID, limited};
        Notify(picker, &change.nmhdr);
    }
}

int ArrowWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

// --- The calendar ---

struct CalendarLayout {
    int cell;
    int row;
    int title;
    int width;
    int height;
};

// Painting and hit testing both measure with this, which keeps taps in line with the drawn cells.
// A line height of 16 gives cells 26 wide, rows of 18, a title of 20, and a window of 7 * 26 + 2 =
// 184 by 20 + 18 * 7 + 2 = 148. The extra row holds the weekday initials.
CalendarLayout Layout(HWND window)
{
    int const line = wce::LineHeight(window);
    CalendarLayout l;
    l.cell = line + line / 2 + 2;
    l.row = line + 2;
    l.title = line + 4;
    l.width = 7 * l.cell + 2;
    l.height = l.title + l.row * (kCalendarRows + 1) + 2;
    return l;
}

// The first day shown: the Sunday on or before the first of the cursor's month.
int64_t FirstShown(int64_t cursor)
{
    // For 6 May 2024 the month starts on a Wednesday, weekday 3, so the grid starts three days
    // earlier, on 28 April.
    SYSTEMTIME t = FromDayNumber(cursor);
    t.wDay = 1;
    // Changing wDay left the weekday stale; going through the day number renews it.
    SYSTEMTIME const first = FromDayNumber(DayNumber(t));
    return DayNumber(first) - first.wDayOfWeek;
}

void CloseCalendar(HWND picker, bool notify)
{
    PickerState* s = wce::StateOf<PickerState>(picker);
    if (s == nullptr || s->calendar == nullptr)
        return;
    HWND const calendar = s->calendar;
    // Cleared before the capture is released and the window destroyed, so a nested call, for
    // instance from a focus change, finds nothing left to close.
    s->calendar = nullptr;
    if (GetCapture() == calendar)
        ReleaseCapture();
    DestroyWindow(calendar);
    if (notify)
        NotifyCode(picker, DTN_CLOSEUP);
}

void PickDay(HWND picker, int64_t day)
{
    PickerState* s = wce::StateOf<PickerState>(picker);
    if (s == nullptr)
        return;
    // A day number carries no time, so the picker's hours, minutes and seconds are copied over.
    SYSTEMTIME date = FromDayNumber(day);
    date.wHour = s->date.wHour;
    date.wMinute = s->date.wMinute;
    date.wSecond = s->date.wSecond;
    // The parent hears of the new date first and of the closing second. CloseCalendar looks the
    // state up again, since the parent's handler has run in between.
    SetDate(picker, date, true);
    CloseCalendar(picker, true);
}

void PaintCalendar(HWND window)
{
    CalendarState* c = wce::StateOf<CalendarState>(window);
    if (c == nullptr)
        return;
    int64_t const cursor = c->cursor;
    CalendarLayout const l = Layout(window);
    wce::ControlPaint paint(window);
    if (paint.dc == nullptr)
        return;
    paint.Fill(paint.client, COLOR_WINDOW);
    paint.Frame(paint.client, COLOR_WINDOWFRAME);
    // This is the cursor's date, not today's; it decides the title and which days belong to the
    // month.
    SYSTEMTIME const now = FromDayNumber(cursor);
    COLORREF const ink = GetSysColor(COLOR_WINDOWTEXT);
    std::u16string const title = LocaleItem(LOCALE_SMONTHNAME1 + now.wMonth - 1) + u" " +
                                 wce::FromUtf8Lossy(std::to_string(now.wYear));
    SIZE extent{};
    GetTextExtentPoint32(paint.dc, title.c_str(), int(title.size()), &extent);
    paint.Text((l.width - extent.cx) / 2, 2, title, ink, paint.client);
    paint.Text(4, 2, u"<", ink, paint.client);
    paint.Text(l.width - 4 - l.cell / 2, 2, u">", ink, paint.client);
    static char16_t const* const kDays[] = {u"S", u"M", u"T", u"W", u"T", u"F", u"S"};
    for (int i = 0; i < 7; ++i)
        paint.Text(1 + i * l.cell + l.cell / 3, l.title, kDays[i], ink, paint.client);
    int64_t const first = FirstShown(cursor);
    // Cell i lies in column i % 7 and row i / 7, one row lower on screen because of the weekday
    // initials: i = 9 is the third column of the second week.
    for (int i = 0; i < 7 * kCalendarRows; ++i) {
        SYSTEMTIME const d = FromDayNumber(first + i);
        RECT cell{1 + (i % 7) * l.cell, l.title + l.row * (1 + i / 7), 1 + (i % 7 + 1) * l.cell,
                  l.title + l.row * (2 + i / 7)};
        bool const current = first + i == cursor;
        if (current)
            paint.Fill(cell, COLOR_HIGHLIGHT);
        // The highlight takes precedence; days of the neighbouring months are grey but keep their
        // place in the grid.
        COLORREF const colour =
            GetSysColor(current ? COLOR_HIGHLIGHTTEXT : d.wMonth == now.wMonth ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        paint.Text(cell.left + 2, cell.top + 1, wce::FromUtf8Lossy(std::to_string(d.wDay)), colour, cell);
    }
}

void MoveCursor(HWND calendar, int64_t day)
{
    CalendarState* c = wce::StateOf<CalendarState>(calendar);
    PickerState* s = c ? wce::StateOf<PickerState>(c->picker) : nullptr;
    if (s == nullptr)
        return;
    // Painting derives the month from the cursor, so a move past the month's end turns the page by
    // itself.
    c->cursor = Limited(*s, day);
    wce::RedrawNow(calendar);
}

void CalendarTap(HWND calendar, int x, int y)
{
    CalendarState* c = wce::StateOf<CalendarState>(calendar);
    if (c == nullptr)
        return;
    HWND const picker = c->picker;
    CalendarLayout const l = Layout(calendar);
    // With the capture held, taps elsewhere on the screen arrive here too, as client coordinates
    // that are negative or past the size.
    if (x < 0 || y < 0 || x >= l.width || y >= l.height) {
        CloseCalendar(picker, true);
        return;
    }
    if (y < l.title) {
        // The arrows of the title move the calendar by a month.
        if (x < l.cell || x >= l.width - l.cell) {
            SYSTEMTIME t = FromDayNumber(c->cursor);
            // Counting in months carries over the year: January 2024 back one is 2024 * 12 + 0 - 1
            // = 24287, which splits into year 2023 and remainder 11, December.
            int const months = t.wYear * 12 + t.wMonth - 1 + (x < l.cell ? -1 : 1);
            t.wYear = WORD(std::clamp(months / 12, 1601, 9999));
            t.wMonth = WORD(months % 12 + 1);
            t.wDay = WORD(std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth)));
            MoveCursor(calendar, DayNumber(t));
        }
        return;
    }
    // The row of weekday initials comes out as -1 and is refused below.
    int const row = (y - l.title) / l.row - 1;
    // The window is two pixels wider than its seven columns, so the last pixel would give column 7
    // without the limit.
    int const column = std::min((x - 1) / l.cell, 6);
    if (row < 0 || row >= kCalendarRows)
        return;
    PickerState* s = wce::StateOf<PickerState>(picker);
    int64_t const day = FirstShown(c->cursor) + row * 7 + column;
    // A day outside the range is ignored and the calendar stays open. Grey days of neighbouring
    // months can be picked.
    if (s && Limited(*s, day) == day)
        PickDay(picker, day);
}

void OpenCalendar(HWND picker)
{
    PickerState* s = wce::StateOf<PickerState>(picker);
    if (s == nullptr || s->calendar)
        return;
    RECT r;
    GetWindowRect(picker, &r);
    // Created hidden and without a size, because Layout needs an existing window to measure its
    // text line.
    HWND calendar = CreateWindowEx(0, u"SysMonthCal32", u"", 0, r.left, r.bottom, 0, 0, picker, nullptr, nullptr,
                                   nullptr);
    // The state is fetched again, as creating a window runs window procedures that may affect the
    // picker.
    if (calendar == nullptr || (s = wce::StateOf<PickerState>(picker)) == nullptr)
        return;
    CalendarState* c = wce::StateOf<CalendarState>(calendar);
    c->picker = picker;
    c->cursor = DayNumber(s->date);
    CalendarLayout const l = Layout(calendar);
    int const screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int const screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The outer limit wins, so a calendar wider than the screen starts at its left edge.
    int const left = std::max(0, std::min(int(r.left), screenWidth - l.width));
    int top = r.bottom;
    // On a screen 320 high, a picker from 278 to 300 and a calendar of 148 would end at 448, so it
    // goes up to 278 - 148 = 130. If it fits neither way it stays below.
    if (top + l.height > screenHeight && r.top - l.height >= 0)
        top = r.top - l.height;
    MoveWindow(calendar, left, top, l.width, l.height, TRUE);
    s->calendar = calendar;
    // Shown without activation: the focus has to stay with the picker, which passes the keys on
    // and closes the calendar when it loses the focus.
    ShowWindow(calendar, SW_SHOWNA);
    // The capture is what brings taps outside the calendar to CalendarTap.
    SetCapture(calendar);
    NotifyCode(picker, DTN_DROPDOWN);
}

// A key of the open calendar; false when it is not the calendar's.
bool CalendarKey(HWND picker, HWND calendar, int key)
{
    CalendarState* c = wce::StateOf<CalendarState>(calendar);
    if (c == nullptr)
        return false;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        // One column is a day and one row is seven, so the step follows the grid.
        int const step = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : key == VK_UP ? -7 : 7;
        MoveCursor(calendar, c->cursor + step);
        return true;
    }
    case VK_RETURN:
        PickDay(picker, c->cursor);
        return true;
    case VK_ESCAPE:
        CloseCalendar(picker, true);
        return true;
    default:
        return false;
    }
}

void PaintPicker(HWND picker)
{
    wce::Window* w = wce::FindWindowOf(picker);
    if (w == nullptr)
        return;
    std::u16string const text = w->title;
    bool const enabled = w->enabled;
    bool const focused = GetFocus() == picker;
    wce::ControlPaint paint(picker);
    if (paint.dc == nullptr)
        return;
    RECT const& c = paint.client;
    paint.Fill(c, COLOR_WINDOW);
    paint.Frame(c, COLOR_WINDOWFRAME);
    // The text area ends where the drop button begins, so a long date is not drawn over the arrow.
    RECT const arrow = wce::DrawDropButton(paint);
    RECT textArea{c.left + 2, c.top, arrow.left, c.bottom};
    int const y = (c.bottom - wce::LineHeight(picker)) / 2;
    paint.Text(3, y, text, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT), textArea);
    if (focused) {
        // The focus mark is a line one pixel high near the bottom edge.
        RECT mark{c.left + 1, c.bottom - 2, arrow.left - 1, c.bottom - 1};
        paint.Fill(mark, COLOR_HIGHLIGHT);
    }
}

LRESULT PickerKey(HWND picker, WPARAM key)
{
    PickerState* s = wce::StateOf<PickerState>(picker);
    if (s == nullptr)
        return 0;
    // An open calendar gets the key first; only what it refuses reaches the picker's parts.
    if (s->calendar && CalendarKey(picker, s->calendar, int(key)))
        return 0;
    std::vector<Field> const fields = Fields(picker, s->date);
    if (fields.empty())
        return 0;
    // Follows the check for an empty list, as size() - 1 would wrap around at zero.
    s->part = std::min(s->part, fields.size() - 1);
    switch (key) {
    case VK_LEFT:
        if (s->part > 0)
            --s->part;
        break;
    case VK_RIGHT:
        if (s->part + 1 < fields.size())
            ++s->part;
        break;
    case VK_UP:
    case VK_DOWN:
        SetDate(picker, Stepped(s->date, fields[s->part], key == VK_UP ? 1 : -1), true);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

namespace wce {

LRESULT CALLBACK DatePickerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_CREATE has attached a state, so the handlers that use it test it first.
    PickerState* s = StateOf<PickerState>(window);
    switch (message) {
    case WM_CREATE: {
        PickerState* state = AttachState<PickerState>(window);
        GetLocalTime(&state->date);
        state->date.wMilliseconds = 0;
        // Run for its side effects: it sets the title from the date, without telling the parent.
        SetDate(window, state->date, false);
        return 0;
    }
    case WM_DESTROY:
        // The parent gets no DTN_CLOSEUP from a picker that is being destroyed.
        CloseCalendar(window, false);
        return 0;
    case WM_KILLFOCUS:
        CloseCalendar(window, true);  // the calendar goes with the focus
        return ControlDefault(window, message, wParam, lParam);
    case WM_PAINT:
        PaintPicker(window);
        return 0;
    case WM_LBUTTONDOWN: {
        TakeFocus(window);
        RECT client;
        GetClientRect(window, &client);
        // Taking the focus can run other handlers, so the state is looked up again before use.
        if (GET_X_LPARAM(lParam) >= client.right - ArrowWidth() && (s = StateOf<PickerState>(window)) != nullptr) {
            if (s->calendar)
                CloseCalendar(window, true);
            else
                OpenCalendar(window);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        return 0;
    case WM_KEYDOWN:
        return PickerKey(window, wParam);
    case WM_KEYUP:
    case WM_CHAR:
        return 0;
    case WM_SETTEXT:
        return FALSE;  // the text is the date's
    case DTM_GETSYSTEMTIME:
        if (s == nullptr || lParam == 0)
            return LRESULT(-1);
        *reinterpret_cast<SYSTEMTIME*>(lParam) = s->date;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
        auto date = reinterpret_cast<SYSTEMTIME const*>(lParam);
        // GDT_VALID is the sole flag accepted, so the date cannot be cleared by message.
        if (s == nullptr || wParam != GDT_VALID || date == nullptr || !ValidDate(*date))
            return FALSE;
        SYSTEMTIME t = *date;
        // The caller's weekday is ignored and worked out from the date.
        t.wDayOfWeek = FromDayNumber(DayNumber(t)).wDayOfWeek;
        SetDate(window, t, false);
        return TRUE;
    }
    case DTM_GETRANGE: {
        auto range = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (s == nullptr || range == nullptr)
            return 0;
        range[0] = s->first;
        range[1] = s->last;
        return LRESULT(s->range);
    }
    case DTM_SETRANGE: {
        auto range = reinterpret_cast<SYSTEMTIME const*>(lParam);
        // The null test comes before the entries are read, and an entry is checked only when its
        // bit is set.
        if (s == nullptr || (wParam && range == nullptr) || ((wParam & GDTR_MIN) && !ValidDate(range[0])) ||
            ((wParam & GDTR_MAX) && !ValidDate(range[1])))
            return FALSE;
        // The new bits replace the old ones: zero removes both limits, and the minimum alone drops
        // an earlier maximum.
        s->range = wParam & (GDTR_MIN | GDTR_MAX);
        if (wParam & GDTR_MIN)
            s->first = range[0];
        if (wParam & GDTR_MAX)
            s->last = range[1];
        // Brings the current date into the new range and redraws it.
        SetDate(window, s->date, false);
        return TRUE;
    }
    case DTM_GETMONTHCAL:
        return s ? reinterpret_cast<LRESULT>(s->calendar) : 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK MonthCalendarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        AttachState<CalendarState>(window);
        return 0;
    case WM_PAINT:
        PaintCalendar(window);
        return 0;
    case WM_LBUTTONDOWN:
        if (CalendarState* c = StateOf<CalendarState>(window))
            c->pressed = true;
        return 0;
    case WM_LBUTTONUP:
        // The press that opened the calendar went to the picker, so its release arrives here with
        // pressed still false and is ignored.
        if (CalendarState* c = StateOf<CalendarState>(window); c && c->pressed)
            CalendarTap(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        return 0;
    case WM_CLOSE:
        if (CalendarState* c = StateOf<CalendarState>(window))
            CloseCalendar(c->picker, true);
        return 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace wce

BOOL InitCommonControlsEx(INITCOMMONCONTROLSEX const* init)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Other class bits succeed without registering anything.
    if (!(init->dwICC & ICC_DATE_CLASSES))
        return TRUE;
    struct {
        WCHAR const* name;
        WNDPROC proc;
    } const classes[] = {{u"SysDateTimePick32", wce::DatePickerProc}, {u"SysMonthCal32", wce::MonthCalendarProc}};
    for (auto const& c : classes) {
        WNDCLASS wc{};
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = c.name;
        RegisterClass(&wc);  // a second call finds them registered
    }
    return TRUE;
}
