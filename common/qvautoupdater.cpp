/*
 * Loads a catalogue file into a list, trying several sources in turn: a newer download from the
 * web site, the local copy, a backup if there is no local copy, and last the copy shipped in the
 * program folder. The other sources are put at the local path, and the loader reads only that
 * path. A download replaces the local copy only if it has the root element expected for its name.
 * An XException from a download or a copy is logged and passed over.
 */
#include "qvautoupdater.h"

#include "qvconnectappinfo.h"
#include "xappinfo.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xhttp.h"
#include "xposixfiles.h"
#include "xtime.h"
#include "xurl.h"
#include "xxmlfile.h"

namespace {

uint32_t const kTimeOutMs = 2000;

// The catalogue files and the root element each must have.
struct Catalogue {
    char const* fileName;
    char const* root;
};
Catalogue const kCatalogues[] = {
    {"QVVendor.xml", "QVVendorFile"},
    {"QVSIS.xml", "QVSISFile"},
    {"QVProduct.xml", "QVProductFile"},
};

void Info(char const* text) { XAppInfo::AppLog.Write(ILog::kInfo, text); }

// Whether the file's first element is the root; a file that can't be read is no catalogue.
bool HasRoot(XFileSpec const& file, char const* root) {
    try {
        XXMLFile xml;
        bool const found = xml.ReadFile(file, XString(root));
        xml.EndFileRead();
        return found;
    } catch (XException const&) {
        return false;
    }
}

// Fetches the catalogue into a temporary file beside the local copy and puts
// it in the copy's place when it is a catalogue of that name. The download
// asks only for a file newer than the local copy, which must exist.
bool Download(XFileSpec const& localFile, XString const& fileName) {
    // A name outside the catalogue table gives an empty root, and then the download is dropped
    // whatever it holds.
    char const* root = QVAutoUpdater::RootFor(fileName);
    XURL url(QVConnectAppInfo::WebSite() + "/autoupdate/" + fileName);
    XAppInfo::AppLog.WriteF(ILog::kInfo, "Looking for %s", url.Get());
    // The copy's date limits the request below, so without a copy there is nothing to compare
    // with. Load catches this and goes on to the backup.
    if (!localFile.Exists())
        XException::ThrowFHelper(0, "No local copy to update: %s", localFile.Path());

    XFileSpec temporary(localFile);
    // Only the name changes, for example to QVSIS.xml.download. The file stays in the local copy's
    // folder, so a rename is enough to put it in place.
    temporary.FileName(fileName + ".download");
    temporary.Delete();
    temporary.Create();
    bool replaced = false;
    try {
        XHTTP::Get(temporary, url, localFile.Modified(), XTime(kTimeOutMs));
        // The file was created empty, so size 0 means that the request brought no content.
        if (root[0] != 0 && temporary.FileSize() != 0 && HasRoot(temporary, root)) {
            int const err = XPosixFiles::Rename(temporary.Path(), localFile.Path());
            if (err != 0) XException::ThrowFHelper(err, "Could not replace %s", localFile.Path());
            // The rename has used up the temporary name, so the cleanup below is skipped.
            replaced = true;
        }
    } catch (...) {
        temporary.Delete();
        throw;
    }
    if (!replaced) temporary.Delete();
    return replaced;
}

}  // namespace

// Gives "QVSISFile" for "QVSIS.xml". Other names give an empty string rather than null, as
// Download reads the first character.
char const* QVAutoUpdater::RootFor(XString const& fileName) {
    for (Catalogue const& catalogue : kCatalogues)
        if (fileName == catalogue.fileName) return catalogue.root;
    return "";
}

void QVAutoUpdater::Load(XVector& list, Loader loader, XString const& fileName, XFileSpec const& localFolder,
                         XFileSpec const& backupFolder, bool autoUpdate) {
    XAppInfo::AppLog.WriteF(ILog::kInfo, "Getting localFolder: %s", localFolder.Path());
    XFileSpec localFile(localFolder);
    localFile.FileName(fileName);
    XAppInfo::AppLog.WriteF(ILog::kInfo, "Adding filename: %s", fileName.Get());

    if (autoUpdate) {
        try {
            Info("Searching Internet...");
            if (Download(localFile, fileName))
                Info("Found Internet File!");
            else
                Info("No usable Internet file.  We'll ignore!");
        } catch (XException const&) {
            Info("Could not contact website.  We'll ignore!");
        }
    }

    // Existence alone decides here: a local copy that is present but fails to load doesn't lead to
    // the backup, only to the shipped copy further down if the list is still empty.
    if (localFile.Exists()) {
        try {
            XAppInfo::AppLog.WriteF(ILog::kInfo, "File Exists : %s", localFile.Path());
            XAppInfo::AppLog.WriteF(ILog::kInfo, "Load from file: %s", fileName.Get());
            loader(list, localFile);
            Info("Load From File Finished");
        } catch (XException const&) {
            Info("Could not load file.  We'll ignore!");
        }
    } else if (backupFolder.Exists()) {
        Info("Looking in Backup Folder...");
        XFileSpec backup(backupFolder);
        backup.FileName(fileName);
        if (backup.Exists()) {
            Info("Backup exists... so we will copy.");
            try {
                // The loader reads the local path, so the backup is copied there first. The copy
                // also gives the next download a date to compare with.
                backup.CopyTo(localFile);
                Info("Copied backup");
            } catch (XException const&) {
                Info("Copy Failed.  So we will ignore");
            }
            loader(list, localFile);
            Info("Loaded backup copy");
        }
    }

    // The test is on the list, not on the steps above, so a local file that loaded without adding
    // an entry gets here too, while a list passed in with entries skips the shipped copy.
    if (list.Count() == 0) {
        Info("Copy from autoup folder instead");
        XFileSpec shipped = QVConnectAppInfo::ProgramFolder();
        Info("Put AppPath");
        shipped.AppendFolder("AutoUp");
        Info("Added Autoup");
        shipped.FileName(fileName);
        XAppInfo::AppLog.WriteF(ILog::kInfo, "Changed filename to %s", shipped.Path());
        if (shipped.Exists()) {
            Info("Found autoup file");
            try {
                shipped.CopyTo(localFile);
                Info("Copied autoup file");
            } catch (XException const&) {
                Info("Copy Failed.  We will ignore.");
            }
            loader(list, localFile);
            Info("Loaded autoup");
        }
    }

    Info("AutoUpdater Load Finished");
}
