/*
 * Lists a folder's files in two XML manifests, written into that same folder. Create gathers the
 * entries, the time and the version texts once and passes them to both writers, so the two files
 * agree. One is built through XXMLFile with nested elements, the other as plain text with
 * attributes; only the first carries the sync message.
 */
#include "qvmanifest.h"

#include <cstring>
#include <string>
#include <vector>

#include "xappinfo.h"
#include "xdatetime.h"
#include "xfile.h"
#include "xfileiterate.h"
#include "xxmlfile.h"

// Both names serve twice, for writing the files and for leaving them out of the listing, so a
// rename here keeps the two in step.
char const* const QVManifest::kQVManifestName = "qvmanifest.xml";
char const* const QVManifest::kManifestName = "manifest.xml";

namespace {

struct Entry {
    // Holds its own copy of the name, because the spec it came from is overwritten by the next
    // step of the listing.
    std::string name;
    XString size;
};

// The files directly in the folder, in listing order, without the
// manifests of an earlier run.
std::vector<Entry> ListFiles(XFileSpec const& folder)
{
    std::vector<Entry> entries;
    XFileIterate files(folder, XString("*.*"), 0);
    XFileSpec file;
    for (bool more = files.First(file, nullptr); more; more = files.Next(file, nullptr)) {
        // The pattern can match folders as well, and an entry needs a file size.
        if (file.IsFolder())
            continue;
        char const* name = file.FileName();
        if (std::strcmp(name, QVManifest::kQVManifestName) == 0 || std::strcmp(name, QVManifest::kManifestName) == 0)
            continue;
        entries.push_back(Entry{name, XString(static_cast<long long>(file.FileSize()))});
    }
    return entries;
}

void WriteQVManifest(XFileSpec const& file, std::vector<Entry> const& entries, XString const& dbVersion,
                     XString const& appVersion, XString const& message, XString const& created)
{
    XString const root("qvmanifest");
    XXMLFile xml;
    xml.WriteFile(file, root, false);
    xml.WriteSimpleElement(XString("dbversion"), dbVersion);
    xml.WriteSimpleElement(XString("minimumclientversion"), appVersion);
    xml.WriteSimpleElement(XString("syncmessage"), message);
    xml.WriteSimpleElement(XString("created"), created);
    for (Entry const& entry : entries) {
        XString const name(entry.name.c_str());
        xml.WriteElementStart(XString("dbfile"));
        xml.WriteElementString(XString());
        // Source and destination are the same name without a path, as the listing covers only
        // files directly in the folder.
        xml.WriteSimpleElement(XString("source"), name);
        xml.WriteSimpleElement(XString("destination"), name);
        xml.WriteSimpleElement(XString("size"), entry.size);
        xml.WriteElementEnd(XString("dbfile"));
    }
    xml.EndFileWrite(root);
}

void WriteManifest(XFileSpec const& file, std::vector<Entry> const& entries, XString const& dbVersion,
                   XString const& appVersion, XString const& created)
{
    XFile out;
    out.Open(file, XFile::kWrite);
    out.WriteString("<?xml version=\"1.0\"?>\n");
    out.WriteString(XString("<dataset version=\"") + dbVersion + XString("\" created=\"") + created +
                    XString("\" client=\"") + appVersion + XString("\">\n"));
    for (Entry const& entry : entries) {
        out.WriteString("\t<file href=\"");
        out.WriteString(entry.name.c_str());
        out.WriteString("\" size=\"");
        out.WriteString(entry.size);
        out.WriteString("\" />\n");
    }
    out.WriteString("</dataset>\n");
    out.Close();
}

}  // namespace

void QVManifest::Create(XFileSpec const& folder, XString const& syncMessage, XVersion const& dbVersion)
{
    // Listed before either manifest is opened, so a half-written one can't show up with a passing
    // size.
    std::vector<Entry> const entries = ListFiles(folder);
    // Taken once, so both manifests carry the same time even if the clock moves on between the
    // writes.
    XString const created = XDateTime::Now().ToSqlite();
    XString const db = dbVersion.ToString(4);
    XString const app = XAppInfo::s_version.ToString(4);

    XFileSpec file(folder);
    file.FileName(kQVManifestName);
    WriteQVManifest(file, entries, db, app, syncMessage, created);
    // Replaces only the name part; the folder set above stays.
    file.FileName(kManifestName);
    WriteManifest(file, entries, db, app, created);
}
