#include <cstdio>

#include "scannertestsupport.h"

namespace {

class ACGScannerTest : public ScannerTest {
protected:
    // A Mifare 1.x reader in ASCII at 9600 that answers every request it has
    // no other answer for with "00".
    void ReaderAnswers()
    {
        reader->Answer(".", "?");
        reader->Answer("pr", ACGReaderSim::Line("00"));
        reader->Answer("g", ACGReaderSim::Line("01"));
        reader->Answer("v", ACGReaderSim::Line("Mifare 1.0"));
        reader->AnswerOthers(ACGReaderSim::Line("00"));
    }

    // A card in the field whose data are these bytes, as the reader's
    // hexadecimal blocks of four bytes.
    void PutCard(std::string const& bytes)
    {
        reader->Answer("s", ACGReaderSim::Line("0A1B2C3D"));
        for (size_t k = 0; k * 4 < bytes.size(); ++k) {
            std::string hex;
            for (size_t i = k * 4; i < k * 4 + 4 && i < bytes.size(); ++i) {
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02X", unsigned(uint8_t(bytes[i])));
                hex += pair;
            }
            char request[8];
            std::snprintf(request, sizeof request, "rb%02x", unsigned(k));
            reader->Answer(request, ACGReaderSim::Line(hex));
        }
    }

    void Connect()
    {
        ListReader();
        ReaderAnswers();
        ASSERT_EQ(acg.Daruvaz(ownerA), 0);
        ASSERT_TRUE(acg.IsConnected());
        reader->ClearReceived();
    }
};

TEST_F(ACGScannerTest, WithoutAListedReaderNothingConnectsOrPolls)
{
    ReaderAnswers();
    EXPECT_EQ(acg.Daruvaz(ownerA), -2);
    EXPECT_FALSE(acg.IsConnected());
    EXPECT_EQ(acg.Owner(), nullptr);
    EXPECT_EQ(ACGCurrentLink(), nullptr);
    WCEDevice::AdvanceTime(1000);
    Pump();
    EXPECT_TRUE(timers.empty());
    EXPECT_TRUE(reader->Received().empty());

    // Listed, but the port will not open.
    ListReader();
    WCEDevice::MapSerialPort("COM3:", "");
    EXPECT_EQ(acg.Daruvaz(ownerA), -3);
    EXPECT_FALSE(acg.IsConnected());
    EXPECT_EQ(ACGCurrentLink(), nullptr);
    WCEDevice::AdvanceTime(1000);
    EXPECT_TRUE(timers.empty());
}

TEST_F(ACGScannerTest, ConnectsAndPollsEveryQuarterSecondAfterARead)
{
    ListReader();
    ReaderAnswers();
    PutCard("0042567890AB");
    DWORD const start = GetTickCount();
    ASSERT_EQ(acg.Daruvaz(ownerA), 0);
    EXPECT_EQ(GetTickCount() - start, 100u) << "the pause before the resync";
    EXPECT_TRUE(acg.IsConnected());
    EXPECT_TRUE(acg.IsOwner(ownerA));
    EXPECT_EQ(acg.Status(), 0);
    EXPECT_EQ(ACGCurrentFirmware()->kind(), ACGFirmware::kMifare1);
    // After the resync: "version" and "antenna on"; "use all" is not a
    // command of this firmware, so nothing is sent for it.
    std::vector<std::string> heard = reader->Received();
    auto const resync = std::find(heard.rbegin(), heard.rend(), ".");
    ASSERT_NE(resync, heard.rend());
    EXPECT_EQ(std::vector<std::string>(resync.base(), heard.end()), (std::vector<std::string>{"v", "pon"}));

    // The timer runs from the start of the connect.
    reader->ClearReceived();
    WCEDevice::AdvanceTime(149);
    EXPECT_TRUE(timers.empty());
    WCEDevice::AdvanceTime(1);
    Pump();
    EXPECT_EQ(timers, std::vector<UINT_PTR>{ACGScanner::kTimerId});
    EXPECT_EQ(reader->Received(), (std::vector<std::string>{"s", "rb00", "rb01"}));
    EXPECT_EQ(scans, (std::vector<ScanReceived>{{ownerA->Handle(), Scanner::kACG, 0, "004256"}}));
    WCEDevice::AdvanceTime(500);
    EXPECT_EQ(timers.size(), 3u);

    // A new owner takes the timer and the scans.
    EXPECT_EQ(acg.SetOwner(ownerB, false), 0);
    EXPECT_TRUE(acg.IsConnected());
    timers.clear();
    scans.clear();
    WCEDevice::AdvanceTime(250);
    Pump();
    EXPECT_EQ(timers.size(), 1u);
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].window, ownerB->Handle());

    acg.Disconnect();
    EXPECT_FALSE(acg.IsConnected());
    EXPECT_EQ(ACGCurrentLink(), nullptr);
    timers.clear();
    WCEDevice::AdvanceTime(1000);
    EXPECT_TRUE(timers.empty());
    EXPECT_FALSE(acg.OnTimer(ACGScanner::kTimerId, 0, 0, 6)) << "no owner";
}

TEST_F(ACGScannerTest, ReadsTheWantedBytesOfTheCard)
{
    Connect();
    PutCard("0042567890AB");
    struct Case {
        uint32_t offset, length;
        std::vector<std::string> requests;
        int32_t status;
        std::string text;
    } const cases[] = {
        {0, 6, {"s", "rb00", "rb01"}, 0, "004256"},
        {5, 3, {"s", "rb01", "rb02"}, 0, "678"},
        {0, 8, {"s", "rb00", "rb01", "rb02"}, 0, "00425678"},
        {9, 3, {"s", "rb02", "rb03"}, 0, "0AB"},
    };
    for (Case const& c : cases) {
        reader->ClearReceived();
        scans.clear();
        acg.ReadCard(c.offset, c.length);
        PumpScans();
        EXPECT_EQ(reader->Received(), c.requests) << c.offset << "," << c.length;
        EXPECT_EQ(scans, (std::vector<ScanReceived>{{ownerA->Handle(), Scanner::kACG, c.status, c.text}}))
            << c.offset << "," << c.length;
    }
}

TEST_F(ACGScannerTest, ShortLongAndMissingReplies)
{
    Connect();
    PutCard("0042567890AB");
    // No reply to the second block: the four bytes read are posted as the
    // wrong size.
    reader->AnswerOnce("rb01", "");
    acg.ReadCard(0, 6);
    PumpScans();
    EXPECT_EQ(scans, (std::vector<ScanReceived>{{ownerA->Handle(), Scanner::kACG, -5, "0042"}}));
    EXPECT_EQ(acg.Code(), XString("0042"));

    // A reply of more than 8 characters counts only its first 8; a short one
    // counts its missing characters as 0, and a non-hexadecimal one as 0.
    scans.clear();
    reader->AnswerOnce("rb00", ACGReaderSim::Line("3132333435363738393A3B3C3D3E3F40" + std::string(400, '7')));
    reader->AnswerOnce("rb01", ACGReaderSim::Line("3" "5Z6"));
    acg.ReadCard(0, 6);
    PumpScans();
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].status, 0);
    EXPECT_EQ(std::string(acg.Code().Get(), acg.Code().Length()), std::string("1234" "5\x06", 6));
}

TEST_F(ACGScannerTest, NoCardMeansFiveSelectsAndNothingPosted)
{
    Connect();
    reader->Answer("s", ACGReaderSim::Line("N"));
    DWORD const before = GetTickCount();
    acg.ReadCard(0, 6);
    PumpScans();
    EXPECT_EQ(reader->Received(), std::vector<std::string>(5, "s"));
    EXPECT_EQ(GetTickCount() - before, 1000u) << "200 ms after each failed select";
    EXPECT_TRUE(scans.empty());
    EXPECT_EQ(acg.Status(), -1);

    // A card whose blocks give nothing is tried five times too.
    reader->ClearReceived();
    reader->Answer("s", ACGReaderSim::Line("0A1B2C3D"));
    reader->Answer("rb00", ACGReaderSim::Line("?"));
    acg.ReadCard(0, 2);
    PumpScans();
    EXPECT_EQ(reader->Received().size(), 10u);
    EXPECT_TRUE(scans.empty());
}

}  // namespace
