/*
 * Rewrites stored phone numbers by dialling rules and passes numbers to the phone library,
 * reporting failures as static texts. ApplyRules builds on SplitNumber, while MakeCall dials what
 * it is given, so a caller who wants the rules must apply them first. CheckAvailable and MakeCall
 * share FindMakeCall and free the library after use. Only the answer is kept between calls, in
 * file-level variables without a lock.
 */
#include "dialer.h"

#include "wce.h"
#include "xexception.h"

namespace {

char const kNoLibrary[] = "This device has no CellCore.dll.";
char const kNoFunction[] = "No tapiRequestMakeCall function.";
char const kInvalidAddress[] = "Invalid address specified.";

// The number's buffer holds 260 units with the terminator.
constexpr uint32_t kNumberUnits = 260;

// The kept answer and the device start it belongs to.
bool g_checked = false;
// Compared with WCEDevice::StartCount(), so an answer from an earlier device start is not reused.
uint32_t g_checkedStart = 0;
char const* g_unavailable = nullptr;

// Loads the phone library and finds its call routine; null with the failure
// text when either is missing.
TapiRequestMakeCallProc FindMakeCall(HMODULE& library, char const*& failure)
{
    // The handle is handed out even when the routine is missing, so the caller must free it
    // whenever it is not null, and not before the last use of the routine.
    library = LoadLibrary(u"cellcore.dll");
    if (library == nullptr) {
        failure = kNoLibrary;
        return nullptr;
    }
    auto makeCall = reinterpret_cast<TapiRequestMakeCallProc>(GetProcAddress(library, u"tapiRequestMakeCallW"));
    if (makeCall == nullptr)
        failure = kNoFunction;
    // On success failure is left untouched; both callers set it to null beforehand.
    return makeCall;
}

char const* CallResultText(LONG result)
{
    // Zero alone is success. Values without a case, positive ones included, become "Unknown
    // error."
    switch (result) {
    case 0:
        return nullptr;
    case TAPIERR_NOREQUESTRECIPIENT:
        return "No recipient specified for this call.";
    case TAPIERR_REQUESTQUEUEFULL:
        return "Call queue is full.";
    case TAPIERR_INVALDESTADDRESS:
        return kInvalidAddress;
    case TAPIERR_REQUESTFAILED:
        return "Request failed.";
    case TAPIERR_REQUESTCANCELLED:
        return "Request cancelled.";
    case TAPIERR_INVALPOINTER:
        return "Invalid pointer.";
    default:
        return "Unknown error.";
    }
}

}  // namespace

char const* Dialer::CheckAvailable()
{
    uint32_t start = WCEDevice::StartCount();
    if (!g_checked || g_checkedStart != start) {
        HMODULE library = nullptr;
        char const* failure = nullptr;
        FindMakeCall(library, failure);
        if (library != nullptr)
            FreeLibrary(library);
        g_unavailable = failure;
        g_checkedStart = start;
        g_checked = true;
    }
    return g_unavailable;
}

void Dialer::SplitNumber(XString const& number, XString& area, XString& local, XString& extension)
{
    uint32_t const length = number.Length();
    // A position below length counts as found. In "(123) 456-7890 x2222" the ')' is at 4 and the
    // 'x' at 15: the area is characters 1 to 3, and the local part runs from 5 up to 15, giving
    // "4567890".
    uint32_t const paren = number.CharPos(')');
    uint32_t localStart = 0;
    area = "";
    if (paren < length) {
        if (paren >= 3)
            area = number.FromPosToPos(paren - 3, paren);
        area.Trim();
        // Moves past the ')' even when the area was too short, so "(1) 555-1234" loses its "(1)"
        // and keeps "5551234".
        localStart = paren + 1;
    }
    uint32_t const x = number.CharPos('x');
    uint32_t localEnd = length;
    extension = "";
    if (x < length) {
        extension = number.FromPosToEnd(x + 1);
        extension.Trim();
        localEnd = x;
    }
    // An 'x' at the start or before the ')' puts the end at or below the start; the local number
    // is then empty.
    local = localEnd > localStart ? number.FromPosToPos(localStart, localEnd) : XString();
    local.RemoveChars("-");
    local.Trim();
}

XString Dialer::ApplyRules(XString const& number, XString const& prefix, XString const& areaCode,
                           XString const& extensionText, bool dialExtension, XString const& suffix)
{
    XString area, local, extension;
    SplitNumber(number, area, local, extension);
    XString result = prefix;
    result += area.Length() > 0 ? area : areaCode;
    result += local;
    if (dialExtension && extension.Length() > 0) {
        result += extensionText;
        result += extension;
    }
    result += suffix;
    return result;
}

char const* Dialer::MakeCall(XString const& number, XString const&)
{
    if (char const* failure = CheckAvailable())
        return failure;
    // 259 characters plus the terminator fill the buffer exactly.
    if (number.Length() >= kNumberUnits)
        return kInvalidAddress;
    HMODULE library = nullptr;
    char const* failure = nullptr;
    TapiRequestMakeCallProc makeCall = FindMakeCall(library, failure);
    // Starts as the lookup's failure, so a missing library or routine falls through to the cleanup
    // and is returned there.
    char const* text = failure;
    if (makeCall != nullptr) {
        WCHAR destination[kNumberUnits];
        try {
            // A number that cannot be converted raises XException, which must not leave this
            // function: callers expect a text, and the library still has to be freed.
            number.WinToWChar(destination, kNumberUnits);
            text = CallResultText(makeCall(destination, nullptr, nullptr, nullptr));
        } catch (XException const&) {
            text = kInvalidAddress;
        }
    }
    if (library != nullptr)
        FreeLibrary(library);
    return text;
}
