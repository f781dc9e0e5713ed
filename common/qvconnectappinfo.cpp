/*
 * Sets the program's identity and derives its data paths from two bases: the user's
 * application-data folder and the program's folder. Initialize must run first, because the data
 * getters build on static folders that are filled there. Some getters create their folder as a
 * side effect, while others only compose a path.
 */
#include "qvconnectappinfo.h"

#include <cerrno>
#include <sys/stat.h>

#include "xexception.h"

XFileSpec QVConnectAppInfo::s_oldAppDataFolder;
// The maker's site; an installation points it at the real address.
XString QVConnectAppInfo::s_webSite("https://www.halvern.example");
XFileSpec QVConnectAppInfo::s_programFolder;

namespace {

char const kAppName[] = "Quorvel Daruvaz";

// The application-data folder + name, created when missing.
XFileSpec DataSubFolder(XFileSpec const& base, char const* name) {
    // Works on a copy, so that appending the name does not alter the shared base folder.
    XFileSpec folder(base);
    folder.AppendFolder(name);
    if (!folder.Exists()) folder.Create();
    return folder;
}

// Creates the folder readable by the user alone; its parents as usual.
void CreatePrivateFolder(XFileSpec const& folder) {
    // An existing folder is left as it is, permissions included.
    if (folder.Exists()) return;
    XFileSpec parent(folder);
    if (parent.ParentFolder() && !parent.IsNull() && !parent.Exists()) parent.Create();
    // The mode is given at creation, so the folder is never open to others in between. EEXIST is
    // accepted, because something else may have created the folder since the check above.
    if (mkdir(folder.Path(), 0700) != 0 && errno != EEXIST)
        XException::ThrowFHelper(errno, "Error creating spec: %s", folder.Path());
}

}  // namespace

void QVConnectAppInfo::Initialize() {
    s_version = XVersion("7.6.5.0");
    s_name = kAppName;
    s_shortName = "Daruvaz";
    s_productID = "QVCONMAC";

    // Must precede the two steps below, which use this path.
    s_oldAppDataFolder = GetOldAppDataPath();
    s_appDataFolder = s_oldAppDataFolder;
    // XAppInfo::InitDataFolder keeps an existing folder and would pick
    // another one for a missing folder.
    CreatePrivateFolder(s_appDataFolder);

    Init(XString("2002"));
}

XFileSpec QVConnectAppInfo::GetOldAppDataPath() {
    XFileSpec folder;
    folder.AppDataPath(kAppName);
    return folder;
}

XFileSpec QVConnectAppInfo::GetLocalDBFolder() { return DataSubFolder(s_appDataFolder, "LocalDB"); }

XFileSpec QVConnectAppInfo::GetTempDBFolder() { return DataSubFolder(s_appDataFolder, "TempDB"); }

XFileSpec QVConnectAppInfo::GetDeviceInfoFolder() { return DataSubFolder(s_appDataFolder, "DeviceInfo"); }

XFileSpec QVConnectAppInfo::GetPhotoCacheFolder() {
    XFileSpec folder(s_oldAppDataFolder);
    folder.AppendFolder("Photo Cache");
    return folder;
}

// Asking for the path creates the LocalDB folder, but not the database file.
XFileSpec QVConnectAppInfo::GetLocalDBSpec() {
    XFileSpec file = GetLocalDBFolder();
    file.FileName("Quorvel.qdat");
    return file;
}

XFileSpec QVConnectAppInfo::GetQVServerSpec() {
    XFileSpec file = ProgramFolder();
    file.FileName("Quorvel Update Service");
    return file;
}

XFileSpec QVConnectAppInfo::ProgramFolder() {
    if (!s_programFolder.IsNull()) return s_programFolder;
    XFileSpec folder;
    folder.AppPath();
    return folder;
}

uint32_t QVConnectAppInfo::GetDBCreatorVersion() { return 0x10600; }

void QVConnectAppInfo::WebSite(XString const& address) {
    s_webSite = address;
    // Paths joined to the address begin with "/", as in "/autoupdate/QVSIS.xml", so a final slash
    // here would double it.
    s_webSite.RemoveTrailingChars(XString("/"));
}
