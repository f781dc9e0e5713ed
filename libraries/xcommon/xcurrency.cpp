#include "xcurrency.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef X_HANDHELD  // the handheld formats through the device (handheld/platform/xcommon/)
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <monetary.h>
#endif

#include "xstrutil.h"

namespace {

// "[-]whole.ffff": the sign once, in front, for every negative amount
// (-12.5 is "-12.5000", -0.5 is "-0.5000").
std::string DecimalText(int64_t value)
{
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char text[48];
    std::snprintf(text, sizeof text, "%s%llu.%04llu", value < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return text;
}

#ifndef X_HANDHELD
// Reads "[-]digits[.digits]" (at least one digit, white space around it
// allowed) the same way in every locale.
bool ReadPlainDecimal(char const* s, double& value)
{
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    double v = 0;
    int digits = 0;
    while (XIsDigit(*s)) {
        v = v * 10 + (*s++ - '0');
        ++digits;
    }
    if (*s == '.') {
        ++s;
        double scale = 0.1;
        while (XIsDigit(*s)) {
            v += (*s++ - '0') * scale;
            scale /= 10;
            ++digits;
        }
    }
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    if (digits == 0 || *s)
        return false;
    value = negative ? -v : v;
    return true;
}

// Converts text from a locale's code set into Windows Latin-1; false when
// some character has no place in it.
bool ToLatin1(char const* codeset, std::string const& in, std::string& out)
{
    iconv_t cd = iconv_open("CP1252", codeset);
    if (cd == (iconv_t)-1)
        return false;
    std::string buf(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = &buf[0];
    size_t dstLeft = buf.size();
    bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != (size_t)-1 && srcLeft == 0;
    iconv_close(cd);
    if (ok)
        out.assign(buf.data(), buf.size() - dstLeft);
    return ok;
}
#endif

} // namespace

XCurrency::XCurrency(char const* text) : m_Value(0)
{
    FromString(text);
}

bool XCurrency::FromString(char const* text)
{
    m_Value = 0;
    std::string whole, frac;
    bool point = false;  // a '.' was read
    bool digit = false;  // a digit was read
    bool ended = false;  // a character after a digit ended the number
    for (char const* p = text ? text : ""; *p; ++p) {
        char c = *p;
        if (XIsDigit(c)) {
            digit = true;
            if (ended)
                continue;
            if (!point)
                whole += c;
            else if (frac.size() < 4)
                frac += c;
        } else if (c == '.') {
            if (point || ended)
                return false;
            point = true;
        } else if (digit) {
            ended = true;
        }
    }
    if (whole.empty() && frac.empty())
        return false;

    int64_t value = 0;
    if (!whole.empty()) {
        // The whole part is read as a 32-bit number and saturates.
        long w = std::strtol(whole.c_str(), nullptr, 10);
        if (w > INT32_MAX)
            w = INT32_MAX;
        value += int64_t(w) * 10000;
    }
    if (!frac.empty()) {
        int64_t f = std::strtol(frac.c_str(), nullptr, 10);
        for (size_t i = frac.size(); i < 4; ++i)
            f *= 10;
        value += f;
    }
    m_Value = value;
    return true;
}

int XCurrency::Compare(void const* a, void const* b)
{
    return static_cast<XCurrency const*>(a)->m_Value == static_cast<XCurrency const*>(b)->m_Value ? 0 : 1;
}

XString XCurrency::ToRawString() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(m_Value));
    return XString(buf);
}

XString XCurrency::ToDecimalString() const
{
    return XString(DecimalText(m_Value).c_str());
}

XString XCurrency::ToString() const
{
    std::string s = DecimalText(m_Value);
    s.resize(s.size() - 2);
    return XString(s.c_str());
}

XString XCurrency::ToTruncString() const
{
    std::string s = DecimalText(m_Value);
    s.resize(s.size() - 2);
    if (s.size() >= 3 && s.compare(s.size() - 2, 2, "00") == 0)
        s.resize(s.size() - 3);
    return XString(s.c_str());
}

XString XCurrency::ToLocalizedString() const
{
    return Localize(ToString());
}

#ifndef X_HANDHELD
XString XCurrency::Localize(XString const& text)
{
    double amount;
    if (!ReadPlainDecimal(text.Get(), amount))
        return XString();

    // Only the monetary category comes from the environment; the process
    // locale is never touched.
    locale_t loc = newlocale(LC_MONETARY_MASK, "", (locale_t)0);
    if (loc == (locale_t)0)
        loc = newlocale(LC_MONETARY_MASK, "C", (locale_t)0);
    if (loc == (locale_t)0)
        return XString();

    char buf[1024];
    ssize_t n = strfmon_l(buf, sizeof buf, loc, "%n", amount);
    std::string result;
    bool ok = n >= 0 && ToLatin1(nl_langinfo_l(_NL_MONETARY_CODESET, loc), std::string(buf, size_t(n)), result);
    freelocale(loc);
    if (!ok || result.size() >= sizeof buf)
        return XString();
    return XString(result.c_str());
}
#endif
