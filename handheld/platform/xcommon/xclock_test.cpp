/*
 * Checks how dates, times and currency amounts come out of a simulated device whose clock and
 * locale the tests control. The device starts at a fixed moment, so values read through XDate,
 * XTime and XDateTime can be compared exactly, as raw numbers or as formatted text. Locale names
 * and formats are loaded from the device's profile, so a test that edits the profile calls
 * LoadLocaleNames before it checks the result.
 */
#include <gtest/gtest.h>

#include "wcedevice.h"
#include "wcekernel.h"
#include "wcetestdevice.h"
#include "xcurrency.h"
#include "xdate.h"
#include "xdatetime.h"
#include "xtime.h"
#include "xutil.h"

TEST(HandheldClock, ReadsTheDeviceClock)
{
    WCEDeviceOptions options;
    options.fakeClock = true;
    // SYSTEMTIME's third field is the weekday and its fourth the day, so this is 6 May, 100 ms
    // before midnight.
    options.fakeTime = SYSTEMTIME{2024, 5, 0, 6, 23, 59, 59, 900};
    options.fakeTicks = 0xFFFFFFF0u;
    WCEDevice::Start(options);
    Sleep(150);  // past midnight and past the tick wrap
    // The counter starts 16 ticks short of its 32-bit wrap, so 150 ms later it reads 150 - 16 =
    // 134.
    EXPECT_EQ(XTickCount(), 134u);
    XDate expected;
    expected.FromYMD(2024, 5, 7);
    EXPECT_EQ(XDate::Today().Raw(), expected.Raw());
    // Raw counts milliseconds since midnight: 150 - 100 = 50.
    EXPECT_EQ(XTime::Now().Raw(), 50u);
    XDateTime now = XDateTime::Now();
    EXPECT_EQ(now.Date().Raw(), expected.Raw());
    EXPECT_EQ(now.Time().Raw(), 50u);
    WCEDevice::Stop();
}

namespace {

class HandheldLocale : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCEDeviceOptions options;
        options.fakeClock = true;
        options.fakeTime = SYSTEMTIME{2024, 5, 1, 6, 19, 8, 9, 250};
        Start(options);
    }
    // Locale changes stay with the globals: the next test starts from the
    // default locale's names and formats again.
    void TearDown() override
    {
        WCETestDevice::TearDown();
        XDate::LoadLocaleNames();
    }
};

}  // namespace

TEST_F(HandheldLocale, DatesAndTimesInTheLocaleFormats)
{
    // 19 h, 8 min, 9 s and 250 ms make 68400000 + 480000 + 9000 + 250.
    EXPECT_EQ(XTime::Now().Raw(), 68889250u);
    EXPECT_STREQ(XDate::Today().ToString(XDate::SystemFormat(true)).Get(), "5/6/2024");
    EXPECT_STREQ(XDate::SystemFormat(false), "dddd, MMMM dd, yyyy");
    EXPECT_STREQ(XTime::SystemFormat(), "hh:nn:ss aa");
    EXPECT_STREQ(XTime::Now().ToString(XTime::SystemFormat()).Get(), "7:08:09 PM");
    EXPECT_STREQ(XDate::MonthNames[4], "May");
    // The name table begins with Monday, so Sunday is 6 here, while SYSTEMTIME numbers it 0.
    EXPECT_STREQ(XDate::WeekDayNames[6], "Sunday");

    // A reference into the running device's profile, so the edits below are what the next
    // LoadLocaleNames finds.
    auto& items = WCEDevice::Profile().localeItems;
    items[LOCALE_STIMEFORMAT] = u"H:mm:ss";
    items[LOCALE_SMONTHNAME1] = u"Januaryyyyyyyyyyyyyyyyyy";  // 24 characters: cut to 19
    items[LOCALE_SDAYNAME1] = u"Lundi";
    items.erase(LOCALE_SLONGDATE);
    XDate::LoadLocaleNames();
    // The device's format is rewritten in XTime's letters: mm becomes nn, tt becomes aa, and a
    // single H is widened to HH.
    EXPECT_STREQ(XTime::SystemFormat(), "HH:nn:ss");
    EXPECT_STREQ(XTime::Now().ToString(XTime::SystemFormat()).Get(), "19:08:09");
    EXPECT_STREQ(XDate::MonthNames[0], "Januaryyyyyyyyyyyyy");
    EXPECT_STREQ(XDate::WeekDayNames[0], "Lundi");
    EXPECT_STREQ(XDate::SystemFormat(false), "");  // a failed query leaves it empty

    items[LOCALE_STIMEFORMAT] = u"hh:mm tt";
    XDate::LoadLocaleNames();
    EXPECT_STREQ(XTime::SystemFormat(), "hh:nn aa");
}

TEST_F(HandheldLocale, SystemTimeStructure)
{
    // The time of day is preset so that the checks can tell kept fields from cleared ones.
    SYSTEMTIME t = {1, 1, 1, 1, 23, 59, 59, 999};
    XDate(135140).ToTimeTMStruct(&t);  // 1 January 1970, a Thursday
    EXPECT_EQ(t.wYear, 1970);
    EXPECT_EQ(t.wMonth, 1);
    EXPECT_EQ(t.wDay, 1);
    EXPECT_EQ(t.wDayOfWeek, 4);
    EXPECT_EQ(t.wHour, 23);  // kept unless asked
    XDate sunday;
    sunday.FromYMD(2024, 5, 5);
    sunday.ToTimeTMStruct(&t, true);
    EXPECT_EQ(t.wDayOfWeek, 0);
    // The fields are unsigned, so the sum is 0 only when each of them is.
    EXPECT_EQ(t.wHour + t.wMinute + t.wSecond + t.wMilliseconds, 0);

    XDateTime when;
    SYSTEMTIME in = {2024, 5, 1, 6, 19, 8, 9, 250};
    when.FromTimeTMStruct(&in);
    SYSTEMTIME out = {};
    when.ToTimeTMStruct(&out);
    EXPECT_EQ(out.wYear, 2024);
    EXPECT_EQ(out.wDay, 6);
    EXPECT_EQ(out.wDayOfWeek, 1);
    EXPECT_EQ(out.wHour, 19);
    EXPECT_EQ(out.wMilliseconds, 250);
    EXPECT_EQ(when.Time().Raw(), 68889250u);
}

TEST_F(HandheldLocale, LocalizedCurrency)
{
    EXPECT_STREQ(XCurrency("12.5099").ToLocalizedString().Get(), "$12.50");  // two decimals, cut
    // Integer amounts count ten-thousandths: -30000 is -3.0000, and -125099 below is -12.5099, cut
    // toward zero.
    EXPECT_STREQ(XCurrency(int64_t(-30000)).ToLocalizedString().Get(), "($3.00)");
    EXPECT_STREQ(XCurrency(int64_t(-125099)).ToLocalizedString().Get(), "($12.50)");
    EXPECT_STREQ(XCurrency("1234567.891").ToLocalizedString().Get(), "$1,234,567.89");
    // GetCurrencyFormat fails on this text, so Localize returns its result still empty.
    EXPECT_STREQ(XCurrency::Localize("not a number").Get(), "");
}
