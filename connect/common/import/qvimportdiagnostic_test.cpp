/*
 * Runs the importer's diagnostic generation over small import files in a scratch folder and checks
 * the text file that comes out. A test writes its inputs, calls Generate, then looks at the whole
 * file or at the part that Body cuts out. The expectations cover which values are scrambled, how
 * headers are written back, and how a failed or cancelled run ends its file. The last test feeds
 * text straight to an importer and compares the echoed lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "qvcardupdateprefs.h"
#include "qvimportlinetestsupport.h"
#include "qvimporttestsupport.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xcapturelog.h"
#include "xexception.h"
#include "xtestfolder.h"
#include "xutil.h"
#include "xvector.h"

namespace {

class ImportDiagnosticTest : public ::testing::Test {
protected:
    ImportDiagnosticTest() : importer(&prefs, &schools, nullptr, &log)
    {
        std::filesystem::create_directories(Import(""));
        conf.SiteName = "Adams";
        conf.Import = false;  // the run works on a copy with Import on
        conf.SISPassword = "school-secret";
        conf.SISImportFolder = XFileSpec((Import("") + "/").c_str());
        prefs.Password = "card-secret";
        // A fixed seed lets random draws repeat from run to run; the patterns below still match
        // shapes such as [A-Z][a-z]{4} rather than particular letters.
        XSeedRandom(7);
    }

    std::string Import(std::string const& name) const { return folder.Path() + "/import/" + name; }
    std::string Out() const { return folder.Path() + "/Adams.qdi"; }

    void Write(std::string const& name, std::string const& bytes) const
    {
        std::ofstream out(Import(name), std::ios::binary);
        out << bytes;
    }

    std::string Generate(bool& result, bool cancel = false)
    {
        QVTwoBarProgress progress(cancel);
        progress.SetLog(&log);
        result = importer.GenerateDiagnosticFile(&progress, XFileSpec(Out().c_str()), &conf);
        // Binary mode keeps the \r\n pairs that the expected strings spell out. A file that cannot
        // be opened reads as an empty string, not as an error.
        std::ifstream in(Out(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The re-emitted part: what follows the card options.
    static std::string Body(std::string const& file)
    {
        std::string const marker = "// End Card Prefs\r\n//\r\n";
        size_t at = file.find(marker);
        // An empty body would satisfy a check that a name is absent, so such checks need a
        // positive match beside them.
        return at == std::string::npos ? std::string() : file.substr(at + marker.size());
    }

    XTestFolder folder{"qvimportdiag"};
    XCaptureLog log;
    XVector schools;
    QVCardUpdatePrefs prefs;
    QVSchoolConf conf;
    // Declared last because it is given the addresses of prefs, schools and log: members are
    // destroyed in reverse order, so those outlive it.
    QVUniversalImport importer;
};

TEST_F(ImportDiagnosticTest, PersonalValuesAreScrambledKeysAndMarkedCommentsStayClear)
{
    Write("main.QDE", "StdKey,StdLastName,StdBirthdate,zComment,Other,StdPhone\r\n"
                      "1001,Smith,20010315,keep me,Ab-1,\r\n"
                      "1002,,notadate,,,\r\n");
    Write("u.QDU", "#pragma update 20250101000000\r\n"
                   "#pragma dateformat MM/DD/YYYY\r\n"
                   "StdKey,StdBirthdate\r\n"
                   "1001,03/15/2001\r\n");
    bool result = false;
    std::string file = Generate(result);
    EXPECT_TRUE(result);
    EXPECT_EQ(0u, file.find("// "));
    EXPECT_NE(std::string::npos, file.find("// Using OS: "));
    EXPECT_NE(std::string::npos, file.find("// Begin School Configuration\r\n"));
    // Both passwords set in the fixture contain this word, so one search covers the two.
    EXPECT_EQ(std::string::npos, file.find("secret"));

    std::string body = Body(file);
    // Ab-1 keeps its hyphen and the places of its letters and digit. A date that reads becomes 1
    // January 2000 in the form its own file uses, 20000101 or 01/01/2000; notadate does not read
    // and passes through.
    std::regex const expected("StdKey\tStdLastName\tStdBirthdate\tzComment\tOther\tStdPhone\r\n"
                              "\"1001\"\t[A-Z][a-z]{4}\t20000101\tkeep me\t[A-Z][a-z]-[0-9]\t\r\n"
                              "\"1002\"\t\tnotadate\t\t\t\r\n"
                              "\r\n//\r\n// Begin Update Files\r\n//\r\n\r\n"
                              "#pragma update \"20250101000000\"\r\n"
                              "#pragma dateformat \"MM/DD/YYYY\"\r\n"
                              "StdKey\tStdBirthdate\r\n"
                              "\"1001\"\t01/01/2000\r\n"
                              "\\*\r\n");
    EXPECT_TRUE(std::regex_match(body, expected)) << body;
    EXPECT_EQ(std::string::npos, body.find("Smith"));
}

TEST_F(ImportDiagnosticTest, HeaderModifiersAreWrittenInTheirFixedOrder)
{
    Write("main.QDE", "LutKey,LutCode,LutDesc\r\n"
                      "Sex,X,Male\r\n"
                      "*\r\n"
                      "StdKey,StdSex@Sex^X=M,StdCity:3%\"-\"\r\n"
                      "1,Y,Bos\r\n");
    bool result = false;
    std::string body = Body(Generate(result));
    // The input orders the StdSex modifiers @, ^, = while the output puts = first and quotes the
    // values, so a plain echo of the header would fail here.
    EXPECT_NE(std::string::npos, body.find("StdKey\tStdSex=\"M\"@Sex^\"X\"\tStdCity:3%\"-\"\r\n")) << body;

    // A header of ignored columns and a failed header are written too.
    Write("main.QDE", "Foo,Bar\r\n"
                      "StdKey,StdCity:300,StdZip\r\n");
    body = Body(Generate(result));
    // The match stops after StdKey, so the form in which the failing StdCity:300 column is written
    // stays open.
    EXPECT_EQ(0u, body.find("Foo\tBar\r\nStdKey\t")) << body;
}

TEST_F(ImportDiagnosticTest, CommunicationValuesKeepTheirForm)
{
    Write("main.QDE", "StdKey,StdComType,StdComValue\r\n"
                      "1,Phone,(555) 123-4567\r\n"
                      "2,Email,xavier@school.org\r\n");
    bool result = false;
    std::string body = Body(Generate(result));
    // The letter counts follow the input: xavier, school and org have 6, 6 and 3. [\s\S] stands in
    // for the dot, which does not match line ends in this regex grammar.
    std::regex const expected("[\\s\\S]*\"1\"\tPhone\t\\(\\d{3}\\) \\d{3}-\\d{4}\r\n"
                              "\"2\"\tEmail\t[a-z]{6}@[a-z]{6}\\.[a-z]{3}\r\n[\\s\\S]*");
    EXPECT_TRUE(std::regex_match(body, expected)) << body;
    EXPECT_EQ(std::string::npos, body.find("xavier"));
}

TEST_F(ImportDiagnosticTest, FailuresEndTheFileWithAComment)
{
    // Starts as true, so the false expected below must come from the run.
    bool result = true;
    Write("only.QDI", "StdKey\r\n1\r\n");
    std::string file = Generate(result);
    EXPECT_FALSE(result);
    std::string const none = "\r\n// No import files found!\r\n";
    EXPECT_EQ(none, file.substr(file.size() - none.size()));
    EXPECT_TRUE(log.Has("7 No import files found!"));

    Write("main.QDE", "StdKey\r\n1\r\n2\r\n");
    result = true;
    // Now there is a file to import, and the cancelled progress is what makes the run fail.
    file = Generate(result, true);
    EXPECT_FALSE(result);
    std::string const last = "// Unknown error generating diagnostic file.\r\n";
    EXPECT_EQ(last, file.substr(file.size() - last.size()));
}

TEST_F(ImportDiagnosticTest, ALockedOutputFileIsRefused)
{
    {
        // The block closes the stream, so the old content is written before the file is locked.
        std::ofstream out(Out());
        out << "old";
    }
    Immutable locked(Out());
    if (!locked.IsSet())
        GTEST_SKIP() << "no immutable attribute here";
    bool result = true;
    // This refusal arrives as an exception, unlike the failures above, which return with result
    // set to false.
    EXPECT_THROW(Generate(result), EQVImpException);
}

}  // namespace

namespace {

class DiagnosticEchoTest : public QVImportLineTest {};

// A data line that a warning ends is not echoed; the lines around it are.
TEST_F(DiagnosticEchoTest, ALineEndedByAWarningIsNotEchoed)
{
    QVRecordKindLines recorded(21);
    // This is the key of the middle row, the one absent from the expected echo.
    importer.refuse = "2";
    EXPECT_EQ("RoomKey\tRoomName\r\n\"1\"\tA\r\n\"3\"\t\r\n",
              ReadTextIntoDiagnostic("RoomKey,RoomName\n1,A\n2,B\n3,\n"));
}

}  // namespace
