/*
 * Collects the configurations, card options, logs and importer files of a run into one desktop
 * folder. Execute empties or creates the folder, saves both configuration files from copies
 * without passwords, then starts and publishes the progress and hands the schools one by one to
 * GenerateSchool. That method turns a school's XException into an error file, so one bad school
 * doesn't stop the others. The database and the school list are kept as plain pointers, set anew
 * by Execute, so GenerateSchool relies on Execute having run.
 */
#include "qvdiagnosticfilegenerator.h"

#include <memory>

#include "ilog.h"
#include "qprocesslog.h"
#include "qprocessprogress.h"
#include "qvcardupdateprefs.h"
#include "qvconnectcontroller.h"
#include "qvdiagnosticimport.h"
#include "qvsafefilename.h"
#include "qvschoolconf.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xfile.h"
#include "xfileiterate.h"
#include "xvector.h"

// Static, so a replaced writer serves every generator until the old one is put back.
DiagnosticFileGenerator::ImportFileWriter DiagnosticFileGenerator::s_writeImportFile = QVWriteDiagnosticImportFile;

namespace {

char const kBundleFolderName[] = "Daruvaz Diagnostics";
char const kSchoolsFile[] = "QVConfig.xml";
char const kCardPrefsFile[] = "QVCardPrefs.xml";
char const kSiteConfigFile[] = "Siteig.xml";
char const kErrorFile[] = "Diagnostic_Error.txt";
char const kDiagnosticExtension[] = ".qdi";

XFileSpec FileIn(XFileSpec const& folder, XString const& name)
{
    // Works on a copy, so the caller's folder spec can be used again for the next name.
    XFileSpec file(folder);
    file.FileName(name);
    return file;
}

// Copies the file into the folder under its own name.
void CopyInto(XFileSpec const& file, XFileSpec const& folder)
{
    file.CopyTo(FileIn(folder, XString(file.FileName())));
}

// Publishes the run's progress as the controller's Progress while it lives.
class PublishedProgress {
public:
    explicit PublishedProgress(IProgress* progress) { QVConnectController::Progress = progress; }
    // Stores null, not the pointer found at construction, so two of these must not be nested.
    ~PublishedProgress() { QVConnectController::Progress = nullptr; }
    PublishedProgress(PublishedProgress const&) = delete;
    PublishedProgress& operator=(PublishedProgress const&) = delete;
};

}  // namespace

DiagnosticFileGenerator::DiagnosticFileGenerator() : m_localDB(nullptr), m_schools(nullptr) {}

DiagnosticFileGenerator::~DiagnosticFileGenerator() = default;

XFileSpec DiagnosticFileGenerator::BundleFolder()
{
    XFileSpec folder;
    folder.DesktopPath();
    folder.AppendFolder(kBundleFolderName);
    return folder;
}

bool DiagnosticFileGenerator::Execute(QVLDBDatabase* localDB, XVector* schools, bool qtUI)
{
    m_localDB = localDB;
    m_schools = schools;

    QVCardUpdatePrefs cardPrefs;
    cardPrefs.LoadFromFile(FileIn(XAppInfo::s_appDataFolder, XString(kCardPrefsFile)));

    XFileSpec bundle = BundleFolder();
    // Emptied rather than reused as it is, since a school unchecked after the last run would
    // otherwise leave its old folder in the bundle.
    if (bundle.Exists())
        bundle.DeleteFolderContents();
    else
        bundle.Create();

    // No password leaves the machine with the bundle; the configurations in
    // use keep theirs.
    {
        XVector copies(5);
        // Frees the copies also when SaveToFile throws. It is declared after the list, so it is
        // destroyed first, while the list still exists.
        struct Owner {
            XVector& list;
            ~Owner() { QVSchoolConf::DeleteAll(list); }
        } owner{copies};
        for (uint32_t i = 0; i < schools->Count(); ++i) {
            QVSchoolConf* copy = new QVSchoolConf(*static_cast<QVSchoolConf const*>(schools->Get(i)));
            // Appended before the password is cleared, so the owner already frees the copy if a
            // later step throws.
            copies.Append(copy);
            copy->SISPassword = XString();
        }
        QVSchoolConf::SaveToFile(copies, FileIn(bundle, XString(kSchoolsFile)));
    }
    QVCardUpdatePrefs withoutPassword(cardPrefs);
    withoutPassword.Password = XString();
    withoutPassword.SaveToFile(FileIn(bundle, XString(kCardPrefsFile)));

    // Declared before the publisher, so it is destroyed after it: Progress is null again before
    // the object it pointed to is gone, also when an exception unwinds.
    QProcessDualProgress progress;
    progress.QtUI(qtUI);
    progress.SetLog(QVConnectController::AppLog);
    progress.Start("Diagnostics");
    // Published once started: starting clears a cancel request.
    PublishedProgress published(&progress);
    progress.TotalText("Generating diagnostic information...");
    progress.CancelMsg("User cancelled generation.");
    // Unchecked schools count too, since the loop steps once for each entry: with two schools and
    // one checked, the size is 2 and the bar still reaches it.
    progress.TotalSize(schools->Count());
    for (uint32_t i = 0; i < schools->Count(); ++i) {
        GenerateSchool(progress, cardPrefs, bundle, static_cast<QVSchoolConf*>(schools->Get(i)));
        progress.IncTotal(1);
    }
    progress.Finish(true);
    return true;
}

void DiagnosticFileGenerator::GenerateSchool(XProgress& progress, QVCardUpdatePrefs const& cardPrefs,
                                             XFileSpec const& bundle, QVSchoolConf* school)
{
    if (!school->Import)
        return;
    // The one converted name serves both the folder and the .qdi file, so the two match.
    XString const name = QVSafeFileName(school->SiteName);
    XFileSpec schoolFolder(bundle);
    schoolFolder.AppendFolder(name);
    // Outside the try on purpose: without the folder there is no place for the error file, so this
    // failure ends the run.
    schoolFolder.Create();
    try {
        if (school->SISImportFolder.Exists())
            CopyImportLogs(school->SISImportFolder, schoolFolder);
        XFileSpec const file = FileIn(schoolFolder, name + XString(kDiagnosticExtension));
        s_writeImportFile(&cardPrefs, m_schools, m_localDB, &progress, file, school);
    } catch (XException const& e) {
        // A cancel raised inside the writer is caught here too and recorded with its code; the
        // next progress step in Execute then raises it again and ends the run.
        XString text(e.what());
        text += " : ";
        text += XString(static_cast<int32_t>(e.Code()));
        XFile out;
        out.Open(FileIn(schoolFolder, XString(kErrorFile)), XFile::kWrite);
        out.WriteString(text);
        out.Close();
        QVConnectController::AppLog->Write(ILog::kError, text.Get());
    }
}

void DiagnosticFileGenerator::CopyImportLogs(XFileSpec const& importFolder, XFileSpec const& schoolFolder)
{
    XFileSpec const siteConfig = FileIn(importFolder, XString(kSiteConfigFile));
    if (siteConfig.Exists())
        CopyInto(siteConfig, schoolFolder);

    XFileIterate texts(importFolder, XString("*.txt"), 0);
    XFileSpec entry;
    for (bool more = texts.First(entry, nullptr); more; more = texts.Next(entry, nullptr)) {
        XString const fileName(entry.FileName());
        // EndsWithCI gives 0 on a match, like a string comparison, so NightlyRunLog.txt is copied
        // and notes.txt is not.
        if (fileName.EndsWithCI("RunLog.txt") == 0 || fileName.EndsWithCI("ExtractLog.txt") == 0)
            CopyInto(entry, schoolFolder);
    }

    XFileIterate logs(importFolder, XString("*.log"), 0);
    XFileSpec last;
    // Keeps overwriting the entry, so the last one listed wins: last in listing order, with no
    // look at file times. With no match it stays null and nothing is copied.
    for (bool more = logs.First(entry, nullptr); more; more = logs.Next(entry, nullptr))
        last = entry;
    if (!last.IsNull())
        CopyInto(last, schoolFolder);
}

void DiagnosticFileGenerator::CopyConfigFile(XFileSpec const& folder, XString const& name)
{
    XFileSpec target = FileIn(folder, name);
    if (target.Exists())
        target.Delete();
    FileIn(XAppInfo::s_appDataFolder, name).CopyTo(target);
}
