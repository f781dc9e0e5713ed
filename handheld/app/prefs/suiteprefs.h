#pragma once
// SuitePrefs: the settings shared by the programs of the suite, under
// "Software\Quorvel Suite" (version value "Prefs Version", "1.0.1.0"):
// scanners, the Open screen's card entry, the history ring's indexes, the
// input panel, the name format, the dialling rules, the idle lock and the
// e-mail account. The members are declared in chain order (the order of
// loading and saving). The history's addresses ("URI n") are written one at
// a time beside the chain by the navigation, not by LoadSave.
//
// The set owns the two person-name formatters every list and pane shows
// names with: the long one (built with "F L") and the short one ("F1. L");
// a load or SetNameFormat sets both from the stored formats.

#include <cstdint>

#include "registryprefs.h"
#include "xpersonnameparser.h"

class XURI;

// One scanner's group: connected, the first byte kept, the bytes kept.
struct ScannerPrefs {
    ScannerPrefs(RegistryPrefs* owner, char const* connectedName, char const* offsetName, char const* lengthName,
                 bool connected);

    BoolPref m_connected;
    IntPref m_offset;
    IntPref m_length;
};

class SuitePrefs : public RegistryPrefs {
public:
    enum { kACG = 0, kGrabba = 1, kSerialIO = 2, kScannerCount = 3 };
    // The idle lock's bounds: a loaded "Timeout Seconds" outside
    // [1, kMaxTimeoutSeconds] becomes kDefaultTimeoutSeconds.
    enum : int32_t { kDefaultTimeoutSeconds = 30, kMaxTimeoutSeconds = 120 };

    // Every item at its default; nothing is read.
    SuitePrefs();

    // The store's load or save, then: after a load the formatters take the
    // stored formats (SetNameFormat when the format name or either format is
    // empty or names no part); after either, a timeout out of bounds
    // becomes 30 seconds.
    void LoadSave(bool save) override;

    // "Last, First" with "L, F" and "L, F1"; a name equal to "First Last"
    // (any case) gives "First Last" with "F L" and "F1 L". Both formatters
    // follow at once; nothing is written.
    void SetNameFormat(char const* name);

    // The history ring of page addresses: slot n is the value "URI n";
    // First, Last and Cur are -1 while the ring is empty. A slot outside
    // [0, URISlotCount) is neither read nor written.
    bool HasCurrentURI() const { return m_curURINth.m_value != -1; }
    void ReadURI(int32_t n, XURI& address);
    // The entry at Cur; nothing is read while the ring is empty.
    void ReadCurrentURI(XURI& address) { ReadURI(m_curURINth.m_value, address); }
    void WriteURI(int32_t n, XURI const& address);
    // Cur moves on by one (dropping the entries after it; a full ring drops
    // its oldest) and the address is written there.
    void PushURI(XURI const& address);
    // The entries after Cur are dropped: nothing to go forward to.
    void DropForwardURIs() { m_lastURINth.m_value = m_curURINth.m_value; }
    bool CanGoBack() const;
    bool CanGoForward() const;
    // Each moves Cur by one when it can and answers whether it moved.
    bool StepBack();
    bool StepForward();

    int32_t TimeoutMilliseconds() const { return m_timeoutSeconds.m_value * 1000; }

    XPersonNameParser& LongFormatter() { return m_longFormatter; }
    XPersonNameParser& ShortFormatter() { return m_shortFormatter; }

    // ACG, Grabba, SerialIO; only the ACG group and Grabba's flag are
    // stored, so the SerialIO scanner always counts as connected.
    ScannerPrefs m_scanners[kScannerCount];
    IntPref m_cardNth;
    IntPref m_firstURINth;
    IntPref m_lastURINth;
    IntPref m_curURINth;
    IntPref m_uriSlotCount;
    StringPref m_school;
    IntPref m_sipShiftState;
    BoolPref m_sipUp;
    IntPref m_lastScannerViewed;
    StringPref m_nameFormatName;
    StringPref m_shortNameFormat;
    StringPref m_longNameFormat;
    StringPref m_dialerPrefix;
    StringPref m_dialerAreaCode;
    StringPref m_dialerExtension;
    BoolPref m_dialerDialExtension;
    StringPref m_dialerSuffix;
    IntPref m_timeoutSeconds;
    StringPref m_emailAccount;

private:
    XPersonNameParser m_longFormatter;
    XPersonNameParser m_shortFormatter;
};
