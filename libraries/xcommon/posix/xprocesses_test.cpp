#include "xprocesses.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "xtestfolder.h"

namespace {

// Starts a copy of sleep under the given path; returns its pid.
pid_t StartSleeper(std::string const& path) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(path.c_str(), path.c_str(), "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the exec has happened (the command name changes).
  for (int i = 0; i < 200; ++i) {
    for (XProcessInfo const& p : XProcessesList())
      if (p.pid == pid && p.exe == path) return pid;
    usleep(10000);
  }
  return pid;
}

}  // namespace

TEST(XProcesses, MatchesWholeNamesOfOwnLiveProcesses) {
  XProcessInfo p;
  p.pid = 10;
  p.comm = "qvserver";
  p.state = 'S';
  p.uid = 1000;
  p.exe = "/opt/app/qvserver";
  EXPECT_TRUE(XProcessRuns(p, "/opt/app/qvserver", 1000));
  EXPECT_FALSE(XProcessRuns(p, "/opt/app/qv", 1000));          // a longer command name
  EXPECT_FALSE(XProcessRuns(p, "/opt/app/qvserverX", 1000));   // a shorter command name
  EXPECT_FALSE(XProcessRuns(p, "/other/qvserver", 1000));      // another program of that name
  EXPECT_FALSE(XProcessRuns(p, "/opt/app/qvserver", 1001));    // another user's process
  p.state = 'Z';
  EXPECT_FALSE(XProcessRuns(p, "/opt/app/qvserver", 1000));    // a zombie

  // The kernel keeps 15 characters of a long name.
  XProcessInfo l = p;
  l.state = 'S';
  l.comm = "Quorvel Update ";
  l.exe = "/opt/app/Quorvel Update Service";
  EXPECT_TRUE(XProcessRuns(l, "/opt/app/Quorvel Update Service", 1000));
  l.comm = "Quorvel Update";
  EXPECT_FALSE(XProcessRuns(l, "/opt/app/Quorvel Update Service", 1000));

  // A script run by its interpreter: the executable is the interpreter, the
  // program's path is an argument.
  XProcessInfo s = p;
  s.state = 'S';
  s.exe = "/usr/bin/python3";
  s.argv = {"/usr/bin/python3", "/opt/app/qvserver"};
  EXPECT_TRUE(XProcessRuns(s, "/opt/app/qvserver", 1000));
  s.argv = {"/usr/bin/python3", "qvserver"};
  EXPECT_FALSE(XProcessRuns(s, "/opt/app/qvserver", 1000));
}

TEST(XProcesses, FindsRunningProgramsAndSkipsZombies) {
  XTestFolder tmp;
  std::string longName = tmp.Path() + "/a-rather-long-server-name";
  std::string shortName = tmp.Path() + "/a-rather";
  ASSERT_EQ(0, std::system(("cp /bin/sleep '" + longName + "'").c_str()));
  ASSERT_EQ(0, std::system(("cp /bin/sleep '" + shortName + "'").c_str()));

  EXPECT_TRUE(XProcessesFind(longName).empty());
  pid_t pid = StartSleeper(longName);
  std::vector<pid_t> found = XProcessesFind(longName);
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ(pid, found[0]);
  EXPECT_TRUE(XProcessesFind(shortName).empty());

  // Killed but not yet reaped: a zombie no longer counts.
  kill(pid, SIGKILL);
  for (int i = 0; i < 200 && !XProcessesFind(longName).empty(); ++i) usleep(10000);
  EXPECT_TRUE(XProcessesFind(longName).empty());
  waitpid(pid, nullptr, 0);
}
