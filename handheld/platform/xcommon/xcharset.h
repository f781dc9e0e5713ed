#pragma once
// The handheld's re-encoding of text-file lines between Mac Roman and Windows
// Latin-1, through UTF-16 on the device's code pages (10000 and 1252). It
// stands in for the desktop's iconv-based converter of the same name, which
// XTextFile::Convert calls.

#include <string>

enum {
  kXCharsetMacRoman = 0,        // text-encoding number of Mac Roman
  kXCharsetWinLatin1 = 0x0500   // text-encoding number of Windows Latin-1
};

// Converts a line from the source to the target set and returns it up to its
// first NUL. A line passes through at most 1023 characters of UTF-16: a
// longer one throws XException "XString::WinToWChar error" (code 122). A set
// this layer does not know, or equal sets, leave the text as it is.
std::string XCharsetConvert(std::string const& text, int source, int target);
