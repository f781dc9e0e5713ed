// Text utilities: the shared wide buffer's limit, bounded formatting and the
// date and time texts.

#include <string>

#include "xdate.h"
#include "xtime.h"
#include "xuitestsupport.h"
#include "xuitext.h"

using XUIText = XUITest;

// Checks the text utilities at their edges: cut, null and empty input, zero maximum and unknown
// times. The conversion test reads the shared buffer directly to see where the terminator lands.
// The date and time test builds its expected strings from the same system formats the code uses,
// so it does not depend on one locale's layout.
TEST_F(XUIText, WideConversionsStayInTheSharedBuffer)
{
    int32_t length = -1;
    WCHAR const* wide = XUIToWide("caf\xE9", -1, &length);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::u16string(wide), u"caf\u00E9");
    EXPECT_EQ(std::u16string(XUIToWide("abcdef", 2)), u"ab");
    EXPECT_EQ(std::u16string(XUIToWide(nullptr, -1, &length)), u"");
    EXPECT_EQ(length, 0);

    std::string const longText(5000, 'x');
    // A non-zero mark in the last unit shows that the conversion itself writes the terminator
    // there.
    XUIWideBuffer()[XUIWideBufferUnits - 1] = u'#';
    wide = XUIToWide(longText.c_str(), -1, &length);
    EXPECT_EQ(length, XUIWideBufferUnits - 1);
    EXPECT_EQ(wide[XUIWideBufferUnits - 1], 0);
    // An explicit n of 4000 is above the buffer size too, so it must be clamped like the negative
    // one.
    EXPECT_EQ(XUIToWide(longText.c_str(), 4000, &length), XUIWideBuffer());
    EXPECT_EQ(length, XUIWideBufferUnits - 1);
}

TEST_F(XUIText, PrintFNeverPassesItsMaximum)
{
    XString out("old");
    EXPECT_STREQ(XUIPrintF(out, 5, "%d-%s", 12345, "abc").Get(), "12345");
    EXPECT_STREQ(XUIPrintF(out, 100, "%d-%s", 7, "abc").Get(), "7-abc");
    EXPECT_STREQ(XUIPrintF(out, 0, "%s", "abc").Get(), "");
    // Leaves "x" in out, so the null format has something to clear.
    XUIPrintF(out, 10, "x");
    EXPECT_STREQ(XUIPrintF(out, 10, nullptr).Get(), "");
    EXPECT_STREQ(XUISafeStr(nullptr), "");
    XUIAssignSafe(out, nullptr);
    EXPECT_EQ(out.Length(), 0u);
}

TEST_F(XUIText, DateAndTimeTextsInTheLocaleFormats)
{
    uint32_t const none = 0xFFFFFFFFu;
    uint32_t const t = XTime().FromHMSMS(9, 5, 0, 0).Raw();
    uint32_t const u = XTime().FromHMSMS(14, 30, 0, 0).Raw();
    uint32_t const d = XDate().FromYMD(2024, 5, 6).Raw();
    XString const time = XTime(t).ToString(XTime::SystemFormat());
    XString const later = XTime(u).ToString(XTime::SystemFormat());
    XString const date = XDate(d).ToString(XDate::SystemFormat(false));
    // Empty time texts would let the comparisons below pass without showing anything.
    ASSERT_NE(time.Length(), 0u);

    EXPECT_STREQ(XUITimeRangeText(t, u).Get(), (time + XString(" to ") + later).Get());
    // Only the unknown side turns into "?"; the known one keeps its format.
    EXPECT_STREQ(XUITimeRangeText(none, t).Get(), (XString("? to ") + time).Get());
    EXPECT_STREQ(XUITimeRangeText(t, none).Get(), (time + XString(" to ?")).Get());
    EXPECT_STREQ(XUITimeRangeText(none, none).Get(), "");

    EXPECT_STREQ(XUIDateTimeText(d, t).Get(), (date + XString(" ") + time).Get());
    EXPECT_STREQ(XUIDateTimeText(none, t).Get(), time.Get());
    EXPECT_STREQ(XUIDateTimeText(d, none).Get(), date.Get());
    EXPECT_STREQ(XUIDateTimeText(none, none).Get(), "");
}
