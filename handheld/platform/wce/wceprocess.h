#ifndef WCEPROCESS_H
#define WCEPROCESS_H

// Process starts. Each start is journalled as one tab-separated line (see
// WCEDevice::ProcessJournal). A program must be installed (listed by the
// device profile) or be a device file; a bare name is looked for in
// "\Windows". A program that the profile maps to a host program is also
// started on the host, from an argument vector (the command line split at
// spaces outside double quotes) and an environment holding only the WCE_
// variables, never through a shell. Nobody waits for it.

#include "wcetypes.h"

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

// Journal: "CreateProcess", the program as given, the command line.
BOOL CreateProcess(WCHAR const* program, WCHAR const* commandLine, void* processSecurity, void* threadSecurity,
                   BOOL inheritHandles, DWORD flags, void* environment, WCHAR* folder, void* startupInfo,
                   PROCESS_INFORMATION* information);

constexpr DWORD SEE_MASK_NOCLOSEPROCESS = 0x40;
struct SHELLEXECUTEINFO {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    WCHAR const* lpVerb;
    WCHAR const* lpFile;
    WCHAR const* lpParameters;
    WCHAR const* lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    HANDLE hProcess;  // with SEE_MASK_NOCLOSEPROCESS
};
// Runs a program ("open", the only verb; null means "open"). Journal:
// "ShellExecuteEx", the verb, the file as given, the parameters.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

#endif
