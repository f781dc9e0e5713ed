/*
 * The tests drive chains of progress nodes whose hooks append text lines to one vector, then
 * compare that vector with the exact expected sequence. An update made on a node runs the node's
 * own hook first and then meets a cancel set anywhere up its parent chain. Log output takes the
 * same way up and ends in an in-memory log. The last two tests put two such nodes behind an
 * XProgress and check which bar, or the log, receives each call.
 */
#include "iprogress.h"

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xexception.h"
#include "xlog.h"
#include "xprogress.h"

namespace {

// Records every hook call as one line of text, shared by a whole chain.
class Node : public IProgress {
public:
    // The vector is held by reference, so it has to outlive the node; the tests declare it first
    // for that reason. A null parent makes the node the root of its chain.
    Node(char const* name, std::vector<std::string>& calls, IProgress* parent = nullptr)
        : IProgress(parent), m_name(name), m_calls(calls)
    {
    }
    void DoStart() override { m_calls.push_back(m_name + " start"); }
    void DoFinish(bool ok) override { m_calls.push_back(m_name + (ok ? " finish ok" : " finish cancelled")); }
    void OnLogUpdate() override { m_calls.push_back(m_name + " logupdate"); }
    void DoText(char const* text) override { m_calls.push_back(m_name + " text " + text); }
    void DoPosition(uint32_t p) override { m_calls.push_back(m_name + " position " + std::to_string(p)); }
    void DoSize(uint32_t s) override { m_calls.push_back(m_name + " size " + std::to_string(s)); }
    void DoTick() override { m_calls.push_back(m_name + " tick"); }

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

// Keeps each written line with its level, so that tests can compare both. Started answers true
// without any start call.
class MemoryLog : public XLog {
public:
    MemoryLog() : XLog(0, 10) {}
    bool Started() override { return true; }
    std::vector<std::pair<int, std::string>> lines;

protected:
    void DoWrite(int level, char const* text) override { lines.emplace_back(level, text); }
};

// The cancel is set on the root but noticed two levels below. Only the root gets a finish call,
// and the exception carries the root's message with code 0.
TEST(IProgress, CancelOnRootThrowsFromGrandchildAfterItsHook)
{
    std::vector<std::string> calls;
    Node root("root", calls);
    Node child("child", calls, &root);
    Node grandchild("grandchild", calls, &child);
    root.CancelMsg("Card Update has been cancelled.");
    root.Start("update");
    // Drops the root's start line, so the comparison below covers just what Inc causes.
    calls.clear();
    root.Cancel();
    try {
        grandchild.Inc(1);
        FAIL() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ(e.what(), "Card Update has been cancelled.");
        EXPECT_EQ(e.Code(), 0);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"grandchild position 1", "root finish cancelled"}));
    EXPECT_FALSE(root.Started());
    // The new position is stored before the cancel is noticed, so it stays at 1 although Inc
    // threw.
    EXPECT_EQ(grandchild.CurrentPosition(), 1u);

    // The flag stays set: every later update below throws again.
    EXPECT_THROW(child.Tick(), XException);
    EXPECT_THROW(root.ThrowIfCancelled(), XException);
}

// A cancel made before Start has no effect on the new run: Inc passes and the finish is recorded
// as ok.
TEST(IProgress, StartClearsAPendingCancel)
{
    std::vector<std::string> calls;
    Node node("n", calls);
    node.Cancel();
    node.Start("again");
    EXPECT_NO_THROW(node.Inc(1));
    EXPECT_TRUE(node.Started());
    node.Finish(true);
    node.Finish(true);  // a second finish does nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"n start", "n position 1", "n finish ok"}));
}

// A signal handler receives only the signal number, so the node has to be reached through a
// global, set before the signal is raised.
IProgress* g_interrupted = nullptr;
void OnSignal(int)
{
    g_interrupted->Cancel();
}

TEST(IProgress, CancelFromASignalHandler)
{
    std::vector<std::string> calls;
    Node node("n", calls);
    node.CancelMsg("interrupted");
    g_interrupted = &node;
    auto previous = std::signal(SIGUSR1, OnSignal);
    // The handler has run by the time raise returns, so the flag can be checked right after it.
    // The old handler is put back while the node still exists.
    std::raise(SIGUSR1);
    std::signal(SIGUSR1, previous);
    EXPECT_TRUE(node.Cancelled());
    EXPECT_THROW(node.Position(3), XException);
}

TEST(IProgress, SizeReportsSizeThenZero)
{
    std::vector<std::string> calls;
    Node node("n", calls);
    // Moves the position away from 0 first; otherwise the reset done by Size could not be seen.
    node.Inc(5);
    calls.clear();
    node.Size(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"n size 10", "n position 0"}));
    EXPECT_EQ(node.CurrentPosition(), 0u);
}

TEST(IProgress, TextsAndTimingGoToTheNearestLog)
{
    std::vector<std::string> calls;
    Node root("root", calls);
    Node child("child", calls, &root);
    MemoryLog log;
    // Only the root has a log; the child finds it through its parent.
    root.SetLog(&log);
    EXPECT_EQ(child.Log(), &log);

    // The timing line for a step is written when the next text arrives. The log therefore holds
    // step 1, the timing of step 1, then step 2, and nothing yet for the timing of step 2.
    child.TextF("step %d", 1);
    child.Text("step 2");
    // One timing line for the first step, each text at level Progress.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], std::make_pair(5, std::string("step 1")));
    EXPECT_EQ(log.lines[1].first, 3);
    // Compares from the first colon on, because the measured time in front of it differs between
    // runs.
    EXPECT_EQ(log.lines[1].second.substr(log.lines[1].second.find(':')), ": step 1");
    EXPECT_EQ(log.lines[2], std::make_pair(5, std::string("step 2")));
    // Each text gives one log update on the child and one on its parent; the timing line adds
    // none.
    EXPECT_EQ(calls, (std::vector<std::string>{"child text step 1", "child logupdate", "root logupdate",
                                               "child text step 2", "child logupdate", "root logupdate"}));

    child.LogF(8, "error %s", "x");
    EXPECT_EQ(log.lines.back(), std::make_pair(8, std::string("error x")));

    // Texts are cut at 2048 characters.
    std::string longText(3000, 'x');
    child.Text(longText.c_str());
    EXPECT_EQ(std::string(child.CurrentText()).size(), 2048u);
}

// The job bar's parent is the total bar, whose parent is this object, so a cancel here is found
// from both. Without attach the two nodes exist but the base class is not told of them.
class TwoBars : public XProgress {
public:
    explicit TwoBars(std::vector<std::string>& calls, bool attach)
        : XProgress(0), m_total("total", calls, this), m_job("job", calls, &m_total)
    {
        if (attach) {
            m_totalNode = &m_total;
            m_jobNode = &m_job;
        }
    }

private:
    Node m_total;
    Node m_job;
};

TEST(XProgress, ForwardsToTheBarsAndCancelReachesBoth)
{
    std::vector<std::string> calls;
    TwoBars bars(calls, true);
    bars.TotalSize(3);
    bars.IncTotal(1);
    bars.JobTextF("file %d", 2);
    bars.Size(7);
    bars.IncJob(2);
    bars.Tick();
    // Size(7) on the object lands on the job bar and gives position 0 twice before IncJob(2) moves
    // it to 2. Tick reaches the job bar alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"total size 3", "total position 0", "total position 1",
                                               "job text file 2", "job size 7", "job position 0",
                                               "job position 0", "job position 2", "job tick"}));
    bars.Cancel();
    EXPECT_THROW(bars.IncJob(1), XException);
    EXPECT_THROW(bars.IncTotal(1), XException);
}

// With no bars attached, only JobText falls back to the log. The formatted job text, the total
// text and the position leave no trace there.
TEST(XProgress, JobTextWithoutABarGoesToTheLog)
{
    std::vector<std::string> calls;
    TwoBars bars(calls, false);
    bars.JobText("nowhere");  // no log: nothing happens
    MemoryLog log;
    bars.SetLog(&log);
    bars.JobText("logged");
    bars.JobTextF("dropped %d", 1);
    bars.IncJob(1);
    bars.TotalText("dropped");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], std::make_pair(5, std::string("logged")));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
