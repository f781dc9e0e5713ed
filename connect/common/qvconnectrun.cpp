/*
 * Carries out one command line in two stages. The first sets the output mode and handles debug
 * commands, and returns false when such a command was the whole job. The second prepares folders
 * and password, then either updates the configuration or the card. Most errors leave as
 * XException, while a missing input folder is logged and noted in a static flag. That flag and the
 * one for cancelling outlive the object and are turned into the exit status at the end.
 */
#include "qvconnectrun.h"

#include <cstring>
#include <memory>

#include "cardupdate/qvcarddbupdater.h"
#include "ilog.h"
#include "qprocesslog.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvdbschool.h"
#include "qvdiagnosticfilegenerator.h"
#include "qvldbdatabase.h"
#include "qvmanifest.h"
#include "qvsafefilename.h"
#include "qvschoolconf.h"
#include "qvserver.h"
#include "qvuser.h"
#include "qvvendor.h"
#include "xappinfo.h"
#include "xcommandline.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xfile.h"
#include "xhttp.h"
#include "xstringencoder.h"
#include "xsystem.h"
#include "xtime.h"
#include "xurl.h"
#include "xutil.h"
#include "xversion.h"
#include "xvolume.h"
#include "xxmlfile.h"

// Stays set through later runs in the same process until ResetOutcome clears it.
bool QVConnectRun::s_failed = false;
// Written from a signal handler, for which the language allows this type.
volatile sig_atomic_t QVConnectRun::s_cancelled = 0;

namespace {

char const kSchoolsFile[] = "QVConfig.xml";
char const kDefaultUserID[] = "_default_";
// With this value of -t the server is initialised but not started.
char const kDontRunTag[] = "dontrun";
uint32_t const kDownloadTimeOutMs = 2000;

char const kNoPassword[] = "Cannot run update without password set.  run command line with -p option.";
char const kServiceFailed[] = "Quorvel Update Service appears to have failed view log file for more information.";

// AppLog has to be set before a stage runs, as it is dereferenced here.
QProcessLog& Log() { return *QVConnectController::AppLog; }

void Progress(char const* text) { Log().Write(ILog::kProgress, text); }

// Overwrites a text's bytes before its memory is given back.
void Wipe(XString& text)
{
    // Indexing gives a pointer to the byte. The zeros must be written before the assignment below,
    // after which the old bytes can no longer be reached through this text.
    for (uint32_t i = 0; i < text.Length(); ++i)
        *text[i] = 0;
    text = XString();
}

}  // namespace

QVConnectRun::QVConnectRun(QVConnectController& controller, XCommandLine const& commandLine)
    : m_controller(controller), m_commandLine(commandLine), m_encrypt(true), m_diagnostics(false),
      m_forceRebuild(false)
{
}

// Runs however the flow ends, so the password is wiped after an exception too.
QVConnectRun::~QVConnectRun() { Wipe(m_password); }

// --- First stage: mode and debug commands --------------------------------------

bool QVConnectRun::FirstStage()
{
    // The mode is handed to the log before the first line is written, so that line already follows
    // it.
    QVConnectController::s_qtUI = m_commandLine.HasParam("q");
    Log().QtUI(QVConnectController::s_qtUI);
    Log().WriteF(ILog::kProgress, "%s %s", XAppInfo::s_name.Get(), XAppInfo::s_version.ToString(4).Get());

    XString const debug = m_commandLine.ParamValue("d", "");
    if (debug.CompareCI("crash") == 0)
        throw XException("Simulated Crash Requested using -dcrash.", 0);
    // Like CompareCI, StartsWithCI yields 0 for a match, so this is true when the value begins
    // with "http" in either case.
    if (debug.StartsWithCI("http") == 0) {
        Download(debug);
        return false;
    }
    if (debug.CompareCI("manifest") == 0) {
        TestManifest();
        return false;
    }
    // This command and an unknown one do not end the run: the first only turns encryption off, the
    // second only warns, and both go on to the second stage.
    if (debug.CompareCI("noencrypt") == 0)
        m_encrypt = false;
    else if (debug.Length() != 0)
        Log().WriteF(ILog::kWarning, "Unrecognized debug command: %s", debug.Get());
    return true;
}

void QVConnectRun::Download(XString const& address)
{
    XFileSpec const output = m_commandLine.ParamFolder("o", XFileSpec());
    // The folder must exist already. Only SecondStage creates a missing output folder, and it does
    // not run after this command.
    if (output.IsNull() || !output.Exists())
        throw XException("Can't test http without an output folder.", 0);
    XURL const url(address);
    // The URL's file name comes from outside: it names one file in the folder.
    XFileSpec target(output);
    target.FileName(QVSafeFileName(url.FileName()));
    // The download replaces a file only with a complete body, so it gets an
    // empty one to replace; a file still empty afterwards got nothing.
    if (target.Exists())
        target.Delete();
    XFile empty;
    empty.Open(target, XFile::kWrite);
    empty.Close();
    XHTTP::Get(target, url, XDateTime(), XTime(kDownloadTimeOutMs));
    // Size 0 is the only sign of failure seen here, so an address that really serves an empty body
    // is reported as failed as well. The placeholder is removed either way.
    if (!target.Exists() || target.FileSize() == 0) {
        if (target.Exists())
            target.Delete();
        XException::ThrowFHelper(0, "Failed to download %s", address.Get());
    }
}

void QVConnectRun::TestManifest()
{
    XFileSpec const output = m_commandLine.ParamFolder("o", XFileSpec());
    if (output.IsNull() || !output.Exists())
        throw XException("Can't test manifest without an output folder.", 0);
    QVManifest::Create(output, XString("Testing Manifest Generation"), XVersion(0));
}

// --- Second stage: folders, passwords, flow -------------------------------------

void QVConnectRun::StopWithError(char const* format, char const* value)
{
    // The format must contain exactly one %s. Nothing is thrown, so the caller has to return by
    // itself after this call.
    Log().WriteF(ILog::kError, format, value);
    Failed();
}

void QVConnectRun::SecondStage()
{
    m_diagnostics = m_commandLine.HasParam("g");

    m_outputFolder = m_commandLine.ParamFolder("o", XFileSpec());
    if (!m_outputFolder.IsNull()) {
        // Tested before the folder is created, so that a missing drive gets its own message
        // instead of a failed creation.
        XVolume const volume(m_outputFolder);
        if (!volume.Exists())
            XException::ThrowFHelper(0, "Volume %s does not exist or contains no media.", volume.Spec().Path());
        if (!m_outputFolder.Exists())
            m_outputFolder.Create();
    }

    XFileSpec const dataFolder = m_commandLine.ParamFolder("i", XFileSpec());
    // Set before either flow loads anything, since the loading code looks in this folder. Without
    // -i a null folder is passed.
    m_controller.DataFolder(dataFolder);

    if (m_commandLine.HasParam("u")) {
        XFileSpec const updateFolder = m_commandLine.ParamFolder("u", XFileSpec());
        if (!updateFolder.IsNull() && updateFolder.Exists())
            UpdateConfiguration();
        else
            StopWithError("Input Folder does not exist: %s", updateFolder.Path());
        return;
    }
    if (!dataFolder.IsNull() && !dataFolder.Exists()) {
        StopWithError("Input Folder does not exist: %s", dataFolder.Path());
        return;
    }

    XString password = m_commandLine.ParamValue("p", "");
    XString encoded = m_commandLine.ParamValue("e", "");
    // The argument may carry XML character escapes around the encoded text, so those are undone
    // first and the encoding second.
    XString decoded = XStringEncoder::Decode(XXMLFile::DecodeChars(encoded));
    Wipe(encoded);
    // Worked out before the texts are wiped, while the error is thrown only afterwards, so no
    // clear text stays behind in the local copies. The test uses the decoded text, so an -e value
    // that decodes to nothing does not clash with -p.
    bool const both = password.Length() != 0 && decoded.Length() != 0;
    m_password = password.Length() != 0 ? password : decoded;
    Wipe(password);
    Wipe(decoded);
    if (both)
        throw XException("Both Password \"-p\" and Encoded Password \"-e\" defined, please reomve one.", 0);

    QVConnectController::TestPhoto = XFileSpec(m_commandLine.ParamValue("j", "").Get());
    m_forceRebuild = m_commandLine.HasParam("r");
    UpdateCard();
}

// --- Configuration update flow --------------------------------------------------

void QVConnectRun::UpdateConfiguration()
{
    // Vendors and SISes come before the schools that refer to them, and linking needs both lists.
    // The local database comes last because resetting it marks the loaded schools for a rebuild.
    Progress("Loading prefs.");
    m_controller.LoadPrefs();
    Progress("Loading vendors.");
    m_controller.LoadVendors();
    Progress("Loading SISes.");
    m_controller.LoadSISList();
    Progress("Loading Schools.");
    m_controller.LoadSchools();
    Progress("Linking School SISes.");
    m_controller.SetSchoolsSIS();
    Progress("Loading Local DB.");
    m_controller.LoadLocalDB();

    Progress("Updating local database.");
    QVDBSchoolTable* table = QVConnectController::LocalDB->GetSchoolTable();
    XVector const& schools = QVConnectController::Schools;
    for (uint32_t i = 0; i < schools.Count(); ++i) {
        QVSchoolConf const* school = static_cast<QVSchoolConf const*>(schools.Get(i));
        table->OpenReadWrite();
        try {
            // An existing row is updated and a missing one is created, so repeated runs do not add
            // rows for the same serial.
            std::unique_ptr<QVDBSchool> record(table->FindOrNewByID(school->Serial));
            // A school without a vendor gets an empty vendor ID, which also clears one stored
            // earlier.
            record->PutVendorID(school->Vendor != nullptr ? school->Vendor->ID : XString());
            table->Put(record.get());
        } catch (...) {
            try {
                table->Close();
            } catch (XException const&) {
                // The first error is the one reported.
            }
            // The inner handler has ended by now, so this rethrows the error from the row update
            // and not one from Close.
            throw;
        }
        // Outside the try block, so a failed close is reported directly and not followed by a
        // second attempt to close.
        table->Close();
    }

    Progress("Saving schools.");
    m_controller.SaveSchools();
}

// --- Card update flow -------------------------------------------------------------

QVUser* QVConnectRun::SelectUser()
{
    // The result still belongs to the Users list and must not be deleted by the caller.
    XVector const& users = QVConnectController::Users;
    if (m_commandLine.HasParam("a")) {
        XString const id = m_commandLine.ParamValue("a", "");
        QVUser* user = QVUser::FindByID(users, id);
        if (user == nullptr)
            XException::ThrowFHelper(0, "Invalid user account id: %s", id.Get());
        // A password given by switch wins over the stored one. This happens only with -a: the
        // branch for the default user never takes a stored password.
        if (m_password.Length() == 0)
            m_password = user->Password;
        return user;
    }
    // Without -a the default user is preferred and the first in the list is the fallback. Only an
    // empty list is an error.
    QVUser* user = QVUser::FindByID(users, XString(kDefaultUserID));
    if (user == nullptr && users.Count() != 0)
        user = static_cast<QVUser*>(users.Get(0));
    if (user == nullptr)
        throw XException("Missing user data.", 0);
    return user;
}

void QVConnectRun::LoadOrMakeSchools()
{
    XFileSpec const& dataFolder = m_controller.DataFolder();
    XFileSpec config(dataFolder);
    if (!dataFolder.IsNull())
        config.FileName(kSchoolsFile);
    // A made-up school is used only for an existing -i folder without a schools file. With the
    // file in it, or with no -i at all, the schools are loaded as usual.
    if (!dataFolder.IsNull() && dataFolder.Exists() && !config.Exists()) {
        Progress("Generating temporary school.");
        std::unique_ptr<QVSchoolConf> school(new QVSchoolConf);
        school->MakeDemoSettings(true, &QVConnectController::Schools);
        school->MakeDemoDataSettings(true, dataFolder, &QVConnectController::SISes);
        school->Import = true;
        school->SchoolNumber = m_commandLine.ParamValue("n", "");
        // A marker left by an interrupted run stays: it is the only trace
        // that the school's data is incomplete.
        if (m_forceRebuild)
            QVConnectController::PutForceRebuild(*school, true);
        // Ownership is given up only after Add has returned, so the school is still deleted if Add
        // throws.
        QVConnectController::Schools.Add(school.get());
        school.release();
        return;
    }
    Progress("Loading Schools.");
    m_controller.LoadSchools();
    Progress("Linking School SISes.");
    m_controller.SetSchoolsSIS();
    // Has to follow the loading, as it marks the schools that are in the list at this moment.
    if (m_forceRebuild)
        QVConnectController::PutForceRebuildAll(QVConnectController::Schools, true);
}

void QVConnectRun::UpdateCard()
{
    XSeedRandom(XTime::Now().Raw());
    Progress("Loading prefs.");
    m_controller.LoadPrefs();
    Progress("Loading users.");
    m_controller.LoadUsers();
    Progress("Loading vendors.");
    m_controller.LoadVendors();
    Progress("Loading SISes.");
    m_controller.LoadSISList();

    // Needs the loaded users, and comes before the schools so that a wrong ID stops the run before
    // markers or the database are touched.
    QVUser* user = SelectUser();

    XString const ports = m_commandLine.ParamValue("b", "");
    XString const tag = m_commandLine.ParamValue("t", "");
    bool const outputGiven = !m_outputFolder.IsNull();
    if (tag.Length() != 0 && !outputGiven)
        throw XException("Cannot start server if Out File was not defined.  Please include -o switch as well.", 0);
    bool const toServer = tag.Length() != 0;
    // Three cases follow: no tag means no server, "dontrun" means Init without Run, and another
    // tag means both.
    bool const runService = toServer && tag != kDontRunTag;

    QVServer server(user, m_outputFolder, tag, ports);
    if (toServer)
        server.Init(m_outputFolder);

    LoadOrMakeSchools();
    Progress("Loading Local DB.");
    // Follows the schools because a reset of the local database sets a rebuild marker for each one
    // in the list.
    m_controller.LoadLocalDB();

    XVector& schools = QVConnectController::Schools;
    if (!m_diagnostics) {
        // Checked this late, so a run without a password has by now set its markers and possibly
        // reset the local database.
        if (m_password.Length() == 0)
            throw XException(kNoPassword, 0);
        QVCardDBUpdater updater(&user->CardPrefs);
        // The card ID goes along only with encryption: with an ID of 31 in the preferences the
        // updater gets 31, and after -dnoencrypt it gets 0.
        updater.Execute(m_password, m_outputFolder, QVConnectController::AppLog, outputGiven,
                        QVConnectController::s_qtUI, m_encrypt, toServer,
                        m_encrypt ? QVConnectController::Prefs.CardID : 0);
    } else {
        uint32_t checked = 0;
        for (uint32_t i = 0; i < schools.Count(); ++i)
            if (static_cast<QVSchoolConf const*>(schools.Get(i))->Import)
                ++checked;
        Log().WriteF(ILog::kProgress,
                     "Generating diagnostic file for %u of %u schools; You can include more schools in this "
                     "report by checking a school on the Update Device screen.",
                     checked, schools.Count());
        if (checked == 0)
            throw XException("Cannot run Diagnostic Generation without any schools checked.  Please click on "
                             "Update Device Screen and select one or more schools.",
                             0);
        DiagnosticFileGenerator generator;
        generator.Execute(QVConnectController::LocalDB, &schools, QVConnectController::s_qtUI);
    }

    // Comes after the update or the diagnostics, so it describes the database as that step left
    // it. An exception there means no summary is written.
    if (m_commandLine.HasParam("s"))
        QVConnectController::SummarizeDB(XFileSpec(m_commandLine.ParamValue("s", "").Get()));

    if (runService) {
        server.Run(QVConnectController::AppLog);
        // Process ID 0 means that the service is not found running after the start.
        if (XSystem::PID(QVConnectAppInfo::GetQVServerSpec()) == 0) {
            Progress(kServiceFailed);
            throw XException(kServiceFailed, 0);
        }
    }
}

// --- Outcome and exit status ------------------------------------------------------

void QVConnectRun::ResetOutcome()
{
    s_failed = false;
    s_cancelled = 0;
}

void QVConnectRun::Interrupt(int signal)
{
    // The run counts as cancelled only if Progress is set when the signal arrives. The signal is
    // passed on to the controller in both cases.
    if (QVConnectController::Progress != nullptr)
        s_cancelled = 1;
    QVConnectController::sigint(signal);
}

int QVConnectRun::ExitStatus(bool qtUI)
{
    // The cases are tried in order: with the Qt interface the status is 0 even after a failure,
    // and otherwise cancelling outranks failing. 130 is the shell convention of 128 plus signal
    // number 2.
    if (qtUI)
        return 0;
    if (s_cancelled != 0)
        return 130;
    return s_failed ? 1 : 0;
}

int QVConnectRun::ExitStatus(XException const& e, bool qtUI)
{
    int const code = e.Code();
    // Codes 1 to 125 are passed on, since shells give higher values a meaning of their own. Code
    // 300 or -5 becomes 1, and code 0 becomes 0 with the Qt interface and 1 without.
    if (code >= 1 && code <= 125)
        return code;
    return code == 0 && qtUI ? 0 : 1;
}

// Overwrites the arguments in place, so it must run after their values have been read. "-pabc"
// becomes "-p***": the switch stays readable and the length is unchanged.
void QVConnectRun::WipePasswordArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        if (argument == nullptr || argument[0] == 0)
            continue;
        // For an argument of one character this is the terminating zero, which matches no letter,
        // so the loop below never starts beyond the end.
        char const letter = argument[1];
        if (letter != 'p' && letter != 'P' && letter != 'e' && letter != 'E')
            continue;
        for (char* c = argument + 2; *c != 0; ++c)
            *c = '*';
    }
}
