// Helpers shared by the benchmark programs: the clock they time with and the
// log they hand to the code under measure.
#pragma once

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>

#include "ilog.h"
#include "xcapturelog.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Seconds from since until now.
inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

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

}  // namespace bench
