// The handheld build's part of XAppInfo: the build id. The identity fields,
// the build date and the rights notice are shared with the desktop build
// (libraries/xcommon/xappinfoportable.cpp); the run log and the data folder
// belong to the handheld's log-file build.

#include "xappbuildid.h"
#include "xappinfo.h"

namespace {

XString g_buildID;

}  // namespace

XString const& XAppInfoBuildID()
{
    return g_buildID;
}

// The build date, the build id from the short name, then the rights notice.
void XAppInfo::Init(XString const& firstYear)
{
    InitBuildDate();
    g_buildID = "HSL_";
    g_buildID += s_shortName;
    InitCopyright(firstYear);
}
