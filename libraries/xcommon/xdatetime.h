// XDateTime: a date (XDate) and a time of day (XTime) for moments such as the
// last import, file stamps and the log's start line. Formatted through the
// combined pattern language, date letters first ("YYYYMMDD HH:NN:SS AA").
// Values are plain copies; returned strings belong to the caller.
#pragma once

#include <cstdint>

#include "xdate.h"
#include "xstring.h"
#include "xtime.h"

class XDateTime
{
public:
    XDateTime() {}
    explicit XDateTime(XDate const& date) : m_Date(date) {}
    explicit XDateTime(XTime const& time) : m_Time(time) {}
    XDateTime(uint32_t day, uint32_t ms) : m_Date(day), m_Time(ms) {}
    XDateTime(XDate const& date, XTime const& time) : m_Date(date), m_Time(time) {}
    XDateTime(XDateTime const& other) = default;
    XDateTime(char const* pattern, char const* text);
    XDateTime& operator=(XDateTime const& other) = default;

    XDate& Date() { return m_Date; }
    XDate const& Date() const { return m_Date; }
    XTime& Time() { return m_Time; }
    XTime const& Time() const { return m_Time; }

    bool IsNull() const { return m_Date.IsNull() && m_Time.IsNull(); }

    bool operator==(XDateTime const& other) const { return m_Date == other.m_Date && m_Time == other.m_Time; }
    bool operator!=(XDateTime const& other) const { return !(*this == other); }
    bool operator<(XDateTime const& other) const;
    bool operator>(XDateTime const& other) const { return other < *this; }
    bool operator<=(XDateTime const& other) const { return !(other < *this); }
    bool operator>=(XDateTime const& other) const { return !(*this < other); }
    int Compare(XDateTime const& other) const;

    XDateTime& Inc(int32_t years, int32_t months, int32_t days, int32_t h, int32_t m, int32_t s, int32_t ms);
    XDateTime& Dec(int32_t years, int32_t months, int32_t days, int32_t h, int32_t m, int32_t s, int32_t ms);
    XDateTime& operator+=(XDateTime const& other);
    XDateTime& operator-=(XDateTime const& other);
    XDateTime operator+(XDateTime const& other) const;
    XDateTime operator-(XDateTime const& other) const;

    XString ToString(XString const& pattern) const;
    bool FromString(char const* pattern, char const* text);
    XString ToSqlite() const;
    bool FromSqlite(char const* text);

    // The local date and time of the system clock, to the second.
    static XDateTime Now();
    XDateTime& FromTimeT(int32_t const* seconds);
    int32_t ToTimeT() const;
    XDateTime& FromTimeTMStruct(void const* tm);
    void ToTimeTMStruct(void* tm) const;
    XDateTime& ToGMT();
    XDateTime& FromUnixEpoch(uint64_t);

private:
    XDate m_Date;
    XTime m_Time;
};
