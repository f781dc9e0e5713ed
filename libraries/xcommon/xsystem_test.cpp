/*
 * Checks XSystem against the real machine and real processes: copies of sleep are started under
 * chosen names in a temporary folder, then looked up and stopped by path. It needs Linux, with cp
 * and /bin/sleep present.
 */
#include "xsystem.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "md5.h"
#include "xtestfolder.h"

namespace {

bool IsHexDigest(XString const& s) {
    if (s.Length() != 32) return false;
    for (uint32_t i = 0; i < 32; ++i)
        if (!isxdigit(static_cast<unsigned char>(*s[i])) || isupper(static_cast<unsigned char>(*s[i]))) return false;
    return true;
}

// A copy of sleep under the name in the folder; empty when it cannot be made.
std::string CopyOfSleep(XTestFolder const& folder, char const* name) {
    std::string path = folder.File(name);
    if (std::system(("cp /bin/sleep '" + path + "'").c_str()) != 0) return std::string();
    return path;
}

pid_t Launch(std::string const& path) {
    pid_t pid = fork();
    if (pid == 0) {
        execl(path.c_str(), path.c_str(), "30", static_cast<char*>(nullptr));
        // Reached when execl fails; _exit leaves without running the exit handlers inherited from
        // the test process.
        _exit(127);
    }
    // Until execl takes effect the child still runs the test program and cannot be found under
    // path, so the parent polls, with up to 300 waits of 10 ms. The pid is returned even when the
    // waits run out.
    for (int i = 0; i < 300 && XSystem::PID(XFileSpec(path.c_str())) != pid; ++i) usleep(10000);
    return pid;
}

}  // namespace

TEST(XSystem, IdentifiesTheMachine) {
    EXPECT_EQ(XSystem::kOSLinux, XSystem::OSType());
    EXPECT_STREQ("Linux", XSystem::OSTypeName());
    EXPECT_STREQ("Mac OSX", XSystem::OSTypeName(12));
    EXPECT_STREQ("Unknown", XSystem::OSTypeName(99));
    uint16_t probe = 1;
    EXPECT_EQ(*reinterpret_cast<unsigned char*>(&probe) == 1, XSystem::IsLittleEndian());
    EXPECT_EQ(0, XSystem::NativeOSIdentifier().StartsWith("Linux "));

    XString guid = XSystem::UserGUID("extra");
    EXPECT_TRUE(IsHexDigest(guid));
    EXPECT_TRUE(guid == XSystem::UserGUID("extra"));
    // Rebuilds the hashed text by hand, so a change in the order of its parts shows up as a
    // different digest.
    XString text = XSystem::Device();
    text += "Quorvel";
    text += "Mac";
    EXPECT_STREQ(MD5Str(text.Get()), XSystem::DeviceGUID("Quorvel").Get());
}

TEST(XSystem, FindsAndStopsOnlyTheNamedProgram) {
    XTestFolder tmp;
    std::string server = CopyOfSleep(tmp, "qvserver");
    std::string shortName = CopyOfSleep(tmp, "qv");
    // At 25 characters this exceeds the kernel's 15-character command name, which holds just
    // "a-server-with-a".
    std::string longName = CopyOfSleep(tmp, "a-server-with-a-long-name");
    ASSERT_FALSE(server.empty());

    EXPECT_EQ(0, XSystem::PID(XFileSpec(server.c_str())));
    EXPECT_TRUE(XSystem::KillProcess(XFileSpec(server.c_str())));  // nothing runs: nothing sent

    pid_t serverPid = Launch(server);
    pid_t longPid = Launch(longName);
    EXPECT_EQ(serverPid, XSystem::PID(XFileSpec(server.c_str())));
    EXPECT_EQ(longPid, XSystem::PID(XFileSpec(longName.c_str())));
    // "qv" is a prefix of "qvserver" but another program: it is not running.
    EXPECT_EQ(0, XSystem::PID(XFileSpec(shortName.c_str())));
    EXPECT_FALSE(XSystem::ProcessRunning(XFileSpec(shortName.c_str())));
    EXPECT_TRUE(XSystem::KillProcess(XFileSpec(shortName.c_str())));

    EXPECT_TRUE(XSystem::KillProcess(XFileSpec(server.c_str())));
    int status = 0;
    // Reaps the child and shows what ended it: a sleep that ran its full 30 seconds would have
    // exited normally instead.
    ASSERT_EQ(serverPid, waitpid(serverPid, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);

    // This child is still running, so it is killed and reaped before tmp removes the folder.
    kill(longPid, SIGKILL);
    waitpid(longPid, nullptr, 0);
}
