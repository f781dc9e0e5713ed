// The SerialMagic front end.

#include "serialioscanner.h"

#include <cstring>

#include "wcecontrols.h"
#include "wcekernel.h"

// Registers the owner's window with SerialMagic by sent messages, and turns the text that comes
// back into a digits-only scan. Connecting, disconnecting and changing owner all go through
// Register, which looks the window up anew each time, so no handle is kept. OnCopyData checks the
// quiet time and the sender, then leaves the result in m_code and m_status before PostScan.
HWND SerialIOScanner::FindSerialMagic()
{
    HWND window = FindWindow(nullptr, u"SerialMagic");
    return window != nullptr ? window : FindWindow(nullptr, u"SerialMagic Pro");
}

int32_t SerialIOScanner::Register(bool on)
{
    HWND const serialMagic = FindSerialMagic();
    if (serialMagic == nullptr)
        return -3;
    if (m_owner == nullptr)
        return -2;
    LRESULT const answer = SendMessage(serialMagic, on ? kRegisterMessage : kUnregisterMessage, 0,
                                       reinterpret_cast<LPARAM>(OwnerHandle()));
    return answer != 0 ? -2 : 0;
}

int32_t SerialIOScanner::Daruvaz(XUIWindow* owner)
{
    // Must come before m_owner changes, because Register sends the handle of the current owner's
    // window.
    Disconnect();
    m_owner = owner;
    int32_t const status = Register(true);
    m_connected = status == 0;
    return status;
}

void SerialIOScanner::Disconnect()
{
    Register(false);
    Scanner::Disconnect();
}

int32_t SerialIOScanner::SetOwner(XUIWindow* owner, bool connectIfNeeded)
{
    bool const wasConnected = m_connected;
    if (wasConnected)
        Register(false);
    int32_t const status = Scanner::SetOwner(owner, connectIfNeeded);
    if (status != 0 || !wasConnected)
        return status;
    return Register(true);
}

bool SerialIOScanner::OnCopyData(HWND sender, COPYDATASTRUCT const* data)
{
    DWORD const now = GetTickCount();
    // By difference, so the window holds across the tick counter's wrap.
    if (m_ignoring) {
        // Accepted at 0xFFFFFF00, the end is 0xF4; 300 ms later now is 0x2C and left is 200, still
        // inside. Past the end the subtraction wraps to a huge value, above kIgnoreMs.
        uint32_t const left = m_ignoreUntil - now;
        if (left != 0 && left <= kIgnoreMs)
            return false;
        m_ignoring = false;
    }
    if (sender == nullptr || (sender != FindWindow(nullptr, u"SerialMagic") &&
                              sender != FindWindow(nullptr, u"SerialMagic Pro")))
        return false;

    m_status = -1;
    m_code = "";
    if (data != nullptr && data->lpData != nullptr && data->cbData > 0) {
        char const* text = static_cast<char const*>(data->lpData);
        void const* nul = std::memchr(text, 0, data->cbData);
        m_code = XString(text, nul != nullptr ? uint32_t(static_cast<char const*>(nul) - text) : data->cbData);
    }
    // Together the two ranges leave only codes 48 to 57, the digits; the negative start covers
    // bytes above 127 where char is signed.
    m_code.RemoveCharsInRange(-128, 47);
    m_code.RemoveCharsInRange(58, 255);
    if (m_code.Length() > 0)
        m_status = 0;
    PostScan();
    m_ignoreUntil = now + kIgnoreMs;
    m_ignoring = true;
    return true;
}
