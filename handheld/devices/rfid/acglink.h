#pragma once
// The serial link to the RFID reader: finding its port in the registry,
// opening and probing the port for the reader's rate and protocol mode
// (ASCII or binary), writing requests and assembling replies, the station
// query, and the watcher thread that reopens the port after a power event.
//
// There is one link per simulated device (the process-wide state of the
// device program): the link, the busy state (0 idle, 1 while the watcher
// reopens the port, 255 after the reopen finally failed) and the watcher
// switch. ACGOpen creates the link, ACGClose deletes it; a device's end
// stops the watcher and deletes the link. While busy is not 0 every reader
// operation returns at once with nothing. One mutex (ACGLinkMutex) serialises
// port use and the watcher's close and reopen; callers of the link's
// operations hold it. Everything but the watcher runs on the UI thread.
//
// Request arguments and replies are ACGData objects of the link's size: in
// ASCII mode NUL-terminated text of up to 512 characters, in binary mode a
// count byte n and n data bytes (n at most 255).

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "wce.h"

class ACGData {
public:
    static constexpr size_t kTextMax = 512;
    static constexpr size_t kBytesMax = 255;

    ACGData() { Clear(); }
    // Text cut to 512 characters; bytes cut to 255.
    static ACGData FromText(std::string const& text);
    static ACGData FromBytes(std::vector<uint8_t> const& bytes);

    void Clear() { m_raw[0] = 0; }
    bool Empty() const { return m_raw[0] == 0; }
    // ASCII view.
    std::string Text() const;
    char const* CString() const { return reinterpret_cast<char const*>(m_raw); }
    // False (and nothing changed) when the text is over 512 characters.
    bool SetText(std::string const& text);
    // Binary view: the count byte and the data bytes.
    uint8_t Count() const { return m_raw[0]; }
    uint8_t const* Data() const { return m_raw + 1; }
    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(m_raw + 1, m_raw + 1 + m_raw[0]); }
    // False (and nothing changed) when over 255 bytes.
    bool SetBytes(uint8_t const* bytes, size_t count);

private:
    uint8_t m_raw[kTextMax + 4];
};

struct ACGSettings {
    int32_t baud = 9600;
    uint8_t binary = 0;  // 1: binary protocol
    uint8_t address = 0;
};

// Protocol modes.
constexpr uint8_t kACGModeASCII = 0;
constexpr uint8_t kACGModeBinary = 1;

// ACGOpen flags.
constexpr uint32_t kACGProbeStationQuery = 0x01;  // binary probe: the station query, a non-zero answer
constexpr uint32_t kACGProbeLoose = 0x02;         // binary probe also takes 0, 1, '?' or 'P'
constexpr uint32_t kACGProbeThreeRates = 0x04;    // only the first three rates
constexpr uint32_t kACGNoWatcher = 0x80;          // never start the watcher (for this device)

// The fixed frames this layer sends.
extern uint8_t const kACGStationQueryFrame[6];  // 02 FF 01 67 99 03: "g" to everyone
extern uint8_t const kACGBroadcastPrFrame[7];   // 02 FF 02 70 72 FF 03: "pr" to everyone

class ACGLink {
public:
    ACGLink();
    ~ACGLink();  // closes the port
    ACGLink(ACGLink const&) = delete;
    ACGLink& operator=(ACGLink const&) = delete;

    // Opens "name" (":" appended unless there) at the link's baud (9600 when
    // it is not one of the reader's five rates), 8N1, raw, DTR on, RTS off;
    // then the default read timeout and Flush(10).
    bool OpenPort(std::string const& name);
    void ClosePort();
    // ms > 0: a read waits up to ms for its first byte; 0: never waits.
    void SetReadTimeout(int32_t ms);
    // Drops everything until the line has been quiet for ms; clears pending.
    void Flush(int32_t ms);
    // "." , Flush(100), ".", then bytes until '?' or quiet for ms, Flush(100).
    void Resync(int32_t ms);
    // The count written; -1 for a count of 0.
    int32_t Write(uint8_t const* bytes, int32_t count);
    int32_t Write(std::string const& bytes);
    // One reply with the default timeout per byte; a partly received frame
    // or line stays pending for the next read.
    void Read(ACGData& reply);
    void ReadTimed(ACGData& reply, int32_t ms);

    // Feeds one received byte to the binary parser; true when it completed
    // a frame that yields data (then in reply).
    bool ParseBinary(uint8_t byte, ACGData& reply);
    // Feeds one received byte to the line assembler; true when it completed
    // a line (then in reply).
    bool ParseASCII(uint8_t byte, ACGData& reply);
    void ResetParser();

    // A number no other link of this process has: the firmware layer tells
    // by it whether its link is still the current one.
    uint32_t const id;

    uint8_t rxState = 0;
    int32_t remaining = 0;
    uint8_t bcc = 0;
    int32_t timeout = 300;
    uint8_t pending[516] = {};
    int32_t count = 0;
    HANDLE port = nullptr;
    std::string portName;
    int32_t baud = 9600;
    uint8_t mode = kACGModeASCII;
    bool addressFlag = false;
    uint8_t responder = 255;
};

// The reader's port named in HKLM "Drivers\Active" (a later reader entry
// wins); false, name empty, when none is found.
bool ACGFindPort(std::string& name);
// See the flags above; the settings are used only without probing. A name
// over 15 characters, or not beginning "com" (any case), fails without
// touching a port. An open link is closed first; while the watcher reopens
// the port the call fails.
bool ACGOpen(std::string const& portName, uint32_t flags, ACGSettings const* settings);
// The first station address that answers; 0 without one, a link, or while busy.
uint8_t ACGQueryStation();
void ACGResync();
// Stops the watcher, closes the port and deletes the link; does nothing
// while the watcher reopens the port (busy 1).
void ACGClose();

// The current link (null when none), the busy state and the port mutex, for
// the firmware layer and tests.
ACGLink* ACGCurrentLink();
uint8_t ACGBusy();
std::mutex& ACGLinkMutex();
