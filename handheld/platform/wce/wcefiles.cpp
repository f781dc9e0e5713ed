// Files, folders, searches and storage cards over the device root's host
// folders.
//
// Resolution of a device path, one component at a time:
// 1. The first component names a card when it equals a mounted card's name
//    (ASCII case ignored); the card's host folder is then the base, else the
//    device's "files/" folder.
// 2. Each further component matches the host entry of exactly that name, else
//    the first (in byte order) that differs only in ASCII case.
// 3. Every component but the last must be an existing folder (else
//    ERROR_PATH_NOT_FOUND); a symbolic link anywhere is refused, so no path
//    leaves the device root or its card's folder.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "wceinternal.h"

namespace {

// Carries out the device's file calls on the host's file system. A path call has Resolve turn the
// device path into a host path and a record of what stands there, settles the device's own
// refusals from that, and then asks the host. CreateFile puts an open descriptor behind a handle,
// and the read, write, seek, size and flush calls find it again through LiveFile. A search gathers
// its entries at the start and hands them out one by one. Serial ports branch off to their own
// functions at the top of CreateFile, ReadFile and WriteFile.
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_DISK_FULL = 112;

// Resolve's answer. When it succeeds with exists false, host is where a new entry would go, and
// the folder above it has been found. In a search the fields describe the folder searched, not the
// mask.
struct Resolved {
    std::string host;
    bool exists = false;
    bool isDir = false;
    bool isRoot = false;      // the device's "\"
    bool isCardRoot = false;  // "\<card>"
    bool readOnlyCard = false;
    bool readOnlyFile = false;  // the host file has no write bit
    std::u16string mask;        // the last component, for a search
};

// Owns the descriptor and closes it when destroyed. The rights are kept separately because a
// handle opened with neither right still has a read-only descriptor, and ReadFile must refuse it.
struct FileObject : wce::KernelObject {
    FileObject() : KernelObject(Kind::File) {}
    ~FileObject() override {
        if (fd >= 0)
            close(fd);
    }
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
};

// A snapshot taken by the first call, with next as the index of the entry to give. Later changes
// to the folder do not show in it.
struct FindObject : wce::KernelObject {
    FindObject() : KernelObject(Kind::Find) {}
    std::vector<WIN32_FIND_DATA> entries;
    size_t next = 0;
};

// Pass last as false where a missing entry means the folder above is gone, as when creating
// something. The answer is then ERROR_PATH_NOT_FOUND instead of ERROR_FILE_NOT_FOUND.
DWORD ErrorFromErrno(int e, bool last = true)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
        return ERROR_ACCESS_DENIED;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Answers false in every case, so a failing call can set the error and return in one statement, as
// bool or as BOOL.
bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

// Separators do not reach this test, since Resolve has already split the path at them.
bool BadNameChar(char16_t c, bool wildcards)
{
    if (c < 0x20)
        return true;
    if (c == u'*' || c == u'?')
        return !wildcards;
    return c == u':' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

// The host name in dir that a component names, exactly or without regard to
// ASCII case; false when there is none.
bool FindEntry(std::string const& dir, std::string const& name, std::string& actual)
{
    struct stat st;
    // lstat rather than stat, so that a symbolic link is found as itself and Resolve can refuse
    // it.
    if (lstat((dir + "/" + name).c_str(), &st) == 0) {
        actual = name;
        return true;
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return false;
    bool found = false;
    while (struct dirent* e = readdir(d)) {
        std::string candidate = e->d_name;
        // readdir promises no order, so the smallest name is kept: with "README" and "Readme" on
        // the host, "readme" finds "README" each time.
        if (wce::EqualsNoCase(candidate, name) && (!found || candidate < actual)) {
            actual = candidate;
            found = true;
        }
    }
    closedir(d);
    return found;
}

bool Resolve(WCHAR const* path, Resolved& r, bool search = false)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        return Fail(ERROR_PATH_NOT_FOUND);
    if (path == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    std::u16string text(path);
    if (text.size() > MAX_PATH)
        return Fail(ERROR_FILENAME_EXCED_RANGE);
    if (text.empty())
        return Fail(ERROR_PATH_NOT_FOUND);

    std::vector<std::u16string> parts;
    std::u16string part;
    // Runs one step past the end so that the last component is pushed too. Empty components are
    // dropped: \Temp\\a.txt gives Temp and a.txt, and a leading or trailing separator adds
    // nothing.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\\' || text[i] == u'/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += text[i];
        }
    }
    bool const endsWithSeparator = text.back() == u'\\' || text.back() == u'/';
    if (search) {
        // The mask is what follows the last separator; it may be empty.
        if (endsWithSeparator || parts.empty()) {
            r.mask.clear();
        } else {
            r.mask = parts.back();
            parts.pop_back();
        }
        for (char16_t c : r.mask)
            if (BadNameChar(c, true))
                return Fail(ERROR_INVALID_NAME);
    }
    std::vector<std::string> names;
    for (std::u16string const& p : parts) {
        // On the host these would name the folder itself or climb out of it.
        if (p == u"." || p == u"..")
            return Fail(ERROR_INVALID_NAME);
        for (char16_t c : p)
            if (BadNameChar(c, false))
                return Fail(ERROR_INVALID_NAME);
        std::string name;
        if (!wce::ToUtf8Checked(p, name))
            return Fail(ERROR_INVALID_NAME);
        // One name for each part, so names[0] and parts[0] are the same component in the card test
        // below.
        names.push_back(name);
    }

    size_t first = 0;
    r.host = device->filesFolder;
    r.isRoot = names.empty();
    if (!names.empty()) {
        // Cards are tried before the files folder, so a mounted card hides a folder of its name
        // there.
        for (wce::Card const& card : device->cards) {
            if (wce::EqualsNoCase(card.name, parts[0])) {
                r.host = card.hostFolder;
                r.readOnlyCard = card.readOnly;
                r.isCardRoot = names.size() == 1;
                first = 1;
                break;
            }
        }
    }
    // These values stand for the root and a card's root: no component is left, the loop does not
    // run and the host is not asked.
    r.exists = true;
    r.isDir = true;
    for (size_t i = first; i < names.size(); ++i) {
        bool const last = i + 1 == names.size();
        std::string actual;
        if (!FindEntry(r.host, names[i], actual)) {
            if (!last)
                return Fail(ERROR_PATH_NOT_FOUND);
            // A missing last component counts as success, so that creating calls can go on; the
            // other calls test exists themselves. A new entry gets the caller's spelling.
            r.host += "/" + names[i];
            r.exists = false;
            r.isDir = false;
            return true;
        }
        r.host += "/" + actual;
        struct stat st;
        // Fails when the entry has vanished since FindEntry saw it.
        if (lstat(r.host.c_str(), &st) != 0)
            return Fail(last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        if (S_ISLNK(st.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
        r.isDir = S_ISDIR(st.st_mode);
        if (!last && !r.isDir)
            return Fail(ERROR_PATH_NOT_FOUND);
        // Goes by the write bits alone, not by whether this process could write the file.
        r.readOnlyFile = !r.isDir && (st.st_mode & 0222) == 0;
    }
    return true;
}

// On Windows CE, TEMPORARY together with DIRECTORY is how programs tell a storage card from a
// plain folder.
DWORD AttributesOf(Resolved const& r, struct stat const& st)
{
    if (r.isCardRoot)
        return FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_ARCHIVE | ((st.st_mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : 0);
}

bool CopyName(std::u16string const& name, WCHAR* target)
{
    // The terminator needs one unit, so a name of MAX_PATH units is already too long.
    if (name.size() >= MAX_PATH)
        return false;
    std::memcpy(target, name.data(), name.size() * sizeof(WCHAR));
    target[name.size()] = 0;
    return true;
}

// '*' any run, '?' one character, ASCII case ignored; "*.*" matches all.
bool Matches(std::u16string const& mask, std::u16string const& name)
{
    if (mask == u"*.*" || mask == u"*")
        return true;
    // star remembers the last '*' and mark where its run ends in the name. On a mismatch the run
    // takes one more character and matching resumes behind the star: a*b against axbb tries the
    // runs "", "x" and "xb", and the last one succeeds.
    size_t m = 0, n = 0, star = std::u16string::npos, mark = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || wce::AsciiUpper(mask[m]) == wce::AsciiUpper(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == u'*') {
            star = m++;
            mark = n;
        } else if (star != std::u16string::npos) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end match empty runs; anything else left means the name was too short.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

bool NameOrder(WIN32_FIND_DATA const& a, WIN32_FIND_DATA const& b)
{
    std::u16string x(a.cFileName), y(b.cFileName);
    // Compares without ASCII case, then by length, then exactly. The last step sets apart names
    // that differ only in case, so the sorted order does not depend on what readdir gave first.
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        char16_t p = wce::AsciiUpper(x[i]), q = wce::AsciiUpper(y[i]);
        if (p != q)
            return p < q;
    }
    if (x.size() != y.size())
        return x.size() < y.size();
    return x < y;
}

FileObject* LiveFile(HANDLE handle)
{
    return wce::Find<FileObject>(handle, wce::KernelObject::Kind::File);
}

bool GiveNext(FindObject& search, WIN32_FIND_DATA* data)
{
    if (search.next >= search.entries.size())
        return Fail(ERROR_NO_MORE_FILES);
    *data = search.entries[search.next++];
    return true;
}

}  // namespace

// The unnamed arguments, among them the share mode, have no effect: a second open of the same file
// is not refused for sharing.
HANDLE CreateFile(WCHAR const* path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE)
{
    // Asked before Resolve, which would take a port name for a file and refuse a ':' in it.
    if (wce::IsSerialPortName(path))
        return wce::OpenSerialPort(path, access, disposition);
    Resolved r;
    if (!Resolve(path, r))
        return INVALID_HANDLE_VALUE;
    if (r.exists && r.isDir) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    bool const wantsWrite = (access & GENERIC_WRITE) != 0;
    // O_NOFOLLOW repeats Resolve's refusal of links at the moment of opening; the ELOOP it causes
    // becomes ERROR_ACCESS_DENIED.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    switch (disposition) {
    case CREATE_NEW:
        if (r.exists) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        // O_EXCL makes the open fail if the file has appeared since Resolve looked.
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        if (!wantsWrite) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        flags |= O_TRUNC;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Comes before the access tests, so opening a missing file on a read-only card reports that it
    // is missing, not that access is denied.
    if (!r.exists && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    bool const truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    // Creating counts as a change whatever the access asked for: on a read-only card, OPEN_ALWAYS
    // with GENERIC_READ opens a file that is there and is denied for one that is not.
    bool const changes = wantsWrite || !r.exists || truncates;
    if ((changes && r.readOnlyCard) || (r.exists && r.readOnlyFile && (wantsWrite || truncates))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    bool const wantsRead = (access & GENERIC_READ) != 0;
    flags |= wantsWrite ? (wantsRead ? O_RDWR : O_WRONLY) : O_RDONLY;
    int fd = open(r.host.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno, false));
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_unique<FileObject>();
    file->fd = fd;
    file->canRead = wantsRead;
    file->canWrite = wantsWrite;
    HANDLE h = wce::AddHandle(std::move(file));
    bool const reportsExisting = disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS;
    // The last error carries news on success as well: ERROR_ALREADY_EXISTS says that the file was
    // there before. It is set after AddHandle, so nothing called here can overwrite it.
    SetLastError(reportsExisting && r.exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, void*)
{
    if (wce::IsSerialHandle(handle))
        return wce::ReadSerial(handle, buffer, count, read);
    FileObject* file = LiveFile(handle);
    if (file == nullptr)
        return FALSE;
    if (!file->canRead)
        return Fail(ERROR_ACCESS_DENIED);
    if (buffer == nullptr && count > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    // read may give fewer bytes than asked for, so the loop goes on until the buffer is full or
    // the file ends. The end of the file is success with a short count, 0 when the position is
    // already there.
    while (done < count) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (read)
                *read = done;
            return Fail(ErrorFromErrno(errno));
        }
        if (n == 0)
            break;
        done += DWORD(n);
    }
    if (read)
        *read = done;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, void const* buffer, DWORD count, DWORD* written, void*)
{
    if (wce::IsSerialHandle(handle))
        return wce::WriteSerial(handle, buffer, count, written);
    FileObject* file = LiveFile(handle);
    if (file == nullptr)
        return FALSE;
    if (!file->canWrite)
        return Fail(ERROR_ACCESS_DENIED);
    if (buffer == nullptr && count > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    while (done < count) {
        ssize_t n = ::write(file->fd, static_cast<char const*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes 0 bytes would repeat without end, so it is treated as a full disk.
        // The count of bytes already written is reported on failure too.
        if (n <= 0) {
            if (written)
                *written = done;
            return Fail(ErrorFromErrno(n < 0 ? errno : ENOSPC));
        }
        done += DWORD(n);
    }
    if (written)
        *written = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method)
{
    FileObject* file = LiveFile(handle);
    if (file == nullptr)
        return INVALID_SET_FILE_POINTER;
    // The halves form one signed 64-bit distance: high -1 and low 0xFFFFFFF0 give -16. Without a
    // high half, the low one carries its own sign.
    int64_t move = distanceHigh ? int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                                : int64_t(distance);
    int64_t base;
    if (method == FILE_BEGIN) {
        base = 0;
    } else if (method == FILE_CURRENT) {
        base = lseek(file->fd, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat st;
        base = fstat(file->fd, &st) == 0 ? int64_t(st.st_size) : -1;
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = base + move;
    // Without a high half the new position must fit the 32-bit result and differ from 0xFFFFFFFF,
    // which means failure; hence the bound 0xFFFFFFFE. A target past the end of the file is
    // accepted.
    if (target < 0 || (distanceHigh == nullptr && target > int64_t(0xFFFFFFFEu))) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(file->fd, off_t(target), SEEK_SET) < 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = LONG(uint64_t(target) >> 32);
    // With a high half, the low one may happen to equal the failure value; a last error of
    // ERROR_SUCCESS is what tells the two apart.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(target));
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh)
{
    FileObject* file = LiveFile(handle);
    if (file == nullptr)
        return 0xFFFFFFFF;
    struct stat st;
    if (fstat(file->fd, &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return 0xFFFFFFFF;
    }
    // 5 GiB gives high 1 and low 0x40000000. A caller that passes no sizeHigh gets the low half
    // alone.
    if (sizeHigh)
        *sizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    // Needed because 0xFFFFFFFF can also be the low half of a real size.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(st.st_size));
}

BOOL FlushFileBuffers(HANDLE handle)
{
    FileObject* file = LiveFile(handle);
    if (file == nullptr)
        return FALSE;
    if (!file->canWrite)
        return Fail(ERROR_ACCESS_DENIED);
    if (fdatasync(file->fd) != 0)
        return Fail(ErrorFromErrno(errno));
    return TRUE;
}

BOOL DeleteFile(WCHAR const* path)
{
    Resolved r;
    if (!Resolve(path, r))
        return FALSE;
    if (!r.exists)
        return Fail(ERROR_FILE_NOT_FOUND);
    // The read-only test has to be made here: the host decides unlink by the rights on the folder,
    // not by the file's own mode.
    if (r.isDir || r.readOnlyCard || r.readOnlyFile)
        return Fail(ERROR_ACCESS_DENIED);
    if (unlink(r.host.c_str()) != 0)
        return Fail(ErrorFromErrno(errno));
    return TRUE;
}

BOOL CreateDirectory(WCHAR const* path, void*)
{
    Resolved r;
    if (!Resolve(path, r))
        return FALSE;
    // Also covers the root and the card roots, which Resolve reports as existing. An existing
    // folder on a read-only card gets this error, not the access one.
    if (r.exists)
        return Fail(ERROR_ALREADY_EXISTS);
    if (r.readOnlyCard)
        return Fail(ERROR_ACCESS_DENIED);
    if (mkdir(r.host.c_str(), 0777) != 0)
        return Fail(ErrorFromErrno(errno, false));
    return TRUE;
}

BOOL RemoveDirectory(WCHAR const* path)
{
    Resolved r;
    if (!Resolve(path, r))
        return FALSE;
    if (!r.exists)
        return Fail(ERROR_FILE_NOT_FOUND);
    if (!r.isDir)
        return Fail(ERROR_DIRECTORY);
    // The root and the cards are host folders that the device stands on, and rmdir would remove an
    // empty one.
    if (r.isRoot || r.isCardRoot || r.readOnlyCard)
        return Fail(ERROR_ACCESS_DENIED);
    // The host refuses a folder that still has entries, and ENOTEMPTY becomes ERROR_DIR_NOT_EMPTY.
    if (rmdir(r.host.c_str()) != 0)
        return Fail(ErrorFromErrno(errno));
    return TRUE;
}

DWORD GetFileAttributes(WCHAR const* path)
{
    Resolved r;
    if (!Resolve(path, r))
        return INVALID_FILE_ATTRIBUTES;
    if (!r.exists) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    // A profile can make this call fail for a card's root itself; paths below the root still
    // answer.
    if (r.isCardRoot && wce::CurrentProfile().cardRootBadNetPath) {
        SetLastError(ERROR_BAD_NETPATH);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st;
    if (lstat(r.host.c_str(), &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(r, st);
}

BOOL SetFileAttributes(WCHAR const* path, DWORD attributes)
{
    Resolved r;
    if (!Resolve(path, r))
        return FALSE;
    if (!r.exists)
        return Fail(ERROR_FILE_NOT_FOUND);
    if (r.readOnlyCard)
        return Fail(ERROR_ACCESS_DENIED);
    if (r.isDir)
        return TRUE;  // folders keep no attributes here
    struct stat st;
    if (lstat(r.host.c_str(), &st) != 0)
        return Fail(ErrorFromErrno(errno));
    mode_t mode = st.st_mode & 07777;
    // The read-only attribute is the only one stored; the others are accepted and dropped. Setting
    // it turns mode 0644 into 0444; clearing it adds the owner's write bit and gives 0644 again.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(0222)) : (mode | 0200);
    if (chmod(r.host.c_str(), mode) != 0)
        return Fail(ErrorFromErrno(errno));
    return TRUE;
}

HANDLE FindFirstFile(WCHAR const* mask, WIN32_FIND_DATA* data)
{
    Resolved r;
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (!Resolve(mask, r, true))
        return INVALID_HANDLE_VALUE;
    // Resolve also succeeds for a missing last component, so the searched folder's existence is
    // tested here.
    if (!r.exists || !r.isDir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (r.mask.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_unique<FindObject>();
    // Not null at this point, since Resolve fails without a device.
    wce::Device* device = wce::CurrentDevice();
    std::vector<std::u16string> cardNames;
    if (r.isRoot) {
        for (wce::Card const& card : device->cards) {
            cardNames.push_back(card.name);
            if (!Matches(r.mask, card.name))
                continue;
            WIN32_FIND_DATA entry{};
            entry.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
            CopyName(card.name, entry.cFileName);
            search->entries.push_back(entry);
        }
    }
    if (DIR* d = opendir(r.host.c_str())) {
        while (struct dirent* e = readdir(d)) {
            std::string name = e->d_name;
            std::u16string wide;
            if (name == "." || name == ".." || !wce::FromUtf8(name, wide) || !Matches(r.mask, wide))
                continue;
            // A card hides a folder of its name in the device root.
            if (std::any_of(cardNames.begin(), cardNames.end(),
                            [&](std::u16string const& c) { return wce::EqualsNoCase(c, wide); }))
                continue;
            struct stat st;
            // Links are left out of the listing, because Resolve would refuse to open them.
            if (lstat((r.host + "/" + name).c_str(), &st) != 0 || S_ISLNK(st.st_mode))
                continue;
            WIN32_FIND_DATA entry{};
            if (!CopyName(wide, entry.cFileName))
                continue;
            // A default Resolved has isCardRoot false, so a host folder is listed as a plain
            // folder; the cards have been added above.
            Resolved plain;
            entry.dwFileAttributes = AttributesOf(plain, st);
            entry.ftCreationTime = wce::FileTimeFromHost(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
            // The last write time stands in for a creation time, as the stat fields used here hold
            // none.
            entry.ftLastWriteTime = entry.ftCreationTime;
            entry.ftLastAccessTime = wce::FileTimeFromHost(st.st_atim.tv_sec, st.st_atim.tv_nsec);
            if (!S_ISDIR(st.st_mode)) {
                entry.nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
                entry.nFileSizeLow = DWORD(uint64_t(st.st_size));
            }
            search->entries.push_back(entry);
        }
        closedir(d);
    }
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Puts cards and host entries into one order.
    std::sort(search->entries.begin(), search->entries.end(), NameOrder);
    // Done before the move hands the search over to the handle table. The list is not empty here,
    // so the first entry is there to give.
    GiveNext(*search, data);
    return wce::AddHandle(std::move(search));
}

BOOL FindNextFile(HANDLE handle, WIN32_FIND_DATA* data)
{
    FindObject* search = wce::Find<FindObject>(handle, wce::KernelObject::Kind::Find);
    if (search == nullptr)
        return FALSE;
    if (data == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    return GiveNext(*search, data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE handle)
{
    // The kind is tested first, so that a file handle passed here by mistake is not closed.
    if (wce::FindHandle(handle, wce::KernelObject::Kind::Find) == nullptr)
        return FALSE;
    return wce::RemoveHandle(handle) ? TRUE : FALSE;
}

BOOL SHGetSpecialFolderPath(HWND, WCHAR* path, int folder, BOOL create)
{
    if (folder != CSIDL_PERSONAL || path == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    std::u16string const documents = u"\\My Documents";
    // The outcome is not tested: the path is given out even when the folder could not be made.
    if (create && GetFileAttributes(documents.c_str()) == INVALID_FILE_ATTRIBUTES)
        CreateDirectory(documents.c_str(), nullptr);
    return wce::CopyOut(documents, path, MAX_PATH) ? TRUE : FALSE;
}

namespace wce {

// Lists the cards in the device's own order, unsorted. They go into the same FindObject as a file
// search, so FindNextFile and FindClose work on this handle too.
HANDLE FindFirstFlashCard(WIN32_FIND_DATA* data)
{
    Device* device = CurrentDevice();
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Without a card the caller gets no handle to close, only ERROR_NO_MORE_FILES.
    if (device == nullptr || device->cards.empty()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_unique<FindObject>();
    for (Card const& card : device->cards) {
        WIN32_FIND_DATA entry{};
        entry.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
        CopyName(card.name, entry.cFileName);
        search->entries.push_back(entry);
    }
    GiveNext(*search, data);
    return AddHandle(std::move(search));
}

BOOL FindNextFlashCard(HANDLE handle, WIN32_FIND_DATA* data)
{
    return FindNextFile(handle, data);
}

bool DeviceFileExists(std::u16string const& path)
{
    Resolved r;
    // A folder, a card's root or a path that Resolve refuses answers false.
    return Resolve(path.c_str(), r) && r.exists && !r.isDir;
}

}  // namespace wce
