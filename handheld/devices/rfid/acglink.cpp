// The reader's serial link: port search, link operations, probing, station
// query and the port watcher.
//
// Binary reply frame (reader to host), parsed a byte at a time:
//   02 | 00 | L (0 means 256) | L data bytes | BCC = L ^ data | 03
// With the link's address flag the first data byte is the responder's
// address: it goes to `responder` and leaves the reply. ASCII replies are
// lines ending in CR LF (or 512 characters without one).
//
// Watcher and UI thread:
// 1. The watcher waits for a power event without the mutex; on one it sets
//    busy 1 first, then takes the mutex to close and reopen the port.
// 2. UI-thread operations test busy, take the mutex and test busy again, so
//    none of them touches the port while the watcher reopens it.
// 3. Stopping the watcher sets `stop` under the mutex and clears the port's
//    event mask, which ends (or pre-empts) its wait; it also wakes a watcher
//    parked after the retries failed.

#include "acglink.h"
#include "acgdevicestate.h"
#include "acgtext.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

uint8_t const kACGStationQueryFrame[6] = {0x02, 0xFF, 0x01, 0x67, 0x99, 0x03};
uint8_t const kACGBroadcastPrFrame[7] = {0x02, 0xFF, 0x02, 0x70, 0x72, 0xFF, 0x03};

namespace {

struct Rate {
    int32_t baud;
    int32_t stationReplyMs;  // the station query's reply time at this rate
};
// In probing order.
constexpr Rate kRates[] = {{9600, 2050}, {115200, 140}, {57600, 370}, {19200, 1050}, {38400, 510}};

// A rate not in the table takes the first row's time.
int32_t StationReplyTime(int32_t baud)
{
    for (Rate const& r : kRates)
        if (r.baud == baud)
            return r.stationReplyMs;
    return kRates[0].stationReplyMs;
}

std::atomic<uint32_t> g_nextLinkId{1};

struct LinkState {
    std::unique_ptr<ACGLink> link;
    std::atomic<uint8_t> busy{0};
    bool watcherEnabled = true;
    std::thread watcher;
    bool stop = false;  // guarded by mutex
    std::mutex mutex;
    std::condition_variable parked;
};

void StopWatcher(LinkState& s)
{
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stop = true;
        if (s.link && s.link->port)
            SetCommMask(s.link->port, 0);
    }
    s.parked.notify_all();
    if (s.watcher.joinable())
        s.watcher.join();
    s.stop = false;
}

void EndLink(LinkState& s)
{
    StopWatcher(s);
    s.busy = 0;
    s.link.reset();
}

// The state of the running device: a device that starts finds it fresh, and
// its end stops the watcher and deletes the link.
LinkState& State()
{
    return ACGDeviceState<LinkState>(
        [](LinkState& s) {
            s.watcherEnabled = true;
            s.busy = 0;
        },
        [](LinkState& s) {
            EndLink(s);
            s.watcherEnabled = true;
        });
}

void Watch(LinkState* s)
{
    for (;;) {
        HANDLE port;
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            if (s->stop || !s->link)
                return;
            port = s->link->port;
            if (port)
                SetCommMask(port, EV_POWER);
        }
        DWORD event = 0;
        bool const waited = port && WaitCommEvent(port, &event, nullptr);
        if (event & EV_POWER)
            s->busy = 1;
        std::unique_lock<std::mutex> lock(s->mutex);
        if (s->stop || !s->link)
            return;
        if (!waited) {
            // The port went away under the watcher: nothing left to watch.
            s->parked.wait(lock, [s] { return s->stop; });
            return;
        }
        if ((event & EV_POWER) == 0)
            continue;
        ACGLink& link = *s->link;
        link.ClosePort();
        bool opened = link.OpenPort(link.portName);
        for (int retry = 0; !opened && retry < 10; ++retry) {
            lock.unlock();
            Sleep(200);
            lock.lock();
            if (s->stop)
                return;
            opened = link.OpenPort(link.portName);
        }
        if (!opened) {
            // The retries are spent; the link stays unusable until ACGClose.
            s->busy = 255;
            s->parked.wait(lock, [s] { return s->stop; });
            return;
        }
        lock.unlock();
        Sleep(250);
        lock.lock();
        if (s->stop)
            return;
        ACGData drained;
        link.Read(drained);
        s->busy = 0;
    }
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = ACGLowerAscii(c);
    return text;
}

bool EqualsNoCase(std::u16string const& a, char const* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (a[i] > 0x7F || ACGLowerAscii(char(a[i])) != ACGLowerAscii(b[i]))
            return false;
    return true;
}

bool BeginsWith(std::u16string const& text, char const* prefix)
{
    size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (text[i] != char16_t(uint8_t(prefix[i])))
            return false;
    return true;
}

}  // namespace

// --- ACGData ---

ACGData ACGData::FromText(std::string const& text)
{
    ACGData d;
    d.SetText(text.substr(0, kTextMax));
    return d;
}

ACGData ACGData::FromBytes(std::vector<uint8_t> const& bytes)
{
    ACGData d;
    d.SetBytes(bytes.data(), std::min(bytes.size(), kBytesMax));
    return d;
}

std::string ACGData::Text() const
{
    return std::string(CString());
}

bool ACGData::SetText(std::string const& text)
{
    if (text.size() > kTextMax)
        return false;
    std::memcpy(m_raw, text.data(), text.size());
    m_raw[text.size()] = 0;
    return true;
}

bool ACGData::SetBytes(uint8_t const* bytes, size_t count)
{
    if (count > kBytesMax)
        return false;
    std::memmove(m_raw + 1, bytes, count);
    m_raw[0] = uint8_t(count);
    return true;
}

// --- ACGLink ---

ACGLink::ACGLink() : id(g_nextLinkId++) {}

ACGLink::~ACGLink()
{
    ClosePort();
}

bool ACGLink::OpenPort(std::string const& name)
{
    std::string full = name;
    if (full.empty() || full.back() != ':')
        full += ':';
    std::u16string wide(full.begin(), full.end());
    HANDLE h = CreateFile(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_WRITE_THROUGH, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        port = nullptr;
        return false;
    }
    port = h;
    // Every field left 0: no parity check, no CTS, DSR or XON/XOFF flow
    // control, no DSR sensitivity, no error-character replacement, NUL bytes
    // kept, no abort on error, no parity, one stop bit, no special characters.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    bool const known = std::any_of(std::begin(kRates), std::end(kRates), [&](Rate const& r) { return r.baud == baud; });
    dcb.BaudRate = DWORD(known ? baud : 9600);
    dcb.fBinary = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fTXContinueOnXoff = 1;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.XonLim = 1;
    dcb.XoffLim = 1024;
    dcb.ByteSize = 8;
    SetCommState(port, &dcb);
    SetReadTimeout(timeout);
    count = 0;
    pending[0] = 0;
    responder = 255;
    Flush(10);
    return true;
}

void ACGLink::ClosePort()
{
    if (port)
        CloseHandle(port);
    port = nullptr;
}

void ACGLink::SetReadTimeout(int32_t ms)
{
    COMMTIMEOUTS t;
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = ms > 0 ? MAXDWORD : 0;
    t.ReadTotalTimeoutConstant = ms > 0 ? DWORD(ms) : 0;
    t.WriteTotalTimeoutMultiplier = MAXDWORD;
    t.WriteTotalTimeoutConstant = 0;
    if (port)
        SetCommTimeouts(port, &t);
}

void ACGLink::ResetParser()
{
    rxState = 0;
    remaining = 0;
    bcc = 0;
    count = 0;
    pending[0] = 0;
}

void ACGLink::Flush(int32_t ms)
{
    if (port) {
        PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        SetReadTimeout(ms);
        uint8_t byte;
        DWORD got = 0;
        while (ReadFile(port, &byte, 1, &got, nullptr) && got == 1) {
        }
    }
    ResetParser();
}

void ACGLink::Resync(int32_t ms)
{
    Write(".");
    Flush(100);
    Write(".");
    SetReadTimeout(ms);
    uint8_t byte = 0;
    DWORD got = 0;
    while (port && ReadFile(port, &byte, 1, &got, nullptr) && got == 1 && byte != '?') {
    }
    Flush(100);
}

int32_t ACGLink::Write(uint8_t const* bytes, int32_t n)
{
    if (n <= 0)
        return -1;
    DWORD written = 0;
    if (port)
        WriteFile(port, bytes, DWORD(n), &written, nullptr);
    return int32_t(written);
}

int32_t ACGLink::Write(std::string const& bytes)
{
    return Write(reinterpret_cast<uint8_t const*>(bytes.data()), int32_t(bytes.size()));
}

bool ACGLink::ParseBinary(uint8_t byte, ACGData& reply)
{
    if (count > 260)
        ResetParser();
    pending[count++] = byte;
    switch (rxState) {
    case 0:
        if (byte == 0x02)
            rxState = 1;
        else
            count = 0;
        return false;
    case 1:
        if (byte == 0x00)
            rxState = 2;
        else
            ResetParser();
        return false;
    case 2:
        bcc = byte;
        remaining = byte ? byte : 256;
        rxState = 3;
        return false;
    case 3:
        bcc ^= byte;
        if (--remaining == 0)
            rxState = 4;
        return false;
    case 4:
        if (byte == bcc)
            rxState = 5;
        else
            ResetParser();
        return false;
    default: {
        bool yields = false;
        if (byte == 0x03) {
            size_t length = pending[2] ? pending[2] : 256;
            uint8_t const* data = pending + 3;
            if (addressFlag) {
                responder = data[0];
                ++data;
                --length;
            }
            // 256 bytes without the address byte do not fit a reply: none.
            if (length > 0 && length <= ACGData::kBytesMax) {
                reply.SetBytes(data, length);
                yields = true;
            }
        }
        ResetParser();
        return yields;
    }
    }
}

bool ACGLink::ParseASCII(uint8_t byte, ACGData& reply)
{
    if ((byte == '\r' || byte == '\n') && count == 0)
        return false;
    pending[count++] = byte;
    pending[count] = 0;
    char const* text = reinterpret_cast<char const*>(pending);
    if (count >= 2 && pending[count - 2] == '\r' && pending[count - 1] == '\n') {
        reply.SetText(std::string(text, size_t(count - 2)));
    } else if (count >= int32_t(ACGData::kTextMax)) {
        reply.SetText(std::string(text, ACGData::kTextMax));
    } else {
        return false;
    }
    count = 0;
    pending[0] = 0;
    return true;
}

void ACGLink::Read(ACGData& reply)
{
    reply.Clear();
    SetReadTimeout(timeout);
    for (;;) {
        uint8_t byte = 0;
        DWORD got = 0;
        if (!port || !ReadFile(port, &byte, 1, &got, nullptr) || got == 0)
            return;
        if (mode == kACGModeBinary ? ParseBinary(byte, reply) : ParseASCII(byte, reply))
            return;
    }
}

void ACGLink::ReadTimed(ACGData& reply, int32_t ms)
{
    int32_t const saved = timeout;
    timeout = ms;
    Read(reply);
    timeout = saved;
}

// --- Port search ---

bool ACGFindPort(std::string& name)
{
    name.clear();
    HKEY active;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Drivers\\Active", 0, KEY_READ, &active) != ERROR_SUCCESS)
        return false;
    std::string result;
    for (DWORD i = 0;; ++i) {
        WCHAR subkey[257];
        DWORD length = 257;
        LONG const listed = RegEnumKeyEx(active, i, subkey, &length, nullptr, nullptr, nullptr, nullptr);
        if (listed == ERROR_MORE_DATA)
            continue;  // a name over 256 characters is passed over
        if (listed != ERROR_SUCCESS)
            break;
        HKEY key;
        if (RegOpenKeyEx(active, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            break;
        bool reader = false;
        std::string remembered;
        for (DWORD j = 0;; ++j) {
            WCHAR valueName[257];
            DWORD nameLength = 257;
            DWORD type = 0;
            BYTE data[128];
            DWORD dataLength = sizeof data;
            LONG const r = RegEnumValue(key, j, valueName, &nameLength, nullptr, &type, data, &dataLength);
            if (r == ERROR_MORE_DATA)
                continue;  // a name or text too long for the buffers is passed over
            if (r != ERROR_SUCCESS)
                break;
            if (type != REG_SZ)
                continue;
            std::u16string text;
            for (DWORD k = 0; k + 1 < dataLength; k += 2) {
                char16_t c = char16_t(data[k] | (data[k + 1] << 8));
                if (c == 0)
                    break;
                text += c;
            }
            std::u16string const valueNameText(valueName, nameLength);
            if (EqualsNoCase(valueNameText, "PnpId") &&
                (BeginsWith(text, "ACG_AT-ACG_RF_PC_Handheld_Reader") || BeginsWith(text, "_-RF_PC_Handheld_Reader")))
                reader = true;
            // The name must fit the link's 15 characters; a longer one is
            // not taken rather than cut.
            if (EqualsNoCase(valueNameText, "Name") && BeginsWith(text, "COM") && text.size() <= 15)
                remembered = std::string(text.begin(), text.end());
        }
        RegCloseKey(key);
        if (reader)
            result = remembered;
    }
    RegCloseKey(active);
    name = result;
    return !name.empty();
}

// --- The process-wide link ---

ACGLink* ACGCurrentLink()
{
    return State().link.get();
}

uint8_t ACGBusy()
{
    return State().busy;
}

std::mutex& ACGLinkMutex()
{
    return State().mutex;
}

bool ACGOpen(std::string const& portName, uint32_t flags, ACGSettings const* settings)
{
    LinkState& s = State();
    if (flags & kACGNoWatcher)
        s.watcherEnabled = false;
    std::string const name = Lower(portName);
    if (name.size() > 15 || name.compare(0, 3, "com") != 0)
        return false;
    if (s.busy == 1)
        return false;
    if (s.link)
        EndLink(s);

    auto link = std::make_unique<ACGLink>();
    link->portName = name;
    ACGData reply;
    bool found = false;
    if ((flags & (kACGProbeStationQuery | kACGProbeLoose)) == 0) {
        ACGSettings const plain;
        ACGSettings const& use = settings ? *settings : plain;
        link->mode = use.binary ? kACGModeBinary : kACGModeASCII;
        link->baud = use.baud;
        if (!link->OpenPort(name))
            return false;
        link->ReadTimed(reply, link->timeout);
        link->Resync(link->timeout);
        found = true;
    } else {
        size_t const rates = (flags & kACGProbeThreeRates) ? 3 : 5;
        for (size_t i = 0; i < rates && !found; ++i) {
            link->mode = kACGModeASCII;
            link->baud = kRates[i].baud;
            if (!link->OpenPort(name))
                return false;
            link->ReadTimed(reply, link->timeout);
            link->Resync(link->timeout);

            link->Write("pr");
            link->ReadTimed(reply, 100);
            std::string const text = reply.Text();
            if ((text.size() >= 2 && text[0] == '0' && (text[1] == '0' || text[1] == '1')) ||
                (!text.empty() && (text[0] == 'P' || text[0] == '?'))) {
                found = true;
                break;
            }

            link->mode = kACGModeBinary;
            int32_t wait = 100;
            if (flags & kACGProbeStationQuery) {
                link->Write(kACGStationQueryFrame, sizeof kACGStationQueryFrame);
                wait = kRates[i].stationReplyMs;
            } else {
                link->Write(kACGBroadcastPrFrame, sizeof kACGBroadcastPrFrame);
            }
            link->ReadTimed(reply, wait);
            uint8_t const countByte = reply.Count();
            if (reply.Count() == 2) {
                uint8_t const second = reply.Data()[1];
                reply.SetBytes(&second, 1);
                link->addressFlag = true;
            } else {
                link->addressFlag = false;
            }
            if (!reply.Empty()) {
                uint8_t const b = reply.Data()[0];
                bool const loose = (flags & kACGProbeLoose) && (b == 0 || b == 1 || b == '?' || b == 'P');
                bool const query = (flags & kACGProbeStationQuery) && b != 0;
                found = loose || query || countByte == 'P' || countByte == '?';
            }
            if (!found)
                link->ClosePort();
        }
    }
    if (!found)
        return false;

    s.link = std::move(link);
    if (s.watcherEnabled && !s.watcher.joinable()) {
        s.busy = 0;
        try {
            s.watcher = std::thread(Watch, &s);
        } catch (std::system_error const&) {
            s.link.reset();
            return false;
        }
    }
    return true;
}

uint8_t ACGQueryStation()
{
    LinkState& s = State();
    if (!s.link || s.busy)
        return 0;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.busy)
        return 0;
    ACGLink& link = *s.link;
    link.Flush(link.timeout);
    if (link.mode == kACGModeASCII)
        link.Write("g");
    else
        link.Write(kACGStationQueryFrame, sizeof kACGStationQueryFrame);
    int32_t const saved = link.timeout;
    link.timeout = StationReplyTime(link.baud);
    uint8_t address = 0;
    for (;;) {
        ACGData reply;
        link.Read(reply);
        if (link.mode == kACGModeASCII) {
            std::string const text = reply.Text();
            if ((!text.empty() && text[0] == '?') || (link.count > 0 && link.pending[0] == '?')) {
                address = 1;
                break;
            }
            if (text.size() >= 2) {
                if (!ACGHexByte(text, 0, address))
                    address = 0;
                break;
            }
            if (text.empty())
                break;
        } else {
            if (reply.Empty())
                break;
            if (address == 0 && reply.Data()[0] != 0)
                address = reply.Data()[0];
        }
    }
    link.timeout = saved;
    return address;
}

void ACGResync()
{
    LinkState& s = State();
    if (!s.link || s.busy)
        return;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.busy)
        s.link->Resync(s.link->timeout);
}

void ACGClose()
{
    LinkState& s = State();
    // At 255 the reopen has failed for good: the link is closed all the same,
    // or its watcher would outlive it.
    if (!s.link || s.busy == 1)
        return;
    EndLink(s);
}
