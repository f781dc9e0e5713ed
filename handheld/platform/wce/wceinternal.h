#ifndef WCEINTERNAL_H
#define WCEINTERNAL_H

// The layer's own view of the simulated device, shared by its source files
// and never included by code above the layer.
//
// Invariants:
// 1. At most one device runs; every call made while none runs fails (files,
//    registry, windows) or answers from the default profile and the real
//    clock (system and locale queries, ticks, local time).
// 2. A handle value is never given out twice in one process, so a closed
//    handle or one of an earlier device is always recognised as stale.
// 3. The clock, the handle table and the serial-port calls may be used from
//    any thread (the RFID reader's watcher sleeps and reopens its port; the
//    profile's port map is read under StateMutex()); windows, the registry,
//    the cards and the mail service belong to the UI thread.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "wcedevice.h"
#include "wcefiles.h"
#include "wcekernel.h"
#include "wceprocess.h"
#include "wceregistry.h"
#include "wceshellstate.h"
#include "wceuser.h"
#include "wceuserstate.h"

namespace wce {

// --- Text ---
std::string ToUtf8(std::u16string const& text);
// False for text that is not well-formed UTF-16 (a lone surrogate).
bool ToUtf8Checked(std::u16string const& text, std::string& out);
// False for bytes that are not well-formed UTF-8.
bool FromUtf8(std::string const& text, std::u16string& out);
std::u16string FromUtf8Lossy(std::string const& text);
std::u16string Text(WCHAR const* text);  // null gives ""
char16_t AsciiUpper(char16_t c);
bool EqualsNoCase(std::u16string const& a, std::u16string const& b);
bool EqualsNoCase(std::string const& a, std::string const& b);
// Copies text and its terminator into target of capacity units; false
// (ERROR_INSUFFICIENT_BUFFER set) when it does not fit.
bool CopyOut(std::u16string const& text, WCHAR* target, size_t capacity);

// --- Handles ---
struct KernelObject {
    enum class Kind { File, Find, Process, Thread, Module, Key, Serial };
    explicit KernelObject(Kind k) : kind(k) {}
    virtual ~KernelObject() = default;
    Kind kind;
};

HANDLE AddHandle(std::unique_ptr<KernelObject> object);
// The object of a live handle of that kind, else null with
// ERROR_INVALID_HANDLE set.
KernelObject* FindHandle(HANDLE handle, KernelObject::Kind kind);
template <class T>
T* Find(HANDLE handle, KernelObject::Kind kind) {
    return static_cast<T*>(FindHandle(handle, kind));
}
bool RemoveHandle(HANDLE handle);

// --- Clock ---
// Local wall-clock time as milliseconds since 1 January 1601.
uint64_t LocalMilliseconds();
uint64_t MillisecondsFromSystemTime(SYSTEMTIME const& time);
SYSTEMTIME SystemTimeFromMilliseconds(uint64_t ms);
// The local time of a host file time (seconds and nanoseconds since 1970).
FILETIME FileTimeFromHost(int64_t seconds, long nanoseconds);

// --- Cards and files ---
struct Card {
    std::u16string name;
    std::string hostFolder;
    bool readOnly = false;
};

// --- Registry ---
struct RegistryValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};
struct RegistryKey {
    std::u16string name;
    std::vector<RegistryValue> values;
    std::vector<std::unique_ptr<RegistryKey>> subkeys;
};
struct RegistryRoot {
    char const* fileName;  // inside registry/
    RegistryKey top;
    DWORD failError = 0;
};
// Reads both roots from the device's registry folder; throws WCEDeviceError
// naming the file and line of text that does not parse.
void LoadRegistry(RegistryRoot& root, std::string const& folder);
// Replaces the root's file whole (a temporary file renamed over it).
bool SaveRegistry(RegistryRoot const& root, std::string const& folder);

// --- Phone and mail ---
// The routine "cellcore.dll" exports as tapiRequestMakeCallW.
LONG TapiRequestMakeCall(WCHAR const* destination, WCHAR const* application, WCHAR const* calledParty,
                         WCHAR const* comment);

// A mail-service object (session, table, store, folder, message, stream):
// the device owns it until the program releases it, so a stopping device
// frees what a program forgot.
struct MailObject {
    virtual ~MailObject() = default;
};
struct MailFailure {
    std::string name;
    uint32_t nth = 0;
    uint32_t seen = 0;
    HRESULT code = 0;
};
struct MailState {
    MailState() = default;
    MailState(MailState const&) = delete;
    MailState& operator=(MailState const&) = delete;
    ~MailState();  // frees the blocks the program did not
    uint32_t initialized = 0;
    std::vector<MailFailure> failures;
    std::vector<std::unique_ptr<MailObject>> objects;
    std::unordered_set<void*> blocks;  // MAPIAllocateBuffer's and the layer's own
};

struct Device {
    WCEProfile profile;
    std::string root;
    bool temporaryRoot = false;
    std::string filesFolder;
    std::string registryFolder;

    bool fakeClock = false;
    uint64_t fakeLocalMs = 0;
    DWORD fakeTicks = 0;

    std::vector<Card> cards;  // in insertion order

    RegistryRoot currentUser{"HKCU.txt", {}, 0};
    RegistryRoot localMachine{"HKLM.txt", {}, 0};

    UserState user;  // windows, queue and drawing
    ShellState shell;  // menu bars, input panel, boxes and sounds (wceshell.cpp)
    // A program run's source of input at idle moments: the script runner or
    // the X11 front; null for none.
    std::function<void()> programIdle;
    bool closeAtIdle = false;
    bool closedAtIdle = false;

    std::vector<std::string> processJournal;
    std::vector<int> hostProcesses;

    std::vector<std::string> callJournal;
    MailState mail;

    // Run first when the device stops, last registered first.
    std::vector<std::function<void()>> stopHooks;
};

// The running device, or null.
Device* CurrentDevice();
// The running device's profile or the default one.
WCEProfile const& CurrentProfile();
// Guards the clock, the handle table, the queue and the journals.
std::mutex& StateMutex();

// Host processes that ended are reaped.
void ReapHostProcesses();
// The flash-card search of "note_prj.dll".
HANDLE FindFirstFlashCard(WIN32_FIND_DATA* data);
BOOL FindNextFlashCard(HANDLE search, WIN32_FIND_DATA* data);
// Whether a device path names an existing file (not a folder).
bool DeviceFileExists(std::u16string const& path);

// Serial ports (wceserial.cpp): CreateFile, ReadFile and WriteFile hand
// "COMn:" names and port handles to these.
bool IsSerialPortName(WCHAR const* path);
HANDLE OpenSerialPort(WCHAR const* path, DWORD access, DWORD disposition);
bool IsSerialHandle(HANDLE handle);
BOOL ReadSerial(HANDLE port, void* buffer, DWORD count, DWORD* read);
BOOL WriteSerial(HANDLE port, void const* buffer, DWORD count, DWORD* written);
// Sends events to the open port of that name ("com3" or "COM3:"); false when
// none is open.
bool SerialEvent(std::u16string const& name, DWORD events);

// Sends WM_DEVICECHANGE to each top-level window.
void BroadcastDeviceChange(WPARAM event);
// Frees the windows, classes, queue and drawing objects of a stopping device.
void ClearWindows(Device& device);

// --- Input and the shell ---
// Posts what the pen does at a screen point to the window holding the
// capture, else to the topmost shown and enabled window there.
void PostPen(UINT message, int x, int y);
// Posts a key press or release: a hot key, an application key, a soft key
// or the back key as the shell routes it, else key messages to the focus.
void PostKey(UINT message, int key);
// Posts WM_CHAR for each unit of the text to the focus.
void PostChars(std::u16string const& text);
// The shell's part of key routing (wceshell.cpp): true when it took the key.
bool ShellRoutesKey(UINT message, int key, bool repeat);
// Whether a window is one the layer keeps for the shell or a control (a
// bar, bar button, title bar, menu popup, combo list or calendar): such
// windows go with their owners and are not closed at the end of a run.
bool IsShellWindow(HWND window);
// The shell forgets a dying window: a bar, the popup, an application key's
// window (wcemenubar.cpp).
void ShellWindowDestroyed(HWND window);
// Whether the running profile is a Smartphone.
bool IsSmartphone();

// --- Program runs ---
// A program run's start (wcescript.cpp): the clock WCE_FAKETIME or
// WCE_SCRIPT asks for, then, once the device runs, the card of WCE_CARD and
// the script of WCE_SCRIPT (the device is stopped when they fail).
void ProgramRunOptions(WCEDeviceOptions& options);
void StartProgramRun();

}  // namespace wce

#endif
