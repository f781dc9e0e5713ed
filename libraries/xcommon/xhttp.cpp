/*
 * Builds the user agent text and hands downloads and posts to the XHttp client functions. Get and
 * Post both send the agent with no extra text; Get also checks the URL and then the destination
 * before any transfer starts.
 */
#include "xhttp.h"

#include <cerrno>
#include <string>

#include "xappinfo.h"
#include "xexception.h"
#include "xhttpclient.h"
#include "xsystem.h"
#include "xtime.h"

namespace {

// A null time becomes 0, which stands for no limit.
unsigned long TimeOutMs(XTime const& timeOut) { return timeOut.IsNull() ? 0 : timeOut.Raw(); }

}  // namespace

XString XHTTP::BuildAgentString(XString const& extra) {
    XString agent(XAppInfo::s_name);
    agent += " ";
    agent += XAppInfo::s_version.ToString(4);
    agent += " OS: ";
    agent += XSystem::OSTypeName();
    agent += " ";
    agent += extra;
    return agent;
}

void XHTTP::Get(XFileSpec const& destination, XString const& url, XDateTime const&, XTime const& timeOut) {
    // The if-modified-since stamp callers pass is a file change stamp, not a
    // calendar time, so it is not sent.
    std::string agent = BuildAgentString(XString()).Get();
    if (!XHttpURLParses(url.Get())) return;
    // A path without a file name, such as a folder's, is refused like a missing file.
    if (destination.FileName() == nullptr || !destination.Exists())
        XException::ThrowFHelper(ENOENT, "ToFSRef:FSPathMakeRef error %s", destination.Path());
    XHttpGetToFile(url.Get(), destination.Path(), agent, TimeOutMs(timeOut));
}

void XHTTP::Post(XString const& url, XString const& body, XTime const& timeOut) {
    std::string response;
    XHttpPostBody(url.Get(), std::string(body.Get(), body.Length()), BuildAgentString(XString()).Get(),
                  TimeOutMs(timeOut), response);
}
