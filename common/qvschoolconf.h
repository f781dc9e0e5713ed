// QVSchoolConf: one configured school: whether it takes part in the next
// update, which SIS exports its data and where its import files lie, the SIS
// extraction settings, how student and staff photos are imported, its
// identity (display name and school ID) and its card-password policy, plus
// three run-time fields through which an import asks for a verification and
// one in which the photo importer records how long the school's photos took.
//
// Ownership: schools are made with new and owned by the XVector that holds
// them; DeleteAll frees them. SIS and Vendor point into the connector's SIS
// and vendor lists and stay valid until those lists are reloaded. Returned
// strings belong to the caller.
//
// Invariants:
//  1. The display name and the school ID are always stored trimmed: set
//     SiteName and Serial only through SetSiteName and SetSerial.
//  2. The school ID later names the school's database folder and its rebuild
//     marker file; HasValidSerial tells whether it can (the file keeps any
//     ID as it is, the users of the ID refuse a bad one).
//  3. SISPassword is held in plain text in memory only: the file carries it
//     encoded, the text dump leaves it out, and no log may show it.
//  4. When StaffPhotoUseStudSettings is set, the six student photo settings
//     stand for the six staff ones for every reader (the Effective* helpers,
//     the file writer, the dump, GetStaffPhotoImportText).
//  5. The password policy is never stored in the file; the merges combine
//     the policies of every school of a list.
#pragma once

#include <cstdint>

#include "xdate.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xfilespec.h"
#include "xstring.h"
#include "xtime.h"
#include "xvector.h"
#include "xversion.h"

class QVSIS;
class QVVendor;
class XFile;
class XXMLFile;

// Which identifier names a person's photo.
enum QVPhotoIndexType : int32_t {
    kQVPhotoIndexType_PhotoID = 0,
    kQVPhotoIndexType_SSN = 1,
    kQVPhotoIndexType_StateID = 2,
    kQVPhotoIndexType_StudentNumber = 3  // Staff Number for staff
};

inline constexpr char kQVPhotoIndexTypeName_PhotoID[] = "Photo ID";
inline constexpr char kQVPhotoIndexTypeName_SSN[] = "SSN";
inline constexpr char kQVPhotoIndexTypeName_StateID[] = "State ID";
inline constexpr char kQVPhotoIndexTypeName_StudentNumber[] = "Student Number";
inline constexpr char kQVPhotoIndexTypeName_StaffNumber[] = "Staff Number";

// Root and element names of "QVConfig.xml".
inline constexpr char kSchoolConfFileElementName[] = "QVSchoolConfFile";
inline constexpr char kSchoolConfElementName[] = "QVSchoolConf";
inline constexpr char kSchoolConfAuthInfoElementName[] = "QVAuthInfo";

// Raised by the school checks, with code 0. A warning reports a setting that
// does not stop the school from being used; an error one that does.
class EQVSchoolConf : public XException {
public:
    explicit EQVSchoolConf(char const* text) : XException(text, 0) {}
};

class EQVSchoolConfWarning : public EQVSchoolConf {
public:
    explicit EQVSchoolConfWarning(char const* text) : EQVSchoolConf(text) {}
};

class EQVSchoolConfError : public EQVSchoolConf {
public:
    explicit EQVSchoolConfError(char const* text) : EQVSchoolConf(text) {}
};

// "True" or "False".
char const* BoolStr(bool value);

class QVSchoolConf {
public:
    // Card-password policy values shared with the connector's preferences:
    // the bounds of the minimum length, and the "not set" lockout minutes.
    enum : uint32_t { kMinPasswordCharsLow = 4, kMinPasswordCharsHigh = 16, kLockoutMinutesNotSet = 10000 };

    // Every field at its default.
    QVSchoolConf();
    // Copies every stored setting, the SIS and vendor links, the identity and
    // the policy; the copy's run-time verify fields start cleared.
    QVSchoolConf(QVSchoolConf const& other);
    // Copies the same fields; the target's run-time fields stay as they are.
    QVSchoolConf& operator=(QVSchoolConf const& other);
    ~QVSchoolConf();

    // --- Identity ----------------------------------------------------------
    // Both store the text trimmed.
    void SetSiteName(XString const& name);
    void SetSerial(XString const& serial);
    // Whether the school ID can name a folder and a file: not empty, not "."
    // or "..", no '/' and no NUL (QVDBSchoolFolder::IsValidID).
    bool HasValidSerial() const;

    // --- Names and texts ----------------------------------------------------
    // 1 "SSN", 2 "State ID", 0 "Photo ID", any other "Student Number".
    static char const* GetStudPhotoIndexTypeName(QVPhotoIndexType type);
    // The same with "Staff Number" for any other value.
    static char const* GetStaffPhotoIndexTypeName(QVPhotoIndexType type);
    // "Photo ID" 0, "SSN" 1, "State ID" 2, anything else 3 (exact compare).
    static QVPhotoIndexType GetPhotoIndexTypeFromName(XString const& name);

    // The linked SIS entry's name, unless there is none or it is the Other
    // entry: then the school's own SISName.
    XString GetSISName() const;
    // "Not importing student photos." or "Importing [cropped ]student photos
    // by <index type> from:"; the caller appends the folder.
    XString GetStudPhotoImportText() const;
    // The same over the effective staff settings.
    XString GetStaffPhotoImportText() const;

    // The effective staff photo settings (the student ones when
    // StaffPhotoUseStudSettings is set).
    bool EffectiveStaffPhotoImport() const;
    XFileSpec const& EffectiveStaffPhotoImportFolder() const;
    QVPhotoIndexType EffectiveStaffPhotoIndexType() const;
    bool EffectiveStaffPhotoUseIndexFile() const;
    XFileSpec const& EffectiveStaffPhotoIndexFile() const;
    bool EffectiveStaffPhotoCrop() const;

    // --- Comparisons (XVector compare functions over two schools; 0 on a
    // match, byte-wise and case-sensitive, the listed fields in order) -----
    static int CompareSISName(void const* a, void const* b);
    static int CompareSISSchoolNumber(void const* a, void const* b);
    static int CompareSISSchoolNumberAndDistrict(void const* a, void const* b);
    static int CompareSISSchoolNumberDistrictAndSISName(void const* a, void const* b);
    static int CompareSISSchoolDistrict(void const* a, void const* b);
    static int CompareSISSchoolName(void const* a, void const* b);
    static int CompareSerial(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
    static int CompareNameAndSerial(void const* a, void const* b);
    static int CompareSISSchoolNumberDistrictNameAndSerial(void const* a, void const* b);

    // --- Searches over a list of schools (the sought name and ID are
    // trimmed; null or false when nothing matches) --------------------------
    // Whether a school other than ignore has that display name.
    static bool NameInUse(XVector const& list, XString const& name, QVSchoolConf const* ignore);
    // Whether a school other than ignore has that school ID.
    static bool SerialInUse(XVector const& list, XString const& serial, QVSchoolConf const* ignore);
    static QVSchoolConf* FindByNameAndSerial(XVector const& list, XString const& name, XString const& serial);
    static QVSchoolConf* FindBySerial(XVector const& list, XString const& serial);
    // The school number is compared as given; index receives the position.
    static QVSchoolConf* FindBySchoolNumber(XVector const& list, XString const& number, uint32_t& index);

    // --- List operations ----------------------------------------------------
    // Deletes every school (null entries skipped) and empties the list.
    static void DeleteAll(XVector& list);
    // Some checked school imports student photos, or staff photos with its
    // own staff settings.
    static bool AtLeastOneImportedHasPhotos(XVector const& list);
    // The merged card-password policy over every school of the list:
    // the largest minimum length within 4..16 (4 for an empty list); the
    // smallest non-zero attempts count (0 when none locks); the lockout
    // minutes (0 when a locking school has 0, else the largest set value,
    // 10000 when none is set).
    static uint32_t GetMinPasswordChars(XVector const& list);
    static uint32_t GetLockoutAttempts(XVector const& list);
    static uint32_t GetLockoutMinutes(XVector const& list);
    // Whether some school passes RequiredDataValid or fails it only with a
    // warning.
    static bool AtLeastOneRequiredDataValid(XVector const& list);
    // "Quorvel Demo", then "Quorvel Demo 2", 3, ...: the first free name.
    static XString GetUniqueDemoName(XVector const& list);
    // "1", "2", ...: the first free school ID.
    static XString GetUniqueDemoSerial(XVector const& list);
    // Points the import and photo folders of every school that uses the demo
    // data at the folder "DemoData" beside the program; throws XException
    // when that folder is missing.
    static void FixDemoDataPaths(XVector const& list);

    // --- Checks: step tells how far the check got; each throws
    // EQVSchoolConfError or EQVSchoolConfWarning on the first failure ------
    void SISDataValid(int32_t& step) const;
    void StudPhotoDataValid(int32_t& step) const;
    void StaffPhotoDataValid(int32_t& step) const;
    void RequiredDataValid(int32_t& step);

    // --- The temporary school of an input folder without "QVConfig.xml" ----
    // With make set, a free demo name and ID of the list (which may be null);
    // otherwise both empty.
    void MakeDemoSettings(bool make, XVector* list);
    // With use set, links the last entry of the SIS list, imports from the
    // folder and, when the folder holds a .JPG file, imports both photo kinds
    // from it by Photo ID; otherwise switches the photo imports off.
    void MakeDemoDataSettings(bool use, XFileSpec const& folder, XVector* sisList);

    // --- The file "QVConfig.xml" and the text dump --------------------------
    // Writes this school's element with its identity element inside.
    void ToXMLFile(XXMLFile& xml) const;
    // Reads the attributes of the current school element (not the identity).
    void FromXMLFile(XXMLFile& xml);
    // Writes the list to the file (mode 0600, replaced whole only once the
    // new contents are written).
    static void SaveToFile(XVector const& list, XFileSpec const& file);
    // Empties the list, then adds every school of the file that carries its
    // identity and whose school ID is not taken yet. Each school's vendor is
    // the default vendor of the vendor list (QVVendor::GetDefaultVendor,
    // which fills an empty list with the built-in vendors).
    static void LoadFromFile(XVector& list, XFileSpec const& file, XVector& vendors);
    // Writes the "// Name: value" lines of the dump; never the SIS password.
    void ToFile(XFile& file) const;

    // --- Fields ---------------------------------------------------------------
    bool Import;
    QVSIS* SIS;
    XString SISName;
    XFileSpec SISImportFolder;
    XString SchoolNumber;
    XString SISSchoolDistrict;
    XString SISSchoolName;
    XString SISSchoolYear;
    uint32_t SISSchoolType;
    bool UseClones;
    bool UseStdKeyMask;
    XString StdKeyMaskField;
    bool UseStaffKeyMask;
    XString StaffKeyMaskField;
    XString SISUserName;
    XString SISPassword;
    XDate SISInactiveCutoff;
    XDateTime SISAttChangeTime;
    XString SISDSN;
    XVersion SISVersion;
    XString SISExtraParams;
    XFileSpec SISMasterFolder;
    bool UseDemoData;
    bool StudPhotoImport;
    XFileSpec StudPhotoImportFolder;
    QVPhotoIndexType StudPhotoIndexType;
    bool StudPhotoUseIndexFile;
    XFileSpec StudPhotoIndexFile;
    bool StudPhotoCrop;
    bool StaffPhotoImport;
    bool StaffPhotoUseStudSettings;
    XFileSpec StaffPhotoImportFolder;
    QVPhotoIndexType StaffPhotoIndexType;
    bool StaffPhotoUseIndexFile;
    XFileSpec StaffPhotoIndexFile;
    bool StaffPhotoCrop;
    // Run-time only: an import asked for a verification of this school.
    bool VerifyRequested;
    XString VerifyChecks;
    XString VerifyLimit;
    // Run-time only: the time the last photo step of this school took (the
    // null time while it runs, when it did not run or when it failed).
    XTime PhotoImportTime;
    QVVendor* Vendor;
    XString SiteName;  // display name; set through SetSiteName
    XString Serial;    // school ID; set through SetSerial
    uint32_t MinPasswordChars;
    uint32_t LockoutAttempts;
    uint32_t LockoutMinutes;

private:
    void CopySettings(QVSchoolConf const& other);
};
