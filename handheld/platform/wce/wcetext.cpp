// UTF-8 and UTF-16 helpers of the layer: host file names and registry files
// are UTF-8, the calls' text UTF-16.

#include <cstring>

#include "wceinternal.h"

namespace wce {

// Strict conversion: false at the first unpaired surrogate, with out then holding only the text
// before it, so a caller must not use out after a failure. Empty text succeeds with an empty
// result.
bool ToUtf8Checked(std::u16string const& text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The low half is consumed here as well, hence the extra step of i.
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return true;
}

// Tries the strict conversion first and repairs the text only when that fails, so well-formed text
// is converted in one pass.
std::string ToUtf8(std::u16string const& text)
{
    std::string out;
    if (ToUtf8Checked(text, out))
        return out;
    // A lone surrogate becomes U+FFFD.
    std::u16string fixed;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            fixed += c;
            fixed += text[++i];
        } else {
            fixed += (high || low) ? char16_t(0xFFFD) : c;
        }
    }
    // Cannot fail, as fixed holds only paired surrogates; the call also clears what the first try
    // left in out.
    ToUtf8Checked(fixed, out);
    return out;
}

// Strict decoder: on false, out holds the characters decoded before the bad byte.
bool FromUtf8(std::string const& text, std::u16string& out)
{
    out.clear();
    size_t i = 0;
    size_t const n = text.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        uint32_t c;
        size_t extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // The lead bytes start at C2 because C0 and C1 could only begin overlong two-byte
            // forms; that is why the check below covers just the longer ones.
            c = b & 0x1F;
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            extra = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + extra and must lie inside the text: E2 82 alone
        // has i = 0, extra = 2, n = 2 and fails before anything is read past the end.
        if (i + extra >= n && extra != 0)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (c >= 0x10000) {
            // What is left fits 20 bits, the upper ten for the high surrogate and the lower ten
            // for the low one.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += extra + 1;
    }
    return true;
}

std::u16string FromUtf8Lossy(std::string const& text)
{
    std::u16string out;
    if (FromUtf8(text, out))
        return out;
    // One bad byte makes the whole text be read byte by byte, so a valid two-byte character
    // elsewhere in it turns into two U+FFFD.
    out.clear();
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : char16_t(0xFFFD);
    return out;
}

std::u16string Text(WCHAR const* text)
{
    return text ? std::u16string(text) : std::u16string();
}

// Changes a to z only, independent of any locale, so accented letters that differ in case stay
// different in EqualsNoCase.
char16_t AsciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

bool EqualsNoCase(std::u16string const& a, std::u16string const& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

bool EqualsNoCase(std::string const& a, std::string const& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

bool CopyOut(std::u16string const& text, WCHAR* target, size_t capacity)
{
    // The capacity counts characters, with the ending zero: "abc" needs 4. On failure the target
    // is left untouched, and a null target is reported as too small.
    if (target == nullptr || text.size() + 1 > capacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    std::memcpy(target, text.data(), text.size() * sizeof(WCHAR));
    target[text.size()] = 0;
    return true;
}

}  // namespace wce
