// Firmware classes: command tables, framing, registers and identification.
//
// Binary request frame (host to reader), for a mnemonic of m characters and
// n = m + the data length (at most 255):
//   02 | station (FF broadcast) | n | mnemonic | data | BCC | 03
// BCC = station ^ n ^ mnemonic ^ data; the frame is n + 5 bytes. ASCII
// requests are the mnemonic and the argument text, with no terminator.

#include "acgfirmware.h"
#include "acgdevicestate.h"
#include "acgtext.h"

#include <cstring>

namespace {

using K = ACGFirmware;
// Sets of class bits, tested with & against the kind of one firmware. The bootloader is outside
// kAllEight, so a command it supports must name K::kBootloader in its row, as "x" and "v" do.
constexpr uint16_t kAllEight = K::kMifare1 | K::kMifare014 | K::kMifare015 | K::kISO | K::kMultiISO | K::kDual |
                               K::kLFX | K::kMultitag0;
constexpr uint16_t kMifares = K::kMifare1 | K::kMifare014 | K::kMifare015;
constexpr uint16_t kMIDu = K::kMultiISO | K::kDual;
constexpr uint16_t kNotLXMT0 = kAllEight & ~(K::kLFX | K::kMultitag0);

// The order is fixed: the entry at index i has code i + 1, and the tables below refer to these
// codes. Inserting a name in the middle would shift the codes after it. The names must be lower
// case, because ACGCommandCode lowers only the caller's text.
char const* const kCommandNames[] = {
    "reset",         "select",        "version",        "antenna on",      "antenna off",
    "use iso14443a", "use iso14443b", "use all",        "use tagit",       "use iso15693",
    "use icode epc", "use icode",     "use sr176",      "lock block",      "read userport",
    "write userport", "read register", "write register", "write masterkey", "multiselect",
    "multilist",     "continuous read", "transfer data", "login",           "read block",
    "write block",   "read vblock",   "write vblock",   "inc vblock",      "dec vblock",
    "copy vblock",   "led green",     "led red",        "led off",         "highspeed select",
    "iso reqa",      "iso reqb",      "iso wupa",       "iso wupb",        "iso apdu",
    "iso attrib",    "iso hlta",      "iso hltb",       "iso rats",        "iso pps",
    "iso sel1",      "iso sel2",      "iso sel3",       "iso slotmarker",  "use icode uid"};

// Codes count from 1, so a name is fetched with kCommandNames[code - 1].
constexpr int kCodeMultiselect = 20;
constexpr int kCodeReadRegister = 17;
constexpr int kCodeWriteRegister = 18;

// A command's mnemonic per class: the first variant whose classes hold the
// firmware's kind; a null mnemonic sends the command name itself. A class
// in no variant lacks the command.
struct Variant {
    uint16_t classes;
    char const* mnemonic;
};
struct MnemonicRow {
    int code;
    // Variants left out of a row are zeroed; their empty class set matches no kind, so they need
    // no end mark.
    Variant variants[3];
};
// Where class sets overlap, the order within a row decides. For code 5 Multitag0 must come first:
// kAllEight contains it too and would give it "poff" instead of "p". In the row for code 50 Dual
// has a null mnemonic and sends "use icode uid" as it stands.
MnemonicRow const kMnemonics[] = {
    {1, {{kAllEight | K::kBootloader, "x"}}},
    {2, {{kAllEight & ~K::kMultitag0, "s"}}},
    {3, {{(kAllEight & ~K::kMifare014) | K::kBootloader, "v"}}},
    {4, {{kAllEight & ~K::kMultitag0, "pon"}}},
    {5, {{K::kMultitag0, "p"}, {kAllEight, "poff"}}},
    {6, {{K::kISO, "om"}, {K::kMifare015 | kMIDu, "oa"}}},
    {7, {{K::kISO, "oz"}, {K::kMifare015 | kMIDu, "ob"}}},
    {8, {{K::kISO, "oa"}, {K::kMifare015 | kMIDu, "ot"}}},
    {9, {{K::kISO, "ot"}}},
    {10, {{K::kISO | K::kMultiISO, "ov"}}},
    {11, {{K::kMultiISO, "oe"}}},
    {12, {{K::kISO | K::kMultiISO, "oi"}}},
    {13, {{K::kISO | kMIDu, "os"}}},
    {14, {{K::kISO | kMIDu, "k"}}},
    {15, {{kAllEight & ~K::kMultitag0, "pr"}}},
    {16, {{kAllEight & ~K::kMultitag0, "pw"}}},
    {17, {{kMifares, "re"}, {K::kISO | kMIDu | K::kLFX, "rp"}}},
    {18, {{kMifares, "we"}, {kMIDu | K::kLFX, "wp"}, {K::kISO, "WP"}}},
    {19, {{kMifares | kMIDu, "wm"}}},
    {20, {{kNotLXMT0, "m"}}},
    {21, {{kNotLXMT0, "m\r"}}},
    {22, {{kAllEight, "c"}}},
    {23, {{kNotLXMT0, "t"}}},
    {24, {{kAllEight & ~K::kISO, "l"}}},
    {25, {{K::kMifare1 | kMIDu | K::kLFX, "rb"}, {K::kMifare014 | K::kMifare015 | K::kISO | K::kMultitag0, "r"}}},
    {26, {{K::kMifare1 | kMIDu | K::kLFX, "wb"}, {K::kMifare014 | K::kMifare015 | K::kISO | K::kMultitag0, "w"}}},
    {27, {{kMifares | kMIDu, "rv"}}},
    {28, {{kMifares | kMIDu, "wv"}}},
    {29, {{kMifares | kMIDu, "+"}}},
    {30, {{kMifares | kMIDu, "-"}}},
    {31, {{kMifares | kMIDu, "="}}},
    {32, {{K::kISO | kMIDu | K::kLFX | K::kMultitag0, "dg"}}},
    {33, {{K::kISO | kMIDu | K::kLFX | K::kMultitag0, "dr"}}},
    {34, {{K::kISO | kMIDu | K::kLFX | K::kMultitag0, "dn"}}},
    {35, {{kMIDu, "h"}}},
    {50, {{K::kMultiISO, "od"}, {K::kDual, nullptr}}},
};

// The ISO frames (codes 36-49) go through the transparent command "t"; the
// argument becomes a head of fixed and computed bytes, then (for some) the
// caller's data as given.
enum class Iso { Fixed, Apdu, Attrib, Hltb, Rats, Pps, Select, Slotmarker };
struct IsoRow {
    int code;
    uint16_t classes;
    Iso form;
    std::vector<uint8_t> fixed;  // Fixed: the whole head; Select: the command byte
};
// Code 42 has two rows because the head differs by class. Their class sets are disjoint, which
// matters since Encode takes the first row that fits.
IsoRow const kIsoFrames[] = {
    {36, kMifares | kMIDu, Iso::Fixed, {0x01, 0xE3, 0x26}},
    {37, K::kMifare015 | kMIDu, Iso::Fixed, {0x03, 0x0F, 0x05, 0x00, 0x00}},
    {38, kMifares | kMIDu, Iso::Fixed, {0x01, 0xE3, 0x52}},
    {39, K::kMifare015 | kMIDu, Iso::Fixed, {0x03, 0x0F, 0x05, 0x00, 0x08}},
    {40, kMifares | kMIDu, Iso::Apdu, {}},
    {41, K::kMifare015 | kMIDu, Iso::Attrib, {}},
    {42, kMifares, Iso::Fixed, {0x02, 0x0F, 0x50, 0x00}},
    {42, kMIDu, Iso::Fixed, {0x00, 0x02, 0x00, 0x0F, 0x00, 0x63, 0x63, 0x50, 0x00}},
    {43, K::kMifare015 | kMIDu, Iso::Hltb, {}},
    {44, kMifares | kMIDu, Iso::Rats, {}},
    {45, kMIDu, Iso::Pps, {}},
    {46, kMifares | kMIDu, Iso::Select, {0x93}},
    {47, kMifares | kMIDu, Iso::Select, {0x95}},
    {48, kMifares | kMIDu, Iso::Select, {0x97}},
    {49, K::kMifare015 | kMIDu, Iso::Slotmarker, {}},
};

// Register layouts.
struct Layout {
    uint8_t address;
    uint8_t baud;
    // Must be wide enough for the codes below rateCodes: four rates need two bits (0x03), five or
    // seven need three (0x07).
    uint8_t baudMask;  // the low bits that hold the rate code
    int rateCodes;     // the first rateCodes entries of kRateCodes
    uint8_t mode;      // bit 1: binary
    // First and last register of the serial number, both included: 0 to 3 are four registers, 0 to
    // 4 are five.
    uint8_t serialFirst, serialLast;
};
Layout const kMifareLayout = {0x04, 0x06, 0x03, 4, 0x05, 0x00, 0x03};
Layout const kExtended4 = {0x0A, 0x0C, 0x03, 4, 0x0B, 0x00, 0x04};
Layout const kExtended5 = {0x0A, 0x0C, 0x07, 5, 0x0B, 0x00, 0x04};
Layout const kExtended7 = {0x0A, 0x0C, 0x07, 7, 0x0B, 0x00, 0x04};
// The index is the code written to the baud register, so the order matters: 9600 is 0 and 115200
// is 4. A layout with four rate codes ends at 57600.
int32_t const kRateCodes[] = {9600, 19200, 38400, 57600, 115200, 230400, 460800};

// Multiselect adds a carriage return to the argument of that command; ResetsResponder sets the
// link's responder to 255 before each read.
enum class SendForm { Plain, Multiselect };
enum class ReceiveForm { Plain, ResetsResponder };
struct Traits {
    uint16_t kind;
    Layout const* layout;  // null: no registers
    SendForm send;
    ReceiveForm receive;
};
// The kUnknown row must stay first, because TraitsOf falls back to it for a kind without a row.
Traits const kTraits[] = {
    {K::kUnknown, nullptr, SendForm::Plain, ReceiveForm::Plain},
    {K::kMifare014, &kMifareLayout, SendForm::Plain, ReceiveForm::Plain},
    {K::kBootloader, nullptr, SendForm::Plain, ReceiveForm::Plain},
    {K::kDual, &kExtended7, SendForm::Multiselect, ReceiveForm::ResetsResponder},
    {K::kISO, &kExtended4, SendForm::Plain, ReceiveForm::Plain},
    {K::kMifare015, &kMifareLayout, SendForm::Plain, ReceiveForm::Plain},
    {K::kMultiISO, &kExtended7, SendForm::Multiselect, ReceiveForm::ResetsResponder},
    {K::kLFX, &kExtended5, SendForm::Plain, ReceiveForm::ResetsResponder},
    {K::kMultitag0, nullptr, SendForm::Plain, ReceiveForm::Plain},
    {K::kMifare1, &kMifareLayout, SendForm::Multiselect, ReceiveForm::Plain},
};

// Compares for equality, not by bits: kind must be one class, not a set of them.
Traits const& TraitsOf(uint16_t kind)
{
    for (Traits const& t : kTraits)
        if (t.kind == kind)
            return t;
    return kTraits[0];
}

// Names the forced identifications start from.
struct ForcedName {
    int forced;
    char const* name;
};
ForcedName const kForcedNames[] = {
    {2, "Mifare 0.14e/f"}, {3, "Mifare 0.15d"},   {4, "Mifare 1.0"},     {6, "ISO 0.9v"},
    {8, "MULTITAG 0.10b"}, {10, "MULTITAG 0.12a"}, {11, "MULTITAG 0.12b"}, {12, "Mifare 0.15e"},
    {15, "Bootloader 0.x/1.x"}, {16, "Dual 2.x"}, {18, "MULTITAG 1.x"},   {19, "LFX 1.x"},
    {20, "MultiISO 1.x"},  {21, "Dual 3.x"}};
// Must be the same text as the entry for forced 2: ACGIdentifyFirmware recognises this class by
// comparing the name with it.
char const kMifare014Name[] = "Mifare 0.14e/f";

// Version texts and their classes: the name's first `length` characters
// (0: its characters up to the first '.') must equal the pattern's.
struct VersionRule {
    char const* pattern;
    size_t length;
    ACGFirmware::Kind kind;
};
// With length 0, "Dual 2.1" has its dot at 6 and compares "Dual 2", which fits. "Dual 21.0"
// compares seven characters and fails at the end of the pattern. The lengths 8, 12 and 14 reach
// past the dot, because there the minor version decides the class.
VersionRule const kVersionRules[] = {
    {"Bootloader 0", 0, K::kBootloader}, {"Bootloader 1", 0, K::kBootloader},
    {"Dual 2", 0, K::kDual},             {"Dual 3", 0, K::kDual},
    {"ISO 0.9v", 8, K::kISO},            {"LFX 1", 0, K::kLFX},
    {"Mifare 0.15d", 12, K::kMifare015}, {"Mifare 0.15e", 12, K::kMifare015},
    // The name this layer gives the class itself (forced 2, or found by
    // "pr"), so that naming it selects it.
    {kMifare014Name, 14, K::kMifare014},
    {"Mifare 1", 0, K::kMifare1},        {"MULTITAG 0", 0, K::kMultitag0},
    {"MULTITAG 1", 0, K::kLFX},          {"MultiISO 1", 0, K::kMultiISO},
};

// The class a version text names; false when no rule knows it.
bool ClassOfVersion(std::string const& name, ACGFirmware::Kind& kind)
{
    size_t const dot = name.find('.');
    // Without a dot the whole name is compared, so a bare "Dual 2" is known as well.
    size_t const d = dot == std::string::npos ? name.size() : dot;
    for (VersionRule const& rule : kVersionRules) {
        // Besides saving a comparison, this keeps out an empty name or one that starts with a dot:
        // d would be 0, and strncmp over no characters reports a match.
        if (name.empty() || name[0] != rule.pattern[0])
            continue;
        if (std::strncmp(name.c_str(), rule.pattern, rule.length ? rule.length : d) == 0) {
            kind = rule.kind;
            return true;
        }
    }
    return false;
}

// Two hexadecimal digits at text[at]; 0 when they are not.
uint8_t HexByte(std::string const& text, size_t at)
{
    uint8_t value = 0;
    return ACGHexByte(text, at, value) ? value : 0;
}

// The caller's argument as bytes (ASCII: its hexadecimal pairs).
std::vector<uint8_t> ArgumentBytes(ACGData const& data, bool ascii)
{
    if (!ascii)
        return data.Bytes();
    std::string const text = data.Text();
    std::vector<uint8_t> bytes;
    // Works on whole pairs: a last single digit is dropped, so "123" gives the one byte 12. A pair
    // that is not hexadecimal becomes 0.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(HexByte(text, i));
    return bytes;
}

// Rebuilds the argument of an ISO frame; false when it would not fit.
bool EncodeIsoFrame(IsoRow const& row, uint16_t kind, ACGData& data, bool ascii)
{
    std::vector<uint8_t> const given = ArgumentBytes(data, ascii);
    size_t const n = ascii ? data.Text().size() / 2 : given.size();
    // Several heads store n + 1 in one byte, so 254 bytes of data are the most accepted, whichever
    // form is used.
    if (n + 1 > 255)
        return false;
    std::vector<uint8_t> head;
    bool appendGiven = false;
    uint8_t const first = given.empty() ? 0 : given[0];
    switch (row.form) {
    case Iso::Fixed:
        // The caller's data is ignored for these frames; appendGiven stays false.
        head = row.fixed;
        break;
    case Iso::Apdu:
        // The first byte is the data length: three bytes of data give 03 0F and then the data.
        head = {uint8_t(n), 0x0F};
        appendGiven = true;
        break;
    case Iso::Attrib:
        // Counts the 1D as well as the data, hence n + 1: two bytes of data give 03 0F 1D and then
        // the data.
        head = {uint8_t(n + 1), 0x0F, 0x1D};
        appendGiven = true;
        break;
    case Iso::Hltb:
        // The leading 05 is fixed here, so it does not follow the length of the caller's data.
        head = {0x05, 0x0F, 0x50};
        appendGiven = true;
        break;
    case Iso::Rats: {
        // The flag fills the high half of the parameter byte and the caller's first byte supplies
        // the low half. In binary mode a 05 becomes 85 for MultiISO and Dual and 25 for the Mifare
        // classes; without data the flag stands alone.
        uint8_t const flag = (kind & kMIDu) ? 0x80 : 0x20;
        head = {0x02, 0x0F, 0xE0, uint8_t(ascii ? (first | flag) : ((first & 0x0F) | flag))};
        break;
    }
    case Iso::Pps:
        head = {uint8_t(n + 1), 0x0F, uint8_t(0xD0 | (first & 0x0F))};
        // The second byte is optional. Data 01 gives 02 0F D1 01; data 01 02 gives 03 0F D1 11 02.
        // Bytes after the second are not used.
        if (given.size() >= 2) {
            head.push_back(0x11);
            head.push_back(ascii ? given[1] : uint8_t(given[1] & 0x0F));
        } else {
            head.push_back(0x01);
        }
        break;
    case Iso::Select: {
        // Data that begins with 70 selects 0F as the second byte, other data 03. For "iso sel1",
        // the data 70 AA BB becomes 04 0F 93 70 AA BB. In ASCII mode the 70 is looked for as two
        // characters.
        bool const cascade = ascii ? data.Text().compare(0, 2, "70") == 0 : first == 0x70;
        head = {uint8_t(n + 1), uint8_t(cascade ? 0x0F : 0x03), row.fixed[0]};
        appendGiven = true;
        break;
    }
    case Iso::Slotmarker:
        head = {0x01, 0x0F};
        appendGiven = true;
        break;
    }
    // Only the head is turned into digits; the caller's text follows unchanged instead of being
    // rebuilt from the parsed bytes. The result of SetText or SetBytes becomes the answer to
    // whether the frame fits.
    if (ascii) {
        std::string text;
        for (uint8_t b : head)
            ACGAppendHex(text, b);
        if (appendGiven)
            text += data.Text();
        return data.SetText(text);
    }
    if (appendGiven)
        head.insert(head.end(), given.begin(), given.end());
    return data.SetBytes(head.data(), head.size());
}

struct FirmwareState {
    std::unique_ptr<ACGFirmware> firmware;
};

// The firmware object of the running device; its end deletes it.
FirmwareState& Firmware()
{
    // One function serves as both start and end: the state is emptied at the first use on a device
    // and again when that device stops. The explicit template argument in the next line is needed
    // for the lambda to convert to the function pointers.
    auto const clear = [](FirmwareState& s) { s.firmware.reset(); };
    return ACGDeviceState<FirmwareState>(clear, clear);
}

bool IsASCII(ACGLink const* link)
{
    // Reads through the link without a check, so the caller must have ruled out null.
    return link->mode == kACGModeASCII;
}

// A register's value from a read reply.
uint8_t RegisterValue(ACGData const& reply, bool ascii)
{
    // An empty binary reply or text that is not hexadecimal reads as 0.
    if (ascii)
        return HexByte(reply.Text(), 0);
    return reply.Empty() ? 0 : reply.Data()[0];
}

// Register numbers and values in the form the link's mode wants: raw bytes, or two hexadecimal
// digits for each.
ACGData RegisterArgument(bool ascii, std::vector<uint8_t> const& bytes)
{
    if (!ascii)
        return ACGData::FromBytes(bytes);
    std::string text;
    for (uint8_t b : bytes)
        ACGAppendHex(text, b);
    return ACGData::FromText(text);
}

}  // namespace

int ACGCommandCode(std::string const& name)
{
    for (int i = 0; i < 50; ++i) {
        char const* candidate = kCommandNames[i];
        // Equal lengths keep the character loop inside the candidate, so it needs no check for the
        // terminator.
        if (std::strlen(candidate) != name.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = ACGLowerAscii(name[k]) == candidate[k];
        // The table index counts from 0 and codes from 1, which leaves 0 free to mean an unknown
        // name. "Read Register" gives 17.
        if (same)
            return i + 1;
    }
    return 0;
}

std::unique_ptr<ACGFirmware> ACGMakeFirmware(ACGFirmware::Kind kind)
{
    // Other values, kUnknown among them, give the class without registers, so the result is never
    // null.
    switch (kind) {
    case K::kMifare014: return std::make_unique<ACGFirmwareMifare014>();
    case K::kBootloader: return std::make_unique<ACGFirmwareBootloader>();
    case K::kDual: return std::make_unique<ACGFirmwareDual>();
    case K::kISO: return std::make_unique<ACGFirmwareISO>();
    case K::kMifare015: return std::make_unique<ACGFirmwareMifare015>();
    case K::kMultiISO: return std::make_unique<ACGFirmwareMultiISO>();
    case K::kLFX: return std::make_unique<ACGFirmwareLFX>();
    case K::kMultitag0: return std::make_unique<ACGFirmwareMultitag0>();
    case K::kMifare1: return std::make_unique<ACGFirmwareMifare1>();
    default: return std::make_unique<ACGFirmwareUnknown>();
    }
}

// --- ACGFirmware ---

ACGLink* ACGFirmware::Link() const
{
    ACGLink* current = ACGCurrentLink();
    // The kept pointer is compared but not read. A link that has closed, or a new one that happens
    // to lie at the same address, is told apart by its id; the firmware then counts as unbound.
    return m_link && current == m_link && current->id == m_linkId ? m_link : nullptr;
}

void ACGFirmware::Bind(ACGLink* link)
{
    m_link = link;
    // Remembers the id with the pointer, since Link() needs both to recognise the same link later.
    m_linkId = link ? link->id : 0;
}

bool ACGFirmware::Encode(std::string& command, ACGData& data) const
{
    int const code = ACGCommandCode(command);
    // A name outside the table passes through untouched, which lets a caller send a raw mnemonic
    // such as "v" with its own argument.
    if (code == 0)
        return true;  // sent as its own mnemonic
    ACGLink const* link = Link();
    // Without a live link the argument is taken to be ASCII.
    bool const ascii = link == nullptr || IsASCII(link);
    for (IsoRow const& row : kIsoFrames) {
        if (row.code != code || (row.classes & m_kind) == 0)
            continue;
        // The command is already replaced if the encoding then fails, so a caller must not use
        // either value after false. ACGBuildFrame hands in copies for this reason.
        command = "t";
        return EncodeIsoFrame(row, m_kind, data, ascii);
    }
    // Stays empty when the class lacks the command. The call still returns true, and ACGBuildFrame
    // drops the request if the argument is empty as well.
    std::string mnemonic;
    for (MnemonicRow const& row : kMnemonics) {
        if (row.code != code)
            continue;
        for (Variant const& v : row.variants)
            if (v.classes & m_kind) {
                mnemonic = v.mnemonic ? v.mnemonic : command;
                break;
            }
    }
    command = mnemonic;
    return true;
}

void ACGFirmware::Send(std::string const& command, ACGData const& data)
{
    ACGLink* link = Link();
    if (link == nullptr)
        return;
    ACGData argument = data;
    // Compared by code, so any letter case of the name gets the carriage return. It is added to a
    // copy, and the request is dropped if the argument has no room for it.
    if (TraitsOf(m_kind).send == SendForm::Multiselect && ACGCommandCode(command) == kCodeMultiselect) {
        if (IsASCII(link)) {
            if (!argument.SetText(argument.Text() + "\r"))
                return;
        } else {
            std::vector<uint8_t> bytes = argument.Bytes();
            bytes.push_back(0x0D);
            if (!argument.SetBytes(bytes.data(), bytes.size()))
                return;
        }
    }
    std::vector<uint8_t> out;
    // A length of 0 means that no frame could be built; nothing is written then.
    int32_t const length = ACGBuildFrame(*this, command, argument, out);
    if (length > 0)
        link->Write(out.data(), length);
}

void ACGFirmware::Receive(ACGData& reply)
{
    ACGLink const* link = Link();
    ReceiveTimed(reply, link ? link->timeout : 0);
}

void ACGFirmware::ReceiveTimed(ACGData& reply, int32_t ms)
{
    // Cleared before the link is looked up, so a missing link gives an empty reply and not the
    // previous one.
    reply.Clear();
    ACGLink* link = Link();
    if (link == nullptr)
        return;
    if (TraitsOf(m_kind).receive == ReceiveForm::ResetsResponder)
        link->responder = 255;
    link->ReadTimed(reply, ms);
}

void ACGFirmware::Identify()
{
    Layout const* layout = TraitsOf(m_kind).layout;
    ACGLink* link = Link();
    // A class without registers has no serial number to read. The station 0 set here tells
    // ACGIdentifyFirmware to put back the one it asked with.
    if (layout == nullptr || link == nullptr) {
        serial = "N/A";
        station = 0;
        return;
    }
    bool const ascii = IsASCII(link);
    ACGData reply;
    auto readRegister = [&](uint8_t reg) {
        Send(kCommandNames[kCodeReadRegister - 1], RegisterArgument(ascii, {reg}));
        Receive(reply);
    };
    readRegister(layout->address);
    // An ASCII reply is two digits; a binary one must be exactly one byte, otherwise the station
    // becomes 0. The serial number reads that follow are already framed with the station set here.
    if (ascii)
        station = HexByte(reply.Text(), 0);
    else
        station = reply.Count() == 1 ? reply.Data()[0] : 0;
    serial.clear();
    // Each register adds two digits in binary mode, so registers 0 to 3 give eight digits and 0 to
    // 4 give ten. In ASCII mode the reply text is added as it came.
    for (int reg = layout->serialFirst; reg <= layout->serialLast; ++reg) {
        readRegister(uint8_t(reg));
        if (ascii) {
            serial += reply.Text();
        } else if (!reply.Empty()) {
            ACGAppendHex(serial, reply.Data()[0]);
        }
    }
    // Caps the text at 19 characters, which matters for ASCII replies longer than two digits.
    if (serial.size() > 19)
        serial.resize(19);
}

void ACGFirmware::Configure(ACGSettings const& settings)
{
    Layout const* layout = TraitsOf(m_kind).layout;
    ACGLink* link = Link();
    if (layout == nullptr || link == nullptr)
        return;
    bool const ascii = IsASCII(link);
    ACGData reply;
    auto request = [&](int code, std::vector<uint8_t> const& bytes) {
        Send(kCommandNames[code - 1], RegisterArgument(ascii, bytes));
        Receive(reply);
    };
    // The station member keeps its old value, so the requests below still carry the old address in
    // their frames.
    request(kCodeWriteRegister, {layout->address, settings.address});

    uint8_t code = 0;  // a rate the layout lacks is written as 9600's
    for (int i = 0; i < layout->rateCodes; ++i)
        if (kRateCodes[i] == settings.baud)
            code = uint8_t(i);
    request(kCodeReadRegister, {layout->baud});
    // Replaces the rate bits and keeps the others: with mask 07, a register value of 5A and code 4
    // for 115200 give 5C.
    uint8_t const baudValue = uint8_t((RegisterValue(reply, ascii) & ~layout->baudMask) | code);
    request(kCodeWriteRegister, {layout->baud, baudValue});

    request(kCodeReadRegister, {layout->mode});
    uint8_t modeValue = RegisterValue(reply, ascii);
    // Bit 1 alone changes: 05 becomes 07 for binary mode, and 07 becomes 05 for ASCII.
    modeValue = settings.binary ? uint8_t(modeValue | 0x02) : uint8_t(modeValue & ~0x02);
    request(kCodeWriteRegister, {layout->mode, modeValue});

    // Comes after the register writes, as the last request of the sequence.
    Send(kCommandNames[0], ACGData());  // reset; no reply is read
}

void ACGFirmwareMultitag0::ReceiveTimed(ACGData& reply, int32_t ms)
{
    // The normal read runs first; FixUp steps in when it produced no reply but left text pending
    // on the link.
    ACGFirmware::ReceiveTimed(reply, ms);
    FixUp(reply);
}

void ACGFirmwareMultitag0::FixUp(ACGData& reply)
{
    ACGLink* link = Link();
    // A reply that was already recognised is left alone, and so is a link with nothing pending.
    // The check also makes sure that text[0] below exists.
    if (link == nullptr || !reply.Empty() || link->count <= 0)
        return;
    std::string text(reinterpret_cast<char const*>(link->pending), size_t(link->count));
    // Swaps the reversed line ends in a copy of the pending text. Both forms are two characters
    // long, so the length does not change, and the search goes on behind the pair just swapped.
    for (size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at + 2))
        text.replace(at, 2, "\r\n");
    if (text[0] == '?') {
        reply.SetText("?");
        text.erase(0, 1);
    } else {
        size_t const line = text.find("\r\n");
        if (line == std::string::npos)
            return;  // nothing that could be a reply yet: the text stays pending
        reply.SetText(text.substr(line));
        text.erase(0, 2);
    }
    // The text has lost one or two characters by now, so the rest and its terminator fit in the
    // space that the pending bytes took before.
    std::memcpy(link->pending, text.data(), text.size());
    link->count = int32_t(text.size());
    link->pending[text.size()] = 0;
}

// --- Framing ---

int32_t ACGBuildFrame(ACGFirmware const& firmware, std::string const& command, ACGData const& data,
                      std::vector<uint8_t>& out)
{
    out.clear();
    ACGLink const* link = firmware.Link();
    if (link == nullptr)
        return 0;
    // Encode rewrites both values, so it works on copies and the caller's command and data stay as
    // they were.
    std::string mnemonic = command;
    ACGData argument = data;
    if (!firmware.Encode(mnemonic, argument))
        return 0;
    // Neither a mnemonic nor data is left, for instance when the class lacks the command and no
    // argument was given.
    if (mnemonic.empty() && argument.Empty())
        return 0;
    // ASCII requests carry no station, length or check, so the limit of 255 below does not apply
    // to them.
    if (IsASCII(link)) {
        std::string const text = mnemonic + argument.Text();
        out.assign(text.begin(), text.end());
        return int32_t(out.size());
    }
    size_t const n = mnemonic.size() + argument.Count();
    if (n > 255)
        return 0;
    // For "v" to station 1 the frame is 02 01 01 76 76 03, the check being 01 ^ 01 ^ 76. As a
    // broadcast it is 02 FF 01 76 88 03, with FE ^ 76 as the check.
    uint8_t const station = firmware.broadcast ? 0xFF : firmware.station;
    // For a broadcast the check starts from NOT n, which equals FF ^ n.
    uint8_t bcc = firmware.broadcast ? uint8_t(~n) : uint8_t(station ^ n);
    out = {0x02, station, uint8_t(n)};
    for (char c : mnemonic) {
        out.push_back(uint8_t(c));
        bcc ^= uint8_t(c);
    }
    // The 8-bit index is wide enough because n, and with it the argument's count, is at most 255
    // here.
    for (uint8_t i = 0; i < argument.Count(); ++i) {
        out.push_back(argument.Data()[i]);
        bcc ^= argument.Data()[i];
    }
    out.push_back(bcc);
    out.push_back(0x03);
    return int32_t(out.size());
}

// --- The process-wide firmware ---

ACGFirmware* ACGCurrentFirmware()
{
    // The state keeps ownership. The pointer is null until a firmware was identified, and it
    // becomes invalid when the device stops or another identification replaces the object, so it
    // should not be stored.
    return Firmware().firmware.get();
}

bool ACGIdentifyFirmware(uint8_t station, int forced)
{
    FirmwareState& state = Firmware();
    ACGLink* link = ACGCurrentLink();
    if (link == nullptr || ACGBusy())
        return false;
    std::lock_guard<std::mutex> lock(ACGLinkMutex());
    // Asked again under the lock, because the reader may have become busy while this call waited
    // for it. The lock is then held to the end; Send and Receive take none themselves, which is
    // what allows Identify to run below.
    if (ACGBusy())
        return false;
    bool const ascii = IsASCII(link);
    ACGData reply;
    std::string name;
    // Asks for the version; replaceAlways: an empty ASCII answer replaces the
    // name too.
    auto askVersion = [&](bool replaceAlways) {
        if (ascii) {
            // Written straight to the link, since no firmware object of the right class exists yet
            // to encode it.
            link->Write("v");
            link->ReadTimed(reply, 100);
            if (replaceAlways || !reply.Empty())
                name = reply.Text();
        } else {
            // The check is station ^ 01 ^ 76, and 01 ^ 76 is 77.
            uint8_t const frame[6] = {0x02, station, 0x01, 0x76, uint8_t(station ^ 0x77), 0x03};
            link->Write(frame, 6);
            link->ReadTimed(reply, 100);
            // Silence in binary mode keeps the name as it was, so a forced "Dual 2.x" still
            // selects the Dual class.
            if (!reply.Empty())
                name.assign(reinterpret_cast<char const*>(reply.Data()), reply.Count());
        }
    };
    if (forced == 0) {
        askVersion(true);
    } else {
        // Stays for a forced number that the table does not hold, and leads to the class without
        // registers.
        name = "Unknown";
        for (ForcedName const& f : kForcedNames)
            if (f.forced == forced)
                name = f.name;
        // The 0.14 class has no version command in kMnemonics, so asking would bring no usable
        // name. For the other forced classes the reader's own answer replaces the table's name.
        if (name != kMifare014Name && name != "Unknown")
            askVersion(true);
    }
    // Cuts the name at an embedded zero byte, which a binary reply may contain, and limits it to
    // 99 characters.
    name = std::string(name.c_str()).substr(0, 99);

    ACGFirmware::Kind kind = K::kUnknown;
    bool keep = false;
    if (!ClassOfVersion(name, kind)) {
        bool mifare014 = false;
        // A "?" in ASCII or silence in binary mode fits a reader without the version command. The
        // user port is read next, and a value of 00 or 01 settles it as Mifare 0.14.
        if ((ascii && name == "?") || (!ascii && name.empty())) {
            if (ascii) {
                link->Write("pr");
            } else {
                // The check equals the station, because 02 ^ 70 ^ 72 is 0.
                uint8_t const frame[7] = {0x02, station, 0x02, 0x70, 0x72, station, 0x03};
                link->Write(frame, 7);
            }
            link->Read(reply);
            std::string const text = reply.Text();
            mifare014 = ascii ? text.size() >= 2 && text[0] == '0' && (text[1] == '0' || text[1] == '1')
                              : !reply.Empty() && reply.Data()[0] <= 1;
        }
        if (mifare014) {
            kind = K::kMifare014;
            if (name.size() <= 1)
                name = kMifare014Name;
        } else if (state.firmware && name != "Unknown") {
            // The name is not known but an object from an earlier identification exists: its class
            // is kept, and it takes on the new name, link and station below.
            keep = true;
        } else {
            name = "Unknown";
            kind = K::kUnknown;
        }
    }
    if (!keep)
        state.firmware = ACGMakeFirmware(kind);
    // Not null here: either it was just made, or keep was set, which requires an existing object.
    ACGFirmware& firmware = *state.firmware;
    firmware.name = name;
    // Binding and station must be set before Identify, which reads registers through this link and
    // addresses them to this station.
    firmware.Bind(link);
    firmware.station = station;
    firmware.Identify();
    // Identify leaves 0 when the class has no registers or the address could not be read; the
    // station that was asked is used then.
    if (firmware.station == 0)
        firmware.station = station;
    if (ascii) {
        link->Write("x");
        // Takes the answer to the reset off the link and drops it, so the next command does not
        // read it as its own reply.
        link->Read(reply);
    }
    // True also when the class is unknown; false is kept for a missing link or a busy reader.
    return true;
}

void ACGCommand(std::string const& commandName, ACGData const& argument, ACGData& reply)
{
    // Cleared before the checks, so a command that could not be sent leaves an empty reply and no
    // old data.
    reply.Clear();
    ACGFirmware* firmware = Firmware().firmware.get();
    if (firmware == nullptr || ACGBusy() || firmware->Link() == nullptr)
        return;
    std::lock_guard<std::mutex> lock(ACGLinkMutex());
    // The first test avoids waiting for the lock while the reader is busy; this one catches a
    // reader that became busy during the wait.
    if (ACGBusy())
        return;
    firmware->Send(commandName, argument);
    reply.Clear();
    firmware->Receive(reply);
}

ACGLinkInfoValues ACGLinkInfo()
{
    ACGLinkInfoValues info;
    ACGFirmware* firmware = Firmware().firmware.get();
    // Link() gives null once the bound link is gone, and the values then keep the defaults of
    // ACGLinkInfoValues.
    ACGLink* link = firmware ? firmware->Link() : nullptr;
    if (link) {
        info.baud = link->baud;
        info.mode = link->mode;
        info.station = firmware->station;
    }
    return info;
}
