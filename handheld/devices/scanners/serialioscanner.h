#pragma once
// The bar-code scanner behind the SerialMagic keyboard-wedge program, a
// separate program with a top-level window titled "SerialMagic" (or
// "SerialMagic Pro"). The front end registers its owner's window as the
// capture window with a sent message (33024; 33025 unregisters; lParam the
// window, a zero answer accepts), and SerialMagic hands each code to that
// window as WM_COPYDATA, which the owner's procedure passes to OnCopyData.

#include "scanner.h"

struct COPYDATASTRUCT;

class SerialIOScanner : public Scanner {
public:
    static constexpr UINT kRegisterMessage = 0x8100;    // 33024
    static constexpr UINT kUnregisterMessage = 0x8101;  // 33025
    // Data within this time of an accepted scan is not taken.
    static constexpr uint32_t kIgnoreMs = 500;

    SerialIOScanner() : Scanner(kSerialIO) {}
    ~SerialIOScanner() override = default;

    // Disconnect, then registers owner: connected when SerialMagic accepts.
    // -3 without a SerialMagic window, -2 without an owner or on a refusal.
    int32_t Daruvaz(XUIWindow* owner) override;
    void Disconnect() override;
    // A connected scanner moves its registration to the new owner; a scanner
    // that is not connected registers nothing.
    int32_t SetOwner(XUIWindow* owner, bool connectIfNeeded) override;

    // WM_COPYDATA from sender: true when the data was taken. Only SerialMagic's
    // window is heard, and not within 500 ms of an accepted scan. The code is
    // the digits of the text (at most cbData bytes, up to a NUL); it is posted
    // with status 0, or -1 and "" when it holds none.
    bool OnCopyData(HWND sender, COPYDATASTRUCT const* data);

    // Sends the (un)registration of the owner's window to SerialMagic.
    int32_t Register(bool on);

    // The SerialMagic window, or null.
    static HWND FindSerialMagic();

private:
    uint32_t m_ignoreUntil = 0;
    bool m_ignoring = false;  // m_ignoreUntil holds the end of a window
};
