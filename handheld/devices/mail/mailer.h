// Mailer: sending a message from one of the device's mail accounts through
// its messaging interface: log on, find the account's message store, create
// the message in the store's Drafts folder, set recipient, subject, flags and
// body, submit, log off. Each send is self-contained; a failing step ends it
// with a text that names the step, returned, never thrown to the caller.
#pragma once

#include <cstdint>

#include "xstring.h"

class Mailer {
public:
    // Mail can always be tried: sets the e-mail-available flag and answers
    // true, without a test.
    static bool CheckAvailable();

    // Sends body under subject to the address to from the account whose
    // store bears that name (ASCII case ignored). a and b are accepted and
    // not used. result is "Mail sent OK", or the failing step's text and
    // false; a log-off that fails after the message was submitted gives
    // "Logoff failed: " and the code's text, and false.
    static bool Send(XString const& account, XString const& to, XString const& a, XString const& subject,
                     XString const& body, XString const& b, XString& result);

    // The text of a messaging result inside failure messages ("OK.",
    // "out of memory.", ..., "unknown error result.").
    static char const* AccountText(int32_t code);
};
