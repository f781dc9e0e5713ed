// XPosixSpawn: starts a program as a new process from an argument vector,
// with posix_spawn and never through a shell, so no argument text is ever
// interpreted: outside values can be passed as they are. The caller does not
// wait; the child's id is returned for callers that want to watch or stop it.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class XPosixSpawn {
public:
    // Starts path with args as its argument vector (args[0] is the
    // program's own name as it sees it) and the given environment
    // ("NAME=value" entries; empty for an empty environment). Returns 0 and
    // the process id, or the spawn error number.
    static int Spawn(char const* path, std::vector<std::string> const& args,
                     std::vector<std::string> const& environment, pid_t* pid);
};
