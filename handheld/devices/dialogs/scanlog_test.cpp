// The scan log keeps the newest ten results, newest first.

#include "scanlog.h"

#include <string>

#include "wcetestdevice.h"

namespace {

using ScanLogTest = WCETestDevice;

// Fills a log with one error and ten scans, one entry more than it holds, then adds another error
// to see the oldest scan fall out. The hint texts for an empty log are checked at the end.
TEST_F(ScanLogTest, KeepsTheNewestTenNewestFirst)
{
    ScanLog log;
    EXPECT_TRUE(log.Lines().empty());
    log.AddError("Scanner read returned no data.");
    for (int i = 1; i <= 10; ++i)
        log.AddScanned(XString(i));
    ASSERT_EQ(log.Lines().size(), 10u);  // the error was the oldest
    EXPECT_EQ(log.Lines()[0].title.Get(), std::string("Scanned"));
    EXPECT_EQ(log.Lines()[0].value.Get(), std::string("10"));
    EXPECT_EQ(log.Lines()[9].value.Get(), std::string("1"));
    EXPECT_EQ(log.ColumnCount(), 10);
    // This pushes out code 1, so the last line becomes 2.
    log.AddError("Scanner read returned no data.");
    EXPECT_EQ(log.Lines()[0].title.Get(), std::string("Error"));
    EXPECT_EQ(log.Lines()[9].value.Get(), std::string("2"));
    EXPECT_EQ(std::string(EmptyScanLogText(true)), "Scanned codes will show up here.");
    EXPECT_EQ(std::string(EmptyScanLogText(false)), "");
}

}  // namespace
