/*
 * Checks XLog through a subclass that keeps its lines in memory: the two level thresholds, the cut
 * of long formatted text and the names of the levels.
 */
#include "xlog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xexception.h"

namespace {

class MemoryLog : public XLog {
public:
    MemoryLog(int writeLevel, int throwLevel) : XLog(writeLevel, throwLevel) {}
    bool Started() override { return false; }
    std::vector<std::pair<int, std::string>> lines;

protected:
    // Copies the text into a string, because the shared buffer is overwritten by the next
    // formatted message.
    void DoWrite(int level, char const* text) override { lines.emplace_back(level, text); }
};

TEST(XLog, WriteLevelFiltersAndThrowLevelThrowsAfterWriting)
{
    MemoryLog log(ILog::kInfo, ILog::kFatal);
    log.DebugF("dropped %d", 1);
    log.WarningF("kept %s", "w");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], std::make_pair(7, std::string("kept w")));
    try {
        log.FatalF("fatal %d", 9);
        FAIL();
    } catch (XException const& e) {
        EXPECT_STREQ(e.what(), "fatal 9");
        EXPECT_EQ(e.Code(), 0);
    }
    EXPECT_EQ(log.lines.back(), std::make_pair(9, std::string("fatal 9")));

    // A silenced log still throws at the throw level.
    MemoryLog quiet(ILog::kNone, ILog::kError);
    // The write level lies above kError, so DoWrite is skipped, yet the throw level is tested
    // separately and still applies.
    EXPECT_THROW(quiet.Write(ILog::kError, "boom"), XException);
    EXPECT_TRUE(quiet.lines.empty());
}

TEST(XLog, FormattedTextIsCutAt2048AndReturned)
{
    // Level 0 lets the note through and 10 keeps it from being thrown, so WriteF can return its
    // text.
    MemoryLog log(0, 10);
    std::string big(3000, 'y');
    char const* text = log.WriteF(ILog::kNote, "%s", big.c_str());
    EXPECT_EQ(std::string(text).size(), 2048u);
    EXPECT_EQ(log.lines.back().second.size(), 2048u);
}

TEST(XLog, LevelNames)
{
    EXPECT_STREQ(ILog::LogLevelName(0), "Proprietary");
    EXPECT_STREQ(ILog::LogLevelName(4), "Info");
    EXPECT_STREQ(ILog::LogLevelName(10), "None");
    EXPECT_STREQ(ILog::LogLevelName(11), "Unknown");
    EXPECT_STREQ(ILog::LogLevelName(-1), "Unknown");
}

}  // namespace
