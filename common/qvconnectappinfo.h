// QVConnectAppInfo: the connector's identity (name, short name, product ID,
// version) and the places where it keeps its data. Everything is static and
// set once by Initialize, which the controller calls first; the class adds
// to the base library's XAppInfo. Objects of it only reach the statics.
//
// The application-data folder is "Quorvel Daruvaz" in the user's
// application-support folder ($XDG_DATA_HOME, default ~/.local/share); the
// folders inside it are created on demand. The program's folder (marker
// files, "AutoUp", the update service) is the folder of the running
// executable. Every folder operation returns a new spec.
#pragma once

#include <cstdint>

#include "xappinfo.h"
#include "xfilespec.h"
#include "xstring.h"

class QVConnectAppInfo : public XAppInfo {
public:
    QVConnectAppInfo() {}

    // Sets the identity, points both application-data folders at
    // GetOldAppDataPath() (creating it, private to the user, when missing, so
    // that XAppInfo::InitDataFolder keeps it) and records the build date.
    static void Initialize();

    // "Quorvel Daruvaz" in the application-support folder; not created.
    static XFileSpec GetOldAppDataPath();
    // The application-data folder + "LocalDB"; created when missing.
    static XFileSpec GetLocalDBFolder();
    // The application-data folder + "TempDB", where the card update builds
    // the card database; created when missing.
    static XFileSpec GetTempDBFolder();
    // The application-data folder + "DeviceInfo"; created when missing.
    static XFileSpec GetDeviceInfoFolder();
    // The old application-data folder + "Photo Cache"; not created.
    static XFileSpec GetPhotoCacheFolder();
    // The local database folder (created) + "Quorvel.qdat".
    static XFileSpec GetLocalDBSpec();
    // The program's folder + "Quorvel Update Service"; not checked.
    static XFileSpec GetQVServerSpec();

    // The program's folder: the folder of the running executable
    // (XFileSpec::AppPath) unless one was set, as tests do.
    static XFileSpec ProgramFolder();
    static void ProgramFolder(XFileSpec const& folder) { s_programFolder = folder; }

    // The creator version of databases this program writes: 0x10600.
    static uint32_t GetDBCreatorVersion();

    // The maker's web site (scheme and host, no final "/"): the catalogue
    // updates are fetched below it and stored download paths are joined to it.
    static XString const& WebSite() { return s_webSite; }
    static void WebSite(XString const& address);

    // The application-data folder of earlier versions; the same folder as
    // XAppInfo::s_appDataFolder once Initialize ran.
    static XFileSpec s_oldAppDataFolder;

private:
    static XString s_webSite;
    static XFileSpec s_programFolder;
};
