#pragma once
// The mounted file systems of the machine, read from the kernel's mount table
// ("/proc/self/mounts"), and their sizes (statvfs). A volume is the mount
// point that holds a path; "/" is the root file system. Tests replace the
// mount table and the size query with an XMountSource of their own.
// Everything returned is a value owned by the caller.

#include <cstdint>
#include <string>
#include <vector>

struct XMountEntry {
  std::string device;      // the mounted device or source
  std::string mountPoint;  // absolute path of the mount point, always ending in "/"
  std::string fsType;      // file-system type as the kernel names it ("ext4", "vfat", ...)
};

struct XMountStats {
  uint64_t freeBytes = 0;   // bytes available to this (unprivileged) user
  uint64_t totalBytes = 0;  // size of the file system
  bool readOnly = false;    // mounted read-only
};

// Where the mount table and the size figures come from.
class XMountSource {
 public:
  virtual ~XMountSource() {}
  // The mount table in the kernel's text form (one mount per line:
  // device, mount point, type, options, two numbers; spaces escaped as \040).
  virtual std::string Table() const = 0;
  // Size figures of a mounted file system; 0 on success, else an errno value.
  virtual int Stat(std::string const& mountPoint, XMountStats& stats) const = 0;
};

// Parses the kernel's text form of the mount table; lines that do not hold
// at least three fields are skipped. Mount points get a trailing "/".
std::vector<XMountEntry> XMountsParse(std::string const& table);

// The mount table of the current source.
std::vector<XMountEntry> XMountsRead();

// Index (0-based) of the entry whose mount point holds the path: the longest
// mount point that is a leading run of whole path components; -1 when none
// holds it (only when the table lacks "/"). A later entry mounted on the same
// point wins, as the kernel's last mount hides earlier ones.
int XMountsFind(std::vector<XMountEntry> const& mounts, std::string const& path);

// Size figures of a mount point through the current source; 0 or an errno value.
int XMountsStat(std::string const& mountPoint, XMountStats& stats);

// True for the kernel's virtual file systems (proc, sysfs, cgroup, ...), which
// are no volumes.
bool XMountsIsVirtual(XMountEntry const& entry);

// True for the FAT family (vfat, msdos, exfat, ...), the formats of memory cards.
bool XMountsIsFAT(XMountEntry const& entry);

// Replaces the source (null restores the machine's own). The source stays
// owned by the caller and must outlive its use.
void XMountsSetSource(XMountSource const* source);
