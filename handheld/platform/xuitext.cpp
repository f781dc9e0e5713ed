// Text utilities and the shared wide buffer.

#include "xuitext.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "wcekernel.h"
#include "xdate.h"
#include "xtime.h"

namespace {

// Converts narrow text into UTF-16 in one static buffer and builds bounded printf, date and time
// strings. XUIToWide and XUIWideBuffer both hand out a pointer to g_wide, so a second conversion
// changes the text that an earlier pointer shows. The other functions return their results as
// XString values.
WCHAR g_wide[XUIWideBufferUnits];

constexpr uint32_t kUnknown = 0xFFFFFFFFu;

}  // namespace

WCHAR* XUIWideBuffer()
{
    return g_wide;
}

WCHAR* XUIToWide(char const* text, int32_t n, int32_t* length)
{
    int32_t count = 0;
    if (text != nullptr) {
        // One unit stays free for the terminator: n = 4000 or n = -1 gives a limit of 1023, n = 2
        // stays 2.
        int32_t const limit = n < 0 || n > XUIWideBufferUnits - 1 ? XUIWideBufferUnits - 1 : n;
        while (count < limit && text[count] != 0)
            ++count;
        // Every byte of the system code page is one UTF-16 unit.
        if (count > 0 && MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, count, g_wide, count) != count)
            count = 0;
    }
    // Also reached with count 0 after null text or a failed conversion, so the result is
    // terminated on every path.
    g_wide[count] = 0;
    if (length != nullptr)
        *length = count;
    return g_wide;
}

XString& XUIPrintF(XString& out, uint32_t maximum, char const* format, ...)
{
    out = "";
    if (format == nullptr || maximum == 0)
        return out;
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring consumes args, so the second pass needs its own copy.
    va_copy(again, args);
    int const needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed > 0) {
        // For "12345-abc" with maximum 5, needed is 9 and size 5; the 6-byte buffer then holds
        // "12345" and its terminator.
        uint32_t const size = uint32_t(needed) < maximum ? uint32_t(needed) : maximum;
        std::vector<char> buffer(size_t(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        out.Put(buffer.data(), size);
    }
    va_end(again);
    return out;
}

XString XUIDateTimeText(uint32_t date, uint32_t time)
{
    XString text;
    if (date != kUnknown)
        text = XDate(date).ToString(XDate::SystemFormat(false));
    if (time != kUnknown) {
        if (date != kUnknown)
            text += " ";
        text += XTime(time).ToString(XTime::SystemFormat());
    }
    return text;
}

XString XUITimeRangeText(uint32_t start, uint32_t end)
{
    if (start == kUnknown && end == kUnknown)
        return XString();
    XString text = start == kUnknown ? XString("?") : XTime(start).ToString(XTime::SystemFormat());
    text += " to ";
    text += end == kUnknown ? XString("?") : XTime(end).ToString(XTime::SystemFormat());
    return text;
}
