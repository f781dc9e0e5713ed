// Fuzzes the update service's file lookup, QVUpdateService::OpenBelow, with
// request paths as the HTTP library hands them over (already unescaped, up
// to the first NUL). The served folder, made once, holds files, sub-folders,
// symbolic links to places inside and outside it, a FIFO and a socket, with
// a secret file beside it. A finding is a descriptor for anything but one of
// the served regular files, or for one reached through a link, "." or "..",
// a descriptor that stays non-blocking, a descriptor left open, or a call
// that blocks (the fuzzer's time-out).

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "fuzzbundle.h"
#include "qvupdateservice.h"

namespace {

using FileID = std::pair<dev_t, ino_t>;

struct Served {
    std::string root;
    int rootFd = -1;
    std::set<FileID> files;  // the regular files below the root
};

[[noreturn]] void Fail(char const* what)
{
    std::fprintf(stderr, "fuzz_service: %s\n", what);
    std::abort();
}

void Put(std::string const& path, char const* text)
{
    fuzz::WriteFile(path, std::vector<uint8_t>(text, text + std::char_traits<char>::length(text)));
}

void Link(char const* target, std::string const& path)
{
    if (symlink(target, path.c_str()) != 0)
        Fail("cannot make a link");
}

Served MakeServed()
{
    std::string const base = fuzz::FreshFolder();
    std::string const root = base + "root/";
    for (char const* folder : {"outside", "root", "root/2", "root/2/sub", "root/2/sub/deep"})
        if (mkdir((base + folder).c_str(), 0700) != 0)
            Fail("cannot make the served folder");
    Put(base + "outside/secret", "secret");
    Put(base + "secret", "secret");
    Put(root + "index.xml", "<i/>");
    Put(root + "2/PF-1", "packed");
    Put(root + "2/sub/manifest.xml", "<m/>");
    Put(root + "2/sub/deep/FILE", "file");
    Link("../outside/secret", root + "2/link");
    Link("../../secret", root + "2/up");
    Link("/etc/passwd", root + "2/absolute");
    Link("PF-1", root + "2/inside");
    Link("sub", root + "2/folderlink");
    Link("..", root + "2/parent");
    Link("missing", root + "2/dangling");
    Link("/dev/zero", root + "2/device");
    if (mkfifo((root + "2/fifo").c_str(), 0600) != 0 || mkfifo((root + "pipe.xml").c_str(), 0600) != 0)
        Fail("cannot make a FIFO");
    int const sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string const socketPath = root + "2/sock";
    if (sock < 0 || socketPath.size() >= sizeof address.sun_path)
        Fail("cannot make a socket");
    socketPath.copy(address.sun_path, socketPath.size());
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        Fail("cannot bind the socket");
    Served served;
    served.root = root;
    for (char const* file : {"index.xml", "2/PF-1", "2/sub/manifest.xml", "2/sub/deep/FILE"}) {
        struct stat info;
        if (stat((root + file).c_str(), &info) != 0)
            Fail("cannot stat a served file");
        served.files.insert({info.st_dev, info.st_ino});
    }
    served.rootFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (served.rootFd < 0)
        Fail("cannot open the served folder");
    return served;
}

// Walks the request path's parts below the root without following links:
// the file it names must be the one opened, reached through no link, "."
// or "..".
void CheckNamed(Served const& served, std::string const& path, struct stat const& opened)
{
    std::string at = served.root;
    for (std::string const& part : fuzz::PathParts(path)) {
        if (part == "." || part == "..")
            Fail("opened through \".\" or \"..\"");
        at += "/" + part;
        struct stat info;
        if (lstat(at.c_str(), &info) != 0)
            Fail("opened a file that the path does not name");
        if (S_ISLNK(info.st_mode))
            Fail("opened through a link");
    }
    struct stat named;
    if (lstat(at.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        Fail("opened another file than the path names");
}

// The lowest free descriptor number.
int LowestFree()
{
    int const fd = dup(2);
    if (fd < 0)
        Fail("cannot dup");
    close(fd);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static Served const served = MakeServed();
    // The path ends at the first NUL, as the HTTP library hands it over.
    std::string const path = std::string(reinterpret_cast<char const*>(data), size).c_str();
    int const before = LowestFree();
    int const fd = QVUpdateService::OpenBelow(served.rootFd, path.c_str());
    if (fd >= 0) {
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            Fail("opened something else than a regular file");
        if (served.files.count({info.st_dev, info.st_ino}) == 0)
            Fail("opened a file that is not served");
        CheckNamed(served, path, info);
        if (fcntl(fd, F_GETFL) & O_NONBLOCK)
            Fail("the file was left non-blocking");
        close(fd);
    }
    if (LowestFree() != before)
        Fail("a descriptor was left open");
    return 0;
}
