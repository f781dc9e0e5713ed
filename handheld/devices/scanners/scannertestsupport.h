#pragma once
// Test support for the scanner front ends: the RFID test device (fake clock,
// simulated reader on COM3:) with two owner windows that pass WM_TIMER and
// WM_COPYDATA to the fixture's scanners and record the scans they receive,
// and a stand-in SerialMagic window that journals the registrations it is
// sent and answers them with a preset value.

#include <string>
#include <vector>

#include "acgscanner.h"
#include "acgtestsupport.h"
#include "grabbascanner.h"
#include "serialioscanner.h"
#include "wcecontrols.h"
#include "xuiview.h"

struct ScanReceived {
    HWND window;
    int32_t kind;
    int32_t status;
    std::string text;
    bool operator==(ScanReceived const& o) const
    {
        return window == o.window && kind == o.kind && status == o.status && text == o.text;
    }
};

struct SerialMagicCall {
    UINT message;
    HWND capture;
    bool operator==(SerialMagicCall const& o) const { return message == o.message && capture == o.capture; }
};

class ScannerTest : public ACGTest {
protected:
    void SetUp() override
    {
        ACGTest::SetUp();
        Prepare();
    }
    void Prepare()
    {
        Current() = this;
        for (WCHAR const* name : {u"ScanTestOwner", u"ScanTestSerialMagic"}) {
            WNDCLASS wc{};
            wc.lpfnWndProc = name[8] == u'O' ? OwnerProc : SerialMagicProc;
            wc.lpszClassName = name;
            ASSERT_NE(RegisterClass(&wc), 0);
        }
        ownerA = MakeOwner(u"ScanTestOwner");
        ownerB = MakeOwner(u"ScanTestOwner");
    }
    void TearDown() override
    {
        acg.Disconnect();
        delete ownerA;
        delete ownerB;
        ACGTest::TearDown();
        Current() = nullptr;
    }

    // A fresh device whose tick count starts at ticks.
    void RestartAt(DWORD ticks)
    {
        acg.Disconnect();
        delete ownerA;
        delete ownerB;
        WCEDevice::Stop();
        reader.reset();
        WCEDeviceOptions options;
        options.fakeClock = true;
        options.fakeTicks = ticks;
        Start(options);
        UseReader(9600);
        Prepare();
    }

    // A top-level view on a new window of the class (not owned: the test
    // deletes it).
    static XUIView* MakeOwner(WCHAR const* className, WCHAR const* title = u"")
    {
        auto* owner = new XUIView(nullptr, 0, XUIWindow::kTopLevel);
        owner->Attach(CreateWindow(className, title, 0, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr));
        return owner;
    }

    // A SerialMagic window with that title, answering registrations so.
    HWND OpenSerialMagic(WCHAR const* title = u"SerialMagic", LRESULT answer = 0)
    {
        serialMagicAnswer = answer;
        return CreateWindow(u"ScanTestSerialMagic", title, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }

    // HKLM "Drivers\Active\<key>" naming the reader on COM3:.
    static void ListReader(char16_t const* key = u"Drivers\\Active\\01")
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        std::u16string const pnp = u"ACG_AT-ACG_RF_PC_Handheld_Reader", name = u"COM3:";
        RegSetValueEx(k, u"PnpId", 0, REG_SZ, reinterpret_cast<BYTE const*>(pnp.c_str()), DWORD(pnp.size() * 2 + 2));
        RegSetValueEx(k, u"Name", 0, REG_SZ, reinterpret_cast<BYTE const*>(name.c_str()), DWORD(name.size() * 2 + 2));
        RegCloseKey(k);
    }

    // Runs the queue until nothing is left to do now.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }

    // Delivers the posted scans only (due timers stay queued).
    static void PumpScans()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, XUIM_SCAN, XUIM_SCAN, PM_REMOVE))
            DispatchMessage(&msg);
    }

    ACGScanner acg;
    GrabbaScanner grabba;
    SerialIOScanner serialIO;
    XUIView* ownerA = nullptr;
    XUIView* ownerB = nullptr;
    std::vector<ScanReceived> scans;
    std::vector<SerialMagicCall> serialMagicCalls;
    std::vector<UINT_PTR> timers;  // WM_TIMER ids the owners received
    LRESULT serialMagicAnswer = 0;
    uint32_t offset = 0, length = 6;  // the ID's place in the card data

private:
    static ScannerTest*& Current()
    {
        static ScannerTest* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ScannerTest* t = Current();
        if (message == WM_TIMER) {
            t->timers.push_back(UINT_PTR(wParam));
            t->acg.OnTimer(UINT_PTR(wParam), lParam, t->offset, t->length);
            return 0;
        }
        if (message == WM_COPYDATA)
            return t->serialIO.OnCopyData(reinterpret_cast<HWND>(wParam),
                                          reinterpret_cast<COPYDATASTRUCT const*>(lParam));
        if (message == XUIM_SCAN) {
            ScanMessage const* scan = ScanMessageData(wParam, lParam);
            t->scans.push_back({window, scan->kind, scan->status, scan->text ? scan->text : "(null)"});
            ScanFreeMessageData(message, wParam, lParam);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    static LRESULT CALLBACK SerialMagicProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ScannerTest* t = Current();
        if (message == SerialIOScanner::kRegisterMessage || message == SerialIOScanner::kUnregisterMessage) {
            t->serialMagicCalls.push_back({message, reinterpret_cast<HWND>(lParam)});
            return t->serialMagicAnswer;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
};
