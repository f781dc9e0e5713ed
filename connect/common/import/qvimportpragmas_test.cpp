#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qvimporttestsupport.h"
#include "qvldboptimtablebuilder.h"
#include "qvschoolconf.h"
#include "xappinfo.h"
#include "xfile.h"
#include "xpersonnameparser.h"
#include "xversion.h"

namespace {

using Lines = std::vector<std::string>;
using Builder = QVLDBOptimTableBuilder;

class ImportPragmaTest : public QVImportTestBase {
protected:
    ImportPragmaTest() { importer.SchoolConf = &conf; }
    // The importer belongs to the base class and outlives conf, so its pointer is cleared before
    // conf is destroyed.
    ~ImportPragmaTest() override { importer.SchoolConf = nullptr; }

    // Reads the text as the file x.QDE.
    void ReadText(std::string const& text)
    {
        Write("x.QDE", text);
        Read("x.QDE");
    }

    QVSchoolConf conf;
};

TEST_F(ImportPragmaTest, WordsAreCaseInsensitiveAndArgumentsUpperCased)
{
    ReadText("#PRAGMA DATEFORMAT mm/dd/yyyy\r\n#set timeformat hh:nn\r\n#pragma\tdatetimeformat\t\"yyyy mm dd\"\r\n");
    EXPECT_STREQ("MM/DD/YYYY", importer.DateFormat.Get());
    EXPECT_STREQ("HH:NN", importer.TimeFormat.Get());
    EXPECT_STREQ("YYYY MM DD", importer.DateTimeFormat.Get());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportPragmaTest, AnEmptyArgumentLeavesTheRestAsTrailingData)
{
    // The second space ends an empty argument, which is stored as the mask without falling back to
    // the default. What remains on a line is joined without its delimiters, so "x y" is reported
    // as XY.
    ReadText("#pragma dateformat  mm/dd/yyyy\r\n#pragma exportsource SIS x y\r\n#pragma nosuchword a b\r\n");
    EXPECT_STREQ("", importer.DateFormat.Get());
    EXPECT_EQ(Lines({"7 Data found at end of line: MM/DD/YYYY; indicates possible missing quotes on data",
                     "7 Data found at end of line: XY; indicates possible missing quotes on data",
                     "7 Data found at end of line: AB; indicates possible missing quotes on data"}),
              log.lines);
}

TEST_F(ImportPragmaTest, LimitsReadUnsignedAndFallBackToTheirDefaults)
{
    // An argument that is missing, signed or followed by letters gives the limit's default, such
    // as 20 for "12a". Zero is a valid number and is kept, and a number too large for 32 bits
    // becomes the largest value.
    struct Case {
        char const* text;
        uint32_t (Builder::*get)() const;
        uint32_t expected;
    } const cases[] = {
        {"maxexpecteddays 12a", &Builder::GetMaxExpectedDays, 20},
        {"maxexpecteddays 12", &Builder::GetMaxExpectedDays, 12},
        {"maxexpectedterms", &Builder::GetMaxExpectedTerms, 21},
        {"maxexpectedperiods -3", &Builder::GetMaxExpectedPeriods, 50},
        {"maxexpectedtimeslots 3000000000", &Builder::GetMaxExpectedTimeSlots, 3000000000u},
        {"maxexpectedbins 99999999999", &Builder::GetMaxExpectedBins, 0xFFFFFFFFu},
        {"maxexpectedbins 0", &Builder::GetMaxExpectedBins, 0},
    };
    for (auto const& c : cases) {
        importer.Builder->PutMaxExpectedDays(1);
        importer.Builder->PutMaxExpectedTerms(1);
        importer.Builder->PutMaxExpectedPeriods(1);
        importer.Builder->PutMaxExpectedTimeSlots(1);
        importer.Builder->PutMaxExpectedBins(1);
        ReadText(std::string("#set ") + c.text + "\r\n");
        EXPECT_EQ(c.expected, (importer.Builder->*c.get)()) << c.text;
    }
    // The limits outlive the file (and the school).
    ReadText("#pragma maxexpectedterms 30\r\n");
    importer.ResetPragmas();
    EXPECT_EQ(30u, importer.Builder->GetMaxExpectedTerms());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportPragmaTest, SchoolConfigurationTakesCreatorVersionAndVerifyRequest)
{
    ReadText("#pragma creator SISX 7.2.1\r\n#pragma verify cg 25\r\n");
    // A version with three parts equals the same one with a zero as the fourth. The creator's name
    // is only echoed, not stored.
    EXPECT_EQ(XVersion("7.2.1.0"), conf.SISVersion);
    EXPECT_TRUE(conf.VerifyRequested);
    EXPECT_STREQ("CG", conf.VerifyChecks.Get());
    // The verify limit is kept as text and is not converted to a number here.
    EXPECT_STREQ("25", conf.VerifyLimit.Get());
}

TEST_F(ImportPragmaTest, StateHoldsForOneTopLevelFileAndItsIncludes)
{
    // The include sets a date format and the update flag. Both must still hold after the including
    // file has been read, because includes do not reset the state.
    Write("inc.QDI", "#pragma dateformat dd.mm.yyyy\r\n#pragma update 20200101000000\r\n");
    ReadText("#include inc.QDI\r\n#pragma crskeyinseckey\r\n#pragma reppersarebins\r\n"
             "#pragma gradesdontcreatesections\r\n#pragma attendancedoesntcreatedates\r\n"
             "#pragma periodattendancehasdaily Daily\r\n#pragma headerseparator [|;]\r\n"
             "#pragma quotes \" \"\r\n#pragma nameformat L5F4\r\n");
    EXPECT_STREQ("DD.MM.YYYY", importer.DateFormat.Get());
    EXPECT_TRUE(importer.IsUpdateFile);
    EXPECT_TRUE(importer.CrsKeyInSecKey);
    EXPECT_TRUE(importer.TermsAreBins);
    EXPECT_TRUE(importer.GradesDontCreateSections);
    EXPECT_TRUE(importer.AttendanceDoesntCreateDates);
    EXPECT_TRUE(importer.PeriodAttHasDaily);
    EXPECT_STREQ("Daily", importer.DailyPeriodKey.Get());
    EXPECT_STREQ("|;\r\n", importer.HeaderDelims.Get());
    EXPECT_STREQ("\"", importer.OpenQuotes.Get());
    EXPECT_STREQ("", importer.StartQuotes.Get());
    EXPECT_STREQ("L5F4", importer.NameFormat.Get());
    EXPECT_TRUE(log.lines.empty());

    Write("b.QDE", "// nothing set\r\n");
    Read("b.QDE");
    EXPECT_STREQ("YYYYMMDD", importer.DateFormat.Get());
    EXPECT_FALSE(importer.IsUpdateFile);
    EXPECT_FALSE(importer.CrsKeyInSecKey);
    EXPECT_FALSE(importer.TermsAreBins);
    EXPECT_FALSE(importer.GradesDontCreateSections);
    EXPECT_FALSE(importer.AttendanceDoesntCreateDates);
    EXPECT_FALSE(importer.PeriodAttHasDaily);
    EXPECT_STREQ("", importer.DailyPeriodKey.Get());
    EXPECT_STREQ(QVUniversalImport::kDefaultDelims, importer.HeaderDelims.Get());
    EXPECT_STREQ(QVUniversalImport::kOpenQuoteCharacters, importer.OpenQuotes.Get());
    EXPECT_STREQ(QVUniversalImport::kOnlyStartOpenQuoteCharacters, importer.StartQuotes.Get());
    EXPECT_STREQ("", importer.NameFormat.Get());
}

class ImportMinVersionTest : public ImportPragmaTest {
protected:
    // The application version is a static shared by the whole process. It is saved before being
    // replaced, and the destructor puts it back for other tests.
    ImportMinVersionTest() : saved(XAppInfo::s_version) { XAppInfo::s_version = XVersion("7.6.5.0"); }
    ~ImportMinVersionTest() override { XAppInfo::s_version = saved; }
    XVersion saved;
};

TEST_F(ImportMinVersionTest, ANewerVersionStopsItsLineOnly)
{
    ReadText("// one\r\n// two\r\n#pragma minversion 7.6.5.1 StdKey\r\n#pragma minversion 7.6.5.0\r\n"
             "#pragma minversion 8\r\n#pragma dateformat dd\r\n");
    EXPECT_EQ(Lines({"8 x.QDE, 3: This import requires version 7.6.5.1 of Quorvel at a minimum.",
                     "8 x.QDE, 5: This import requires version 8.0.0.0 of Quorvel at a minimum."}),
              log.lines);
    // The word after the version was no header line, and reading went on.
    EXPECT_TRUE(importer.ExpectHeader);
    EXPECT_STREQ("DD", importer.DateFormat.Get());
}

TEST_F(ImportPragmaTest, QuoteSetsChangeOnlyWithEqualLengths)
{
    // Three opening characters against two closing ones: the pairs cannot be matched, so all three
    // sets stay as they were.
    ReadText("#pragma quotes [<\" ]>\r\n");
    EXPECT_EQ(Lines({"8 x.QDE, 1: #pragma quotes must specify two strings of equal length: [<\" ]>"}), log.lines);
    EXPECT_STREQ(QVUniversalImport::kOpenQuoteCharacters, importer.OpenQuotes.Get());
    EXPECT_STREQ(QVUniversalImport::kCloseQuoteCharacters, importer.CloseQuotes.Get());
    EXPECT_STREQ(QVUniversalImport::kOnlyStartOpenQuoteCharacters, importer.StartQuotes.Get());

    log.lines.clear();
    // Both sets have two characters and are accepted. The apostrophe is in the open set but not in
    // the start-only set, which is logged without stopping the change.
    ReadText("#pragma quotes [' ]' \"\r\n");
    EXPECT_EQ(Lines({"4 x.QDE, 1: Open quotes contained ' but only start open quotes did not, this may cause "
                     "data errors."}),
              log.lines);
    EXPECT_STREQ("['", importer.OpenQuotes.Get());
    EXPECT_STREQ("]'", importer.CloseQuotes.Get());
    EXPECT_STREQ("\"", importer.StartQuotes.Get());
}

TEST_F(ImportPragmaTest, NewQuoteSetsTakeEffectAtOnce)
{
    // "[" quotes by default; once only '"' does, it is a plain byte.
    ReadText("#pragma dateformat [mm dd]\r\n");
    EXPECT_STREQ("MM DD", importer.DateFormat.Get());
    ReadText("#pragma quotes \" \"\r\n#pragma dateformat [mm dd]\r\n#pragma timeformat \"hh nn\"\r\n");
    // The bracket no longer holds the words together, so the mask ends at the space and "DD]" is
    // left as trailing data.
    EXPECT_STREQ("[MM", importer.DateFormat.Get());
    EXPECT_STREQ("HH NN", importer.TimeFormat.Get());
    EXPECT_EQ(Lines({"7 Data found at end of line: DD]; indicates possible missing quotes on data"}), log.lines);
}

TEST_F(ImportPragmaTest, ARejectedNameFormatKeepsThePreviousOne)
{
    // XYZ is refused, and the importer then gives the parser its last accepted format, L5F4,
    // again.
    ReadText("#pragma nameformat L5F4\r\n#pragma nameformat XYZ\r\n");
    EXPECT_EQ(Lines({"7 x.QDE, 2: Name format \"XYZ\" was invalid."}), log.lines);
    XString last, first, middle, salutation;
    // Parsing a name checks the parser itself and not just the stored format text: the first five
    // letters give Smith, the next four John.
    importer.NameParser->Parse(last, first, middle, salutation, XString("SmithJohn"));
    EXPECT_STREQ("Smith", last.Get());
    EXPECT_STREQ("John", first.Get());
}

TEST_F(ImportPragmaTest, DiagnosticFileGetsEachPragmaInItsForm)
{
    XFile diag;
    diag.Open(Spec("diag.txt"), XFile::kWrite);
    // The echo is written only while a diagnostic file is set. The pointer is removed again before
    // the local file is closed.
    importer.DiagFile = &diag;
    ReadText("#pragma dateformat MM/DD/YYYY\r\n#pragma\tcreator\tX\t1.2\r\n#pragma quotes [' ]' \"\r\n"
             "#pragma headerseparator |\r\n#pragma periodattendancehasdaily\r\n#pragma update 2020\r\n"
             "#pragma minversion 1.0\r\n#pragma verify c 5\r\n#pragma nosuchword\r\n#pragma schoolname a b\r\n");
    importer.DiagFile = nullptr;
    diag.Close();
    // Binary mode keeps the carriage returns, which are part of the expected text.
    std::ifstream in(Path("diag.txt"), std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each echo repeats the delimiter of its own line, so the tabs come back as tabs. Masks and
    // the update stamp are put in double quotes, while the quotes and headerseparator echoes are
    // turned into comments. The separator's echo has two spaces, one written directly and one as
    // the delimiter before its value. An unknown word with nothing after it leaves no trace, and
    // the unused "b" follows as a comment.
    EXPECT_EQ("#pragma dateformat \"MM/DD/YYYY\"\r\n"
              "#pragma\tcreator\tX\t1.2\r\n"
              "// #pragma quotes [' ]' \"\r\n"
              "//#pragma headerseparator  |\r\n"
              "#pragma periodattendancehasdaily\r\n"
              "#pragma update \"2020\"\r\n"
              "#pragma minversion 1.0\r\n"
              "#pragma verify C 5\r\n"
              "#pragma schoolname A\r\n"
              "// B\r\n",
              written);
}

}  // namespace
