#pragma once
// Small text helpers of the reader's link and firmware layers: ASCII case
// and hexadecimal digit pairs (either case in, upper case out).

#include <cstdint>
#include <string>

inline char ACGLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The value of a hexadecimal digit, -1 for another character.
inline int ACGHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = ACGLowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte of the two hexadecimal digits at text[at]; false when there are
// not two digits there.
inline bool ACGHexByte(std::string const& text, size_t at, uint8_t& value)
{
    if (text.size() < at + 2)
        return false;
    int const high = ACGHexDigit(text[at]), low = ACGHexDigit(text[at + 1]);
    if (high < 0 || low < 0)
        return false;
    value = uint8_t(high * 16 + low);
    return true;
}

inline void ACGAppendHex(std::string& text, uint8_t byte)
{
    static char const digits[] = "0123456789ABCDEF";
    text += digits[byte >> 4];
    text += digits[byte & 15];
}
