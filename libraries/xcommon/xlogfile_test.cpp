/*
 * Exercises XLogFile's console output, file life cycle, marker files and level announcements, and
 * the push and pop order of XLogger. Console cases capture standard output; file cases work in a
 * scratch folder and read the results back from disk. Some cases change process-wide state: the
 * front-end flag is put back, while the short name and version in XAppInfo keep the values set
 * here.
 */
#include "xlogfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "md5.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xlogger.h"
#include "xtestfolder.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

class LogFileTest : public ::testing::Test {
protected:
    std::string Path(std::string const& name) const { return m_folder + "/" + name; }
    void Touch(std::string const& name, std::string const& text = "") {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    bool Exists(std::string const& name) const { return access(Path(name).c_str(), F_OK) == 0; }
    std::string Read(std::string const& name) const { return XTestReadFile(Path(name)); }
    // readdir gives no fixed order, so comparing the whole list is only firm for a single entry.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        DIR* dir = opendir(m_folder.c_str());
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(dir);
        return names;
    }
    XFileSpec Folder() const { return XFileSpec((m_folder + "/").c_str()); }

    // Must be declared before m_folder: members are initialised in declaration order, and m_folder
    // reads its path.
    XTestFolder m_scratch{"xlogfile"};
    std::string const m_folder = m_scratch.Path();
};

}  // namespace

// With a write level of 4 the message at 2 is dropped. With a throw level of 9 the message at 9 is
// printed first and then thrown, its formatted text becoming what().
TEST(LogFile, ConsoleLinesAndThresholds) {
    XLogFile log(4, 9);
    CaptureStdout();
    log.Write(4, "text");
    log.Write(6, "a note");
    log.Write(2, "dropped");
    log.Write(7, "careful");
    EXPECT_EQ("[Info   ] text\na note\n[Warning] careful\n", GetCapturedStdout());

    CaptureStdout();
    try {
        log.WriteF(9, "fatal %d", 1);
        FAIL() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ("fatal 1", e.what());
        EXPECT_EQ(0, e.Code());
    }
    EXPECT_EQ("[Fatal  ] fatal 1\n", GetCapturedStdout());
    EXPECT_FALSE(log.Started());
}

TEST(LogFile, FrontEndModeKeepsConsoleMessagesOnOneLine) {
    XLogFile log(4, 9);
    XLogFile::FrontEndMode(true);
    CaptureStdout();
    // The CR and the LF become one space each, hence the two spaces before c in the expected text.
    log.Write(4, "a\tb\r\nc");
    log.Write(6, "note\nlog\twarning\tx");
    log.Write(4, nullptr);
    std::string const out = GetCapturedStdout();
    // The flag is static: left on, it would change the console lines of later cases in this
    // process.
    XLogFile::FrontEndMode(false);
    EXPECT_EQ("[Info   ] a b  c\nnote log warning x\n[Info   ] \n", out);
}

TEST_F(LogFileTest, FileRunsUnderWorkingNameAndIsRenamedAtEnd) {
    XLogFile log(4, 9);
    XFileSpec final(Path("RunLog.txt").c_str());
    log.FinalSpec(final);
    log.Title(XString("Quorvel Daruvaz 7.6.5.0 Last Run Log"));
    log.Start();
    EXPECT_TRUE(log.Started());
    log.Write(4, "first line");
    log.Write(2, "not written");
    log.Write(8, "an error");
    // Until End runs, the lines are found only under the working name.
    EXPECT_FALSE(Exists("RunLog.txt"));
    std::string text = Read("RunLog.txt.noindex");
    std::regex layout(
        "Quorvel Daruvaz 7\\.6\\.5\\.0 Last Run Log\r\n"
        "(Mon|Tue|Wed|Thu|Fri|Sat|Sun), (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d\\d, \\d{4}: "
        "\\d{1,2}:\\d\\d:\\d\\d (AM|PM)\r\n"
        "OS: Linux\r\n\r\n"
        "first line\r\nan error\r\n");
    EXPECT_TRUE(std::regex_match(text, layout)) << text;

    log.End();
    EXPECT_FALSE(Exists("RunLog.txt.noindex"));
    EXPECT_EQ(text, Read("RunLog.txt"));

    // A second run replaces the first run's file.
    log.Start();
    log.Write(4, "second run");
    log.End();
    EXPECT_EQ(std::vector<std::string>{"RunLog.txt"}, Names());
    EXPECT_EQ(std::string::npos, Read("RunLog.txt").find("first line"));
    EXPECT_NE(std::string::npos, Read("RunLog.txt").find("second run"));
}

TEST_F(LogFileTest, UnwritableWorkingFileSwitchesToTimeStampedName) {
    mkdir(Path("RunLog.txt.noindex").c_str(), 0755);  // can't be opened as a file
    XLogFile log(4, 9);
    log.FinalSpec(XFileSpec(Path("RunLog.txt").c_str()));
    log.Title(XString("T"));
    log.Start();
    log.Write(4, "line");
    std::string name = log.WorkingSpec().FileName();
    // The 14-digit stamp goes before the first dot, so the .noindex ending survives the switch.
    EXPECT_TRUE(std::regex_match(name, std::regex("RunLog_\\d{14}\\.txt\\.noindex"))) << name;
    std::string text = Read(name);
    // The error line precedes the title because OpenWorking writes it before WriteStartLines goes
    // on.
    EXPECT_EQ(0u, text.find("XLogFile::Start(): "));
    EXPECT_NE(std::string::npos, text.find("\r\nT\r\n"));
    EXPECT_NE(std::string::npos, text.find("line\r\n"));
    log.End();
    // End renames from the stamped name, so the log still gets the final name asked for.
    EXPECT_TRUE(Exists("RunLog.txt"));
}

TEST_F(LogFileTest, MarkerFilesChooseTheLevel) {
    struct Case {
        std::vector<std::string> markers;
        int level;
    };
    // The two-marker rows fix the precedence: debug over quiet, verbose debug over debug.
    const Case cases[] = {
        {{}, 4},
        {{"debug.txt"}, 2},
        {{"quiet.txt", "debug.txt"}, 2},
        {{"verbosedebug.txt", "debug.txt"}, 1},
        {{"quiet.txt"}, 10},
    };
    for (Case const& c : cases) {
        // The star stands outside the quotes so that the shell expands it; each row then starts
        // without the previous row's markers.
        std::system(("rm -f '" + m_folder + "'/*").c_str());
        for (std::string const& m : c.markers) Touch(m, "ignored");
        // Starting at 7 shows that the row without markers really sets 4 and doesn't just keep the
        // old level.
        XLogFile log(7, 9);
        CaptureStdout();
        log.LogLevelFromFile(Folder());
        std::string out = GetCapturedStdout();
        EXPECT_EQ(c.level, log.WriteLevel()) << c.markers.size();
        EXPECT_EQ(0u, out.find("[Info   ] Setting Log Level from File.\n"));
        // Level 10 is None, which WriteLevel sets without a message.
        EXPECT_EQ(c.level != 10, out.find("WriteLevel Changed to: " + std::to_string(c.level)) != std::string::npos);
    }
}

TEST_F(LogFileTest, ProprietaryLevelNeedsTheVersionsCode) {
    XAppInfo::s_shortName = "Daruvaz";
    XAppInfo::s_version = XVersion("7.6.5.0");
    XString code = XLogFile::ProprietaryCode();
    ASSERT_EQ(32u, code.Length());
    EXPECT_TRUE(XString(code).ToLower() == code);

    // This is the fallback: a matching key wins over it with level 0, while a refused key lets it
    // give level 2.
    Touch("debug.txt");
    Touch("proprietary.txt", std::string(code.Get()) + " trailing words\r\nsecond line\r\n");
    XLogFile log(4, 9);
    CaptureStdout();
    log.LogLevelFromFile(Folder());
    GetCapturedStdout();
    EXPECT_EQ(0, log.WriteLevel());

    // Another version's code does not match.
    XAppInfo::s_version = XVersion("7.6.6.0");
    EXPECT_FALSE(XLogFile::ProprietaryCode() == code);
    CaptureStdout();
    log.LogLevelFromFile(Folder());
    std::string out = GetCapturedStdout();
    EXPECT_EQ(2, log.WriteLevel());
    EXPECT_NE(std::string::npos, out.find("[Info   ] Key match failed for proprietary.txt"));
}

// The line comes from XAppInfo::AppLog, not from the log being changed. The step to 10 prints
// nothing, yet the level changes.
TEST(LogFile, WriteLevelAnnouncesThroughTheApplicationLog) {
    XLogFile log(4, 9);
    CaptureStdout();
    log.WriteLevel(2);
    log.WriteLevel(10);
    EXPECT_EQ("[Info   ] WriteLevel Changed to: 2\n", GetCapturedStdout());
    EXPECT_EQ(10, log.WriteLevel());
}

// Pops must bring the logs back in reverse order: from b to a, then to the application log.
TEST(Logger, PushAndPop) {
    XLogFile a(4, 9), b(4, 9);
    XLogger logger;
    EXPECT_EQ(&XAppInfo::AppLog, logger.Current());
    logger.PopLog();  // nothing pushed: no change
    EXPECT_EQ(&XAppInfo::AppLog, logger.Current());
    logger.PushLog(&a);
    logger.PushLog(&b);
    EXPECT_EQ(&b, logger.Current());
    logger.PopLog();
    EXPECT_EQ(&a, logger.Current());
    logger.PopLog();
    EXPECT_EQ(&XAppInfo::AppLog, logger.Current());
}
