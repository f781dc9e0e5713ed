/*
 * Mount data comes from a replaceable source: its table text is parsed into entries, a path is
 * matched against their mount points, and the sizes are asked for by mount point. Parsing ends
 * each mount point with a slash, and the search depends on that to compare whole path components.
 */
#include "xmounts.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/statvfs.h>

namespace {

class SystemMountSource : public XMountSource {
 public:
  std::string Table() const override {
    std::ifstream in("/proc/self/mounts");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int Stat(std::string const& mountPoint, XMountStats& stats) const override {
    struct statvfs vfs;
    // The fallback to EIO keeps a failure from being returned as 0, which means success.
    if (statvfs(mountPoint.c_str(), &vfs) != 0) return errno != 0 ? errno : EIO;
    // Blocks are counted in units of f_frsize; widening before the multiplication keeps large file
    // systems from overflowing where the fields are 32 bits wide.
    stats.freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    stats.totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    stats.readOnly = (vfs.f_flag & ST_RDONLY) != 0;
    return 0;
  }
};

SystemMountSource s_system;
// Not null at any time, since XMountsSetSource puts the system source in place of null.
XMountSource const* s_source = &s_system;

// Undoes the kernel's octal escapes (\040 space, \011 tab, \012 newline, \134 backslash).
std::string Unescape(std::string const& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Needs three digits after the backslash, the first at most 3 so that the value fits a byte:
    // \040 gives 0*64 + 4*8 + 0 = 32, a space. Anything else is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

std::vector<XMountEntry> XMountsParse(std::string const& table) {
  std::vector<XMountEntry> mounts;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    // Splitting at blanks works because blanks inside names are still escaped here; unescaping has
    // to come after it.
    if (!(fields >> device >> point >> type)) continue;
    XMountEntry entry;
    entry.device = Unescape(device);
    entry.mountPoint = Unescape(point);
    entry.fsType = type;
    if (entry.mountPoint.empty() || entry.mountPoint[0] != '/') continue;
    if (entry.mountPoint.back() != '/') entry.mountPoint += '/';
    mounts.push_back(entry);
  }
  return mounts;
}

std::vector<XMountEntry> XMountsRead() { return XMountsParse(s_source->Table()); }

int XMountsFind(std::vector<XMountEntry> const& mounts, std::string const& path) {
  std::string full = path;
  // With the added slash a mount point's own path matches too: "/mnt" becomes "/mnt/".
  // "/media/user/MYX/" still does not start with "/media/user/MY/".
  if (full.empty() || full.back() != '/') full += '/';
  int best = -1;
  size_t bestLen = 0;
  for (size_t i = 0; i < mounts.size(); ++i) {
    std::string const& point = mounts[i].mountPoint;
    if (full.compare(0, point.size(), point) != 0) continue;
    // The equal case lets a later mount on the same point replace an earlier one.
    if (best < 0 || point.size() >= bestLen) {
      best = static_cast<int>(i);
      bestLen = point.size();
    }
  }
  return best;
}

int XMountsStat(std::string const& mountPoint, XMountStats& stats) {
  // Clears figures from an earlier call, so they cannot pass for the result of a failed query.
  stats = XMountStats();
  return s_source->Stat(mountPoint, stats);
}

bool XMountsIsVirtual(XMountEntry const& entry) {
  // Types are compared as whole, case-sensitive names; one that is not listed counts as a real
  // volume.
  static char const* const kVirtual[] = {
      "proc",     "sysfs",  "devtmpfs",   "devpts",    "tmpfs",     "cgroup",    "cgroup2",
      "securityfs", "pstore", "bpf",      "debugfs",   "tracefs",   "mqueue",    "hugetlbfs",
      "configfs", "fusectl", "binfmt_misc", "autofs",  "rpc_pipefs", "nsfs",     "efivarfs",
      "ramfs",    "selinuxfs", "sockfs",  "pipefs",    "devfs"};
  for (char const* type : kVirtual)
    if (entry.fsType == type) return true;
  return false;
}

bool XMountsIsFAT(XMountEntry const& entry) {
  static char const* const kFAT[] = {"vfat", "msdos", "fat", "exfat", "umsdos"};
  for (char const* type : kFAT)
    if (entry.fsType == type) return true;
  return false;
}

void XMountsSetSource(XMountSource const* source) { s_source = source != nullptr ? source : &s_system; }
