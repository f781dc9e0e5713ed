// The desktop build's part of XAppInfo: the data folder and the application
// log. The identity is in xappinfoportable.cpp.

#include "xappinfo.h"

XLogFile XAppInfo::AppLog(4, 9);

namespace {

// The application-data folder, or the named folder inside it (created when
// missing) when a parent is given.
XFileSpec AppDataParent(XString const& parent) {
    XFileSpec folder;
    if (parent.Length() != 0) {
        folder.AppDataPath(parent.Get());
        if (!folder.Exists()) folder.Create();
    } else {
        folder.AppDataPath();
    }
    return folder;
}

}  // namespace

void XAppInfo::Init(XString const& firstYear) {
    InitBuildDate();
    InitCopyright(firstYear);
}

void XAppInfo::InitDataFolder(XString const&, XString const& parent) {
    AppLog.Write(4, "Loading data folder.");
    if (!s_appDataFolder.Exists()) {
        XFileSpec folder = AppDataParent(parent);
        folder.AppendFolder(s_shortName);
        s_appDataFolder = folder;
    }
    AppLog.WriteF(4, "Loaded App Data Folder: %s", s_appDataFolder.Path());
    if (!s_appDataFolder.Exists()) {
        s_appDataFolder.Create();
        AppLog.Write(4, "Created data folder.");
    }
}

void XAppInfo::StartLog(XString const& folder, XString const& parent) {
    AppLog.LogLevelFromFile();
    if (folder.Length() == 0) return;
    XFileSpec logFolder = AppDataParent(parent);
    logFolder.AppendFolder(folder);
    if (!logFolder.Exists()) logFolder.Create();

    XFileSpec file(logFolder);
    XString name(s_shortName);
    name += "RunLog.txt";
    file.FileName(name);
    AppLog.FinalSpec(file);
    XString title(s_name);
    title += " ";
    title += s_version.ToString(4);
    title += " Last Run Log";
    AppLog.Title(title);
    AppLog.Start();
}
