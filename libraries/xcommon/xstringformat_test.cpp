/*
 * Checks the text-shaping helpers with tables of input and expected text, making a fresh string
 * for each row because the edits work in place. The scrambling test asks only for character
 * classes, untouched parts and repeatability, not for particular letters, so it does not depend on
 * the sequence the generator yields.
 */
#include "xstringformat.h"

#include <gtest/gtest.h>

#include <string>

#include "xutil.h"

TEST(XStringFormatTest, CaseTests)
{
    EXPECT_TRUE(XStringFormat::IsCased("McDonald"));
    EXPECT_FALSE(XStringFormat::IsCased("ABC"));
    EXPECT_FALSE(XStringFormat::IsCased(""));
    EXPECT_TRUE(XStringFormat::ContainsAllAlphaNumeric(""));
    EXPECT_FALSE(XStringFormat::ContainsAllAlphaNumeric("A-B"));
    EXPECT_TRUE(XStringFormat::IsRomanNumeral("xIv"));
    EXPECT_FALSE(XStringFormat::IsRomanNumeral("IVD"));
}

TEST(XStringFormatTest, Casing)
{
    struct Case {
        char const* text;
        char const* proper;
    } cases[] = {
        {"JEAN-LUC DU BOIS", "Jean-Luc Du Bois"},
        {"o'neil/smith`x", "O'Neil/Smith`X"},
        {"mary ann", "Mary Ann"},
        {"", ""},
    };
    for (auto const& c : cases) {
        XString s(c.text);
        XStringFormat::CaseAsProperName(s);
        EXPECT_STREQ(c.proper, s.Get());
    }

    // Any word made only of the Roman letters is upper-cased, so mix becomes MIX. The empty word
    // between two points changes nothing.
    struct Roman {
        char const* text;
        char const* cased;
    } romans[] = {{"henry viii.", "henry VIII."}, {"mix", "MIX"}, {"World History ii", "World History II"},
                  {"a..b", "a..b"}};
    for (auto const& c : romans) {
        XString s(c.text);
        XStringFormat::CaseRomanNumerals(s);
        EXPECT_STREQ(c.cased, s.Get());
    }
}

TEST(XStringFormatTest, NumbersPluralsAndPhones)
{
    // A minus sign or a letter makes the text no integer, so those rows come back unchanged.
    struct Case {
        char const* text;
        char const* grouped;
    } cases[] = {{"1234567", "1,234,567"}, {"123", "123"}, {"1234", "1,234"}, {"-123", "-123"},
                 {"123456", "123,456"}, {"", ""}, {"12a4", "12a4"}};
    for (auto const& c : cases) {
        XString s(c.text);
        XStringFormat::ToCommaSepInteger(s);
        EXPECT_STREQ(c.grouped, s.Get());
    }

    XString a("class"), b("student"), e("");
    XStringFormat::Pluralize(a);
    XStringFormat::Pluralize(b);
    XStringFormat::Pluralize(e);
    EXPECT_STREQ("classes", a.Get());
    EXPECT_STREQ("students", b.Get());
    EXPECT_STREQ("", e.Get());

    EXPECT_STREQ("(555)-123-4567", XStringFormat::FormatAsPhone("555", "123", "4567").Get());
    EXPECT_STREQ("()--", XStringFormat::FormatAsPhone("", "", "").Get());
    EXPECT_STREQ("invalid phone number", XStringFormat::FormatAsPhone("55a", "123", "4567").Get());
}

TEST(XStringFormatTest, Abbreviate)
{
    // Each limit stops the chain at a different step. The first row fits at 12 once the percent
    // sign is in, so its double t stays. Grade Point Average becomes GradePointAverage, then
    // GrdPntAvrg, and is cut to GrdPn.
    struct Case {
        char const* text;
        uint32_t max;
        char const* result;
    } cases[] = {
        {"Attendance Percent", 12, "Attendance %"},
        {"Short", 12, "Short"},
        {"Bookkeeping", 9, "Bokeping"},          // repeats collapse
        {"Night Back", 7, "NigtBak"},            // GH -> G, CK -> K, spaces go
        {"HOME ROOM TEACHER", 9, "HmRmTchr"},    // proper-cased, then vowels go
        {"Grade Point Average", 5, "GrdPn"},     // cut last
    };
    for (auto const& c : cases) {
        XString s(c.text);
        XStringFormat::Abbreviate(s, c.max);
        EXPECT_STREQ(c.result, s.Get()) << c.text;
    }
}

TEST(XStringFormatTest, ScramblingKeepsTheShape)
{
    XSeedRandom(42);
    XString s("Ab-12 z");
    XStringFormat::ScrambleAlphaNumChars(s);
    ASSERT_EQ(7u, s.Length());
    std::string t = s.Get();
    // Each position keeps its class: capital, small letter, digit, or the unchanged hyphen and
    // space.
    EXPECT_TRUE(isupper(t[0]) && islower(t[1]) && t[2] == '-' && isdigit(t[3]) && isdigit(t[4]) &&
                t[5] == ' ' && islower(t[6]))
        << t;

    XString digits("Ab12"), letters("Ab12");
    XStringFormat::ScrambleNumChars(digits);
    XStringFormat::ScrambleAlphaChars(letters);
    // The kind of character that is switched off must come through untouched.
    EXPECT_EQ(0, digits.StartsWith("Ab"));
    EXPECT_EQ(0, letters.EndsWith("12"));

    XSeedRandom(7);
    XString x("abcdefgh12345");
    XStringFormat::ScrambleAlphaNumChars(x);
    // Setting the same start value again restarts the sequence, so the second string gets the same
    // draws as the first.
    XSeedRandom(7);
    XString y("abcdefgh12345");
    XStringFormat::ScrambleAlphaNumChars(y);
    EXPECT_EQ(x, y);  // repeatable for a given start value
}
