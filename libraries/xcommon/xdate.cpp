/*
 * Holds a date as a count of days from 1 January 1600, with one reserved value for null. FromYMD
 * and ToYMD convert between the count and the calendar; month arithmetic and formatting go through
 * them, while differences, day steps and comparisons work on the count alone. Parsing pairs the
 * tokens of a pattern with those of the text, collects year, month and day, and ends in FromYMD.
 * Two-digit years take their century from XDateConverterSettings. The default settings and the
 * name tables, which formatting and parsing share, are filled during static initialisation.
 */
#include "xdate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "xstrutil.h"

namespace {

const uint32_t kUnixEpochDay = 135140; // 1 January 1970


// Null pointers count as the empty text.
char const* Safe(char const* s) { return s ? s : ""; }

std::string TwoDigits(int32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, v <= 9 ? "0%d" : "%d", int(v));
    return buf;
}

std::string Number(int32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", int(v));
    return buf;
}

// A name shorter than n is taken whole, and strnlen keeps the read inside it.
std::string Cut(char const* name, size_t n) { return std::string(name, strnlen(name, n)); }

// Reads `count` characters at `offset` of a token as a number; false unless
// every one of them is a digit.
bool ReadDigits(char const* token, size_t offset, size_t count, int32_t& value)
{
    if (count == 0)
        return false;
    int32_t v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = token[offset + i];
        if (!XIsDigit(c))
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// Copies a token of `len` characters into a working buffer, cutting it to
// XDate::kTokenMax characters.
size_t CopyToken(char (&buf)[XDate::kTokenMax + 1], char const* start, size_t len)
{
    if (len > size_t(XDate::kTokenMax))
        len = XDate::kTokenMax;
    std::memcpy(buf, start, len);
    buf[len] = 0;
    return len;
}

bool MonthNameBeginsWith(char const* name, char const* part, size_t n)
{
    // Without this test a part longer than the name would be compared past the name's end.
    if (std::strlen(name) < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (XToUpper(name[i]) != XToUpper(part[i]))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// XDateConverterSettings

XDateConverterSettings::XDateConverterSettings()
    : Pivot(0), CenturyBelow(0), CenturyAt(0), CenturyAbove(0)
{
    // Puts the pivot 80 years back, so two-digit years fall mostly in the past, as birth dates
    // need, with some room ahead.
    OffsetFromThisYear(-80);
}

XDateConverterSettings::XDateConverterSettings(int32_t pivot, int32_t centuryBelow, int32_t centuryAt,
                                               int32_t centuryAbove)
    : Pivot(pivot), CenturyBelow(centuryBelow), CenturyAt(centuryAt), CenturyAbove(centuryAbove)
{
}

// Two-digit years land in the hundred years that follow the pivot year. For 1944 the pivot is 44:
// 45 becomes 1945, while 44 and 43 become 2044 and 2043.
void XDateConverterSettings::SetFromPivotYear(int32_t year)
{
    Pivot = year % 100;
    CenturyAbove = year - Pivot;
    CenturyBelow = CenturyAt = CenturyAbove + 100;
}

void XDateConverterSettings::OffsetFromThisYear(int32_t offset)
{
    int32_t y, m, d;
    XDate::Today().ToYMD(y, m, d);
    SetFromPivotYear(y + offset);
}

int32_t XDateConverterSettings::Apply(int32_t v) const
{
    if (v > Pivot)
        return v + CenturyAbove;
    if (v < Pivot)
        return v + CenturyBelow;
    return v + CenturyAt;
}

// ---------------------------------------------------------------------------
// Class data

char XDate::MonthNames[12][20];
char XDate::WeekDayNames[7][20];
XDateConverterSettings XDate::DefaultSettings;
// The initialiser is run for its side effect of filling the name tables, which hold empty names
// until then.
bool XDate::LocaleLoaded = XDate::LoadLocaleNames();

#ifndef X_HANDHELD  // the handheld reads the device's locale (handheld/platform/xcommon/)
bool XDate::LoadLocaleNames()
{
    static char const* const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    // Monday comes first because ToDayOfWeek returns 0 for Monday and its result indexes this
    // table.
    static char const* const days[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int i = 0; i < 12; ++i)
        std::snprintf(MonthNames[i], sizeof MonthNames[i], "%s", months[i]);
    for (int i = 0; i < 7; ++i)
        std::snprintf(WeekDayNames[i], sizeof WeekDayNames[i], "%s", days[i]);
    return true;
}
#endif

// ---------------------------------------------------------------------------
// Calendar conversion

XDate::XDate(char const* pattern, char const* text) : m_Day(kNull)
{
    FromString(pattern, text);
}

// Years before 1600 and months or days below 1 give null. A day past the end of its month is not
// refused but runs on: 30 February 2023 gives 2 March 2023.
XDate& XDate::FromYMD(int32_t year, int32_t month, int32_t day)
{
    if (year < 1600 || month < 1 || day < 1) {
        m_Day = kNull;
        return *this;
    }
    int64_t y = year;
    int64_t m = month;
    if (m > 12) { // months run on into the following years
        y += (m - 1) / 12;
        m = (m - 1) % 12 + 1;
    }
    // These two months would belong to the March-based year 1599, making the year offset below -1.
    // Integer division rounds that towards zero, which would put the result one day out.
    if (y == 1600 && m <= 2) {
        m_Day = uint32_t(m == 1 ? day - 1 : day + 30);
        return *this;
    }
    int64_t shifted;
    // Counts years from March, so that the leap day comes last and the month lengths before it
    // follow one regular pattern.
    if (m <= 2) {
        shifted = m + 9;
        y -= 1;
    } else {
        shifted = m - 3;
    }
    y -= 1600;
    int64_t c = y / 100;
    int64_t r = y % 100;
    // The terms are the days in whole centuries (146097 per 400 years), in whole years (1461 per
    // 4) and in whole months (153 per 5). The 59 makes 1 March 1600 day 60. For 1 March 2000, c is
    // 4 and the other terms are 0, giving 146097 + 1 + 59 = 146157.
    m_Day = uint32_t((c * 146097) / 4 + (r * 1461) / 4 + (153 * shifted + 2) / 5 + day + 59);
    return *this;
}

// The inverse of FromYMD. Null is not tested here and would come out as a meaningless far date, so
// callers that can meet it test first, as ToString and ToDayOfYear do.
void XDate::ToYMD(int32_t& year, int32_t& month, int32_t& day) const
{
    int64_t n = m_Day;
    if (n <= 59) {
        year = 1600;
        if (n < 31) {
            month = 1;
            day = int32_t(n + 1);
        } else {
            month = 2;
            day = int32_t(n - 30);
        }
        return;
    }
    // This is 4 * (n - 60) + 3, quarter days since 1 March 1600. Day 60 gives t = 3, q = 3 and u =
    // 2, hence shifted month 0 and day 1: 1 March 1600.
    int64_t t = 4 * n - 237;
    // Drops the fraction of a day left by the century division, then restores the offset of 3 that
    // the year division needs.
    int64_t q = ((t % 146097) & ~int64_t(3)) + 3;
    int64_t u = 5 * (((q % 1461) + 4) / 4) - 3;
    int64_t shifted = u / 153;
    day = int32_t(((u % 153) + 5) / 5);
    int64_t y = 100 * (t / 146097) + q / 1461 + 1600;
    // Shifted months 10 and 11 are January and February, which belong to the next calendar year.
    if (shifted > 9) {
        month = int32_t(shifted - 9);
        y += 1;
    } else {
        month = int32_t(shifted + 3);
    }
    year = int32_t(y);
}

bool XDate::YearIsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool XDate::IsLeapYear() const
{
    int32_t y, m, d;
    ToYMD(y, m, d);
    return YearIsLeapYear(y);
}

// Months outside 1 to 12 are moved into range together with the year: month 0 of 2024 is December
// 2023. Dec and Inc can thus ask for the month they have reached.
int32_t XDate::DaysInMonth(int32_t month, int32_t year)
{
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return YearIsLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

int32_t XDate::DaysFromYearStart(int32_t day, int32_t month, int32_t year)
{
    for (int32_t m = 1; m < month; ++m)
        day += DaysInMonth(m, year);
    return day;
}

int32_t XDate::ToDayOfWeek() const
{
    // Day 0 was a Saturday, index 5 when Monday is 0. The sum is made in 64 bits so that it cannot
    // wrap before the remainder is taken.
    return int32_t((uint64_t(m_Day) + 5) % 7);
}

int32_t XDate::ToDayOfYear(bool asLeapYear) const
{
    // 367 lies beyond every real day of a year, so it cannot be mistaken for one.
    if (IsNull())
        return 367;
    int32_t y, m, d;
    ToYMD(y, m, d);
    int32_t n = DaysFromYearStart(d, m, y);
    // Leaves a gap for 29 February, so a calendar date has the same number in every year: 1 March
    // is 61 either way.
    if (asLeapYear && m > 2 && !YearIsLeapYear(y))
        ++n;
    return n;
}

#ifndef X_HANDHELD  // the handheld reads the device's clock (handheld/platform/xcommon/)
XDate XDate::Today()
{
    // The local calendar date: an evening run west of Greenwich still works
    // on today's date, not on tomorrow's.
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    return XDate().FromYMD(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
#endif

XDate& XDate::FromTimeT(int32_t const* seconds)
{
    // Division rounds towards zero: -1 gives 0 days with remainder -1, and the step back below
    // makes it 31 December 1969.
    int32_t days = *seconds / 86400;
    if (*seconds % 86400 < 0)
        --days; // a moment before 1970 lies on the day before
    m_Day = uint32_t(days + int32_t(kUnixEpochDay));
    return *this;
}

// Gives midnight at the start of the day, counted as UTC. The result has 32 bits, which reach from
// 14 December 1901 to 19 January 2038.
int32_t XDate::ToTimeT() const
{
    return int32_t(uint32_t((int64_t(m_Day) - kUnixEpochDay) * 86400));
}

#ifndef X_HANDHELD  // the handheld converts SYSTEMTIME and reads the device's locale (handheld/platform/xcommon/)
XDate& XDate::FromTimeTMStruct(void const* p)
{
    struct tm const* t = static_cast<struct tm const*>(p);
    return FromYMD(t->tm_year + 1900, t->tm_mon + 1, t->tm_mday);
}

// Writes only year, month and day; the caller must set the other members before using the
// structure as a complete time.
void XDate::ToTimeTMStruct(void* p) const
{
    struct tm* t = static_cast<struct tm*>(p);
    int32_t y, m, d;
    ToYMD(y, m, d);
    t->tm_year = y - 1900;
    t->tm_mon = m - 1;
    t->tm_mday = d;
}

char const* XDate::SystemFormat(bool)
{
    return "YYYY/MM/DD";
}
#endif

// ---------------------------------------------------------------------------
// Arithmetic

XDate& XDate::operator+=(XDate const& other)
{
    // Adds raw day counts, so the other operand serves as a number of days. In the same way, 10
    // March minus 1 March yields an XDate whose raw value is 9.
    m_Day += other.m_Day;
    return *this;
}

XDate& XDate::operator-=(XDate const& other)
{
    m_Day -= other.m_Day;
    return *this;
}

XDate XDate::operator+(XDate const& other) const
{
    XDate r(*this);
    return r += other;
}

XDate XDate::operator-(XDate const& other) const
{
    XDate r(*this);
    return r -= other;
}

XDate& XDate::operator++()
{
    // Null has to stay null; a plain increment would wrap it to day 0, a real date.
    if (!IsNull())
        ++m_Day;
    return *this;
}

XDate& XDate::operator--()
{
    if (!IsNull())
        --m_Day;
    return *this;
}

XDate XDate::operator++(int)
{
    XDate old(*this);
    ++*this;
    return old;
}

XDate XDate::operator--(int)
{
    XDate old(*this);
    --*this;
    return old;
}

// Null counts as 1 January 1600. Years and months are added first, then days, and whatever exceeds
// the month reached is carried on: 31 January 2023 plus one month is 31 February, which becomes 3
// March.
XDate& XDate::Inc(int32_t years, int32_t months, int32_t days)
{
    if (IsNull())
        m_Day = 0;
    if (years == 0 && months == 0) {
        // Days alone need no calendar. A negative count works too, since the unsigned sum wraps to
        // the right value.
        m_Day += uint32_t(days);
        return *this;
    }
    int32_t y, m, d;
    ToYMD(y, m, d);
    y += years;
    m += months;
    while (m > 12) {
        m -= 12;
        ++y;
    }
    d += days;
    for (int32_t len = DaysInMonth(m, y); d > len; len = DaysInMonth(m, y)) {
        d -= len;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return FromYMD(y, m, d);
}

XDate& XDate::Dec(int32_t years, int32_t months, int32_t days)
{
    if (IsNull())
        m_Day = 0;
    if (years == 0 && months == 0) {
        m_Day -= uint32_t(days);
        return *this;
    }
    int32_t y, m, d;
    ToYMD(y, m, d);
    y -= years;
    m -= months;
    while (m < 1) {
        m += 12;
        --y;
    }
    d -= days;
    // Borrows the length of the preceding month until the day is valid. Going back one year and
    // one day from 1 March 2023 reaches day 0 of March 2022, then 28 February 2022.
    while (d < 1) {
        if (--m < 1) {
            m = 12;
            --y;
        }
        d += DaysInMonth(m, y);
    }
    return FromYMD(y, m, d);
}

XDate& XDate::Limit(XDate const& low, XDate const& high)
{
    // A missing bound switches the limiting off altogether, even when the other bound is set. With
    // both set, a null date becomes low.
    if (low.IsNull() || high.IsNull())
        return *this;
    if (IsNull() || *this < low)
        *this = low;
    else if (*this > high)
        *this = high;
    return *this;
}

XDate XDate::Limit(XDate const& low, XDate const& high) const
{
    XDate r(*this);
    r.Limit(low, high);
    return r;
}

// Counts completed months, whichever date is the earlier; months is left untouched when either
// date is null.
bool XDate::DiffInMonths(XDate const& other, int32_t& months) const
{
    if (IsNull() || other.IsNull())
        return false;
    XDate const& early = (*this < other) ? *this : other;
    XDate const& late = (*this < other) ? other : *this;
    int32_t ey, em, ed, ly, lm, ld;
    early.ToYMD(ey, em, ed);
    late.ToYMD(ly, lm, ld);
    months = (lm - em) + 12 * (ly - ey);
    // The last month is not complete yet: 15 January to 14 March is 2 - 1 = 1.
    if (ld < ed)
        --months;
    return true;
}

bool XDate::AtOrBeyondBy(XDate const& other, int32_t years, int32_t months, int32_t days) const
{
    if (IsNull() && other.IsNull())
        return true;
    if (*this == other)
        return true;
    if (IsNull() || *this < other)
        return false;
    // The date passes from other up to and including other plus the given span: with 1 March and
    // one month, 1 April still passes and 2 April does not.
    XDate limit(other);
    limit.Inc(years, months, days);
    return *this <= limit;
}

// ---------------------------------------------------------------------------
// Comparison

int XDate::Compare(XDate const& other) const
{
    // Adding one moves the null value (all bits set) to 0, below every real day.
    uint32_t a = m_Day + 1;
    uint32_t b = other.m_Day + 1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

int XDate::Compare(void const* a, void const* b)
{
    return static_cast<XDate const*>(a)->Compare(*static_cast<XDate const*>(b));
}

// Places null after every real day, the opposite of Compare, so the two must not be mixed over one
// sorted sequence.
int XDate::CompareRaw(uint32_t a, uint32_t b)
{
    if (a == b)
        return 0;
    if (a != kNull && (b == kNull || b > a))
        return -1;
    return 1;
}

// ---------------------------------------------------------------------------
// Formatting

XString& XDate::ToString(XString& out, char const* pattern) const
{
    if (IsNull()) {
        out = "";
        return out;
    }
    int32_t y, m, d;
    ToYMD(y, m, d);
    char const* weekday = WeekDayNames[ToDayOfWeek()];
    char const* monthName = (m >= 1 && m <= 12) ? MonthNames[m - 1] : "";

    // The result is gathered here and assigned to out at the end, so for a real date the pattern
    // may be the text of out itself.
    std::string s;
    char const* p = Safe(pattern);
    while (*p) {
        char c = static_cast<char>(XToUpper(*p));
        // Any other character is copied as it is. These four letters are replaced wherever they
        // occur, even inside a literal word.
        if (c != 'D' && c != 'M' && c != 'W' && c != 'Y') {
            s += *p++;
            continue;
        }
        char const* start = p;
        size_t n = XStrRunLenCI(p);
        p += n;
        // The run length picks the form: for 5 March 2023, "D" gives 5, "DD" 05, "DDD" Sun and
        // "DDDD" Sunday. A year run of 3 or of more than 4 letters has no form and is copied
        // unchanged.
        switch (c) {
        case 'D':
            if (n == 1)
                s += Number(d);
            else if (n == 2)
                s += TwoDigits(d);
            else if (n == 3)
                s += Cut(weekday, 3);
            else
                s += weekday;
            break;
        case 'M':
            if (n == 1)
                s += Number(m);
            else if (n == 2)
                s += TwoDigits(m);
            else if (n == 3)
                s += Cut(monthName, 3);
            else
                s += monthName;
            break;
        case 'W':
            s += (n <= 3) ? Cut(weekday, n) : std::string(weekday);
            break;
        case 'Y':
            if (n == 1)
                s += Number(y % 10);
            else if (n == 2)
                s += TwoDigits(y % 100);
            else if (n == 4)
                s += Number(y);
            else
                s.append(start, n);
            break;
        }
    }
    out = s.c_str();
    return out;
}

XString& XDate::ToString(XString& out, XString const& pattern) const
{
    return ToString(out, pattern.Get());
}

XString XDate::ToString(char const* pattern) const
{
    XString out;
    ToString(out, pattern);
    return out;
}

XString XDate::ToString(XString const& pattern) const
{
    return ToString(pattern.Get());
}

XString XDate::ToSqlite() const
{
    // In this order, text comparison in a database also sorts by date.
    return ToString("YYYY-MM-DD");
}

// ---------------------------------------------------------------------------
// Parsing

bool XDate::FromString(char const* pattern, char const* text)
{
    return FromStrExt(DefaultSettings, pattern, text);
}

bool XDate::FromSqlite(char const* text)
{
    return FromString("YYYY-MM-DD", text);
}

// Walks pattern and text token by token. Separators are skipped on both sides and never compared,
// so "2023.03.05" fits "YYYY-MM-DD". The date is null from the start and stays so on every
// failure.
bool XDate::FromStrExt(XDateConverterSettings const& settings, char const* pattern, char const* text)
{
    char const* p = Safe(pattern);
    char const* t = Safe(text);
    int32_t year = 0, month = 0, day = 0;
    bool haveYear = false, haveMonth = false, haveDay = false;

    m_Day = kNull;
    for (;;) {
        // Pattern tokens are runs of letters; text tokens runs of letters or digits.
        while (*p && !XIsAlpha(*p))
            ++p;
        while (*t && !XIsAlpha(*t) && !XIsDigit(*t))
            ++t;
        if (!*p || !*t)
            break;

        char const* ps = p;
        // A month name is a token of its own, so "DDMMMYYYY" splits into three, just as
        // "05Mar2023" splits where digits and letters meet.
        if (std::strncmp(p, "MMM", 3) == 0) {
            while (*p == 'M' || *p == 'm')
                ++p;
        } else {
            while (XIsAlpha(*p) && !(p != ps && std::strncmp(p, "MMM", 3) == 0))
                ++p;
        }
        char ptok[kTokenMax + 1];
        CopyToken(ptok, ps, size_t(p - ps));
        for (char* q = ptok; *q; ++q)
            *q = static_cast<char>(XToUpper(*q));

        char const* ts = t;
        if (XIsDigit(*t)) {
            while (XIsDigit(*t))
                ++t;
        } else {
            while (XIsAlpha(*t))
                ++t;
        }
        char ttok[kTokenMax + 1];
        size_t tlen = CopyToken(ttok, ts, size_t(t - ts));

        // Fields are positional: a field's offset in the pattern token is its
        // offset in the text token.
        auto span = [&](char const* field, size_t width, size_t& off, size_t& n) {
            // With "YYYYMMDD" against "20230305" the fields start at 0, 4 and 6. A text that ends
            // before a field's offset leaves that field unread.
            char const* f = std::strstr(ptok, field);
            if (!f)
                return false;
            off = size_t(f - ptok);
            if (off >= tlen)
                return false;
            // Lets a field be shorter than its pattern, so "5" satisfies "DD".
            n = std::min(width, tlen - off);
            return true;
        };
        size_t off, n;
        int32_t v;
        // Tested before "YY", which would also be found inside it. All four digits are required,
        // so "23" under "YYYY" is not given a century but leaves the year missing.
        if (std::strstr(ptok, "YYYY")) {
            if (span("YYYY", 4, off, n) && n == 4 && ReadDigits(ttok, off, n, v)) {
                year = v;
                haveYear = true;
            }
        } else if (span("YY", 2, off, n) && ReadDigits(ttok, off, n, v)) {
            year = settings.Apply(v);
            haveYear = true;
        }
        if (std::strstr(ptok, "MMM")) {
            if (span("MMM", 3, off, n)) {
                // Compares at most three letters, and the first month that fits wins: "Ma" is read
                // as March, not May.
                int found = 0;
                for (int i = 0; i < 12 && !found; ++i)
                    if (MonthNameBeginsWith(MonthNames[i], ttok + off, n))
                        found = i + 1;
                if (!found)
                    return false; // a name that is no month fails the parse
                month = found;
                haveMonth = true;
            }
        } else if (span("MM", 2, off, n) && ReadDigits(ttok, off, n, v)) {
            month = v;
            haveMonth = true;
        }
        if (span("DD", 2, off, n) && ReadDigits(ttok, off, n, v)) {
            day = v;
            haveDay = true;
        }
    }

    if (!(haveYear && haveMonth && haveDay))
        return false;
    // The return value tells that all three fields were read; FromYMD may still yield null, as for
    // a year before 1600.
    FromYMD(year, month, day);
    return true;
}
