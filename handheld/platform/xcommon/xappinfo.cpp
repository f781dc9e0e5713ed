// The handheld build of XAppInfo's identity: the static identity fields, the
// build date and id, and the rights notice. The run log and the data folder
// belong to the handheld's log-file build.

#include "xappbuildid.h"
#include "xappinfo.h"

#include <string>

XString XAppInfo::s_name;
XString XAppInfo::s_shortName;
XVersion XAppInfo::s_version;
XDateTime XAppInfo::s_buildDate;
XString XAppInfo::s_productID;
XString XAppInfo::s_copyright;
XFileSpec XAppInfo::s_appDataFolder;
uint32_t XAppInfo::s_appCreator = 0;

namespace {

XString g_buildID;

}  // namespace

XString const& XAppInfoBuildID()
{
    return g_buildID;
}

// The build date from the compiler's date and time ("Jun 16 2011" and
// "08:36:16"), the build id from the short name, then the rights notice.
void XAppInfo::Init(XString const& firstYear)
{
    // The compiler pads a day below 10 with a space ("Dec  7 2026").
    std::string stamp = std::string(__DATE__) + " " + __TIME__;
    for (size_t at; (at = stamp.find("  ")) != std::string::npos;)
        stamp.replace(at, 2, " ");
    s_buildDate.FromString("MMM DD YYYY HH:NN:SS", stamp.c_str());
    g_buildID = "HSL_";
    g_buildID += s_shortName;
    InitCopyright(firstYear);
}

// "Copyright (c) <first year>[-<build year>]. All rights reserved."
void XAppInfo::InitCopyright(XString const& firstYear)
{
    XString buildYear = s_buildDate.ToString(XString("YYYY"));
    s_copyright = "Copyright (c) ";
    s_copyright += firstYear;
    if (buildYear.Length() != 0 && !(buildYear == firstYear)) {
        s_copyright += "-";
        s_copyright += buildYear;
    }
    s_copyright += ". All rights reserved.";
}
