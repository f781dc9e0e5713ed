// The verifier's run: the choice of checks and the record limit, the job
// size, the report files with their prefixes and safe names, and a check
// that ends by an exception.
#include "qvldbverifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "qvdbcndin.h"
#include "qvldbverifiertestsupport.h"
#include "xexception.h"
#include "xprogress.h"
#include "xtextfile.h"

namespace {

using QVLDBVerifierRunTest = QVLDBVerifierTest;

// A job bar that throws at its first step.
class ThrowingBar : public IProgress {
public:
    explicit ThrowingBar(IProgress* parent) : IProgress(parent) {}

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t position) override
    {
        // Position 0 passes without a throw, so setting up or resetting the bar does no harm; the
        // exception comes once the position moves above 0.
        if (position > 0)
            throw XException("stopped", 0);
    }
    void DoSize(uint32_t) override {}
};

// Puts throwing bars in place of the base class's total and job nodes, so that progress on either
// level raises the exception from inside a running check.
class ThrowingProgress : public XProgress {
public:
    ThrowingProgress() : XProgress(0), total(this), job(&total)
    {
        m_totalNode = &total;
        m_jobNode = &job;
    }
    // Declared before job because members are built in declaration order and job takes total as
    // its parent.
    ThrowingBar total;
    ThrowingBar job;

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

} // namespace

TEST_F(QVLDBVerifierRunTest, LettersChooseTheChecksAndOnlyPlainDigitsLimitTheRecords)
{
    struct Case {
        char const* letters;
        // Flags are collected in this fixed order whatever the order of the letters, so "ESC" is
        // expected as "CSE". Blank text chooses all six checks, while text made up of unknown
        // letters chooses none.
        char const* flags; // C S G A N E
    } const cases[] = {
        {"", "CSGANE"}, {"  ", "CSGANE"}, {"cg", "CG"}, {" a N ", "AN"}, {"xyz", ""}, {"ESC", "CSE"},
    };
    for (Case const& c : cases) {
        QVLDBVerifier verifier(db.get());
        verifier.PutDoCommandString(c.letters, "");
        std::string flags;
        if (verifier.GetDoCalendars()) flags += 'C';
        if (verifier.GetDoSchedules()) flags += 'S';
        if (verifier.GetDoGrades()) flags += 'G';
        if (verifier.GetDoAttendance()) flags += 'A';
        if (verifier.GetDoConduct()) flags += 'N';
        if (verifier.GetDoExplicitDef()) flags += 'E';
        EXPECT_EQ(flags, c.flags) << c.letters;
        EXPECT_EQ(verifier.DoingAnything(), flags.size() != 0) << c.letters;
    }

    // A sign, a leading space or a trailing letter makes the whole text count as 0; "2x" does not
    // yield 2.
    struct Limit {
        char const* count;
        uint32_t limit;
    } const limits[] = {{"25", 25}, {"", 0}, {"0", 0}, {" 25", 0}, {"-5", 0}, {"2x", 0}};
    for (Limit const& l : limits) {
        QVLDBVerifier verifier(db.get());
        verifier.PutDoCommandString("S", l.count);
        EXPECT_EQ(verifier.GetRecordLimit(), l.limit) << l.count;
    }
}

TEST_F(QVLDBVerifierRunTest, NothingChosenCreatesNothingAndTheJobSizeComesFromRecordCounts)
{
    // With no check chosen the run reports no issues and does not even create the Verify folder.
    EXPECT_FALSE(Verify("xyz"));
    EXPECT_FALSE(std::filesystem::exists(importFolder.File("Verify")));

    AddCalendar("C1");
    for (int i = 0; i < 3; ++i)
        Store(db->m_CDIN, new QVDBCndIn(db.get()));
    for (int i = 0; i < 4; ++i)
        AddStudent(std::to_string(i).c_str());
    AddStaff("T1");
    QVLDBVerifier verifier(db.get());
    verifier.PutDoCommandString("CN", "1");
    EXPECT_EQ(verifier.GetProgressSize(), 2u + 3u); // the seeded default calendar and C1; the limit does not count
    // The second command replaces the first one, so C and N no longer add to the size. The terms
    // of the sum follow the letters S, G, A, E; G and A each count the four students.
    verifier.PutDoCommandString("SGAE", "");
    EXPECT_EQ(verifier.GetProgressSize(), 5u + 4u + 4u + 5u);
}

TEST_F(QVLDBVerifierRunTest, TheWorstMessagePrefixesTheReportAndOnlyWarningsAndErrorsAreIssues)
{
    XFileSpec const folder = importFolder.Spec();
    QVLDBVerifier verifier(db.get());
    // Logged before StartFile, so it has no report to go to. The first case below must still end
    // as plain.txt, which shows that this error does not carry over into the next file's prefix.
    verifier.LogError("dropped: no report open", true);

    struct Case {
        char const* name;
        bool info, warning, error;
        char const* file;
    } const cases[] = {
        {"plain", false, false, false, "plain.txt"},
        {"infos", true, false, false, "~Iinfos.txt"},
        {"warned", true, true, false, "~Wwarned.txt"},
        {"failed", true, true, true, "~Efailed.txt"},
    };
    for (Case const& c : cases) {
        verifier.StartFile(folder, c.name);
        if (c.info)
            verifier.LogInfo("i", true);
        if (c.warning)
            verifier.LogWarning("w", false);
        if (c.error)
            verifier.LogError("e", true);
        // The name is checked after EndFile because the prefix depends on the worst message of the
        // whole report: an error outranks a warning, and a warning outranks an info.
        verifier.EndFile();
        EXPECT_TRUE(std::filesystem::exists(importFolder.File(c.file))) << c.file;
    }
    // The flag true sets a line break before and after the message, false adds none. So "i", "w",
    // "e" become "\r\ni\r\n", "w" and "\r\ne\r\n", which join without a blank line between w and
    // e.
    EXPECT_EQ(XTestReadFile(importFolder.File("~Iinfos.txt")), "\r\ni\r\n");
    EXPECT_EQ(XTestReadFile(importFolder.File("~Efailed.txt")), "\r\ni\r\nw\r\ne\r\n");

    // A warning alone makes the run report issues; infos alone do not.
    uint32_t const period = AddPeriod(0, "P9", "P9");
    EXPECT_TRUE(Verify("E"));
    // Marking the period explicit removes the cause of the earlier warning, so the second run can
    // end without issues.
    SetExplicit(db->m_PERD, period);
    AddSection("A", AddStudent("S1"));
    AddSection("B", 0);
    EditCalendar(0, [](QVDBCalendar& c) {
        c.GetLeafTerms().Add(kNone);
        c.GetPeriods().Add(0);
    });
    EditSchedule(0, [](QVDBSchedule& s) { s.GetTermDayMeetings().Add(0); });
    EditSchedule(1, [](QVDBSchedule& s) { s.GetTermDayMeetings().Add(0); });
    // False although S1's report carries the info prefix, since infos do not count as issues.
    EXPECT_FALSE(Verify("SE"));
    EXPECT_TRUE(Exists("Student Scheds/~IS1.txt"));
    EXPECT_TRUE(Exists("ExplicitDef/Period.txt"));
    // The first run left a report with the warning prefix; the second run must not leave it beside
    // the new plain one.
    EXPECT_FALSE(Exists("ExplicitDef/~WPeriod.txt"));
}

TEST_F(QVLDBVerifierRunTest, ASecondRunReplacesAStaleReportAndLeavesReportsOfGoneRecords)
{
    // Created by hand because ofstream does not make missing folders.
    std::filesystem::create_directories(VerifyPath("Student Scheds"));
    for (char const* stale : {"Student Scheds/~ES1.txt", "Student Scheds/~WS1.txt", "Student Scheds/~Egone.txt"})
        std::ofstream(VerifyPath(stale)) << "old";
    AddStudent("S1");
    EXPECT_FALSE(Verify("S"));
    EXPECT_TRUE(Exists("Student Scheds/S1.txt"));
    EXPECT_FALSE(Exists("Student Scheds/~ES1.txt"));
    EXPECT_FALSE(Exists("Student Scheds/~WS1.txt"));
    // Old reports are removed by the names a current record could have, not by emptying the
    // folder, so the file of a key without a record keeps its text.
    EXPECT_EQ(Report("Student Scheds/~Egone.txt"), "old");
}

TEST_F(QVLDBVerifierRunTest, ReportNamesFromKeysStayInsideTheirFolder)
{
    // In "../x" the leading dot and the slash become underscores and the second dot stays, giving
    // "_._x". Control characters are replaced too, bytes above 0x7F are kept, and 300 characters
    // are cut to 200 before the extension. Different keys can share a name: "" and "." both give
    // "_.txt".
    struct Case {
        std::string key;
        std::string file;
    } const cases[] = {
        {"../x", "_._x.txt"},      {"a/b", "a_b.txt"},  {std::string("\x01q\x1fz"), "_q_z.txt"},
        {"", "_.txt"},             {".", "_.txt"},      {"..", "_..txt"},
        {std::string(300, 'k'), std::string(200, 'k') + ".txt"}, {"\xe9t\xe9", "\xe9t\xe9.txt"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(std::string(QVLDBVerifier::ReportFileName(c.key.c_str()).Get()), c.file) << c.key;

    AddStudent("../x");
    Verify("S");
    EXPECT_TRUE(Exists("Student Scheds/_._x.txt"));
    // This is where an unchanged key "../x" would have put the report: one level above Student
    // Scheds.
    EXPECT_FALSE(std::filesystem::exists(importFolder.File("Verify/x.txt")));
    EXPECT_FALSE(std::filesystem::exists(importFolder.File("Verify/Student Scheds/../x.txt")));
}

TEST_F(QVLDBVerifierRunTest, ACheckThatThrowsLeavesItsReportUnderThePlainNameAndClosed)
{
    auto* incident = new QVDBCndIn(db.get());
    incident->PutAdminKey("I1");
    Store(db->m_CDIN, incident);
    ThrowingProgress progress;
    {
        // The inner scope destroys the verifier before the report is read back.
        QVLDBVerifier verifier(db.get());
        verifier.PutDoCommandString("N", "");
        EXPECT_THROW(verifier.VerifyAll(&progress, importFolder.Spec()), XException);
    }
    // The plain name shows that the renaming done at the end of a report was not reached; the text
    // written before the exception is still there.
    EXPECT_TRUE(Exists("Conduct/Conduct.txt"));
    EXPECT_NE(Report("Conduct/Conduct.txt").find("Incident:\tI1\r\n"), std::string::npos);
    // Closes the tables that the interrupted check may have left open.
    db->CloseAllTables();
}
