/*
 * Keeps one school's import settings, identity and password policy, and answers questions about
 * lists of such schools. The searches fill a temporary school with the sought values and hand it
 * to the list together with a comparison function, so a match means whatever that function
 * compares. The validity checks run in a fixed order, SIS, then student photos, then staff photos,
 * reporting progress through a step number and failure through exceptions. The demo functions
 * build on the same searches to pick a free name and ID.
 */
#include "qvschoolconf.h"

#include "qvdbschoolfolder.h"
#include "qvsis.h"
#include "xfileiterate.h"

namespace {

char const kDemoName[] = "Quorvel Demo";
char const kDemoSISName[] = "Quorvel Demo Data";
char const kDemoDataFolder[] = "DemoData";

// The list stores untyped pointers, so the cast relies on the entry being a school. It also
// dereferences the pointer, so callers must rule out null first.
QVSchoolConf const& School(void const* p) { return *static_cast<QVSchoolConf const*>(p); }

// A null entry orders before every school.
int CompareNull(void const* a, void const* b) { return a == b ? 0 : (a == nullptr ? -1 : 1); }

// The member pointer selects which text field to compare, which lets the single-field comparisons
// share one null rule. Null is handled before either school is touched.
int CompareText(void const* a, void const* b, XString QVSchoolConf::*field)
{
    if (a == nullptr || b == nullptr)
        return CompareNull(a, b);
    return (School(a).*field).Compare(School(b).*field);
}

}  // namespace

char const* BoolStr(bool value) { return value ? "True" : "False"; }

// Only numbers, flags, enums and pointers are listed; the strings, dates and file specs start
// through their own default constructors. A new member of a built-in type must be added here, or
// it starts with an indeterminate value.
QVSchoolConf::QVSchoolConf()
    : Import(true),
      SIS(nullptr),
      SISSchoolType(0),
      UseClones(false),
      UseStdKeyMask(false),
      UseStaffKeyMask(false),
      UseDemoData(false),
      StudPhotoImport(false),
      StudPhotoIndexType(kQVPhotoIndexType_StudentNumber),
      StudPhotoUseIndexFile(false),
      StudPhotoCrop(false),
      StaffPhotoImport(false),
      StaffPhotoUseStudSettings(false),
      StaffPhotoIndexType(kQVPhotoIndexType_StudentNumber),
      StaffPhotoUseIndexFile(false),
      StaffPhotoCrop(false),
      VerifyRequested(false),
      Vendor(nullptr),
      MinPasswordChars(kMinPasswordCharsLow),
      LockoutAttempts(0),
      LockoutMinutes(kLockoutMinutesNotSet)
{
}

// Delegating to the default constructor first gives the run-time fields their cleared state, since
// CopySettings does not touch them.
QVSchoolConf::QVSchoolConf(QVSchoolConf const& other) : QVSchoolConf() { CopySettings(other); }

QVSchoolConf& QVSchoolConf::operator=(QVSchoolConf const& other)
{
    if (this != &other)
        CopySettings(other);
    return *this;
}

// SIS and Vendor are links into lists owned elsewhere, so nothing is deleted here.
QVSchoolConf::~QVSchoolConf() {}

// Everything but the run-time verify fields.
void QVSchoolConf::CopySettings(QVSchoolConf const& o)
{
    // Both copying paths go through this list, so a new stored setting must be added here or
    // copies will silently lose it.
    Import = o.Import;
    // Only the pointer is copied: both schools then refer to the same SIS entry. The same holds
    // for Vendor below.
    SIS = o.SIS;
    SISName = o.SISName;
    SISImportFolder = o.SISImportFolder;
    SchoolNumber = o.SchoolNumber;
    SISSchoolDistrict = o.SISSchoolDistrict;
    SISSchoolName = o.SISSchoolName;
    SISSchoolYear = o.SISSchoolYear;
    SISSchoolType = o.SISSchoolType;
    UseClones = o.UseClones;
    UseStdKeyMask = o.UseStdKeyMask;
    StdKeyMaskField = o.StdKeyMaskField;
    UseStaffKeyMask = o.UseStaffKeyMask;
    StaffKeyMaskField = o.StaffKeyMaskField;
    SISUserName = o.SISUserName;
    SISPassword = o.SISPassword;
    SISInactiveCutoff = o.SISInactiveCutoff;
    SISAttChangeTime = o.SISAttChangeTime;
    SISDSN = o.SISDSN;
    SISVersion = o.SISVersion;
    SISExtraParams = o.SISExtraParams;
    SISMasterFolder = o.SISMasterFolder;
    UseDemoData = o.UseDemoData;
    StudPhotoImport = o.StudPhotoImport;
    StudPhotoImportFolder = o.StudPhotoImportFolder;
    StudPhotoIndexType = o.StudPhotoIndexType;
    StudPhotoUseIndexFile = o.StudPhotoUseIndexFile;
    StudPhotoIndexFile = o.StudPhotoIndexFile;
    StudPhotoCrop = o.StudPhotoCrop;
    StaffPhotoImport = o.StaffPhotoImport;
    StaffPhotoUseStudSettings = o.StaffPhotoUseStudSettings;
    StaffPhotoImportFolder = o.StaffPhotoImportFolder;
    StaffPhotoIndexType = o.StaffPhotoIndexType;
    StaffPhotoUseIndexFile = o.StaffPhotoUseIndexFile;
    StaffPhotoIndexFile = o.StaffPhotoIndexFile;
    StaffPhotoCrop = o.StaffPhotoCrop;
    Vendor = o.Vendor;
    SiteName = o.SiteName;
    Serial = o.Serial;
    MinPasswordChars = o.MinPasswordChars;
    LockoutAttempts = o.LockoutAttempts;
    LockoutMinutes = o.LockoutMinutes;
}

// ---------------------------------------------------------------------------
// Identity

void QVSchoolConf::SetSiteName(XString const& name)
{
    SiteName = name;
    SiteName.Trim();
}

void QVSchoolConf::SetSerial(XString const& serial)
{
    Serial = serial;
    Serial.Trim();
}

// The ID is stored even when it is unusable as a folder name, so code that builds a path from it
// has to ask here first.
bool QVSchoolConf::HasValidSerial() const { return QVDBSchoolFolder::IsValidID(Serial); }

// ---------------------------------------------------------------------------
// Names and texts

char const* QVSchoolConf::GetStudPhotoIndexTypeName(QVPhotoIndexType type)
{
    switch (type) {
    case kQVPhotoIndexType_SSN:
        return kQVPhotoIndexTypeName_SSN;
    case kQVPhotoIndexType_StateID:
        return kQVPhotoIndexTypeName_StateID;
    case kQVPhotoIndexType_PhotoID:
        return kQVPhotoIndexTypeName_PhotoID;
    // Value 3 and any number outside the enum end up here, so the result is never null.
    default:
        return kQVPhotoIndexTypeName_StudentNumber;
    }
}

// Only the fallback differs from the student version: value 3 reads "Staff Number" here and
// "Student Number" there, while values 0 to 2 share their names.
char const* QVSchoolConf::GetStaffPhotoIndexTypeName(QVPhotoIndexType type)
{
    switch (type) {
    case kQVPhotoIndexType_SSN:
    case kQVPhotoIndexType_StateID:
    case kQVPhotoIndexType_PhotoID:
        return GetStudPhotoIndexTypeName(type);
    default:
        return kQVPhotoIndexTypeName_StaffNumber;
    }
}

QVPhotoIndexType QVSchoolConf::GetPhotoIndexTypeFromName(XString const& name)
{
    if (name.Compare(kQVPhotoIndexTypeName_PhotoID) == 0)
        return kQVPhotoIndexType_PhotoID;
    if (name.Compare(kQVPhotoIndexTypeName_SSN) == 0)
        return kQVPhotoIndexType_SSN;
    if (name.Compare(kQVPhotoIndexTypeName_StateID) == 0)
        return kQVPhotoIndexType_StateID;
    // "Staff Number" is not compared above but still gives the right value, because students and
    // staff share value 3 for their own number. Misspelled or differently cased names land here
    // too.
    return kQVPhotoIndexType_StudentNumber;
}

XString QVSchoolConf::GetSISName() const
{
    // The Other entry stands for an SIS that is not in the list, so its own name says nothing
    // about the school and the typed SISName is used.
    if (SIS != nullptr && !SIS->Other)
        return SIS->Name;
    return SISName;
}

namespace {

XString PhotoImportText(bool import, bool crop, char const* who, char const* indexName)
{
    // The literal is wrapped in XString because two plain character pointers cannot be joined with
    // +. With import and crop set, the result reads for example "Importing cropped student photos
    // by Photo ID from:".
    if (!import)
        return XString("Not importing ") + who + " photos.";
    XString text("Importing ");
    if (crop)
        text += "cropped ";
    return text + who + " photos by " + indexName + " from:";
}

}  // namespace

XString QVSchoolConf::GetStudPhotoImportText() const
{
    return PhotoImportText(StudPhotoImport, StudPhotoCrop, "student", GetStudPhotoIndexTypeName(StudPhotoIndexType));
}

XString QVSchoolConf::GetStaffPhotoImportText() const
{
    // The staff text must use the effective values throughout; mixing in a raw staff field would
    // describe settings that are not in force when the student ones are shared.
    return PhotoImportText(EffectiveStaffPhotoImport(), EffectiveStaffPhotoCrop(), "staff",
                           GetStaffPhotoIndexTypeName(EffectiveStaffPhotoIndexType()));
}

bool QVSchoolConf::EffectiveStaffPhotoImport() const
{
    // This and the five getters below switch on the same flag, so readers see either all student
    // settings or all staff ones. The raw staff fields keep their values while the flag is set and
    // count again once it is cleared.
    return StaffPhotoUseStudSettings ? StudPhotoImport : StaffPhotoImport;
}

XFileSpec const& QVSchoolConf::EffectiveStaffPhotoImportFolder() const
{
    // The result refers to a member of this school, so it must not outlive the school.
    return StaffPhotoUseStudSettings ? StudPhotoImportFolder : StaffPhotoImportFolder;
}

QVPhotoIndexType QVSchoolConf::EffectiveStaffPhotoIndexType() const
{
    return StaffPhotoUseStudSettings ? StudPhotoIndexType : StaffPhotoIndexType;
}

bool QVSchoolConf::EffectiveStaffPhotoUseIndexFile() const
{
    return StaffPhotoUseStudSettings ? StudPhotoUseIndexFile : StaffPhotoUseIndexFile;
}

XFileSpec const& QVSchoolConf::EffectiveStaffPhotoIndexFile() const
{
    return StaffPhotoUseStudSettings ? StudPhotoIndexFile : StaffPhotoIndexFile;
}

bool QVSchoolConf::EffectiveStaffPhotoCrop() const
{
    return StaffPhotoUseStudSettings ? StudPhotoCrop : StaffPhotoCrop;
}

// ---------------------------------------------------------------------------
// Comparisons

int QVSchoolConf::CompareSISName(void const* a, void const* b)
{
    if (a == nullptr || b == nullptr)
        return CompareNull(a, b);
    // CompareText cannot serve here because the name is computed: it may come from the linked SIS
    // entry instead of a field of the school.
    return School(a).GetSISName().Compare(School(b).GetSISName());
}

int QVSchoolConf::CompareSISSchoolNumber(void const* a, void const* b)
{
    return CompareText(a, b, &QVSchoolConf::SchoolNumber);
}

int QVSchoolConf::CompareSISSchoolNumberAndDistrict(void const* a, void const* b)
{
    // A later field matters only when the earlier ones tie. With number "10" in both schools and
    // districts "A" and "B", the number gives 0 and the district decides.
    int result = CompareSISSchoolNumber(a, b);
    return result != 0 ? result : CompareSISSchoolDistrict(a, b);
}

int QVSchoolConf::CompareSISSchoolNumberDistrictAndSISName(void const* a, void const* b)
{
    int result = CompareSISSchoolNumberAndDistrict(a, b);
    return result != 0 ? result : CompareSISName(a, b);
}

int QVSchoolConf::CompareSISSchoolDistrict(void const* a, void const* b)
{
    return CompareText(a, b, &QVSchoolConf::SISSchoolDistrict);
}

int QVSchoolConf::CompareSISSchoolName(void const* a, void const* b)
{
    return CompareText(a, b, &QVSchoolConf::SISSchoolName);
}

int QVSchoolConf::CompareSerial(void const* a, void const* b)
{
    return CompareText(a, b, &QVSchoolConf::Serial);
}

int QVSchoolConf::CompareName(void const* a, void const* b)
{
    return CompareText(a, b, &QVSchoolConf::SiteName);
}

int QVSchoolConf::CompareNameAndSerial(void const* a, void const* b)
{
    int result = CompareName(a, b);
    return result != 0 ? result : CompareSerial(a, b);
}

int QVSchoolConf::CompareSISSchoolNumberDistrictNameAndSerial(void const* a, void const* b)
{
    int result = CompareSISSchoolNumberAndDistrict(a, b);
    return result != 0 ? result : CompareNameAndSerial(a, b);
}

// ---------------------------------------------------------------------------
// Searches

bool QVSchoolConf::NameInUse(XVector const& list, XString const& name, QVSchoolConf const* ignore)
{
    // The key goes through the same setter as stored schools, so " Main " finds a school named
    // "Main". Passing the school being edited as ignore keeps it from clashing with itself.
    QVSchoolConf key;
    key.SetSiteName(name);
    return list.FindBy(&key, CompareName, nullptr, ignore) != nullptr;
}

bool QVSchoolConf::SerialInUse(XVector const& list, XString const& serial, QVSchoolConf const* ignore)
{
    QVSchoolConf key;
    key.SetSerial(serial);
    return list.FindBy(&key, CompareSerial, nullptr, ignore) != nullptr;
}

QVSchoolConf* QVSchoolConf::FindByNameAndSerial(XVector const& list, XString const& name, XString const& serial)
{
    QVSchoolConf key;
    key.SetSiteName(name);
    key.SetSerial(serial);
    return static_cast<QVSchoolConf*>(list.FindBy(&key, CompareNameAndSerial));
}

QVSchoolConf* QVSchoolConf::FindBySerial(XVector const& list, XString const& serial)
{
    QVSchoolConf key;
    key.SetSerial(serial);
    return static_cast<QVSchoolConf*>(list.FindBy(&key, CompareSerial));
}

QVSchoolConf* QVSchoolConf::FindBySchoolNumber(XVector const& list, XString const& number, uint32_t& index)
{
    QVSchoolConf key;
    // The number is assigned directly because stored school numbers are not trimmed by a setter;
    // surrounding blanks therefore count in the comparison.
    key.SchoolNumber = number;
    return static_cast<QVSchoolConf*>(list.FindBy(&key, CompareSISSchoolNumber, &index));
}

// ---------------------------------------------------------------------------
// List operations

void QVSchoolConf::DeleteAll(XVector& list)
{
    // Deleting a null entry does nothing, so no check is needed. The list is emptied afterwards so
    // that it does not keep pointers to freed schools.
    for (uint32_t i = 0; i < list.Count(); ++i)
        delete static_cast<QVSchoolConf*>(list.Get(i));
    list.RemoveAll();
}

bool QVSchoolConf::AtLeastOneImportedHasPhotos(XVector const& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (list.Get(i) == nullptr)
            continue;
        QVSchoolConf const& school = School(list.Get(i));
        // Staff photos that share the student settings need no test of their own: they are
        // imported exactly when StudPhotoImport is set, which the first condition covers.
        if (school.Import &&
            (school.StudPhotoImport || (school.StaffPhotoImport && !school.StaffPhotoUseStudSettings)))
            return true;
    }
    return false;
}

uint32_t QVSchoolConf::GetMinPasswordChars(XVector const& list)
{
    // Starting at the lower bound means a school can only raise the result. Lengths 2, 6 and 20
    // give 4, 6 and 20 in turn, and the final line caps that at 16.
    uint32_t result = kMinPasswordCharsLow;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (list.Get(i) == nullptr)
            continue;
        uint32_t const chars = School(list.Get(i)).MinPasswordChars;
        if (chars >= result)
            result = chars;
    }
    return result > kMinPasswordCharsHigh ? kMinPasswordCharsHigh : result;
}

uint32_t QVSchoolConf::GetLockoutAttempts(XVector const& list)
{
    uint32_t result = 0;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (list.Get(i) == nullptr)
            continue;
        uint32_t const attempts = School(list.Get(i)).LockoutAttempts;
        // Zero means that a school does not lock, so it must not win as the smallest number. While
        // result is still 0 any value is taken; counts 0, 5, 3, 0 therefore give 0, 5, 3 and 3.
        if (result == 0 || (attempts != 0 && attempts <= result))
            result = attempts;
    }
    return result;
}

uint32_t QVSchoolConf::GetLockoutMinutes(XVector const& list)
{
    uint32_t result = kLockoutMinutesNotSet;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (list.Get(i) == nullptr)
            continue;
        QVSchoolConf const& school = School(list.Get(i));
        // A school that never locks has no say in the duration, so its minutes are skipped even
        // when they are 0.
        if (school.LockoutAttempts == 0)
            continue;
        uint32_t const minutes = school.LockoutMinutes;
        // Zero from a locking school outranks every number of minutes, so the rest of the list
        // need not be read.
        if (minutes == 0)
            return 0;
        // The "not set" value 10000 is larger than ordinary durations, so it must be replaced
        // explicitly and kept out of the maximum. Locking schools with 15, 10000 and 30 minutes
        // give 15, 15 and 30.
        if (result == kLockoutMinutesNotSet)
            result = minutes;
        else if (minutes != kLockoutMinutesNotSet && minutes > result)
            result = minutes;
    }
    return result;
}

bool QVSchoolConf::AtLeastOneRequiredDataValid(XVector const& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i) {
        QVSchoolConf* school = static_cast<QVSchoolConf*>(list.Get(i));
        if (school == nullptr)
            continue;
        // The check requires a step argument, but only the outcome matters here, so the value is
        // dropped.
        int32_t step = 0;
        try {
            school->RequiredDataValid(step);
            return true;
        } catch (EQVSchoolConfWarning const&) {
            // A warning counts as usable, while an error moves on to the next school. Exceptions
            // of other types are not caught and leave the function.
            return true;
        } catch (EQVSchoolConfError const&) {
        }
    }
    return false;
}

XString QVSchoolConf::GetUniqueDemoName(XVector const& list)
{
    XString candidate(kDemoName);
    // Numbering starts at 2 because the plain name counts as the first. With "Quorvel Demo" and
    // "Quorvel Demo 2" taken, the result is "Quorvel Demo 3". The result is not reserved, so two
    // calls without adding a school return the same name.
    for (int32_t n = 2; NameInUse(list, candidate, nullptr); ++n)
        candidate = XString(kDemoName) + " " + XString(n);
    return candidate;
}

XString QVSchoolConf::GetUniqueDemoSerial(XVector const& list)
{
    XString candidate("1");
    for (int32_t n = 2; SerialInUse(list, candidate, nullptr); ++n)
        candidate = XString(n);
    return candidate;
}

void QVSchoolConf::FixDemoDataPaths(XVector const& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i) {
        QVSchoolConf* school = static_cast<QVSchoolConf*>(list.Get(i));
        if (school == nullptr || !school->UseDemoData)
            continue;
        // The folder is looked up only once a school using demo data is met, so a list without
        // such schools never fails because the folder is missing.
        XFileSpec folder;
        folder.AppPath();
        folder.AppendFolder(kDemoDataFolder);
        if (!folder.Exists())
            throw XException(
                "Demo data is not present on this machine, please reinstall Quorvel if you wish to use it.", 0);
        school->SISImportFolder = folder;
        school->StudPhotoImportFolder = folder;
        school->StaffPhotoImportFolder = folder;
    }
}

// ---------------------------------------------------------------------------
// Checks

void QVSchoolConf::SISDataValid(int32_t& step) const
{
    // The step is set before each test, so when an exception is thrown it still identifies the
    // setting that failed.
    step = 2;
    if (SIS == nullptr)
        throw EQVSchoolConfError("Please choose an SIS for this school.");
    step = 3;
    // SIS may be dereferenced here only because the null case has already thrown.
    if (SIS->Other && SISName.Length() == 0)
        throw EQVSchoolConfError("Other Name cannot be blank.");
    step = 4;
    if (SISImportFolder.IsNull())
        throw EQVSchoolConfError("SIS Import Folder cannot be blank.");
    if (!SISImportFolder.Exists())
        throw EQVSchoolConfError("SIS Import Folder does not exist.");
    // The folder exists but holds nothing to import, which is a warning, not an error. It is
    // thrown while step is still 4, so step 5 means that all the SIS checks passed.
    if (XFileIterate(SISImportFolder, XString("*.QDE"), 0).Count() == 0)
        throw EQVSchoolConfWarning("There are no import files (.QDE) in the Import Folder.");
    step = 5;
}

void QVSchoolConf::StudPhotoDataValid(int32_t& step) const
{
    // Leaves step untouched, so after a passed SIS check with photo import off it remains 5.
    if (!StudPhotoImport)
        return;
    step = 7;
    if (!StudPhotoImportFolder.Exists())
        throw EQVSchoolConfError("Student Photo Import Folder does not exist.");
    step = 8;
    if (StudPhotoUseIndexFile && !StudPhotoIndexFile.Exists())
        throw EQVSchoolConfError("Student Photo Index File does not exist.");
}

void QVSchoolConf::StaffPhotoDataValid(int32_t& step) const
{
    // Shared settings are skipped because StudPhotoDataValid already covers the student folder and
    // index file that would be used.
    if (!StaffPhotoImport || StaffPhotoUseStudSettings)
        return;
    step = 11;
    if (!StaffPhotoImportFolder.Exists())
        throw EQVSchoolConfError("Staff Photo Import Folder does not exist.");
    step = 12;
    if (StaffPhotoUseIndexFile && !StaffPhotoIndexFile.Exists())
        throw EQVSchoolConfError("Staff Photo Index File does not exist.");
}

void QVSchoolConf::RequiredDataValid(int32_t& step)
{
    // The first exception ends the whole run. A warning about missing import files therefore means
    // that the photo settings have not been checked.
    SISDataValid(step);
    StudPhotoDataValid(step);
    StaffPhotoDataValid(step);
}

// ---------------------------------------------------------------------------
// The temporary school

void QVSchoolConf::MakeDemoSettings(bool make, XVector* list)
{
    if (make) {
        // Stands in for a missing list, so that a null pointer yields the first choices, "Quorvel
        // Demo" and "1". It is declared outside the expression because the reference below may
        // bind to it.
        XVector const empty;
        XVector const& schools = list != nullptr ? *list : empty;
        SetSiteName(GetUniqueDemoName(schools));
        SetSerial(GetUniqueDemoSerial(schools));
    } else {
        SetSiteName(XString());
        SetSerial(XString());
    }
}

void QVSchoolConf::MakeDemoDataSettings(bool use, XFileSpec const& folder, XVector* sisList)
{
    bool photoFound = false;
    if (use) {
        // The connector's SIS list ends with the Other entry.
        if (sisList != nullptr && sisList->Count() > 0)
            SIS = static_cast<QVSIS*>(sisList->Get(sisList->Count() - 1));
        SISName = kDemoSISName;
        SISImportFolder = folder;
        // A previous school number is cleared so that it does not linger beside the demo data.
        SchoolNumber = XString();
        XFileIterate photos(folder, XString("*.JPG"), 0);
        XFileSpec entry;
        // Only the existence of a photo matters, so the loop ends after the first hit. The
        // extension is tested again on each entry instead of relying on the search pattern alone.
        for (bool more = photos.First(entry, nullptr); more && !photoFound; more = photos.Next(entry, nullptr))
            photoFound = entry.HasExt("JPG");
    }
    if (photoFound) {
        StudPhotoImport = true;
        StudPhotoImportFolder = folder;
        StudPhotoIndexType = kQVPhotoIndexType_PhotoID;
        StudPhotoUseIndexFile = false;
        StudPhotoCrop = true;
        // Staff photos get their own settings because they differ from the student ones in one
        // point: student photos are cropped, staff photos are not.
        StaffPhotoUseStudSettings = false;
        StaffPhotoImport = true;
        StaffPhotoImportFolder = folder;
        StaffPhotoIndexType = kQVPhotoIndexType_PhotoID;
        StaffPhotoUseIndexFile = false;
        StaffPhotoCrop = false;
        return;
    }
    // Index types and crop switches keep their values.
    StudPhotoImport = false;
    StudPhotoImportFolder.MakeNull();
    StudPhotoUseIndexFile = false;
    StudPhotoIndexFile.MakeNull();
    StaffPhotoImport = false;
    StaffPhotoUseStudSettings = false;
    StaffPhotoImportFolder.MakeNull();
    StaffPhotoUseIndexFile = false;
    StaffPhotoIndexFile.MakeNull();
}
