/*
 * Checks the exact text the log prints in plain and front-end mode, and the write level it takes
 * from marker files. Output is captured around the calls and compared as one string, so a missing,
 * extra or misplaced line fails the test. The marker tests build temporary folders, and the last
 * one changes the same folder step by step, so its order matters.
 */
#include "qprocesslog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "qprocesstest.h"
#include "qvconnectappinfo.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xlogfile.h"
#include "xtestfolder.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

// Restores plain mode of standard output after a test.
class QProcessLogTest : public ::testing::Test {
protected:
    // Both settings are process-wide and outlive the log object, whose destructor resets nothing.
    // LineForms, for one, ends with front-end mode still on.
    void TearDown() override {
        XLogFile::FrontEndMode(false);
        QVConnectAppInfo::ProgramFolder(XFileSpec());
    }
};

}  // namespace

TEST_F(QProcessLogTest, LineForms) {
    QProcessLog log;
    EXPECT_EQ(ILog::kWarning, log.WriteLevel());
    EXPECT_TRUE(log.Started());

    CaptureStdout();
    log.Write(ILog::kWarning, "x");
    // Note is level 6 and the write level is 7, so the expected text has no line for it.
    log.Write(ILog::kNote, "below the level");
    log.QtUI(true);
    log.Write(ILog::kWarning, "x");
    log.WriteF(ILog::kError, "%d files", 3);
    EXPECT_EQ("[Warning] x\nlog\twarning\tx\nlog\terror\t3 files\n", GetCapturedStdout());

    // Every level name in lower case.
    log.WriteLevel(ILog::kProprietary);
    CaptureStdout();
    // Stops at Error, level 8, because Fatal, level 9, reaches the throw level and would end the
    // loop with an exception.
    for (int level = 0; level <= ILog::kError; ++level) log.Write(level, "m");
    EXPECT_EQ("log\tproprietary\tm\nlog\tverbose\tm\nlog\tdebug\tm\nlog\ttime\tm\nlog\tinfo\tm\n"
              "log\tprogress\tm\nlog\tnote\tm\nlog\twarning\tm\nlog\terror\tm\n",
              GetCapturedStdout());

    // A fatal message is printed, then thrown.
    CaptureStdout();
    try {
        log.Write(ILog::kFatal, "stop");
        ADD_FAILURE() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ("stop", e.what());
        EXPECT_EQ(0, e.Code());
    }
    // Read after the catch, so the capture ends even though Write threw.
    EXPECT_EQ("log\tfatal\tstop\n", GetCapturedStdout());
}

TEST_F(QProcessLogTest, FrontEndTextsStayOnOneLine) {
    QProcessLog log;
    log.QtUI(true);
    CaptureStdout();
    // Each control character becomes one space, so the CR and LF together leave two between "b"
    // and "log".
    log.Write(ILog::kWarning, "a\tb\r\nlog\terror\tforged");
    QProcessLog::SchoolLine(true, "S\t1", "import\n");
    // The base library's console lines follow the same rule.
    XAppInfo::AppLog.Write(ILog::kInfo, "c\nlog\twarning\td");
    // The application log keeps its own bracketed form in front-end mode; only its text is
    // flattened.
    EXPECT_EQ("log\twarning\ta b  log error forged\n"
              "school\tS 1\timport \n"
              "[Info   ] c log warning d\n",
              GetCapturedStdout());

    // Plain mode leaves texts as they are.
    log.QtUI(false);
    CaptureStdout();
    log.Write(ILog::kWarning, "a\tb");
    XAppInfo::AppLog.Write(ILog::kInfo, "c\td");
    EXPECT_EQ("[Warning] a\tb\n[Info   ] c\td\n", GetCapturedStdout());
}

TEST_F(QProcessLogTest, SchoolLineOnlyInFrontEndMode) {
    CaptureStdout();
    QProcessLog::SchoolLine(false, "S1", "import");
    QProcessLog::SchoolLine(true, "S1", "import");
    QProcessLog::SchoolLine(true, "S2", "photo");
    EXPECT_EQ("school\tS1\timport\nschool\tS2\tphoto\n", GetCapturedStdout());
}

TEST_F(QProcessLogTest, LogLinesAreFlushed) {
    std::vector<std::string> const seen = StdoutSnapshots({
        [] { QProcessLog::SchoolLine(true, "S1", "import"); },
        [] {
            QProcessLog log;
            log.QtUI(true);
            log.Write(ILog::kWarning, "x");
        },
    });
    ASSERT_EQ(2u, seen.size());
    // The school line is still in stdio's buffer after the first step; the flush in the log's
    // DoWrite then brings out both lines in order.
    EXPECT_EQ("", seen[0]);
    EXPECT_EQ("school\tS1\timport\nlog\twarning\tx\n", seen[1]);
}

TEST_F(QProcessLogTest, LevelMarkers) {
    // Where two markers are present the more detailed level wins: debug.txt with quiet.txt gives
    // 2, not 10. With no marker that counts, the level set beforehand stays.
    struct {
        std::vector<char const*> markers;
        int preferences;
        int expected;
    } const cases[] = {
        {{"debug.txt"}, 4, 2},
        {{"verbosedebug.txt"}, 4, 1},
        {{"verbosedebug.txt", "debug.txt"}, 4, 1},
        {{"quiet.txt"}, 4, 10},
        {{"debug.txt", "quiet.txt"}, 7, 2},
        {{}, 5, 5},
        {{"proprietary.txt"}, 5, 5},
        {{"proprietary.txt", "debug.txt"}, 5, 2},
    };
    for (auto const& c : cases) {
        XTestFolder folder("qvmarker");
        // All markers get the same text, which is not the developer code, so proprietary.txt has
        // no effect in these cases. The others count by being there, whatever they hold.
        for (char const* name : c.markers) std::ofstream(folder.File(name)) << "0123456789abcdef0123456789abcdef\n";
        QProcessLog log;
        log.WriteLevel(c.preferences);
        log.LogLevelFromFile(folder.Spec());
        EXPECT_EQ(c.expected, log.WriteLevel()) << c.markers.size() << " markers, level " << c.preferences;
    }

    // The developer code unlocks level 0, beside the bundle that holds the program.
    XTestFolder folder("qvmarker");
    // mkdir makes one level at a time, so the outer folders come first.
    mkdir(folder.File("App.app").c_str(), 0755);
    mkdir(folder.File("App.app/Contents").c_str(), 0755);
    mkdir(folder.File("App.app/Contents/MacOS").c_str(), 0755);
    QVConnectAppInfo::ProgramFolder(XFileSpec((folder.File("App.app/Contents/MacOS") + "/").c_str()));
    // The code is followed by more text because only the start of the file has to match. The
    // quiet.txt written next shows that the code takes precedence over it.
    std::ofstream(folder.File("App.app/proprietary.txt")) << XLogFile::ProprietaryCode().Get() << " notes\n";
    std::ofstream(folder.File("App.app/quiet.txt")) << "";
    QProcessLog log;
    log.LogLevelFromFile();
    EXPECT_EQ(ILog::kProprietary, log.WriteLevel());

    // Quiet: nothing below 10 is printed, and a level-10 message is thrown.
    unlink(folder.File("App.app/proprietary.txt").c_str());
    log.WriteLevel(4);
    // With proprietary.txt gone, the quiet.txt left from the step before decides the level.
    log.LogLevelFromFile();
    EXPECT_EQ(ILog::kNone, log.WriteLevel());
    CaptureStdout();
    log.Write(ILog::kError, "hidden");
    // Level 10 meets both the write level of 10 and the throw level of 9, so it is printed and
    // thrown; Error, at 8, meets neither.
    EXPECT_THROW(log.Write(ILog::kNone, "none"), XException);
    EXPECT_EQ("[None] none\n", GetCapturedStdout());

    // An unreadable proprietary.txt throws the file layer's error.
    mkdir(folder.File("App.app/proprietary.txt").c_str(), 0755);
    EXPECT_THROW(log.LogLevelFromFile(), XException);
}
