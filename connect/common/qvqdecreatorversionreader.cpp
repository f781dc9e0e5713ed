#include "qvqdecreatorversionreader.h"

#include <cstring>

#include "qvproduct.h"
#include "qvsis.h"
#include "xappinfo.h"
#include "xfileiterate.h"
#include "xtextfile.h"

namespace {

// Lines looked at: reading stops once this many line ends have been passed.
uint32_t const kLinesLooked = 200;
char const* const kImportMask = "*.QDE";

// The older export tools that name themselves in an exportsource pragma, in
// the order they are tried; the name is looked for, in lower case, anywhere
// in the pragma's word.
void ReadExportSource(XString const& word, XString& id, XVersion& version)
{
    if (word.StrStr("sasixp") != nullptr) {
        id = "SASIXP";
        // The text after the six letters picks the version: "sasixp901" leaves "901" and gives
        // 9.0.1, while a bare "sasixp" or another ending such as "_new" gives 9.1.
        XString const rest = word.Length() > 6 ? word.FromPosToEnd(6) : XString();
        if (rest == "900")
            version = XVersion("9.0");
        else if (rest == "901")
            version = XVersion("9.0.1");
        else if (rest == "902")
            version = XVersion("9.0.2");
        else
            version = XVersion("9.1");
    } else if (word.StrStr("qvwinschool0100") != nullptr) {
        id = "WINSCH";
        version = XVersion("1.0.2");
    }
}

}  // namespace

bool QVQDECreatorVersionReader::ReadFromFile(XFileSpec const& file, XString& id, XVersion& version)
{
    id = XString();
    version = XVersion();
    if (!file.Exists())
        return false;
    if (file.Locked()) {
        XAppInfo::AppLog.WarningF("Could not check SIS version, file locked: %s", file.Path());
        return false;
    }
    XTextFile text(0, XString("\""), XString("\""), XString(), XTextFile::kPlatformNone);
    text.OpenRead(file);
    bool found = false;
    char endedBy = 0;
    XString word;
    while (version == XVersion() && text.LineCount() < kLinesLooked && !text.IsEOF()) {
        text.GetNextWordLC(word, endedBy, 0, " ");
        if (word == "#pragma") {
            text.GetNextWordLC(word, endedBy, 0, " ");
            if (word == "exportsource") {
                text.GetNextWordLC(word, endedBy, 0, " ");
                ReadExportSource(word, id, version);
                found = true;
            } else if (word == "creator") {
                text.GetNextWordUC(id, endedBy, 0, " ");
                text.GetNextWordUC(word, endedBy, 0, " ");
                version = XVersion(word.Get());
                found = true;
            }
        }
        text.SkipToNextLine();
    }
    text.Close();
    return found;
}

bool QVQDECreatorVersionReader::GetQDESISAndVersion(XFileSpec const& folder, XVector* list, QVSIS*& sis,
                                                    XVersion& version)
{
    version = XVersion();
    XFileIterate files(folder, XString(kImportMask), 0);
    XFileSpec entry;
    XString id;
    for (bool more = files.First(entry, nullptr); more; more = files.Next(entry, nullptr)) {
        if (entry.IsFolder() || !ReadFromFile(entry, id, version))
            continue;
        // The first file that names a creator settles the result, even when the list lacks its
        // SIS. sis is assigned nowhere else, so it keeps the caller's value when no file names
        // one.
        sis = list != nullptr ? static_cast<QVSIS*>(QVProduct::FindByID(*list, id)) : nullptr;
        return sis != nullptr;
    }
    return false;
}

bool QVQDECreatorVersionReader::ReadFromFolder(XFileSpec const& folder, XString& id, XVersion& version)
{
    id = XString();
    version = XVersion();
    bool found = false;
    XFileIterate files(folder, XString(kImportMask), 0);
    XFileSpec entry;
    XString fileID;
    XVersion fileVersion;
    for (bool more = files.First(entry, nullptr); more; more = files.Next(entry, nullptr)) {
        if (entry.IsFolder() || !entry.HasExt("QDE") || !ReadFromFile(entry, fileID, fileVersion))
            continue;
        found = true;
        if (fileVersion > version) {
            version = fileVersion;
            id = fileID;
        }
    }
    return found;
}
