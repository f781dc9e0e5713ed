/*
 * Builds the null-terminated pointer arrays that posix_spawn needs and starts the child; the
 * arrays borrow the caller's strings, which must stay unchanged during the call.
 */
#include "xposixspawn.h"

#include <spawn.h>

int XPosixSpawn::Spawn(char const* path, std::vector<std::string> const& args,
                       std::vector<std::string> const& environment, pid_t* pid)
{
    // posix_spawn takes non-const pointers but does not change the texts.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string const& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string const& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn returns the error number itself, and pid is written only on success.
    int err = posix_spawn(&child, path, nullptr, nullptr, argv.data(), envp.data());
    if (err == 0 && pid != nullptr)
        *pid = child;
    return err;
}
