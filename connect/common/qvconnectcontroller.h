// QVConnectController: the connector's controller, one object per run made
// by main. It holds the run's whole configuration in statics: the run's log,
// the current progress object, the local database, the preferences, users,
// vendor, SIS and product catalogues and the school configurations. Its one
// instance field is the data folder of the switch -i.
//
// Ownership: the controller creates and deletes AppLog and LocalDB; the
// collections own their entries and are emptied by their classes'
// DeleteAll (Products is not emptied by the destructor). Progress is not
// owned: the card update or the diagnostics run publishes its two-bar
// progress there for its duration, and the SIGINT handler cancels it.
#pragma once

#include "qvconnectprefs.h"
#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class IProgress;
class QProcessLog;
class QVLDBDatabase;
class QVSchoolConf;
class XCommandLine;
class XFile;

class QVConnectController {
public:
    // Sets Instance, initializes the application information, creates
    // AppLog, makes sure the application-data folder exists and opens the
    // local database.
    QVConnectController();
    // Deletes LocalDB, empties Schools, SISes, Users and Vendors, deletes
    // AppLog and clears Instance.
    virtual ~QVConnectController();

    // The SIGINT handler: cancels Progress when one is published.
    static void sigint(int signal);

    // Reads the switches and runs one flow.
    void RunCommandLine(XCommandLine& commandLine);

    // The data folder when it is set, exists and holds the file; else the
    // application-data folder.
    XFileSpec GetDataFolderByFile(XString const& name) const;
    // That folder's file of the name.
    XFileSpec GetDataFolderFile(XString const& name) const;

    XFileSpec const& DataFolder() const { return m_dataFolder; }
    void DataFolder(XFileSpec const& folder) { m_dataFolder = folder; }

    void LoadPrefs();
    void SavePrefs();
    void LoadUsers();
    void LoadVendors();
    void LoadSISList();
    void LoadProducts();
    void LoadSchools();
    void SaveSchools();
    void SetSchoolsSIS();
    void LoadLocalDB();

    // Force-rebuild markers: "<Serial>.rebuild" beside the schools file in use.
    // A school's marker is the commit record of its local data: it is on
    // disk before the first write to the school's database and goes only
    // once everything written is on disk (CommitSchoolDB), so a run that
    // ends anywhere in between leaves it and the next run imports in full.
    static void PutForceRebuild(QVSchoolConf const& school, bool on);
    // Puts the files of the school's database folder and of the district
    // folder on disk, then deletes the school's marker.
    static void CommitSchoolDB(QVSchoolConf const& school, XFileSpec const& schoolFolder,
                               XFileSpec const& districtFolder);
    static void PutForceRebuildAll(XVector const& schools, bool on);
    static bool GetForceRebuild(QVSchoolConf const& school);
    static bool AtLeaseOneForceRebuild(XVector const& schools);

    // In front-end mode prints "school\t<Serial>\t<message>\n"; the SIS
    // import announces "import", "update" and "diagnostic", the photo import
    // "photo". Plain mode prints nothing.
    static void BroadcastSchoolChange(QVSchoolConf const* school, char const* message);

    // The MD5 digest of a file's bytes as 32 lowercase hexadecimal characters.
    static XString MD5File(XFileSpec const& file);
    // Deletes the "Photo Cache" folder of the application-data folder.
    static void DeletePhotoCache();

    static QVConnectController* Instance;
    static QProcessLog* AppLog;
    static IProgress* Progress;
    static QVLDBDatabase* LocalDB;
    static bool s_qtUI;
    static QVConnectPrefs Prefs;
    static XVector Users;     // QVUser*
    static XVector Vendors;   // QVVendor*
    static XVector SISes;     // QVSIS*
    static XVector Schools;   // QVSchoolConf*, sorted by QVSchoolConf::CompareNameAndSerial
    static XVector Products;  // QVProduct*
    static XFileSpec TestPhoto;

    // The database summary of the switch -s: for every school, each table of
    // its local database with its record count and the MD5 digest of its
    // table file ("ERROR" when the file can't be read), lines ended by LF.
    static void SummarizeDB(XFileSpec const& file);
    // The 32 hexadecimal digits of MD5File(file), or "ERROR".
    static void PrintMD5(XFile& out, XFileSpec const& file);

private:
    // QVSchoolConf::LoadFromFile into Schools, then moves the schools whose
    // ID can't name a folder or file into s_refusedSchools, with an error.
    void ReadSchools(XFileSpec const& file);

    // Schools of the file that this run leaves out; SaveSchools writes them
    // back. Owned.
    static XVector s_refusedSchools;

    QVConnectController(QVConnectController const&) = delete;
    QVConnectController& operator=(QVConnectController const&) = delete;

    XFileSpec m_dataFolder;
};
