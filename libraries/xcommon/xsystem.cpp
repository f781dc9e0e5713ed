/*
 * Answers questions about the host from uname, the password database and the host name, and finds
 * or stops programs through XProcessesFind. The two GUID functions hash the names that User and
 * Device return, so a changed name gives a different identifier.
 */
#include "xsystem.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

#include "md5.h"
#include "xprocesses.h"

// 0 stands for not yet detected; OSType replaces it on the first call.
int32_t XSystem::s_osType = 0;

namespace {

const uint32_t kMaxNameLength = 1023;

}  // namespace

bool XSystem::IsLittleEndian() {
    // The 1 goes into the byte at the lowest address: word becomes 1 on a little-endian machine
    // and 0x01000000 on a big-endian one.
    uint32_t word = 0;
    *reinterpret_cast<unsigned char*>(&word) = 1;
    return word == 1;
}

int32_t XSystem::DetectOSType() { return kOSLinux; }

int32_t XSystem::OSType() {
    if (s_osType == 0) s_osType = DetectOSType();
    return s_osType;
}

char const* XSystem::OSTypeName() { return OSTypeName(OSType()); }

char const* XSystem::OSTypeName(int32_t code) {
    switch (code) {
        case kOSMac: return "Mac OS";
        case kOSMac9: return "Mac OS9";
        case kOSMacX: return "Mac OSX";
        case kOSLinux: return "Linux";
        default: return "Unknown";
    }
}

XString XSystem::NativeOSIdentifier() {
    struct utsname names;
    if (uname(&names) != 0) return XString("Linux");
    XString text(names.sysname);
    text += " ";
    text += names.release;
    return text;
}

XString XSystem::NativeHardwareName() { return XString(); }

XString XSystem::User() {
    XString name;
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A user without an entry gives a return value of 0 and a null found, so both are tested.
    // pw_name points into buffer.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        name = found->pw_name;
    name.LimitLen(kMaxNameLength);
    return name;
}

XString XSystem::DomainAndUser() { return XString(); }

XString XSystem::Device() {
    char host[HOST_NAME_MAX + 1] = {0};
    // The last byte is held back and stays 0, so a host name that is cut still ends in a NUL.
    if (gethostname(host, sizeof(host) - 1) != 0) host[0] = 0;
    XString name(host);
    name.LimitLen(kMaxNameLength);
    return name;
}

XString XSystem::DeviceNiceName() { return Device(); }

XString XSystem::UserGUID(char const* extra) {
    XString text = User();
    text += extra;
    return XString(MD5Str(text.Get()));
}

XString XSystem::DeviceGUID(char const* extra) {
    XString text = Device();
    text += extra;
    text += "Mac";
    return XString(MD5Str(text.Get()));
}

XString XSystem::ErrorToString(int) { return XString(); }

int XSystem::ServiceStatus(char const*) { return 0; }

int32_t XSystem::PID(XFileSpec const& program) {
    std::vector<pid_t> pids = XProcessesFind(program.Path());
    return pids.empty() ? 0 : static_cast<int32_t>(pids.front());
}

bool XSystem::ProcessRunning(XFileSpec const& program) { return PID(program) != 0; }

bool XSystem::KillProcess(XFileSpec const& program) {
    bool delivered = true;
    // A failed signal does not stop the loop, so the remaining instances are still signalled. A
    // true result means that the signals were sent, not that the programs have ended.
    for (pid_t pid : XProcessesFind(program.Path()))
        if (kill(pid, SIGTERM) != 0) delivered = false;
    return delivered;
}
