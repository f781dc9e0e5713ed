#pragma once
// The toolkit's small text utilities: bounded formatting, null-safe texts,
// date and time texts in the locale's formats, and the conversion of narrow
// (code page) text to UTF-16 for the system calls.
//
// The shared wide buffer: XUIToWide, XUIWindow::FitText, XUIWindow::GetText
// and the native control wrappers convert into one buffer of
// XUIWideBufferUnits UTF-16 units. Each conversion overwrites it, so a
// converted text is used before the next conversion. A conversion never
// writes past the buffer: a longer text is cut to XUIWideBufferUnits - 1
// units and terminated. UI thread only.

#include <cstdint>

#include "wcetypes.h"
#include "xstring.h"

constexpr int32_t XUIWideBufferUnits = 1024;

// The shared buffer itself.
WCHAR* XUIWideBuffer();

// Converts the first n bytes of text (all of it for n < 0, stopping at its
// terminator either way) into the shared buffer, terminated; null text gives
// "". length (optional) receives the units written, without the terminator.
WCHAR* XUIToWide(char const* text, int32_t n = -1, int32_t* length = nullptr);

// printf-style formatting into out, cut to at most maximum characters; out
// is empty when format is null or maximum is 0. Answers out.
XString& XUIPrintF(XString& out, uint32_t maximum, char const* format, ...) __attribute__((format(printf, 3, 4)));

inline char const* XUISafeStr(char const* text)
{
    return text != nullptr ? text : "";
}
inline void XUIAssignSafe(XString& target, char const* text)
{
    target = XUISafeStr(text);
}

// The date (a raw XDate day number) in the locale's long date format, a
// blank, and the time (raw XTime milliseconds) in the locale's time format;
// a part given as 0xFFFFFFFF is left out with its blank; both give "".
XString XUIDateTimeText(uint32_t date, uint32_t time);
// "start to end" with both times in the locale's time format, "?" standing
// for a time given as 0xFFFFFFFF; both unknown give "".
XString XUITimeRangeText(uint32_t start, uint32_t end);
