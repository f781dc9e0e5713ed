// XDate: a calendar date held as a day number counted from 1 January 1600,
// formatted and parsed through the date pattern language ("YYYYMMDD",
// "MM/DD/YYYY", "WWW, MMM DD, YYYY"). XDateConverterSettings is the window
// that turns two-digit years into full years. Values are plain copies; the
// strings returned by the ToString forms belong to the caller.
#pragma once

#include <cstdint>

#include "xstring.h"

// The hundred-year window through which two-digit years are read.
class XDateConverterSettings
{
public:
    XDateConverterSettings();
    XDateConverterSettings(int32_t pivot, int32_t centuryBelow, int32_t centuryAt, int32_t centuryAbove);

    void SetFromPivotYear(int32_t year);
    void OffsetFromThisYear(int32_t offset);

    // The full year of a two-digit value.
    int32_t Apply(int32_t twoDigits) const;

    int32_t Pivot;        // 0..99
    int32_t CenturyBelow; // added to a value smaller than the pivot
    int32_t CenturyAt;    // added to a value equal to the pivot
    int32_t CenturyAbove; // added to a value greater than the pivot
};

class XDate
{
public:
    static constexpr uint32_t kNull = 0xFFFFFFFFu;

    XDate() : m_Day(kNull) {}
    explicit XDate(uint32_t day) : m_Day(day) {}
    XDate(XDate const& other) = default;
    XDate(char const* pattern, char const* text);
    XDate& operator=(XDate const& other) = default;

    uint32_t Raw() const { return m_Day; }
    bool IsNull() const { return m_Day == kNull; }

    // Calendar conversion.
    XDate& FromYMD(int32_t year, int32_t month, int32_t day);
    void ToYMD(int32_t& year, int32_t& month, int32_t& day) const;
    static bool YearIsLeapYear(int32_t year);
    bool IsLeapYear() const;
    static int32_t DaysInMonth(int32_t month, int32_t year);
    static int32_t DaysFromYearStart(int32_t day, int32_t month, int32_t year);
    int32_t ToDayOfWeek() const;
    int32_t ToDayOfYear(bool asLeapYear) const;
    // Today's local calendar date.
    static XDate Today();
    XDate& FromTimeT(int32_t const* seconds);
    int32_t ToTimeT() const;
    // The system's time structure: struct tm on the desktop, SYSTEMTIME on
    // the handheld (where the day of week is set too, and the time fields
    // are zeroed when asked).
    XDate& FromTimeTMStruct(void const* tm);
    void ToTimeTMStruct(void* tm) const;
#ifdef X_HANDHELD
    void ToTimeTMStruct(void* tm, bool zeroTime) const;
#endif
    // The locale's short or long date pattern.
    static char const* SystemFormat(bool shortForm);

    // Arithmetic on raw day numbers.
    XDate& operator+=(XDate const& other);
    XDate& operator-=(XDate const& other);
    XDate operator+(XDate const& other) const;
    XDate operator-(XDate const& other) const;
    XDate& operator++();
    XDate& operator--();
    XDate operator++(int);
    XDate operator--(int);

    XDate& Inc(int32_t years, int32_t months, int32_t days);
    XDate& Dec(int32_t years, int32_t months, int32_t days);
    XDate& Limit(XDate const& low, XDate const& high);
    XDate Limit(XDate const& low, XDate const& high) const;
    bool DiffInMonths(XDate const& other, int32_t& months) const;
    bool AtOrBeyondBy(XDate const& other, int32_t years, int32_t months, int32_t days) const;

    // Comparison: the null date is earlier than every real date.
    bool operator==(XDate const& other) const { return m_Day == other.m_Day; }
    bool operator!=(XDate const& other) const { return m_Day != other.m_Day; }
    bool operator<(XDate const& other) const { return Compare(other) < 0; }
    bool operator>(XDate const& other) const { return Compare(other) > 0; }
    bool operator<=(XDate const& other) const { return Compare(other) <= 0; }
    bool operator>=(XDate const& other) const { return Compare(other) >= 0; }
    int Compare(XDate const& other) const;
    static int Compare(void const* a, void const* b);
    // On raw day numbers; here the null value sorts after every real date.
    static int CompareRaw(uint32_t a, uint32_t b);

    // Text.
    XString& ToString(XString& out, char const* pattern) const;
    XString& ToString(XString& out, XString const& pattern) const;
    XString ToString(char const* pattern) const;
    XString ToString(XString const& pattern) const;
    bool FromString(char const* pattern, char const* text);
    bool FromStrExt(XDateConverterSettings const& settings, char const* pattern, char const* text);
    XString ToSqlite() const;
    bool FromSqlite(char const* text);

    // Fills the month and day names (the handheld also rereads the locale's
    // date and time formats).
    static bool LoadLocaleNames();

    static XDateConverterSettings DefaultSettings;
    static char MonthNames[12][20];
    static char WeekDayNames[7][20];
    static bool LocaleLoaded;

    // Pattern and text tokens are copied into working buffers of this many
    // characters; a longer token is cut but still consumed whole.
    static constexpr int kTokenMax = 24;

private:
    uint32_t m_Day;
};
