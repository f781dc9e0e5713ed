#ifndef WCEKERNEL_H
#define WCEKERNEL_H

// Kernel calls of the wce layer: the last error, code pages, the clock, the
// system and locale queries, the run-time loader and process starts. Before a
// simulated device runs (static initialisers), the queries answer from the
// "pocketpc" profile and the real clock.

#include "wcetypes.h"

// --- Last error (one per thread) ---
DWORD GetLastError();
void SetLastError(DWORD error);

// --- Code pages ---
// Code page 0 is the system code page, 1252; 10000 is Mac Roman. Every byte
// of either round-trips through UTF-16. Other pages fail with
// ERROR_INVALID_PARAMETER.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_WINDOWS_LATIN1 = 1252;
constexpr UINT CP_MACROMAN = 10000;
// To UTF-16: precomposed characters (all that these pages hold).
constexpr DWORD MB_PRECOMPOSED = 0x1;
// To narrow text: check composites and put the default character ("?") in
// place of a character the page lacks. The handheld code passes both (0x220).
constexpr DWORD WC_COMPOSITECHECK = 0x200;
constexpr DWORD WC_DEFAULTCHAR = 0x020;

// A length of -1 converts a NUL-terminated text with its terminator. A
// capacity of 0 asks for the size needed; a too-small one fails with
// ERROR_INSUFFICIENT_BUFFER. Both return the number of units written.
int MultiByteToWideChar(UINT codePage, DWORD flags, char const* text, int length, WCHAR* target, int capacity);
int WideCharToMultiByte(UINT codePage, DWORD flags, WCHAR const* text, int length, char* target, int capacity,
                        char const* defaultChar, BOOL* usedDefaultChar);

// --- Clock ---
// Milliseconds: with the real clock since the layer's first tick query, with
// the fake clock from the device's start value; wraps after 2^32.
DWORD GetTickCount();
void GetLocalTime(SYSTEMTIME* time);
void Sleep(DWORD milliseconds);
// The last-write times of files are local wall-clock times.
BOOL FileTimeToSystemTime(FILETIME const* fileTime, SYSTEMTIME* systemTime);
BOOL SystemTimeToFileTime(SYSTEMTIME const* systemTime, FILETIME* fileTime);

// --- System queries ---
struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
constexpr DWORD VER_PLATFORM_WIN32_CE = 3;
BOOL GetVersionEx(OSVERSIONINFO* info);

constexpr UINT SPI_GETPLATFORMTYPE = 257;
constexpr UINT SPI_GETOEMINFO = 258;
// The two text queries: param is the buffer's size in bytes.
BOOL SystemParametersInfo(UINT action, UINT param, void* target, UINT winIni);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
// The screen size and the profile's table; 0 for an index it lacks.
int GetSystemMetrics(int index);

// The program's own file; module null is the running program.
DWORD GetModuleFileName(HMODULE module, WCHAR* target, DWORD capacity);

// --- Locale ---
typedef DWORD LCID;
typedef DWORD LCTYPE;
constexpr LCID LOCALE_USER_DEFAULT = 0x400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;
constexpr LCTYPE LOCALE_SSHORTDATE = 31;
constexpr LCTYPE LOCALE_SLONGDATE = 32;
constexpr LCTYPE LOCALE_SDAYNAME1 = 42;     // Monday; 43-48 Tuesday to Sunday
constexpr LCTYPE LOCALE_SMONTHNAME1 = 56;   // January; 57-67 February to December
constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;
// Returns the units written with the terminator (the size needed for a
// capacity of 0); 0 with the last error on failure.
int GetLocaleInfo(LCID locale, LCTYPE item, WCHAR* target, int capacity);
// value: an optional "-", digits and an optional "." with digits; format must
// be null (the locale's currency style). Rounded to the locale's decimals.
int GetCurrencyFormat(LCID locale, DWORD flags, WCHAR const* value, void const* format, WCHAR* target,
                      int capacity);

// --- Messages ---
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
// The layer's one-line text for an error code (source, language and arguments
// unused). Unknown codes fail with ERROR_MR_MID_NOT_FOUND.
DWORD FormatMessage(DWORD flags, void const* source, DWORD messageId, DWORD languageId, WCHAR* target,
                    DWORD capacity, void* arguments);

// --- Run-time loader ---
// "coredll.dll" exports KernelIoControl and, when the device profile has one,
// GetUniqueDeviceID; "note_prj.dll" exports FindFirstFlashCard and
// FindNextFlashCard. A profile can leave either library out. "cellcore.dll"
// exists only on a device with a phone (wcephone.h).
HMODULE LoadLibrary(WCHAR const* name);
FARPROC GetProcAddress(HMODULE module, WCHAR const* name);
BOOL FreeLibrary(HMODULE module);

constexpr DWORD IOCTL_HAL_GET_DEVICEID = 0x01010054;
// The device-ID block that IOCTL_HAL_GET_DEVICEID fills: these five words,
// then the preset-ID and platform-ID bytes at the offsets they give.
struct DEVICE_ID {
    DWORD dwSize;
    DWORD dwPresetIDOffset;
    DWORD dwPresetIDBytes;
    DWORD dwPlatformIDOffset;
    DWORD dwPlatformIDBytes;
};
typedef BOOL (*KernelIoControlProc)(DWORD code, void* input, DWORD inputSize, void* output, DWORD outputSize,
                                    DWORD* returned);
typedef HRESULT (*GetUniqueDeviceIDProc)(BYTE const* applicationData, DWORD applicationDataSize, DWORD version,
                                         BYTE* output, DWORD* outputSize);

// --- Handles ---
// Closes a file, serial port, process or thread handle.
BOOL CloseHandle(HANDLE handle);

#endif
