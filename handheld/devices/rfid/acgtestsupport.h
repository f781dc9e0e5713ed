#pragma once
// Test support: a simulated device on the fake clock with a simulated reader
// on a pseudo-terminal mapped as "COM3:". Read waits are real time; the
// watcher's sleeps follow the fake clock.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acgfirmware.h"
#include "acglink.h"
#include "acgreadersim.h"
#include "wcetestdevice.h"

class ACGTest : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCEDeviceOptions options;
        options.fakeClock = true;
        Start(options);
        UseReader(9600);
    }
    void TearDown() override
    {
        WCEDevice::Stop();  // stops the watcher before the reader goes
        reader.reset();
    }

    // A new reader at the rate, mapped as COM3:.
    void UseReader(int baud)
    {
        reader = std::make_unique<ACGReaderSim>(baud);
        WCEDevice::MapSerialPort("COM3:", reader->SlavePath());
    }

    // Opens the link without probing or watcher; the reader answers the
    // resync's "." with "?" so the open is quick.
    bool OpenPlain(int32_t baud, bool binary)
    {
        reader->SetRate(baud);
        reader->Answer(".", "?");
        ACGSettings settings;
        settings.baud = baud;
        settings.binary = binary ? 1 : 0;
        bool const opened = ACGOpen("COM3", kACGNoWatcher, &settings);
        reader->ClearReceived();
        return opened;
    }

    static std::string Bytes(std::vector<uint8_t> const& bytes) { return std::string(bytes.begin(), bytes.end()); }

    // Waits (real time) until pred holds; false after ms.
    template <class Pred>
    static bool WaitFor(Pred pred, int ms = 5000)
    {
        auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::unique_ptr<ACGReaderSim> reader;
};
