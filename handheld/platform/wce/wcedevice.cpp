// The simulated device's life: profiles, the device root, starting and
// stopping, and the driver requests of tests and the program entry.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "wceinternal.h"

namespace wce {
// Holds the one simulated device in g_device and carries out its start, its stop and the requests
// of tests. Start builds a device privately (root folders, program file, registry, clock) and
// publishes it under StateMutex only once nothing can fail in those steps; StartFromEnvironment
// turns environment variables into the options for that same Start. Requests that need a device go
// through RunningDevice, which throws when there is none, while profile queries fall back to a
// shared default. Stop runs the hooks while the device is still current, then clears windows and
// handles, withdraws the device and removes a temporary root.
void ClearHandles();
}

namespace {

std::unique_ptr<wce::Device> g_device;
// Grows only in Start, after the device is published, and Stop leaves it alone, so a number is not
// reused by a later device.
uint32_t g_startCount = 0;

// The name tables rely on consecutive locale item numbers: LOCALE_SDAYNAME1 + 0 is Monday and + 6
// Sunday, LOCALE_SMONTHNAME1 + 0 is January and + 11 December.
std::map<DWORD, std::u16string> EnglishUS()
{
    std::map<DWORD, std::u16string> items = {
        {LOCALE_SSHORTDATE, u"M/d/yyyy"},
        {LOCALE_SLONGDATE, u"dddd, MMMM dd, yyyy"},
        {LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
    };
    char16_t const* days[] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"};
    for (DWORD i = 0; i < 7; ++i)
        items[LOCALE_SDAYNAME1 + i] = days[i];
    char16_t const* months[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                u"July",    u"August",   u"September", u"October", u"November", u"December"};
    for (DWORD i = 0; i < 12; ++i)
        items[LOCALE_SMONTHNAME1 + i] = months[i];
    return items;
}

// Built on first use and then shared. Changes made through WCEDevice::Profile while no device runs
// stay in this object, but Start copies the profile in its options, not this one.
WCEProfile& DefaultProfile()
{
    static WCEProfile profile = WCEProfile::Preset("pocketpc");
    return profile;
}

// Creates each leading part of the path in turn, since mkdir makes one level only. For "/a/b" the
// search starts behind the first slash, so it makes "/a" and then, with pos at npos, the whole
// "/a/b". Parts that exist already are accepted, which lets a kept root be started again.
void MakeFolders(std::string const& path)
{
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (!partial.empty() && mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            throw WCEDeviceError("cannot create " + partial + ": " + std::strerror(errno));
    }
}

// Returning 0 tells nftw to go on, so an entry that cannot be removed does not stop the rest of
// the walk.
int RemoveEntry(char const* path, struct stat const*, int, struct FTW*)
{
    remove(path);
    return 0;
}

// Removes a folder tree without following symbolic links.
void RemoveTree(std::string const& path)
{
    // FTW_DEPTH reports a folder after its contents, so it is empty when remove reaches it;
    // FTW_PHYS reports a link itself and keeps the walk from leaving the tree.
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void ReapFinished(wce::Device& device)
{
    auto& pids = device.hostProcesses;
    for (size_t i = 0; i < pids.size();) {
        // With WNOHANG, 0 means the child still runs. A pid (just collected) and -1 (no such child
        // any more) both drop the entry; the index then stays put because the next pid has moved
        // into its place.
        if (waitpid(pids[i], nullptr, WNOHANG) != 0)
            pids.erase(pids.begin() + long(i));
        else
            ++i;
    }
}

// "COM3" or "com3:" as "COM3:"; empty when the name is not a port's.
std::u16string PortName(std::string name)
{
    if (!name.empty() && name.back() != ':')
        name += ':';
    std::u16string wide = wce::FromUtf8Lossy(name);
    if (!wce::IsSerialPortName(wide.c_str()))
        return u"";
    for (char16_t& c : wide)
        c = wce::AsciiUpper(c);
    return wide;
}

// The items of a list separated by ';', empty ones left out.
std::vector<std::string> ListItems(std::string const& text)
{
    std::vector<std::string> items;
    size_t start = 0;
    // For "a;;b" the pieces start at 0, 2 and 3; the middle one has end == start and is skipped.
    // After the last piece start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// WCE_SERIAL: "COM3:=/dev/ttyUSB0;COM4:=/dev/pts/7".
std::map<std::u16string, std::string> SerialPortsFromText(std::string const& text)
{
    std::map<std::u16string, std::string> ports;
    for (std::string const& item : ListItems(text)) {
        size_t const equals = item.find('=');
        // Without '=' the name is taken as empty, so the item is refused by the test below before
        // equals + 1 is looked at.
        std::u16string const name = PortName(item.substr(0, equals == std::string::npos ? 0 : equals));
        if (name.empty() || equals + 1 >= item.size())
            throw WCEDeviceError("WCE_SERIAL: \"" + item + "\" is not COMn:=host path");
        // Keys are in PortName's form, so "com3" and "COM3:" are one port and the later item wins.
        ports[name] = item.substr(equals + 1);
    }
    return ports;
}

// WCE_PROGRAMS: "\\Program Files\\Quorvel\\Quorvel.exe=/host/Quorvel;…": each
// device program is started on the host and counts as installed.
void AddProgramsFromText(std::string const& text, WCEProfile& profile)
{
    for (std::string const& item : ListItems(text)) {
        size_t const equals = item.find('=');
        std::u16string device;
        // Only the first '=' separates, so the host path may hold more of them. Both sides must be
        // non-empty and the device path valid UTF-8.
        if (equals == std::string::npos || equals == 0 || equals + 1 >= item.size() ||
            !wce::FromUtf8(item.substr(0, equals), device))
            throw WCEDeviceError("WCE_PROGRAMS: \"" + item + "\" is not device path=host program");
        profile.hostPrograms[device] = item.substr(equals + 1);
        // Adds to the programs the preset already lists instead of replacing them.
        profile.installedPrograms.push_back(device);
    }
}

// The guard of the driver requests: the request's name goes into the error text. The reference is
// valid only until Stop.
wce::Device& RunningDevice(char const* request)
{
    if (!g_device)
        throw WCEDeviceError(std::string(request) + ": no simulated device runs");
    return *g_device;
}

}  // namespace

namespace wce {

// Null when no device runs. g_device keeps ownership, so the pointer must not be held across Stop.
Device* CurrentDevice()
{
    return g_device.get();
}

WCEProfile const& CurrentProfile()
{
    return g_device ? g_device->profile : DefaultProfile();
}

void ReapHostProcesses()
{
    if (g_device)
        ReapFinished(*g_device);
}

}  // namespace wce

WCEProfile WCEProfile::Preset(std::string const& name)
{
    WCEProfile p;
    p.name = name;
    p.localeItems = EnglishUS();
    // The plain Pocket PC is what the member defaults of WCEProfile describe; the other presets
    // change only what differs from it.
    if (name == "pocketpc")
        return p;
    if (name == "pocketpc-vga") {
        p.screenWidth = 480;
        p.screenHeight = 640;
        p.menuBarHeight = 52;
        p.oemInfo = u"WCE Simulated Pocket PC VGA";
        // Doubles the default metrics to fit the doubled screen, as the menu bar goes from 26 to
        // 52; a 13 pixel metric becomes 26.
        for (auto& metric : p.systemMetrics)
            metric.second *= 2;
        return p;
    }
    if (name == "smartphone") {
        p.screenWidth = 176;
        p.screenHeight = 220;
        p.platform = u"SmartPhone";
        p.oemInfo = u"WCE Simulated Smartphone";
        p.hasPhone = true;
        return p;
    }
    throw WCEDeviceError("unknown device profile \"" + name + "\" (pocketpc, pocketpc-vga, smartphone)");
}

void WCEDevice::Start(WCEDeviceOptions const& options)
{
    if (g_device)
        throw WCEDeviceError("a simulated device runs already");
    // Kept in a local until everything below has worked, so a failed start leaves g_device null
    // and a new Start possible.
    auto device = std::make_unique<wce::Device>();
    device->profile = options.profile;
    if (options.root.empty()) {
        char const* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wce-XXXXXX";
        // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
        if (mkdtemp(&pattern[0]) == nullptr)
            throw WCEDeviceError("cannot create a temporary device root: " + std::string(std::strerror(errno)));
        device->root = pattern;
        device->temporaryRoot = true;
    } else {
        device->root = options.root;
        // "/data/wce//" becomes "/data/wce", so that the paths built below have single slashes; a
        // lone "/" is kept.
        while (device->root.size() > 1 && device->root.back() == '/')
            device->root.pop_back();
    }
    try {
        device->filesFolder = device->root + "/files";
        device->registryFolder = device->root + "/registry";
        MakeFolders(device->filesFolder + "/Windows");
        MakeFolders(device->filesFolder + "/My Documents");
        MakeFolders(device->registryFolder);
        // The program's own folder and file.
        std::string program = wce::ToUtf8(device->profile.programPath);
        // Device paths use backslashes and start with one, so "\Windows\x.exe" turns into
        // "/Windows/x.exe" and can be appended to the files folder directly. The last slash, at 8,
        // then gives the folder "/Windows".
        for (char& c : program)
            if (c == '\\')
                c = '/';
        size_t slash = program.rfind('/');
        if (slash != std::string::npos && slash > 0)
            MakeFolders(device->filesFolder + program.substr(0, slash));
        std::string programFile = device->filesFolder + program;
        // An empty file stands in for the program only when there is none: opening with "w" would
        // truncate a file that a kept root already holds. A failure to create it does not stop the
        // start.
        if (access(programFile.c_str(), F_OK) != 0) {
            FILE* f = fopen(programFile.c_str(), "wbe");
            if (f)
                fclose(f);
        }
        wce::LoadRegistry(device->currentUser, device->registryFolder);
        wce::LoadRegistry(device->localMachine, device->registryFolder);
    } catch (...) {
        // Only a folder made by this call is removed; a root named by the caller keeps whatever it
        // holds.
        if (device->temporaryRoot)
            RemoveTree(device->root);
        throw;
    }
    device->fakeClock = options.fakeClock;
    device->fakeLocalMs = wce::MillisecondsFromSystemTime(options.fakeTime);
    device->fakeTicks = options.fakeTicks;
    device->closeAtIdle = options.closeAtIdle;
    {
        // The lock covers just the hand-over, so code holding StateMutex does not see the device
        // change under it. It is released before the system classes are registered.
        std::lock_guard<std::mutex> lock(wce::StateMutex());
        g_device = std::move(device);
        ++g_startCount;
    }
    wce::RegisterSystemClasses();
}

void WCEDevice::StartFromEnvironment(std::u16string const& programPath)
{
    WCEDeviceOptions options;
    char const* profile = std::getenv("WCE_PROFILE");
    // Has to come first: it replaces the whole profile and would wipe out ports, programs and the
    // program path set before it.
    if (profile && *profile)
        options.profile = WCEProfile::Preset(profile);
    char const* root = std::getenv("WCE_ROOT");
    if (root && *root)
        options.root = root;
    if (char const* serial = std::getenv("WCE_SERIAL"))
        options.profile.serialPorts = SerialPortsFromText(serial);
    if (char const* programs = std::getenv("WCE_PROGRAMS"))
        AddProgramsFromText(programs, options.profile);
    if (!programPath.empty())
        options.profile.programPath = programPath;
    options.closeAtIdle = true;
    wce::ProgramRunOptions(options);
    // Start copies the options into the device, so everything that shapes them has to be done
    // before this call.
    Start(options);
    wce::StartProgramRun();
}

void WCEDevice::Stop()
{
    if (!g_device)
        return;
    // Last registered runs first. Each hook is taken off the list before it is called, so it may
    // itself call AtStop; the added hook then runs next.
    while (!g_device->stopHooks.empty()) {
        std::function<void()> hook = std::move(g_device->stopHooks.back());
        g_device->stopHooks.pop_back();
        hook();
    }
    // The device is still published here, because clearing windows and handles can run code that
    // asks for the current device.
    wce::ClearWindows(*g_device);
    wce::ClearHandles();
    ReapFinished(*g_device);
    std::unique_ptr<wce::Device> device;
    {
        std::lock_guard<std::mutex> lock(wce::StateMutex());
        // Withdrawn under the lock but destroyed at the end of the function, after the lock is
        // released and the root folder is removed.
        device = std::move(g_device);
    }
    if (device->temporaryRoot)
        RemoveTree(device->root);
}

bool WCEDevice::Running()
{
    return g_device != nullptr;
}

uint32_t WCEDevice::StartCount()
{
    return g_startCount;
}

std::string WCEDevice::Root()
{
    return RunningDevice("Root").root;
}

WCEProfile& WCEDevice::Profile()
{
    // Chooses as CurrentProfile does, but hands out a writable reference; it refers to the
    // device's own profile only while that device runs.
    return g_device ? g_device->profile : DefaultProfile();
}

void WCEDevice::AdvanceTime(DWORD milliseconds)
{
    wce::Device& device = RunningDevice("AdvanceTime");
    // Real time cannot be moved, so a device started without fakeClock refuses the request instead
    // of ignoring it.
    if (!device.fakeClock)
        throw WCEDeviceError("AdvanceTime needs the fake clock");
    wce::AdvanceTimers(milliseconds);
}

void WCEDevice::InsertCard(std::string const& name, std::string const& hostFolder, bool readOnly)
{
    wce::Device& device = RunningDevice("InsertCard");
    std::u16string wide;
    // The name becomes one component of a device path, so separators, wildcards and the special
    // names "." and ".." are refused, as is invalid UTF-8.
    if (name.empty() || !wce::FromUtf8(name, wide) || name.find_first_of("\\/:*?\"<>|") != std::string::npos ||
        name == "." || name == "..")
        throw WCEDeviceError("InsertCard: bad card name \"" + name + "\"");
    struct stat st;
    if (stat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw WCEDeviceError("InsertCard: no folder " + hostFolder);
    // Card names differ by more than case: with "Card" inserted, "CARD" is refused.
    for (wce::Card const& c : device.cards)
        if (wce::EqualsNoCase(c.name, wide))
            throw WCEDeviceError("InsertCard: a card \"" + name + "\" is inserted already");
    // The card is listed before the broadcast, so a window handling the arrival can already find
    // it.
    device.cards.push_back(wce::Card{wide, hostFolder, readOnly});
    wce::BroadcastDeviceChange(DBT_DEVICEARRIVAL);
}

void WCEDevice::RemoveCard(std::string const& name)
{
    wce::Device& device = RunningDevice("RemoveCard");
    std::u16string wide = wce::FromUtf8Lossy(name);
    for (auto it = device.cards.begin(); it != device.cards.end(); ++it) {
        if (wce::EqualsNoCase(it->name, wide)) {
            // Erased before the broadcast, so handlers no longer find the card. The erase also
            // invalidates the iterator, which is why the method returns without going on with the
            // loop.
            device.cards.erase(it);
            wce::BroadcastDeviceChange(DBT_DEVICEREMOVECOMPLETE);
            return;
        }
    }
    throw WCEDeviceError("RemoveCard: no card \"" + name + "\"");
}

std::vector<std::string> WCEDevice::ProcessJournal()
{
    wce::Device& device = RunningDevice("ProcessJournal");
    // Held while the copy for the caller is made, so an entry added by another thread cannot
    // disturb it.
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    return device.processJournal;
}

void WCEDevice::WaitForProcesses()
{
    wce::Device& device = RunningDevice("WaitForProcesses");
    // Blocks until each child exits, with no time limit. The list is cleared afterwards because a
    // collected pid may be given to another process.
    for (int pid : device.hostProcesses)
        waitpid(pid, nullptr, 0);
    device.hostProcesses.clear();
}

void WCEDevice::FailRegistryRoot(HKEY root, DWORD error)
{
    wce::Device& device = RunningDevice("FailRegistryRoot");
    if (root == HKEY_CURRENT_USER)
        device.currentUser.failError = error;
    else if (root == HKEY_LOCAL_MACHINE)
        device.localMachine.failError = error;
    else
        throw WCEDeviceError("FailRegistryRoot: not a registry root");
}

void WCEDevice::MapSerialPort(std::string const& name, std::string const& hostPath)
{
    wce::Device& device = RunningDevice("MapSerialPort");
    std::u16string const port = PortName(name);
    if (port.empty())
        throw WCEDeviceError("MapSerialPort: \"" + name + "\" is not a port name (COMn:)");
    // The profile's port map is shared with threads that open ports, so it changes only under the
    // lock; the name is checked before the lock is taken.
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    if (hostPath.empty())
        device.profile.serialPorts.erase(port);
    else
        device.profile.serialPorts[port] = hostPath;
}

bool WCEDevice::SerialEvent(std::string const& name, DWORD events)
{
    // Called only for its check: it throws when no device runs, whereas false from this method
    // means that no such port is open.
    RunningDevice("SerialEvent");
    return wce::SerialEvent(wce::FromUtf8Lossy(name), events);
}

void WCEDevice::AtStop(std::function<void()> hook)
{
    RunningDevice("AtStop").stopHooks.push_back(std::move(hook));
}

std::u16string WCEJoinCommandLine(std::vector<std::string> const& arguments)
{
    std::u16string line;
    for (std::string const& a : arguments) {
        if (!line.empty())
            line += u' ';
        std::u16string wide = wce::FromUtf8Lossy(a);
        // An empty argument needs its quotes to survive the split. The arguments "a b", "" and "c"
        // give the line "a b" "" c.
        if (a.empty() || a.find(' ') != std::string::npos)
            line += u"\"" + wide + u"\"";
        else
            line += wide;
    }
    return line;
}

std::vector<std::u16string> WCESplitCommandLine(std::u16string const& commandLine)
{
    std::vector<std::u16string> arguments;
    std::u16string current;
    bool inQuotes = false;
    // Kept apart from current's length so that "" counts as an argument although it adds no
    // character, while a run of spaces yields none. The line a  "b c" "" splits into a, b c and an
    // empty argument.
    bool inArgument = false;
    for (char16_t c : commandLine) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            inArgument = true;
        } else if (c == u' ' && !inQuotes) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // No space follows the last argument, so it is added here, also when its closing quote is
    // absent.
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}
