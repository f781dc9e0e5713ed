/*
 * Pins down the edges of the text helpers: signed comparison, null and empty texts, ASCII case
 * rules, saturation and length limits. The XItoA expectation holds for the desktop build, where
 * the radix is ignored.
 */
#include "xstrutil.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(XStrUtilTest, ComparisonsAreSignedAndNullSafe)
{
    EXPECT_EQ(0, XStrSafeCmp(nullptr, ""));
    EXPECT_EQ(0, XStrSafeCmp(nullptr, nullptr));
    EXPECT_EQ(-1, XStrSafeCmp(nullptr, "a"));
    EXPECT_EQ(1, XStrSafeCmp("a", nullptr));
    EXPECT_LT(XStrCmp("\xE9", "a"), 0);
    EXPECT_EQ(0, XStrCmpCI("MiXed", "mixED"));
    EXPECT_GT(XStrCmpCI("abd", "ABC"), 0);
    EXPECT_EQ(0, XStrStartsWithCI("Hello", "hEL"));
    EXPECT_EQ('E' - 'X', XStrStartsWithCI("hello", "hx"));
    EXPECT_EQ(0, XStrIsStartOfCI("hel", "HELLO"));
    EXPECT_NE(0, XStrIsStartOfCI("hello", "HEL"));
    // The first mismatch is 'X' against 'E'; the sign is the reverse of the XStrStartsWithCI case
    // above because text and prefix have swapped sides.
    EXPECT_EQ('X' - 'E', XStrIsStartOfCI("hx", "hello"));
}

TEST(XStrUtilTest, RunLengthIgnoresCase)
{
    struct Case {
        char const* text;
        uint32_t run;
    } cases[] = {{"", 0}, {"Y", 1}, {"yYyy/MM", 4}, {"MMm", 3}, {"\xE9\xE9x", 2}, {"HhNN", 2}};
    for (auto const& c : cases)
        EXPECT_EQ(c.run, XStrRunLenCI(c.text)) << c.text;
}

TEST(XStrUtilTest, CharacterClassesAreAsciiOnly)
{
    EXPECT_FALSE(XIsAlpha('\xE9'));
    // Cut to 8 bits, 0x130 would be 0x30, the digit '0', so the test must look at the whole int.
    EXPECT_FALSE(XIsDigit(0x130));  // above 255
    EXPECT_EQ('\xE9', static_cast<char>(XToUpper('\xE9')));
    char text[] = "aB\xE9z1";
    EXPECT_STREQ("AB\xE9Z1", XStrToUpper(text));
    EXPECT_STREQ("ab\xE9z1", XStrToLower(text));
    EXPECT_TRUE(XStrAllNumeric(""));
    EXPECT_TRUE(XStrNoNumeric("abc"));
    EXPECT_FALSE(XStrAllAlNum("a b"));
    EXPECT_TRUE(XStrAllAlNumAndSpaces("a b\t1"));
    EXPECT_TRUE(XStrIsRealReal("-.5"));
    EXPECT_FALSE(XStrIsReal("-.5"));
}

TEST(XStrUtilTest, HexAndNumbers)
{
    EXPECT_EQ(15, XHexCharToInt('f'));
    EXPECT_EQ(15, XHexCharToInt('F'));
    EXPECT_EQ(0, XHexCharToInt('g'));
    char hex[3] = {0, 0, 0};
    XCharToHexChars(hex, 0xA7);
    EXPECT_STREQ("A7", hex);
    // The high nibble is dropped: 0x1C & 15 is 12, hence 'C'.
    EXPECT_EQ('C', XNibbleToHex(0x1C));

    char buffer[64];
    EXPECT_STREQ("255", XItoA(255, buffer, 16));
    EXPECT_STREQ("-9223372036854775808", XI64toA(INT64_MIN, buffer));
    EXPECT_STREQ("3.14", XFtoA(3.14159, buffer, 2));
    // The value leaves the 32-bit range at its tenth digit and is held at INT32_MAX.
    EXPECT_EQ(2147483647, XAtoI("99999999999"));

    char text[] = "a-b-c";
    EXPECT_STREQ("abc", XStrRemoveChar(text, '-'));
    EXPECT_STREQ("xbc", XStrReplaceChar(text, 'a', 'x'));

    // One length byte and three characters fill the array, with no NUL; XMacStrFromPStr adds one
    // in buffer.
    unsigned char pstr[4];
    XMacStrToPStr(pstr, "abcdef", 4);
    EXPECT_EQ(3, pstr[0]);
    EXPECT_STREQ("abc", XMacStrFromPStr(buffer, pstr));
}
