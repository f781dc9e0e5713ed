// QVConnectPrefs: the connector's own settings, kept in "QVPrefs.xml": the
// catalogue refresh switch and its last check, the card's password and
// bad-login lockout policy, the application log's level, the card ID, and a
// few values stored only for the graphical front end. The controller holds
// exactly one for the whole run.
//
// Rules:
//  1. Reading clamps the policy: MinPasswordChars to 4..16, LockoutAttempts
//     to at most 9. Integer attributes that are not made of digits leave
//     their field unchanged.
//  2. LockoutMinutes 10000 means "not set" and 0 attempts means no lockout,
//     here and in every school's policy (QVSchoolConf); the GetEffective*
//     operations merge the two.
//  3. Booleans are read as true only for "1".
// Returned strings belong to the caller.
#pragma once

#include <cstdint>

#include "xdate.h"
#include "xfilespec.h"
#include "xstring.h"
#include "xtime.h"
#include "xvector.h"

class XXMLFile;

// Root and element names of "QVPrefs.xml".
inline constexpr char kConnectPrefsFileElementName[] = "QVConnectPrefsFile";
inline constexpr char kConnectPrefsElementName[] = "QVConnectPrefs";

class QVConnectPrefs {
public:
    // Reading keeps LockoutAttempts at or below this.
    enum : uint32_t { kLockoutAttemptsHigh = 9 };

    // Every field at its default; InstallationGUID is generated from the
    // current time, the computer's name and the user's name.
    QVConnectPrefs();
    ~QVConnectPrefs();

    // Reads the attributes of the current element; unknown names are skipped.
    void FromXMLFile(XXMLFile& xml);
    // Writes one empty QVConnectPrefs element with its fourteen attributes.
    void ToXMLFile(XXMLFile& xml) const;
    // A missing file, or one whose root is not QVConnectPrefsFile, leaves
    // every field as it is. Errors of reading an existing file throw.
    void LoadFromFile(XFileSpec const& file);
    // Writes the file (mode 0600, replaced whole only once the new contents
    // are written).
    void SaveToFile(XFileSpec const& file) const;

    // Auto-update is on and the last check was before today.
    bool ShouldUpdate() const;

    // The connector's policy merged with the policy of every school of the
    // list (a vector of QVSchoolConf pointers; null counts as empty).
    uint32_t GetEffectiveMinPasswordChars(XVector const* schools) const;
    uint32_t GetEffectiveLockoutAttempts(XVector const* schools) const;
    uint32_t GetEffectiveLockoutMinutes(XVector const* schools) const;

    // The generated installation identifier: 32 lower-case hex digits.
    static XString MakeInstallationGUID();

    bool AutoUpdateEnabled;
    XTime AutoUpdateTimeout;
    XDate AutoUpdateLastCheck;
    bool TalkBackEnabled;
    bool TalkBackAsked;
    uint32_t MinPasswordChars;
    uint32_t LockoutAttempts;
    uint32_t LockoutMinutes;
    XString InstallationGUID;
    uint32_t LogLevel;
    uint32_t SchoolNth;
    uint32_t CardID;
    XString LastUserID;
    bool ShowFilters;
};
