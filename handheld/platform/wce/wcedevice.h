#ifndef WCEDEVICE_H
#define WCEDEVICE_H

// The simulated device: the one process-wide state behind the wce calls (the
// device profile, the device root, the clock, handles, storage cards, the
// registry, windows and the message queue) and the driver interface that tests
// and the program entry use to start it, insert and remove cards, move the
// clock and read the journals.
//
// The device root is a host folder: "files/" is the device's "\" (created
// with "Windows", "My Documents" and the program's folder) and "registry/"
// holds one UTF-8 text file per registry root. Stopping the device frees
// everything it holds and removes a temporary root.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "wcetypes.h"

// A device start or driver request that cannot be carried out.
class WCEDeviceError : public std::runtime_error {
public:
    explicit WCEDeviceError(std::string const& what) : std::runtime_error(what) {}
};

// A message store of the device's mail service: its display name, whether it
// carries the mail-account property (0x81130048), whether it has a Drafts
// folder, and the folder under the device root's "mail/" into which its
// submitted messages go (one path component, the profile's own name).
struct WCEMailStore {
    std::u16string name;
    bool mail = true;
    bool hasDrafts = true;
    std::string outbox;
};

// What the device answers to system queries, and which of its services exist.
// A query whose error field is not 0 fails with that error.
struct WCEProfile {
    std::string name;
    int screenWidth = 240;
    int screenHeight = 320;
    // The height of the shell's menu bars and dialog title bars.
    int menuBarHeight = 26;

    DWORD majorVersion = 4;
    DWORD minorVersion = 21;
    DWORD buildNumber = 1088;
    std::u16string servicePack;
    DWORD versionError = 0;
    std::u16string platform = u"PocketPC";
    DWORD platformError = 0;
    std::u16string oemInfo = u"WCE Simulated Pocket PC";
    DWORD oemError = 0;

    // System colours by index (GetSysColor), as COLORREF values (red in the
    // low byte): scroll bar, desktop, captions, menu, window, frame, texts,
    // borders, highlight, button face, shadow, grey text, button text,
    // highlight, dark shadow, light, tooltip, static.
    std::vector<DWORD> systemColours = {
        0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
        0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000, 0xE1FFFF, 0xC0C0C0, 0x000000};

    // System metrics by index (GetSystemMetrics) besides the screen size:
    // borders, edges, scroll bars and icons; doubled on the 480 × 640 preset.
    std::map<int, int> systemMetrics = {{5, 1}, {6, 1}, {45, 2}, {46, 2}, {2, 13}, {3, 13},
                                        {11, 32}, {12, 32}, {49, 16}, {50, 16}};

    // Locale items by their number (GetLocaleInfo) and the currency style.
    std::map<DWORD, std::u16string> localeItems;
    std::u16string currencySymbol = u"$";
    std::u16string thousandSeparator = u",";
    std::u16string decimalSeparator = u".";
    int currencyDecimals = 2;

    // The running program's device path (GetModuleFileName).
    std::u16string programPath = u"\\Program Files\\Quorvel\\Quorvel.exe";

    // The emulated system libraries.
    bool hasCoreDll = true;
    bool hasNoteProj = true;
    std::vector<BYTE> presetID = {0x00, 0x11, 0x22, 0x33};
    std::vector<BYTE> platformID = {0xAB, 0xCD};
    // Not empty: KernelIoControl answers this block exactly as it stands (a
    // damaged block, for tests) instead of one built from the two IDs.
    std::vector<BYTE> deviceIDBlock;
    // GetUniqueDeviceID exists when this is not empty; its answer is derived
    // from these bytes and the caller's application data.
    std::vector<BYTE> uniqueIDSeed;
    // Not empty: GetUniqueDeviceID exists and answers exactly these bytes.
    std::vector<BYTE> uniqueID;

    // The phone: "cellcore.dll" exists only with a phone; it exports
    // tapiRequestMakeCallW unless phoneMakeCall is false, and every call
    // answers phoneCallResult (0: call requested).
    bool hasPhone = false;
    bool phoneMakeCall = true;
    LONG phoneCallResult = 0;

    // The message stores, in the order of the stores table.
    std::vector<WCEMailStore> mailStores = {{u"ActiveSync", true, true, "ActiveSync"}, {u"SMS", false, true, "SMS"}};

    // Programs that count as installed, by device path, and device programs
    // that are also started on the host (device path → host program).
    std::vector<std::u16string> installedPrograms = {u"\\Windows\\peghelp.exe", u"\\Windows\\iexplore.exe"};
    std::map<std::u16string, std::string> hostPrograms;

    // Serial ports: device name ("COM3:", upper-case) → host terminal. The
    // only place host paths of ports come from.
    std::map<std::u16string, std::string> serialPorts;

    // Quirk of some devices: the attribute query of a card's root fails with
    // ERROR_BAD_NETPATH.
    bool cardRootBadNetPath = false;
    // Not 0: every open of HKEY_LOCAL_MACHINE fails with this error.
    DWORD machineRegistryError = 0;

    // "pocketpc" (240×320 Pocket PC 2003 SE), "pocketpc-vga" (480×640) or
    // "smartphone"; throws WCEDeviceError for any other name.
    static WCEProfile Preset(std::string const& name);
};

struct WCEDeviceOptions {
    WCEProfile profile = WCEProfile::Preset("pocketpc");
    // The host folder of the device root; empty: a temporary folder, removed
    // when the device stops.
    std::string root;
    // A fake clock starts at fakeTime with fakeTicks and moves only through
    // Sleep and WCEDevice::AdvanceTime.
    bool fakeClock = false;
    SYSTEMTIME fakeTime = {2024, 1, 1, 1, 0, 0, 0, 0};
    DWORD fakeTicks = 0;
    // Headless program runs without a script: the first PeekMessage that finds
    // the queue empty posts WM_CLOSE to every top-level window.
    bool closeAtIdle = false;
};

class WCEDevice {
public:
    // Starts the device; throws WCEDeviceError when one runs already, the root
    // cannot be made, or a registry file does not parse (naming its line; the
    // file is left as it is).
    static void Start(WCEDeviceOptions const& options);
    // The program entry's start: WCE_ROOT names the root (default: temporary),
    // WCE_PROFILE the preset (default "pocketpc"), WCE_SERIAL the serial ports
    // ("COM3:=/dev/ttyUSB0", several separated by ';'), WCE_CARD a folder
    // inserted as "Storage Card" (read-only with WCE_CARD_READONLY=1),
    // WCE_FAKETIME (YYYY-MM-DDTHH:MM:SS) the start of a fake clock, WCE_SCRIPT
    // a script run at the program's idle moments (wcescript.h; with a fake
    // clock from the host's time unless WCE_FAKETIME), WCE_PROGRAMS device
    // programs started on the host ("\\Windows\\x.exe=/usr/bin/x", several
    // separated by ';', each counted as installed). Headless: without a
    // script the run closes at its first idle moment. programPath, when not
    // empty, is the running program's device path. Throws WCEDeviceError
    // for a value it cannot use, leaving no device running.
    static void StartFromEnvironment(std::u16string const& programPath = std::u16string());
    static void Stop();
    static bool Running();
    // How many devices this process has started: facts a program computes
    // once (the OS type) are kept per device under this number.
    static uint32_t StartCount();

    // The host folder of the device root.
    static std::string Root();
    // The running device's profile (changes take effect at once), or the
    // default profile's when none runs.
    static WCEProfile& Profile();

    // Moves the fake clock; throws with the real clock. With timers set, the
    // clock stops at each one due on the way and the queue is run there.
    static void AdvanceTime(DWORD milliseconds);

    // Mounts hostFolder as "\name" and sends WM_DEVICECHANGE (arrival) to each
    // top-level window; a read-only card refuses every change with
    // ERROR_ACCESS_DENIED.
    static void InsertCard(std::string const& name, std::string const& hostFolder, bool readOnly);
    // Unmounts the card and sends WM_DEVICECHANGE (removal).
    static void RemoveCard(std::string const& name);

    // Process starts, one tab-separated line each, oldest first.
    static std::vector<std::string> ProcessJournal();
    // Waits for every host process the device started.
    static void WaitForProcesses();

    // The destinations the program asked the phone to call, oldest first.
    static std::vector<std::string> CallJournal();
    // Makes the program's nth call (counted from this request, 1 the next)
    // of the named mail call fail with code: a negative code fails the call
    // with no effect, any other is returned after the call has done its work.
    // Names: MAPIInitialize, MAPILogonEx, MAPIAllocateBuffer and the methods
    // GetMsgStoresTable, OpenMsgStore, Logoff, SetColumns, QueryRows,
    // GetProps, SetProps, OpenEntry, CreateMessage, ModifyRecipients,
    // OpenProperty, Write, SubmitMessage; the layer's own allocations do not
    // count. A later request for the same name replaces the earlier one.
    static void FailMailCall(std::string const& name, uint32_t nth, HRESULT code);

    // Makes every open of the registry root fail with error (0 restores it).
    static void FailRegistryRoot(HKEY root, DWORD error);

    // Maps the port name ("COM" + digits, ":" optional, any case) to a host
    // terminal; an empty hostPath removes the mapping (an open port stays
    // open). Throws WCEDeviceError for another name. Safe while other threads
    // open ports.
    static void MapSerialPort(std::string const& name, std::string const& hostPath);
    // Sends serial events (EV_POWER) to the open port of that name; false
    // when none is open.
    static bool SerialEvent(std::string const& name, DWORD events);

    // Runs hook first when the running device stops (the last registered
    // first), before its windows and handles are freed: services above the
    // layer end their threads there. Throws WCEDeviceError when none runs.
    static void AtStop(std::function<void()> hook);
};

// The program's command line from its arguments: joined by single spaces, an
// argument that holds a space (or is empty) put in double quotes.
std::u16string WCEJoinCommandLine(std::vector<std::string> const& arguments);
// The arguments of a command line: split at spaces outside double quotes,
// the quotes removed.
std::vector<std::u16string> WCESplitCommandLine(std::u16string const& commandLine);

#endif
