/*
 * Joins a date and a time of day into one moment by passing the work to the two halves. Arithmetic
 * runs the time half first, because it reports how many midnights were crossed and the date half
 * must absorb them. Parsing gives the same pattern and text to both halves, whereas formatting
 * chains them. Either half may be null alone; the whole is null only when both are.
 */
#include "xdatetime.h"

#include <cstring>
#include <ctime>

XDateTime::XDateTime(char const* pattern, char const* text)
{
    // The result is dropped, so a caller detects a failed parse through IsNull().
    FromString(pattern, text);
}

bool XDateTime::operator<(XDateTime const& other) const
{
    if (m_Date != other.m_Date)
        return m_Date < other.m_Date;
    return m_Time < other.m_Time;
}

int XDateTime::Compare(XDateTime const& other) const
{
    if (*this < other)
        return -1;
    if (*this > other)
        return 1;
    return 0;
}

XDateTime& XDateTime::Inc(int32_t years, int32_t months, int32_t days, int32_t h, int32_t m, int32_t s,
                          int32_t ms)
{
    int32_t carried = 0;
    // 23:00 plus two hours leaves 01:00 and carries one day, which joins the day count so that it
    // is applied after the years and months.
    m_Time.Inc(h, m, s, ms, &carried);
    m_Date.Inc(years, months, days + carried);
    return *this;
}

XDateTime& XDateTime::Dec(int32_t years, int32_t months, int32_t days, int32_t h, int32_t m, int32_t s,
                          int32_t ms)
{
    int32_t borrowed = 0;
    m_Time.Dec(h, m, s, ms, &borrowed);
    m_Date.Dec(years, months, days + borrowed);
    return *this;
}

XDateTime& XDateTime::operator+=(XDateTime const& other)
{
    int32_t carried = 0;
    m_Time.Inc(other.m_Time, &carried);
    // A null date holds 0xFFFFFFFF, not zero, so it must be skipped for a pure duration to move
    // only the time.
    if (!other.m_Date.IsNull())
        m_Date += other.m_Date;
    if (carried)
        m_Date += XDate(uint32_t(carried));
    return *this;
}

XDateTime& XDateTime::operator-=(XDateTime const& other)
{
    int32_t borrowed = 0;
    // 01:00 minus 23:30 gives 01:30 and borrows one day, taken off the date below.
    m_Time.Dec(other.m_Time, &borrowed);
    if (!other.m_Date.IsNull())
        m_Date -= other.m_Date;
    if (borrowed)
        m_Date -= XDate(uint32_t(borrowed));
    return *this;
}

XDateTime XDateTime::operator+(XDateTime const& other) const
{
    XDateTime r(*this);
    return r += other;
}

XDateTime XDateTime::operator-(XDateTime const& other) const
{
    XDateTime r(*this);
    return r -= other;
}

XString XDateTime::ToString(XString const& pattern) const
{
    // The date pass copies the time letters; its result is the pattern of
    // the time pass, which copies the date text already produced.
    XString datePass;
    // A null date produces an empty pattern, so the time pass then has nothing to print.
    m_Date.ToString(datePass, pattern);
    return m_Time.ToString(datePass);
}

bool XDateTime::FromString(char const* pattern, char const* text)
{
    m_Date.FromString(pattern, text);
    m_Time.FromString(pattern, text);
    // True when either half was read, so a text holding only a date still succeeds with a null
    // time.
    return !IsNull();
}

XString XDateTime::ToSqlite() const
{
    XString r = m_Date.ToSqlite();
    r += "T";
    r += m_Time.ToSqlite();
    return r;
}

bool XDateTime::FromSqlite(char const* text)
{
    m_Date.FromSqlite(text);
    // The date takes ten characters and the separator one, so the time starts at index 11. Shorter
    // text passes an empty string, which clears any earlier time.
    m_Time.FromSqlite((text && std::strlen(text) > 11) ? text + 11 : "");
    return !IsNull();
}

#ifndef X_HANDHELD  // the handheld reads the device's clock (handheld/platform/xcommon/)
XDateTime XDateTime::Now()
{
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    XDateTime r;
    r.FromTimeTMStruct(&local);
    return r;
}
#endif

#ifndef X_HANDHELD  // struct tm: the handheld's system structure is SYSTEMTIME
XDateTime& XDateTime::FromTimeT(int32_t const* seconds)
{
    // Widened into a local because localtime_r needs the address of a time_t, which may be larger
    // than 32 bits.
    time_t t = *seconds;
    struct tm local;
    localtime_r(&t, &local);
    return FromTimeTMStruct(&local);
}
#endif

int32_t XDateTime::ToTimeT() const
{
    // Added as unsigned so that a sum beyond the range wraps instead of overflowing a signed
    // integer.
    return int32_t(uint32_t(m_Date.ToTimeT()) + uint32_t(m_Time.ToTimeT()));
}

XDateTime& XDateTime::FromTimeTMStruct(void const* tm)
{
    m_Date.FromTimeTMStruct(tm);
    m_Time.FromTimeTMStruct(tm);
    return *this;
}

void XDateTime::ToTimeTMStruct(void* tm) const
{
    m_Date.ToTimeTMStruct(tm);
    m_Time.ToTimeTMStruct(tm);
}

#ifndef X_HANDHELD  // struct tm: the handheld's system structure is SYSTEMTIME
XDateTime& XDateTime::ToGMT()
{
    time_t t = ToTimeT();
    struct tm utc;
    gmtime_r(&t, &utc);
    return FromTimeTMStruct(&utc);
}
#endif

XDateTime& XDateTime::FromUnixEpoch(uint64_t)
{
    return *this;
}
