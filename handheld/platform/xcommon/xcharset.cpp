#include "xcharset.h"

#include "wcekernel.h"
#include "xstring.h"

namespace {

// The line goes through a UTF-16 buffer of this many units, terminator
// included.
constexpr uint32_t kLineUnits = 1024;

// The device's code page of a text-encoding number; 0 for one it lacks.
UINT CodePageOf(int encoding)
{
    switch (encoding) {
        case kXCharsetMacRoman: return CP_MACROMAN;
        case kXCharsetWinLatin1: return CP_WINDOWS_LATIN1;
        default: return 0;
    }
}

}  // namespace

std::string XCharsetConvert(std::string const& text, int source, int target)
{
    UINT from = CodePageOf(source);
    UINT to = CodePageOf(target);
    if (source == target || from == 0 || to == 0)
        return text;
    char16_t wide[kLineUnits];
    XString(text.c_str()).WinToWChar(wide, kLineUnits, from);
    char narrow[kLineUnits];
    XWCharToStr(narrow, kLineUnits, wide, -1, to);
    return std::string(narrow);
}
