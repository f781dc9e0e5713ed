#ifndef WCEREGISTRY_H
#define WCEREGISTRY_H

// The registry: the roots HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, keys and
// REG_DWORD and REG_SZ values (kept as the bytes given). Key and value names
// are compared without regard to ASCII case. Each root lives in memory and is
// written whole to its file in the device's registry folder when a key
// through which something changed is closed. The calls return the error code
// (ERROR_SUCCESS when done) and also set it as the last error.

#include "wcetypes.h"

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(uintptr_t(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(uintptr_t(0x80000002u)))

typedef DWORD REGSAM;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Empty path components are ignored, so a trailing "\" opens the same key.
LONG RegCreateKeyEx(HKEY key, WCHAR const* subKey, DWORD reserved, WCHAR* keyClass, DWORD options, REGSAM access,
                    void* security, HKEY* result, DWORD* disposition);
// A missing value gives ERROR_FILE_NOT_FOUND; a buffer too small for it
// ERROR_MORE_DATA, with *size set to the size needed (as is a null data).
LONG RegQueryValueEx(HKEY key, WCHAR const* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, WCHAR const* name, DWORD reserved, DWORD type, BYTE const* data, DWORD size);
LONG RegCloseKey(HKEY key);

constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
// Opens an existing key (ERROR_FILE_NOT_FOUND when there is none).
LONG RegOpenKeyEx(HKEY key, WCHAR const* subKey, DWORD options, REGSAM access, HKEY* result);
// The index-th subkey or value in creation order; ERROR_NO_MORE_ITEMS past
// the last. The lengths give the buffers' capacity in units (names, with the
// terminator) or bytes (data) and come back as the units written without the
// terminator or the bytes written; a name or data that does not fit gives
// ERROR_MORE_DATA. Class and time are not kept: their pointers may be null.
LONG RegEnumKeyEx(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD* reserved, WCHAR* keyClass,
                  DWORD* classLength, FILETIME* lastWrite);
LONG RegEnumValue(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD* reserved, DWORD* type, BYTE* data,
                  DWORD* dataLength);

#endif
