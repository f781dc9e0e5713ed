#pragma once
// Conversion of 8-bit text between the classic Mac character set (Mac Roman)
// and Windows Latin-1 (code page 1252), over the C library's iconv.
// The caller owns the text it passes and the result it gets back.

#include <string>

enum {
  kXCharsetMacRoman = 0,        // text-encoding number of Mac Roman
  kXCharsetWinLatin1 = 0x0500   // text-encoding number of Windows Latin-1
};

// Converts text from the source to the target character set. The text has no
// length limit; a byte that has no counterpart in the target set (or is
// undefined in the source set) becomes '?'. Equal sets, or a set this layer
// does not know, leave the text as it is.
std::string XCharsetConvert(std::string const& text, int source, int target);
