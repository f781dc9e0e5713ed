#include "xappinfo.h"

#include <string>

// Created in this order at start-up.
XString XAppInfo::s_name;
XString XAppInfo::s_shortName;
XVersion XAppInfo::s_version;
XDateTime XAppInfo::s_buildDate;
XString XAppInfo::s_productID;
XString XAppInfo::s_copyright;
XFileSpec XAppInfo::s_appDataFolder;
XLogFile XAppInfo::AppLog(4, 9);
uint32_t XAppInfo::s_appCreator = 0;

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
    // The compiler pads a day below 10 with a space ("Dec  7 2026").
    std::string stamp = std::string(__DATE__) + " " + __TIME__;
    for (size_t at; (at = stamp.find("  ")) != std::string::npos;) stamp.replace(at, 2, " ");
    s_buildDate.FromString("MMM DD YYYY HH:NN:SS", stamp.c_str());
    InitCopyright(firstYear);
}

void XAppInfo::InitCopyright(XString const& firstYear) {
    XString buildYear = s_buildDate.ToString(XString("YYYY"));
    s_copyright = "Copyright (c) ";
    s_copyright += firstYear;
    if (buildYear.Length() != 0 && !(buildYear == firstYear)) {
        s_copyright += "-";
        s_copyright += buildYear;
    }
    s_copyright += ". All rights reserved.";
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
