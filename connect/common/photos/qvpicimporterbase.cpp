/*
 * Execute walks the school list; for each school that qualifies, ImportSchool loads the index
 * lists, opens the database and runs a student pass, a staff pass or both. In a pass, ImportPerson
 * turns an identifier into a file through SourceFileFromID, has the subclass decode it, and stores
 * a JPEG when the file's stamp changed. The helpers that return settings read m_school and
 * m_studentPass, so the order matters: set the school, load the indexes, call BeginPass, then look
 * up files. Errors of type XException stop at the school that raised them.
 */
#include "qvpicimporterbase.h"

#include <chrono>
#include <cstring>

#include "ilog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectcontroller.h"
#include "qprocesslog.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvldbdatabase.h"
#include "xdatetime.h"
#include "xdbblob.h"
#include "xexception.h"
#include "xprogress.h"
#include "xtime.h"
#include "xvector.h"

namespace {

// An identifier under the SSN index type shows this many characters.
uint32_t const kShownSSNChars = 4;

// "00123" becomes "123". A text of nothing but zeros has no characters left, so both callers test
// the length before using the result.
XString WithoutLeadingZeros(XString const& text)
{
    XString result(text);
    result.RemoveLeadingChars(XString("0"));
    return result;
}

bool StartsWithZero(XString const& text) { return text.Length() > 0 && *text[0] == '0'; }

// Whether a name from the index or an identifier may name a file in the
// photo folder: the platform's check, and never a path of its own.
bool NameValid(XString const& name)
{
    return XFileSpec::NameCharsValid(name.Get()) && name.StrChr('/') == nullptr;
}

// The names tried for one file name, in order: the name itself when it ends
// in .JPG or .JPEG (any case), else the name with the extension JPG, then
// JPEG; then each of those with the part before the extension quoted.
void AddTriedNames(XString const& name, std::vector<XString>& tried)
{
    // Only the last dot splits the name: "a.b.png" has the base "a.b" and the extension "png", so
    // it is tried as a.b.JPG and a.b.JPEG, not as a.b.png.
    char const* dot = strrchr(name.Get(), '.');
    XString base = dot != nullptr ? name.UpToPos(static_cast<uint32_t>(dot - name.Get())) : name;
    XString quoted = XString("\"") + base + XString("\"");
    XString ext = dot != nullptr ? XString(dot + 1) : XString();
    if (dot != nullptr && (ext.CompareCI("JPG") == 0 || ext.CompareCI("JPEG") == 0)) {
        tried.push_back(name);
        // The extension keeps its own spelling here, so pic.jpg is followed by "pic".jpg with the
        // quotes around the base only.
        tried.push_back(quoted + XString(".") + ext);
    } else {
        tried.push_back(base + XString(".JPG"));
        tried.push_back(base + XString(".JPEG"));
        tried.push_back(quoted + XString(".JPG"));
        tried.push_back(quoted + XString(".JPEG"));
    }
}

}  // namespace

// The test photo is copied here, so a later change of QVConnectController::TestPhoto reaches only
// importers built after it. The schools and preferences are held by reference and must outlive the
// importer.
QVPicImporterBase::QVPicImporterBase(QVLDBDatabase* localDB, XVector& schools, QVCardUpdatePrefs const& prefs,
                                     ILog* log)
    : m_localDB(localDB),
      m_log(log),
      m_progress(nullptr),
      m_testPhoto(QVConnectController::TestPhoto),
      m_schools(schools),
      m_school(nullptr),
      m_prefs(prefs),
      m_studentPass(true)
{
}

QVPicImporterBase::~QVPicImporterBase() {}

// ---------------------------------------------------------------------------
// The settings of the current pass

bool QVPicImporterBase::CropCurrentPass() const
{
    if (m_school == nullptr)
        return false;
    return m_studentPass ? m_school->StudPhotoCrop : m_school->EffectiveStaffPhotoCrop();
}

XFileSpec QVPicImporterBase::PassFolder() const
{
    if (m_school == nullptr)
        return XFileSpec();
    XFileSpec folder = m_studentPass ? m_school->StudPhotoImportFolder : m_school->EffectiveStaffPhotoImportFolder();
    // With the separator added, folders configured with and without a final one work alike. A null
    // folder stays null.
    if (!folder.IsNull())
        folder.AppendFolderSeparator();
    return folder;
}

QVPhotoIndexType QVPicImporterBase::PassIndexType() const
{
    if (m_school == nullptr)
        return kQVPhotoIndexType_StudentNumber;
    return m_studentPass ? m_school->StudPhotoIndexType : m_school->EffectiveStaffPhotoIndexType();
}

QVPicImportDataLinkList const& QVPicImporterBase::PassIndex() const
{
    return m_studentPass ? m_studentIndex : m_staffIndex;
}

bool QVPicImporterBase::TestPhotoExists() const { return !m_testPhoto.IsNull() && m_testPhoto.Exists(); }

XString QVPicImporterBase::Shown(XString const& id) const
{
    // The mask is written into a copy, because the caller still needs the whole identifier.
    // "123-45-6789" has 11 characters, so the first 7 are overwritten and *******6789 remains;
    // "789" is too short to be masked.
    XString shown(id);
    if (PassIndexType() == kQVPhotoIndexType_SSN && shown.Length() > kShownSSNChars)
        memset(shown[0], '*', shown.Length() - kShownSSNChars);
    return shown;
}

// m_studentPass must be set before PassFolder is called, since it decides whose folder that is.
// The listing made here is what SourceFileFromID searches, so both belong to the same pass.
void QVPicImporterBase::BeginPass(bool student)
{
    m_studentPass = student;
    m_passFolder = PassFolder();
    m_folder.List(m_passFolder);
}

// ---------------------------------------------------------------------------
// Logging

void QVPicImporterBase::LogWarning(char const* a, char const* b)
{
    if (m_log != nullptr)
        m_log->WarningF("%s: %s", a, b);
}

void QVPicImporterBase::LogID(char const* name, char const* id)
{
    if (m_log != nullptr)
        m_log->DebugF("%s: %s photo does not exist for ID %s", name, m_studentPass ? "Student" : "Staff", id);
}

// ---------------------------------------------------------------------------
// Index files

void QVPicImporterBase::LoadIndexFile(bool use, XFileSpec const& file, QVPicImportDataLinkList& list)
{
    // A missing index file is not reported: the list just stays empty, and SourceFileFromID then
    // takes the identifier as the file name. The same follows for a UTF-16 file, after the error
    // line.
    if (!use || file.IsNull() || !file.Exists())
        return;
    if (file.IsUTF16()) {
        if (m_log != nullptr)
            m_log->ErrorF("The photo index file '%s' is UTF-16 format, and cannot be read by this version of Daruvaz.",
                          file.Path());
        return;
    }
    QVPicImporterDataLinkFile reader;
    reader.ReadFile(file, list);
}

void QVPicImporterBase::LoadIndexFiles()
{
    // Both lists are emptied before anything else, so entries of the previous school can't name
    // files for the next one, even when there is no current school.
    m_studentIndex.DeleteAll();
    m_staffIndex.DeleteAll();
    if (m_school == nullptr)
        return;
    QVSchoolConf const& s = *m_school;
    // An index is read only if its own import setting is on. When the test photo alone makes a
    // pass run, the list is therefore empty and people are tried by identifier.
    LoadIndexFile(s.StudPhotoImport && s.StudPhotoUseIndexFile, s.StudPhotoIndexFile, m_studentIndex);
    LoadIndexFile(s.EffectiveStaffPhotoImport() && s.EffectiveStaffPhotoUseIndexFile(),
                  s.EffectiveStaffPhotoIndexFile(), m_staffIndex);
}

// ---------------------------------------------------------------------------
// Finding a picture

XFileSpec QVPicImporterBase::SourceFileFromID(XString const& id)
{
    // The identifier is looked up as given first, so an entry for "00123" wins over one for "123".
    QVPicImportDataLinkList const& index = PassIndex();
    QVPicImportDataLink const* entry = index.Find(id);
    if (entry == nullptr && StartsWithZero(id)) {
        XString stripped = WithoutLeadingZeros(id);
        if (stripped.Length() > 0)
            entry = index.Find(stripped);
    }

    XString name;
    XString shownName;
    if (entry != nullptr) {
        name = entry->FileName();
        // A name that comes from the index is logged in full; only a name made from the identifier
        // goes through Shown.
        shownName = name;
    } else if (TestPhotoExists() || index.Count() == 0) {
        name = id;
        shownName = Shown(id);
    } else {
        return XFileSpec();  // the index lists other people only
    }

    XString shownID = Shown(id);
    if (!NameValid(name)) {
        LogWarning("", (XString("Tried to look up a file name containing invalid characters: ") + shownID).Get());
        return XFileSpec();
    }
    // This path is built only to see whether the name is accepted. An overlong name raises an
    // exception and gives one warning here, instead of passing as a missing file in the loop
    // below.
    try {
        XFileSpec file(m_passFolder);
        file.FileName(name);
    } catch (XException const& e) {
        LogWarning("", (XString(e.what()) + XString(": ") + shownID).Get());
        return XFileSpec();
    }

    std::vector<XString> tried;
    AddTriedNames(name, tried);
    // All spellings with the zeros come before any without. "00123" gives eight tries: 00123.JPG,
    // 00123.JPEG, the same two with the base quoted, then those four again for 123.
    if (StartsWithZero(name)) {
        XString stripped = WithoutLeadingZeros(name);
        if (stripped.Length() > 0)
            AddTriedNames(stripped, tried);
    }
    for (XString const& candidate : tried) {
        char const* found = m_folder.Find(candidate.Get());
        if (found == nullptr)
            continue;
        try {
            XFileSpec file(m_passFolder);
            // The path takes the spelling found in the folder, not the one tried: a try of
            // "123".JPEG may find "123".jpeg, and on a case-sensitive file system only the latter
            // opens.
            file.FileName(found);
            return file;
        } catch (XException const&) {
            // cannot be named: counts as missing
        }
    }

    // This comes before LogID, so a person who gets the test photo leaves no line about a missing
    // picture.
    if (TestPhotoExists())
        return m_testPhoto;
    LogID(shownName.Get(), shownID.Get());
    return XFileSpec();
}

// ---------------------------------------------------------------------------
// The photo step

bool QVPicImporterBase::ShouldImportSchool(QVSchoolConf const& school) const
{
    // The test photo stands in for the two preferences but not for the school's Import setting,
    // which is needed in every case.
    return school.Import && (m_prefs.IncludeStudPhoto || m_prefs.IncludeStaffPhoto || TestPhotoExists());
}

uint32_t QVPicImporterBase::GetImportCount() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_schools.Count(); ++i) {
        QVSchoolConf const* school = static_cast<QVSchoolConf const*>(m_schools.Get(i));
        if (school != nullptr && ShouldImportSchool(*school))
            ++count;
    }
    return count;
}

// Each database is opened only for its two counts and closed again at the end of the loop step.
// Both tables are counted whichever passes will run, so the job bar can end below its size when
// one pass is off.
uint32_t QVPicImporterBase::CalcProgressSize()
{
    uint32_t size = 0;
    for (uint32_t i = 0; i < m_schools.Count(); ++i) {
        QVSchoolConf const* school = static_cast<QVSchoolConf const*>(m_schools.Get(i));
        if (school == nullptr || !ShouldImportSchool(*school))
            continue;
        std::unique_ptr<QVDBSchoolDatabase> db(m_localDB->LoadSchoolDB(school->Serial));
        size += db->m_STUD->GetCountEvenClosed();
        size += db->m_STAF->GetCountEvenClosed();
    }
    return size;
}

void QVPicImporterBase::Execute(XProgress* progress, uint32_t unit)
{
    m_schoolDB.reset();
    m_progress = progress;
    uint32_t size = CalcProgressSize();
    if (size == 0)
        return;
    m_progress->JobText("Importing student photos");
    m_progress->JobSize(size);

    for (uint32_t i = 0; i < m_schools.Count(); ++i) {
        QVSchoolConf* school = static_cast<QVSchoolConf*>(m_schools.Get(i));
        if (school == nullptr)
            continue;
        // The school must be set before ImportSchool runs, since the pass settings and the index
        // loading read it.
        m_school = school;
        try {
            QVConnectController::BroadcastSchoolChange(school, "photo");
            if (ShouldImportSchool(*school))
                ImportSchool(*school, unit);
        } catch (XException const& e) {
            ILog* appLog = QVConnectController::AppLog;
            if (appLog == nullptr)
                appLog = m_log;
            if (appLog != nullptr)
                appLog->Write(ILog::kError, e.what());
        }
    }
    // After an exception the failed school's database is still held in m_schoolDB; the next
    // ImportSchool replaces it, and this line closes the last one.
    m_schoolDB.reset();
    m_folder.Clear();
    m_school = nullptr;
}

void QVPicImporterBase::ImportSchool(QVSchoolConf& school, uint32_t unit)
{
    // The time is cleared first and set only after both passes, so a school whose step ended in an
    // exception is left with a null time.
    school.PhotoImportTime = XTime();
    auto const started = std::chrono::steady_clock::now();
    m_progress->TotalTextF("Updating %s photos...", school.SiteName.Get());
    LoadIndexFiles();
    // The old database is closed before the next is loaded. With the second reset alone,
    // LoadSchoolDB would run first and two databases would be open at once.
    m_schoolDB.reset();
    m_schoolDB.reset(m_localDB->LoadSchoolDB(school.Serial));

    bool const testPhoto = TestPhotoExists();
    if ((school.StudPhotoImport && m_prefs.IncludeStudPhoto) || testPhoto)
        PersonPass(m_schoolDB->m_STUD, m_schoolDB->m_STUD_PHOT, true);
    if ((school.EffectiveStaffPhotoImport() && m_prefs.IncludeStaffPhoto) || testPhoto)
        PersonPass(m_schoolDB->m_STAF, m_schoolDB->m_STAF_PHOT, false);

    auto const elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // The duration is kept as a time of day, so it must stay below one day: 1500 ms is stored as
    // 1500, and a day or more as the last millisecond.
    school.PhotoImportTime =
        XTime(elapsed < XTime::kMsPerDay ? static_cast<uint32_t>(elapsed) : XTime::kMsPerDay - 1);
    m_progress->IncTotal(unit);
}

void QVPicImporterBase::PersonPass(XDBTable* people, XDBBlobTable* photos, bool student)
{
    m_progress->JobText(student ? "Importing student photos..." : "Importing staff photos...");
    BeginPass(student);
    people->OpenReadWrite();
    photos->OpenReadWrite();

    uint32_t const count = people->Count();
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
        // The bar advances before any check, so people without a picture count as well.
        m_progress->IncJob(1);
        std::unique_ptr<XDBRecord> record(people->Get(i));
        QVDBMainPerson* person = dynamic_cast<QVDBMainPerson*>(record.get());
        if (person == nullptr || !ImportPerson(*person, photos))
            continue;
        // ImportPerson may have changed the photo index in the record, and only this Put saves it.
        // The record is written for each person whose picture decoded, even if nothing changed.
        people->Put(person);
        found = true;
    }

    people->Close();
    photos->Close();
    // A picture that decoded counts as found even when it was unchanged or failed to encode. An
    // empty table gives no warning.
    if (count > 0 && !found) {
        XString text(student ? "No student photos found in " : "No staff photos found in ");
        text += m_passFolder.Path();
        LogWarning("", text.Get());
    }
    m_folder.Clear();
}

bool QVPicImporterBase::ImportPerson(QVDBMainPerson& person, XDBBlobTable* photos)
{
    XString id;
    switch (PassIndexType()) {
    case kQVPhotoIndexType_PhotoID:
        id = person.GetPhotoID();
        break;
    case kQVPhotoIndexType_SSN:
        id = person.GetSSN();
        break;
    case kQVPhotoIndexType_StateID:
        id = person.GetStateID();
        break;
    default:
        id = person.GetIDNumber();
        break;
    }
    // An empty identifier skips the lookup and takes the test photo; if there is none, the spec is
    // null and the next test ends the call.
    XFileSpec file = id.Length() == 0 ? m_testPhoto : SourceFileFromID(id);
    if (file.IsNull() || !file.Exists() || !LoadImageFile(file))
        return false;

    XDateTime const stamp = file.Modified();
    std::unique_ptr<XDBBlob> photo(photos->Get(person.GetPhotoIdx()));
    if (!photo) {
        photo.reset(new XDBBlob(photos->GetDatabase()));
        // A new photo gets its owner here; an existing one keeps the owner it has.
        photo->PutOwnerIdx(person.GetRecordIdx());
    }
    // The stamps are compared for inequality, not for newer, so replacing a picture by an older
    // file also converts it. New bytes under the same stamp are not noticed.
    if (stamp.Date().Raw() != photo->GetStampDate() || stamp.Time().Raw() != photo->GetStampTime()) {
        std::vector<uint8_t> jpeg;
        if (CalcDestImage(kDestWidth, kDestHeight, file))
            ToJPG(jpeg);
        // The stamp is stored only together with the JPEG. After a failed conversion the old stamp
        // remains, so the next run tries the file again.
        if (!jpeg.empty()) {
            photo->PutStampDate(stamp.Date().Raw());
            photo->PutStampTime(stamp.Time().Raw());
            photo->GetBlob().PutNoModCheck(jpeg.data(), static_cast<uint32_t>(jpeg.size()));
            photos->Put(photo.get());
            // The photo's record index is read after Put, because a photo created above has no
            // place in the table before that.
            if (person.GetPhotoIdx() != photo->GetRecordIdx())
                person.PutPhotoIdx(photo->GetRecordIdx());
        }
    }
    FreeSourceImage();
    return true;
}
