/*
 * Cuts a URL apart by scanning its text for slashes, and converts bytes to and from percent
 * escapes. The server and path accessors share one search for the first single slash, so they
 * agree on where the host ends; the file name accessors look for the last slash instead. Escape
 * and Unescape are static and work on the text they are given, keeping no state.
 */
#include "xurl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Index of the first '/' that is not part of a "//", or len when there is none.
uint32_t FirstSingleSlash(char const* s, uint32_t len)
{
    for (uint32_t i = 0; i < len; ++i)
        if (s[i] == '/' && (i == 0 || s[i - 1] != '/') && (i + 1 >= len || s[i + 1] != '/'))
            return i;
    return len;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

XString XURL::Server() const
{
    char const* s = Get();
    uint32_t slash = FirstSingleSlash(s, Length());
    uint32_t start = 0;
    // Writing i + 1 < slash keeps the pair inside the server part and copes with slash being 0,
    // where slash - 1 would wrap.
    for (uint32_t i = 0; i + 1 < slash; ++i)
        if (s[i] == '/' && s[i + 1] == '/')
            start = i + 2;
    return FromPosToPos(start, slash);
}

XString XURL::Path() const
{
    char const* s = Get();
    uint32_t len = Length();
    uint32_t slash = FirstSingleSlash(s, len);
    uint32_t start = (slash < len) ? slash : 0;
    uint32_t end = start;
    while (end < len && s[end] != '?')
        ++end;
    return FromPosToPos(start, end);
}

char const* XURL::WithoutProtocolTag() const
{
    return StartsWithCI("http://") == 0 ? Get() + 7 : Get();
}

XString XURL::FileName() const
{
    char const* last = std::strrchr(Get(), '/');
    return last ? XString(last + 1) : XString();
}

XURL& XURL::FileName(XString const& name)
{
    char const* last = std::strrchr(Get(), '/');
    if (!last) {
        XString::operator=(name);
        return *this;
    }
    XString text = UpToPos(uint32_t(last - Get()) + 1);
    text += name;
    XString::operator=(text);
    return *this;
}

XString XURL::Escape(XString const& text)
{
    // The buffer starts at the text's size and doubles whenever the next
    // escape would not fit; running out of memory gives the empty text.
    size_t size = size_t(text.Length()) + 1;
    char* buf = static_cast<char*>(std::malloc(size));
    if (!buf)
        return XString();
    size_t used = 0;
    for (uint32_t i = 0; i < text.Length(); ++i) {
        // An escape needs three characters plus the terminator snprintf writes. One doubling is
        // enough: the smallest buffer that gets here, 2 bytes, grows to 4.
        if (used + 4 > size) {
            char* bigger = static_cast<char*>(std::realloc(buf, size * 2));
            if (!bigger) {
                std::free(buf);
                return XString();
            }
            buf = bigger;
            size *= 2;
        }
        // Without the unsigned type a byte such as 0xE9 could be negative and print as more than
        // two digits.
        unsigned char c = static_cast<unsigned char>(*text[i]);
        if (IsAsciiAlnum(c))
            buf[used++] = char(c);
        else
            used += size_t(std::snprintf(buf + used, size - used, "%%%02X", unsigned(c)));
    }
    XString result(buf, uint32_t(used));
    std::free(buf);
    return result;
}

XString XURL::Unescape(XString const& text)
{
    char const* s = text.Get();
    uint32_t len = text.Length();
    XString result;
    result.Resize(len);
    uint32_t out = 0;
    for (uint32_t i = 0; i < len; ++i) {
        int hi, lo;
        // The test i + 2 < len leaves a cut-off escape such as a final "%4" as it stands.
        if (s[i] == '%' && i + 2 < len && (hi = HexValue(s[i + 1])) >= 0 &&
            (lo = HexValue(s[i + 2])) >= 0) {
            *result[out++] = char(hi * 16 + lo);
            i += 2;
        } else {
            *result[out++] = s[i];
        }
    }
    result.Resize(out);
    return result;
}
