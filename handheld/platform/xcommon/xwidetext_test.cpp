/*
 * Checks text conversion between narrow strings and UTF-16, and number formatting in several
 * radixes. The buffers are kept small on purpose: widening fails with an exception when the
 * terminator does not fit, while narrowing into a buffer cuts the text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "wcetestdevice.h"
#include "xexception.h"
#include "xstring.h"
#include "xstrutil.h"

using HandheldText = WCETestDevice;

TEST_F(HandheldText, NarrowToUTF16)
{
    char16_t buffer[8];
    XString text("caf\xE9");
    EXPECT_EQ(std::u16string(text.WinToWChar(buffer, 8)), u"caf\u00E9");
    XString abc("abc");
    try {
        abc.WinToWChar(buffer, 3);  // no room for the terminator
        FAIL() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ(e.what(), "XString::WinToWChar error");
        // 122 is ERROR_INSUFFICIENT_BUFFER, taken from GetLastError: "abc" needs 4 units.
        EXPECT_EQ(e.Code(), 122);
    }
    EXPECT_THROW(XStrToWChar(buffer, "abcdefgh", 8), XException);
    // A stale character shows that null text still writes a terminator.
    buffer[0] = u'x';
    EXPECT_EQ(XStrToWChar(buffer, nullptr, 8)[0], 0);
    EXPECT_EQ(std::u16string(XStrToWChar(buffer, "\x80 1", 8)), u"\u20AC 1");
}

TEST_F(HandheldText, UTF16ToNarrow)
{
    XString text("old");
    EXPECT_EQ(text.WCharToWin(nullptr), "");
    EXPECT_EQ(text.WCharToWin(u"\u20AC\u4E2D!"), "\x80?!");  // a character 1252 lacks becomes "?"
    // An explicit length yields no terminator, so none is removed and all 3 characters stay.
    EXPECT_EQ(text.WCharToWin(u"abcdef", 3), "abc");
    EXPECT_EQ(text.Length(), 3u);

    char small[4];
    EXPECT_STREQ(XWCharToStr(small, sizeof small, u"abcdef"), "abc");  // cut at the capacity
    EXPECT_STREQ(XWCharToStr(small, sizeof small, nullptr), "");
    EXPECT_STREQ(XWCharToStr(small, sizeof small, u"abcdef", 2), "ab");
}

TEST(HandheldItoA, HonoursTheRadix)
{
    char buffer[40];
    EXPECT_STREQ(XItoA(255, buffer, 2), "11111111");
    EXPECT_STREQ(XItoA(255, buffer, 16), "ff");
    EXPECT_STREQ(XItoA(-255, buffer, 10), "-255");
    // Outside radix 10 a negative number prints as its 32-bit pattern, without a sign.
    EXPECT_STREQ(XItoA(-1, buffer, 16), "ffffffff");
    EXPECT_STREQ(XItoA(0, buffer, 8), "0");
    EXPECT_STREQ(XI64toA(4294967296LL, buffer), "4294967296");
    EXPECT_STREQ(XI64toA(-1, buffer), "-1");
}
