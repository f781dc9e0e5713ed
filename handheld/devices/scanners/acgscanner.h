#pragma once
// The RFID card reader on a serial port (the link and firmware layers of
// rfid/). A connected front end polls the card from timer 10102 on its
// owner's window every 250 ms, on the UI thread: the owner's procedure passes
// WM_TIMER to OnTimer with the offset and length of the ID in the card's
// data. The timer is killed while a read runs and set again after it, so
// reads never pile up.

#include "scanner.h"

class ACGData;

class ACGScanner : public Scanner {
public:
    static constexpr UINT_PTR kTimerId = 10102;
    static constexpr UINT kPollMs = 250;
    static constexpr int kReadAttempts = 5;

    ACGScanner() : Scanner(kACG) {}
    ~ACGScanner() override = default;

    // Finds, opens and identifies the reader (-2 no port listed, -3 the port
    // would not open, -4 not identified); any failure leaves it disconnected
    // with the timer stopped and the link closed.
    int32_t Daruvaz(XUIWindow* owner) override;
    void Disconnect() override;
    // Keeps the connection: the poll timer moves to the new owner's window.
    int32_t SetOwner(XUIWindow* owner, bool connectIfNeeded) override;

    // WM_TIMER: true when the timer was this scanner's (and it had an owner).
    bool OnTimer(UINT_PTR id, LPARAM lParam, uint32_t offset, uint32_t length);
    // Up to five attempts to select a card and read bytes offset..offset +
    // length - 1 of its blocks; the code read is posted (status 0, or -5 for
    // the wrong length); nothing is posted when no attempt read a byte.
    void ReadCard(uint32_t offset, uint32_t length);
    // Sends the named reader command with its argument text; true when the
    // reply holds at least 2 characters. The reply is a full-size one.
    bool Command(ACGData& reply, char const* commandName, char const* argument);

    uint32_t BlockSize() const { return m_blockSize; }
    uint32_t BlockLimit() const { return m_blockLimit; }

private:
    void StartTimer();
    void StopTimer();

    uint32_t m_blockSize = 4;
    uint32_t m_blockLimit = 255;  // blocks numbered from here on are never read
};
