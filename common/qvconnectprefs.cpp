/*
 * Holds the connector's settings in memory, moves them to and from XML, and merges the password
 * and lockout policy with that of the schools. An object starts at its defaults; LoadFromFile then
 * walks the elements below the root and hands matching ones to FromXMLFile, which changes only the
 * fields whose attributes appear. SaveToFile goes the other way, through ToXMLFile. The merge is
 * worked out on each call and stores nothing, so it follows later changes on either side.
 */
#include "qvconnectprefs.h"

#include "md5.h"
#include "qvschoolconf.h"
#include "qvsettingsfile.h"
#include "xdatetime.h"
#include "xsystem.h"
#include "xxmlfile.h"

namespace {

// Attribute names of the QVConnectPrefs element, in the order written.
char const kAttr_AutoUpdateEnabled[] = "AutoUpdateEnabled";
char const kAttr_AutoUpdateTimeout[] = "AutoUpdateTimeout";
char const kAttr_AutoUpdateLastCheck[] = "AutoUpdateLastCheck";
char const kAttr_TalkBackEnabled[] = "TalkBackEnabled";
char const kAttr_TalkBackAsked[] = "TalkBackAsked";
char const kAttr_MinPasswordChars[] = "MinPasswordChars";
char const kAttr_LockoutAttempts[] = "LockoutAttempts";
char const kAttr_LockoutMinutes[] = "LockoutMinutes";
char const kAttr_InstallationGUID[] = "InstallationGUID";
char const kAttr_LogLevel[] = "LogLevel";
char const kAttr_SchoolNth[] = "SchoolNth";
char const kAttr_CardID[] = "CardID";
char const kAttr_LastUserID[] = "LastUserID";
char const kAttr_ShowFilters[] = "ShowFilters";

char const kDatePattern[] = "YYYYMMDD";
uint32_t const kDefaultTimeoutMs = 2000;
uint32_t const kDefaultLogLevel = 4;

XString Flag(bool value) { return XString(value ? "1" : "0"); }

// Numbers are written as the word taken as a signed 32-bit integer.
XString Number(uint32_t value) { return XString(static_cast<int32_t>(value)); }

// Takes the value when it is made of digits only (the empty text counts,
// as 0); otherwise the field keeps what it holds.
void TakeInteger(XString const& value, uint32_t& field)
{
    if (value.IsInteger())
        field = static_cast<uint32_t>(value.ToInteger());
}

}  // namespace

// These values also stand in for attributes that a loaded file lacks. Lockout minutes start as not
// set, which lets a school's value through the merge until the connector has its own.
QVConnectPrefs::QVConnectPrefs()
    : AutoUpdateEnabled(true),
      AutoUpdateTimeout(kDefaultTimeoutMs),
      AutoUpdateLastCheck(0),
      TalkBackEnabled(true),
      TalkBackAsked(false),
      MinPasswordChars(QVSchoolConf::kMinPasswordCharsLow),
      LockoutAttempts(0),
      LockoutMinutes(QVSchoolConf::kLockoutMinutesNotSet),
      InstallationGUID(MakeInstallationGUID()),
      LogLevel(kDefaultLogLevel),
      SchoolNth(0),
      CardID(0),
      ShowFilters(false)
{
}

QVConnectPrefs::~QVConnectPrefs() {}

XString QVConnectPrefs::MakeInstallationGUID()
{
    // Device and user are the same from call to call, so the time in front is what makes two
    // identifiers of one user differ.
    XString seed = XDateTime::Now().ToString(XString("YYYYMMDD HHNNSSLLL"));
    seed += XSystem::Device();
    seed += XSystem::User();
    return XString(MD5Str(seed.Get()));
}

void QVConnectPrefs::FromXMLFile(XXMLFile& xml)
{
    XString name, raw;
    while (xml.ReadElementAttribute(name, raw)) {
        // Undoes the EncodeChars of ToXMLFile before any comparison, so a user ID with quotes or
        // ampersands comes back as it was.
        XString const value = XXMLFile::DecodeChars(raw);
        if (name == kAttr_AutoUpdateEnabled) {
            AutoUpdateEnabled = value == "1";
        } else if (name == kAttr_TalkBackEnabled) {
            TalkBackEnabled = value == "1";
        } else if (name == kAttr_TalkBackAsked) {
            TalkBackAsked = value == "1";
        } else if (name == kAttr_ShowFilters) {
            ShowFilters = value == "1";
        } else if (name == kAttr_AutoUpdateTimeout) {
            AutoUpdateTimeout = XTime(static_cast<uint32_t>(value.ToInteger()));
        } else if (name == kAttr_AutoUpdateLastCheck) {
            AutoUpdateLastCheck.FromString(kDatePattern, value.Get());
        } else if (name == kAttr_MinPasswordChars) {
            // Brought into range even when the value is not taken.
            TakeInteger(value, MinPasswordChars);
            if (MinPasswordChars < QVSchoolConf::kMinPasswordCharsLow)
                MinPasswordChars = QVSchoolConf::kMinPasswordCharsLow;
            else if (MinPasswordChars > QVSchoolConf::kMinPasswordCharsHigh)
                MinPasswordChars = QVSchoolConf::kMinPasswordCharsHigh;
        } else if (name == kAttr_LockoutAttempts) {
            TakeInteger(value, LockoutAttempts);
            // Only the top is limited, because 0 is a valid value meaning no lockout. A stored 12
            // becomes 9.
            if (LockoutAttempts > kLockoutAttemptsHigh)
                LockoutAttempts = kLockoutAttemptsHigh;
        } else if (name == kAttr_LockoutMinutes) {
            // Not clamped: 0 and 10000 both have their own meaning in GetEffectiveLockoutMinutes
            // and must arrive there unchanged.
            TakeInteger(value, LockoutMinutes);
        } else if (name == kAttr_LogLevel) {
            TakeInteger(value, LogLevel);
        } else if (name == kAttr_SchoolNth) {
            TakeInteger(value, SchoolNth);
        } else if (name == kAttr_CardID) {
            TakeInteger(value, CardID);
        } else if (name == kAttr_InstallationGUID) {
            // An empty attribute must not wipe the identifier that the constructor generated.
            if (value.Length() != 0)
                InstallationGUID = value;
        } else if (name == kAttr_LastUserID) {
            LastUserID = value;
        }
    }
}

void QVConnectPrefs::ToXMLFile(XXMLFile& xml) const
{
    // The row order is the attribute order in the file. A new row needs a matching branch in
    // FromXMLFile, or its value is written but skipped on reading.
    XString const fields[][2] = {
        {kAttr_AutoUpdateEnabled, Flag(AutoUpdateEnabled)},
        {kAttr_AutoUpdateTimeout, Number(AutoUpdateTimeout.Raw())},
        {kAttr_AutoUpdateLastCheck, AutoUpdateLastCheck.ToString(kDatePattern)},
        {kAttr_TalkBackEnabled, Flag(TalkBackEnabled)},
        {kAttr_TalkBackAsked, Flag(TalkBackAsked)},
        {kAttr_MinPasswordChars, Number(MinPasswordChars)},
        {kAttr_LockoutAttempts, Number(LockoutAttempts)},
        {kAttr_LockoutMinutes, Number(LockoutMinutes)},
        {kAttr_InstallationGUID, InstallationGUID},
        {kAttr_LogLevel, Number(LogLevel)},
        {kAttr_SchoolNth, Number(SchoolNth)},
        {kAttr_CardID, Number(CardID)},
        {kAttr_LastUserID, LastUserID},
        {kAttr_ShowFilters, Flag(ShowFilters)},
    };
    xml.WriteElementStart(XString(kConnectPrefsElementName));
    for (auto const& field : fields)
        xml.WriteElementAttribute(field[0], XXMLFile::EncodeChars(field[1]));
    xml.WriteElementDeclarationEnd(true);
}

void QVConnectPrefs::LoadFromFile(XFileSpec const& file)
{
    if (!file.Exists())
        return;
    XXMLFile xml;
    if (!xml.ReadFile(file, XString(kConnectPrefsFileElementName)))
        return;
    XString name;
    while (xml.ReadElement(name)) {
        if (name == kConnectPrefsElementName)
            FromXMLFile(xml);
        // Runs for skipped elements too, so that each ReadElement has its matching end.
        xml.EndElementRead();
    }
    xml.EndFileRead();
}

void QVConnectPrefs::SaveToFile(XFileSpec const& file) const
{
    // The callback supplies only the inner element; the root name is passed separately and must be
    // the one LoadFromFile asks for.
    QVSettingsFile::Save(file, XString(kConnectPrefsFileElementName), [this](XXMLFile& xml) { ToXMLFile(xml); });
}

// The default date lies in 1600, so a new installation is due at once. A last check dated today or
// later gives false.
bool QVConnectPrefs::ShouldUpdate() const { return AutoUpdateEnabled && AutoUpdateLastCheck < XDate::Today(); }

namespace {

XVector const& Schools(XVector const* schools)
{
    // Static, so that the returned reference stays valid after this function ends.
    static XVector const empty;
    return schools != nullptr ? *schools : empty;
}

}  // namespace

uint32_t QVConnectPrefs::GetEffectiveMinPasswordChars(XVector const* schools) const
{
    uint32_t const s = QVSchoolConf::GetMinPasswordChars(Schools(schools));
    // The stricter side wins: 6 here against a school result of 5 gives 6.
    return MinPasswordChars > s ? MinPasswordChars : s;
}

uint32_t QVConnectPrefs::GetEffectiveLockoutAttempts(XVector const* schools) const
{
    uint32_t const s = QVSchoolConf::GetLockoutAttempts(Schools(schools));
    uint32_t const p = LockoutAttempts;
    // Zero means no lockout, so it must not enter the comparison below: a plain minimum of 0 and 4
    // would be 0 and drop the schools' limit of 4.
    if (p == 0)
        return s;
    // The lower nonzero limit wins: 5 here and 3 from the schools gives 3, while 5 and 0 stays 5.
    if (s != 0 && s <= p)
        return s;
    return p;
}

uint32_t QVConnectPrefs::GetEffectiveLockoutMinutes(XVector const* schools) const
{
    uint32_t const s = QVSchoolConf::GetLockoutMinutes(Schools(schools));
    uint32_t const p = LockoutMinutes;
    // Zero on either side decides the result. Without this test the maximum at the end would turn
    // 0 and 60 into 60.
    if (s == 0 || p == 0)
        return 0;
    // The not-set value 10000 is larger than usual minutes and would win the maximum, so 30 and
    // 10000 has to leave here as 30. When both are unset the result is still 10000.
    if (s == QVSchoolConf::kLockoutMinutesNotSet)
        return p;
    if (p == QVSchoolConf::kLockoutMinutesNotSet)
        return s;
    // Both sides are real values now, and the longer lockout wins: 30 and 60 gives 60.
    return s > p ? s : p;
}
