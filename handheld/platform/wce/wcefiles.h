#ifndef WCEFILES_H
#define WCEFILES_H

// Files, folders and storage cards. Paths take "\" or "/" as separators, hold
// at most MAX_PATH units and start at the device's "\" (a leading separator
// may be left out); a card is the folder "\name" of its mount. Each component
// matches a host entry of exactly that name, else one that differs only in
// ASCII case. A path never leaves the device root or its card's folder: "."
// and ".." components, names holding :*?"<>| or control characters (outside a
// search's mask) and symbolic links are refused. Read-only cards and files
// refuse every change with ERROR_ACCESS_DENIED, whatever the host allows.

#include "wcetypes.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// Marks the folder of a storage card.
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_DIRECTORY = 267;

// "COMn:" names a serial port (wceserial.h), whose handle ReadFile and
// WriteFile also take. CreateFile with OPEN_ALWAYS or CREATE_ALWAYS sets ERROR_ALREADY_EXISTS when
// the file was there. Access 0 opens an existing file for no access.
HANDLE CreateFile(WCHAR const* path, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                  HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, void const* buffer, DWORD count, DWORD* written, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL FlushFileBuffers(HANDLE file);

BOOL DeleteFile(WCHAR const* path);
BOOL CreateDirectory(WCHAR const* path, void* security);
BOOL RemoveDirectory(WCHAR const* path);
DWORD GetFileAttributes(WCHAR const* path);
// Only FILE_ATTRIBUTE_READONLY is kept (in the host file's write bits).
BOOL SetFileAttributes(WCHAR const* path, DWORD attributes);

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;  // local time
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
// Lists the entries of a folder whose names match the mask (* and ?, without
// regard to ASCII case; "*.*" matches every name), in name order without
// regard to case. No match fails with ERROR_FILE_NOT_FOUND; the end of the
// list with ERROR_NO_MORE_FILES.
HANDLE FindFirstFile(WCHAR const* mask, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE search, WIN32_FIND_DATA* data);
// Ends a file search or a flash-card search.
BOOL FindClose(HANDLE search);

// The storage-card search of "note_prj.dll" (reached through GetProcAddress):
// the cards in the order they were inserted, cFileName being the card's
// folder name.
typedef HANDLE (*FindFirstFlashCardProc)(WIN32_FIND_DATA* data);
typedef BOOL (*FindNextFlashCardProc)(HANDLE search, WIN32_FIND_DATA* data);

constexpr int CSIDL_PERSONAL = 5;  // "\My Documents"
BOOL SHGetSpecialFolderPath(HWND owner, WCHAR* path, int folder, BOOL create);

#endif
