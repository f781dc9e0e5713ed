#pragma once
// XHTTP: the program's only network access, a GET that downloads a URL into
// an existing file and a POST that sends a body, both identified by a user
// agent built from the program's identity. Static functions only.

#include "xfilespec.h"
#include "xstring.h"

class XDateTime;
class XTime;

class XHTTP {
public:
    // "<name> <four-part version> OS: <system family> <extra>".
    static XString BuildAgentString(XString const& extra);

    // Downloads the URL into the destination, which must exist (otherwise an
    // XException is thrown and nothing is fetched). A URL that can't be
    // parsed, a failed transfer or an answer other than 2xx leaves the
    // destination as it was; the file is replaced only by a complete body.
    // The time-out bounds the whole transfer (a null time means none).
    static void Get(XFileSpec const& destination, XString const& url, XDateTime const& ifModifiedSince,
                    XTime const& timeOut);

    // Sends the body to the URL; the answer is read and dropped. Failures are silent.
    static void Post(XString const& url, XString const& body, XTime const& timeOut);
};
