// Dialer: dialling a contact's number on a device with a phone. A number is
// rewritten by the user's dialling rules (prefix, default area code,
// extension, suffix) and handed to the phone library, "cellcore.dll".
//
// Failures are returned as texts (static, never freed), never thrown; none
// (null) means success. Whether the device can dial is looked up once per
// device start and kept.
#pragma once

#include "xstring.h"

class Dialer {
public:
    // Null when the device can dial, else "This device has no CellCore.dll."
    // or "No tapiRequestMakeCall function.". Computed at the first call after
    // a device start; later changes to the device change no answer.
    static char const* CheckAvailable();

    // Splits a stored number into area code, local number and extension,
    // each trimmed: the area code is the three characters before the first
    // ')' (empty when fewer precede it), the extension what follows the first
    // lower-case 'x', the local number what lies between with every '-'
    // removed.
    static void SplitNumber(XString const& number, XString& area, XString& local, XString& extension);

    // prefix, the number's area code (else areaCode), the local number, then
    // extensionText and the extension when dialExtension is set and the
    // number has one, then suffix. Nothing else is added or removed.
    static XString ApplyRules(XString const& number, XString const& prefix, XString const& areaCode,
                              XString const& extensionText, bool dialExtension, XString const& suffix);

    // Asks the phone to call number. The name is accepted and not used. A
    // number longer than 259 characters is not dialled ("Invalid address
    // specified."): cut to fit, it would call another number.
    static char const* MakeCall(XString const& number, XString const& name);
};
