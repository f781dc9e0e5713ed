// The handheld build's clock and locale: ticks and the local date and time
// come from the device, each call reading the local time once; dates and
// times convert to and from the system's SYSTEMTIME; the month and day names
// and the date and time formats come from the user's locale.

#include "wcekernel.h"
#include "xdate.h"
#include "xdatetime.h"
#include "xstring.h"
#include "xtime.h"
#include "xutil.h"

namespace {

// The locale's formats as narrow text (empty when the locale lacks one).
constexpr uint32_t kFormatSize = 80;
char g_shortDateFormat[kFormatSize];
char g_longDateFormat[kFormatSize];
char g_timeMask[kFormatSize];

// Copies a locale item into target (cut to size - 1 bytes); empty when the
// query fails.
void LocaleText(LCTYPE item, char* target, uint32_t size)
{
    WCHAR text[MAX_PATH + 1];
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, item, text, MAX_PATH + 1) == 0)
        text[0] = 0;
    XWCharToStr(target, size, text);
}

// The time pattern of a locale time format: "m" becomes "n" and "t" "a", and
// a single leading hour letter is doubled ("h:mm:ss tt" → "hh:nn:ss aa",
// "H:mm:ss" → "HH:nn:ss"), since the pattern language reads only a doubled
// hour letter.
void MakeTimeMask(char* format)
{
    for (char* p = format; *p != 0; ++p) {
        if (*p == 'm')
            *p = 'n';
        else if (*p == 't')
            *p = 'a';
    }
    char first = format[0];
    if ((first == 'h' || first == 'H') && format[1] != first) {
        size_t n = 0;
        while (format[n] != 0)
            ++n;
        if (n + 1 < kFormatSize) {
            for (size_t i = n + 1; i > 0; --i)
                format[i] = format[i - 1];
        }
    }
}

XDateTime FromSystemTime(SYSTEMTIME const& t)
{
    XDateTime result;
    result.FromTimeTMStruct(&t);
    return result;
}

XDateTime LocalNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return FromSystemTime(now);
}

}  // namespace

uint32_t XTickCount()
{
    return GetTickCount();
}

XDate XDate::Today()
{
    return LocalNow().Date();
}

XTime XTime::Now()
{
    return LocalNow().Time();
}

XDateTime XDateTime::Now()
{
    return LocalNow();
}

// ---------------------------------------------------------------------------
// SYSTEMTIME

XDate& XDate::FromTimeTMStruct(void const* p)
{
    SYSTEMTIME const* t = static_cast<SYSTEMTIME const*>(p);
    return FromYMD(t->wYear, t->wMonth, t->wDay);
}

void XDate::ToTimeTMStruct(void* p) const
{
    ToTimeTMStruct(p, false);
}

void XDate::ToTimeTMStruct(void* p, bool zeroTime) const
{
    SYSTEMTIME* t = static_cast<SYSTEMTIME*>(p);
    int32_t y, m, d;
    ToYMD(y, m, d);
    t->wYear = WORD(y);
    t->wMonth = WORD(m);
    t->wDay = WORD(d);
    // ToDayOfWeek counts from Monday = 0; the structure from Sunday = 0.
    int32_t weekday = ToDayOfWeek();
    t->wDayOfWeek = WORD(weekday == 6 ? 0 : weekday + 1);
    if (zeroTime)
        t->wHour = t->wMinute = t->wSecond = t->wMilliseconds = 0;
}

XTime& XTime::FromTimeTMStruct(void const* p)
{
    SYSTEMTIME const* t = static_cast<SYSTEMTIME const*>(p);
    return FromHMSMS(t->wHour, t->wMinute, t->wSecond, t->wMilliseconds);
}

void XTime::ToTimeTMStruct(void* p) const
{
    SYSTEMTIME* t = static_cast<SYSTEMTIME*>(p);
    int32_t h, m, s, ms;
    ToHMSMS(h, m, s, ms);
    t->wHour = WORD(h);
    t->wMinute = WORD(m);
    t->wSecond = WORD(s);
    t->wMilliseconds = WORD(ms);
}

// ---------------------------------------------------------------------------
// Locale

bool XDate::LoadLocaleNames()
{
    for (LCTYPE i = 0; i < 12; ++i)
        LocaleText(LOCALE_SMONTHNAME1 + i, MonthNames[i], sizeof MonthNames[i]);
    for (LCTYPE i = 0; i < 7; ++i)
        LocaleText(LOCALE_SDAYNAME1 + i, WeekDayNames[i], sizeof WeekDayNames[i]);
    LocaleText(LOCALE_SSHORTDATE, g_shortDateFormat, kFormatSize);
    LocaleText(LOCALE_SLONGDATE, g_longDateFormat, kFormatSize);
    LocaleText(LOCALE_STIMEFORMAT, g_timeMask, kFormatSize);
    MakeTimeMask(g_timeMask);
    return true;
}

char const* XDate::SystemFormat(bool shortForm)
{
    return shortForm ? g_shortDateFormat : g_longDateFormat;
}

char const* XTime::SystemFormat()
{
    return g_timeMask;
}
