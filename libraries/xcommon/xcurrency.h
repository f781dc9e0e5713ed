// XCurrency: a money amount held as a signed 64-bit count of ten-thousandths
// (12.5 is 125000), so that fee amounts keep their decimals exactly. It is
// parsed from the text a student-information system writes and formatted
// with four or two decimals or in the user's currency style. Every string it
// returns belongs to the caller.
#pragma once

#include <cstdint>

#include "xstring.h"

class XCurrency
{
public:
    XCurrency() : m_Value(0) {}
    explicit XCurrency(int64_t raw) : m_Value(raw) {}
    explicit XCurrency(char const* text);
    XCurrency(XCurrency const& other) = default;
    XCurrency& operator=(XCurrency const& other) = default;

    int64_t Raw() const { return m_Value; }

    bool FromString(char const* text);

    bool operator==(XCurrency const& o) const { return m_Value == o.m_Value; }
    bool operator!=(XCurrency const& o) const { return m_Value != o.m_Value; }
    bool operator<(XCurrency const& o) const { return m_Value < o.m_Value; }
    bool operator<=(XCurrency const& o) const { return m_Value <= o.m_Value; }
    bool operator>(XCurrency const& o) const { return m_Value > o.m_Value; }
    bool operator>=(XCurrency const& o) const { return m_Value >= o.m_Value; }
    // 0 when the amounts are equal, 1 otherwise; gives no order.
    static int Compare(void const* a, void const* b);

    XString ToRawString() const;      // "125000"
    XString ToDecimalString() const;  // "12.5000"
    XString ToString() const;         // "12.50"
    XString ToTruncString() const;    // "12" for 12.00, "12.50" for 12.50
    XString ToLocalizedString() const;

    // Reformats a plain "."-decimal text ("12.50", "-3") as an amount in the
    // currency style of the user's locale (the environment's LC_MONETARY
    // settings). The text is read the same way whatever the locale; the
    // result is in the Windows Latin-1 code page, or empty when the text is
    // not a number or the amount cannot be written.
    static XString Localize(XString const& text);

private:
    int64_t m_Value;
};
