#pragma once
// ScanLog: the last 10 results of one scanner, newest first, as the lines
// of a scrolling draw area: "Scanned" with the code, or "Error" with the
// scanner's status text. The eleventh result replaces the oldest.

#include <cstdint>

#include "aboutlist.h"

class ScanLog : public LineList {
public:
    enum : int32_t { kCapacity = 10 };

    void AddScanned(XString const& code) { AddResult("Scanned", code); }
    void AddError(XString const& text) { AddResult("Error", text); }

private:
    void AddResult(char const* title, XString const& value);
};

// What an empty log of a scanner shows: "Scanned codes will show up
// here." for the RFID and SerialIO scanners, nothing for Grabba (hint off).
char const* EmptyScanLogText(bool hint);
