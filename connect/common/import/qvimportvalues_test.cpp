/*
 * Pins down how the importer turns column text into typed values: dates, times, amounts, numbers,
 * yes/no words, cased names, phone numbers and classified communication values. Most tests run a
 * table of inputs through one conversion and name the input when a case fails. The conversions
 * hang on importer state, namely the format masks and the current TextFile, and report unreadable
 * values to the capture log, which the tests compare line by line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvimporttestsupport.h"
#include "xcurrency.h"
#include "xdate.h"
#include "xdatetime.h"
#include "xtime.h"

namespace {

using Lines = std::vector<std::string>;

class ImportValueTest : public QVImportTestBase {};

TEST_F(ImportValueTest, DatesTimesAndAmountsThatDoNotReadAreLoggedUnlessBlankOrPlaceholders)
{
    XDate date;
    EXPECT_TRUE(importer.ReadDate(date, XString("20240315")));
    EXPECT_EQ(XDate().FromYMD(2024, 3, 15).Raw(), date.Raw());
    // Blank text and text made up of just the characters 1, -, / and blank count as no date at
    // all. The read still fails and leaves the date null, but writes no log line.
    for (char const* quiet : {"", "1/1/1", "--/--/----"}) {
        EXPECT_FALSE(importer.ReadDate(date, XString(quiet))) << quiet;
        EXPECT_TRUE(date.IsNull()) << quiet;
    }
    // Must stand before the "N/A" read below, which is the first to write a line.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(importer.ReadDate(date, XString("N/A")));
    // The mask is read at each call, so a change takes effect with the next value. The "N/A" above
    // was logged with the old mask, as the expected text below shows.
    importer.DateFormat = "MM/DD/YYYY";
    EXPECT_TRUE(importer.ReadDate(date, XString("03/15/2024")));

    XTime time;
    EXPECT_FALSE(importer.ReadTime(time, XString("")));
    EXPECT_FALSE(importer.ReadTime(time, XString("N/A")));
    EXPECT_TRUE(time.IsNull());
    XDateTime dateTime;
    EXPECT_FALSE(importer.ReadDateTime(dateTime, XString("")));
    EXPECT_FALSE(importer.ReadDateTime(dateTime, XString("never")));

    XCurrency amount;
    EXPECT_TRUE(importer.ReadCurrency(amount, XString("12.5")));
    EXPECT_STREQ("12.50", amount.ToString().Get());
    EXPECT_FALSE(importer.ReadCurrency(amount, XString("")));
    EXPECT_FALSE(importer.ReadCurrency(amount, XString("abc")));

    // The leading 4 is the log level of Info. No file name follows it because TextFile is null
    // here, and the empty time, date/time and amount left no line.
    EXPECT_EQ(Lines({"4 Date value [N/A] could not be translated to date using format YYYYMMDD",
                     "4 Time value [N/A] could not be translated to time using format HH:NN:SS AA",
                     "4 DateTime value [never] could not be translated to date/time using format YYYYMMDD "
                     "HH:NN:SS AA",
                     "4 Currency value could not be translated: abc"}),
              log.lines);
}

TEST_F(ImportValueTest, MessagesNameTheLineBeingRead)
{
    Write("x.QDE", "// one\r\n");
    XTextFile file(0, importer.OpenQuotes, importer.CloseQuotes, importer.StartQuotes, XTextFile::kPlatformWindows);
    file.OpenRead(Spec("x.QDE"));
    // With a current file set, the message gains the prefix "x.QDE, 1: ". The line number is
    // already 1 after opening, before any line has been read.
    importer.TextFile = &file;
    XDate date;
    importer.ReadDate(date, XString("N/A"));
    // The file is a local object, so the importer must let go of it before it is destroyed at the
    // end of the test.
    importer.TextFile = nullptr;
    file.Close();
    EXPECT_EQ(Lines({"4 x.QDE, 1: Date value [N/A] could not be translated to date using format YYYYMMDD"}),
              log.lines);
}

TEST_F(ImportValueTest, NumbersFallBackToTheDefaultSilently)
{
    // The default is 7, so a 7 in the table means the text was refused: a sign, a decimal point, a
    // blank or no text at all. "012" is read as decimal 12, not octal. "3000000000" lies past the
    // signed 32-bit range but fits unsigned, while "99999999999" passes the limit at its tenth
    // digit and stays at 0xFFFFFFFF.
    struct Case {
        char const* value;
        uint32_t expected;
    } const integers[] = {
        {"12", 12},        {"-3", 7},         {"3.0", 7},          {"", 7},          {" 1", 7},
        {"012", 12},        {"4294967295", 0xFFFFFFFFu}, {"3000000000", 3000000000u}, {"99999999999", 0xFFFFFFFFu},
    };
    for (auto const& c : integers)
        EXPECT_EQ(c.expected, importer.ReadUInt32(XString(c.value), 7)) << c.value;
    EXPECT_FLOAT_EQ(0.5f, importer.ReadFloat(XString("0.5"), 1.0f));
    EXPECT_FLOAT_EQ(1.0f, importer.ReadFloat(XString("1.2.3"), 1.0f));
    // A minus sign makes the text unreadable here too, so the default comes back and not -2.
    EXPECT_FLOAT_EQ(1.0f, importer.ReadFloat(XString("-2"), 1.0f));
    EXPECT_FLOAT_EQ(1.0f, importer.ReadFloat(XString(""), 1.0f));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportValueTest, YesAndNoWordsLookAtTheFirstCharacter)
{
    for (char const* yes : {"Y", "yes", "1", "True", "t", "Active", "a"})
        EXPECT_TRUE(importer.ValueIsTrue(XString(yes)) && !importer.ValueIsFalse(XString(yes))) << yes;
    for (char const* no : {"N", "no", "0", "False", "f", "Unexcused", "u"})
        EXPECT_TRUE(importer.ValueIsFalse(XString(no)) && !importer.ValueIsTrue(XString(no))) << no;
    EXPECT_FALSE(importer.ValueIsTrue(XString("X")));
    EXPECT_FALSE(importer.ValueIsFalse(XString("X")));
    // The test looks up the first character with strchr, which also finds the terminating null of
    // its search string. An empty value therefore counts as both yes and no, and a caller that
    // must tell blank apart has to check the length first.
    EXPECT_TRUE(importer.ValueIsTrue(XString("")));
    EXPECT_TRUE(importer.ValueIsFalse(XString("")));
}

TEST_F(ImportValueTest, NamesAreCasedOnlyWhenWrittenInOneCase)
{
    // The member pointer lets one table drive three casing functions. Mixed-case text such as
    // "MacLeod" or "McDonald ii" is returned as it stands. Plain casing turns "II" into "Ii",
    // which the Roman variant restores. The suffix variant looks for a numeral first, so "iv"
    // stays "iv".
    struct Case {
        XString (QVUniversalImport::*casing)(XString const&) const;
        char const* value;
        char const* expected;
    } const cases[] = {
        {&QVUniversalImport::CaseAsProperName, "O'NEIL-SMITH", "O'Neil-Smith"},
        {&QVUniversalImport::CaseAsProperName, "SMITH-JONES", "Smith-Jones"},
        {&QVUniversalImport::CaseAsProperName, "mary ann", "Mary Ann"},
        {&QVUniversalImport::CaseAsProperName, "MacLeod", "MacLeod"},
        {&QVUniversalImport::CaseAsProperName, "WORLD HISTORY II", "World History Ii"},
        {&QVUniversalImport::CaseAsProperNameRoman, "WORLD HISTORY II", "World History II"},
        {&QVUniversalImport::CaseAsProperNameRoman, "ART.IV DAY", "Art.IV Day"},
        {&QVUniversalImport::CaseAsProperNameRoman, "McDonald ii", "McDonald ii"},
        {&QVUniversalImport::CaseAsSuffix, "III", "III"},
        {&QVUniversalImport::CaseAsSuffix, "iv", "iv"},
        {&QVUniversalImport::CaseAsSuffix, "SR", "Sr"},
        {&QVUniversalImport::CaseAsSuffix, "JR", "Jr"},
        {&QVUniversalImport::CaseAsSuffix, "", ""},
    };
    for (auto const& c : cases)
        EXPECT_STREQ(c.expected, (importer.*c.casing)(XString(c.value)).Get()) << c.value;

    // Both functions get a minimum of 4, measured on the first word alone. "US HISTORY" has a
    // first word of 2 letters and is kept, whereas "HIST II" just reaches 4 and is cased.
    struct MinLenCase {
        char const* value;
        char const* expected;
        char const* roman;
    } const minLen[] = {
        {"US HISTORY", "US HISTORY", "US HISTORY"},
        {"ESL 2", "ESL 2", "ESL 2"},
        {"ART", "ART", "ART"},
        {"PE", "PE", "PE"},
        {"BIOLOGY", "Biology", "Biology"},
        {"ALGEBRA I", "Algebra I", "Algebra I"},
        {"HIST II", "Hist Ii", "Hist II"},
    };
    for (auto const& c : minLen) {
        EXPECT_STREQ(c.expected, importer.CaseAsProperNameMinLen(XString(c.value), 4).Get()) << c.value;
        EXPECT_STREQ(c.roman, importer.CaseAsProperNameMinLenRoman(XString(c.value), 4).Get()) << c.value;
    }
    // The first word has 7 letters, under the minimum of 8, although the whole text has 9
    // characters.
    EXPECT_STREQ("ALGEBRA I", importer.CaseAsProperNameMinLen(XString("ALGEBRA I"), 8).Get());
}

TEST_F(ImportValueTest, PhoneNumbersAreNormalised)
{
    // For "555-123-4567 ext. 89" the text is cut at EXT, the extension starts at the next digit,
    // and the stripped 5551234567 is laid out by its length of 10. Lengths 7, 10 and 11 are
    // accepted; 6, 8 and 12 are not. All zeros, or a marker with no number before it, are accepted
    // as an empty number, and "x12" loses its extension.
    struct Case {
        char const* value;
        bool accepted;
        char const* result;
    } const cases[] = {
        {"555-123-4567 ext. 89", true, "(555) 123-4567 x89"},
        {"+1 (555) 123-4567", true, "1 (555) 123-4567"},
        {"5551234", true, "555-1234"},
        {"555 1234 x 12", true, "555-1234 x12"},
        {"(555) 123-4567 EXT", true, "(555) 123-4567"},
        {"55512345", false, nullptr},
        {"555123456789", false, nullptr},
        {"555123", false, nullptr},
        {"0000000", true, ""},
        {"x12", true, ""},
        {"ext", true, ""},
        {"555-CALL-NOW", false, nullptr},
        {"", false, nullptr},
    };
    for (auto const& c : cases) {
        XString value(c.value);
        EXPECT_EQ(c.accepted, importer.InterpretPhoneNumber(value)) << c.value;
        // A refused value may already be upper-cased and stripped of punctuation, so its text is
        // not compared.
        if (c.accepted) {
            EXPECT_STREQ(c.result, value.Get()) << c.value;
        }
    }
}

TEST_F(ImportValueTest, ComValuesAreClassified)
{
    constexpr uint32_t kNone = QVUniversalImport::kValueTypeNone;
    // The type is both input and output. Type 0 returns the text untouched, blanks included, and
    // type 2 is trimmed and never tried as a phone number, so "555-1234" stays type 2. Type 10
    // gives "$12.50" for "12.5", but an unreadable amount is classified afresh, as are types 1 and
    // 7.
    struct Case {
        char const* value;
        uint32_t type;
        char const* result;
        uint32_t resultType;
    } const cases[] = {
        {" Ann@X.org ", kNone, "Ann@X.org", 2},
        {"ANN@X.ORG", kNone, "ann@x.org", 2},
        {"abc", kNone, "abc", kNone},
        {" 555 123 4567 ", kNone, "(555) 123-4567", 1},
        {"0000000", kNone, "", 1},
        {"x12", kNone, "", 1},
        // An X before any digit reads as an empty number: the address is kept.
        {"xavier@school.org", kNone, "xavier@school.org", 2},
        {"XAVIER@SCHOOL.ORG", 1, "xavier@school.org", 2},
        {"555-1234", 7, "555-1234", 1},
        {"12.5", 10, "$12.50", 10},
        {"abc", 10, "abc", kNone},
        {" a ", 0, " a ", 0},
        {" Ann@X.org ", 2, "Ann@X.org", 2},
        {" BOB@Y.ORG ", 2, "bob@y.org", 2},
        {"555-1234", 2, "555-1234", 2},
    };
    for (auto const& c : cases) {
        // A copy, because the call overwrites the type it is given.
        uint32_t type = c.type;
        EXPECT_STREQ(c.result, importer.CleanUpAndIdentifyComValue(XString(c.value), type).Get()) << c.value;
        EXPECT_EQ(c.resultType, type) << c.value;
    }
}

}  // namespace
