/*
 * Pins down XDate's day numbering, calendar conversion, arithmetic, ordering, formatting and
 * parsing against literal expected values. Many cases build both their input and their expected
 * date through YMD, so the fixed day numbers and the round trip come first: a fault in FromYMD
 * could cancel out in later comparisons. Tables of cases print the failing row's input with the
 * failure. The tests that read the clock derive their expectations from it at run time, and one
 * changes the process's time zone and puts it back.
 */
#include "xdate.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace {

// FromYMD works in place and returns a reference to the temporary, so returning by value copies
// the date before that temporary dies.
XDate YMD(int32_t y, int32_t m, int32_t d)
{
    return XDate().FromYMD(y, m, d);
}

// The std::string makes EXPECT_EQ compare characters and stays valid after a temporary XString
// argument is gone.
std::string Str(XString const& s)
{
    return s.Get();
}

} // namespace

TEST(XDate, FixedDayNumbers)
{
    EXPECT_EQ(YMD(1600, 1, 1).Raw(), 0u);
    EXPECT_EQ(YMD(1600, 2, 29).Raw(), 59u);
    EXPECT_EQ(YMD(1600, 3, 1).Raw(), 60u);
    // From 1600 to 1969 there are 370 years of 365 days, 135050, plus 90 leap days: 93 multiples
    // of four less 1700, 1800 and 1900.
    EXPECT_EQ(YMD(1970, 1, 1).Raw(), 135140u);
    // One full 400-year cycle: 400 * 365 + 97 leap days.
    EXPECT_EQ(YMD(2000, 1, 1).Raw(), 146097u);
    // Day 0 is the earliest date, so the day before it has no number and becomes null. A month or
    // day of zero is refused as well, unlike values above the range.
    EXPECT_TRUE(YMD(1599, 12, 31).IsNull());
    EXPECT_TRUE(YMD(2024, 0, 1).IsNull());
    EXPECT_TRUE(YMD(2024, 1, 0).IsNull());
    EXPECT_TRUE(XDate().IsNull());
    // Months and days beyond their range run on.
    EXPECT_EQ(YMD(2023, 13, 1), YMD(2024, 1, 1));
    // Month 27 is two years and three months, hence March 2025.
    EXPECT_EQ(YMD(2023, 27, 1), YMD(2025, 3, 1));
    // February 2024 has 29 days, so day 31 lands two days into March.
    EXPECT_EQ(YMD(2024, 2, 31), YMD(2024, 3, 2));
}

TEST(XDate, YmdRoundTripsEveryDayFrom1600To2400)
{
    XDate d = YMD(1600, 1, 1);
    XDate end = YMD(2400, 12, 31);
    // Seeded with the day before the first one, so that the first pass counts as a change of year
    // and needs no special case.
    int32_t py = 1599, pm = 12, pd = 31;
    for (; d <= end; ++d) {
        int32_t y, m, dd;
        d.ToYMD(y, m, dd);
        // This shows only that the two conversions undo each other; a mistake shared by both would
        // pass, which is why the succession check below is needed.
        ASSERT_EQ(YMD(y, m, dd), d) << y << "-" << m << "-" << dd;
        // Each day follows the one before it in the calendar.
        bool nextDay = (y == py && m == pm && dd == pd + 1);
        // The month may change only after its last day, so this also ties DaysInMonth to the
        // conversion, leap Februaries included.
        bool nextMonth = (y == py && m == pm + 1 && dd == 1 && pd == XDate::DaysInMonth(pm, py));
        bool nextYear = (y == py + 1 && m == 1 && dd == 1 && pm == 12 && pd == 31);
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << y << "-" << m << "-" << dd;
        py = y;
        pm = m;
        pd = dd;
    }
}

TEST(XDate, CalendarFacts)
{
    // Weekdays count from Monday as 0, so the Thursday of 1 January 1970 is 3.
    EXPECT_EQ(YMD(2024, 3, 18).ToDayOfWeek(), 0);
    EXPECT_EQ(YMD(1970, 1, 1).ToDayOfWeek(), 3);
    EXPECT_TRUE(XDate::YearIsLeapYear(2000));
    EXPECT_FALSE(XDate::YearIsLeapYear(1900));
    EXPECT_TRUE(XDate::YearIsLeapYear(2024));
    // Months outside 1 to 12 move into the neighbouring year, and the leap rule is that of the
    // year reached: month 14 of 2023 has 29 days.
    EXPECT_EQ(XDate::DaysInMonth(0, 2024), 31);  // December 2023
    EXPECT_EQ(XDate::DaysInMonth(14, 2023), 29); // February 2024
    EXPECT_EQ(XDate::DaysFromYearStart(1, 3, 2024), 61);
    // Counting as a leap year gives 1 March the number 61 in 2023 and 2024 alike, so the same
    // calendar day can be matched across years.
    EXPECT_EQ(YMD(2023, 3, 1).ToDayOfYear(true), 61);
    EXPECT_EQ(YMD(2023, 3, 1).ToDayOfYear(false), 60);
    EXPECT_EQ(YMD(2024, 3, 1).ToDayOfYear(true), 61);
    // Null yields 367, one more than the last day of a leap year, so it cannot be mistaken for a
    // real day.
    EXPECT_EQ(XDate().ToDayOfYear(false), 367);
}

TEST(XDate, TodayIsTheLocalDate)
{
    // Today is read before the second clock, so if midnight falls between them the expected date
    // can only be the later one.
    XDate today = XDate::Today();
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    XDate expected = YMD(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // Allow for midnight passing between the two clock reads.
    EXPECT_TRUE(today == expected || today + XDate(1) == expected);

    // Twelve hours east and twelve hours west of Greenwich are always a
    // whole day apart; a date taken from UTC would be the same for both.
    char const* oldTz = getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    std::string saved = oldTz ? oldTz : "";
    // POSIX zone strings give the offset west of Greenwich, so -12 means twelve hours ahead of
    // UTC. At 10:00 UTC it is 22:00 the same day in this zone and 22:00 the day before in the
    // other.
    setenv("TZ", "EAST-12", 1);
    // localtime_r is not required to reread TZ by itself, so each change is followed by tzset.
    tzset();
    XDate east = XDate::Today();
    setenv("TZ", "WEST+12", 1);
    tzset();
    XDate west = XDate::Today();
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(east.Raw() - west.Raw(), 1u);
}

TEST(XDate, TimeTConversions)
{
    // Two days and five seconds after the epoch: the seconds within the day are dropped, and the
    // way back gives midnight, 172800.
    int32_t secs = 86400 * 2 + 5;
    XDate d;
    d.FromTimeT(&secs);
    EXPECT_EQ(d, YMD(1970, 1, 3));
    EXPECT_EQ(YMD(1970, 1, 3).ToTimeT(), 86400 * 2);
    // One second before the epoch belongs to 31 December 1969; a division rounding toward zero
    // would give 1 January 1970.
    int32_t before = -1;
    EXPECT_EQ(d.FromTimeT(&before), YMD(1969, 12, 31));

    struct tm t = {};
    YMD(2024, 3, 18).ToTimeTMStruct(&t);
    // struct tm counts years from 1900 and months from 0, so 2024 is 124 and March is 2.
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 18);
    EXPECT_EQ(XDate().FromTimeTMStruct(&t), YMD(2024, 3, 18));
}

TEST(XDate, IncAndDec)
{
    // Years and months move first and days are added to the result. 15 November 2023 plus 1 year
    // and 2 months is 15 January 2025, and 20 days more give 4 February. A day missing from the
    // target month runs on: 31 January 2023 plus a month is 31 February, which is 3 March. The
    // last two rows show a null date being counted from day 0.
    struct Case {
        XDate start;
        bool inc;
        int32_t y, m, d;
        XDate expected;
    } cases[] = {
        {YMD(2023, 1, 31), true, 0, 1, 0, YMD(2023, 3, 3)},
        {YMD(2024, 1, 31), true, 0, 1, 0, YMD(2024, 3, 2)},
        {YMD(2023, 11, 15), true, 1, 2, 20, YMD(2025, 2, 4)},
        {YMD(2023, 12, 31), true, 0, 0, 1, YMD(2024, 1, 1)},
        {YMD(2024, 3, 15), false, 0, 3, 0, YMD(2023, 12, 15)},
        {YMD(2024, 3, 5), false, 0, 1, 5, YMD(2024, 1, 31)},
        {YMD(2024, 1, 1), false, 0, 0, 1, YMD(2023, 12, 31)},
        {XDate(), true, 0, 0, 1, XDate(1)},
        {XDate(), false, 0, 0, 0, XDate(0)},
    };
    for (auto const& c : cases) {
        XDate d = c.start;
        if (c.inc)
            d.Inc(c.y, c.m, c.d);
        else
            d.Dec(c.y, c.m, c.d);
        EXPECT_EQ(d, c.expected) << c.start.Raw() << (c.inc ? " + " : " - ") << c.y << "/" << c.m << "/" << c.d;
    }

    // Unlike Inc and Dec, the step operators leave a null date null.
    XDate n;
    ++n;
    EXPECT_TRUE(n.IsNull());
    n--;
    EXPECT_TRUE(n.IsNull());
}

TEST(XDate, NullOrdersFirstExceptInCompareRaw)
{
    XDate real = YMD(2024, 1, 1);
    XDate null;
    EXPECT_TRUE(real > null);
    EXPECT_TRUE(null < real);
    EXPECT_EQ(real.Compare(null), 1);
    EXPECT_EQ(null.Compare(null), 0);
    // The void pointer form takes the addresses of XDate objects, as qsort passes them, and keeps
    // null first.
    EXPECT_EQ(XDate::Compare(&null, &real), -1);
    // On raw numbers null is simply the largest unsigned value, so it sorts last.
    EXPECT_EQ(XDate::CompareRaw(real.Raw(), null.Raw()), -1);
    EXPECT_EQ(XDate::CompareRaw(null.Raw(), real.Raw()), 1);
    EXPECT_EQ(XDate::CompareRaw(5, 6), -1);
    EXPECT_EQ(XDate::CompareRaw(6, 5), 1);
    EXPECT_EQ(XDate::CompareRaw(6, 6), 0);
}

TEST(XDate, LimitDiffAndAtOrBeyond)
{
    // The values clamped below are non-const temporaries, so these calls choose the Limit overload
    // that changes the object in place.
    XDate lo = YMD(2024, 1, 1), hi = YMD(2024, 12, 31);
    EXPECT_EQ(XDate().Limit(lo, hi), lo);
    EXPECT_EQ(YMD(2023, 5, 5).Limit(lo, hi), lo);
    EXPECT_EQ(YMD(2025, 5, 5).Limit(lo, hi), hi);
    EXPECT_EQ(YMD(2024, 5, 5).Limit(lo, hi), YMD(2024, 5, 5));
    // A null upper bound does not mean "no limit": the result is null, not the lower bound.
    EXPECT_TRUE(XDate().Limit(lo, XDate()).IsNull());

    // Starts at -1 so that the expected 0 shows the call really stored a result.
    int32_t months = -1;
    EXPECT_TRUE(YMD(2023, 1, 31).DiffInMonths(YMD(2023, 2, 28), months));
    EXPECT_EQ(months, 0);
    EXPECT_TRUE(YMD(2023, 1, 15).DiffInMonths(YMD(2023, 3, 15), months));
    EXPECT_EQ(months, 2);
    EXPECT_TRUE(YMD(2023, 3, 15).DiffInMonths(YMD(2023, 1, 15), months));
    EXPECT_EQ(months, 2);
    // November 2022 to February 2024 spans 15 calendar months, but day 14 falls short of day 15,
    // so only 14 are complete.
    EXPECT_TRUE(YMD(2022, 11, 15).DiffInMonths(YMD(2024, 2, 14), months));
    EXPECT_EQ(months, 14);
    EXPECT_FALSE(XDate().DiffInMonths(lo, months));

    // The span is closed at both ends: it runs from the start date itself to the start plus the
    // offset. 31 January plus one month is 2 March 2024, so that day is accepted while 3 March and
    // 30 January are not.
    XDate start = YMD(2024, 1, 31);
    EXPECT_TRUE(XDate().AtOrBeyondBy(XDate(), 0, 1, 0));
    EXPECT_TRUE(start.AtOrBeyondBy(start, 0, 1, 0));
    EXPECT_FALSE(XDate().AtOrBeyondBy(start, 0, 1, 0));
    EXPECT_FALSE(YMD(2024, 1, 30).AtOrBeyondBy(start, 0, 1, 0));
    EXPECT_TRUE(YMD(2024, 3, 2).AtOrBeyondBy(start, 0, 1, 0));
    EXPECT_FALSE(YMD(2024, 3, 3).AtOrBeyondBy(start, 0, 1, 0));
}

TEST(XDate, Formatting)
{
    XDate d = YMD(2024, 3, 5); // a Tuesday
    // The length of a letter run selects the form. Runs of three or five Y have no meaning and are
    // copied as they stand, while six M still give the full month name. Time letters are copied
    // too, which the later time pass of XDateTime depends on.
    struct Case {
        char const* pattern;
        char const* expected;
    } cases[] = {
        {"D/M/YY", "5/3/24"},
        {"DD.MM.YYYY", "05.03.2024"},
        {"YYYMMDD", "YYY0305"},
        {"yyyyMMdd", "20240305"},
        {"DDD DDDD", "Tue Tuesday"},
        {"MMM MMMM MMMMMM", "Mar March March"},
        {"W WW WWW WWWW", "T Tu Tue Tuesday"},
        {"Y YYYYY", "4 YYYYY"},
        {"DDMM", "0503"},
        {"WWW, MMM DD, YYYY", "Tue, Mar 05, 2024"},
        {"HH:NN at DD", "HH:NN at 05"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Str(d.ToString(c.pattern)), c.expected) << c.pattern;
    EXPECT_EQ(Str(YMD(2009, 12, 25).ToString("YY/M/D")), "09/12/25");
    EXPECT_EQ(Str(XDate().ToString("YYYY-MM-DD")), "");
    EXPECT_EQ(Str(d.ToSqlite()), "2024-03-05");
    // Starts with old text, so a null date must empty the string and not just leave it alone.
    XString out("old");
    EXPECT_EQ(Str(XDate().ToString(out, XString("DD"))), "");
}

TEST(XDate, Parsing)
{
    struct Case {
        char const* pattern;
        char const* text;
        XDate expected; // null: the parse fails
    } cases[] = {
        {"MM/DD/YYYY", "3/15/2024", YMD(2024, 3, 15)},
        {"DD-MMM-YYYY", "15-Mar-2024", YMD(2024, 3, 15)},
        {"DD-MMM-YYYY", "15-march-2024", YMD(2024, 3, 15)},
        {"DD-MMM-YYYY", "15-Dec-2024", YMD(2024, 12, 15)},
        {"YYYYMMDD", "20240315", YMD(2024, 3, 15)},
        {"WWW, MMM DD, YYYY", "Fri, Mar 15, 2024", YMD(2024, 3, 15)},
        {"DDMMMYYYY", "15Mar2024", YMD(2024, 3, 15)},
        {"MM/DD/YYYY", "2/31/2024", YMD(2024, 3, 2)},
        {"MM/DD/YYYY", "3/15/24", XDate()},
        {"MM/DD/YYYY", "3/15", XDate()},
        {"MM/DD/YYYY", "", XDate()},
        {"MM/DD/YYYY", "x3/1y5/2024", XDate()},
        {"YYYY-MM-DD", "2024-03-15T09:05:00", YMD(2024, 3, 15)},
        // A name that is no month fails instead of reading as December.
        {"DD-MMM-YYYY", "15-Foo-2024", XDate()},
        {"DD-MMM-YYYY", "15-12-2024", XDate()},
    };
    for (auto const& c : cases) {
        // Starts as a real date, so a failed parse has to reset it to null to pass.
        XDate d(17);
        bool ok = d.FromString(c.pattern, c.text);
        EXPECT_EQ(ok, !c.expected.IsNull()) << c.pattern << " / " << c.text;
        EXPECT_EQ(d, c.expected) << c.pattern << " / " << c.text;
    }
    EXPECT_EQ(XDate("MM/DD/YY", "3/15/24"), YMD(2024, 3, 15));
    XDate d;
    EXPECT_TRUE(d.FromSqlite("1999-12-31"));
    EXPECT_EQ(d, YMD(1999, 12, 31));
}

TEST(XDate, TwoDigitYearWindow)
{
    XDateConverterSettings s(0, 0, 0, 0);
    // Pivot 46 gives the window 1947 to 2046: values above 46 get 1900, while 46 itself and
    // smaller values get 2000.
    s.SetFromPivotYear(1946);
    EXPECT_EQ(s.Pivot, 46);
    EXPECT_EQ(s.CenturyAbove, 1900);
    EXPECT_EQ(s.CenturyBelow, 2000);
    EXPECT_EQ(s.CenturyAt, 2000);
    struct Case {
        char const* text;
        int32_t year;
    } cases[] = {{"1/2/47", 1947}, {"1/2/99", 1999}, {"1/2/46", 2046}, {"1/2/00", 2000}, {"1/2/5", 2005}};
    for (auto const& c : cases) {
        XDate d;
        ASSERT_TRUE(d.FromStrExt(s, "MM/DD/YY", c.text)) << c.text;
        EXPECT_EQ(d, YMD(c.year, 1, 2)) << c.text;
    }

    // The default window runs from 79 years ago to 20 years ahead.
    int32_t y, m, dd;
    XDate::Today().ToYMD(y, m, dd);
    // The default pivot is the last two digits of the year 80 years ago. In 2024 that is 44, so 45
    // reads as 1945, the oldest year, and 44 equals the pivot and reads as 2044, the newest.
    XDateConverterSettings def;
    EXPECT_EQ(def.Apply((y - 79) % 100), y - 79);
    EXPECT_EQ(def.Apply((y + 20) % 100), y + 20);
    EXPECT_EQ(XDate::DefaultSettings.Pivot, (y - 80) % 100);
}

TEST(XDate, OverlongTokensAreCutAndConsumedWhole)
{
    XDate d;
    // A 30-digit text token: the first 24 characters are kept.
    EXPECT_TRUE(d.FromString("YYYYMMDD", "202403159999999999999999999999"));
    EXPECT_EQ(d, YMD(2024, 3, 15));
    // A long name token is consumed whole: the next token is the day.
    EXPECT_TRUE(d.FromString("WWW DD MM YYYY", "Wednesdayyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy 15 03 2024"));
    EXPECT_EQ(d, YMD(2024, 3, 15));
    // A long pattern token is cut too, and fields past the cut read nothing.
    std::string longPattern = std::string(30, 'W') + "DD MM YYYY";
    std::string longText = std::string(30, '0') + "15 03 2024";
    EXPECT_FALSE(d.FromString(longPattern.c_str(), longText.c_str()));
    EXPECT_TRUE(d.IsNull());
    // The space makes DD a token of its own, so cutting the W run costs nothing.
    longPattern = std::string(30, 'W') + " DD MM YYYY";
    EXPECT_TRUE(d.FromString(longPattern.c_str(), "Fri 15 03 2024"));
    EXPECT_EQ(d, YMD(2024, 3, 15));
}
