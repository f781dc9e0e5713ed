// Test-only helpers for the tests that run the program Tarsel of this build
// as a process: where the program is, and running a program with its
// output caught in a file. The test targets get the program's path as
// TARSEL_PROGRAM (and build it first); see connect/cmd/CMakeLists.txt.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// The program Tarsel of this build; empty when this test program was built
// without it.
inline std::string TarselProgram()
{
#ifdef TARSEL_PROGRAM
    return TARSEL_PROGRAM;
#else
    return std::string();
#endif
}

// The texts as a null-terminated vector of C strings (for exec and spawn),
// valid while the texts are.
inline std::vector<char*> CStringVector(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Runs the program args[0] with args as its argument vector and env
// ("NAME=value" entries) as its whole environment, its standard output and
// error both written to outFile (made anew), and waits for it. Returns its
// exit status, -1 when it did not start or did not exit; spawnError gets
// posix_spawn's result (0 when it started).
inline int RunProgram(std::vector<std::string> args, std::vector<std::string> env, std::string const& outFile,
                      int* spawnError = nullptr)
{
    std::vector<char*> argv = CStringVector(args);
    std::vector<char*> envp = CStringVector(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int const spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != nullptr)
        *spawnError = spawned;
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
