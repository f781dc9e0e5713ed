/*
 * Tests how IProgress spaces its reports, on a device with a fake clock. Each test starts the
 * device at a chosen tick count, drives a RecordingProgress node and moves the clock by hand. The
 * node turns reports and finishes into lines, and Calls returns those of a single step, so a test
 * sees exactly which step reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iprogress.h"
#include "wcetestdevice.h"
#include "xexception.h"

namespace {

// Records every report and finish as a line.
class RecordingProgress : public IProgress {
public:
    RecordingProgress() : IProgress(nullptr) {}
    std::vector<std::string> calls;

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t position) override { calls.push_back("position " + std::to_string(position)); }
    void DoSize(uint32_t) override {}
    void DoFinish(bool ok) override { calls.push_back(ok ? "finish ok" : "finish failed"); }
};

class HandheldProgress : public WCETestDevice {
protected:
    void StartAt(DWORD ticks)
    {
        WCEDeviceOptions options;
        options.fakeClock = true;
        options.fakeTicks = ticks;
        Start(options);
    }

    // The calls a step made.
    template <class Step>
    static std::vector<std::string> Calls(RecordingProgress& node, Step step)
    {
        // Drops lines from earlier steps made outside Calls.
        node.calls.clear();
        step();
        return node.calls;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(HandheldProgress, ReportsAtMostEvery125Milliseconds)
{
    StartAt(1000);
    RecordingProgress node;
    node.Start("Loading");
    node.CancelMsg("Stopped by the user.");

    EXPECT_EQ(Calls(node, [&] { node.Inc(1); }), Lines{"position 1"});
    WCEDevice::AdvanceTime(50);
    EXPECT_EQ(Calls(node, [&] { node.Inc(1); }), Lines{});
    EXPECT_EQ(node.CurrentPosition(), 2u);
    // The clock is now 1130, 130 ms after the report at 1000. Inc(0) moves nothing, yet the
    // position held back before comes out.
    WCEDevice::AdvanceTime(80);
    EXPECT_EQ(Calls(node, [&] { node.Inc(0); }), Lines{"position 2"});

    // A cancel is noticed only at the next report (due at 1255).
    WCEDevice::AdvanceTime(10);
    node.Cancel();
    WCEDevice::AdvanceTime(60);
    EXPECT_EQ(Calls(node, [&] { EXPECT_NO_THROW(node.Inc(1)); }), Lines{});
    // The clock is now 1260, past 1255. The silent Inc still counted, so the position is 4.
    WCEDevice::AdvanceTime(60);
    int code = -1;
    std::string message;
    Lines calls = Calls(node, [&] {
        try {
            node.Inc(1);
        } catch (XException const& e) {
            message = e.what();
            code = e.Code();
        }
    });
    EXPECT_EQ(calls, (Lines{"position 4", "finish failed"}));
    EXPECT_EQ(message, "Stopped by the user.");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(node.Started());
}

TEST_F(HandheldProgress, TickCountWrapDoesNotSilenceReports)
{
    // This is 256 ticks before the wrap. The next report is due at 0xFFFFFF7D, which a plain
    // comparison with 44 would take as still ahead.
    StartAt(0xFFFFFF00u);
    RecordingProgress node;
    node.Start("Sorting");
    EXPECT_EQ(Calls(node, [&] { node.Inc(1); }), Lines{"position 1"});
    WCEDevice::AdvanceTime(300);  // the tick count is now 44
    EXPECT_EQ(Calls(node, [&] { node.Inc(1); }), Lines{"position 2"});
    WCEDevice::AdvanceTime(100);
    EXPECT_EQ(Calls(node, [&] { node.Inc(1); }), Lines{});
}

TEST_F(HandheldProgress, SizeMakesTheNextReportDue)
{
    StartAt(5000);
    RecordingProgress node;
    node.Start("Opening");
    node.Position(1);
    // Only 10 ms pass, so Position(3) gets through because of Size, not time; Position(4), at the
    // same tick, is held back.
    WCEDevice::AdvanceTime(10);
    node.Size(10);  // reports 0 itself
    EXPECT_EQ(Calls(node, [&] { node.Position(3); }), Lines{"position 3"});
    EXPECT_EQ(Calls(node, [&] { node.Position(4); }), Lines{});
}
