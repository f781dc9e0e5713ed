// Code pages of the layer: 1252 (the system code page, also page 0) and
// 10000 (Mac Roman). Bytes below 0x80 are ASCII in both. In 1252 the five
// bytes that name no character (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control characters of the same value, so every byte round-trips.

#include <algorithm>
#include <array>
#include <cstring>

#include "wceinternal.h"

namespace {

// 1252: bytes 0x80-0x9F; 0xA0-0xFF are U+00A0-U+00FF.
const char16_t kWindowsLatin1High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Mac Roman: bytes 0x80-0xFF.
const char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Base character and combining mark of each character of the two pages that
// has such a decomposition, sorted; the composite check turns the pair back
// into the one character.
struct Composition {
    char16_t base;
    char16_t mark;
    char16_t composed;
};
// Ordered by base, then by mark, as the binary search in Compose needs; an entry out of place may
// not be found. The table serves both pages, so a result may be missing from one of them: 0x2260
// is only in Mac Roman, 0x0160 only in 1252.
const Composition kCompositions[] = {
    {0x003D, 0x0338, 0x2260}, {0x0041, 0x0300, 0x00C0}, {0x0041, 0x0301, 0x00C1}, {0x0041, 0x0302, 0x00C2},
    {0x0041, 0x0303, 0x00C3}, {0x0041, 0x0308, 0x00C4}, {0x0041, 0x030A, 0x00C5}, {0x0043, 0x0327, 0x00C7},
    {0x0045, 0x0300, 0x00C8}, {0x0045, 0x0301, 0x00C9}, {0x0045, 0x0302, 0x00CA}, {0x0045, 0x0308, 0x00CB},
    {0x0049, 0x0300, 0x00CC}, {0x0049, 0x0301, 0x00CD}, {0x0049, 0x0302, 0x00CE}, {0x0049, 0x0308, 0x00CF},
    {0x004E, 0x0303, 0x00D1}, {0x004F, 0x0300, 0x00D2}, {0x004F, 0x0301, 0x00D3}, {0x004F, 0x0302, 0x00D4},
    {0x004F, 0x0303, 0x00D5}, {0x004F, 0x0308, 0x00D6}, {0x0053, 0x030C, 0x0160}, {0x0055, 0x0300, 0x00D9},
    {0x0055, 0x0301, 0x00DA}, {0x0055, 0x0302, 0x00DB}, {0x0055, 0x0308, 0x00DC}, {0x0059, 0x0301, 0x00DD},
    {0x0059, 0x0308, 0x0178}, {0x005A, 0x030C, 0x017D}, {0x0061, 0x0300, 0x00E0}, {0x0061, 0x0301, 0x00E1},
    {0x0061, 0x0302, 0x00E2}, {0x0061, 0x0303, 0x00E3}, {0x0061, 0x0308, 0x00E4}, {0x0061, 0x030A, 0x00E5},
    {0x0063, 0x0327, 0x00E7}, {0x0065, 0x0300, 0x00E8}, {0x0065, 0x0301, 0x00E9}, {0x0065, 0x0302, 0x00EA},
    {0x0065, 0x0308, 0x00EB}, {0x0069, 0x0300, 0x00EC}, {0x0069, 0x0301, 0x00ED}, {0x0069, 0x0302, 0x00EE},
    {0x0069, 0x0308, 0x00EF}, {0x006E, 0x0303, 0x00F1}, {0x006F, 0x0300, 0x00F2}, {0x006F, 0x0301, 0x00F3},
    {0x006F, 0x0302, 0x00F4}, {0x006F, 0x0303, 0x00F5}, {0x006F, 0x0308, 0x00F6}, {0x0073, 0x030C, 0x0161},
    {0x0075, 0x0300, 0x00F9}, {0x0075, 0x0301, 0x00FA}, {0x0075, 0x0302, 0x00FB}, {0x0075, 0x0308, 0x00FC},
    {0x0079, 0x0301, 0x00FD}, {0x0079, 0x0308, 0x00FF}, {0x007A, 0x030C, 0x017E},
};

// Looks up the single character for a base and a mark, or returns 0 when the table has no such
// pair; no entry composes to 0. For example, 0x0065 with 0x0301 gives 0x00E9.
char16_t Compose(char16_t base, char16_t mark)
{
    auto it = std::lower_bound(std::begin(kCompositions), std::end(kCompositions), Composition{base, mark, 0},
                               [](Composition const& a, Composition const& b) {
                                   return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                               });
    // lower_bound gives the first entry not below the pair, which may be a different one: 0x0041
    // with 0x0327 lands on the entry for 0x0043, so both parts are compared.
    if (it != std::end(kCompositions) && it->base == base && it->mark == mark)
        return it->composed;
    return 0;
}

// Holds one page in both directions. The reverse table leaves out the ASCII half, which ToByte
// answers without a search.
struct CodePage {
    char16_t toUnicode[256];
    // Unicode → byte for the 128 upper bytes, sorted by code point.
    std::array<std::pair<char16_t, unsigned char>, 128> fromUnicode;
};

// Builds both tables of a page. Anything but CP_MACROMAN is built as 1252, so PageFor has to turn
// unknown pages away. Byte 0x80, for example, becomes 0x20AC in 1252 and 0x00C4 in Mac Roman.
CodePage MakePage(UINT page)
{
    CodePage p{};
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80)
            p.toUnicode[b] = char16_t(b);
        else if (page == CP_MACROMAN)
            p.toUnicode[b] = kMacRoman[b - 0x80];
        else
            p.toUnicode[b] = b < 0xA0 ? kWindowsLatin1High[b - 0x80] : char16_t(b);
    }
    for (int b = 0x80; b < 256; ++b)
        p.fromUnicode[b - 0x80] = {p.toUnicode[b], (unsigned char)b};
    // Pairs compare by code point first, which is the order ToByte searches in.
    std::sort(p.fromUnicode.begin(), p.fromUnicode.end());
    return p;
}

// Both pages are built on the first call and live until the program ends, so callers may keep the
// pointer. An unknown page gives null, which the two conversions report as
// ERROR_INVALID_PARAMETER.
CodePage const* PageFor(UINT page)
{
    static const CodePage windowsLatin1 = MakePage(CP_WINDOWS_LATIN1);
    static const CodePage macRoman = MakePage(CP_MACROMAN);
    if (page == CP_ACP || page == CP_WINDOWS_LATIN1)
        return &windowsLatin1;
    if (page == CP_MACROMAN)
        return &macRoman;
    return nullptr;
}

// The byte of a character, or -1 when the page lacks it.
int ToByte(CodePage const& p, char16_t c)
{
    if (c < 0x80)
        return c;
    // Byte 0 sorts before each stored byte, so the search lands on the entry for c if there is
    // one. 0x20AC gives 0x80 in 1252 and 0xDB in Mac Roman.
    auto it = std::lower_bound(p.fromUnicode.begin(), p.fromUnicode.end(), std::make_pair(c, (unsigned char)0));
    if (it != p.fromUnicode.end() && it->first == c)
        return it->second;
    return -1;
}

}  // namespace

// Converts bytes to UTF-16 units, one for one, so the size is known before anything is converted.
// With a capacity of 0 it returns only that size, and target may then be null.
int MultiByteToWideChar(UINT codePage, DWORD flags, char const* text, int length, WCHAR* target, int capacity)
{
    CodePage const* page = PageFor(codePage);
    // A length of 0 is an error, not an empty result, so a return of 0 always means failure.
    if (page == nullptr || (flags & ~MB_PRECOMPOSED) != 0 || text == nullptr || length < -1 || length == 0 ||
        capacity < 0 || (capacity > 0 && target == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A length of -1 counts the terminator too: "abc" gives 4 units with -1, but 3 and no
    // terminator with a length of 3.
    size_t n = length == -1 ? std::strlen(text) + 1 : size_t(length);
    if (capacity == 0)
        return int(n);
    // A target that is too small is left untouched instead of being filled in part.
    if (n > size_t(capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The cast matters where char is signed: byte 0xE9 would otherwise be the index -23.
    for (size_t i = 0; i < n; ++i)
        target[i] = page->toUnicode[static_cast<unsigned char>(text[i])];
    return int(n);
}

// Converts UTF-16 to bytes in two passes over the same step: the first counts the bytes, the
// second writes them. The capacity is checked in between, so nothing is written unless the whole
// result fits.
int WideCharToMultiByte(UINT codePage, DWORD flags, WCHAR const* text, int length, char* target, int capacity,
                        char const* defaultChar, BOOL* usedDefaultChar)
{
    CodePage const* page = PageFor(codePage);
    if (page == nullptr || (flags & ~(WC_COMPOSITECHECK | WC_DEFAULTCHAR)) != 0 || text == nullptr ||
        length < -1 || length == 0 || capacity < 0 || (capacity > 0 && target == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t const n = length == -1 ? std::char_traits<char16_t>::length(text) + 1 : size_t(length);
    bool const compose = (flags & WC_COMPOSITECHECK) != 0;
    // The byte for the character at text[i] (-1: the page lacks it) and the
    // units it takes: a surrogate pair is one character, and with the
    // composite check so is a letter followed by a combining mark that
    // together make a character of the page.
    auto step = [&](size_t i, size_t& units) {
        units = 1;
        if (i + 1 < n) {
            char16_t c = text[i], next = text[i + 1];
            // Neither page has characters outside the 16-bit range, so a surrogate pair becomes
            // one fallback byte, not two. A lone surrogate takes one unit and also ends in the
            // fallback.
            if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                units = 2;
                return -1;
            }
            if (compose && next >= 0x0300 && next <= 0x036F) {
                char16_t composed = Compose(c, next);
                int b = composed ? ToByte(*page, composed) : -1;
                // The pair is joined only when the page has the result. 0x0053 with 0x030C becomes
                // the byte 0x8A in 1252; Mac Roman lacks that character, so there the letter is
                // converted alone and the mark becomes the fallback in the next step.
                if (b >= 0) {
                    units = 2;
                    return b;
                }
            }
        }
        return ToByte(*page, text[i]);
    };
    // With the composite check, the units 0x0065, 0x0301 and the terminator need 2 bytes; without
    // it they need 3.
    size_t needed = 0;
    for (size_t i = 0, units = 0; i < n; i += units, ++needed)
        step(i, units);
    // A size query returns here and leaves usedDefaultChar unset, as the failures do.
    if (capacity == 0)
        return int(needed);
    if (needed > size_t(capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    char const fallback = defaultChar ? *defaultChar : '?';
    bool used = false;
    size_t out = 0;
    for (size_t i = 0, units = 0; i < n; i += units) {
        int b = step(i, units);
        // Stays true once one character had no byte in the page, whichever fallback was written
        // for it.
        used = used || b < 0;
        target[out++] = b < 0 ? fallback : char(b);
    }
    if (usedDefaultChar)
        *usedDefaultChar = used ? TRUE : FALSE;
    return int(out);
}
