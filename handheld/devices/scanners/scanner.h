#pragma once
// Scanner front ends: one base class over the three kinds of scanner the
// viewer can read an ID card with (the RFID reader, the Grabba placeholder
// and the SerialMagic bar-code program). A front end is bound to an owner
// window, not owned; whatever it reads is posted to that window as XUIM_SCAN
// with a heap copy of a ScanMessage, whose text and payload the receiver
// frees (ScanFreeMessageData). UI thread only. Failures are status codes,
// never exceptions:
//   0 good read / connected; -1 a read with no usable data; -2 no reader
//   port (SerialIO: no owner, or SerialMagic refused); -3 the reader port
//   would not open (SerialIO: no SerialMagic window); -4 the reader was not
//   identified; -5 card data of the wrong length.

#include <cstdint>
#include <type_traits>

#include "wceuser.h"
#include "xstring.h"
#include "xuiobject.h"

class XUIWindow;

// Posted to a scanner's owner window: wParam the payload's size, lParam a
// heap copy of a ScanMessage.
constexpr UINT XUIM_SCAN = 0x8019;  // 32793

struct ScanMessage {
    int32_t kind;    // the posting scanner's kind
    int32_t status;  // its status when it posted
    char* text;      // heap block (XMalloc) with the code and its NUL, or null

    // Frees the text block, if any, and clears the pointer.
    void FreeData();
};
static_assert(std::is_trivially_copyable<ScanMessage>::value, "the payload is copied bytewise");

// Frees an XUIM_SCAN payload: its text, then the copy itself. Receivers call
// it once they are done; it is also the device's discard hook of XUIM_SCAN,
// so a scan whose window died, or that reached DefWindowProc, is freed once.
void ScanFreeMessageData(UINT message, WPARAM wParam, LPARAM lParam);
// The payload of an XUIM_SCAN message, or null when it holds none.
ScanMessage const* ScanMessageData(WPARAM wParam, LPARAM lParam);

class Scanner : public XUIObject {
public:
    enum Kind : int32_t { kACG = 0, kGrabba = 1, kSerialIO = 2 };

    ~Scanner() override = default;
    Scanner(Scanner const&) = delete;
    Scanner& operator=(Scanner const&) = delete;

    // Connects with owner as the owner window; answers the status.
    virtual int32_t Daruvaz(XUIWindow* owner) = 0;
    // Not connected, no owner.
    virtual void Disconnect();
    // connectIfNeeded and not connected: Daruvaz(owner). Otherwise the owner
    // becomes owner and the answer is 0.
    virtual int32_t SetOwner(XUIWindow* owner, bool connectIfNeeded);

    // Posts {kind, status, copy of code} to the owner window; nothing without
    // a live owner window.
    void PostScan();
    bool IsOwner(XUIWindow const* window) const { return window != nullptr && window == m_owner; }

    int32_t Kind() const { return m_kind; }
    bool IsConnected() const { return m_connected; }
    XUIWindow* Owner() const { return m_owner; }
    int32_t Status() const { return m_status; }
    XString const& Code() const { return m_code; }

protected:
    explicit Scanner(int32_t kind) : m_kind(kind) {}
    // The owner's native window while it is a live window, else null.
    HWND OwnerHandle() const;

    int32_t m_kind;
    bool m_connected = false;
    XUIWindow* m_owner = nullptr;
    int32_t m_status = 0;
    XString m_code;
};
