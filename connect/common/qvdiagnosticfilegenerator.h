// DiagnosticFileGenerator: the diagnostics bundle that support asks for
// (switch -g): the folder "Daruvaz Diagnostics" on the user's desktop with
//
//   QVConfig.xml       every school configuration of the run, no SIS password
//   QVCardPrefs.xml    the card options, no password
//   <SiteName>/        one folder per checked school: "Siteig.xml", the
//                      "*RunLog.txt" and "*ExtractLog.txt" files and the last
//                      ".log" file of its import folder, and the diagnostic
//                      import file "<SiteName>.qdi" of the SIS importer, or
//                      "Diagnostic_Error.txt" ("<text> : <code>") when
//                      making them failed.
//
// The bundle leaves the machine, so no password goes into it. A school's
// display name is made a safe file name (QVSafeFileName) before it names its
// folder and file. The run's two-bar progress is published as the
// controller's Progress while it lasts, so SIGINT cancels it.
//
// The local database and the school list are the caller's.
#pragma once

#include "xfilespec.h"
#include "xstring.h"

class QVCardUpdatePrefs;
class QVLDBDatabase;
class QVSchoolConf;
class XProgress;
class XVector;

class DiagnosticFileGenerator {
public:
    // Writes one school's diagnostic import file (QVWriteDiagnosticImportFile
    // unless a test puts another writer here).
    typedef void (*ImportFileWriter)(QVCardUpdatePrefs const* cardPrefs, XVector const* schools,
                                     QVLDBDatabase* localDB, XProgress* progress, XFileSpec const& file,
                                     QVSchoolConf const* school);
    static ImportFileWriter s_writeImportFile;

    DiagnosticFileGenerator();
    virtual ~DiagnosticFileGenerator();

    // Builds the whole bundle; true. Errors of the bundle folder, its two
    // files or a school folder reach the caller, as does a cancel.
    bool Execute(QVLDBDatabase* localDB, XVector* schools, bool qtUI);
    // One checked school's folder; its errors are written to
    // "Diagnostic_Error.txt" and the run's log instead of reaching the caller.
    void GenerateSchool(XProgress& progress, QVCardUpdatePrefs const& cardPrefs, XFileSpec const& bundle,
                        QVSchoolConf* school);
    // Replaces the folder's file of the name with the application-data
    // folder's file of that name.
    void CopyConfigFile(XFileSpec const& folder, XString const& name);

    // "Daruvaz Diagnostics" on the desktop.
    static XFileSpec BundleFolder();

private:
    DiagnosticFileGenerator(DiagnosticFileGenerator const&) = delete;
    DiagnosticFileGenerator& operator=(DiagnosticFileGenerator const&) = delete;

    // The school's import folder's logs, copied into its bundle folder.
    static void CopyImportLogs(XFileSpec const& importFolder, XFileSpec const& schoolFolder);

    QVLDBDatabase* m_localDB;
    XVector* m_schools;
};
