#include "xvolume.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "xexception.h"
#include "xmounts.h"

namespace {

// The mount entry a reference names, or null.
bool EntryFor(int16_t reference, std::vector<XMountEntry> const& mounts, XMountEntry& entry) {
    if (reference <= 0 || static_cast<size_t>(reference) > mounts.size()) return false;
    entry = mounts[static_cast<size_t>(reference) - 1];
    return true;
}

void SplitBytes(uint64_t bytes, uint32_t& low, uint32_t& high) {
    low = static_cast<uint32_t>(bytes & 0xFFFFFFFFu);
    high = static_cast<uint32_t>(bytes >> 32);
}

// A count of bytes in its 32-bit form: 0xFFFFFFFF when it does not fit.
uint32_t Clamp32(uint64_t bytes) { return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes); }

// Free and total bytes of the volume mounted at root.
XMountStats StatsOf(XString const& root) {
    XMountStats stats;
    int status = XMountsStat(root.Get(), stats);
    if (status != 0) XException::ThrowFHelper(status, "Error getting volume size.");
    return stats;
}

std::string LastComponent(std::string const& mountPoint) {
    std::string path = mountPoint;
    while (!path.empty() && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

XVolume::XVolume() : m_reference(0), m_rootPath("/") { Resolve(XString("/")); }

XVolume::XVolume(XFileSpec const& path) : m_reference(0), m_rootPath("/") { Spec(path); }

XVolume::XVolume(int16_t reference) : m_reference(0), m_rootPath("/") {
    if (reference == 0) {
        Resolve(XString("/"));
        return;
    }
    XMountEntry entry;
    if (!EntryFor(reference, XMountsRead(), entry)) XException::ThrowFHelper(ENOENT, "Error getting volume name");
    m_reference = reference;
    m_rootPath = entry.mountPoint.c_str();
}

XVolume::XVolume(XVolume const& other) : m_reference(other.m_reference), m_rootPath(other.m_rootPath) {}

XVolume& XVolume::operator=(XVolume const& other) {
    m_reference = other.m_reference;
    m_rootPath = other.m_rootPath;
    return *this;
}

bool XVolume::operator==(XVolume const& other) const {
    return m_reference == other.m_reference && m_rootPath == other.m_rootPath;
}

XFileSpec XVolume::Spec() const { return XFileSpec(m_rootPath.Get()); }

void XVolume::Spec(XFileSpec const& path) { Resolve(XString(path.VolumeSpec().Path())); }

// Root path := the given text; reference := the mount entry mounted there
// (the last one on that point), 0 when none.
void XVolume::Resolve(XString const& rootPath) {
    m_rootPath = rootPath;
    if (m_rootPath.Length() == 0 || *m_rootPath[m_rootPath.Length() - 1] != '/') m_rootPath += "/";
    m_reference = 0;
    std::vector<XMountEntry> mounts = XMountsRead();
    for (size_t i = 0; i < mounts.size(); ++i)
        if (mounts[i].mountPoint == m_rootPath.Get()) m_reference = static_cast<int16_t>(i + 1);
}

bool XVolume::Exists() const {
    XMountEntry entry;
    if (!EntryFor(m_reference, XMountsRead(), entry) || !(m_rootPath == entry.mountPoint.c_str())) return false;
    XMountStats stats;
    return XMountsStat(entry.mountPoint, stats) == 0;
}

void XVolume::Free(uint32_t& low, uint32_t& high) const {
    low = high = 0;
    SplitBytes(StatsOf(m_rootPath).freeBytes, low, high);
}

uint32_t XVolume::Free() const { return Clamp32(StatsOf(m_rootPath).freeBytes); }

void XVolume::Size(uint32_t& low, uint32_t& high) const {
    low = high = 0;
    SplitBytes(StatsOf(m_rootPath).totalBytes, low, high);
}

uint32_t XVolume::Size() const { return Clamp32(StatsOf(m_rootPath).totalBytes); }

int XVolume::Type() const {
    XMountEntry entry;
    if (!EntryFor(m_reference, XMountsRead(), entry) || !XMountsIsFAT(entry)) return kKindOther;
    std::string music = entry.mountPoint + "iPodControl";
    struct stat st;
    if (stat(music.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kKindOther;
    return kKindCard;
}

XString XVolume::Label() const {
    if (m_reference == 0 || !Exists()) return XString();
    return XString(LastComponent(m_rootPath.Get()).c_str());
}

void XVolume::Label(XString const&) {
    if (!Exists()) XException::ThrowFHelper(ENOENT, "Can't get volume root.");
    // Mount points are named by the system; a volume can't rename itself here.
    XException::ThrowFHelper(ENOTSUP, "Can't rename volume.");
}

bool XVolume::IsWriteable(bool answerIfUnknown) const {
    if (!Exists()) return !answerIfUnknown;
    // Other programs may test the same volume at once: the file is opened
    // without truncating one that another test made, and a file that another
    // test deleted first still counts as written.
    std::string test = std::string(m_rootPath.Get()) + "XVOLWRIT.TST";
    int fd = open(test.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A root folder that only denies this user (the root file system's "/")
        // says nothing about the volume: then only a read-only mount counts.
        if (errno == EACCES || errno == EPERM) {
            XMountStats stats;
            return XMountsStat(m_rootPath.Get(), stats) == 0 && !stats.readOnly;
        }
        return false;
    }
    bool closed = close(fd) == 0;
    bool deleted = unlink(test.c_str()) == 0 || errno == ENOENT;
    return closed && deleted;
}

XString XVolume::ToPersistent() const { return m_rootPath; }

void XVolume::FromPersistent(XString const& text) {
    if (text.StrChr('/') == nullptr) {
        // A volume name: the mounted volume whose label it is.
        XVector volumes(5, nullptr);
        Enumerate(volumes, 0);
        XVolume* found = FindByLabel(volumes, text);
        if (found != nullptr) *this = *found;
        ClearVolumeArray(volumes);
        if (found == nullptr) Resolve(XString("/"));
        return;
    }
    Resolve(text);
    if (!Exists()) Resolve(XString("/"));
}

void XVolume::Enumerate(XVector& volumes, int) {
    std::vector<XMountEntry> mounts = XMountsRead();
    for (XMountEntry const& entry : mounts) {
        if (XMountsIsVirtual(entry)) continue;
        XVolume* volume = new XVolume(XFileSpec(entry.mountPoint.c_str()));
        bool known = false;
        XVector::Iterator it(volumes);
        while (XVolume* other = static_cast<XVolume*>(it.Next()))
            if (*other == *volume) known = true;
        if (known)
            delete volume;
        else
            volumes.Append(volume);
    }
}

XVolume* XVolume::FindByLabel(XVector const& volumes, XString const& label) {
    XVector::Iterator it(volumes);
    while (XVolume* volume = static_cast<XVolume*>(it.Next()))
        if (volume->Label() == label) return volume;
    return nullptr;
}

void XVolume::ClearVolumeArray(XVector& volumes) {
    XVector::Iterator it(volumes);
    while (XVolume* volume = static_cast<XVolume*>(it.Next())) delete volume;
    volumes.RemoveAll();
}
