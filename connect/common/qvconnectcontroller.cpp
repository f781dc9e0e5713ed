/*
 * Keeps the configuration of a run and decides where its parts are read and written.
 * GetDataFolderByFile picks the folder for a file name, and the loaders fill the static
 * collections from there, some falling back on a copy from another folder. The order of loading
 * matters: preferences before the catalogues that read Prefs.AutoUpdateEnabled, vendors before
 * schools, the SIS list and the schools before SetSchoolsSIS, and the schools before LoadLocalDB,
 * which marks them. Rebuild markers guard the local data: they are written before it changes and
 * removed after it is synced.
 */
#include "qvconnectcontroller.h"

#include <cerrno>
#include <memory>

#include "iprogress.h"
#include "md5.h"
#include "qprocesslog.h"
#include "qvautoupdater.h"
#include "qvcardupdateprefs.h"
#include "qvconnectappinfo.h"
#include "qvconnectprefs.h"
#include "qvdbschoolfolder.h"
#include "qvldbdatabase.h"
#include "qvproduct.h"
#include "qvschoolconf.h"
#include "qvsis.h"
#include "qvuser.h"
#include "qvvendor.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xfile.h"
#include "xposixfiles.h"

QVConnectController* QVConnectController::Instance = nullptr;
QProcessLog* QVConnectController::AppLog = nullptr;
IProgress* QVConnectController::Progress = nullptr;
QVLDBDatabase* QVConnectController::LocalDB = nullptr;
bool QVConnectController::s_qtUI = false;
QVConnectPrefs QVConnectController::Prefs;
XVector QVConnectController::Users(5);
XVector QVConnectController::Vendors(5);
XVector QVConnectController::SISes(5);
XVector QVConnectController::Schools(5, QVSchoolConf::CompareNameAndSerial);
XVector QVConnectController::Products(5);
XFileSpec QVConnectController::TestPhoto;
XVector QVConnectController::s_refusedSchools(5);

namespace {

uint32_t const kLocalDBBudget = 200000000;

char const* const kPrefsFile = "QVPrefs.xml";
char const* const kUsersFile = "QVUsers.xml";
char const* const kCardPrefsFile = "QVCardPrefs.xml";
char const* const kVendorFile = "QVVendor.xml";
char const* const kSISFile = "QVSIS.xml";
char const* const kProductFile = "QVProduct.xml";
char const* const kSchoolsFile = "QVConfig.xml";
char const* const kRebuildSuffix = ".rebuild";
char const kRebuildContent[] = "rebuild";  // 7 bytes, no line end

// Used by LoadUsers when the users file yields nobody, so that Users has an entry after loading.
char const* const kDefaultUserID = "_default_";
char const* const kDefaultUserName = "Default User";

XFileSpec FileIn(XFileSpec const& folder, char const* name)
{
    XFileSpec file(folder);
    file.FileName(name);
    return file;
}

// When source is another file than target and exists, copies it over target
// and reports true.
bool CopyInWhenOther(XFileSpec const& source, XFileSpec const& target)
{
    // The comparison keeps a file from being copied onto itself when both folders are the same.
    if (source == target || !source.Exists())
        return false;
    source.CopyTo(target);
    return true;
}

// The rebuild marker of the school, beside the schools file in use. The
// school ID becomes a file name, so an ID that could name anything else is
// refused ("Invalid school ID: %s").
// A file system that cannot sync (EINVAL, ENOTSUP) keeps nothing to sync.
void SyncOrThrow(int error, XFileSpec const& spec)
{
    // The error is an errno value, with 0 for success. EIO, for example, throws with the path in
    // the message, and the caller's later steps don't run.
    if (error != 0 && error != EINVAL && error != ENOTSUP)
        XException::ThrowFHelper(error, "Could not put %s on disk.", spec.Path());
}

// Builds the path from the folder that holds the schools file: serial "S1" gives "S1.rebuild"
// there. The data folder is a field of the controller, so the static marker functions work only
// while Instance is set. The ID is checked before it becomes part of a path.
XFileSpec RebuildMarker(QVSchoolConf const& school)
{
    QVConnectController const* controller = QVConnectController::Instance;
    if (controller == nullptr)
        throw XException("The rebuild markers need the connector's controller.", 0);
    QVDBSchoolFolder::CheckID(school.Serial);
    XFileSpec marker = controller->GetDataFolderByFile(XString(kSchoolsFile));
    marker.FileName(school.Serial + XString(kRebuildSuffix));
    return marker;
}

}  // namespace

QVConnectController::QVConnectController()
{
    // The steps build on each other: AppLog must exist before the first message, and the data
    // folder is set up before the local database is opened.
    Instance = this;
    QVConnectAppInfo::Initialize();
    AppLog = new QProcessLog();
    XAppInfo::InitDataFolder(XString("SOFTWARE\\Halvern Software\\Quorvel Daruvaz"), XString());
    AppLog->Write(ILog::kProgress, "Loading local database.");
    LocalDB = new QVLDBDatabase(QVConnectAppInfo::GetLocalDBFolder(), kLocalDBBudget, nullptr);
    AppLog->Write(ILog::kProgress, "Loaded local database.");
}

QVConnectController::~QVConnectController()
{
    // Schools go before SISes because each school's SIS points at an entry of that list. AppLog
    // goes late, so it is still there while the database and the collections are torn down.
    delete LocalDB;
    LocalDB = nullptr;
    QVSchoolConf::DeleteAll(Schools);
    QVSchoolConf::DeleteAll(s_refusedSchools);
    QVSIS::DeleteAll(SISes);
    QVUser::DeleteAll(Users);
    QVVendor::DeleteAll(Vendors);
    delete AppLog;
    AppLog = nullptr;
    Instance = nullptr;
}

void QVConnectController::sigint(int)
{
    // The pointer is read once, so the test and the call use the same value. The work in progress
    // isn't stopped here; it ends with an XException at its next progress step.
    IProgress* progress = Progress;
    if (progress != nullptr)
        progress->Cancel();
}

void QVConnectController::BroadcastSchoolChange(QVSchoolConf const* school, char const* message)
{
    if (school == nullptr)
        return;
    QProcessLog::SchoolLine(s_qtUI, school->Serial.Get(), message);
}

// --- Where the configuration files are -------------------------------------

XFileSpec QVConnectController::GetDataFolderByFile(XString const& name) const
{
    // The choice is made per file: a data folder holding only QVConfig.xml supplies the schools,
    // while the preferences still come from the application-data folder. A file that exists in
    // neither place gets a path in the application-data folder, which is where a first save or
    // copy puts it.
    if (!m_dataFolder.IsNull() && m_dataFolder.Exists() && FileIn(m_dataFolder, name.Get()).Exists())
        return m_dataFolder;
    return XAppInfo::s_appDataFolder;
}

XFileSpec QVConnectController::GetDataFolderFile(XString const& name) const
{
    return FileIn(GetDataFolderByFile(name), name.Get());
}

// --- Loaders and savers ------------------------------------------------------

void QVConnectController::LoadPrefs()
{
    XFileSpec const file = GetDataFolderFile(XString(kPrefsFile));
    if (file.Exists()) {
        Prefs.LoadFromFile(file);
    } else {
        if (CopyInWhenOther(FileIn(XAppInfo::s_appDataFolder, kPrefsFile), file))
            Prefs.LoadFromFile(file);
        if (CopyInWhenOther(FileIn(QVConnectAppInfo::s_oldAppDataFolder, kPrefsFile), file))
            Prefs.LoadFromFile(file);
    }
    // Runs whether or not a file was found, then with the values Prefs already has.
    // LogLevelFromFile comes second, so a level it sets wins over the one from the preferences.
    AppLog->WriteLevel(static_cast<int32_t>(Prefs.LogLevel));
    AppLog->LogLevelFromFile();
}

void QVConnectController::SavePrefs()
{
    // A failed save is logged and the run goes on; the caller isn't told.
    try {
        Prefs.SaveToFile(GetDataFolderFile(XString(kPrefsFile)));
    } catch (XException const& e) {
        AppLog->WriteF(ILog::kError, "Could not save the preferences: %s", e.what());
    }
}

void QVConnectController::LoadUsers()
{
    QVUser::LoadFromFile(Users, GetDataFolderFile(XString(kUsersFile)));
    if (Users.Count() != 0)
        return;
    // The unique_ptr holds the user while the card preferences load and the list grows, so an
    // exception in either frees it. It is released only once Users owns the entry.
    std::unique_ptr<QVUser> user(new QVUser);
    user->ID = kDefaultUserID;
    user->Name = kDefaultUserName;
    user->CardPrefs.LoadFromFile(GetDataFolderFile(XString(kCardPrefsFile)));
    Users.Append(user.get());
    user.release();
}

void QVConnectController::LoadVendors()
{
    QVAutoUpdater::Load(Vendors, QVVendor::LoadFromFile, XString(kVendorFile),
                        GetDataFolderByFile(XString(kVendorFile)), QVConnectAppInfo::s_oldAppDataFolder,
                        Prefs.AutoUpdateEnabled);
}

void QVConnectController::LoadSISList()
{
    QVAutoUpdater::Load(SISes, QVSIS::LoadFromFile, XString(kSISFile), GetDataFolderFile(XString(kSISFile)),
                        QVConnectAppInfo::s_oldAppDataFolder, Prefs.AutoUpdateEnabled);
    // Gives SetSchoolsSIS its fallback entry for schools whose SIS name matches nothing.
    QVSIS::EnsureOther(SISes);
}

void QVConnectController::LoadProducts()
{
    QVAutoUpdater::Load(Products, QVProduct::LoadFromFile, XString(kProductFile),
                        GetDataFolderByFile(XString(kProductFile)), QVConnectAppInfo::s_oldAppDataFolder,
                        Prefs.AutoUpdateEnabled);
}

void QVConnectController::LoadSchools()
{
    // A schools file already in use ends the search. Otherwise the program folder's copy is tried
    // first, then the old data folder's, and when both exist the old one replaces the other on
    // disk and in memory.
    XFileSpec const file = GetDataFolderFile(XString(kSchoolsFile));
    if (file.Exists()) {
        ReadSchools(file);
        return;
    }
    if (CopyInWhenOther(FileIn(QVConnectAppInfo::ProgramFolder(), kSchoolsFile), file))
        ReadSchools(file);
    XFileSpec const old = FileIn(QVConnectAppInfo::s_oldAppDataFolder, kSchoolsFile);
    if (old == file || !old.Exists())
        return;
    // Drops what the program folder's copy may have loaded, so that its schools don't stay beside
    // those of the old file.
    QVSchoolConf::DeleteAll(Schools);
    QVSchoolConf::DeleteAll(s_refusedSchools);
    old.CopyTo(file);
    ReadSchools(file);
}

void QVConnectController::ReadSchools(XFileSpec const& file)
{
    QVSchoolConf::DeleteAll(s_refusedSchools);
    // The vendor list is handed to the reader, so LoadVendors has to run earlier.
    QVSchoolConf::LoadFromFile(Schools, file, Vendors);
    // A school ID names the school's database folder and its rebuild marker:
    // a school whose ID could name anything else is left out of the run, and
    // kept aside so that saving the schools keeps it in the file.
    for (uint32_t i = Schools.Count(); i-- > 0;) {
        // Going from the end down keeps the removal from skipping anyone: with schools 0, 1 and 2,
        // removing 1 moves 2 into its place, and 2 has already been checked. An empty list never
        // enters the loop.
        QVSchoolConf* school = static_cast<QVSchoolConf*>(Schools.Get(i));
        if (school->HasValidSerial())
            continue;
        AppLog->WriteF(ILog::kError, "School \"%s\" left out: invalid school ID \"%s\".", school->SiteName.Get(),
                       school->Serial.Get());
        // Remove only takes the pointer out; the school lives on and s_refusedSchools becomes its
        // owner.
        Schools.Remove(i);
        s_refusedSchools.Append(school);
    }
}

void QVConnectController::SaveSchools()
{
    try {
        // The refused schools go back into the file among the others.
        XVector all(5, QVSchoolConf::CompareNameAndSerial);
        // The merged list borrows the pointers; Schools and s_refusedSchools remain the owners, so
        // its entries must not be deleted through it. It uses the same comparison as Schools.
        for (XVector const* list : {&Schools, &s_refusedSchools})
            for (uint32_t i = 0; i < list->Count(); ++i)
                all.Add(list->Get(i));
        QVSchoolConf::SaveToFile(all, GetDataFolderFile(XString(kSchoolsFile)));
    } catch (XException const& e) {
        AppLog->WriteF(ILog::kError, "Could not save the schools: %s", e.what());
    }
}

void QVConnectController::SetSchoolsSIS()
{
    for (uint32_t i = 0; i < Schools.Count(); ++i) {
        QVSchoolConf* school = static_cast<QVSchoolConf*>(Schools.Get(i));
        // A school refers to its SIS by name, and the pointer found here belongs to SISes.
        // Reloading or emptying that list makes the pointers stale until this runs again.
        QVSIS* sis = static_cast<QVSIS*>(QVProduct::FindByName(SISes, school->SISName));
        school->SIS = sis != nullptr ? sis : QVSIS::FindOther(SISes);
    }
}

void QVConnectController::LoadLocalDB()
{
    // The database is kept only when its stored version equals the expected one and the school
    // table exists; if either fails, it is rebuilt from nothing.
    XFileSpec const schoolTable = FileIn(LocalDB->GetFolder(), "SCHL.TBL");
    if (LocalDB->GetPhysicalVersion() == LocalDB->GetVersion() && schoolTable.Exists())
        return;
    // The markers come before the reset: if the run ends between the two, or before the import is
    // done, the next run still finds them. With Schools not yet loaded, no marker would be
    // written.
    PutForceRebuildAll(Schools, true);
    LocalDB->Reset(nullptr);
}

// --- Rebuild markers -----------------------------------------------------------

void QVConnectController::PutForceRebuild(QVSchoolConf const& school, bool on)
{
    XFileSpec marker = RebuildMarker(school);
    if (on) {
        if (marker.Exists())
            return;
        XFile file;
        file.Open(marker, XFile::kWrite);
        // sizeof counts the closing zero, so 8 - 1 = 7 bytes are written.
        file.Write(kRebuildContent, sizeof kRebuildContent - 1);
        file.Close();
        // On disk, with its folder entry, before anything it guards.
        XFileSpec const folder = marker.Folder();
        // The file's own sync doesn't cover its name in the folder, so the folder is synced too. A
        // failure of either throws, and the caller doesn't go on to change data.
        SyncOrThrow(XPosixFiles::Sync(marker.Path()), marker);
        SyncOrThrow(XPosixFiles::Sync(folder.Path()), folder);
    } else if (marker.Exists()) {
        marker.Delete();
    }
}

void QVConnectController::CommitSchoolDB(QVSchoolConf const& school, XFileSpec const& schoolFolder,
                                         XFileSpec const& districtFolder)
{
    // If a sync throws, the marker is never reached and stays, so the next run imports in full.
    // Deleting it first could leave half-written tables that look complete.
    for (XFileSpec const* folder : {&schoolFolder, &districtFolder})
        SyncOrThrow(XPosixFiles::SyncFolder(folder->Path()), *folder);
    PutForceRebuild(school, false);
}

void QVConnectController::PutForceRebuildAll(XVector const& schools, bool on)
{
    // An exception for one school ends the loop; the schools before it keep their new state and
    // those after it are untouched.
    for (uint32_t i = 0; i < schools.Count(); ++i)
        PutForceRebuild(*static_cast<QVSchoolConf const*>(schools.Get(i)), on);
}

bool QVConnectController::GetForceRebuild(QVSchoolConf const& school) { return RebuildMarker(school).Exists(); }

bool QVConnectController::AtLeaseOneForceRebuild(XVector const& schools)
{
    // Stops at the first marker found; an empty list gives false.
    for (uint32_t i = 0; i < schools.Count(); ++i)
        if (GetForceRebuild(*static_cast<QVSchoolConf const*>(schools.Get(i))))
            return true;
    return false;
}

// --- Small file operations -----------------------------------------------------

XString QVConnectController::MD5File(XFileSpec const& file)
{
    XFile in;
    in.Open(file, XFile::kRead);
    MD5_CTX context;
    MD5Init(&context);
    unsigned char block[2048];
    for (;;) {
        // Read takes the wanted size in count and leaves the number of bytes read there, so it is
        // set again for each block.
        uint32_t count = sizeof block;
        in.Read(block, count);
        MD5Update(&context, block, count);
        // A short block marks the end. A file of 4096 bytes takes two full reads and a third of 0
        // bytes, which adds nothing to the digest; an empty file ends on the first read.
        if (count < sizeof block)
            break;
    }
    in.Close();
    unsigned char digest[16];
    MD5Final(digest, &context);
    static char const kHex[] = "0123456789abcdef";
    char text[33];
    for (int i = 0; i < 16; ++i) {
        // The high four bits come first: the byte 0xAF becomes "af", and digest byte 15 fills
        // places 30 and 31, leaving 32 for the closing zero.
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 15];
    }
    text[32] = 0;
    return XString(text);
}

void QVConnectController::DeletePhotoCache()
{
    XFileSpec folder = QVConnectAppInfo::GetPhotoCacheFolder();
    if (folder.Exists())
        folder.Delete();
}
