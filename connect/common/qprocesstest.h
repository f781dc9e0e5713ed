// StdoutSnapshots: runs steps in a child process whose standard output is a
// fully buffered file and returns what that file held after each step, so a
// test sees which lines were flushed at once. Header-only; used by the
// *_test.cpp files only.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "xtestfolder.h"

inline std::vector<std::string> StdoutSnapshots(std::vector<std::function<void()>> const& steps)
{
    XTestFolder folder("qvstdout");
    std::string const out = folder.File("out");
    std::string const sizes = folder.File("sizes");
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (freopen(out.c_str(), "w", stdout) == nullptr) _exit(2);
        static char buffer[1 << 16];
        setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
        FILE* record = fopen(sizes.c_str(), "w");
        if (record == nullptr) _exit(2);
        for (auto const& step : steps) {
            step();
            fprintf(record, "%zu\n", XTestReadFile(out).size());
        }
        fclose(record);
        fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::string> result;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    std::string const text = XTestReadFile(out);
    FILE* record = fopen(sizes.c_str(), "r");
    size_t size = 0;
    while (record != nullptr && fscanf(record, "%zu", &size) == 1)
        result.push_back(text.substr(0, size));
    if (record != nullptr)
        fclose(record);
    return result;
}
