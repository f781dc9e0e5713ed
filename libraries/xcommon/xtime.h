// XTime: a time of day in milliseconds since midnight, formatted and parsed
// through the time letters of the pattern language ("HH:NN:SS AA",
// "HH:NN:SS.LLL"). Values are plain copies; strings returned by the
// ToString forms belong to the caller.
#pragma once

#include <cstdint>

#include "xstring.h"

class XTime
{
public:
    static constexpr uint32_t kNull = 0xFFFFFFFFu;
    static constexpr uint32_t kMsPerDay = 86400000u;

    XTime() : m_Ms(kNull) {}
    explicit XTime(uint32_t ms) : m_Ms(ms) {}
    XTime(XTime const& other) = default;
    XTime& operator=(XTime const& other) = default;

    uint32_t Raw() const { return m_Ms; }
    bool IsNull() const { return m_Ms == kNull; }

    XTime& FromHMSMS(int32_t h, int32_t m, int32_t s, int32_t ms);
    void ToHMSMS(int32_t& h, int32_t& m, int32_t& s, int32_t& ms) const;

    // Comparison: the null time is earlier than every real time.
    bool operator==(XTime const& other) const { return m_Ms == other.m_Ms; }
    bool operator!=(XTime const& other) const { return m_Ms != other.m_Ms; }
    bool operator<(XTime const& other) const { return Compare(other) < 0; }
    bool operator>(XTime const& other) const { return Compare(other) > 0; }
    bool operator<=(XTime const& other) const { return Compare(other) <= 0; }
    bool operator>=(XTime const& other) const { return Compare(other) >= 0; }
    int Compare(XTime const& other) const;

    // Add or subtract a duration; `days` (optional) receives the whole days
    // carried forward or borrowed.
    XTime& Inc(XTime const& amount, int32_t* days = nullptr);
    XTime& Dec(XTime const& amount, int32_t* days = nullptr);
    XTime& Inc(int32_t h, int32_t m, int32_t s, int32_t ms, int32_t* days = nullptr);
    XTime& Dec(int32_t h, int32_t m, int32_t s, int32_t ms, int32_t* days = nullptr);
    XTime& operator+=(XTime const& amount) { return Inc(amount); }
    XTime& operator-=(XTime const& amount) { return Dec(amount); }
    XTime operator+(XTime const& amount) const;
    XTime operator-(XTime const& amount) const;

    XString& ToString(XString& out, char const* pattern) const;
    XString& ToString(XString& out, XString const& pattern) const;
    XString ToString(char const* pattern) const;
    XString ToString(XString const& pattern) const;
    bool FromString(char const* pattern, char const* text);
    XString ToSqlite() const;
    bool FromSqlite(char const* text);
    static char const* SystemFormat();

    XTime& FromTimeT(int32_t const* seconds);
    int32_t ToTimeT() const;
    XTime& FromTimeTMStruct(void const* tm);
    void ToTimeTMStruct(void* tm) const;

    // The UTC time of day of the system clock, to the second.
    static XTime Now();

private:
    uint32_t m_Ms;
};
