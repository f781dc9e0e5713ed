// The run-time loader: the system libraries the handheld code looks up by
// name, and the routines they export.

#include <algorithm>
#include <cstring>

#include "wceinternal.h"
#include "wcephone.h"

namespace {

// The library that a module handle stands for. LoadLibrary fixes it once from the name asked for,
// and GetProcAddress later uses it to choose which routine names it resolves.
enum class Library { CoreDll, NoteProj, CellCore };

// What an HMODULE refers to in the handle table. The Module kind given to the base is the kind
// GetProcAddress and FreeLibrary ask for when they look a handle up.
struct ModuleObject : wce::KernelObject {
    explicit ModuleObject(Library l) : KernelObject(Kind::Module), library(l) {}
    Library library;
};

void PutWord(BYTE* block, size_t offset, DWORD value)
{
    // Copies bytes instead of storing through a DWORD pointer, because the caller's buffer need
    // not be aligned for a DWORD.
    std::memcpy(block + offset, &value, sizeof value);
}

BOOL KernelIoControl(DWORD code, void*, DWORD, void* output, DWORD outputSize, DWORD* returned)
{
    if (code != IOCTL_HAL_GET_DEVICEID) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WCEProfile const& p = wce::CurrentProfile();
    DWORD const header = sizeof(DEVICE_ID);
    DWORD const size = header + DWORD(p.presetID.size() + p.platformID.size());
    BYTE* block = static_cast<BYTE*>(output);
    // Even a refused caller is told the size it needs in the first word, so a buffer that cannot
    // hold one word is invalid rather than merely short.
    if (block == nullptr || outputSize < sizeof(DWORD)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!p.deviceIDBlock.empty()) {
        // The preset block, whatever its words say; its first word is the size
        // a caller is told when its buffer is smaller.
        DWORD const preset = DWORD(p.deviceIDBlock.size());
        if (outputSize < preset) {
            // Here outputSize is at least 4 and smaller than the preset, so four bytes fit on both
            // sides of the copy.
            std::memcpy(block, p.deviceIDBlock.data(), std::min<size_t>(sizeof(DWORD), preset));
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        std::memcpy(block, p.deviceIDBlock.data(), preset);
        if (returned)
            *returned = preset;
        return TRUE;
    }
    if (outputSize < size) {
        // The caller learns the size it needs from the first word.
        PutWord(block, 0, size);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    PutWord(block, 0, size);
    // The words after the size are two pairs of offset and length, with offsets counted from the
    // start of the block. With a 20-byte header, a 16-byte preset identifier and a 10-byte
    // platform identifier, they are 20, 16, 36 and 10, and the size is 46.
    PutWord(block, 4, header);
    PutWord(block, 8, DWORD(p.presetID.size()));
    PutWord(block, 12, header + DWORD(p.presetID.size()));
    PutWord(block, 16, DWORD(p.platformID.size()));
    std::memcpy(block + header, p.presetID.data(), p.presetID.size());
    std::memcpy(block + header + p.presetID.size(), p.platformID.data(), p.platformID.size());
    if (returned)
        *returned = size;
    return TRUE;
}

// The profile's preset identifier, or a 20-byte one that depends on the
// device's seed and the caller's application data, so two applications see
// different identifiers.
HRESULT GetUniqueDeviceID(BYTE const* applicationData, DWORD applicationDataSize, DWORD version, BYTE* output,
                          DWORD* outputSize)
{
    // Null application data is accepted only with a size of zero; the hash then depends on the
    // seed alone.
    if (version != 1 || outputSize == nullptr || (applicationData == nullptr && applicationDataSize > 0))
        return E_INVALIDARG;
    WCEProfile const& p = wce::CurrentProfile();
    // A preset answer, else 20 bytes derived from the seed.
    DWORD const kSize = p.uniqueID.empty() ? 20 : DWORD(p.uniqueID.size());
    // A null output is a question about the size, so it succeeds without computing anything.
    if (output == nullptr) {
        *outputSize = kSize;
        return S_OK;
    }
    if (*outputSize < kSize) {
        *outputSize = kSize;
        return E_INSUFFICIENT_BUFFER_HR;
    }
    *outputSize = kSize;
    if (!p.uniqueID.empty()) {
        std::memcpy(output, p.uniqueID.data(), kSize);
        return S_OK;
    }
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    auto mix = [&h](BYTE b) {
        h ^= b;
        h *= 0x100000001b3ull;
    };
    for (BYTE b : p.uniqueIDSeed)
        mix(b);
    for (DWORD i = 0; i < applicationDataSize; ++i)
        mix(applicationData[i]);
    // Stretches the 64-bit state over the whole output: each round mixes in its own index, then
    // takes the top byte, which multiplication has stirred the most. The same seed and data give
    // the same bytes on every call.
    for (DWORD i = 0; i < kSize; ++i) {
        mix(BYTE(i));
        output[i] = BYTE(h >> 56);
    }
    return S_OK;
}

// Drops any folder part, with either kind of slash: "\Windows\coredll.dll" becomes "coredll.dll".
std::u16string BaseName(std::u16string const& name)
{
    size_t slash = name.find_last_of(u"\\/");
    return slash == std::u16string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// Each successful call makes a module object of its own, with no count of loads per library, so
// each handle needs its own FreeLibrary.
HMODULE LoadLibrary(WCHAR const* name)
{
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    WCEProfile const& p = wce::CurrentProfile();
    std::u16string base = BaseName(name);
    Library library;
    // A library that the profile lacks falls through to the same error as an unknown name.
    if (p.hasCoreDll && wce::EqualsNoCase(base, u"coredll.dll")) {
        library = Library::CoreDll;
    } else if (p.hasNoteProj && wce::EqualsNoCase(base, u"note_prj.dll")) {
        library = Library::NoteProj;
    } else if (p.hasPhone && wce::EqualsNoCase(base, u"cellcore.dll")) {
        library = Library::CellCore;
    } else {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(wce::AddHandle(std::make_unique<ModuleObject>(library)));
}

FARPROC GetProcAddress(HMODULE module, WCHAR const* name)
{
    ModuleObject* m = wce::Find<ModuleObject>(module, wce::KernelObject::Kind::Module);
    if (m == nullptr)
        return nullptr;
    // Routine names are compared exactly, unlike library names, which ignore case.
    std::u16string routine = wce::Text(name);
    if (m->library == Library::CoreDll) {
        if (routine == u"KernelIoControl")
            return reinterpret_cast<FARPROC>(&KernelIoControl);
        WCEProfile const& p = wce::CurrentProfile();
        // With neither a seed nor a preset identifier in the profile, the routine is reported as
        // not exported.
        if (routine == u"GetUniqueDeviceID" && !(p.uniqueIDSeed.empty() && p.uniqueID.empty()))
            return reinterpret_cast<FARPROC>(&GetUniqueDeviceID);
    } else if (m->library == Library::CellCore) {
        if (routine == u"tapiRequestMakeCallW" && wce::CurrentProfile().phoneMakeCall)
            return reinterpret_cast<FARPROC>(&wce::TapiRequestMakeCall);
    } else {
        // This branch takes whatever the tests above leave, which is NoteProj. A library added to
        // the enum would land here too unless it gets a test of its own.
        if (routine == u"FindFirstFlashCard")
            return reinterpret_cast<FARPROC>(&wce::FindFirstFlashCard);
        if (routine == u"FindNextFlashCard")
            return reinterpret_cast<FARPROC>(&wce::FindNextFlashCard);
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module)
{
    // RemoveHandle is not told a kind, so this check keeps a handle of another kind from being
    // closed as a library.
    if (wce::FindHandle(module, wce::KernelObject::Kind::Module) == nullptr)
        return FALSE;
    return wce::RemoveHandle(module) ? TRUE : FALSE;
}
