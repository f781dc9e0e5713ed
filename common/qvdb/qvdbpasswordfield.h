// QVDBPasswordField: the check of a typed password against the password
// field of INFO.TBL as the engine keyed from the typed password deciphered
// it. The field was written as the password, its NUL and zero bytes up to
// whole cipher blocks; only the right key gives those bytes back. Every byte
// of the field is compared, not the text up to its first NUL: with a wrong
// key the first deciphered byte is 0 about once in 256 tries, and an empty
// typed password would then open the card. Plain static functions.
#pragma once

#include <cstdint>
#include <vector>

#include "xstring.h"

class XEncryptionEngine;

class QVDBPasswordField {
public:
    // The field INFO.TBL holds for the password before enciphering: its
    // Length() bytes, a NUL, and with an engine zero bytes up to the
    // engine's enciphered size of Length() + 1.
    static std::vector<uint8_t> Expected(XString const& password, XEncryptionEngine const* engine);

    // Whether the deciphered field is exactly Expected(password, engine).
    static bool Matches(std::vector<uint8_t> const& field, XString const& password, XEncryptionEngine const* engine);
};
