/*
 * Checks the splitting of a full name into last, first, middle and salutation, and the joining of
 * such parts into one string, both steered by a format of the letters L, F, M and S. Split runs
 * one parser over one name and gathers the results, which the table-driven tests compare part by
 * part. Those tables start each part at "?", so a "?" in an expected column means that the parser
 * left the part alone, while "" means that it cleared it. An empty format selects rules built into
 * the parser, which have a table of their own.
 */
#include "xpersonnameparser.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct Parts {
    std::string last, first, middle, salutation;
};

// The results are copied into std::string members, so the Parts returned does not depend on the
// parser or the local strings.
Parts Split(char const* format, char const* name, char const* before = "")
{
    XPersonNameParser p(format);
    XString l(before), f(before), m(before), s(before);
    p.Parse(l, f, m, s, XString(name));
    return Parts{l.Get(), f.Get(), m.Get(), s.Get()};
}

} // namespace

TEST(XPersonNameParser, SetFormat)
{
    XPersonNameParser p("");
    // A format that holds none of the four letters is refused, whether it is empty, made of
    // separators only or null.
    EXPECT_FALSE(p.SetFormat(""));
    EXPECT_FALSE(p.SetFormat("-/"));
    EXPECT_FALSE(p.SetFormat(nullptr));
    EXPECT_TRUE(p.SetFormat("L, F M"));
    // A letter may carry a width in digits, and fields with widths need no separator between them.
    EXPECT_TRUE(p.SetFormat("L15F10S4"));
    // The letters map to 0 to 3 in the order last, first, middle, salutation, in either case; -1
    // marks a character that is no field letter.
    EXPECT_EQ(XPersonNameParser::ConvertToControlChar('l'), 0);
    EXPECT_EQ(XPersonNameParser::ConvertToControlChar('F'), 1);
    EXPECT_EQ(XPersonNameParser::ConvertToControlChar('m'), 2);
    EXPECT_EQ(XPersonNameParser::ConvertToControlChar('S'), 3);
    EXPECT_EQ(XPersonNameParser::ConvertToControlChar('x'), -1);
}

TEST(XPersonNameParser, WithFormat)
{
    // A part that the format names is set even when the name has nothing for it: "L, F M" clears
    // middle for "Smith,   John", while "L,F" leaves it at "?". "L5, F" cuts "Johnson" to five
    // characters and still finds the first name after the comma. "L3F2" goes by widths alone, so
    // "SmiJo" gives "Smi" and "Jo".
    struct Case {
        char const* format;
        char const* name;
        char const* last;
        char const* first;
        char const* middle;
        char const* salutation;
    } cases[] = {
        {"L, F M", "Smith, John Paul", "Smith", "John", "Paul", "?"},
        {"L, F M", "Smith,   John", "Smith", "John", "", "?"},
        {"L,F", "Smith,John", "Smith", "John", "?", "?"},
        {"L5, F", "Johnson, Al", "Johns", "Al", "?", "?"},
        {"F M L", "John Paul Smith", "Smith", "John", "Paul", "?"},
        {"S F L", "Dr John Smith", "Smith", "John", "?", "Dr"},
        {"L3F2", "SmiJo", "Smi", "Jo", "?", "?"},
        {"L3F2", "Sm", "Sm", "", "?", "?"},
        {"F4L6", "Al  Smith ", "Smith", "Al", "?", "?"},
        {"LFMSL", "abcd", "", "", "", ""}, // no widths: every part empty
        {"L, F M S L", "A, B C D E", "A", "B", "C", "D"}, // a fifth letter ends the format
    };
    for (auto const& c : cases) {
        Parts p = Split(c.format, c.name, "?");
        EXPECT_EQ(p.last, c.last) << c.format << " / " << c.name;
        EXPECT_EQ(p.first, c.first) << c.format << " / " << c.name;
        EXPECT_EQ(p.middle, c.middle) << c.format << " / " << c.name;
        EXPECT_EQ(p.salutation, c.salutation) << c.format << " / " << c.name;
    }
}

TEST(XPersonNameParser, BuiltInRules)
{
    // Without a comma the last name takes what remains after the first and middle names, so "John
    // Van Der Berg" ends in "Der Berg". Which absent parts are cleared depends on the rule that
    // matched: "Cher" clears the other three, "John Smith" clears only the salutation, and "Smith,
    // John" clears neither middle nor salutation.
    struct Case {
        char const* name;
        char const* last;
        char const* first;
        char const* middle;
        char const* salutation;
    } cases[] = {
        {"Cher", "Cher", "", "", ""},
        {"Dr John Paul Smith", "Smith", "John", "Paul", "Dr"},
        {"John Van Der Berg", "Der Berg", "John", "Van", ""},
        {"John Smith", "Smith", "John", "?", ""},
        {"Mrs Smith", "Smith", "", "?", "Mrs"},
        {"Smith, Mrs. Jane Ann", "Smith", "Jane", "Ann", "Mrs."},
        {"Smith, Mr", "Smith", "", "?", "Mr"},
        {"Smith, Dr. Jane", "Smith", "Jane", "?", "Dr."},
        {"Smith, John Paul", "Smith", "John", "Paul", ""},
        {"Smith, John", "Smith", "John", "?", "?"},
        // A first name that only begins like a salutation stays a first name.
        {"Mrinal Sen", "Sen", "Mrinal", "?", ""},
        {"Sen, Mrinal", "Sen", "Mrinal", "?", "?"},
        {"Msizi Dube", "Dube", "Msizi", "?", ""},
        {"Drew Barry", "Barry", "Drew", "?", ""},
    };
    for (auto const& c : cases) {
        Parts p = Split("", c.name, "?");
        EXPECT_EQ(p.last, c.last) << c.name;
        EXPECT_EQ(p.first, c.first) << c.name;
        EXPECT_EQ(p.middle, c.middle) << c.name;
        EXPECT_EQ(p.salutation, c.salutation) << c.name;
    }
}

TEST(XPersonNameParser, IsSalutation)
{
    // Case does not matter and one trailing dot may follow, but the whole word has to match:
    // "Mr.." has a dot too many, and "Mrinal" merely begins like a salutation.
    for (char const* w : {"Mr.", "mr", "MS", "Ms.", "Mrs.", "mrs", "Miss", "DR.", "dr"})
        EXPECT_TRUE(XPersonNameParser::IsSalutation(XString(w))) << w;
    for (char const* w : {"Prof", "Mrinal", "M", "", "Mr.."})
        EXPECT_FALSE(XPersonNameParser::IsSalutation(XString(w))) << w;
}

TEST(XPersonNameParser, Format)
{
    // The result is cut to 255 characters. With 300 in the last name, "L, F" has no room left for
    // the first name, while "F L" spends 5 on "John " and keeps 250 of the rest.
    std::string const longLast(300, 'x');
    // Null and empty parts both count as absent, and a separator appears only in front of a part
    // that has text. So "F L" without a first name gives no leading space, "L (F)" ends without
    // its bracket, and "<L>" with an empty last name gives nothing at all.
    struct Case {
        char const* format;
        char const* last;
        char const* first;
        char const* middle;
        char const* salutation;
        std::string name;
    } const cases[] = {
        {"F L", "Smith", "John", nullptr, nullptr, "John Smith"},
        {"F L", "Smith", "", nullptr, nullptr, "Smith"},
        {"F1. L", "Smith", "John", nullptr, nullptr, "J. Smith"},
        {"L, F M", "Smith", "John", "", nullptr, "Smith, John"},
        {"L, F M", "Smith", "John", "Paul", nullptr, "Smith, John Paul"},
        {"L (F)", "Smith", "John", nullptr, nullptr, "Smith (John"},
        {"f l", "Smith", nullptr, nullptr, nullptr, "Smith"},
        {"l, f", "Smith", "John", nullptr, nullptr, "Smith, John"},
        {"F2 L", "Smith", "John", nullptr, nullptr, "Jo Smith"},
        {"S F L", "Smith", "John", nullptr, "Dr", "Dr John Smith"},
        {"S F L", "Smith", "John", nullptr, "", "John Smith"},
        {"<L>", "Smith", nullptr, nullptr, nullptr, "<Smith"},
        {"<L>", "", nullptr, nullptr, nullptr, ""},
        {"F L", nullptr, nullptr, nullptr, nullptr, ""},
        {"L", nullptr, "John", nullptr, nullptr, ""},
        {"F M L S F", "Smith", "John", "Paul", "Dr", "John Paul Smith Dr"},  // a fifth letter ends it
        {"L, F", longLast.c_str(), "John", nullptr, nullptr, longLast.substr(0, 255)},
        {"F L", longLast.c_str(), "John", nullptr, nullptr, "John " + longLast.substr(0, 250)},
    };
    for (auto const& c : cases) {
        XPersonNameParser p(c.format);
        EXPECT_EQ(std::string(p.Format(c.last, c.first, c.middle, c.salutation)), c.name) << c.format;
    }
}

TEST(XPersonNameParser, FormatResultLastsUntilTheNextCall)
{
    XPersonNameParser p("F L");
    // The pointer is kept on purpose, to show below that it refers to storage which the parser
    // uses again.
    char const* first = p.Format("Smith", "John", nullptr, nullptr);
    EXPECT_STREQ(first, "John Smith");
    p.SetFormat("L");
    EXPECT_STREQ(p.Format("Jones", nullptr, nullptr, nullptr), "Jones");
    // The second call has overwritten the text behind the first pointer, so a caller that needs
    // both results must copy the first.
    EXPECT_STREQ(first, "Jones");
}
