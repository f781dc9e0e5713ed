/*
 * Checks the exact bytes the bars print, alone and mixed with log and school lines, and how
 * cancelling ends a run. Most tests capture standard output in this process; the flush test uses a
 * child process, since a capture read at the end can't show when a line left the buffer. Calls go
 * in through the dual progress or a single bar, and the expected strings fix both wording and
 * order.
 */
#include "qprocessprogress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qprocesslog.h"
#include "qprocesstest.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xlogfile.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

TEST(QProcessProgressTest, FrontEndLines) {
    QProcessDualProgress progress;
    progress.QtUI(true);
    CaptureStdout();
    // A new size also sets the position back to 0, so one call gives two lines; IncJob(7) then
    // moves it from 0 to 7.
    progress.JobSize(120);
    progress.IncJob(7);
    progress.TotalText("Importing\tschools");
    progress.TotalSize(3);
    progress.IncTotal(1);
    progress.Text("Reading");
    progress.Tick();
    EXPECT_EQ("progress\t1\tsize\t120\n"
              "progress\t1\tpos\t0\n"
              "progress\t1\tpos\t7\n"
              "progress\t0\ttext\tImporting schools\n"
              "progress\t0\tsize\t3\n"
              "progress\t0\tpos\t0\n"
              "progress\t0\tpos\t1\n"
              "progress\t1\ttext\tReading\n"
              "progress\t1\ttick\n",
              GetCapturedStdout());
}

TEST(QProcessProgressTest, PositionAndTickLinesAreFlushed) {
    // The steps share one child and one output buffer, so each snapshot holds all that was flushed
    // up to then, including lines of earlier steps.
    std::vector<std::string> const seen = StdoutSnapshots({
        [] {
            QProcessProgress bar(nullptr, 1);
            bar.QtUI(true);
            bar.Text("t");
        },
        [] {
            QProcessProgress bar(nullptr, 1);
            bar.QtUI(true);
            bar.Size(120);  // the size line, then position 0
        },
        [] {
            QProcessProgress bar(nullptr, 0);
            bar.QtUI(true);
            bar.Tick();
        },
    });
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ("", seen[0]);
    // The position line's flush carries the text line of the first step with it.
    EXPECT_EQ("progress\t1\ttext\tt\nprogress\t1\tsize\t120\nprogress\t1\tpos\t0\n", seen[1]);
    EXPECT_EQ(seen[1] + "progress\t0\ttick\n", seen[2]);
}

TEST(QProcessProgressTest, PlainMode) {
    QProcessDualProgress progress;
    CaptureStdout();
    progress.JobSize(120);
    progress.IncJob(7);
    progress.Tick();
    progress.TotalText("Alone");
    EXPECT_EQ("Alone\n", GetCapturedStdout());

    // With a log on the dual progress the bars print nothing themselves.
    QProcessLog log;
    progress.SetLog(&log);
    CaptureStdout();
    progress.JobText("Logged");
    EXPECT_EQ("", GetCapturedStdout());
    // At its starting level the log drops progress messages, which is why the text above appeared
    // nowhere; from here on it prints them.
    log.WriteLevel(ILog::kProgress);
    CaptureStdout();
    progress.TotalText("Logged");
    EXPECT_EQ("[Progress] Logged\n", GetCapturedStdout());
}

TEST(QProcessProgressTest, OneStreamInOrder) {
    QProcessLog log;
    log.QtUI(true);
    log.WriteLevel(ILog::kProgress);
    QProcessDualProgress progress;
    progress.QtUI(true);
    progress.SetLog(&log);
    CaptureStdout();
    XAppInfo::AppLog.Write(ILog::kInfo, "catalogue");
    progress.JobSize(2);
    // One text gives two lines: first the bar's own, then the one of the attached log.
    progress.JobText("Copying");
    QProcessLog::SchoolLine(true, "S1", "import");
    log.Write(ILog::kWarning, "w");
    progress.IncJob(1);
    EXPECT_EQ("[Info   ] catalogue\n"
              "progress\t1\tsize\t2\n"
              "progress\t1\tpos\t0\n"
              "progress\t1\ttext\tCopying\n"
              "log\tprogress\tCopying\n"
              "school\tS1\timport\n"
              "log\twarning\tw\n"
              "progress\t1\tpos\t1\n",
              GetCapturedStdout());
    // The mode is held by XLogFile and not by an object of this test, so it would carry over into
    // later tests.
    XLogFile::FrontEndMode(false);
}

TEST(QProcessProgressTest, CancelReachesBothBars) {
    QProcessDualProgress progress;
    progress.CancelMsg("Card Update has been cancelled.");
    progress.Start("Update");
    progress.JobSize(10);
    // Cancel itself doesn't throw; the request surfaces as an XException at the next step, here
    // IncJob.
    progress.Cancel();
    try {
        progress.IncJob(1);
        ADD_FAILURE() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ("Card Update has been cancelled.", e.what());
        EXPECT_EQ(0, e.Code());
    }
    // The second round cancels again and steps the total bar, to show that the request reaches it
    // as well.
    progress.Start("Again");
    progress.Cancel();
    EXPECT_THROW(progress.IncTotal(1), XException);
    EXPECT_EQ(0, progress.TotalBar()->Bar());
    EXPECT_EQ(1, progress.JobBar()->Bar());
    EXPECT_EQ(progress.TotalBar(), progress.JobBar()->Parent());
    EXPECT_EQ(&progress, progress.TotalBar()->Parent());
}
