#pragma once
// The RFID reader's firmware classes: the 50 named commands and their codes,
// each firmware's mnemonics and ISO/IEC 14443 frames, its registers for
// address, rate and mode, and the identification of the firmware from its
// version text. One firmware object per simulated device, owned here and
// replaced by each identification; it keeps (without owning) the link it was
// bound to and counts as linkless once that link is closed.
//
// Requests and replies travel over the link of acglink.h in its current mode.
// The operations that use the port (Configure, Identify, Send, Receive,
// ReceiveTimed) expect the caller to hold ACGLinkMutex(); ACGCommand and
// ACGIdentifyFirmware take it themselves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acglink.h"

class ACGFirmware {
public:
    // The classes as bits, for the command tables.
    enum Kind : uint16_t {
        kUnknown = 0x001,
        kMifare014 = 0x002,
        kBootloader = 0x004,
        kDual = 0x008,
        kISO = 0x010,
        kMifare015 = 0x020,
        kMultiISO = 0x040,
        kLFX = 0x080,
        kMultitag0 = 0x100,
        kMifare1 = 0x200
    };

    virtual ~ACGFirmware() = default;
    ACGFirmware(ACGFirmware const&) = delete;
    ACGFirmware& operator=(ACGFirmware const&) = delete;

    // Turns a command name into this firmware's mnemonic, in place, and
    // rebuilds the argument of an ISO frame in the link's mode. A command the
    // firmware lacks becomes the empty mnemonic; an unknown name stays as it
    // is. False when the rebuilt argument would not fit a request.
    virtual bool Encode(std::string& command, ACGData& data) const;
    // Writes address, rate and mode into the reader's registers, then resets it.
    virtual void Configure(ACGSettings const& settings);
    // Reads the station address and the serial number from the registers.
    virtual void Identify();
    // Encodes, frames and writes one request; the caller's argument is never
    // changed.
    virtual void Send(std::string const& command, ACGData const& data);
    // With the link's default timeout: ReceiveTimed with that timeout.
    virtual void Receive(ACGData& reply);
    virtual void ReceiveTimed(ACGData& reply, int32_t ms);

    Kind kind() const { return m_kind; }
    // The bound link while it is the current one, else null.
    ACGLink* Link() const;
    void Bind(ACGLink* link);

    std::string name;    // at most 99 characters
    std::string serial;  // at most 19 characters; "N/A" without registers
    uint8_t station = 1;
    bool broadcast = false;

protected:
    explicit ACGFirmware(Kind kind) : m_kind(kind) {}

private:
    Kind const m_kind;
    ACGLink* m_link = nullptr;
    uint32_t m_linkId = 0;
};

#define ACG_FIRMWARE_CLASS(Name, KindBit)                        \
    class Name : public ACGFirmware {                            \
    public:                                                      \
        Name() : ACGFirmware(ACGFirmware::KindBit) {}            \
    };
ACG_FIRMWARE_CLASS(ACGFirmwareUnknown, kUnknown)
ACG_FIRMWARE_CLASS(ACGFirmwareMifare014, kMifare014)
ACG_FIRMWARE_CLASS(ACGFirmwareBootloader, kBootloader)
ACG_FIRMWARE_CLASS(ACGFirmwareDual, kDual)
ACG_FIRMWARE_CLASS(ACGFirmwareISO, kISO)
ACG_FIRMWARE_CLASS(ACGFirmwareMifare015, kMifare015)
ACG_FIRMWARE_CLASS(ACGFirmwareMultiISO, kMultiISO)
ACG_FIRMWARE_CLASS(ACGFirmwareLFX, kLFX)
ACG_FIRMWARE_CLASS(ACGFirmwareMifare1, kMifare1)
#undef ACG_FIRMWARE_CLASS

// MULTITAG 0 answers some requests with its line ends swapped: after an
// empty read it takes the reply from the pending text.
class ACGFirmwareMultitag0 : public ACGFirmware {
public:
    ACGFirmwareMultitag0() : ACGFirmware(kMultitag0) {}
    void ReceiveTimed(ACGData& reply, int32_t ms) override;

private:
    void FixUp(ACGData& reply);
};

// A new object of the class (kUnknown for a kind that is not one bit).
std::unique_ptr<ACGFirmware> ACGMakeFirmware(ACGFirmware::Kind kind);

// Code 1-50 of a command name (ASCII case ignored); 0 for an unknown name.
int ACGCommandCode(std::string const& name);

// The request for the firmware's link mode into out; its length, 0 when
// nothing is to be sent (an empty mnemonic and argument, a binary request
// over 255 bytes, an argument that does not fit, no link).
int32_t ACGBuildFrame(ACGFirmware const& firmware, std::string const& command, ACGData const& data,
                      std::vector<uint8_t>& out);

// Identifies the reader's firmware (forced 0: from its version; else the
// forced name) and makes it the current firmware object; false without a
// link (or while the watcher reopens the port), the object left as it was.
bool ACGIdentifyFirmware(uint8_t station, int forced);
// Send, then Receive through the current firmware; reply empty without a
// firmware object, its link, or while busy.
void ACGCommand(std::string const& commandName, ACGData const& argument, ACGData& reply);

struct ACGLinkInfoValues {
    int32_t baud = 0;
    uint8_t mode = 0;
    uint8_t station = 0;
};
// Zeros without a firmware object or its link.
ACGLinkInfoValues ACGLinkInfo();
// The current firmware object, or null.
ACGFirmware* ACGCurrentFirmware();
