/*
 * Exercises a time of day kept as milliseconds since midnight, with a null state besides, through
 * formatting, parsing, day-carrying arithmetic and conversions. HMS builds the values the tables
 * compare against, and Str turns library strings into std::string for the comparison. Formatting,
 * parsing and carrying run as tables whose rows hold input and expected result, so a new case is
 * one more row.
 */
#include "xtime.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace {

// Hours may exceed 23: the carry test passes HMS(49, 0) as an amount of two days and one hour.
XTime HMS(int32_t h, int32_t m, int32_t s = 0, int32_t ms = 0)
{
    return XTime().FromHMSMS(h, m, s, ms);
}

std::string Str(XString const& s)
{
    return s.Get();
}

} // namespace

TEST(XTime, Formatting)
{
    // The rows fix what counts as a field: HH in front of a separator drops its leading zero
    // (9:05) but keeps it in HHNN and NN HH, while runs of another length, such as H or HHH, come
    // out as plain text. AA switches to the twelve-hour clock, so 0:30 gives 12:30 AM.
    struct Case {
        XTime time;
        char const* pattern;
        char const* expected;
    } cases[] = {
        {HMS(9, 5, 7, 42), "HH:NN:SS.LLL", "9:05:07.042"},
        {HMS(9, 5, 7, 42), "HHNNSS", "090507"},
        {HMS(9, 5), "HH:NN", "9:05"},
        {HMS(9, 5), "HHNN", "0905"},
        {HMS(9, 5), "NN HH", "05 09"},
        {HMS(9, 5), "H:NN", "H:05"},
        {HMS(9, 5), "hh:nn:ss", "9:05:00"},
        {HMS(21, 5), "HH:NN AA", "9:05 PM"},
        {HMS(0, 30), "HH:NN AA", "12:30 AM"},
        {HMS(12, 0), "HH:NN AA", "12:00 PM"},
        {HMS(21, 5), "HH:NN", "21:05"},
        {HMS(9, 5), "HHH N A LL", "HHH N A LL"},
        {XTime(), "HH:NN", ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Str(c.time.ToString(c.pattern)), c.expected) << c.pattern;
    EXPECT_EQ(Str(HMS(9, 5, 7, 250).ToSqlite()), "09:05:07");
    EXPECT_STREQ(XTime::SystemFormat(), "HH:NN AA");
}

TEST(XTime, Parsing)
{
    struct Case {
        char const* pattern;
        char const* text;
        uint32_t expected; // XTime::kNull: the parse fails
    } cases[] = {
        {"HH:NN AA", "9:05 pm", HMS(21, 5).Raw()},
        {"HH:NN AA", "12:30 AM", HMS(0, 30).Raw()},
        {"HH:NN AA", "12:00 AM", 0},
        {"HH:NN AA", "12:00 PM", 43200000},
        {"HH:NN AA", "9:05", HMS(9, 5).Raw()},
        {"HH:NN AA", "9:05 P", XTime::kNull},
        {"HH:NN", "9", 32400000},
        {"HH:NN:SS.LLL", "09:05:07.042", HMS(9, 5, 7, 42).Raw()},
        {"HHNNSS", "090507", HMS(9, 5, 7).Raw()},
        {"HH:NN", ":30", XTime::kNull},
        {"HH:NN", "", XTime::kNull},
    };
    for (auto const& c : cases) {
        // Starting from 5 shows that a failed parse overwrites the old value with null instead of
        // leaving it.
        XTime t(5);
        EXPECT_EQ(t.FromString(c.pattern, c.text), c.expected != XTime::kNull) << c.pattern << " / " << c.text;
        EXPECT_EQ(t.Raw(), c.expected) << c.pattern << " / " << c.text;
    }
    XTime t;
    EXPECT_TRUE(t.FromSqlite("23:59:58.500"));
    EXPECT_EQ(t, HMS(23, 59, 58, 500));
}

TEST(XTime, IncAndDecCarryDays)
{
    struct Case {
        XTime start;
        bool inc;
        XTime amount;
        XTime expected;
        int32_t days;
    } cases[] = {
        {HMS(23, 0), true, HMS(2, 0), HMS(1, 0), 1},
        {HMS(12, 0), true, HMS(12, 0), HMS(0, 0), 1},
        {HMS(1, 0), true, HMS(49, 0), HMS(2, 0), 2},
        {XTime(), true, HMS(1, 0), HMS(1, 0), 0},
        {HMS(1, 0), false, HMS(2, 0), HMS(23, 0), 1},
        {HMS(10, 0), false, HMS(2, 0), HMS(8, 0), 0},
        {HMS(10, 0), false, HMS(26, 0), HMS(8, 0), 1},
        {HMS(10, 0), true, XTime(), HMS(10, 0), 0},
        {HMS(10, 0), false, XTime(), HMS(10, 0), 0},
    };
    for (auto const& c : cases) {
        XTime t = c.start;
        // -7 is no possible count, so a match proves that days is written even when no midnight is
        // crossed.
        int32_t days = -7;
        if (c.inc)
            t.Inc(c.amount, &days);
        else
            t.Dec(c.amount, &days);
        EXPECT_EQ(t, c.expected) << c.start.Raw() << (c.inc ? " + " : " - ") << c.amount.Raw();
        EXPECT_EQ(days, c.days) << c.start.Raw() << (c.inc ? " + " : " - ") << c.amount.Raw();
    }
    int32_t days = 0;
    XTime t = HMS(23, 30);
    t.Inc(0, 45, 0, 0, &days);
    EXPECT_EQ(t, HMS(0, 15));
    EXPECT_EQ(days, 1);
    // The operator wraps past midnight in the same way but reports no day.
    EXPECT_EQ(HMS(10, 0) - HMS(11, 0), HMS(23, 0));
}

TEST(XTime, NullIsEarliestAndConversions)
{
    EXPECT_TRUE(XTime() < HMS(0, 0));
    EXPECT_EQ(HMS(0, 0).Compare(XTime()), 1);
    EXPECT_EQ(XTime().Compare(XTime()), 0);

    int32_t h, m, s, ms;
    HMS(13, 14, 15, 16).ToHMSMS(h, m, s, ms);
    // Packs the four fields into one decimal number, so a swapped or wrong field shows up in a
    // single comparison.
    EXPECT_EQ(h * 1000000 + m * 10000 + s * 100 + ms, 13141516);

    // Three whole days fall away and 3661 seconds are left, which is 1:01:01.
    int32_t secs = 86400 * 3 + 3661;
    EXPECT_EQ(XTime().FromTimeT(&secs), HMS(1, 1, 1));
    int32_t before = -60;
    EXPECT_EQ(XTime().FromTimeT(&before), HMS(23, 59));
    EXPECT_EQ(HMS(1, 1, 1, 999).ToTimeT(), 3661);

    struct tm tmv = {};
    HMS(7, 8, 9).ToTimeTMStruct(&tmv);
    EXPECT_EQ(tmv.tm_hour * 10000 + tmv.tm_min * 100 + tmv.tm_sec, 70809);
    EXPECT_EQ(XTime().FromTimeTMStruct(&tmv), HMS(7, 8, 9));
}
