// Process starts: checked against the device's programs, journalled, and for
// programs mapped to host ones spawned from an argument vector.

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <unistd.h>

#include "wceinternal.h"

// POSIX leaves this declaration to the program; SpawnMapped filters the list before passing it on.
extern char** environ;

namespace {

// Serves both process and thread handles, told apart by the kind. pid is 0 when no host program
// was started.
struct ProcessObject : wce::KernelObject {
    ProcessObject(Kind k, int p) : KernelObject(k), pid(p) {}
    int pid;
};

// The device path of a program: a bare name is looked for in "\Windows".
std::u16string ProgramPath(std::u16string const& program)
{
    std::u16string path = program;
    for (char16_t& c : path)
        if (c == u'/')
            c = u'\\';
    // "peghelp.exe" becomes "\Windows\peghelp.exe" and "Program Files/A.exe" becomes "\Program
    // Files\A.exe". An empty path has no backslash and takes the first branch, so path[0] is read
    // only when there is one.
    if (path.find(u'\\') == std::u16string::npos)
        path = u"\\Windows\\" + path;
    else if (path[0] != u'\\')
        path = u"\\" + path;
    return path;
}

// Expects a path in ProgramPath's form. A program listed in the profile counts as installed even
// without a file on the device.
bool Installed(std::u16string const& path)
{
    for (std::u16string const& p : wce::CurrentProfile().installedPrograms)
        if (wce::EqualsNoCase(p, path))
            return true;
    return wce::DeviceFileExists(path);
}

// Spawns the host program mapped to path, if any; false (with the last error)
// when it cannot be started. pid stays 0 for an unmapped program.
bool SpawnMapped(std::u16string const& path, std::u16string const& commandLine, int& pid)
{
    pid = 0;
    std::string host;
    // The map's keys pass through ProgramPath too, so the profile may use bare names or forward
    // slashes. With several matches the last one wins.
    for (auto const& m : wce::CurrentProfile().hostPrograms)
        if (wce::EqualsNoCase(ProgramPath(m.first), path))
            host = m.second;
    if (host.empty())
        return true;
    std::vector<std::string> args{host};
    for (std::u16string const& a : WCESplitCommandLine(commandLine))
        args.push_back(wce::ToUtf8(a));
    // These pointers lead into the strings of args, which must stay unchanged until posix_spawn
    // has returned.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    // Only the layer's own settings reach the program.
    std::vector<char*> envp;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "WCE_", 4) == 0)
            envp.push_back(*e);
    envp.push_back(nullptr);
    wce::ReapHostProcesses();
    pid_t child;
    int rc = posix_spawn(&child, host.c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (rc != 0) {
        // posix_spawn returns its error code instead of setting errno, hence the test on rc.
        SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return false;
    }
    pid = int(child);
    wce::CurrentDevice()->hostProcesses.push_back(pid);
    return true;
}

// The caller must already know that a device runs, as the pointer is used without a test.
void Journal(std::string const& line)
{
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    wce::CurrentDevice()->processJournal.push_back(line);
}

}  // namespace

// The journal line is written after the spawn, so a program that is not installed or fails to
// start leaves no line and no handles. The unnamed parameters have no effect.
BOOL CreateProcess(WCHAR const* program, WCHAR const* commandLine, void*, void*, BOOL, DWORD, void*, WCHAR*, void*,
                   PROCESS_INFORMATION* information)
{
    if (program == nullptr || *program == 0 || wce::CurrentDevice() == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string const path = ProgramPath(program);
    if (!Installed(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::u16string const arguments = wce::Text(commandLine);
    int pid;
    if (!SpawnMapped(path, arguments, pid))
        return FALSE;
    Journal("CreateProcess\t" + wce::ToUtf8(program) + "\t" + wce::ToUtf8(arguments));
    if (information) {
        using K = wce::KernelObject::Kind;
        // Two separate handles, which the caller closes one by one. Both ids carry the same pid.
        information->hProcess = wce::AddHandle(std::make_unique<ProcessObject>(K::Process, pid));
        information->hThread = wce::AddHandle(std::make_unique<ProcessObject>(K::Thread, pid));
        information->dwProcessId = DWORD(pid);
        information->dwThreadId = DWORD(pid);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info)
{
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFO) || info->lpFile == nullptr ||
        *info->lpFile == 0 || wce::CurrentDevice() == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string const verb = info->lpVerb ? std::u16string(info->lpVerb) : u"open";
    // Tested before the file, so an unknown verb gives ERROR_INVALID_PARAMETER even when the
    // program is missing.
    if (!wce::EqualsNoCase(verb, u"open")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string const path = ProgramPath(info->lpFile);
    if (!Installed(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::u16string const parameters = wce::Text(info->lpParameters);
    int pid;
    if (!SpawnMapped(path, parameters, pid))
        return FALSE;
    Journal("ShellExecuteEx\t" + wce::ToUtf8(verb) + "\t" + wce::ToUtf8(info->lpFile) + "\t" +
            wce::ToUtf8(parameters));
    // Cleared first, so a caller that did not ask for a handle finds null and not an old value.
    info->hProcess = nullptr;
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = wce::AddHandle(std::make_unique<ProcessObject>(wce::KernelObject::Kind::Process, pid));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
