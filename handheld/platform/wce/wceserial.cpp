// Serial ports over host terminals (termios).
//
// Invariants:
// 1. A port handle's kernel object only names the port; the port itself is
//    shared (std::shared_ptr) by the table below and by every call running on
//    it, so a CloseHandle from one thread never frees what another thread
//    reads, writes or waits on. Its host descriptor closes with the last user.
// 2. A port name ("COM3:", kept upper-case) is open at most once: the name
//    leaves the table when its handle is closed.
// 3. Lock order: the port table's mutex, then a port's own mutex; the layer's
//    state mutex is taken only while neither is held.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "wceinternal.h"
#include "wceserial.h"

namespace {

constexpr DWORD ERROR_GEN_FAILURE = 31;

// Owns the descriptor and closes it when the last shared_ptr goes. fd is const and name is set
// before the port enters the table, so both are read without the port's mutex.
struct Port {
    explicit Port(int descriptor) : fd(descriptor) {}
    ~Port() { close(fd); }
    int const fd;
    std::u16string name;

    std::mutex mutex;  // guards everything below
    std::condition_variable changed;
    DCB state{};
    // The default makes a read return at once with whatever has arrived.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    DWORD mask = 0;
    // Events that came in and have not been handed out yet; they gather here even while nobody
    // waits.
    DWORD events = 0;
    // Counts calls of SetCommMask, so that a waiting thread notices one even when the mask keeps
    // its value.
    uint64_t maskChanges = 0;
    // Set when the handle goes, for threads that still hold the port.
    bool closed = false;
};

struct PortTable {
    std::mutex mutex;
    std::map<HANDLE, std::shared_ptr<Port>> byHandle;
};

PortTable& Ports()
{
    static PortTable table;
    return table;
}

// Gives out a shared reference taken under the table's lock, so the port outlives a CloseHandle
// that comes right after.
std::shared_ptr<Port> PortOf(HANDLE handle)
{
    PortTable& t = Ports();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byHandle.find(handle);
    return it == t.byHandle.end() ? nullptr : it->second;
}

// A live port or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<Port> LivePort(HANDLE handle)
{
    std::shared_ptr<Port> port = PortOf(handle);
    if (!port)
        SetLastError(ERROR_INVALID_HANDLE);
    return port;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Runs f(port) under the port's lock, for a live port and an argument that
// is not null.
template <class F>
BOOL Locked(HANDLE handle, void const* argument, F f)
{
    // The handle is checked before the argument, so with both wrong the error is
    // ERROR_INVALID_HANDLE. The table's lock is free again before the port's is taken. f runs
    // under the port's lock and so must not look up a handle, which would turn the lock order
    // round.
    std::shared_ptr<Port> port = LivePort(handle);
    if (!port)
        return FALSE;
    if (argument == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> lock(port->mutex);
    return f(*port);
}

// The handle's kernel object: closing it (CloseHandle, or the device's end)
// closes the port.
struct PortHandle : wce::KernelObject {
    PortHandle() : KernelObject(Kind::Serial) {}
    ~PortHandle() override
    {
        // Declared before the locks so that it is destroyed after them: if this is the last
        // reference, the port's mutex is unlocked before the port is freed.
        std::shared_ptr<Port> port;
        {
            PortTable& t = Ports();
            std::lock_guard<std::mutex> lock(t.mutex);
            auto it = t.byHandle.find(self);
            // An object whose port never got into the table has nothing to close.
            if (it == t.byHandle.end())
                return;
            port = it->second;
            t.byHandle.erase(it);
        }
        std::lock_guard<std::mutex> lock(port->mutex);
        // Wakes the threads in WaitCommEvent, which would otherwise sleep on a port that no handle
        // can reach.
        port->closed = true;
        port->changed.notify_all();
    }
    // The key to the table. It is filled in after AddHandle, as the value is not known earlier.
    HANDLE self = nullptr;
};

// A DCB holds the plain baud number, while termios wants a code that need not equal it, so the
// table is searched both ways.
struct Speed {
    DWORD baud;
    speed_t code;
};
constexpr Speed kSpeeds[] = {{300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
                             {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
                             {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800},
                             {921600, B921600}};

bool SpeedCode(DWORD baud, speed_t& code)
{
    for (Speed const& s : kSpeeds)
        if (s.baud == baud) {
            code = s.code;
            return true;
        }
    return false;
}

// Gives 0 for a speed that is not in the table.
DWORD BaudOf(speed_t code)
{
    for (Speed const& s : kSpeeds)
        if (s.code == code)
            return s.baud;
    return 0;
}

// Sets or clears a modem line; a terminal without modem lines (a
// pseudo-terminal) is left as it is.
void ModemLine(int fd, int line, bool on)
{
    // The line is a bit mask such as TIOCM_DTR; the two requests set or clear the given bits and
    // leave the other lines alone.
    ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

// Accepts two forms, both with an interval of MAXDWORD: multiplier MAXDWORD and a constant such as
// 500, to wait up to 500 ms for the first bytes, or both zero, to return at once. ReadSerial looks
// at the constant alone, which suffices for just these two; another form let in here would need
// work there.
bool ValidTimeouts(COMMTIMEOUTS const& t)
{
    if (t.ReadIntervalTimeout != MAXDWORD)
        return false;
    bool const waits = t.ReadTotalTimeoutMultiplier == MAXDWORD && t.ReadTotalTimeoutConstant > 0 &&
                       t.ReadTotalTimeoutConstant < MAXDWORD;
    bool const never = t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
    return waits || never;
}

}  // namespace

namespace wce {

bool IsSerialPortName(WCHAR const* path)
{
    if (path == nullptr)
        return false;
    std::u16string const name(path);
    // Five characters are the shortest name, as in "COM1:". "com12:" passes too; "COM1" and "COM:"
    // do not.
    if (name.size() < 5 || AsciiUpper(name[0]) != u'C' || AsciiUpper(name[1]) != u'O' ||
        AsciiUpper(name[2]) != u'M' || name.back() != u':')
        return false;
    return std::all_of(name.begin() + 3, name.end() - 1, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

HANDLE OpenSerialPort(WCHAR const* path, DWORD access, DWORD disposition)
{
    std::u16string name(path);
    for (char16_t& c : name)
        c = AsciiUpper(c);
    if (disposition != OPEN_EXISTING || (access & (GENERIC_READ | GENERIC_WRITE)) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string host;
    {
        // The host path is copied out under the state lock, which must be released before the
        // table's lock is taken.
        std::lock_guard<std::mutex> lock(StateMutex());
        Device* device = CurrentDevice();
        if (device) {
            auto it = device->profile.serialPorts.find(name);
            if (it != device->profile.serialPorts.end())
                host = it->second;
        }
    }
    if (host.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    PortTable& t = Ports();
    // Held from the search for the name to the insertion below, so two threads cannot both open
    // the same port.
    std::unique_lock<std::mutex> lock(t.mutex);
    for (auto const& entry : t.byHandle)
        if (entry.second->name == name) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
    // Non-blocking, so that a line without carrier does not hold the open;
    // reads and writes wait through poll().
    int fd = open(host.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    struct termios tio;
    // The settings go through termios, so a host path that is not a terminal is refused. No Port
    // owns the descriptor yet, hence the close by hand.
    if (!isatty(fd) || tcgetattr(fd, &tio) != 0) {
        close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto port = std::make_shared<Port>(fd);
    port->name = name;
    DCB& s = port->state;
    s.DCBlength = sizeof(DCB);
    // The speed is read from the terminal; the fields after it are fixed starting values. The
    // terminal itself keeps its settings until SetCommState.
    s.BaudRate = BaudOf(cfgetospeed(&tio));
    s.fBinary = 1;
    s.ByteSize = 8;
    s.Parity = NOPARITY;
    s.StopBits = ONESTOPBIT;
    auto object = std::make_unique<PortHandle>();
    // AddHandle takes over the object, so a plain pointer is kept for setting self afterwards.
    PortHandle* handleObject = object.get();
    HANDLE handle = AddHandle(std::move(object));
    handleObject->self = handle;
    t.byHandle[handle] = port;
    SetLastError(ERROR_SUCCESS);
    return handle;
}

bool IsSerialHandle(HANDLE handle)
{
    return PortOf(handle) != nullptr;
}

BOOL ReadSerial(HANDLE handle, void* buffer, DWORD count, DWORD* read)
{
    // Cleared first, so that the failing and the timed-out returns also leave a count of 0.
    if (read)
        *read = 0;
    std::shared_ptr<Port> port = LivePort(handle);
    if (!port)
        return FALSE;
    if (buffer == nullptr && count > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD wait;
    {
        // The lock covers just this copy. Waiting under it would block SetCommState, SerialEvent
        // and the close; a change of timeouts therefore applies from the next read.
        std::lock_guard<std::mutex> lock(port->mutex);
        wait = port->timeouts.ReadTotalTimeoutConstant;
    }
    if (count == 0)
        return TRUE;
    // Fixed once, so that retries after a signal or an empty read do not lengthen the wait.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    for (;;) {
        struct pollfd p = {port->fd, POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait forever, so a deadline already passed becomes 0,
        // which still picks up bytes that are there.
        int const r = poll(&p, 1, int(std::max<int64_t>(0, left.count())));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Fail(ERROR_GEN_FAILURE);
        if (r == 0)
            return TRUE;  // nothing came in time
        ssize_t n = ::read(port->fd, buffer, count);
        // EAGAIN means the bytes poll saw are gone, for instance to another reader; the loop waits
        // for the rest of the time.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return Fail(ERROR_GEN_FAILURE);  // the line is gone (a closed peer)
        // One successful read ends the call: it gives what has arrived, up to count, and does not
        // wait to fill the buffer.
        if (read)
            *read = DWORD(n);
        return TRUE;
    }
}

BOOL WriteSerial(HANDLE handle, void const* buffer, DWORD count, DWORD* written)
{
    if (written)
        *written = 0;
    std::shared_ptr<Port> port = LivePort(handle);
    if (!port)
        return FALSE;
    if (buffer == nullptr && count > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    while (done < count) {
        // The terminal may take just part of the data; done is where the next write goes on.
        ssize_t n = ::write(port->fd, static_cast<char const*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // The descriptor is non-blocking, so a full output buffer shows up as EAGAIN. The poll has
        // no time limit: the call returns when everything is handed over or the line fails.
        if (n < 0 && errno == EAGAIN) {
            struct pollfd p = {port->fd, POLLOUT, 0};
            poll(&p, 1, -1);
            continue;
        }
        if (n <= 0) {
            // After a failure the caller still learns how many bytes were taken.
            if (written)
                *written = done;
            return Fail(ERROR_GEN_FAILURE);
        }
        done += DWORD(n);
    }
    if (written)
        *written = done;
    return TRUE;
}

bool SerialEvent(std::u16string const& name, DWORD events)
{
    std::u16string wanted = name;
    for (char16_t& c : wanted)
        c = AsciiUpper(c);
    // The colon may be left out: "com3" becomes "COM3:", the form kept in the table.
    if (!wanted.empty() && wanted.back() != u':')
        wanted += u':';
    PortTable& t = Ports();
    std::lock_guard<std::mutex> lock(t.mutex);
    bool delivered = false;
    for (auto const& entry : t.byHandle) {
        Port& port = *entry.second;
        if (port.name != wanted)
            continue;
        // Taken while the table is locked, which is the allowed order.
        std::lock_guard<std::mutex> portLock(port.mutex);
        // Added to what is pending, so events that arrive before a wait are not lost. Bits outside
        // the mask are kept too.
        port.events |= events;
        port.changed.notify_all();
        delivered = true;
    }
    return delivered;
}

}  // namespace wce

BOOL GetCommState(HANDLE handle, DCB* state)
{
    return Locked(handle, state, [&](Port& port) {
        *state = port.state;
        return TRUE;
    });
}

BOOL SetCommState(HANDLE handle, DCB const* state)
{
    std::shared_ptr<Port> port = LivePort(handle);
    if (!port)
        return FALSE;
    speed_t speed;
    // The limits on ByteSize also guard the index into sizes below, and the speed must be one from
    // kSpeeds.
    if (state == nullptr || !SpeedCode(state->BaudRate, speed) || state->ByteSize < 5 || state->ByteSize > 8 ||
        state->Parity > EVENPARITY || (state->StopBits != ONESTOPBIT && state->StopBits != TWOSTOPBITS))
        return Fail(ERROR_INVALID_PARAMETER);
    struct termios tio;
    if (tcgetattr(port->fd, &tio) != 0)
        return Fail(ERROR_GEN_FAILURE);
    // Raw mode turns off echo, line editing and character translation, so bytes pass unchanged.
    cfmakeraw(&tio);
    // The fields are cleared first because the bits set below are only added; an old size or
    // parity would mix with the new one.
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tcflag_t const sizes[] = {CS5, CS6, CS7, CS8};
    // Size 7 takes sizes[2], CS7. CLOCAL ignores the carrier line and CREAD turns the receiver on.
    tio.c_cflag |= sizes[state->ByteSize - 5] | CLOCAL | CREAD;
    if (state->Parity != NOPARITY)
        tio.c_cflag |= PARENB | (state->Parity == ODDPARITY ? PARODD : 0);
    if (state->StopBits == TWOSTOPBITS)
        tio.c_cflag |= CSTOPB;
    if (state->fOutxCtsFlow)
        tio.c_cflag |= CRTSCTS;
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    // IXON lets a received XOFF pause the output; IXOFF below sends one to pause the other side.
    if (state->fOutX)
        tio.c_iflag |= IXON;
    if (state->fInX)
        tio.c_iflag |= IXOFF;
    // With both at 0 a read returns at once; the waiting is done by poll in ReadSerial.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(port->fd, TCSANOW, &tio) != 0)
        return Fail(ERROR_GEN_FAILURE);
    // Only the ENABLE value raises a line; any other value lowers it.
    ModemLine(port->fd, TIOCM_DTR, state->fDtrControl == DTR_CONTROL_ENABLE);
    ModemLine(port->fd, TIOCM_RTS, state->fRtsControl == RTS_CONTROL_ENABLE);
    std::lock_guard<std::mutex> lock(port->mutex);
    // Stored once the terminal has taken the settings, so after a failed call GetCommState still
    // gives the earlier ones.
    port->state = *state;
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts)
{
    return Locked(handle, timeouts, [&](Port& port) {
        *timeouts = port.timeouts;
        return TRUE;
    });
}

BOOL SetCommTimeouts(HANDLE handle, COMMTIMEOUTS const* timeouts)
{
    return Locked(handle, timeouts, [&](Port& port) {
        // Refused values leave the timeouts in force as they were.
        if (!ValidTimeouts(*timeouts))
            return Fail(ERROR_INVALID_PARAMETER);
        port.timeouts = *timeouts;
        return TRUE;
    });
}

BOOL PurgeComm(HANDLE handle, DWORD flags)
{
    std::shared_ptr<Port> port = LivePort(handle);
    if (!port)
        return FALSE;
    // The abort flags act like the clear flags: both discard what is queued in that direction.
    // Without any of the four the call succeeds and does nothing.
    bool const input = (flags & (PURGE_RXABORT | PURGE_RXCLEAR)) != 0;
    bool const output = (flags & (PURGE_TXABORT | PURGE_TXCLEAR)) != 0;
    if (input || output)
        tcflush(port->fd, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH);
    return TRUE;
}

BOOL SetCommMask(HANDLE handle, DWORD mask)
{
    // Locked wants a pointer that is not null; the address of the parameter serves for that.
    return Locked(handle, &mask, [&](Port& port) {
        port.mask = mask;
        // Ends a wait already under way, even when the new mask equals the old one.
        ++port.maskChanges;
        port.changed.notify_all();
        return TRUE;
    });
}

BOOL GetCommMask(HANDLE handle, DWORD* mask)
{
    return Locked(handle, mask, [&](Port& port) {
        *mask = port.mask;
        return TRUE;
    });
}

BOOL WaitCommEvent(HANDLE handle, DWORD* event, void*)
{
    std::shared_ptr<Port> port = LivePort(handle);
    if (!port)
        return FALSE;
    if (event == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    std::unique_lock<std::mutex> lock(port->mutex);
    // Remembered so that the wait can tell a SetCommMask made after it began from earlier ones.
    uint64_t const changes = port->maskChanges;
    // The wait gives up the port's lock while it sleeps, which lets SerialEvent, SetCommMask and
    // the close in. A mask of 0 ends it at once with no events.
    port->changed.wait(lock, [&] {
        return port->closed || port->mask == 0 || port->maskChanges != changes || (port->events & port->mask) != 0;
    });
    *event = port->events & port->mask;
    // Takes out just the reported events: with 5 pending and a mask of 1, the caller gets 1 and 4
    // stays for a later mask.
    port->events &= ~*event;
    // Events still pending at the close are delivered first; the call fails when there are none
    // left to report.
    if (*event == 0 && port->closed)
        return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}
