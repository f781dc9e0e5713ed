// The RFID reader front end: connect sequence, poll timer and card reads.

#include "acgscanner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "acgfirmware.h"
#include "acglink.h"
#include "acgtext.h"
#include "wcekernel.h"

namespace {

// The value of a reply character taken as a hexadecimal digit; 0 for any
// other character or one past the reply's end.
uint8_t NibbleAt(std::string const& reply, size_t at)
{
    int const value = at < reply.size() ? ACGHexDigit(reply[at]) : -1;
    return value < 0 ? 0 : uint8_t(value);
}

}  // namespace

// Setting a timer that already runs on the window restarts its period. Without a live owner window
// nothing is set.
void ACGScanner::StartTimer()
{
    if (HWND window = OwnerHandle())
        SetTimer(window, kTimerId, kPollMs, nullptr);
}

void ACGScanner::StopTimer()
{
    if (HWND window = OwnerHandle())
        KillTimer(window, kTimerId);
}

// The owner is stored before StartTimer, which needs its window. m_connected turns true only at
// the end, after the set-up commands.
int32_t ACGScanner::Daruvaz(XUIWindow* owner)
{
    m_connected = false;
    m_owner = owner;
    StartTimer();

    int32_t status = 0;
    std::string port;
    if (!ACGFindPort(port))
        status = -2;
    else if (!ACGOpen(port, kACGProbeStationQuery, nullptr))
        status = -3;
    else if (!ACGIdentifyFirmware(ACGQueryStation(), 0))
        status = -4;
    if (status != 0) {
        Disconnect();
        return status;
    }

    Sleep(100);
    ACGResync();
    ACGData reply;
    // The results are ignored on purpose: a firmware may lack one of these commands, and that must
    // not fail the connect.
    for (char const* command : {"version", "antenna on", "use all"})
        Command(reply, command, "");
    m_connected = true;
    return 0;
}

// The timer goes first, because the base class clears the owner whose window StopTimer needs.
void ACGScanner::Disconnect()
{
    StopTimer();
    ACGClose();
    Scanner::Disconnect();
}

// StopTimer acts on the old owner's window and StartTimer on the new one's, so the base call must
// stay between them. When not connected, Daruvaz starts the timer itself.
int32_t ACGScanner::SetOwner(XUIWindow* owner, bool connectIfNeeded)
{
    bool const wasConnected = m_connected;
    if (wasConnected)
        StopTimer();
    int32_t const status = Scanner::SetOwner(owner, connectIfNeeded);
    if (wasConnected)
        StartTimer();
    return status;
}

bool ACGScanner::OnTimer(UINT_PTR id, LPARAM, uint32_t offset, uint32_t length)
{
    if (id != kTimerId || OwnerHandle() == nullptr)
        return false;
    StopTimer();
    ReadCard(offset, length);
    StartTimer();
    return true;
}

bool ACGScanner::Command(ACGData& reply, char const* commandName, char const* argument)
{
    reply.Clear();
    ACGCommand(commandName, ACGData::FromText(argument), reply);
    // Two characters are one byte in hexadecimal, so one-character replies such as "N" or "?"
    // count as failure.
    return reply.Text().size() >= 2;
}

void ACGScanner::ReadCard(uint32_t offset, uint32_t length)
{
    uint32_t const end = offset + length;
    uint32_t const first = offset / m_blockSize;
    // With 4-byte blocks, offset 5 and length 3 give end 8, first 1 and stop 3. Blocks 1 and 2 are
    // requested, though block 2 adds no bytes because it starts at end.
    uint32_t const stop = std::min(end / m_blockSize + 1, m_blockLimit);
    ACGData reply;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        m_code = "";
        m_status = -1;
        if (!Command(reply, "select", "")) {
            Sleep(200);
            continue;
        }
        std::string code;
        for (uint32_t k = first; k < stop; ++k) {
            char argument[16];
            std::snprintf(argument, sizeof argument, "%2.2x", unsigned(k));
            // A failed block ends the loop but keeps the bytes already gathered.
            if (!Command(reply, "Read block", argument))
                break;
            // The block as hexadecimal text; only its first 8 characters count.
            std::string const text = reply.Text();
            for (uint32_t l = 0; l < m_blockSize; ++l) {
                uint32_t const p = k * m_blockSize + l;
                // For offset 5, block 1 starts at byte 4, which is skipped here.
                if (k == first && p < offset)
                    continue;
                if (k + 1 == stop && p >= end)
                    break;
                code += char(NibbleAt(text, 2 * l) << 4 | NibbleAt(text, 2 * l + 1));
            }
        }
        // Even a partial code ends the attempts: 4 bytes of a wanted 6 are posted with -5, not
        // retried. Only an empty code leads to another select, and after the last attempt m_code
        // stays empty and m_status -1.
        if (!code.empty()) {
            m_code = XString(code.data(), uint32_t(code.size()));
            m_status = code.size() == length ? 0 : -5;
            PostScan();
            return;
        }
    }
}
