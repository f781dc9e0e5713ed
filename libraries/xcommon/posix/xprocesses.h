#pragma once
// The running processes of the machine, read from "/proc", and the rule that
// tells whether one of them runs a given program. Everything returned is a
// value owned by the caller.

#include <string>
#include <sys/types.h>
#include <vector>

struct XProcessInfo {
  pid_t pid = 0;
  std::string comm;               // the kernel's command name (at most 15 characters)
  char state = '?';               // the kernel's state letter ('R', 'S', 'Z', ...)
  uid_t uid = 0;                  // the user that owns the process
  std::string exe;                // the executable's path; empty when not readable
  std::vector<std::string> argv;  // the first two arguments of the command line
};

// Every process listed under the given proc folder (normally "/proc").
std::vector<XProcessInfo> XProcessesList(std::string const& procRoot = "/proc");

// Whether a process runs the program at the given absolute path for the given
// user: the process belongs to that user and is alive (not a zombie); its
// command name is the program's whole file name, or the kernel's 15-character
// form of it; and its executable is the program, or (for a script started
// through its interpreter) its first or second argument names the program.
// A program name that is only the start of the command name, or a command
// name that is only the start of the program name (shorter than 15
// characters), does not match.
bool XProcessRuns(XProcessInfo const& process, std::string const& programPath, uid_t uid);

// Identifiers of this user's processes that run the program, in ascending order.
std::vector<pid_t> XProcessesFind(std::string const& programPath);
