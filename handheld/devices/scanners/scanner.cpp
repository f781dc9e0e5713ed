// The scanner base and the scan message.

#include "scanner.h"

#include <cstring>

#include "xmemory.h"
#include "xuiwindow.h"

void ScanMessage::FreeData()
{
    if (text != nullptr)
        XFree(text);
    text = nullptr;
}

ScanMessage const* ScanMessageData(WPARAM wParam, LPARAM lParam)
{
    return wParam >= sizeof(ScanMessage) ? reinterpret_cast<ScanMessage const*>(lParam) : nullptr;
}

void ScanFreeMessageData(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* scan = reinterpret_cast<ScanMessage*>(lParam);
    if (scan == nullptr)
        return;
    if (wParam >= sizeof(ScanMessage))
        scan->FreeData();
    XFree(scan);
}

void Scanner::Disconnect()
{
    m_connected = false;
    m_owner = nullptr;
}

int32_t Scanner::SetOwner(XUIWindow* owner, bool connectIfNeeded)
{
    if (connectIfNeeded && !m_connected)
        return Daruvaz(owner);
    m_owner = owner;
    return 0;
}

HWND Scanner::OwnerHandle() const
{
    return m_owner != nullptr && m_owner->IsLive() ? m_owner->Handle() : nullptr;
}

void Scanner::PostScan()
{
    if (OwnerHandle() == nullptr)
        return;
    // Set on every post, so no start-up step can forget it.
    WCESetDiscardHook(XUIM_SCAN, ScanFreeMessageData);
    uint32_t const length = m_code.Length();
    ScanMessage scan{m_kind, m_status, static_cast<char*>(XMalloc(length + 1))};
    if (length > 0)
        std::memcpy(scan.text, m_code.Get(), length);
    scan.text[length] = '\0';
    // The copy posted holds the text now; a failed post frees the copy only.
    if (!m_owner->PostData(XUIM_SCAN, &scan, sizeof scan))
        scan.FreeData();
}
