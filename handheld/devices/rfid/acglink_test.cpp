/*
 * Runs the serial link against a simulated reader on a pseudo-terminal and checks both the bytes
 * exchanged and the state left behind. The first group drives an ACGLink object directly: framing,
 * line assembly, writes and line settings. The rest goes through the process-wide functions,
 * covering port lookup, probing, the station query and the watcher. In those tests the reader is
 * given its rate and scripted answers before ACGOpen, because probing talks to it at once. Watcher
 * results are awaited through the busy state, since the reopen happens on another thread.
 */
#include <dirent.h>
#include <termios.h>

#include "acgtestsupport.h"

namespace {

// Open descriptors of this process.
int OpenDescriptors()
{
    // The count includes the "." and ".." entries and the descriptor opendir itself holds. That
    // surplus is the same on every call, so compare two results rather than reading one as an
    // exact number. It is 0 when the directory cannot be opened.
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++count;
        closedir(d);
    }
    return count;
}

// Two upper-case digits per byte, high half first, so leading zeros survive: the byte 07 gives
// "07". Expected strings in the tests must be written the same way.
std::string Hex(std::vector<uint8_t> const& bytes)
{
    static char const digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// A link opened on COM3: at 9600 in the given mode, without the process-wide
// state.
class ACGLinkTest : public ACGTest {
protected:
    // A failed ASSERT here leaves only this helper, not the calling test, which then carries on
    // with a closed port.
    void OpenLink(uint8_t mode)
    {
        link.mode = mode;
        ASSERT_TRUE(link.OpenPort("com3"));
    }
    // Sends the pieces one by one, reading after each; the replies read.
    std::vector<std::string> ReadPieces(std::vector<std::string> const& pieces)
    {
        std::vector<std::string> replies;
        for (std::string const& piece : pieces) {
            reader->Send(piece);
            ACGData reply;
            // A piece that ends in the middle of a frame or line gives an empty reply once the
            // line has been quiet for 40 ms. The part received stays in the link, so a later piece
            // can complete it.
            link.ReadTimed(reply, 40);
            replies.push_back(link.mode == kACGModeBinary ? Hex(reply.Bytes()) : reply.Text());
        }
        return replies;
    }

    // Lives as long as one test; its destructor closes the port, so a test needs ClosePort only to
    // open the port again itself.
    ACGLink link;
};

TEST_F(ACGLinkTest, BinaryRepliesAreCheckedAndAssembledAcrossReads)
{
    // The check byte is the XOR of everything between the leading 02 and itself: 00 ^ 02 ^ 12 ^ 34
    // = 24. With an address byte the count covers it too: 00 ^ 03 ^ 05 ^ 12 ^ 34 = 20, and the
    // reply is then 1234 without the 05.
    OpenLink(kACGModeBinary);
    struct Case {
        char const* what;
        bool addressFlag;
        std::vector<std::string> pieces;
        std::vector<std::string> replies;
    } const cases[] = {
        {"whole frame", false, {std::string("\x02\x00\x02\x12\x34\x24\x03", 7)}, {"1234"}},
        {"wrong BCC", false, {std::string("\x02\x00\x02\x12\x34\x25\x03", 7)}, {""}},
        {"second byte not 0", false, {std::string("\x02\x01\x02\x12\x34\x24\x03", 7)}, {""}},
        {"no ETX", false, {std::string("\x02\x00\x02\x12\x34\x24\x04", 7)}, {""}},
        {"split", false, {std::string("\x02\x00\x02\x12", 4), std::string("\x34\x24\x03", 3)}, {"", "1234"}},
        {"noise first", false, {std::string("\x55\x02\x00\x01\x07\x06\x03", 7)}, {"07"}},
        {"address byte", true, {std::string("\x02\x00\x03\x05\x12\x34\x20\x03", 8)}, {"1234"}},
        // A frame left with no data does not end the read.
        {"empty then full", true,
         {std::string("\x02\x00\x01\x09\x08\x03", 6) + std::string("\x02\x00\x03\x05\x12\x34\x20\x03", 8)},
         {"1234"}},
    };
    // All cases share one link, so each also shows that a rejected frame before it does not spoil
    // the next one.
    for (Case const& c : cases) {
        link.addressFlag = c.addressFlag;
        EXPECT_EQ(ReadPieces(c.pieces), c.replies) << c.what;
    }
    // The last case carried address 09 in its empty frame and 05 in the full one; the later
    // address is the one kept.
    EXPECT_EQ(link.responder, 5);

    // 256 data bytes (count byte 0): none without the address byte, else the
    // last 255.
    std::string big = std::string("\x02\x00\x00", 3);
    // The second byte and the count byte are both 0 here, so they leave the XOR unchanged and it
    // can start from the data alone.
    uint8_t bcc = 0;
    for (int i = 0; i < 256; ++i) {
        big += char(i);
        bcc ^= uint8_t(i);
    }
    big += char(bcc);
    big += '\x03';
    link.addressFlag = false;
    // 256 bytes do not fit a reply, whose own count byte ends at 255.
    EXPECT_EQ(ReadPieces({big}), std::vector<std::string>{""});
    link.addressFlag = true;
    reader->Send(big);
    ACGData reply;
    link.ReadTimed(reply, 40);
    ASSERT_EQ(reply.Count(), 255);
    // Data byte 0 went to the responder as the address, so the reply holds 1 to 255.
    EXPECT_EQ(reply.Data()[0], 1);
    EXPECT_EQ(reply.Data()[254], 255);
    EXPECT_EQ(link.responder, 0);
}

TEST_F(ACGLinkTest, AsciiRepliesAreLines)
{
    OpenLink(kACGModeASCII);
    // An empty line is not a reply: the first CR LF yields nothing, and the second ends "1A2B".
    EXPECT_EQ(ReadPieces({"\r\n", "1A2B", "\r\n"}), (std::vector<std::string>{"", "", "1A2B"}));
    EXPECT_EQ(ReadPieces({"1A", "2B\r\n"}), (std::vector<std::string>{"", "1A2B"}));
    std::string const long512(512, 'x');
    // The line is delivered as soon as it reaches 512 characters. The "y" and its line end remain
    // for the next read, which gets them without anything new being sent.
    EXPECT_EQ(ReadPieces({long512 + "y\r\n"}), std::vector<std::string>{long512});
    EXPECT_EQ(ReadPieces({""}), std::vector<std::string>{"y"});
}

TEST_F(ACGLinkTest, WritesAndTheOpenPortsLineSettings)
{
    link.baud = 57600;
    OpenLink(kACGModeASCII);
    struct termios tio;
    // On Linux the master side of a pseudo-terminal reports the settings made on the slave, so
    // this shows what OpenPort applied.
    ASSERT_EQ(tcgetattr(reader->Master(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B57600));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);

    reader->SetRate(57600);
    EXPECT_EQ(link.Write(kACGBroadcastPrFrame, 7), 7);
    EXPECT_EQ(link.Write(kACGStationQueryFrame, 0), -1);
    // The request must have arrived before the first element is read below.
    ASSERT_TRUE(reader->WaitForRequests(1, 2000));
    std::string const heard = reader->Received()[0];
    EXPECT_EQ(Hex(std::vector<uint8_t>(heard.begin(), heard.end())), "02FF027072FF03");

    link.ClosePort();
    link.baud = 4800;  // not a reader rate: the port runs at 9600
    OpenLink(kACGModeASCII);
    ASSERT_EQ(tcgetattr(reader->Master(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
}

TEST_F(ACGTest, OpenRefusesBadNamesWithoutTouchingAPort)
{
    int const before = OpenDescriptors();
    EXPECT_FALSE(ACGOpen("xyz", 1, nullptr));
    EXPECT_FALSE(ACGOpen("com3:::::::::::::", 1, nullptr)) << "over 15 characters";
    // Takes the mapping away, so a well-formed name fails as well, at the opening of the port.
    WCEDevice::MapSerialPort("COM3:", "");
    EXPECT_FALSE(ACGOpen("COM3", 1, nullptr));
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(ACGCurrentLink(), nullptr);
    EXPECT_EQ(ACGQueryStation(), 0);

    WCEDevice::MapSerialPort("COM3:", reader->SlavePath());
    reader->Answer("pr", ACGReaderSim::Line("00"));
    ASSERT_TRUE(ACGOpen("COM3", kACGProbeStationQuery, nullptr));
    ASSERT_NE(ACGCurrentLink(), nullptr);
    // The link keeps the name in lower case and without the colon, whichever way the caller wrote
    // it.
    EXPECT_EQ(ACGCurrentLink()->portName, "com3");
    EXPECT_EQ(ACGCurrentLink()->baud, 9600);
    EXPECT_EQ(ACGCurrentLink()->mode, kACGModeASCII);
    ACGClose();
    EXPECT_EQ(ACGCurrentLink(), nullptr);
    HANDLE port = CreateFile(u"COM3:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(port, INVALID_HANDLE_VALUE) << "the close released the port";
    CloseHandle(port);
}

TEST_F(ACGTest, FindPortTakesTheLastReaderEntry)
{
    // Starts non-empty to show that a failed search clears the name.
    std::string name = "stale";
    EXPECT_FALSE(ACGFindPort(name));
    EXPECT_EQ(name, "");

    auto entry = [](char16_t const* key, std::u16string const& pnp, std::u16string const& port) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and includes the terminating NUL: "COM3:" has 5 characters, so 5 *
        // 2 + 2 = 12.
        RegSetValueEx(k, u"PnpId", 0, REG_SZ, reinterpret_cast<BYTE const*>(pnp.c_str()), DWORD(pnp.size() * 2 + 2));
        RegSetValueEx(k, u"Name", 0, REG_SZ, reinterpret_cast<BYTE const*>(port.c_str()), DWORD(port.size() * 2 + 2));
        RegCloseKey(k);
    };
    entry(u"Drivers\\Active\\01", u"Serial", u"COM1:");
    entry(u"Drivers\\Active\\02", u"ACG_AT-ACG_RF_PC_Handheld_Reader 1", u"COM3:");
    ASSERT_TRUE(ACGFindPort(name));
    EXPECT_EQ(name, "COM3:");
    entry(u"Drivers\\Active\\03", u"_-RF_PC_Handheld_Reader", u"COM5:");
    ASSERT_TRUE(ACGFindPort(name));
    EXPECT_EQ(name, "COM5:");
    // A name too long for the link is not taken, nor cut.
    entry(u"Drivers\\Active\\04", u"_-RF_PC_Handheld_Reader", u"COM123456789012345:");
    // The name has 19 characters. The search fails outright instead of falling back to COM5: from
    // the entry before it.
    EXPECT_FALSE(ACGFindPort(name));
    EXPECT_EQ(name, "");
}

// Probing through silent rates waits their reply times: a few seconds each.
TEST_F(ACGTest, ProbeFindsAnAsciiReaderOnTheThirdRate)
{
    reader->SetRate(57600);
    reader->Answer("pr", ACGReaderSim::Line("01"));
    ASSERT_TRUE(ACGOpen("COM3", kACGProbeStationQuery | kACGNoWatcher, nullptr));
    EXPECT_EQ(ACGCurrentLink()->baud, 57600);
    EXPECT_EQ(ACGCurrentLink()->mode, kACGModeASCII);
    // At its own rate the reader heard only the drain's resync (whose first
    // "." the purge after it may drop) and "pr".
    std::vector<std::string> heard = reader->Received();
    // Guards the back() and pop_back() below, which need at least one element.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "pr");
    heard.pop_back();
    for (std::string const& request : heard)
        EXPECT_EQ(request, ".");
}

TEST_F(ACGTest, ProbeFindsABinaryReaderByItsStationAnswer)
{
    reader->SetRate(115200);
    reader->Answer(std::string(reinterpret_cast<char const*>(kACGStationQueryFrame), 6),
                   ACGReaderSim::Frame({0x05, 0x01}));
    ASSERT_TRUE(ACGOpen("COM3", kACGProbeStationQuery | kACGNoWatcher, nullptr));
    EXPECT_EQ(ACGCurrentLink()->baud, 115200);
    EXPECT_EQ(ACGCurrentLink()->mode, kACGModeBinary);
    // With the flag set, later replies lose their first data byte to the responder, as with the 05
    // in this answer.
    EXPECT_TRUE(ACGCurrentLink()->addressFlag);
}

TEST_F(ACGTest, ProbeOfThreeRatesMissesAReaderAt19200)
{
    reader->SetRate(19200);
    // The reader would answer any request, so the open can fail only because 19200 is not among
    // the rates tried.
    reader->AnswerOthers(ACGReaderSim::Line("00"));
    EXPECT_FALSE(ACGOpen("COM3", kACGProbeStationQuery | kACGProbeThreeRates, nullptr));
    EXPECT_EQ(ACGCurrentLink(), nullptr);
    EXPECT_TRUE(reader->Received().empty());
}

TEST_F(ACGTest, StationQueryAnswers)
{
    ASSERT_TRUE(OpenPlain(115200, false));
    struct Case {
        std::string answer;
        // The answer is read as hexadecimal in either case: "1f" is 1 * 16 + 15 = 31. A bare "?"
        // counts as station 1, and silence as 0.
        uint8_t station;
    } const ascii[] = {{"?", 1}, {ACGReaderSim::Line("0A"), 10}, {ACGReaderSim::Line("1f"), 31}, {"", 0}};
    for (Case const& c : ascii) {
        reader->AnswerOnce("g", c.answer);
        EXPECT_EQ(ACGQueryStation(), c.station) << c.answer;
    }
    // One "g" per call: even the unanswered query is not repeated.
    EXPECT_EQ(reader->Received(), (std::vector<std::string>{"g", "g", "g", "g"}));

    ASSERT_TRUE(OpenPlain(115200, true));
    std::string const query("\x02\xFF\x01\x67\x99\x03", 6);
    // The frame with 0 is passed over, 7 is the first usable address and is returned, and the 3
    // after it is not considered.
    reader->Answer(query, ACGReaderSim::Frame({0x00}) + ACGReaderSim::Frame({0x07}) + ACGReaderSim::Frame({0x03}));
    EXPECT_EQ(ACGQueryStation(), 7);
    EXPECT_EQ(reader->Received(), std::vector<std::string>{query});

    ACGClose();
    EXPECT_EQ(ACGQueryStation(), 0);
}

TEST_F(ACGTest, WatcherReopensThePortAfterAPowerEvent)
{
    reader->SetRate(57600);
    reader->Answer(".", "?");
    reader->Answer("v", ACGReaderSim::Line("Mifare 1.0"));
    reader->AnswerOthers(ACGReaderSim::Line("00"));
    ACGSettings settings;
    settings.baud = 57600;
    // Without probe flags the settings are taken as given, and without kACGNoWatcher the watcher
    // may run.
    ASSERT_TRUE(ACGOpen("COM3", 0, &settings));
    ASSERT_TRUE(ACGIdentifyFirmware(1, 0));
    HANDLE const first = ACGCurrentLink()->port;

    // The line is moved off the reader's rate; the reopen sets it back.
    struct termios tio;
    ASSERT_EQ(tcgetattr(reader->Master(), &tio), 0);
    cfsetospeed(&tio, B9600);
    cfsetispeed(&tio, B9600);
    ASSERT_EQ(tcsetattr(reader->Master(), TCSANOW, &tio), 0);
    ASSERT_TRUE(WCEDevice::SerialEvent("com3:", EV_POWER));
    // Busy 1 has to be seen first; waiting for 0 alone could succeed before the watcher has even
    // started on the event.
    EXPECT_TRUE(WaitFor([] { return ACGBusy() == 1; }));
    EXPECT_TRUE(WaitFor([] { return ACGBusy() == 0; }));
    EXPECT_NE(ACGCurrentLink()->port, first);
    ASSERT_EQ(tcgetattr(reader->Master(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B57600));
    ACGData reply;
    ACGCommand("select", ACGData(), reply);
    EXPECT_EQ(reply.Text(), "00");

    // Without its mapping the port cannot come back: one reopen, then ten
    // retries 200 ms apart on the device clock.
    WCEDevice::MapSerialPort("COM3:", "");
    DWORD const before = GetTickCount();
    ASSERT_TRUE(WCEDevice::SerialEvent("COM3", EV_POWER));
    EXPECT_TRUE(WaitFor([] { return ACGBusy() == 255; }));
    // Ten waits of 200 ms make exactly 2000; the first attempt adds no time.
    EXPECT_EQ(GetTickCount() - before, 2000u);
    ACGCommand("select", ACGData(), reply);
    EXPECT_EQ(reply.Text(), "");
    EXPECT_EQ(ACGQueryStation(), 0);
    // Close is refused only while busy is 1, so it works after the final failure and also resets
    // 255 to 0.
    ACGClose();
    EXPECT_EQ(ACGCurrentLink(), nullptr);
    EXPECT_EQ(ACGBusy(), 0);
}

TEST_F(ACGTest, DeviceEndStopsTheWatcherAndClosesTheLink)
{
    reader->Answer(".", "?");
    ASSERT_TRUE(ACGOpen("COM3", 0, nullptr));
    // The device ends with the link still open. The checks follow a new start, so neither the link
    // nor a busy state may carry over into the next device.
    WCEDevice::Stop();
    WCEDevice::Start(WCEDeviceOptions());
    EXPECT_EQ(ACGCurrentLink(), nullptr);
    EXPECT_EQ(ACGBusy(), 0);
}

}  // namespace
