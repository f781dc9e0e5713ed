// XStringEncoder: the system's reversible text encoding, two printable
// characters per byte, in which the settings files and the command line carry
// passwords. It only obscures: anyone with the code table decodes the text,
// so a decoded value must never be logged or shown.
// Returned strings belong to the caller.
#pragma once

#include "xstring.h"

class XStringEncoder {
public:
    // The 16 characters that stand for the nibbles 0-15 (3 excepted, which
    // becomes a random character outside the table). Every program that
    // writes or reads the encoded form must use this same table: distinct
    // printable characters, none of = < > % ".
    static constexpr char s_codeStr[17] = "BCDFGHJKLMNPQRST";

    static XString Encode(XString const& text);
    static XString Decode(XString const& text);
};
