// QVCardUpdatePrefs: one user's card options: the 31 privacy switches that
// decide which tables and fields of a school reach the card, the switch
// BiasPocketPC, a card ID and the texts Password and Destination. A value
// held inside each user account and passed by pointer to the card update.
//
// Stored as one element on one line,
//   <QVCardUpdatePrefs Destination="..." IncludeStudAttendance="1" ... CardID="0"/>
// nested in "QVUsers.xml" after its QVUser element, or alone in a file whose
// root is QVCardUpdatePrefsFile ("QVCardPrefs.xml").
//
// The password is a secret: it is read from an element that still carries it
// (older users files hold it in the clear) but never written to a file or a
// dump, so it leaves a file the next time the file is written.
#pragma once

#include <cstdint>

#include "xfilespec.h"
#include "xstring.h"

class XFile;
class XXMLFile;

// The switches in stored order (the order of the attributes and of the
// dump) with the value a new object starts with.
#define QV_CARD_UPDATE_SWITCHES(X)      \
    X(IncludeStudAttendance, true)      \
    X(IncludeStudBus, true)             \
    X(IncludeStudClasses, true)         \
    X(IncludeStudCom, true)             \
    X(IncludeStudConduct, true)         \
    X(IncludeStudContacts, true)        \
    X(IncludeStudDemogs, true)          \
    X(IncludeStudFees, false)           \
    X(IncludeStudGrades, true)          \
    X(IncludeStudInactive, false)       \
    X(IncludeStudLockerNum, true)       \
    X(IncludeStudLockerCombo, true)     \
    X(IncludeStudLunch, false)          \
    X(IncludeStudMedical, true)         \
    X(IncludeStudMedHist, true)         \
    X(IncludeStudNotes, true)           \
    X(IncludeStudParking, true)         \
    X(IncludeStudPhoto, true)           \
    X(IncludeStudSchoolInfo, true)      \
    X(IncludeStudSSN, false)            \
    X(IncludeStaffCom, true)            \
    X(IncludeStaffDemogs, true)         \
    X(IncludeStaffContacts, true)       \
    X(IncludeStaffInactive, true)       \
    X(IncludeStaffMedical, true)        \
    X(IncludeStaffMedHist, true)        \
    X(IncludeStaffNotes, true)          \
    X(IncludeStaffParking, true)        \
    X(IncludeStaffPhoto, true)          \
    X(IncludeStaffSchoolInfo, true)     \
    X(IncludeStaffSSN, false)           \
    X(BiasPocketPC, false)

class QVCardUpdatePrefs {
public:
    QVCardUpdatePrefs();
    QVCardUpdatePrefs(QVCardUpdatePrefs const& other);
    QVCardUpdatePrefs& operator=(QVCardUpdatePrefs const& other);
    ~QVCardUpdatePrefs();

    // Reads the attributes of the current QVCardUpdatePrefs element, in any
    // order; each one found overwrites its field, the others keep theirs. A
    // switch is on only for "1"; CardID is taken only when it is a decimal
    // number that fits 32 bits; unknown attributes are skipped.
    void FromXMLFile(XXMLFile& xml);
    // Writes one QVCardUpdatePrefs element closed with "/>" (no password).
    void ToXMLFile(XXMLFile& xml) const;

    // When the file exists and its root is QVCardUpdatePrefsFile, reads every
    // QVCardUpdatePrefs element of it in turn; otherwise changes nothing.
    void LoadFromFile(XFileSpec const& file);
    // Writes the root, this object's element and the end tag, replacing the
    // file; the file layer's XException reaches the caller.
    void SaveToFile(XFileSpec const& file) const;
    // The plain-text dump: 34 lines "// <field>: <value>\r\n" in stored order,
    // without the password.
    void ToFile(XFile& file) const;

    XString Password;
    XString Destination;
#define QV_CARD_UPDATE_SWITCH_FIELD(name, initial) bool name;
    QV_CARD_UPDATE_SWITCHES(QV_CARD_UPDATE_SWITCH_FIELD)
#undef QV_CARD_UPDATE_SWITCH_FIELD
    uint32_t CardID;
};
