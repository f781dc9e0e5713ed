// The handheld's currency style: the device formats the amount for the
// user's default locale.

#include "wcekernel.h"
#include "xcurrency.h"
#include "xexception.h"

namespace {

// The formatted text holds at most this many characters.
constexpr int kMaxFormatted = 259;

}  // namespace

XString XCurrency::Localize(XString const& text)
{
    XString result;
    WCHAR value[64];
    if (text.Length() >= sizeof value / sizeof value[0])
        return result;
    try {
        text.WinToWChar(value, sizeof value / sizeof value[0]);
    } catch (XException const&) {
        return result;
    }
    WCHAR formatted[kMaxFormatted + 1];
    if (GetCurrencyFormat(LOCALE_USER_DEFAULT, 0, value, nullptr, formatted, kMaxFormatted + 1) > 0)
        result.WCharToWin(formatted);
    return result;
}
