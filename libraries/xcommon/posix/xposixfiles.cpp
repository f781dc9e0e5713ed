/*
 * Turns path texts into POSIX and std::filesystem calls and hands failures back as error numbers,
 * holding no state between calls. Every public function first passes its path through Bare, so a
 * trailing "/" cannot change which item is meant. KindOf steers the choices in Copy, CreateFolder
 * and SyncFolder, and SyncFolder also builds on List and Sync.
 */
#include "xposixfiles.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Seconds from 1 January 1904 to 1 January 1970: 66 years, 17 of them leap.
constexpr int64_t kSeconds1904To1970 = 2082844800;

int ErrorOf(std::error_code const& ec)
{
    return ec ? (ec.value() != 0 ? ec.value() : EIO) : 0;
}

// Must run before any other library call can change errno. EIO stands in for a zero errno, so a
// failure is not returned as success.
int LastError()
{
    return errno != 0 ? errno : EIO;
}

}  // namespace

// A lone "/" survives because the loop stops at one character: "a//" becomes "a" and "//" becomes
// "/". Null becomes an empty text.
std::string XPosixFiles::Bare(char const* path)
{
    std::string p(path != nullptr ? path : "");
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

XPosixFiles::Kind XPosixFiles::KindOf(char const* path, bool follow)
{
    if (path == nullptr || *path == 0)
        return kMissing;
    std::string p = Bare(path);
    struct stat st;
    int rc = follow ? stat(p.c_str(), &st) : lstat(p.c_str(), &st);
    // Any stat failure counts as missing, including a parent folder that may not be searched.
    if (rc != 0)
        return kMissing;
    if (S_ISLNK(st.st_mode))
        return kLink;
    if (S_ISDIR(st.st_mode))
        return kFolder;
    return kFile;
}

int XPosixFiles::ModTime1904(char const* path, uint32_t& seconds)
{
    struct stat st;
    if (stat(Bare(path).c_str(), &st) != 0)
        return LastError();
    struct tm local;
    time_t t = st.st_mtime;
    if (localtime_r(&t, &local) == nullptr)
        return LastError();
    // The sum is made in 64 bits and then cut to 32. For a zone one hour ahead, a file stamped 0
    // gives 0 + 3600 + 2082844800 = 2082848400.
    int64_t s = static_cast<int64_t>(st.st_mtime) + local.tm_gmtoff + kSeconds1904To1970;
    seconds = static_cast<uint32_t>(s);
    return 0;
}

int XPosixFiles::Size(char const* path, uint32_t& low, uint32_t& high)
{
    struct stat st;
    if (stat(Bare(path).c_str(), &st) != 0)
        return LastError();
    // A size of 5368709120 bytes (5 GiB) splits into high 1 and low 1073741824.
    uint64_t n = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    low = static_cast<uint32_t>(n);
    high = static_cast<uint32_t>(n >> 32);
    return 0;
}

int XPosixFiles::CreateFile(char const* path)
{
    int fd = open(Bare(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return LastError();
    close(fd);
    return 0;
}

int XPosixFiles::CreateFolder(char const* path)
{
    std::string p = Bare(path);
    if (mkdir(p.c_str(), 0777) == 0)
        return 0;
    // Saved first, because the stat inside KindOf can overwrite errno. A link to a folder passes
    // as an existing folder.
    int err = LastError();
    if (err == EEXIST && KindOf(p.c_str(), true) == kFolder)
        return 0;
    return err;
}

int XPosixFiles::Delete(char const* path)
{
    // remove_all works on the link itself (symlink_status), never on what
    // it points to; Bare() drops a trailing "/" that would resolve a link.
    std::error_code ec;
    fs::remove_all(fs::path(Bare(path)), ec);
    return ErrorOf(ec);
}

int XPosixFiles::SyncFolder(char const* folder)
{
    std::string const base = Bare(folder);
    std::vector<Entry> entries;
    // A failed listing does not stop the work: the entries read so far and the folder are still
    // synced, and this first error is returned.
    int first = List(base.c_str(), entries);
    for (Entry const& entry : entries) {
        std::string const path = base + "/" + entry.name;
        if (entry.folder || KindOf(path.c_str(), false) != kFile)
            continue;
        int err = Sync(path.c_str());
        if (first == 0)
            first = err;
    }
    int err = Sync(base.c_str());
    return first != 0 ? first : err;
}

int XPosixFiles::Sync(char const* path)
{
    int fd = open(Bare(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    int err = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return err;
}

int XPosixFiles::Copy(char const* from, char const* to, bool keepLinks)
{
    std::error_code ec;
    fs::path src(Bare(from));
    fs::path dst(Bare(to));
    if (keepLinks && KindOf(src.c_str(), false) == kLink) {
        // copy_symlink does not overwrite, so the destination goes first. A missing destination is
        // no error here, but a folder with contents is.
        fs::remove(dst, ec);
        if (ec)
            return ErrorOf(ec);
        fs::copy_symlink(src, dst, ec);
        return ErrorOf(ec);
    }
    // A link at the destination is replaced, not written through.
    if (KindOf(dst.c_str(), false) == kLink) {
        fs::remove(dst, ec);
        if (ec)
            return ErrorOf(ec);
    }
    fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec);
    return ErrorOf(ec);
}

int XPosixFiles::Rename(char const* from, char const* to)
{
    if (rename(Bare(from).c_str(), Bare(to).c_str()) != 0)
        return LastError();
    return 0;
}

int XPosixFiles::List(char const* folder, std::vector<Entry>& entries)
{
    entries.clear();
    std::string base = Bare(folder);
    DIR* dir = opendir(base.c_str());
    if (dir == nullptr)
        return LastError();
    // opendir fails on an empty path, so base has at least one character here.
    if (base.back() != '/')
        base += '/';
    // readdir returns null both at the end and on failure; only a zeroed errno tells them apart,
    // so it is reset after each stored entry too.
    errno = 0;
    while (dirent* d = readdir(dir)) {
        std::string name(d->d_name);
        if (name == "." || name == "..")
            continue;
        bool isFolder = false;
        if (d->d_type == DT_DIR) {
            isFolder = true;
        } else if (d->d_type == DT_UNKNOWN) {
            // Some file systems give no type, so it is asked for with lstat, which keeps a link to
            // a folder from counting as one.
            struct stat st;
            isFolder = lstat((base + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(Entry{name, isFolder});
        errno = 0;
    }
    int err = errno;
    closedir(dir);
    if (err != 0)
        return err;
    // std::string compares as unsigned bytes.
    std::sort(entries.begin(), entries.end(),
              [](Entry const& a, Entry const& b) { return a.name < b.name; });
    return 0;
}

int XPosixFiles::Locked(char const* path, bool& locked)
{
    std::string p = Bare(path);
    struct stat st;
    if (stat(p.c_str(), &st) != 0)
        return LastError();
    // access() reports a read-only mount (EROFS) and an immutable file
    // (EPERM) even for the superuser.
    locked = access(p.c_str(), W_OK) != 0;
    return 0;
}
