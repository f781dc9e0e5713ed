/*
 * Works out folder paths from environment variables, the user database and user-dirs.dirs without
 * checking that the folders exist. Special finds the home folder first, since the defaults and the
 * "$HOME" values are built on it, then picks a source by type and falls back to a fixed name below
 * home. Executable stands apart and reads a /proc link.
 */
#include "xposixfolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

// An XDG variable counts only when it holds an absolute path.
bool AbsoluteEnv(char const* name, std::string& value)
{
    // value is written only on success, so callers can set their own default after a false result.
    char const* v = getenv(name);
    if (v == nullptr || v[0] != '/')
        return false;
    value = v;
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return true;
}

}  // namespace

int XPosixFolders::Home(std::string& home)
{
    if (AbsoluteEnv("HOME", home))
        return 0;
    std::vector<char> buf(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and then only found tells. pw_dir
    // points into buf, so it must be copied before buf goes away.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return ENOENT;
    home = found->pw_dir;
    return 0;
}

std::string XPosixFolders::ConfigHome(std::string const& home)
{
    std::string config;
    if (AbsoluteEnv("XDG_CONFIG_HOME", config))
        return config;
    return home + "/.config";
}

// Reads one entry of user-dirs.dirs: lines of the form
//   XDG_DESKTOP_DIR="$HOME/Desktop"
// where the value is either "$HOME/..." or an absolute path.
bool XPosixFolders::UserDir(std::string const& home, char const* key, std::string& path)
{
    // A file that cannot be opened yields no lines, so the search ends in false and the caller's
    // default applies.
    std::ifstream in(ConfigHome(home) + "/user-dirs.dirs");
    std::string line;
    std::string prefix = std::string(key) + "=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        if (line.compare(start, prefix.size(), prefix) != 0)
            continue;
        std::string value = line.substr(start + prefix.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        // The first line with this key decides: a malformed value ends the search and later lines
        // are not tried.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return false;
        value = value.substr(1, value.size() - 2);
        // With home "/home/u", the value "$HOME/Desktop" becomes "/home/u/Desktop".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        if (value.empty() || value[0] != '/')
            return false;
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        // "$HOME/" alone means the user has no such folder: use the default.
        if (value == home)
            return false;
        path = value;
        return true;
    }
    return false;
}

int XPosixFolders::Special(uint32_t type, std::string& path)
{
    std::string home;
    int err = Home(home);
    if (err != 0)
        return err;
    switch (type) {
    case kPreferences:
        path = ConfigHome(home);
        return 0;
    case kAppSupport:
        if (!AbsoluteEnv("XDG_DATA_HOME", path))
            path = home + "/.local/share";
        return 0;
    case kDesktop:
        if (!UserDir(home, "XDG_DESKTOP_DIR", path))
            path = home + "/Desktop";
        return 0;
    case kDocuments:
        if (!UserDir(home, "XDG_DOCUMENTS_DIR", path))
            path = home + "/Documents";
        return 0;
    default:
        return EINVAL;
    }
}

int XPosixFolders::Executable(std::string& path)
{
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return errno != 0 ? errno : EIO;
        // readlink cuts a long target silently and adds no terminator. A completely filled buffer
        // may hold a cut path, so it is doubled (4096, then 8192) and read again.
        if (static_cast<size_t>(n) < buf.size()) {
            path.assign(buf.data(), static_cast<size_t>(n));
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
}
