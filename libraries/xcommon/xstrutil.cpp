/*
 * Provides ASCII character tests, C-string operations, number parsing and number formatting. The
 * character tests feed the case conversions, on which the case-insensitive comparisons, the run
 * count and the in-place case changes are built; several whole-text checks hand one test to
 * EveryChar. XStrSafeCmp, XAtoI and XAtoF accept a null text, while the scanning loops read
 * through their pointer at once.
 */
#include "xstrutil.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool XIsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool XIsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool XIsLower(int c) { return c >= 'a' && c <= 'z'; }
bool XIsAlpha(int c) { return XIsUpper(c) || XIsLower(c); }
bool XIsDigit(int c) { return c >= '0' && c <= '9'; }
bool XIsAlNum(int c) { return XIsAlpha(c) || XIsDigit(c); }
// A byte such as 0xE9 comes back unchanged, whether it arrives as 233 or as -23.
int XToUpper(int c) { return XIsLower(c) ? c - 'a' + 'A' : c; }
int XToLower(int c) { return XIsUpper(c) ? c - 'A' + 'a' : c; }

char* XStrToUpper(char* text)
{
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(XToUpper(*p));
    return text;
}

char* XStrToLower(char* text)
{
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(XToLower(*p));
    return text;
}

uint32_t XStrLen(char const* text) { return static_cast<uint32_t>(std::strlen(text)); }
char* XStrCpy(char* dest, char const* src) { return std::strcpy(dest, src); }
// When src has n or more characters, dest gets no NUL; a shorter src is padded with NULs up to n.
char* XStrNCpy(char* dest, char const* src, uint32_t n) { return std::strncpy(dest, src, n); }
char* XStrCat(char* dest, char const* src) { return std::strcat(dest, src); }
char* XStrNCat(char* dest, char const* src, uint32_t n) { return std::strncat(dest, src, n); }
char const* XStrChr(char const* text, int c) { return std::strchr(text, c); }
char* XStrChr(char* text, int c) { return std::strchr(text, c); }
char const* XStrRChr(char const* text, int c) { return std::strrchr(text, c); }
char* XStrRChr(char* text, int c) { return std::strrchr(text, c); }
char const* XStrStr(char const* text, char const* find) { return std::strstr(text, find); }
char* XStrStr(char* text, char const* find) { return std::strstr(text, find); }

// 0xE9 counts as -23 and so sorts before 'a' (97): the result is -120, where std::strcmp would
// give a positive value.
int XStrCmp(char const* a, char const* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

int XStrCmpCI(char const* a, char const* b)
{
    int ca, cb;
    do {
        // Both pointers have already moved on when the loop is tested, so the test and the result
        // use ca and cb. "abd" against "ABC" ends with 'D' - 'C' = 1.
        ca = XToUpper(static_cast<signed char>(*a++));
        cb = XToUpper(static_cast<signed char>(*b++));
    } while (ca != 0 && ca == cb);
    return ca - cb;
}

int XStrSafeCmp(char const* a, char const* b)
{
    if (a == nullptr)
        return (b == nullptr || *b == '\0') ? 0 : -1;
    if (b == nullptr)
        return *a == '\0' ? 0 : 1;
    return XStrCmp(a, b);
}

int XStrStartsWithCI(char const* text, char const* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        // A text shorter than the prefix fails here on its NUL, so the walk does not run past its
        // end.
        int a = XToUpper(static_cast<signed char>(*text));
        int b = XToUpper(static_cast<signed char>(*prefix));
        if (a != b)
            return a - b;
    }
    return 0;
}

int XStrIsStartOfCI(char const* text, char const* other)
{
    // The text is the prefix here: the same walk with the sides swapped.
    return -XStrStartsWithCI(other, text);
}

uint32_t XStrRunLenCI(char const* text)
{
    uint32_t n = 0;
    if (*text) {
        int first = XToUpper(*text);
        while (XToUpper(text[n]) == first)
            ++n;
    }
    return n;
}

bool XStrContainsOnly(char const* text, char const* set)
{
    for (; *text; ++text)
        if (std::strchr(set, *text) == nullptr)
            return false;
    return true;
}

// The bounds are compared with signed values, so bytes 0x80 to 0xFF are matched by -128 to -1, not
// by 128 to 255.
bool XStrContainsRange(char const* text, int lo, int hi)
{
    for (; *text; ++text) {
        int c = static_cast<signed char>(*text);
        if (c >= lo && c <= hi)
            return true;
    }
    return false;
}

namespace {

// True when every character of the text passes the test (the empty text too).
template <class Test>
bool EveryChar(char const* text, Test test)
{
    for (; *text; ++text)
        if (!test(*text))
            return false;
    return true;
}

} // namespace

bool XStrAllNumeric(char const* text)
{
    return EveryChar(text, [](char c) { return XIsDigit(c); });
}

bool XStrNoNumeric(char const* text)
{
    return EveryChar(text, [](char c) { return !XIsDigit(c); });
}

bool XStrAllAlNum(char const* text)
{
    return EveryChar(text, [](char c) { return XIsAlNum(c); });
}

bool XStrAllAlNumAndSpaces(char const* text)
{
    return EveryChar(text, [](char c) { return XIsAlNum(c) || XIsSpace(c); });
}

bool XStrIsReal(char const* text)
{
    bool point = false;
    for (; *text; ++text) {
        if (*text == '.') {
            if (point)
                return false;
            point = true;
        } else if (!XIsDigit(*text)) {
            return false;
        }
    }
    return true;
}

bool XStrIsRealReal(char const* text)
{
    if (*text == '-')
        ++text;
    return XStrIsReal(text);
}

char* XStrReplaceChar(char* text, char c, char d)
{
    for (char* p = text; *p; ++p)
        if (*p == c)
            *p = d;
    return text;
}

// Kept characters move down within the same buffer; out never gets ahead of p, so no unread
// character is overwritten.
char* XStrRemoveChar(char* text, char c)
{
    char* out = text;
    for (char* p = text; *p; ++p)
        if (*p != c)
            *out++ = *p;
    *out = '\0';
    return text;
}

char XNibbleToHex(int n)
{
    return "0123456789ABCDEF"[n & 15];
}

void XCharToHexChars(char* out, unsigned char c)
{
    out[0] = XNibbleToHex(c >> 4);
    // XNibbleToHex masks to the low four bits, so c can be passed whole: 0xA7 gives 'A', then '7'.
    out[1] = XNibbleToHex(c);
}

// Anything that is not a hex digit gives 0, the same as '0', so a caller that must tell them apart
// has to test the character first.
int XHexCharToInt(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

int32_t XAtoI(char const* text)
{
    if (text == nullptr)
        return 0;
    while (XIsSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    bool saturated = false;
    for (; XIsDigit(*text); ++text) {
        // Once saturated, the remaining digits are skipped without arithmetic, so the 64-bit value
        // cannot overflow on a long number.
        if (!saturated) {
            value = value * 10 + (*text - '0');
            // The limit is 2147483648, one above INT32_MAX, because the sign is applied later and
            // -2147483648 is a valid result.
            if (value > static_cast<int64_t>(INT32_MAX) + 1)
                saturated = true;
        }
    }
    if (negative)
        return saturated || -value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(-value);
    return saturated || value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

double XAtoF(char const* text)
{
    // The program never changes the C locale, so '.' is the decimal point.
    return text ? std::strtod(text, nullptr) : 0.0;
}

#ifdef X_HANDHELD
char* XItoA(int32_t value, char* buffer, int radix)
{
    if (radix == 10 || radix < 2 || radix > 36) {
        std::sprintf(buffer, "%d", value);
        return buffer;
    }
    // Radix 2 needs up to 32 digits. They come out lowest first and are reversed into buffer
    // below; the value is taken as unsigned, so -1 in radix 16 gives "ffffffff".
    char digits[33];
    int n = 0;
    uint32_t v = static_cast<uint32_t>(value);
    do {
        uint32_t d = v % uint32_t(radix);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= uint32_t(radix);
    } while (v != 0);
    for (int i = 0; i < n; ++i)
        buffer[i] = digits[n - 1 - i];
    buffer[n] = 0;
    return buffer;
}
#else
char* XItoA(int32_t value, char* buffer, int)
{
    std::sprintf(buffer, "%d", value);
    return buffer;
}
#endif

char* XI64toA(int64_t value, char* buffer)
{
    std::sprintf(buffer, "%lld", static_cast<long long>(value));
    return buffer;
}

char* XFtoA(double value, char* buffer, int decimals)
{
    std::sprintf(buffer, "%.*f", decimals, value);
    return buffer;
}

int XStrPrintF(char* buffer, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = std::vsprintf(buffer, format, args);
    va_end(args);
    return n;
}

// The result is the length the whole text needs without its NUL, so a value of size or more means
// that the text was cut.
int XSNPrintF(char* buffer, uint32_t size, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}

int XVSNPrintF(char* buffer, uint32_t size, char const* format, va_list args)
{
    return std::vsnprintf(buffer, size, format, args);
}

char* XMacStrFromPStr(char* buffer, unsigned char const* pstr)
{
    unsigned n = pstr[0];
    std::memcpy(buffer, pstr + 1, n);
    buffer[n] = '\0';
    return buffer;
}

unsigned char* XMacStrToPStr(unsigned char* pstr, char const* text, uint32_t size)
{
    if (size == 0)
        return pstr;
    uint32_t n = XStrLen(text);
    // size includes the length byte, so size 4 leaves room for 3 characters and "abcdef" is stored
    // as the count 3 and "abc". The cap of 255 is the largest count one byte can hold.
    uint32_t max = size - 1;
    if (max > 255)
        max = 255;
    if (n > max)
        n = max;
    pstr[0] = static_cast<unsigned char>(n);
    std::memcpy(pstr + 1, text, n);
    return pstr;
}
