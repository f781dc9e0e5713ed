/*
 * Does arithmetic on a millisecond count within a day and converts it to and from text, SQLite
 * text, time_t and struct tm. Most conversions go through FromHMSMS and ToHMSMS, which split the
 * one stored number into fields and join it again. Formatting and parsing share a pattern language
 * of letter runs (H, N, S, L, A, in either case) in which other characters are separators. An
 * all-ones count is the null time: ToString gives an empty string for it, and FromString leaves it
 * behind on failure.
 */
#include "xtime.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "xstrutil.h"

namespace {

char const* Safe(char const* s) { return s ? s : ""; }

// Looks through the whole pattern before formatting starts, because the hour usually comes before
// the AA that turns it into a 12-hour value.
bool HasAmPm(char const* p)
{
    for (; p[0] && p[1]; ++p)
        if (XToUpper(p[0]) == 'A' && XToUpper(p[1]) == 'A')
            return true;
    return false;
}

std::string Format(char const* fmt, long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

} // namespace

// Ranges are not checked: 25 hours gives 90,000,000, more than a day, which is how Inc and Dec can
// be handed durations with whole days in them.
XTime& XTime::FromHMSMS(int32_t h, int32_t m, int32_t s, int32_t ms)
{
    m_Ms = uint32_t(h) * 3600000u + uint32_t(m) * 60000u + uint32_t(s) * 1000u + uint32_t(ms);
    return *this;
}

void XTime::ToHMSMS(int32_t& h, int32_t& m, int32_t& s, int32_t& ms) const
{
    h = int32_t(m_Ms / 3600000u);
    m = int32_t(m_Ms / 60000u % 60u);
    s = int32_t(m_Ms / 1000u % 60u);
    ms = int32_t(m_Ms % 1000u);
}

int XTime::Compare(XTime const& other) const
{
    // Adding one moves the null value (all bits set) to 0, below every real time.
    uint32_t a = m_Ms + 1;
    uint32_t b = other.m_Ms + 1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// 23:00 plus 2 hours is 90,000,000; taking off one day leaves 3,600,000, or 01:00, with 1 day
// carried. A null amount changes nothing and reports 0 days.
XTime& XTime::Inc(XTime const& amount, int32_t* days)
{
    int32_t carried = 0;
    if (!amount.IsNull()) {
        // Copied before m_Ms changes, so a time can be added to itself. Whole days come off first,
        // which keeps the sum below two days for a time of day.
        uint32_t a = amount.m_Ms;
        while (a >= kMsPerDay) {
            a -= kMsPerDay;
            ++carried;
        }
        // A null time counts as midnight here, so adding to it gives a real time.
        if (IsNull())
            m_Ms = 0;
        m_Ms += a;
        while (m_Ms >= kMsPerDay) {
            m_Ms -= kMsPerDay;
            ++carried;
        }
    }
    if (days)
        *days = carried;
    return *this;
}

// 01:00 minus 2 hours: 3,600,000 plus a day minus 7,200,000 is 82,800,000, or 23:00, with 1 day
// borrowed.
XTime& XTime::Dec(XTime const& amount, int32_t* days)
{
    int32_t borrowed = 0;
    if (!amount.IsNull()) {
        uint32_t a = amount.m_Ms;
        while (a >= kMsPerDay) {
            a -= kMsPerDay;
            ++borrowed;
        }
        if (IsNull())
            m_Ms = 0;
        // Borrow a day first so the subtraction cannot go below zero.
        m_Ms += kMsPerDay;
        ++borrowed;
        m_Ms -= a;
        // Gives the borrowed day back when it was not needed: 03:00 minus 2 hours reaches
        // 90,000,000 and ends at 01:00 with 0 days.
        while (m_Ms >= kMsPerDay) {
            m_Ms -= kMsPerDay;
            --borrowed;
        }
    }
    if (days)
        *days = borrowed;
    return *this;
}

XTime& XTime::Inc(int32_t h, int32_t m, int32_t s, int32_t ms, int32_t* days)
{
    return Inc(XTime().FromHMSMS(h, m, s, ms), days);
}

XTime& XTime::Dec(int32_t h, int32_t m, int32_t s, int32_t ms, int32_t* days)
{
    return Dec(XTime().FromHMSMS(h, m, s, ms), days);
}

XTime XTime::operator+(XTime const& amount) const
{
    XTime r(*this);
    return r.Inc(amount);
}

XTime XTime::operator-(XTime const& amount) const
{
    XTime r(*this);
    return r.Dec(amount);
}

XString& XTime::ToString(XString& out, char const* pattern) const
{
    if (IsNull()) {
        out = "";
        return out;
    }
    int32_t h, m, s, ms;
    ToHMSMS(h, m, s, ms);
    char const* p = Safe(pattern);
    bool twelveHour = HasAmPm(p);

    std::string r;
    while (*p) {
        char c = static_cast<char>(XToUpper(*p));
        if (c != 'H' && c != 'N' && c != 'S' && c != 'L' && c != 'A') {
            r += *p++;
            continue;
        }
        size_t n = XStrRunLenCI(p);
        char const* next = p + n;
        if (c == 'H' && n == 2) {
            int32_t hour = h;
            // Midnight shows as 12 and 13 as 1, while noon stays 12.
            if (twelveHour) {
                if (hour == 0)
                    hour = 12;
                else if (hour > 12)
                    hour -= 12;
            }
            // A one-digit hour gets its zero only where nothing but letters
            // could separate it from the next field.
            bool pad = (*next == 0 || XIsAlpha(*next));
            // At five past nine "HH:NN" gives "9:05", but "HHNN" gives "0905".
            r += Format(pad ? "%02ld" : "%ld", hour);
        } else if (c == 'N' && n == 2) {
            r += Format("%02ld", m);
        } else if (c == 'S' && n == 2) {
            r += Format("%02ld", s);
        } else if (c == 'L' && n == 3) {
            r += Format("%03ld", ms);
        } else if (c == 'A' && n == 2) {
            r += (h < 12) ? "AM" : "PM";
        } else {
            // A run of a length that has no meaning, such as a single H, is copied as literal
            // text.
            r.append(p, n);
        }
        p = next;
    }
    out = r.c_str();
    return out;
}

XString& XTime::ToString(XString& out, XString const& pattern) const
{
    return ToString(out, pattern.Get());
}

XString XTime::ToString(char const* pattern) const
{
    XString out;
    ToString(out, pattern);
    return out;
}

XString XTime::ToString(XString const& pattern) const
{
    return ToString(pattern.Get());
}

// Walks pattern and text together until either ends. Fields the text does not reach stay zero, so
// "12:30:45" fits a pattern that ends in ".LLL".
bool XTime::FromString(char const* pattern, char const* text)
{
    char const* p = Safe(pattern);
    char const* t = Safe(text);
    int32_t hour = 0, minutes = 0, seconds = 0, millis = 0;
    bool haveHour = false;
    bool ampmSeen = false, ampmValid = false, afternoon = false;

    // Set before parsing, so a failed parse leaves the null time and not the old value.
    m_Ms = kNull;
    while (*p && *t) {
        char c = static_cast<char>(XToUpper(*p));
        if (c == 'H' || c == 'N' || c == 'S' || c == 'L') {
            int32_t v = 0;
            bool any = false;
            while (XToUpper(*p) == c) {
                // A pattern letter with no digit opposite consumes no text, so with "HH:NN" the
                // text "9:05" gives hour 9 and the colons still line up.
                if (XIsDigit(*t)) {
                    v = v * 10 + (*t - '0');
                    any = true;
                    ++t;
                }
                ++p;
            }
            if (c == 'H') {
                if (any) {
                    hour = v;
                    haveHour = true;
                }
            } else if (c == 'N') {
                minutes = v;
            } else if (c == 'S') {
                seconds = v;
            } else {
                millis = v;
            }
        } else if (c == 'A') {
            char taken[2] = {0, 0};
            int count = 0;
            while (XToUpper(*p) == 'A') {
                char u = static_cast<char>(XToUpper(*t));
                if (u == 'A' || u == 'P' || u == 'M') {
                    if (count < 2)
                        taken[count] = u;
                    ++count;
                    ++t;
                }
                ++p;
            }
            ampmSeen = true;
            ampmValid = (count == 2);
            afternoon = (taken[0] == 'P');
        } else {
            // Separators are stepped over without being compared, so any character in the text may
            // stand for the one in the pattern.
            ++p;
            ++t;
        }
    }

    // Only the hour is required. If the text ends before the AA part, ampmSeen stays false and the
    // hour is read as a 24-hour value.
    if (!haveHour || (ampmSeen && !ampmValid))
        return false;
    if (ampmSeen) {
        // 1 PM becomes 13 and 12 AM becomes 0, while 12 PM stays 12.
        if (afternoon && hour < 12)
            hour += 12;
        else if (!afternoon && hour == 12)
            hour = 0;
    }
    FromHMSMS(hour, minutes, seconds, millis);
    return true;
}

XString XTime::ToSqlite() const
{
    int32_t h, m, s, ms;
    ToHMSMS(h, m, s, ms);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", long(h), long(m), long(s));
    return XString(buf);
}

bool XTime::FromSqlite(char const* text)
{
    return FromString("HH:NN:SS.LLL", text);
}

#ifndef X_HANDHELD  // the handheld reads the device's locale (handheld/platform/xcommon/)
char const* XTime::SystemFormat()
{
    return "HH:NN AA";
}
#endif

XTime& XTime::FromTimeT(int32_t const* seconds)
{
    // The remainder takes the sign of the dividend, so -1 second gives -1 and, after the day is
    // added, 86,399: 23:59:59 of the day before.
    int32_t inDay = *seconds % 86400;
    if (inDay < 0)
        inDay += 86400;
    m_Ms = uint32_t(inDay) * 1000u;
    return *this;
}

// Gives seconds since midnight, not since the epoch, with milliseconds cut off.
int32_t XTime::ToTimeT() const
{
    return int32_t(m_Ms / 1000u);
}

#ifndef X_HANDHELD  // the handheld converts SYSTEMTIME (handheld/platform/xcommon/)
XTime& XTime::FromTimeTMStruct(void const* p)
{
    struct tm const* t = static_cast<struct tm const*>(p);
    return FromHMSMS(t->tm_hour, t->tm_min, t->tm_sec, 0);
}

// Writes only the three time fields, so the date fields keep whatever the caller put there.
void XTime::ToTimeTMStruct(void* p) const
{
    struct tm* t = static_cast<struct tm*>(p);
    int32_t h, m, s, ms;
    ToHMSMS(h, m, s, ms);
    t->tm_hour = h;
    t->tm_min = m;
    t->tm_sec = s;
}
#endif

#ifndef X_HANDHELD  // the handheld reads the device's clock (handheld/platform/xcommon/)
XTime XTime::Now()
{
    time_t now = time(nullptr);
    return XTime(uint32_t(now % 86400) * 1000u);
}
#endif
