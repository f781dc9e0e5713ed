// The import run: the decision per school between a full import, its update
// files or nothing, the count of progress units, and the run over the
// schools with the full import and the update of one school.
//
// A school's rebuild marker is set before its import, update or build writes
// to its database (the change tests reset a missing database first: cut off,
// that leaves an empty database whose files all count as new) and deleted
// only once its tables are closed, the build has finished and its files are
// on disk. An
// exception that leaves a school's work is logged once here; the files still
// open, the school record, the retained records and the school database are
// released and the run ends normally, so the marker stays and the next card
// update resets and rebuilds that school, as it does after a run that was
// killed.
#include <memory>

#include "ilog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectcontroller.h"
#include "qvdbschool.h"
#include "qvldbdatabase.h"
#include "qvldbimportfile.h"
#include "qvldboptimtablebuilder.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xfileiterate.h"
#include "xprogress.h"
#include "xstack.h"
#include "xtextfile.h"

namespace {

// Memory budgets of a school database: the change tests only read IFIL or
// UFIL, the run writes every table.
uint32_t const kTestMemoryBudget = 100000000;
uint32_t const kRunMemoryBudget = 200000000;

// A school's database opened for a change test, with one of its file-record
// tables open for reading by name; closed on the way out.
class SchoolFileRecords {
public:
    SchoolFileRecords(QVLDBDatabase* localDB, XString const& serial, bool updates)
    {
        XFileSpec folder;
        localDB->GetSchoolDBFolder(folder, serial);
        m_db.reset(new QVLDBSchoolDatabase(folder, kTestMemoryBudget, localDB));
        m_table = updates ? m_db->m_UFIL : m_db->m_IFIL;
        m_table->OpenRead(m_table->Index(QVLDBImportFileTable::Idx::FNAM));
    }
    ~SchoolFileRecords()
    {
        try {
            m_db->CloseAllTables();
        } catch (XException const&) {
            // Only read; nothing is lost.
        }
    }
    SchoolFileRecords(SchoolFileRecords const&) = delete;
    SchoolFileRecords& operator=(SchoolFileRecords const&) = delete;

    QVLDBImportFileTable* Table() const { return m_table; }

private:
    std::unique_ptr<QVLDBSchoolDatabase> m_db;
    QVLDBImportFileTable* m_table;
};

}  // namespace

// ---------------------------------------------------------------------------
// The change tests and the count

uint32_t QVUniversalImport::GetImportUpdateCount(XProgress* progress)
{
    Progress = progress;
    uint32_t count = 0;
    for (uint32_t i = 0; i < Schools->Count(); ++i) {
        QVSchoolConf const* conf = static_cast<QVSchoolConf const*>(Schools->Get(i));
        bool import = ShouldImportSchool(conf);
        if (Progress != nullptr)
            Progress->Tick();
        bool update = ShouldUpdateSchool(conf);
        if (Progress != nullptr)
            Progress->Tick();
        count += (import ? 1 : 0) + (update ? 1 : 0) + (import || update ? 2 : 0);
    }
    Progress = nullptr;
    return count;
}

bool QVUniversalImport::ShouldImportSchool(QVSchoolConf const* conf)
{
    if (!conf->Import)
        return false;
    XString const& serial = conf->Serial;
    if (QVConnectController::GetForceRebuild(*conf) || !LocalDB->SchoolDBExists(serial)) {
        LocalDB->ResetSchoolDB(serial, Progress);
        return true;
    }
    SchoolFileRecords records(LocalDB, serial, false);
    return IsFileUnchangedInImportList(conf->SISImportFolder, records.Table()) ||
           AreAdditionalFilesOfType(XString("QDE"), XString("*.QDE"), conf->SISImportFolder, records.Table()) ||
           AreAdditionalFilesOfType(XString("QDI"), XString("*.QDI"), conf->SISImportFolder, records.Table());
}

bool QVUniversalImport::ShouldUpdateSchool(QVSchoolConf const* conf)
{
    if (!conf->Import)
        return false;

    // New update files are copied in from the Updates folder, never over a
    // file of the same name; Updates itself is left as it is.
    XFileSpec updates(conf->SISImportFolder);
    updates.AppendFolder("Updates");
    if (updates.Exists()) {
        XFileIterate it(updates, XString("*.QDU"), 0);
        XFileSpec entry;
        for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
            if (entry.FileName() == nullptr || !entry.HasExt("QDU"))
                continue;
            XFileSpec target(conf->SISImportFolder);
            target.FileName(entry.FileName());
            if (!target.Exists())
                entry.CopyTo(target);
        }
    }

    XString const& serial = conf->Serial;
    if (!LocalDB->SchoolDBExists(serial) || QVConnectController::GetForceRebuild(*conf)) {
        LocalDB->ResetSchoolDB(serial, Progress);
        return true;
    }
    SchoolFileRecords records(LocalDB, serial, true);
    return IsFileUnchangedInImportList(conf->SISImportFolder, records.Table()) ||
           AreAdditionalFilesOfType(XString("QDU"), XString("*.QDU"), conf->SISImportFolder, records.Table());
}

// ---------------------------------------------------------------------------
// The run

void QVUniversalImport::ImportUpdateSchools(XProgress* progress, uint32_t progressIncrement)
{
    TextFile = nullptr;
    Progress = progress;
    SchoolDB = nullptr;
    WriteDB = true;

    std::unique_ptr<QVLDBSchoolDatabase> school;
    QVDBSchoolTable* schoolTable = LocalDB->GetSchoolTable();
    try {
        for (uint32_t i = 0; i < Schools->Count(); ++i) {
            QVSchoolConf* conf = static_cast<QVSchoolConf*>(Schools->Get(i));
            bool import = ShouldImportSchool(conf);
            bool update = ShouldUpdateSchool(conf);
            if (!import && !update)
                continue;

            QVConnectController::PutForceRebuild(*conf, true);
            XFileSpec folder;
            LocalDB->GetSchoolDBFolder(folder, conf->Serial);
            school.reset(new QVLDBSchoolDatabase(folder, kRunMemoryBudget, LocalDB));
            SchoolDB = school.get();

            schoolTable->OpenReadWrite();
            SchoolRec = schoolTable->FindOrNewByID(conf->Serial);
            CustomFieldDefOrdinal = SchoolRec->GetCustomFieldDefOrdinal();
            ImportedStudFields = ImportedStaffFields = ImportedSectionFields = 0;
            ImportedCndInFields = ImportedCndOutFields = ImportedMedFields = ImportedNoteFields = 0;

            if (import) {
                QVConnectController::BroadcastSchoolChange(conf, "import");
                if (Progress != nullptr)
                    Progress->TotalTextF("Importing %s...", conf->SiteName.Get());
                ImportSchool(conf);
                if (Progress != nullptr)
                    Progress->IncTotal(progressIncrement);
            }
            if (update) {
                QVConnectController::BroadcastSchoolChange(conf, "update");
                if (Progress != nullptr)
                    Progress->TotalTextF("Updating %s...", conf->SiteName.Get());
                UpdateSchool(conf);
                if (Progress != nullptr)
                    Progress->IncTotal(progressIncrement);
            }
            SchoolDB->CloseAllTables();

            // Each setter marks the record modified only on a change, and
            // Put stores only a modified record.
            SchoolRec->PutCustomFieldDefOrdinal(CustomFieldDefOrdinal);
            SchoolRec->PutImportedStudFields(ImportedStudFields);
            SchoolRec->PutImportedStaffFields(ImportedStaffFields);
            SchoolRec->PutImportedSectionFields(ImportedSectionFields);
            SchoolRec->PutImportedCndInFields(ImportedCndInFields);
            SchoolRec->PutImportedCndOutFields(ImportedCndOutFields);
            SchoolRec->PutImportedMedFields(ImportedMedFields);
            SchoolRec->PutImportedNoteFields(ImportedNoteFields);
            schoolTable->Put(SchoolRec);
            delete SchoolRec;
            SchoolRec = nullptr;
            schoolTable->Close();

            Builder->BuildTables(Progress, Log, SchoolDB, progressIncrement, conf);
            // A failed close raises here, where the destructor would drop it.
            SchoolDB->CloseAllTables();
            SchoolDB = nullptr;
            school.reset();
            QVConnectController::CommitSchoolDB(*conf, folder, LocalDB->GetFolder());
        }
    } catch (XException const& e) {
        Log->ErrorF("%s%s", FileLocation(), e.what());
        AbandonSchool(school);
    } catch (...) {
        Log->ErrorF("%sUnknown error terminated import.", FileLocation());
        AbandonSchool(school);
    }
}

void QVUniversalImport::AbandonSchool(std::unique_ptr<QVLDBSchoolDatabase>& school)
{
    while (FileStack->Count() > 0)
        delete static_cast<XTextFile*>(FileStack->Pop());
    TextFile = nullptr;
    delete SchoolRec;
    SchoolRec = nullptr;
    ResetRetainedRecords();
    try {
        LocalDB->GetSchoolTable()->Close();
    } catch (XException const&) {
        // The error that ended the run is logged already.
    }
    SchoolDB = nullptr;
    if (school) {
        try {
            school->CloseAllTables();
        } catch (XException const&) {
            // As above.
        }
        school.reset();
    }
}

void QVUniversalImport::ImportSchool(QVSchoolConf* conf)
{
    SchoolConf = conf;
    UpdateRun = false;
    if (WriteDB) {
        // IFIL lists the files of the last full import only: a file that
        // vanished since is changed once, not at every card update.
        SchoolDB->m_IFIL->Close();
        SchoolDB->m_IFIL->Reset();
    }

    OpenBasicTables();
    PreProcessSchoolRecords();

    HadStudPhotoId = HadStaffPhotoId = false;
    HadData = false;
    HadStudentSections = false;
    AttUnlistedDateNoticed = AttSkippedDateNoticed = false;
    TumbleNoticed = false;
    HadStdCalRef = HadStaffCalRef = HadSecCalRef = HadNonDefaultCalendar = false;
    HadCndIn = HadCndInPerp = HadCndOut = HadCndOutTarget = false;
    SchoolKey = conf->SchoolNumber;

    uint32_t size = CalcImportSchoolProgressSize(conf);
    if (Progress != nullptr)
        Progress->JobSize(size);

    XFileIterate it(conf->SISImportFolder, XString("*.*"), 0);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        if (entry.FileName() == nullptr || !(entry.HasExt("QDE") || entry.HasExt("QDI")))
            continue;
        ReadTopLevelFile(entry);
    }

    PostProcessSchoolRecords();
    if (HadData)
        EndOfSchoolMessages(conf);
    else
        Log->ErrorF("No data found in import files.");
}

void QVUniversalImport::ReadTopLevelFile(XFileSpec const& spec)
{
    ResetPragmas();
    ResetCustomFields();
    EmptyLuts();
    XTextFile* file = new XTextFile(0, OpenQuotes, CloseQuotes, StartQuotes, XTextFile::kPlatformWindows);
    FileStack->Push(file);
    TextFile = file;
    ExpectHeader = true;
    ProcessImportFile(spec);
    if (UpdateRun && !ExpectHeader && DiagFile != nullptr)
        DiagFile->WriteString("*\r\n");
    delete static_cast<XTextFile*>(FileStack->Pop());
    TextFile = nullptr;
}

void QVUniversalImport::EndOfSchoolMessages(QVSchoolConf const* conf)
{
    if (CardPrefs != nullptr && (CardPrefs->IncludeStudPhoto || CardPrefs->IncludeStaffPhoto)) {
        if (conf->StudPhotoImport && !HadStudPhotoId)
            Log->WarningF("%s was specified as the Student Photo ID, but no fields of that type were found in the "
                          "import data.",
                          QVSchoolConf::GetStudPhotoIndexTypeName(conf->StudPhotoIndexType));
        bool staffPhotos = conf->StaffPhotoUseStudSettings ? conf->StudPhotoImport : conf->StaffPhotoImport;
        if (staffPhotos && !HadStaffPhotoId)
            Log->WarningF("%s was specified as the Staff Photo ID, but no fields of that type were found in the "
                          "import data.",
                          QVSchoolConf::GetStaffPhotoIndexTypeName(conf->StaffPhotoUseStudSettings
                                                                       ? conf->StudPhotoIndexType
                                                                       : conf->StaffPhotoIndexType));
    }
    if (HadNonDefaultCalendar) {
        if (!HadStdCalRef)
            Log->InfoF("Had non-default calendar, but no StdCalRef was specified.");
        if (!HadStaffCalRef)
            Log->InfoF("Had non-default calendar, but no StaffCalRef was specified.");
        if (!HadSecCalRef)
            Log->InfoF("Had non-default calendar, but no SecCalRef was specified.");
    }
    if (HadCndIn && !HadCndInPerp)
        Log->WarningF("Had conduct incidents with no perpetrator.");
    if (HadCndOut && !HadCndOutTarget)
        Log->WarningF("Had conduct outcomes with no target.");
}

void QVUniversalImport::UpdateSchool(QVSchoolConf* conf)
{
    UpdateRun = true;
    SchoolConf = conf;
    AttUnlistedDateNoticed = AttSkippedDateNoticed = false;

    OpenBasicTables();
    SchoolKey = conf->SchoolNumber;
    BuildUpdateFileArray();

    uint32_t size = CalcUpdateSchoolProgressSize(conf);
    if (Progress != nullptr)
        Progress->JobSize(size);

    for (uint32_t i = 0; i < UpdateFiles->Count(); ++i)
        ReadTopLevelFile(UpdateFiles->Get(i)->Spec);
}
