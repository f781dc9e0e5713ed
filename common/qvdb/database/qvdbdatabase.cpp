/*
 * Opens, creates, checks and removes a district folder and its schools. Operations on INFO.TBL
 * load a QVDBInfo record, read or change it, and save it whole. Operations on SCHL hold a SafeOpen
 * for just the scope that needs the table. Paths to a school go through QVDBSchoolFolder, which
 * refuses a bad ID before anything is created or deleted. School databases come from the
 * subclass's LoadSchoolDB and are deleted here after use, unless they are the return value.
 */
#include "qvdbdatabase.h"

#include <memory>

#include "packedbyteorder.h"
#include "packedcardfolder.h"
#include "packeddb.h"
#include "qvdbinfo.h"
#include "qvdbpasswordfield.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbschoolfolder.h"
#include "xexception.h"

char const* const QVDBDatabase::PackedFileName = "QVData";
char const* const QVDBDatabase::kVersionText = "1.1.0.1";

namespace {

// Opens a table for the length of a scope and puts its open state back when
// the scope ends, also through an exception.
class SafeOpen {
public:
    // The read index matters only for reading: with write set it is ignored. The open call fills
    // m_info, and the destructor hands the same object back to SafeClose.
    SafeOpen(XDBTable* table, bool write, XDBIndex* readIndex = nullptr) : m_table(table)
    {
        if (write)
            table->SafeOpenReadWrite(m_info);
        else
            table->SafeOpenRead(m_info, readIndex);
    }
    ~SafeOpen()
    {
        // An exception leaving a destructor during unwinding would end the program, so an
        // XException from closing stops here.
        try {
            m_table->SafeClose(m_info);
        } catch (XException const&) {
            // The error that ended the scope is the one to report.
        }
    }
    // A copy would close the table a second time with the same saved state.
    SafeOpen(SafeOpen const&) = delete;
    SafeOpen& operator=(SafeOpen const&) = delete;

private:
    XDBTable* m_table;
    XDBTableSafeOpenInfo m_info;
};

} // namespace

QVDBDatabase::QVDBDatabase(XFileSpec const& folder, uint32_t memoryBudget, XEncryptionEngine* engine)
    : XDBDatabase(folder, memoryBudget, engine), m_version(kVersionText), m_schoolTable(nullptr)
{
    // The table is given this database, so it is made once the base part is constructed. The
    // pointer kept here is only for typed access.
    m_schoolTable = new QVDBSchoolTable(this, "SCHL");
    AddTable(m_schoolTable);
}

// Nothing is deleted here, because the SCHL table was handed over with AddTable.
QVDBDatabase::~QVDBDatabase() {}

void QVDBDatabase::Initialize()
{
    XDBDatabase::Initialize();
    QVDBInfo info;
    info.PutVersion(m_version);
    info.PutUserID(XString(""));
    // The stored password is the one in force at this moment, so SetPassword has to come before
    // Initialize.
    XString password;
    GetPassword(password);
    info.PutPassword(password);
    info.SaveToDBFolder(GetEncryptionEngine(), GetFolder());
}

bool QVDBDatabase::Exists()
{
    bool destroyed = false;
    return ExistedOnCard(destroyed);
}

bool QVDBDatabase::CheckPassword(XString const& password)
{
    // Failures raised as XException look like a wrong password to the caller; VerifyPassword keeps
    // them apart.
    try {
        return VerifyPassword(password);
    } catch (XException const&) {
        return false;
    }
}

bool QVDBDatabase::VerifyPassword(XString const& password)
{
    XEncryptionEngine* engine = GetEncryptionEngine();
    // Decided before INFO.TBL is looked at, so even a missing file passes without an engine.
    if (!engine)
        return true;
    // Goes first because the load and the comparison below both work with the engine. A wrong
    // password stays set too, until another one replaces it.
    SetPassword(password);
    QVDBInfo info;
    if (!info.LoadFromDBFolder(engine, GetFolder()))
        throw XException("Database information file not found.", 0);
    return QVDBPasswordField::Matches(info.GetPasswordField(), password, engine);
}

bool QVDBDatabase::ExistedOnCard(bool& destroyed)
{
    destroyed = false;
    if (!GetFolder().Exists())
        return false;
    if (m_schoolTable->Exists())
        return true;
    XFileSpec archive(GetFolder());
    archive.FileName(PackedDB::ArchiveNameFromID(1));
    bool const found = archive.Exists();
    // Reached only when the folder exists without SCHL, so a missing folder never counts as
    // destroyed. An archive alone gives true with the flag clear; neither file gives false with
    // the flag set.
    destroyed = !found;
    return found;
}

void QVDBDatabase::DestroyOnCard()
{
    PackedCardFolder::Destroy(GetFolder());
}

bool QVDBDatabase::TestForNonNativeEndian()
{
    if (!Exists())
        return false;
    return PackedByteOrder::FileIsSwapped(m_schoolTable->GetFileSpec());
}

XVersion QVDBDatabase::GetPhysicalVersion()
{
    QVDBInfo info;
    // The result is ignored on purpose of the default: when nothing is loaded, the fresh record's
    // version is returned.
    info.LoadFromDBFolder(nullptr, GetFolder());
    return info.GetVersion();
}

void QVDBDatabase::GetCardIDAndLockoutState(uint32_t& cardID, uint32_t& allowedBadLogins, uint32_t& lockoutMinutes)
{
    QVDBInfo info;
    info.LoadFromDBFolder(nullptr, GetFolder());
    cardID = info.m_CardID;
    allowedBadLogins = info.m_AllowedBadLogins;
    lockoutMinutes = info.m_LockoutMinutes;
}

bool QVDBDatabase::SchoolDBExists(XString const& schoolID)
{
    return QVDBSchoolFolder::Spec(GetFolder(), schoolID).Exists();
}

void QVDBDatabase::GetSchoolDBFolder(XFileSpec& folder, XString const& schoolID)
{
    XFileSpec spec = QVDBSchoolFolder::Spec(GetFolder(), schoolID);
    // Spec has already refused a bad ID, so none creates a folder. The caller's folder is assigned
    // only after Create succeeds.
    spec.Create();
    folder = spec;
}

QVDBSchoolDatabase* QVDBDatabase::LoadSchoolDBByRecord(QVDBSchool const* record)
{
    return LoadSchoolDB(XString(record->GetID()));
}

QVDBSchool* QVDBDatabase::GetSchoolRecord(uint32_t idx)
{
    SafeOpen open(m_schoolTable, false);
    // The record is fetched before the scope object's destructor restores the table's state.
    return m_schoolTable->Get(idx);
}

#ifndef X_HANDHELD
QVDBSchool* QVDBDatabase::GetSchoolRecord(XString const& schoolID)
{
    SafeOpen open(m_schoolTable, false, m_schoolTable->Index(QVDBSchoolTable::Idx::SCID));
    return m_schoolTable->FindByID(schoolID);
}

void QVDBDatabase::DeleteEntireDatabase()
{
    PackedCardFolder::DeleteEntire(GetFolder());
}

bool QVDBDatabase::DeleteSchoolDB(XString const& schoolID)
{
    // The ID is checked here, before the delete: "S1/.." would otherwise name the district folder
    // itself.
    XFileSpec folder = QVDBSchoolFolder::Spec(GetFolder(), schoolID);
    if (!folder.Exists())
        return false;
    folder.Delete();
    return true;
}

void QVDBDatabase::PutCardIDAndLockoutState(uint32_t cardID, uint32_t allowedBadLogins, uint32_t lockoutMinutes)
{
    QVDBInfo info;
    // Loaded first because the save writes the whole record; the fields not set below must carry
    // over.
    info.LoadFromDBFolder(GetEncryptionEngine(), GetFolder());
    info.m_CardID = cardID;
    info.m_AllowedBadLogins = allowedBadLogins;
    info.m_LockoutMinutes = lockoutMinutes;
    info.SaveToDBFolder(GetEncryptionEngine(), GetFolder());
}

void QVDBDatabase::ResetSchoolDB(XString const& schoolID, IProgress* progress)
{
    {
        // The inner block deletes the school database before SCHL is opened for writing. If Reset
        // throws, the SCHL record stays as it was.
        std::unique_ptr<QVDBSchoolDatabase> school(LoadSchoolDB(schoolID));
        school->Reset(progress);
    }
    SafeOpen open(m_schoolTable, true);
    std::unique_ptr<QVDBSchool> record(m_schoolTable->FindOrNewByID(schoolID));
    if (record->GetCustomFieldDefOrdinal() != 0)
        record->PutCustomFieldDefOrdinal(0);
    // Stored even when the ordinal was already 0, since the record may have just been created.
    m_schoolTable->Put(record.get());
}

void QVDBDatabase::NewSchoolDB(XString const& schoolID, XVersion const& version, XString const& name)
{
    (void)version;
    // Checked before SCHL is touched; otherwise a bad ID would leave a record behind before
    // LoadSchoolDB refused it.
    QVDBSchoolFolder::CheckID(schoolID);
    {
        SafeOpen open(m_schoolTable, true);
        // An ID already listed gets its record back with a new name, not a second record.
        std::unique_ptr<QVDBSchool> record(m_schoolTable->FindOrNewByID(schoolID));
        record->PutName(name.Get());
        m_schoolTable->Put(record.get());
    }
    std::unique_ptr<QVDBSchoolDatabase> school(LoadSchoolDB(schoolID));
    school->Initialize();
}

QVDBSchoolDatabase* QVDBDatabase::LoadOrNewSchoolDB(XString const& schoolID, XVersion const& version,
                                                    XString const& name)
{
    // The folder decides, not SCHL: when it exists, the version and name go unused.
    if (!SchoolDBExists(schoolID))
        NewSchoolDB(schoolID, version, name);
    return LoadSchoolDB(schoolID);
}

void QVDBDatabase::RebuildSchoolDBIndexes()
{
    SafeOpen open(m_schoolTable, false);
    uint32_t const count = m_schoolTable->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBSchool> record(m_schoolTable->Get(i));
        // A number without a record is passed over, so the remaining schools are still rebuilt.
        if (!record)
            continue;
        std::unique_ptr<QVDBSchoolDatabase> school(LoadSchoolDBByRecord(record.get()));
        school->RebuildIndexes();
    }
}
#endif
