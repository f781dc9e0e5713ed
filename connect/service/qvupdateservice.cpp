/*
 * Turns the service's argument list into options and resolves request paths to open files.
 * ParseArguments collects the values and leaves the port list to ParsePorts, which checks each
 * port with ParsePort. OpenBelow and ContentType then serve the single request: one yields a
 * descriptor that the caller owns, the other a type judged by the name alone. The functions share
 * no changing state, so several threads may call them at once; failures come back as false with a
 * message, or as -1 with errno.
 */
#include "qvupdateservice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The options that take a value, and where the value goes.
struct Option {
    char const* name;
    // A pointer to member, so one loop can store any of the values; a new string option needs only
    // a row in the table.
    std::string QVUpdateServiceOptions::*field;
};

Option const kOptions[] = {
    {"-root", &QVUpdateServiceOptions::root},         {"-directory", &QVUpdateServiceOptions::directory},
    {"-tag", &QVUpdateServiceOptions::tag},           {"-user", &QVUpdateServiceOptions::user},
    {"-date", &QVUpdateServiceOptions::date},         {"-logfile", &QVUpdateServiceOptions::logFile},
};

// Sets port only on success. The digit test refuses signs and blanks, and the limit of five
// characters keeps strtol from overflowing: "65536" passes it and fails the range test, while
// "000080" is already too long.
bool ParsePort(std::string const& text, uint16_t& port)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long const value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 1 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

bool QVUpdateService::ParseArguments(std::vector<std::string> const& args, QVUpdateServiceOptions& options,
                                     std::string& error)
{
    std::string ports;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string const& name = args[i];
        // This comes before the name is looked up, so an unknown option at the very end is
        // reported as a missing value.
        if (i + 1 >= args.size()) {
            error = "Missing value of " + name + ".";
            return false;
        }
        // The value is taken as it stands, even if it begins with "-". When an option is repeated,
        // the last value wins.
        std::string const& value = args[++i];
        if (name == "-ports") {
            ports = value;
            continue;
        }
        bool known = false;
        for (Option const& option : kOptions) {
            if (name == option.name) {
                options.*option.field = value;
                known = true;
            }
        }
        if (!known) {
            error = "Unknown option " + name + ".";
            return false;
        }
    }
    if (options.root.empty()) {
        error = "No folder to serve: -root is missing.";
        return false;
    }
    return ParsePorts(ports, options.listen, error);
}

bool QVUpdateService::ParsePorts(std::string const& text, std::vector<QVUpdateServiceListen>& listen,
                                 std::string& error)
{
    listen.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t const end = text.find_first_of(", ", pos);
        std::string const entry = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (entry.empty())
            continue;
        QVUpdateServiceListen item;
        size_t const colon = entry.rfind(':');
        std::string const port = colon == std::string::npos ? entry : entry.substr(colon + 1);
        if (colon != std::string::npos) {
            item.address = entry.substr(0, colon);
            in_addr parsed;
            // An entry such as ":80" has an empty address and is refused here; only a bare port
            // stands for every interface.
            if (inet_pton(AF_INET, item.address.c_str(), &parsed) != 1) {
                error = "Not an IPv4 address: " + item.address + ".";
                return false;
            }
        }
        if (!ParsePort(port, item.port)) {
            error = "Not a port number: " + port + ".";
            return false;
        }
        listen.push_back(item);
    }
    // Also reached for a text made up of separators only.
    if (listen.empty())
        listen.push_back(QVUpdateServiceListen{std::string(), kDefaultPort});
    return true;
}

// Works on a duplicate of rootFd, so the loop can close each folder it leaves while the caller's
// descriptor stays open. For "/2/sub/manifest.xml" it opens 2, then sub inside it, then the file.
int QVUpdateService::OpenBelow(int rootFd, char const* requestPath)
{
    // Each component is opened below the folder before it, never through a
    // symbolic link; "." and ".." would leave the path's own meaning.
    int folder = dup(rootFd);
    if (folder < 0)
        return -1;
    char const* p = requestPath != nullptr ? requestPath : "";
    for (;;) {
        while (*p == '/')
            ++p;
        char const* end = std::strchr(p, '/');
        std::string const name = end != nullptr ? std::string(p, end) : std::string(p);
        // Trailing slashes don't count as a further component: in "/2/" the last one is "2".
        bool const last = end == nullptr || end[std::strspn(end, "/")] == 0;
        if (name.empty() || name == "." || name == "..") {
            close(folder);
            errno = name.empty() ? EISDIR : EACCES;
            return -1;
        }
        // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; O_DIRECTORY makes a
        // plain file in mid-path fail with ENOTDIR.
        int const flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
        int const next = openat(folder, name.c_str(), flags);
        if (next < 0) {
            // A symbolic link is refused as leaving the folder, wherever it points.
            int saved = errno;
            struct stat link;
            // The open's own error for a link depends on the flags, so the entry itself is
            // examined to report EACCES in both cases.
            if (fstatat(folder, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
                saved = EACCES;
            close(folder);
            errno = saved;
            return -1;
        }
        close(folder);
        if (last) {
            struct stat info;
            // Checks the opened descriptor, not the name, so the file tested is the one returned
            // even if the name is replaced meanwhile.
            if (fstat(next, &info) != 0 || !S_ISREG(info.st_mode)) {
                close(next);
                errno = EISDIR;
                return -1;
            }
            // Reads of the file block as usual.
            fcntl(next, F_SETFL, fcntl(next, F_GETFL) & ~O_NONBLOCK);
            return next;
        }
        folder = next;
        p = end;
    }
}

char const* QVUpdateService::ContentType(char const* name)
{
    static struct {
        char const* extension;
        char const* type;
    } const kTypes[] = {{".xml", "text/xml"}, {".txt", "text/plain"}, {".html", "text/html"}, {".htm", "text/html"}};
    size_t const length = std::strlen(name);
    for (auto const& entry : kTypes) {
        size_t const n = std::strlen(entry.extension);
        // The length test keeps the pointer from starting before the name when the name is shorter
        // than the extension.
        if (length >= n && strcasecmp(name + length - n, entry.extension) == 0)
            return entry.type;
    }
    return "application/octet-stream";
}
