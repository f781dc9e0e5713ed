/*
 * Takes a snapshot of the process table from the proc folder and matches it against a program
 * path. XProcessesList fills one XProcessInfo per numeric folder through ReadProcess, and
 * XProcessesFind passes each to XProcessRuns with the effective user id. The result can be out of
 * date at once, since processes start and end while it is read.
 */
#include "xprocesses.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const size_t kCommLength = 15;  // TASK_COMM_LEN - 1

std::string ReadWhole(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string BaseName(std::string const& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The canonical form of a path, or the path itself when it does not resolve.
std::string Canonical(std::string const& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

bool ReadProcess(std::string const& folder, pid_t pid, XProcessInfo& info) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return false;
  info.pid = pid;
  info.uid = st.st_uid;

  // stat: "pid (comm) state ..."; comm may itself hold spaces and parentheses.
  std::string stat = ReadWhole(folder + "/stat");
  // The first "(" and the last ")" frame the name: "12 (a) b) S 1" gives comm "a) b" and state
  // 'S', two places after the last bracket.
  size_t open = stat.find('(');
  size_t close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  info.comm = stat.substr(open + 1, close - open - 1);
  info.state = close + 2 < stat.size() ? stat[close + 2] : '?';

  char target[PATH_MAX];
  // readlink adds no terminator, so the returned length sets the text. A failure leaves exe empty
  // but keeps the process.
  ssize_t n = readlink((folder + "/exe").c_str(), target, sizeof(target) - 1);
  if (n > 0) info.exe.assign(target, static_cast<size_t>(n));

  std::string cmdline = ReadWhole(folder + "/cmdline");
  size_t start = 0;
  // Arguments end in a zero byte; two are enough to see an interpreter and its script.
  while (info.argv.size() < 2 && start < cmdline.size()) {
    size_t end = cmdline.find('\0', start);
    if (end == std::string::npos) end = cmdline.size();
    info.argv.push_back(cmdline.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

}  // namespace

std::vector<XProcessInfo> XProcessesList(std::string const& procRoot) {
  std::vector<XProcessInfo> list;
  DIR* dir = opendir(procRoot.c_str());
  if (dir == nullptr) return list;
  while (struct dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long pid = strtol(entry->d_name, &end, 10);
    // Skips names that are not wholly a positive number, such as "self".
    if (end == entry->d_name || *end != '\0' || pid <= 0) continue;
    XProcessInfo info;
    if (ReadProcess(procRoot + "/" + entry->d_name, static_cast<pid_t>(pid), info)) list.push_back(info);
  }
  closedir(dir);
  std::sort(list.begin(), list.end(), [](XProcessInfo const& a, XProcessInfo const& b) { return a.pid < b.pid; });
  return list;
}

bool XProcessRuns(XProcessInfo const& process, std::string const& programPath, uid_t uid) {
  if (process.pid <= 0 || process.uid != uid) return false;
  if (process.state == 'Z' || process.state == 'X' || process.state == 'x') return false;

  std::string name = BaseName(programPath);
  if (name.empty()) return false;
  // A program called "a-rather-long-server-name" matches the comm "a-rather-long-s", its first 15
  // characters.
  bool nameMatches = process.comm == name ||
                     (name.size() > kCommLength && process.comm == name.substr(0, kCommLength));
  if (!nameMatches) return false;

  std::string program = Canonical(programPath);
  std::string exe = process.exe;
  // Linux adds this suffix once the running file is removed, so a program replaced on disk still
  // matches.
  static const std::string kDeleted = " (deleted)";
  if (exe.size() > kDeleted.size() && exe.compare(exe.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
    exe.erase(exe.size() - kDeleted.size());
  if (!exe.empty() && (exe == program || exe == programPath)) return true;
  // Only absolute arguments count, as a relative one would depend on the other process's working
  // folder.
  for (std::string const& arg : process.argv)
    if (!arg.empty() && arg[0] == '/' && (arg == programPath || Canonical(arg) == program)) return true;
  return false;
}

std::vector<pid_t> XProcessesFind(std::string const& programPath) {
  std::vector<pid_t> pids;
  uid_t me = geteuid();
  for (XProcessInfo const& process : XProcessesList())
    if (XProcessRuns(process, programPath, me)) pids.push_back(process.pid);
  return pids;
}
