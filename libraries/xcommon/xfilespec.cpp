// The desktop build of XFileSpec over XPosixFiles, XPosixFolders and
// XPosixSpawn: the path rules that differ from the handheld's, and every
// operation that asks the system. The shared path logic is in
// xfilespecportable.cpp.

#include "xfilespec.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "iprogress.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xfile.h"
#include "xfileiterate.h"
#include "xmounts.h"
#include "xposixfiles.h"
#include "xposixfolders.h"
#include "xposixspawn.h"

namespace {

uint32_t Len(char const* text)
{
    return text != nullptr ? static_cast<uint32_t>(strlen(text)) : 0;
}

// An error number for a path the system cannot resolve.
int MissingError()
{
    return errno != 0 ? errno : ENOENT;
}

}  // namespace

// ---------------------------------------------------------------------------
// The path rules of this build

void XFileSpec::Path(char const* text)
{
    if (text == nullptr) {
        MakeNull();
        return;
    }
    uint32_t length = Len(text);
    // Checked before anything is copied: a too-long path from a switch or a
    // setting would otherwise overrun the buffer.
    if (length > kMaxPath)
        ThrowTooLong(length);
    if (text[0] == '.')
        XException::ThrowFHelper(0, "No support for relative paths: %s", text);
    SetPath(text, length);
}

void XFileSpec::FileName(char const* name)
{
    std::string copy(name != nullptr ? name : "");  // name may point into m_path
    uint32_t nameLength = static_cast<uint32_t>(copy.size());
    char* slash = strrchr(m_path, '/');
    // k = where the name starts; the name may take kMaxPath - k characters.
    uint32_t k = slash != nullptr ? static_cast<uint32_t>(slash - m_path) + 1 : Len(m_path) + 1;
    if (k > kMaxPath || nameLength > kMaxPath - k)
        XException::ThrowFHelper(0, "Appended length (%u) would make path length exceed maximum %u.",
                                 nameLength, k > kMaxPath ? 0u : kMaxPath - k);
    if (slash == nullptr) {
        uint32_t n = Len(m_path);
        m_path[n] = '/';
    }
    memcpy(m_path + k, copy.c_str(), nameLength + 1);
    FindFileName();
}

// Removes the last character (a folder's separator or the last character of
// a file name) and cuts after the last remaining "/". Without one the path
// keeps all but its last character and the result is false; "/" becomes the
// null spec.
bool XFileSpec::ParentFolder()
{
    uint32_t n = Len(m_path);
    if (n == 0)
        return false;
    m_path[n - 1] = 0;
    char* slash = strrchr(m_path, '/');
    if (slash == nullptr) {
        FindFileName();
        return false;
    }
    slash[1] = 0;
    m_fileName = nullptr;
    return true;
}

XFileSpec XFileSpec::Folder() const
{
    XFileSpec folder(m_type, m_creator);
    if (m_fileName != nullptr) {
        if (m_fileName != m_path)
            folder.SetPath(m_path, static_cast<uint32_t>(m_fileName - m_path));
    } else if (m_path[0] != 0) {
        folder = *this;
        if (!folder.ParentFolder())
            folder.MakeNull();
    }
    return folder;
}

// ---------------------------------------------------------------------------
// The clock and names

void XFileSpec::LocalNow(std::tm& local)
{
    time_t now = time(nullptr);
    localtime_r(&now, &local);
}

bool XFileSpec::PathIsFolder(char const* path)
{
    return XPosixFiles::KindOf(path, true) == XPosixFiles::kFolder;
}

// No character is invalid in a file name here.
bool XFileSpec::NameCharsValid(char const*)
{
    return true;
}

void XFileSpec::ForceValidNameChars(char*, char) {}

// ---------------------------------------------------------------------------
// Files and folders on disk

bool XFileSpec::ExistsOnSystem() const
{
    XPosixFiles::Kind kind = XPosixFiles::KindOf(m_path, true);
    if (m_fileName == nullptr)
        return kind == XPosixFiles::kFolder;
    return kind != XPosixFiles::kMissing;
}

void XFileSpec::Create()
{
    if (Exists())
        return;
    XFileSpec parent(*this);
    bool hasParent = parent.ParentFolder();
    if (m_fileName == nullptr) {
        if (!parent.Exists()) {
            if (!hasParent || parent.IsNull())
                XException::ThrowFHelper(0, "Error creating folder, volume does not exist: %s", m_path);
            parent.Create();
        }
    } else if (!hasParent || !parent.Exists()) {
        errno = ENOENT;
        XException::ThrowFHelper(ENOENT, "ToFSRef:FSPathMakeRef error %s", parent.Path());
    }
    int err = m_fileName == nullptr ? XPosixFiles::CreateFolder(m_path) : XPosixFiles::CreateFile(m_path);
    if (err != 0)
        XException::ThrowFHelper(err, "Error creating spec: %s", m_path);
}

void XFileSpec::Delete(IProgress*)
{
    // A link (even a dangling one) is removed itself, never its target.
    if (m_path[0] == 0 || XPosixFiles::KindOf(m_path, false) == XPosixFiles::kMissing)
        return;
    int err = XPosixFiles::Delete(m_path);
    if (err != 0)
        XException::ThrowFHelper(err, "Could not delete spec: %s", m_path);
}

// Copies this file into the destination's folder under this file's name.
static void CopyInto(XFileSpec const& source, XFileSpec const& destination, bool keepLinks)
{
    if (source.FileName() == nullptr || XPosixFiles::KindOf(source.Path(), keepLinks) == XPosixFiles::kMissing) {
        int err = source.FileName() == nullptr ? EISDIR : MissingError();
        XException::ThrowFHelper(err, "ToFSRef:FSPathMakeRef error %s", source.Path());
    }
    XFileSpec target(destination.Folder());
    if (destination.FileName() == nullptr)
        target = destination;
    if (!XFileSpec::PathIsFolder(target.Path()))
        XException::ThrowFHelper(ENOENT, "ToFSRef:FSPathMakeRef error %s", target.Path());
    target.FileName(source.FileName());
    int err = XPosixFiles::Copy(source.Path(), target.Path(), keepLinks);
    if (err != 0)
        XException::ThrowFHelper(err, "Error copying %s to %s", source.Path(), destination.Path());
}

void XFileSpec::CopyTo(XFileSpec const& destination) const
{
    CopyInto(*this, destination, false);
}

void XFileSpec::MoveToFolder(XFileSpec const& folder)
{
    XFileSpec target(folder);
    target.FileName(m_fileName);
    // Moving a file into the folder that holds it would delete it first.
    if (strcmp(target.m_path, m_path) == 0)
        return;
    if (target.Exists())
        target.Delete(nullptr);
    CopyTo(target);
    Delete(nullptr);
    *this = XFileSpec(target, kAnyCode, kAnyCode);
}

void XFileSpec::FolderCopy(XFileSpec const& destination, bool recurse, char const* mask,
                           IProgress* progress, bool verify) const
{
    XFileIterate it(*this, XString(mask != nullptr ? mask : "*.*"), 17);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        if (entry.FileName() != nullptr) {
            // Links are copied as links: a copy never reaches outside the tree.
            CopyInto(entry, destination, true);
            if (verify) {
                XFileSpec copy(destination);
                copy.FileName(entry.FileName());
                if (XPosixFiles::KindOf(copy.Path(), false) == XPosixFiles::kMissing)
                    XException::ThrowFHelper(0, "Failed to create file in CopyFolder.");
            }
            if (progress != nullptr)
                progress->Inc(1);
        } else if (recurse) {
            XFileSpec sub(destination);
            sub.AppendFolder(entry.FolderName());
            sub.Create();
            if (verify && !sub.Exists())
                XException::ThrowFHelper(0, "Failed to create sub-folder in CopyFolder.");
            entry.FolderCopy(sub, recurse, mask, progress, false);
        }
    }
}

void XFileSpec::Rename(char const* name)
{
    if (m_fileName == nullptr)
        return;
    if (XPosixFiles::KindOf(m_path, false) == XPosixFiles::kMissing)
        XException::ThrowFHelper(MissingError(), "ToFSRef:FSPathMakeRef error %s", m_path);
    XFileSpec target(*this);
    target.FileName(name);
    int err = 0;
    // Renaming never replaces another file: the other name must be free.
    if (strcmp(target.m_path, m_path) != 0 && XPosixFiles::KindOf(target.m_path, false) != XPosixFiles::kMissing)
        err = EEXIST;
    else
        err = XPosixFiles::Rename(m_path, target.m_path);
    if (err != 0)
        XException::ThrowFHelper(err, "Could not rename file: '%s' to '%s'", m_path, name != nullptr ? name : "");
    FileName(name);
}

bool XFileSpec::Locked() const
{
    if (m_fileName == nullptr)
        return false;
    bool locked = false;
    if (XPosixFiles::Locked(m_path, locked) != 0)
        return false;
    return locked;
}

XDateTime XFileSpec::Modified() const
{
    if (m_path[0] == 0 || XPosixFiles::KindOf(m_path, true) == XPosixFiles::kMissing)
        return XDateTime();
    uint32_t seconds = 0;
    int err = XPosixFiles::ModTime1904(m_path, seconds);
    if (err != 0)
        XException::ThrowFHelper(err, "File error getting modification time: %s", m_path);
    return XDateTime(seconds, 0);
}

void XFileSpec::FileSize(uint32_t& low, uint32_t& high) const
{
    low = high = 0;
    if (!Exists())
        return;
    int err = XPosixFiles::Size(m_path, low, high);
    if (err != 0) {
        low = high = 0;
        XException::ThrowFHelper(err, "ToFSRef:FSPathMakeRef error %s", m_path);
    }
}

void XFileSpec::FolderSize(uint32_t& low, uint32_t& high, bool recurse, char const* mask,
                           IProgress* progress) const
{
    low = high = 0;
    if (!Exists())
        return;
    uint64_t sum = 0;
    XFileIterate it(*this, XString(mask != nullptr ? mask : "*.*"), 17);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        uint32_t l = 0, h = 0;
        if (entry.FileName() != nullptr || !recurse) {
            entry.FileSize(l, h);
            if (progress != nullptr)
                progress->Inc(1);
        } else {
            entry.FolderSize(l, h, recurse, mask, progress);
        }
        sum += (static_cast<uint64_t>(h) << 32) + l;
    }
    low = static_cast<uint32_t>(sum);
    high = static_cast<uint32_t>(sum >> 32);
}

uint32_t XFileSpec::FolderFileCount(bool recurse, char const* mask) const
{
    uint32_t count = 0;
    XFileIterate it(*this, XString(mask != nullptr ? mask : "*.*"), 17);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        if (entry.FileName() != nullptr)
            ++count;
        else if (recurse)
            count += entry.FolderFileCount(recurse, mask);
    }
    return count;
}

// ---------------------------------------------------------------------------
// Special folders and the program

void XFileSpec::MacToSpecialFolder(int16_t, uint32_t folderType)
{
    std::string path;
    int err = XPosixFolders::Special(folderType, path);
    if (err != 0)
        XException::ThrowFHelper(err, "SetToSpecialFolder Failed %s", m_path);
    path += '/';
    Path(path.c_str());
    if (!Exists())
        Create();
}

void XFileSpec::PrefsPath()
{
    MacToSpecialFolder(kUserDomain, kPreferencesFolderType);
}

void XFileSpec::DesktopPath()
{
    MacToSpecialFolder(kUserDomain, kDesktopFolderType);
}

void XFileSpec::AppDataPath(char const* subFolder)
{
    MacToSpecialFolder(kUserDomain, kAppSupportFolderType);
    if (subFolder != nullptr && *subFolder != 0)
        AppendFolder(subFolder);
}

void XFileSpec::AppName()
{
    std::string path;
    int err = XPosixFolders::Executable(path);
    if (err != 0)
        XException::ThrowFHelper(err, "AppName error");
    Path(path.c_str());
}

// A text beginning with "." is taken relative to the base's folder (or the
// program's folder): each leading "../" goes one folder up, "./" stays, and
// the rest is appended.
void XFileSpec::RelativePath(char const* text, XFileSpec const* base)
{
    if (!IsRelativePath(text)) {
        Path(text);
        return;
    }
    XFileSpec folder;
    if (base != nullptr) {
        folder = base->m_fileName != nullptr ? base->Folder() : *base;
    } else {
        folder.AppPath();
    }
    char const* rest = text;
    for (;;) {
        if (strncmp(rest, "../", 3) == 0 || strcmp(rest, "..") == 0) {
            folder.ParentFolder();
            rest += rest[2] != 0 ? 3 : 2;
        } else if (strncmp(rest, "./", 2) == 0) {
            rest += 2;
        } else if (strcmp(rest, ".") == 0) {
            rest += 1;
        } else if (rest != text && *rest == '/') {
            rest += 1;
        } else {
            break;
        }
    }
    std::string result(folder.m_path);
    result += rest;
    if (result.size() > kMaxPath)
        ThrowTooLong(static_cast<uint32_t>(result.size()));
    SetPath(result.c_str(), static_cast<uint32_t>(result.size()));
}

// The volume is the mounted file system that holds the path: the longest
// mount point of the mount table that the path lies below ("/" otherwise).
XFileSpec XFileSpec::VolumeSpec() const
{
    XFileSpec volume("/");
    if (m_path[0] != '/')
        return volume;
    std::vector<XMountEntry> mounts = XMountsRead();
    int index = XMountsFind(mounts, m_path);
    if (index >= 0) {
        std::string root = mounts[static_cast<size_t>(index)].mountPoint;
        if (root.empty() || root.back() != '/')
            root += '/';
        if (root.size() <= kMaxPath)
            volume.Path(root.c_str());
    }
    return volume;
}

void XFileSpec::ChangeVolume(XFileSpec const& volumeRoot)
{
    std::string path(volumeRoot.m_path);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += PathBeyondRootFolder(VolumeSpec());
    if (path.size() > kMaxPath)
        ThrowTooLong(static_cast<uint32_t>(path.size()));
    SetPath(path.c_str(), static_cast<uint32_t>(path.size()));
}

// A space outside double quotes ends an argument (two spaces in a row give
// an empty one); a double quote toggles quoting and stays in the text, except
// that one leading and one trailing quote of each argument are removed.
void XFileSpec::SplitArguments(char const* program, char const* arguments, std::vector<std::string>& argv)
{
    argv.clear();
    argv.push_back(program != nullptr ? program : "");
    if (arguments == nullptr || *arguments == 0)
        return;
    std::vector<std::string> raw(1);
    bool quoted = false;
    for (char const* p = arguments; *p != 0; ++p) {
        if (*p == ' ' && !quoted) {
            raw.emplace_back();
            continue;
        }
        if (*p == '"')
            quoted = !quoted;
        raw.back() += *p;
    }
    for (std::string& a : raw) {
        if (!a.empty() && a.front() == '"')
            a.erase(0, 1);
        if (!a.empty() && a.back() == '"')
            a.pop_back();
        argv.push_back(a);
    }
}

void XFileSpec::Run(char const* arguments, void*) const
{
    std::vector<std::string> argv;
    SplitArguments(m_path, arguments, argv);
    int err = XPosixSpawn::Spawn(m_path, argv, std::vector<std::string>(), nullptr);
    if (err != 0)
        XException::ThrowFHelper(err, "Error launching application. %s", m_path);
}

void XFileSpec::RunWith(XFileSpec const&, void*) const
{
    Run(static_cast<char const*>(nullptr), nullptr);
}

void XFileSpec::DeleteShortcut(XFileSpec const& shortcut)
{
    XFileSpec(shortcut).Delete(nullptr);
}
