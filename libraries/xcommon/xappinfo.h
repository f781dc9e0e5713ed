#pragma once
// XAppInfo: the running program's identity for the whole process (name,
// short name, product identifier, version, build date, rights notice,
// creator code), its data folder and the base library's application log.
// Everything is static; the application fills the identity at start-up.
// The identity is shared by both builds (xappinfoportable.cpp); the data
// folder and the log are the desktop's (xappinfo.cpp), the handheld's
// xappinfo.cpp adds the build id.

#include <cstdint>

#include "xdatetime.h"
#include "xfilespec.h"
#include "xlogfile.h"
#include "xstring.h"
#include "xversion.h"

class XAppInfo {
public:
    XAppInfo() {}

    // Sets the build date (from the compiler's date and time) and the rights
    // notice from the first year.
    static void Init(XString const& firstYear);
    static void InitCopyright(XString const& firstYear);
    // Finds or creates the data folder: the application-support folder, the
    // parent folder when given, then the short name. The key is not used here.
    static void InitDataFolder(XString const& key, XString const& parent);
    // Starts the application log in "<short name>RunLog.txt" in the folder
    // (below the parent when given) of the application-support folder.
    static void StartLog(XString const& folder, XString const& parent);

    static XString s_name;
    static XString s_shortName;
    static XVersion s_version;
    static XDateTime s_buildDate;
    static XString s_productID;
    static XString s_copyright;
    static XFileSpec s_appDataFolder;
    static XLogFile AppLog;
    static uint32_t s_appCreator;

private:
    // The build date from the compiler's date and time (Init).
    static void InitBuildDate();
};
