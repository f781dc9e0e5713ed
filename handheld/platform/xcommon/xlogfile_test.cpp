/*
 * Checks XLogFile on a simulated device with a fake clock, so that the header's date and the
 * time-stamped file names are known text. A log is given its file and title, started, written to
 * and ended, and the tests compare the bytes that reach the card's host folder. Failures are
 * provoked with read-only files and cards, because the log opens its file anew for each line and
 * can lose it between two writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "xappinfo.h"
#include "xhandheldfiletest.h"
#include "xlogfile.h"
#include "xlogger.h"

namespace {

class HandheldLog : public HandheldFiles {
protected:
    void SetUp() override
    {
        WCEDeviceOptions options;
        options.fakeClock = true;
        // SYSTEMTIME puts the day of the week before the day: month 5, weekday 1 (Monday), day 6,
        // then 07:08:09.
        options.fakeTime = SYSTEMTIME{2024, 5, 1, 6, 7, 8, 9, 0};
        Start(options);
        m_card = Card("Storage Card");
    }

    std::string CardFile(std::string const& name) { return ReadHostFile(m_card + "/" + name); }

    // A started log titled "Quorvel Log" on "\Storage Card\Logs\Run.txt".
    static void StartRunLog(XLogFile& log)
    {
        // The file has to be set before Start, which throws when the spec has no file name.
        log.FinalSpec(XFileSpec("\\Storage Card\\Logs\\Run.txt"));
        log.Title(XString("Quorvel Log"));
        log.Start();
    }

    std::string m_card;
};

std::string const kHeader =
    "Quorvel Log\r\n"
    "Mon, May 06, 2024: 7:08:09 AM\r\n"
    "OS: Windows Mobile 2003 SE\r\n"
    "\r\n";

}  // namespace

TEST_F(HandheldLog, StartWritesTheHeaderAndEachLineIsAppended)
{
    XLogFile log(ILog::kInfo, ILog::kFatal);
    EXPECT_FALSE(log.Started());
    StartRunLog(log);
    EXPECT_TRUE(log.Started());
    EXPECT_EQ(CardFile("Logs/Run.txt"), kHeader);

    log.Write(ILog::kInfo, "a");
    // Debug lies beyond the write level kInfo, so the line is dropped.
    log.Write(ILog::kDebug, "hidden");
    EXPECT_EQ(CardFile("Logs/Run.txt"), kHeader + "a\r\n");
    // A message at the throw level is written first and then thrown, so the file holds it as well.
    EXPECT_EQ(Thrown([&] { log.Write(ILog::kFatal, "z"); }), "z");
    EXPECT_EQ(CardFile("Logs/Run.txt"), kHeader + "a\r\nz\r\n");

    // Starting again truncates the file; ending leaves it as written.
    StartRunLog(log);
    log.End();
    EXPECT_EQ(CardFile("Logs/Run.txt"), kHeader);
    EXPECT_STREQ(log.FinalSpec().Path(), "\\Storage Card\\Logs\\Run.txt");
}

TEST_F(HandheldLog, ALockedFileMovesTheLogToATimeStampedName)
{
    XLogFile log(ILog::kInfo, ILog::kFatal);
    StartRunLog(log);
    ASSERT_TRUE(SetFileAttributes(u"\\Storage Card\\Logs\\Run.txt", FILE_ATTRIBUTE_READONLY));
    // 07:08:09 plus 111 seconds is 07:10:00, which tells the new file's name from one stamped at
    // the start.
    WCEDevice::AdvanceTime(111 * 1000);  // 07:10:00

    // This write finds the file locked, moves the log and notes why. The next one opens the new
    // file directly, so the note appears once.
    log.Write(ILog::kInfo, "b");
    log.Write(ILog::kWarning, "c");
    EXPECT_EQ(CardFile("Logs/Run.txt"), kHeader);
    EXPECT_EQ(CardFile("Logs/Run_20240506071000.txt"),
              "XLogFile::Start(): Could not open file ( 5 ): \\Storage Card\\Logs\\Run.txt\r\n"
              "b\r\n"
              "c\r\n");
    EXPECT_STREQ(log.FinalSpec().Path(), "\\Storage Card\\Logs\\Run_20240506071000.txt");
    log.End();
}

TEST_F(HandheldLog, AFailedStartGoesOnInTheTimeStampedFile)
{
    WriteHostFile(m_card + "/Run.txt", "old");
    ASSERT_TRUE(SetFileAttributes(u"\\Storage Card\\Run.txt", FILE_ATTRIBUTE_READONLY));
    XLogFile log(ILog::kInfo, ILog::kFatal);
    log.FinalSpec(XFileSpec("\\Storage Card\\Run.txt"));
    log.Title(XString("Quorvel Log"));
    log.Start();
    // The note comes before the header because the failure shows when the file is opened for the
    // header.
    EXPECT_EQ(CardFile("Run_20240506070809.txt"),
              "XLogFile::Start(): Could not open file ( 5 ): \\Storage Card\\Run.txt\r\n" + kHeader);
    EXPECT_EQ(CardFile("Run.txt"), "old");
    log.End();
}

TEST_F(HandheldLog, AFailureOfTheTimeStampedFileIsThrown)
{
    XLogFile log(ILog::kInfo, ILog::kFatal);
    log.FinalSpec(XFileSpec("\\Storage Card\\Run.txt"));
    // A read-only card under the same name makes both opens fail, first the given name and then
    // the stamped one, whose error reaches the caller.
    WCEDevice::RemoveCard("Storage Card");
    Card("Storage Card", true);
    EXPECT_EQ(Thrown([&] { log.Start(); }), "Could not open file ( 5 ): \\Storage Card\\Run_20240506070809.txt");
    // Start made the text file before it threw; End deletes it.
    log.End();
}

TEST_F(HandheldLog, WithoutAFileMessagesGoToStandardOutput)
{
    XLogFile log(ILog::kInfo, ILog::kFatal);
    testing::internal::CaptureStdout();
    // A note is printed without a level tag, and the debug message is dropped by the write level
    // as in a file.
    log.Write(ILog::kNote, "n");
    log.Write(ILog::kInfo, "i");
    log.Write(ILog::kWarning, "w");
    log.Write(ILog::kDebug, "d");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "n\n[Info   ] i\n[Warning] w\n");
}

TEST_F(HandheldLog, TheLoggerStartsOnTheUnstartedApplicationLog)
{
    XLogger logger;
    EXPECT_EQ(logger.Current(), &XAppInfo::AppLog);
    // AppLog is one static object for the whole program, so this holds only while no other test
    // leaves it started.
    EXPECT_FALSE(XAppInfo::AppLog.Started());
    EXPECT_EQ(XAppInfo::AppLog.WriteLevel(), ILog::kInfo);
    EXPECT_EQ(XAppInfo::AppLog.ThrowLevel(), ILog::kFatal);
}
