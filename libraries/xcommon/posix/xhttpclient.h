#pragma once
// HTTP GET into a file and HTTP POST over libcurl. Only http and https URLs
// are fetched (also across redirects). Plain C++ types; the callers own
// everything they pass and get back.

#include <string>

enum XHttpOutcome {
  kXHttpBadURL = -1,   // the URL could not be parsed; nothing was sent
  kXHttpDone = 0,      // a complete answer with a 2xx status arrived
  kXHttpFailed = 1     // the transfer failed, timed out or the status was not 2xx
};

struct XHttpResult {
  XHttpOutcome outcome = kXHttpFailed;
  long status = 0;          // the HTTP status of the last answer, 0 when none arrived
  std::string error;        // a readable reason when the outcome is not kXHttpDone
};

// Whether the text is an http or https URL that the client can send.
bool XHttpURLParses(std::string const& url);

// Downloads the URL into a temporary file beside the destination and renames
// it over the destination only when the whole body of a 2xx answer arrived;
// otherwise the destination is left untouched and the temporary file removed.
// A time-out of 0 means none; otherwise it bounds the whole transfer.
XHttpResult XHttpGetToFile(std::string const& url, std::string const& destination,
                           std::string const& agent, unsigned long timeoutMs);

// Sends the body with POST and collects the answer's body into the response.
XHttpResult XHttpPostBody(std::string const& url, std::string const& body, std::string const& agent,
                          unsigned long timeoutMs, std::string& response);
