// The grades pane over a small card written from its own school: numeric
// scores, a score column sorted with rows that have no score, a calendar
// without bins, a student without scores and a class without students.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "gradespanetest.h"
#include "tarselcardtest.h"

namespace {

namespace fs = std::filesystem;

// Each table has a header line and ends with "*". Only calendar REG gets a bin here; NOB has none.
// S1 and S2 have a percent, S3 only a letter, and S4 is enrolled without a score. ART-1 has no
// students. The tests count on these gaps, so a score or enrollment added here can change their
// rows and messages.
char const kSchool[] = R"(// A small school for the grades pane tests.
#pragma exportsource "Test SIS"
#pragma exportdate 20250905
#pragma schoolname "Grades School"
#pragma timeformat "HH:NN"
#include calendar_weekly.inc
CalKey,CalName,CalWeeklyDayRotation
NOB,No Bins,ABABA
*
SchlKey,TchKey,TchFirstName,TchLastName,TchSex,TchCalRef
0042,T1,Ann,Smith,F,REG
*
StdKey,StdNum,StdFirstName,StdLastName,StdSex,StdCalRef
S1,0001,Al,Alpha,M,REG
S2,0002,Bo,Beta,M,REG
S3,0003,Cy,Gamma,M,REG
S4,0004,Di,Delta,F,REG
S5,0005,Ed,Epsilon,M,NOB
*
CrsKey,CrsCode,CrsName,CrsSubject
MTH,MTH,Math,Math
ART,ART,Art,Art
*
SecKey,SecName,SecCrsRef,SecTchRef,SecTermRef,SecPerRef,SecDayGroup,SecCalRef
MTH-1,Math 1,MTH,T1,YR,1,AB,REG
ART-1,Art 1,ART,T1,YR,2,AB,REG
*
StdKey,StdSecRef
S1,MTH-1
S2,MTH-1
S3,MTH-1
S4,MTH-1
S5,MTH-1
*
GrdScoreKey,GrdScoreCode,GrdScoreName
A,A,Excellent
*
BinKey,BinCode,BinName,BinStartDate,BinEndDate,BinCalRef,BinOrder
Q1,Q1,Quarter 1,20250825,20251024,REG,1
*
GrdStdRef,GrdSecRef,GrdBinRef,GrdKind,GrdValue
S1,MTH-1,Q1,Percent,85.5
S2,MTH-1,Q1,Percent,90
S3,MTH-1,Q1,Grade,A
*
)";

class GradesSmallCardTest : public GradesCardTest {
protected:
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    static std::string Base() { return testing::TempDir() + "grades-small-" + std::to_string(getpid()); }

    // Writes the school and its card once for the suite.
    static void SetUpTestSuite()
    {
        std::string const base = Base();
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(base);
        fs::create_directories(base + "/school");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the card writer reads it.
        std::ofstream(base + "/school/main.QDE") << kSchool;
        // The school text includes this file by its bare name, so it goes beside main.QDE.
        fs::copy_file(SAMPLE_SCHOOL_DIR "/calendar_weekly.inc", base + "/school/calendar_weekly.inc");
        written = WriteTarselCard(base + "/school", base + "/card", base + "/writer.log");
    }
    static void TearDownTestSuite() { fs::remove_all(Base()); }

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, and the base setup is not reached
        // without a card.
        ASSERT_TRUE(written) << "card_writer failed: see " << Base() << "/writer.log";
        GradesCardTest::SetUp();
    }
    std::string CardRoot() const override { return Base() + "/card"; }

    void ShowStudent(GradesPane& pane, char const* key)
    {
        XDBRecord* student = StudentByKey(key);
        ASSERT_NE(student, nullptr);
        SelectCalendarOf(student);
        // A null bin makes Show skip SelectBin, so the pane keeps the bin it has after building
        // its columns.
        Show(pane, student, nullptr);
    }
    // The class of the section named, shown on the section's calendar.
    void ShowClass(GradesPane& pane, char const* name, char const* field = "")
    {
        XDBRecord* theClass = ClassOnItsCalendar(name);
        ASSERT_NE(theClass, nullptr);
        Show(pane, theClass, nullptr, field);
    }

    static inline bool written = false;
};

}  // namespace

TEST_F(GradesSmallCardTest, NumericScoresAndRowsWithoutAScoreFirst)
{
    GradesPane pane(school, &roster, false);
    ShowClass(pane, "Math 1", "Percent");
    std::vector<std::string> const titles = Titles(pane);
    // The column is found by its title because its position depends on the calendar's grade
    // definitions, which the school text above does not list.
    auto const at = std::find(titles.begin(), titles.end(), "Percent");
    ASSERT_NE(at, titles.end());
    int32_t const percent = int32_t(at - titles.begin());
    // Gamma (a letter grade in another column) and Delta have no percent.
    std::vector<std::string> const names = ColumnTexts(pane, 0);
    ASSERT_EQ(names.size(), 4u);
    // Only the last two names are checked: the first two rows are equal in having no percent, and
    // their order is left open.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()),
              (std::vector<std::string>{"Alpha, A", "Beta, B"}));
    // Rows without a score come first, then the numbers ascending, which puts 85.5 in row 2 and 90
    // in row 3 for the popup checks below.
    EXPECT_EQ(ColumnTexts(pane, percent), (std::vector<std::string>{"", "", "85.5", "90"}));
    XString text;
    EXPECT_EQ(std::string(pane.DetailText(2, percent, text).Get()), "85.5000");
    EXPECT_EQ(std::string(pane.DetailText(3, percent, text).Get()), "90.0000");
    EXPECT_EQ(std::string(pane.DetailText(0, percent, text).Get()), "");
}

TEST_F(GradesSmallCardTest, CalendarsWithoutBinsAndRecordsWithoutRows)
{
    GradesPane student(school, &roster, true);
    // S5's calendar has no bins, so only the name column is built and the message speaks of score
    // columns, although S5 is enrolled in a class.
    ShowStudent(student, "S5");
    EXPECT_EQ(Titles(student), (std::vector<std::string>{"Classes"}));
    EXPECT_EQ(student.RowCount(), 0);
    EXPECT_EQ(std::string(student.Message().Get()), "No score columns specified for any grading period.");

    // The same pane now gets a calendar with bins. S4 is enrolled in Math 1 but has no score, so
    // student mode shows no row, whereas class mode lists Delta with an empty cell.
    ShowStudent(student, "S4");
    EXPECT_EQ(student.RowCount(), 0);
    EXPECT_EQ(std::string(student.Message().Get()), "No grade information is available for this student.");

    GradesPane theClass(school, &roster, false);
    ShowClass(theClass, "Art 1");
    EXPECT_EQ(theClass.RowCount(), 0);
    EXPECT_EQ(std::string(theClass.Message().Get()), "No student enrollment data is available for this class.");

    GradesPane noBins(school, &roster, false);
    XDBRecord* s5 = StudentByKey("S5");
    SelectCalendarOf(s5);
    // Columns need only the calendar, so no record is bound; the single title follows the pane's
    // mode.
    noBins.BuildColumns();
    EXPECT_EQ(Titles(noBins), (std::vector<std::string>{"Students"}));
}
