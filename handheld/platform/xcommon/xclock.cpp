// The handheld build's clock: ticks and the local date and time come from the
// device, each call reading the local time once.

#include "wcekernel.h"
#include "xdate.h"
#include "xdatetime.h"
#include "xtime.h"
#include "xutil.h"

namespace {

XDateTime FromSystemTime(SYSTEMTIME const& t)
{
    XDate date;
    date.FromYMD(t.wYear, t.wMonth, t.wDay);
    return XDateTime(date, XTime((uint32_t(t.wHour) * 3600u + t.wMinute * 60u + t.wSecond) * 1000u +
                                 t.wMilliseconds));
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
