/*
 * Checks what the firmware classes put on the wire and how a reader is identified, with a scripted
 * reader answering at the far end of the link. The frame tests build requests on a separate
 * firmware object without sending them. The other link tests identify first, which makes a
 * firmware object current, then run commands or Configure through it and compare what the reader
 * received. Each link test opens the link before anything else, because a firmware without one
 * builds no frame, and the mode chosen there decides between text and binary requests. Replies
 * must be scripted before the call that asks for them.
 */
#include "acgtestsupport.h"

namespace {

using K = ACGFirmware;

TEST(ACGCommandCodes, NamesIgnoreCase)
{
    EXPECT_EQ(ACGCommandCode("SELECT"), 2);
    EXPECT_EQ(ACGCommandCode("select"), 2);
    // A known name with one more letter is unknown, so a lookup by prefix would fail here.
    EXPECT_EQ(ACGCommandCode("selects"), 0);
    EXPECT_EQ(ACGCommandCode("Read Block"), 25);
    EXPECT_EQ(ACGCommandCode("use icode uid"), 50);
    EXPECT_EQ(ACGCommandCode(""), 0);
}

// Frames built for a firmware of each class on the current link.
class ACGFrameTest : public ACGTest {
protected:
    // Builds one request without sending it. The firmware takes its mode from the current link, so
    // a test must open the link before calling this.
    std::string Frame(K::Kind kind, std::string const& command, ACGData const& data, uint8_t station = 1,
                      bool broadcast = false)
    {
        std::unique_ptr<ACGFirmware> firmware = ACGMakeFirmware(kind);
        firmware->Bind(ACGCurrentLink());
        firmware->station = station;
        firmware->broadcast = broadcast;
        std::vector<uint8_t> out;
        int32_t const length = ACGBuildFrame(*firmware, command, data, out);
        // Also covers the refused requests: a length of 0 must come with an empty buffer, not a
        // half-built frame.
        EXPECT_EQ(size_t(length), out.size());
        return Bytes(out);
    }
};

TEST_F(ACGFrameTest, AsciiMnemonicsPerClass)
{
    // In ASCII mode a request is just the mnemonic followed by the argument, with no station,
    // count or checksum.
    ASSERT_TRUE(OpenPlain(115200, false));
    struct Case {
        K::Kind kind;
        char const* command;
        char const* argument;
        char const* sent;
    } const cases[] = {
        {K::kMifare1, "read block", "01", "rb01"},
        {K::kMifare015, "Read Block", "01", "r01"},
        {K::kMifare1, "use all", "", ""},
        {K::kMifare1, "use all", "05", "05"},  // a lacking command sends its argument alone
        {K::kISO, "use all", "", "oa"},
        {K::kMultiISO, "use all", "", "ot"},
        {K::kUnknown, "select", "", ""},
        {K::kUnknown, "selects", "", "selects"},
        {K::kBootloader, "version", "", "v"},
        {K::kBootloader, "select", "", ""},
        {K::kMifare014, "version", "", ""},
        {K::kMultitag0, "antenna off", "", "p"},
        {K::kLFX, "antenna off", "", "poff"},
        {K::kISO, "write register", "0A01", "WP0A01"},
        {K::kMifare015, "write register", "0401", "we0401"},
        {K::kMifare1, "multilist", "", "m\r"},
        {K::kDual, "use icode uid", "", "use icode uid"},
        {K::kMultiISO, "use icode uid", "", "od"},
        {K::kLFX, "use icode uid", "", ""},
        // ISO frames through "t".
        {K::kMifare1, "iso reqa", "FFFF", "t01E326"},
        {K::kMifare014, "iso reqb", "", ""},
        {K::kMifare015, "iso apdu", "0A0B", "t020F0A0B"},
        {K::kDual, "iso attrib", "0A0B", "t030F1D0A0B"},
        {K::kMifare1, "iso hlta", "", "t020F5000"},
        {K::kMultiISO, "iso hlta", "", "t0002000F0063635000"},
        {K::kDual, "iso hltb", "AB", "t050F50AB"},
        {K::kMifare1, "iso rats", "05", "t020FE025"},
        {K::kMultiISO, "iso rats", "35", "t020FE0B5"},
        {K::kDual, "iso pps", "3A", "t020FDA01"},
        {K::kDual, "iso pps", "3A5B", "t030FDA115B"},
        {K::kMifare1, "iso sel1", "7001", "t030F937001"},
        {K::kMifare1, "iso sel3", "0102", "t0303970102"},
        {K::kMifare015, "iso slotmarker", "02", "t010F02"},
    };
    // The ISO rows show the argument being rebuilt. For "iso pps", 3A gives DA (its low digit
    // joined to D), then 01 when no second byte follows and 11 when one does. The count covers the
    // bytes after 0F: 3A5B becomes DA 11 5B, hence 03.
    for (Case const& c : cases)
        EXPECT_EQ(Frame(c.kind, c.command, ACGData::FromText(c.argument)), c.sent) << c.command;
    // An argument that would pass 512 characters sends nothing.
    EXPECT_EQ(Frame(K::kMifare015, "iso apdu", ACGData::FromText(std::string(510, 'A'))), "");
}

TEST_F(ACGFrameTest, BinaryFrames)
{
    // A binary request is 02, station, count, mnemonic and data, check byte, 03. The check byte is
    // the XOR of station, count and data, so "select" at station 1 gives 01 ^ 01 ^ 73 = 73.
    ASSERT_TRUE(OpenPlain(115200, true));
    EXPECT_EQ(Frame(K::kMifare1, "select", ACGData()), Bytes({0x02, 0x01, 0x01, 0x73, 0x73, 0x03}));
    EXPECT_EQ(Frame(K::kMifare1, "read block", ACGData::FromBytes({0x01})),
              Bytes({0x02, 0x01, 0x03, 0x72, 0x62, 0x01, 0x13, 0x03}));
    // Broadcast puts FF in place of station 1, and the check byte follows it: FF ^ 02 ^ 70 ^ 72 =
    // FF.
    EXPECT_EQ(Frame(K::kMifare1, "read userport", ACGData(), 1, true), Bytes({0x02, 0xFF, 0x02, 0x70, 0x72, 0xFF, 0x03}));
    EXPECT_EQ(Frame(K::kMifare1, "iso reqa", ACGData()), Bytes({0x02, 0x01, 0x04, 't', 0x01, 0xE3, 0x26, 0xB5, 0x03}));
    // Only the low digit of the argument survives here: 35 goes out as 25. The outer count 05
    // includes the "t" and the inner count 02 covers E0 25.
    EXPECT_EQ(Frame(K::kMifare1, "iso rats", ACGData::FromBytes({0x35})),
              Bytes({0x02, 0x01, 0x05, 't', 0x02, 0x0F, 0xE0, 0x25, 0xB8, 0x03}));
    EXPECT_EQ(Frame(K::kDual, "iso pps", ACGData::FromBytes({0x3A, 0x5B})),
              Bytes({0x02, 0x01, 0x06, 't', 0x03, 0x0F, 0xDA, 0x11, 0x0B, 0xBF, 0x03}));
    EXPECT_EQ(Frame(K::kUnknown, "use all", ACGData()), "");
    // A request whose count would pass 255 sends nothing.
    EXPECT_EQ(Frame(K::kMifare1, "write block", ACGData::FromBytes(std::vector<uint8_t>(254, 1))), "");
    // The largest request: 2 mnemonic bytes and 253 data bytes make the count 255, and the 5
    // framing bytes bring the total to 260. One more data byte would need a count of 256.
    EXPECT_EQ(Frame(K::kMifare1, "write block", ACGData::FromBytes(std::vector<uint8_t>(253, 1))).size(), 260u);
}

TEST_F(ACGTest, IdentificationChoosesTheClassByVersion)
{
    ASSERT_TRUE(OpenPlain(115200, false));
    reader->AnswerOthers(ACGReaderSim::Line("00"));
    struct Case {
        char const* version;
        K::Kind kind;
    } const cases[] = {
        {"Hello", K::kUnknown},       {"MULTITAG 1.x", K::kLFX},       {"MultiISO 1.02", K::kMultiISO},
        {"Mifare 0.15e", K::kMifare015}, {"Mifare 1.0", K::kMifare1},   {"Dual 3.1", K::kDual},
        {"ISO 0.9v", K::kISO},        {"Bootloader 1.1", K::kBootloader}, {"MULTITAG 0.12b", K::kMultitag0},
        {"LFX 1.2", K::kLFX},         {"Mifare 2.0", K::kLFX},     {"Dual 4.0", K::kLFX},
    };
    // The order of the rows matters: the last two expect the kind left behind by the LFX row
    // before them.
    for (Case const& c : cases) {
        reader->AnswerOnce("v", ACGReaderSim::Line(c.version));
        ASSERT_TRUE(ACGIdentifyFirmware(1, 0)) << c.version;
        ASSERT_NE(ACGCurrentFirmware(), nullptr);
        // "Mifare 2.0" and "Dual 4.0" are no rule's: the object before stays.
        EXPECT_EQ(ACGCurrentFirmware()->kind(), c.kind) << c.version;
        // The name follows the reader's version even when the kind does not change: after "Mifare
        // 2.0" the kind is still LFX but the name is "Mifare 2.0".
        EXPECT_EQ(ACGCurrentFirmware()->name, c.kind == K::kUnknown ? "Unknown" : c.version);
    }

    // "?" asks "pr": 0 or 1 names the old Mifare firmware.
    reader->AnswerOnce("v", ACGReaderSim::Line("?"));
    reader->AnswerOnce("pr", ACGReaderSim::Line("01"));
    ASSERT_TRUE(ACGIdentifyFirmware(1, 0));
    EXPECT_EQ(ACGCurrentFirmware()->kind(), K::kMifare014);
    EXPECT_EQ(ACGCurrentFirmware()->name, "Mifare 0.14e/f");

    // Forcing that firmware selects its class without asking.
    reader->ClearReceived();
    ASSERT_TRUE(ACGIdentifyFirmware(1, 2));
    EXPECT_EQ(ACGCurrentFirmware()->kind(), K::kMifare014);
    // Since the list was cleared, the first entry is this identification's first request. It is
    // the read of the address register, so no "v" came before it.
    EXPECT_EQ(reader->Received().front(), "re04");
    // A forced name is replaced by the reader's version.
    reader->AnswerOnce("v", ACGReaderSim::Line("LFX 1.0"));
    ASSERT_TRUE(ACGIdentifyFirmware(1, 4));
    EXPECT_EQ(ACGCurrentFirmware()->kind(), K::kLFX);

    ACGClose();
    ACGFirmware* kept = ACGCurrentFirmware();
    EXPECT_FALSE(ACGIdentifyFirmware(1, 0));
    // The firmware object outlives the link it was bound to, and a failed identification must not
    // replace it, so the pointers are compared and not just the kinds.
    EXPECT_EQ(ACGCurrentFirmware(), kept);
    ACGData reply;
    ACGCommand("select", ACGData(), reply);
    EXPECT_TRUE(reply.Empty());
    EXPECT_EQ(ACGLinkInfo().baud, 0);
}

TEST_F(ACGTest, UnknownVersionWithoutFirmwareIsUnknown)
{
    ASSERT_TRUE(OpenPlain(115200, false));
    reader->Answer("v", ACGReaderSim::Line("Hello"));
    ASSERT_TRUE(ACGIdentifyFirmware(3, 0));
    EXPECT_EQ(ACGCurrentFirmware()->kind(), K::kUnknown);
    EXPECT_EQ(ACGCurrentFirmware()->name, "Unknown");
    EXPECT_EQ(ACGCurrentFirmware()->serial, "N/A");
    // The station passed in stands, as no register supplies another.
    EXPECT_EQ(ACGCurrentFirmware()->station, 3);
    // It sends none of the known commands.
    reader->ClearReceived();
    ACGData reply;
    ACGCommand("select", ACGData(), reply);
    ACGCommand("selects", ACGData(), reply);
    // "select" is a known command this class lacks, so its mnemonic becomes empty and, with no
    // argument, nothing is written. "selects" is no command name and goes out unchanged.
    EXPECT_EQ(reader->Received(), std::vector<std::string>{"selects"});
}

TEST_F(ACGTest, CommandsTravelThroughTheFirmware)
{
    ASSERT_TRUE(OpenPlain(115200, false));
    reader->Answer("v", ACGReaderSim::Line("Dual 3.0"));
    reader->Answer("mAB\r", ACGReaderSim::Line("4711"));
    reader->AnswerOthers(ACGReaderSim::Line("00"));
    ASSERT_TRUE(ACGIdentifyFirmware(1, 0));
    reader->ClearReceived();
    ACGData const argument = ACGData::FromText("AB");
    ACGData reply;
    ACGCommand("multiselect", argument, reply);
    EXPECT_EQ(reply.Text(), "4711");
    // The CR that "multiselect" needs is added to a copy, so the caller can use the same argument
    // again.
    EXPECT_EQ(argument.Text(), "AB");
    ACGCommand("use all", ACGData(), reply);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(reader->Received(), (std::vector<std::string>{"mAB\r", "ot"}));
}

TEST_F(ACGTest, LfxRegisters)
{
    ASSERT_TRUE(OpenPlain(115200, false));
    reader->Answer("v", ACGReaderSim::Line("LFX 1.0"));
    char const* const registers[][2] = {{"rp0A", "01"}, {"rp00", "DE"}, {"rp01", "AD"}, {"rp02", "BE"},
                                        {"rp03", "EF"}, {"rp04", "07"}, {"rp0C", "2C"}, {"rp0B", "03"}};
    for (auto const& r : registers)
        reader->Answer(r[0], ACGReaderSim::Line(r[1]));
    reader->AnswerOthers(ACGReaderSim::Line("00"));
    ASSERT_TRUE(ACGIdentifyFirmware(9, 0));
    ACGFirmware* firmware = ACGCurrentFirmware();
    EXPECT_EQ(firmware->kind(), K::kLFX);
    // Register 0A answered 01, which overrides the station 9 that was passed in. The serial number
    // is registers 00 to 04 joined in order.
    EXPECT_EQ(firmware->station, 1);
    EXPECT_EQ(firmware->serial, "DEADBEEF07");
    ACGLinkInfoValues const info = ACGLinkInfo();
    EXPECT_EQ(info.baud, 115200);
    EXPECT_EQ(info.mode, kACGModeASCII);
    EXPECT_EQ(info.station, 1);

    reader->ClearReceived();
    ACGSettings settings;
    settings.baud = 230400;  // not an LFX rate: written as 9600's code
    settings.binary = 0;
    settings.address = 1;
    {
        // The mutex is not recursive: calling ACGCommand or ACGIdentifyFirmware inside this block
        // would lock it twice.
        std::lock_guard<std::mutex> lock(ACGLinkMutex());
        firmware->Configure(settings);
    }
    ASSERT_TRUE(reader->WaitForRequests(6, 2000));
    // Registers 0C and 0B are read before they are written, so that their other bits survive: 2C
    // becomes 28 (only bit 04 cleared) and 03 becomes 01 (only bit 02 cleared). The reset "x"
    // comes last, after all three writes.
    EXPECT_EQ(reader->Received(), (std::vector<std::string>{"wp0A01", "rp0C", "wp0C28", "rp0B", "wp0B01", "x"}));
}

TEST_F(ACGTest, BinaryIdentificationAndRegisters)
{
    ASSERT_TRUE(OpenPlain(115200, true));
    auto request = [](uint8_t station, char const* mnemonic, std::vector<uint8_t> data = {}) {
        return ACGReaderSim::Request(station, mnemonic, data);
    };
    reader->Answer(request(2, "v"), ACGReaderSim::Frame({'M', 'i', 'f', 'a', 'r', 'e', ' ', '1', '.', '0'}));
    reader->Answer(request(2, "re", {0x04}), ACGReaderSim::Frame({0x05}));
    // The address register, read at station 2, answers 05, so the serial registers are asked at
    // station 5. Each reply carries a second byte, 99, which must not reach the serial number.
    for (uint8_t reg = 0; reg < 4; ++reg)
        reader->Answer(request(5, "re", {reg}), ACGReaderSim::Frame({uint8_t(0xA0 + reg), 0x99}));
    ASSERT_TRUE(ACGIdentifyFirmware(2, 0));
    ACGFirmware* firmware = ACGCurrentFirmware();
    EXPECT_EQ(firmware->kind(), K::kMifare1);
    EXPECT_EQ(firmware->station, 5);
    EXPECT_EQ(firmware->serial, "A0A1A2A3");
    // Multiselect gets a CR byte; the caller's argument stays as it was.
    reader->ClearReceived();
    ACGData const argument = ACGData::FromBytes({0xAB});
    ACGData reply;
    ACGCommand("multiselect", argument, reply);
    EXPECT_EQ(reader->Received(), std::vector<std::string>{request(5, "m", {0xAB, 0x0D})});
    EXPECT_EQ(argument.Count(), 1);

    // An empty version asks "pr" at the station: 0 or 1 is the old Mifare.
    reader->Answer(request(7, "v"), "");
    reader->Answer(request(7, "pr"), ACGReaderSim::Frame({0x00}));
    ASSERT_TRUE(ACGIdentifyFirmware(7, 0));
    EXPECT_EQ(ACGCurrentFirmware()->kind(), K::kMifare014);
    // The address answer scripted above belongs to station 2 only, so the read at station 7 gets
    // nothing and the given station is kept.
    EXPECT_EQ(ACGCurrentFirmware()->station, 7) << "no address register answer";
}

TEST_F(ACGTest, Multitag0TakesRepliesFromPendingText)
{
    ASSERT_TRUE(OpenPlain(115200, false));
    reader->Answer("v", ACGReaderSim::Line("MULTITAG 0.10b"));
    reader->Answer("s", "?");
    // The pair is LF CR, not CR LF, so the line parser never sees an end of line. It holds all six
    // characters as pending text and the read times out with an empty reply.
    reader->Answer("c", "12\n\r34");
    ASSERT_TRUE(ACGIdentifyFirmware(1, 0));
    ACGFirmware* firmware = ACGCurrentFirmware();
    EXPECT_EQ(firmware->kind(), K::kMultitag0);
    ACGData reply;
    ACGCommand("s", ACGData(), reply);
    EXPECT_EQ(reply.Text(), "?");
    // Taking the pending text must also reset its count, or the leftover "?" would stand in front
    // of the next reply.
    EXPECT_EQ(ACGCurrentLink()->count, 0);
    ACGCommand("c", ACGData(), reply);
    EXPECT_EQ(reply.Text(), "\r\n34");
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(ACGCurrentLink()->pending)), "\r\n34");
}

}  // namespace
