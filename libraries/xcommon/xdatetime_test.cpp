/*
 * Checks how the date and time halves of XDateTime work together: the order of the formatting
 * passes, days carried between the halves, and values in which only one half is set. DT builds the
 * moments, and expected results are mostly written as other DT values so that both halves are
 * compared at once. The clock test checks only properties of the current time that hold at any
 * moment.
 */
#include "xdatetime.h"

#include <string>

#include <gtest/gtest.h>

namespace {

XDateTime DT(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s = 0, int32_t ms = 0)
{
    return XDateTime(XDate().FromYMD(y, mo, d), XTime().FromHMSMS(h, mi, s, ms));
}

std::string Str(XString const& s)
{
    return s.Get();
}

} // namespace

TEST(XDateTime, FormattingRunsTheDatePassFirst)
{
    XDateTime dt = DT(2024, 3, 18, 21, 5, 7);
    // 21:05 prints as 9:05 PM: with AA the hour is on the twelve-hour clock and HH adds no leading
    // zero.
    EXPECT_EQ(Str(dt.ToString("YYYYMMDD HH:NN:SS AA")), "20240318 9:05:07 PM");
    EXPECT_EQ(Str(dt.ToString("WWW, MMM DD, YYYY: HH:NN:SS AA")), "Mon, Mar 18, 2024: 9:05:07 PM");
    // The names written by the date pass go through the time pass as pattern text and must come
    // out unchanged.
    EXPECT_EQ(Str(dt.ToString("DDDD MMMM")), "Monday March");
    EXPECT_EQ(Str(XDateTime(XDate().FromYMD(2024, 3, 18)).ToString("YYYY HH")), "");
    // XTime(0) is midnight, not null; the text is empty because the date is missing.
    EXPECT_EQ(Str(XDateTime(XTime(0)).ToString("YYYY HH")), "");
}

TEST(XDateTime, SqliteForm)
{
    EXPECT_EQ(Str(DT(2024, 3, 18, 9, 5, 7).ToSqlite()), "2024-03-18T09:05:07");
    XDateTime dt;
    EXPECT_TRUE(dt.FromSqlite("2024-03-18T09:05:07.250"));
    EXPECT_EQ(dt, DT(2024, 3, 18, 9, 5, 7, 250));
    // dt still holds a time from the parse above, so this also shows that a date alone clears it.
    EXPECT_TRUE(dt.FromSqlite("2024-03-18"));
    EXPECT_TRUE(dt.Time().IsNull());
    EXPECT_FALSE(dt.IsNull());
}

TEST(XDateTime, ParsingAndNull)
{
    XDateTime dt("YYYY-MM-DD HH:NN", "2024-03-15 09:05");
    EXPECT_EQ(dt, DT(2024, 3, 15, 9, 5));
    EXPECT_FALSE(dt.FromString("YYYY-MM-DD HH:NN", "nonsense"));
    EXPECT_TRUE(dt.IsNull());
    EXPECT_FALSE(XDateTime(XTime(5)).IsNull());
    EXPECT_TRUE(XDateTime().IsNull());
}

TEST(XDateTime, OrderingByDateThenTime)
{
    XDateTime a = DT(2024, 3, 18, 23, 0);
    XDateTime b = DT(2024, 3, 19, 1, 0);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_EQ(a.Compare(b), -1);
    EXPECT_EQ(b.Compare(a), 1);
    EXPECT_EQ(a.Compare(a), 0);
    EXPECT_TRUE(DT(2024, 3, 18, 1, 0) < a);
    EXPECT_TRUE(XDateTime(XTime(5)) < a); // null date first
    EXPECT_TRUE(a <= a && a >= a);
}

TEST(XDateTime, ArithmeticCarriesAcrossMidnight)
{
    XDateTime dt = DT(2024, 3, 18, 1, 0);
    dt.Dec(0, 0, 0, 2, 0, 0, 0);
    EXPECT_EQ(dt, DT(2024, 3, 17, 23, 0));
    // From 17 March 23:00, two hours give 01:00 and carry a day; the month gives 17 April, and one
    // day plus the carried one gives the 19th.
    dt.Inc(0, 1, 1, 2, 0, 0, 0);
    EXPECT_EQ(dt, DT(2024, 4, 19, 1, 0));

    // A duration with a null date moves only by its time.
    XDateTime d2 = DT(2024, 3, 18, 1, 0);
    d2 -= XDateTime(XTime().FromHMSMS(2, 0, 0, 0));
    EXPECT_EQ(d2, DT(2024, 3, 17, 23, 0));
    d2 += XDateTime(XTime().FromHMSMS(2, 30, 0, 0));
    EXPECT_EQ(d2, DT(2024, 3, 18, 1, 30));
    // Elapsed time between two moments.
    XDateTime elapsed = DT(2024, 3, 18, 1, 0) - DT(2024, 3, 17, 23, 30);
    EXPECT_EQ(elapsed.Time(), XTime().FromHMSMS(1, 30, 0, 0));
    // Zero days is a real value here, distinct from a null date.
    EXPECT_EQ(elapsed.Date().Raw(), 0u);
}

TEST(XDateTime, ClockConversions)
{
    XDateTime dt = DT(2024, 3, 18, 9, 5, 7, 500);
    // 19800 days of 86400 seconds plus 32707 seconds for 09:05:07; the half second is dropped.
    EXPECT_EQ(dt.ToTimeT(), 1710752707);
    dt.ToGMT();
    EXPECT_EQ(dt, DT(2024, 3, 18, 9, 5, 7, 0));

    XDateTime now = XDateTime::Now();
    EXPECT_FALSE(now.Date().IsNull());
    EXPECT_FALSE(now.Time().IsNull());
    // The system clock is read in whole seconds, so the milliseconds are zero.
    EXPECT_EQ(now.Time().Raw() % 1000, 0u);
}
