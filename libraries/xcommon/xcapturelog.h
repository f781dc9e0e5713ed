// XCaptureLog: a log for tests that keeps every message it is given, each as
// "<level> <text>" in lines, in the order written. Formatted messages are
// cut at 511 bytes. Header-only; used by tests and, as a base, by the benchmarks.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "ilog.h"

class XCaptureLog : public ILog {
public:
    void Start() override {}
    void End() override {}
    bool Started() override { return true; }
    void Write(int level, char const* text) override { lines.push_back(std::to_string(level) + " " + text); }
    char const* WriteF(int level, char const* format, ...) override
    {
        va_list args;
        va_start(args, format);
        char const* text = WriteVA(level, format, args);
        va_end(args);
        return text;
    }
    char const* WriteVA(int level, char const* format, va_list args) override
    {
        vsnprintf(buffer, sizeof buffer, format, args);
        Write(level, buffer);
        return buffer;
    }

    // Whether one of the lines is exactly this one.
    bool Has(std::string const& line) const
    {
        for (auto const& l : lines)
            if (l == line)
                return true;
        return false;
    }

    std::vector<std::string> lines;
    char buffer[512];
};
