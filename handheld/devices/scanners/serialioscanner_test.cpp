#include "scannertestsupport.h"
#include "xmemory.h"

namespace {

using SerialIOTest = ScannerTest;

constexpr UINT kReg = SerialIOScanner::kRegisterMessage;
constexpr UINT kUnreg = SerialIOScanner::kUnregisterMessage;

TEST_F(SerialIOTest, RegistrationFollowsTheOwner)
{
    HWND const a = ownerA->Handle(), b = ownerB->Handle();
    OpenSerialMagic();
    EXPECT_EQ(serialIO.Daruvaz(ownerA), 0);
    EXPECT_TRUE(serialIO.IsConnected());
    EXPECT_TRUE(serialIO.IsOwner(ownerA));
    EXPECT_EQ(serialMagicCalls, (std::vector<SerialMagicCall>{{kReg, a}}));

    serialMagicCalls.clear();
    EXPECT_EQ(serialIO.SetOwner(ownerB, false), 0);
    EXPECT_TRUE(serialIO.IsOwner(ownerB));
    EXPECT_EQ(serialMagicCalls, (std::vector<SerialMagicCall>{{kUnreg, a}, {kReg, b}}));

    serialMagicCalls.clear();
    serialIO.Disconnect();
    EXPECT_FALSE(serialIO.IsConnected());
    EXPECT_EQ(serialIO.Owner(), nullptr);
    EXPECT_EQ(serialMagicCalls, (std::vector<SerialMagicCall>{{kUnreg, b}}));

    // A scanner that is not connected tells SerialMagic nothing when its
    // owner changes; asked to connect, it registers once.
    serialMagicCalls.clear();
    EXPECT_EQ(serialIO.SetOwner(ownerA, false), 0);
    EXPECT_TRUE(serialMagicCalls.empty());
    EXPECT_FALSE(serialIO.IsConnected());
    serialIO.Disconnect();
    serialMagicCalls.clear();
    EXPECT_EQ(serialIO.SetOwner(ownerA, true), 0);
    EXPECT_TRUE(serialIO.IsConnected());
    EXPECT_EQ(serialMagicCalls, (std::vector<SerialMagicCall>{{kReg, a}}));
}

TEST_F(SerialIOTest, ConnectFailures)
{
    // No SerialMagic window.
    EXPECT_EQ(serialIO.Daruvaz(ownerA), -3);
    EXPECT_FALSE(serialIO.IsConnected());

    // SerialMagic refuses.
    HWND const refusing = OpenSerialMagic(u"SerialMagic", 1);
    EXPECT_EQ(serialIO.Daruvaz(ownerA), -2);
    EXPECT_FALSE(serialIO.IsConnected());
    DestroyWindow(refusing);

    // No owner; then the "Pro" title, and an owner whose window is gone
    // registers the null window.
    OpenSerialMagic(u"SerialMagic Pro");
    serialMagicCalls.clear();
    EXPECT_EQ(serialIO.Daruvaz(nullptr), -2);
    // Only the disconnect's unregistration of the refused owner went out.
    EXPECT_EQ(serialMagicCalls, (std::vector<SerialMagicCall>{{kUnreg, ownerA->Handle()}}));
    EXPECT_EQ(serialIO.Daruvaz(ownerA), 0);
    EXPECT_TRUE(serialIO.IsConnected());
    DestroyWindow(ownerB->Handle());
    serialMagicCalls.clear();
    EXPECT_EQ(serialIO.SetOwner(ownerB, false), 0);
    EXPECT_EQ(serialMagicCalls, (std::vector<SerialMagicCall>{{kUnreg, ownerA->Handle()}, {kReg, nullptr}}));
}

// Sends WM_COPYDATA with bytes (cbData their size) from sender to the owner.
bool Copy(XUIView* owner, HWND sender, std::string const& bytes, bool nullData = false)
{
    COPYDATASTRUCT data{0, DWORD(bytes.size()), nullData ? nullptr : const_cast<char*>(bytes.data())};
    return SendMessage(owner->Handle(), WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                       reinterpret_cast<LPARAM>(&data)) != 0;
}

TEST_F(SerialIOTest, CopiedTextBecomesTheDigitsOfTheScan)
{
    HWND const magic = OpenSerialMagic();
    ASSERT_EQ(serialIO.Daruvaz(ownerA), 0);
    struct Case {
        std::string bytes;
        bool nullData;
        int32_t status;
        char const* text;
    } const cases[] = {
        {"AB-123 45\r", false, 0, "12345"},
        {"AB-", false, -1, ""},
        {std::string("12\0" "34", 5), false, 0, "12"},  // up to the first NUL
        {"\xB9\xB2" "7:8/9", false, 0, "789"},            // bytes above 127 and next to the digits go
        {"55", true, -1, ""},                             // no data
        {"", false, -1, ""},
    };
    for (Case const& c : cases) {
        scans.clear();
        WCEDevice::AdvanceTime(600);
        EXPECT_TRUE(Copy(ownerA, magic, c.bytes, c.nullData)) << c.text;
        Pump();
        EXPECT_EQ(scans, (std::vector<ScanReceived>{{ownerA->Handle(), Scanner::kSerialIO, c.status, c.text}}))
            << c.text;
        EXPECT_EQ(serialIO.Status(), c.status);
    }

    // cbData bounds the text even without a NUL in it.
    WCEDevice::AdvanceTime(600);
    scans.clear();
    char const unterminated[4] = {'9', '8', '7', '6'};
    COPYDATASTRUCT data{0, 3, const_cast<char*>(unterminated)};
    EXPECT_TRUE(serialIO.OnCopyData(magic, &data));
    Pump();
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].text, "987");
}

TEST_F(SerialIOTest, OnlySerialMagicIsHeardAndNotWithinHalfASecond)
{
    HWND const magic = OpenSerialMagic();
    ASSERT_EQ(serialIO.Daruvaz(ownerA), 0);
    EXPECT_FALSE(Copy(ownerA, ownerB->Handle(), "111"));
    EXPECT_FALSE(Copy(ownerA, nullptr, "111"));
    EXPECT_TRUE(Copy(ownerA, magic, "222"));
    WCEDevice::AdvanceTime(300);
    EXPECT_FALSE(Copy(ownerA, magic, "333"));
    WCEDevice::AdvanceTime(300);
    EXPECT_TRUE(Copy(ownerA, magic, "444"));
    Pump();
    ASSERT_EQ(scans.size(), 2u);
    EXPECT_EQ(scans[0].text, "222");
    EXPECT_EQ(scans[1].text, "444");
}

TEST_F(SerialIOTest, HalfSecondWindowHoldsAcrossTheTickWrap)
{
    RestartAt(0xFFFFFF00u);
    HWND const magic = OpenSerialMagic();
    EXPECT_TRUE(Copy(ownerA, magic, "1"));  // 256 ms before the wrap
    WCEDevice::AdvanceTime(300);            // past the wrap, inside the window
    EXPECT_FALSE(Copy(ownerA, magic, "2"));
    WCEDevice::AdvanceTime(300);
    EXPECT_TRUE(Copy(ownerA, magic, "3"));
    WCEDevice::AdvanceTime(600);
    EXPECT_TRUE(Copy(ownerA, magic, "4"));
}

// The payload of a scan nobody handles is freed once (the sanitizer build
// sees a leak or a double free).
TEST_F(SerialIOTest, UnhandledScansAreFreed)
{
    HWND const magic = OpenSerialMagic();
    // An owner that leaves every message to DefWindowProc.
    XUIView* plain = MakeOwner(u"ScanTestSerialMagic", u"Plain");
    ASSERT_EQ(serialIO.Daruvaz(plain), 0);
    EXPECT_TRUE(serialIO.OnCopyData(magic, nullptr));
    Pump();

    // An owner whose window dies with the scan still queued.
    ASSERT_EQ(serialIO.SetOwner(ownerA, false), 0);
    WCEDevice::AdvanceTime(600);
    COPYDATASTRUCT data{0, 2, const_cast<char*>("12")};
    EXPECT_TRUE(serialIO.OnCopyData(magic, &data));
    DestroyWindow(ownerA->Handle());
    Pump();
    EXPECT_TRUE(scans.empty());

    // A dead owner gets nothing posted.
    WCEDevice::AdvanceTime(600);
    EXPECT_TRUE(serialIO.OnCopyData(magic, &data));
    Pump();
    EXPECT_TRUE(scans.empty());
    delete plain;
}

TEST_F(SerialIOTest, GrabbaAnswersWithoutConnecting)
{
    EXPECT_EQ(grabba.Kind(), Scanner::kGrabba);
    EXPECT_EQ(grabba.Daruvaz(ownerA), 0);
    EXPECT_FALSE(grabba.IsConnected());
    EXPECT_EQ(grabba.SetOwner(ownerA, true), 0);
    EXPECT_FALSE(grabba.IsConnected());
    EXPECT_EQ(grabba.SetOwner(ownerB, false), 0);
    EXPECT_TRUE(grabba.IsOwner(ownerB));
}

TEST(ScanMessageTest, FreeDataFreesOnceAndClears)
{
    ScanMessage scan{2, 0, static_cast<char*>(XMalloc(4))};
    scan.FreeData();
    EXPECT_EQ(scan.text, nullptr);
    scan.FreeData();
    ScanFreeMessageData(XUIM_SCAN, 0, 0);
    EXPECT_EQ(XUIM_SCAN, 32793u);
}

}  // namespace
