/*
 * Checks the serial port calls against a real pseudo-terminal. The fixture maps the slave's path
 * to a COM name before each of its tests, and the test holds the master as the outside peer: it
 * writes and reads there, or looks at the termios, to see what the calls did. Blocking waits are
 * ended from helper threads that sleep briefly first. The environment test needs no terminal,
 * since it starts the device itself and only compares the parsed mapping.
 */
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "wcetestdevice.h"

namespace {

// GetCommMask serves as the probe because it fails once the handle is no longer an open port; the
// mask is thrown away.
bool IsSerialOpen(HANDLE port)
{
    DWORD mask;
    return GetCommMask(port, &mask) == TRUE;
}

// A pseudo-terminal whose slave is mapped as "COM3:".
class WCESerialTest : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCETestDevice::SetUp();
        char name[128] = {};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        slavePath = name;
        // Mapped in lower case without the colon, yet opened as "COM3:", so each test also relies
        // on the name being normalised.
        WCEDevice::MapSerialPort("com3", slavePath);
    }
    void TearDown() override
    {
        // Runs before the descriptors close, so the terminal still exists during the base's
        // teardown.
        WCETestDevice::TearDown();
        close(master);
        close(slave);
    }

    HANDLE Open(WCHAR const* name = u"COM3:")
    {
        return CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH,
                          nullptr);
    }

    static void SetTimeout(HANDLE port, DWORD ms)
    {
        // 0 gives {MAXDWORD, 0, 0}, the form that never waits; 60 gives {MAXDWORD, MAXDWORD, 60},
        // which waits up to 60 ms for a first byte.
        COMMTIMEOUTS t = {MAXDWORD, ms ? MAXDWORD : 0, ms, MAXDWORD, 0};
        ASSERT_TRUE(SetCommTimeouts(port, &t));
    }

    int master = -1;
    // Held open for the whole test so that closing the port handle does not hang up the terminal
    // on the master.
    int slave = -1;
    std::string slavePath;
};

TEST_F(WCESerialTest, PortNamesOpenOnlyWhatTheProfileMaps)
{
    HANDLE port = Open(u"com3:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // Same port in another case: the names must compare equal for this to be a sharing violation.
    EXPECT_EQ(Open(u"COM3:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Open(u"COM4:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Not a port name: a device path, which may hold no ':'.
    EXPECT_EQ(Open(u"COM:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(u"COM3"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(CloseHandle(port));
    port = Open(u"Com3:");
    EXPECT_NE(port, INVALID_HANDLE_VALUE) << "closing frees the name";

    // A mapping removed later leaves the open port working.
    WCEDevice::MapSerialPort("COM3:", "");
    EXPECT_TRUE(CloseHandle(port));
    EXPECT_EQ(Open(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // The mapping itself is accepted; that the path is no terminal shows only when the port is
    // opened.
    WCEDevice::MapSerialPort("COM5", WCEDevice::Root());  // not a terminal
    EXPECT_EQ(Open(u"COM5:"), INVALID_HANDLE_VALUE);
    EXPECT_THROW(WCEDevice::MapSerialPort("LPT1:", slavePath), WCEDeviceError);
}

TEST_F(WCESerialTest, StateBecomesRawTermios)
{
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.BaudRate = CBR_57600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    ASSERT_TRUE(SetCommState(port, &dcb));
    struct termios tio;
    // On Linux the master reports the termios shared with the slave, so this sees what
    // SetCommState set.
    ASSERT_EQ(tcgetattr(master, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B57600));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, CBR_57600);

    dcb.BaudRate = 12345;
    EXPECT_FALSE(SetCommState(port, &dcb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A good speed with a bad byte size: were the state applied piece by piece, the speed would
    // now be 9600 instead of 57600.
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 9;
    EXPECT_FALSE(SetCommState(port, &dcb));
    ASSERT_EQ(tcgetattr(master, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B57600)) << "a refused state changes nothing";
}

TEST_F(WCESerialTest, ReadsWaitOnlyInTheWaitingForm)
{
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB dcb{};
    GetCommState(port, &dcb);
    dcb.BaudRate = CBR_9600;
    ASSERT_TRUE(SetCommState(port, &dcb));

    // Neither form: the interval is not MAXDWORD. The next one fails for the same reason, although
    // its multiplier and constant would fit the waiting form.
    COMMTIMEOUTS blocking = {0, 0, 0, 0, 0};
    EXPECT_FALSE(SetCommTimeouts(port, &blocking));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    COMMTIMEOUTS interval = {10, MAXDWORD, 100, 0, 0};
    EXPECT_FALSE(SetCommTimeouts(port, &interval));

    char buf[16];
    // Preset to a value no read here can give, so a count left unwritten is noticed.
    DWORD got = 99;
    SetTimeout(port, 0);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ReadFile(port, buf, sizeof buf, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    SetTimeout(port, 60);
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ReadFile(port, buf, sizeof buf, &got, nullptr));
    EXPECT_EQ(got, 0u);
    // 5 ms less than the timeout leaves room for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(55));

    // Bytes already there come at once; a late first byte ends the wait.
    ASSERT_EQ(write(master, "ab", 2), 2);
    SetTimeout(port, 5000);
    start = std::chrono::steady_clock::now();
    // Takes one of the two bytes; the other must stay for the next read.
    ASSERT_TRUE(ReadFile(port, buf, 1, &got, nullptr));
    EXPECT_EQ(got, 1u);
    ASSERT_TRUE(ReadFile(port, buf + 1, 1, &got, nullptr));
    EXPECT_EQ(std::string(buf, 2), "ab");
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        (void)!write(master, "z", 1);
    });
    // Asks for 16 bytes and gets one after about 20 ms. A read that waited to fill the buffer
    // would use up the 5000 ms and break the 2000 ms limit below.
    ASSERT_TRUE(ReadFile(port, buf, sizeof buf, &got, nullptr));
    late.join();
    EXPECT_EQ(got, 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));

    DWORD written = 0;
    ASSERT_TRUE(WriteFile(port, "hello", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    char echo[8] = {};
    EXPECT_EQ(read(master, echo, sizeof echo), 5);

    // Purging drops what arrived unread.
    ASSERT_EQ(write(master, "junk", 4), 4);
    // Gives the bytes time to reach the slave's input; a purge that ran earlier would miss them.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR));
    SetTimeout(port, 0);
    ASSERT_TRUE(ReadFile(port, buf, sizeof buf, &got, nullptr));
    EXPECT_EQ(got, 0u);
}

TEST_F(WCESerialTest, WaitsEndByEventMaskChangeOrClose)
{
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DWORD event = 99;
    // An event sent before the wait is kept for it.
    ASSERT_TRUE(SetCommMask(port, EV_POWER));
    EXPECT_TRUE(WCEDevice::SerialEvent("COM3:", EV_POWER));
    ASSERT_TRUE(WaitCommEvent(port, &event, nullptr));
    EXPECT_EQ(event, EV_POWER);
    // Reports failure because no port of that name is open.
    EXPECT_FALSE(WCEDevice::SerialEvent("COM4:", EV_POWER));

    // The sleep makes it likely that the wait is already pending. If it is not, the event is kept
    // and the result is the same.
    std::thread powerOn([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        WCEDevice::SerialEvent("com3", EV_POWER);
    });
    ASSERT_TRUE(WaitCommEvent(port, &event, nullptr));
    powerOn.join();
    EXPECT_EQ(event, EV_POWER);

    // Here too the order does not matter: a wait that starts after the mask became 0 returns at
    // once with event 0.
    std::thread remask([port] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SetCommMask(port, 0);
    });
    ASSERT_TRUE(WaitCommEvent(port, &event, nullptr));
    remask.join();
    EXPECT_EQ(event, 0u);
    // A mask of 0 has nothing to wait for.
    ASSERT_TRUE(WaitCommEvent(port, &event, nullptr));
    EXPECT_EQ(event, 0u);

    // The mask must be nonzero again, or the wait would succeed at once instead of staying pending
    // until the close.
    SetCommMask(port, EV_POWER);
    std::thread closer([port] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        CloseHandle(port);
    });
    EXPECT_FALSE(WaitCommEvent(port, &event, nullptr));
    closer.join();
    EXPECT_EQ(event, 0u);
    EXPECT_FALSE(WaitCommEvent(port, &event, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WCESerialTest, DeviceEndClosesPortsAndRunsStopHooks)
{
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    std::vector<int> order;
    WCEDevice::AtStop([&] {
        order.push_back(1);
        EXPECT_TRUE(IsSerialOpen(port));
    });
    WCEDevice::AtStop([&] { order.push_back(2); });
    WCEDevice::Stop();
    // Hooks run last registered first. Hook 1 therefore runs last and still finds the port open,
    // so ports close only after the hooks.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_FALSE(IsSerialOpen(port));
}

TEST(WCESerialEnvironment, SerialPortsFromTheEnvironment)
{
    setenv("WCE_SERIAL", "com3:=/dev/pts/77;COM12=/dev/ttyUSB0", 1);
    WCEDevice::StartFromEnvironment();
    // Entries are split at ';' and '='. Names come out in upper case with a colon: "com3:" and
    // "COM12" become "COM3:" and "COM12:".
    std::map<std::u16string, std::string> const expected = {{u"COM3:", "/dev/pts/77"}, {u"COM12:", "/dev/ttyUSB0"}};
    EXPECT_EQ(WCEDevice::Profile().serialPorts, expected);
    WCEDevice::Stop();
    // Without '=' the entry is malformed, and the start must fail without leaving a device
    // running.
    setenv("WCE_SERIAL", "COM3:/dev/pts/77", 1);
    EXPECT_THROW(WCEDevice::StartFromEnvironment(), WCEDeviceError);
    unsetenv("WCE_SERIAL");
    EXPECT_FALSE(WCEDevice::Running());
}

}  // namespace
