// Helpers shared by the benchmark programs: the clock they time with and the
// log and progress they hand to the code under measure.
#pragma once

#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>

#include "ilog.h"
#include "iprogress.h"
#include "xcapturelog.h"
#include "xprogress.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Seconds from since until now.
inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Milliseconds that step takes.
inline double Ms(std::function<void()> const& step)
{
    auto const start = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Counts every message (count) and the errors, level kError and up (errors,
// the first one's text in firstError); prints the messages from level
// printFrom up to stderr, none unless asked. Keeps no lines.
class Log : public XCaptureLog {
public:
    explicit Log(int printFrom = INT_MAX) : m_printFrom(printFrom) {}

    void Write(int level, char const* text) override
    {
        ++count;
        if (level >= kError && errors++ == 0)
            firstError = text;
        if (level >= m_printFrom)
            std::fprintf(stderr, "%s\n", text);
    }

    int count = 0;
    int errors = 0;
    std::string firstError;

private:
    int m_printFrom;
};

// A bar that shows nothing; a bench derives from it to watch what it needs.
class QuietBar : public IProgress {
public:
    explicit QuietBar(IProgress* parent) : IProgress(parent) {}

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

// A progress with a total and a job bar of the given kinds, which it owns.
template <class TotalBar = QuietBar, class JobBar = QuietBar>
class Progress : public XProgress {
public:
    Progress() : XProgress(0), total(this), job(&total)
    {
        m_totalNode = &total;
        m_jobNode = &job;
    }
    TotalBar total;
    JobBar job;
};

}  // namespace bench
