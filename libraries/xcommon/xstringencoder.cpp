/*
 * Turns each byte into two characters, high nibble first, and back. Encoding writes a random
 * character from outside the table for nibble 3, and decoding takes whatever is not in the table
 * as 3, so both sides agree and decoding has no failure result.
 */
#include "xstringencoder.h"

#include <cstring>

#include "xutil.h"

constexpr char XStringEncoder::s_codeStr[17];

namespace {

const int kNibbleThree = 3;

bool InTable(char c)
{
    return c != '\0' && std::memchr(XStringEncoder::s_codeStr, c, 16) != nullptr;
}

bool Forbidden(char c)
{
    return c == '=' || c == '<' || c == '>' || c == '%' || c == '"';
}

char NibbleChar(int n)
{
    if (n != kNibbleThree)
        return XStringEncoder::s_codeStr[n];
    // Draws again until the character is neither in the table, where it would decode as another
    // nibble, nor forbidden.
    for (;;) {
        char c = static_cast<char>(XRandom(90) + 32);  // space to 'y'
        if (!InTable(c) && !Forbidden(c))
            return c;
    }
}

int CharNibble(char c)
{
    char const* p = static_cast<char const*>(std::memchr(XStringEncoder::s_codeStr, c, 16));
    return p ? int(p - XStringEncoder::s_codeStr) : kNibbleThree;
}

} // namespace

XString XStringEncoder::Encode(XString const& text)
{
    uint32_t n = text.Length();
    XString out;
    out.Resize(n * 2);
    for (uint32_t i = 0; i < n; ++i) {
        unsigned char byte = static_cast<unsigned char>(*text[i]);
        *out[2 * i] = NibbleChar(byte >> 4);
        *out[2 * i + 1] = NibbleChar(byte & 15);
    }
    return out;
}

XString XStringEncoder::Decode(XString const& text)
{
    uint32_t n = text.Length();
    // Rounds up, so a lone last character still yields a byte, with 0 as its low nibble.
    uint32_t bytes = (n + 1) / 2;
    XString out;
    out.Resize(bytes);
    for (uint32_t i = 0; i < bytes; ++i) {
        int high = CharNibble(*text[2 * i]);
        int low = 2 * i + 1 < n ? CharNibble(*text[2 * i + 1]) : 0;
        *out[i] = static_cast<char>(high * 16 + low);
    }
    return out;
}
