// The school list's file "QVConfig.xml" and the text dump of one school.
//
// Layout (one element per line, CR LF, no declaration):
//   <QVSchoolConfFile>
//   <QVSchoolConf Import="1" SISName="..." ... StaffPhotoCrop="0">
//   <QVAuthInfo SiteName="..." Serial="..."/>
//   </QVSchoolConf>
//   ...
//   </QVSchoolConfFile>
//
// Rules the file keeps:
//  1. The 34 attributes of a school are written in the order of
//     QV_SCHOOL_CONF_ATTRIBUTES; reading takes them in any order, a later one
//     overriding an earlier one, and skips unknown names.
//  2. SISName is written from GetSISName() and the six staff photo settings
//     as the effective ones; StaffPhotoUseStudSettings is never written, so a
//     file reloads with it off and the staff fields holding what was used.
//  3. Every value goes through XXMLFile::EncodeChars and back through
//     DecodeChars, so any text round-trips and the file stays well formed;
//     values without & CR LF " ' < > are written exactly as they are.
//  4. SISPassword is stored in XStringEncoder's reversible form; the dump
//     never shows it.
//  5. A path that begins with "." is read relative to the file's folder.
//  6. A school element without its identity element is dropped, and so is a
//     school whose school ID an earlier school of the file already holds.

#include "qvschoolconf.h"

#include "qvsettingsfile.h"
#include "qvvendor.h"
#include "xfile.h"
#include "xstringencoder.h"
#include "xxmlfile.h"

namespace {

// How a field is written, read and dumped: one tag type per kind.
struct Bool {};      // "1"/"0"; true only for "1"; dumped "True"/"False"
struct Switch {};    // as Bool, but dumped "1"/"0"
struct Text {};      // as it is
struct Path {};      // the spec's path text; read by the relative-path rule
struct Number {};    // unsigned decimal; read unchecked
struct Password {};  // XStringEncoder form; never dumped
struct Date {};      // "YYYYMMDD"
struct DateTime {};  // "YYYYMMDD HH:NN:SS"
struct Version {};   // four parts, "1.2.0.3"
struct StudType {};  // the student name of the photo index type
struct StaffType {}; // the staff name of the photo index type

// The attributes of a school element in the order written:
// X(constant suffix, attribute name, kind, field).
#define QV_SCHOOL_CONF_ATTRIBUTES(X)                                              \
    X(Import, "Import", Bool, Import)                                             \
    X(SISName, "SISName", Text, SISName)                                         \
    X(SISImportFolder, "SISImportFolder", Path, SISImportFolder)                 \
    X(SchoolNumber, "SchoolNumber", Text, SchoolNumber)                          \
    X(SISSchoolName, "SISSchoolName", Text, SISSchoolName)                       \
    X(SISSchoolDistrict, "SISSchoolDistrict", Text, SISSchoolDistrict)           \
    X(SISSchoolYear, "SISSchoolYear", Text, SISSchoolYear)                       \
    X(SISSchoolType, "SISSchoolType", Number, SISSchoolType)                     \
    X(SISUserName, "SISUserName", Text, SISUserName)                             \
    X(SISPassword, "SISPassword", Password, SISPassword)                         \
    X(SISInactiveCutoff, "SISInactiveCutoff", Date, SISInactiveCutoff)           \
    X(SISDSN, "SISDSN", Text, SISDSN)                                            \
    X(SISMasterFolder, "SISMasterFolder", Path, SISMasterFolder)                 \
    X(UseClones, "UseClones", Switch, UseClones)                                 \
    X(UseStdKeyMask, "UseStdKeyMask", Switch, UseStdKeyMask)                     \
    X(SISStdKeyMaskField, "StdKeyMaskField", Text, StdKeyMaskField)              \
    X(UseStaffKeyMask, "UseStaffKeyMask", Switch, UseStaffKeyMask)               \
    X(SISStaffKeyMaskField, "StaffKeyMaskField", Text, StaffKeyMaskField)        \
    X(SISAttChangeTime, "SISAttChangeTime", DateTime, SISAttChangeTime)          \
    X(SISVersion, "SISVersion", Version, SISVersion)                             \
    X(SISExtraParams, "SISExtraParams", Text, SISExtraParams)                    \
    X(UseDemoData, "UseDemoData", Bool, UseDemoData)                             \
    X(StudPhotoImport, "StudPhotoImport", Bool, StudPhotoImport)                 \
    X(StudPhotoImportFolder, "StudPhotoImportFolder", Path, StudPhotoImportFolder) \
    X(StudPhotoIndexType, "StudPhotoIndexType", StudType, StudPhotoIndexType)    \
    X(StudPhotoUseIndexFile, "StudPhotoUseIndexFile", Bool, StudPhotoUseIndexFile) \
    X(StudPhotoIndexFile, "StudPhotoIndexFile", Path, StudPhotoIndexFile)        \
    X(StudPhotoCrop, "StudPhotoCrop", Bool, StudPhotoCrop)                       \
    X(StaffPhotoImport, "StaffPhotoImport", Bool, StaffPhotoImport)              \
    X(StaffPhotoImportFolder, "StaffPhotoImportFolder", Path, StaffPhotoImportFolder) \
    X(StaffPhotoIndexType, "StaffPhotoIndexType", StaffType, StaffPhotoIndexType) \
    X(StaffPhotoUseIndexFile, "StaffPhotoUseIndexFile", Bool, StaffPhotoUseIndexFile) \
    X(StaffPhotoIndexFile, "StaffPhotoIndexFile", Path, StaffPhotoIndexFile)     \
    X(StaffPhotoCrop, "StaffPhotoCrop", Bool, StaffPhotoCrop)

#define QV_DECLARE_ATTRIBUTE(c, text, kind, field) char const kSchoolConfAttr_##c[] = text;
QV_SCHOOL_CONF_ATTRIBUTES(QV_DECLARE_ATTRIBUTE)
#undef QV_DECLARE_ATTRIBUTE

// Read but never written: the staff switch, and the single photo settings of
// older files, which apply to students and staff alike.
char const kSchoolConfAttr_StaffPhotoUseStudSettings[] = "StaffPhotoUseStudSettings";
char const kSchoolConfAttr_PhotoImport[] = "PhotoImport";
char const kSchoolConfAttr_PhotoImportFolder[] = "PhotoImportFolder";
char const kSchoolConfAttr_PhotoIndexType[] = "PhotoIndexType";
char const kSchoolConfAttr_PhotoUseIndexFile[] = "PhotoUseIndexFile";
char const kSchoolConfAttr_PhotoIndexFile[] = "PhotoIndexFile";
char const kSchoolConfAttr_PhotoCrop[] = "PhotoCrop";

// The identity element's attributes.
char const kSchoolConfAttr_SiteName[] = "SiteName";
char const kSchoolConfAttr_Serial[] = "Serial";

char const kDatePattern[] = "YYYYMMDD";
char const kDateTimePattern[] = "YYYYMMDD HH:NN:SS";

// --- Values as written into the file ---------------------------------------
XString Format(Bool, bool v) { return XString(v ? "1" : "0"); }
XString Format(Switch, bool v) { return Format(Bool(), v); }
XString Format(Text, XString const& v) { return v; }
XString Format(Path, XFileSpec const& v) { return XString(v.Path()); }
XString Format(Number, uint32_t v) { return XString(static_cast<long long>(v)); }
XString Format(Password, XString const& v) { return XStringEncoder::Encode(v); }
XString Format(Date, XDate const& v) { return v.ToString(kDatePattern); }
XString Format(DateTime, XDateTime const& v) { return v.ToString(XString(kDateTimePattern)); }
XString Format(Version, XVersion const& v) { return v.ToString(4); }
XString Format(StudType, QVPhotoIndexType v) { return XString(QVSchoolConf::GetStudPhotoIndexTypeName(v)); }
XString Format(StaffType, QVPhotoIndexType v) { return XString(QVSchoolConf::GetStaffPhotoIndexTypeName(v)); }

// --- Values as read from the file (already decoded) ------------------------
void Parse(Bool, XString const& s, XFileSpec const&, bool& v) { v = s == "1"; }
void Parse(Switch, XString const& s, XFileSpec const& f, bool& v) { Parse(Bool(), s, f, v); }
void Parse(Text, XString const& s, XFileSpec const&, XString& v) { v = s; }
void Parse(Path, XString const& s, XFileSpec const& f, XFileSpec& v) { v.RelativePath(s.Get(), &f); }
void Parse(Number, XString const& s, XFileSpec const&, uint32_t& v) { v = static_cast<uint32_t>(s.ToInteger()); }
void Parse(Password, XString const& s, XFileSpec const&, XString& v) { v = XStringEncoder::Decode(s); }
void Parse(Date, XString const& s, XFileSpec const&, XDate& v) { v.FromString(kDatePattern, s.Get()); }
void Parse(DateTime, XString const& s, XFileSpec const&, XDateTime& v) { v.FromString(kDateTimePattern, s.Get()); }
void Parse(Version, XString const& s, XFileSpec const&, XVersion& v) { v.FromString(s.Get()); }
void Parse(StudType, XString const& s, XFileSpec const&, QVPhotoIndexType& v)
{
    v = QVSchoolConf::GetPhotoIndexTypeFromName(s);
}
void Parse(StaffType, XString const& s, XFileSpec const& f, QVPhotoIndexType& v) { Parse(StudType(), s, f, v); }

// --- Values as dumped: as in the file, except these ------------------------
template <typename Kind, typename T>
bool Dump(Kind kind, T const& v, XString& out)
{
    out = Format(kind, v);
    return true;
}
bool Dump(Bool, bool v, XString& out)
{
    out = BoolStr(v);
    return true;
}
bool Dump(Password, XString const&, XString&) { return false; }

// The school as the file and the dump show it: the SIS name as GetSISName
// gives it and the effective staff photo settings in the staff fields.
QVSchoolConf Shown(QVSchoolConf const& school)
{
    QVSchoolConf shown(school);
    shown.SISName = school.GetSISName();
    shown.StaffPhotoImport = school.EffectiveStaffPhotoImport();
    shown.StaffPhotoImportFolder = school.EffectiveStaffPhotoImportFolder();
    shown.StaffPhotoIndexType = school.EffectiveStaffPhotoIndexType();
    shown.StaffPhotoUseIndexFile = school.EffectiveStaffPhotoUseIndexFile();
    shown.StaffPhotoIndexFile = school.EffectiveStaffPhotoIndexFile();
    shown.StaffPhotoCrop = school.EffectiveStaffPhotoCrop();
    shown.StaffPhotoUseStudSettings = false;
    return shown;
}

}  // namespace

void QVSchoolConf::ToXMLFile(XXMLFile& xml) const
{
    QVSchoolConf const shown = Shown(*this);
    xml.WriteElementStart(XString(kSchoolConfElementName));
#define QV_WRITE_ATTRIBUTE(c, text, kind, field) \
    xml.WriteElementAttribute(XString(kSchoolConfAttr_##c), XXMLFile::EncodeChars(Format(kind(), shown.field)));
    QV_SCHOOL_CONF_ATTRIBUTES(QV_WRITE_ATTRIBUTE)
#undef QV_WRITE_ATTRIBUTE
    xml.WriteElementDeclarationEnd(false);

    xml.WriteElementStart(XString(kSchoolConfAuthInfoElementName));
    xml.WriteElementAttribute(XString(kSchoolConfAttr_SiteName), XXMLFile::EncodeChars(SiteName));
    xml.WriteElementAttribute(XString(kSchoolConfAttr_Serial), XXMLFile::EncodeChars(Serial));
    xml.WriteElementDeclarationEnd(true);
    xml.WriteElementEnd(XString(kSchoolConfElementName));
}

void QVSchoolConf::FromXMLFile(XXMLFile& xml)
{
    XFileSpec const spec = xml.Spec();
    XString name, raw;
    while (xml.ReadElementAttribute(name, raw)) {
        XString const value = XXMLFile::DecodeChars(raw);
#define QV_READ_ATTRIBUTE(c, text, kind, field) \
    if (name == kSchoolConfAttr_##c) {          \
        Parse(kind(), value, spec, field);      \
        continue;                               \
    }
        QV_SCHOOL_CONF_ATTRIBUTES(QV_READ_ATTRIBUTE)
#undef QV_READ_ATTRIBUTE

        if (name == kSchoolConfAttr_StaffPhotoUseStudSettings) {
            StaffPhotoUseStudSettings = value == "1";
        } else if (name == kSchoolConfAttr_PhotoImport) {
            StudPhotoImport = StaffPhotoImport = value == "1";
            StaffPhotoUseStudSettings = true;
        } else if (name == kSchoolConfAttr_PhotoImportFolder) {
            // Older files held absolute paths only: no relative-path rule.
            StudPhotoImportFolder.Path(value.Get());
            StaffPhotoImportFolder = StudPhotoImportFolder;
        } else if (name == kSchoolConfAttr_PhotoIndexType) {
            StudPhotoIndexType = StaffPhotoIndexType = GetPhotoIndexTypeFromName(value);
        } else if (name == kSchoolConfAttr_PhotoUseIndexFile) {
            StudPhotoUseIndexFile = StaffPhotoUseIndexFile = value == "1";
        } else if (name == kSchoolConfAttr_PhotoIndexFile) {
            StudPhotoIndexFile.Path(value.Get());
            StaffPhotoIndexFile = StudPhotoIndexFile;
        } else if (name == kSchoolConfAttr_PhotoCrop) {
            StudPhotoCrop = StaffPhotoCrop = value == "1";
        }
    }
}

void QVSchoolConf::SaveToFile(XVector const& list, XFileSpec const& file)
{
    QVSettingsFile::Save(file, XString(kSchoolConfFileElementName), [&list](XXMLFile& xml) {
        for (uint32_t i = 0; i < list.Count(); ++i)
            static_cast<QVSchoolConf const*>(list.Get(i))->ToXMLFile(xml);
    });
}

void QVSchoolConf::LoadFromFile(XVector& list, XFileSpec const& file, XVector& vendors)
{
    DeleteAll(list);
    XXMLFile xml;
    if (!xml.ReadFile(file, XString(kSchoolConfFileElementName)))
        return;
    // The school read last, until its identity element adds it to the list.
    QVSchoolConf* pending = nullptr;
    // The schools added so far by school ID, so that a taken ID is found by
    // bisection (the list itself is sorted by display name).
    XVector bySerial(list.GrowthStep(), CompareSerial);
    try {
        XString name;
        while (xml.ReadElement(name)) {
            if (name == kSchoolConfElementName) {
                delete pending;  // it never got its identity
                pending = nullptr;
                pending = new QVSchoolConf;
                pending->FromXMLFile(xml);
            } else if (name == kSchoolConfAuthInfoElementName && pending != nullptr) {
                XString attribute, value;
                while (xml.ReadElementAttribute(attribute, value)) {
                    if (attribute == kSchoolConfAttr_SiteName)
                        pending->SetSiteName(XXMLFile::DecodeChars(value));
                    else if (attribute == kSchoolConfAttr_Serial)
                        pending->SetSerial(XXMLFile::DecodeChars(value));
                }
                pending->Vendor = QVVendor::GetDefaultVendor(vendors);
                if (bySerial.FindByKey(pending) != nullptr) {
                    delete pending;
                } else {
                    bySerial.Add(pending);
                    list.Add(pending);
                }
                pending = nullptr;
            }
            xml.EndElementRead();
        }
        delete pending;
        pending = nullptr;
    } catch (...) {
        delete pending;
        throw;
    }
    xml.EndFileRead();
}

void QVSchoolConf::ToFile(XFile& file) const
{
    QVSchoolConf const shown = Shown(*this);
    XString value;
#define QV_DUMP_ATTRIBUTE(c, text, kind, field) \
    if (Dump(kind(), shown.field, value))       \
        QVSettingsFile::DumpLine(file, text, value);
    QV_SCHOOL_CONF_ATTRIBUTES(QV_DUMP_ATTRIBUTE)
#undef QV_DUMP_ATTRIBUTE
    QVSettingsFile::DumpLine(file, kSchoolConfAttr_SiteName, SiteName);
    QVSettingsFile::DumpLine(file, kSchoolConfAttr_Serial, Serial);
}
