// QVUser: one user account of the connector: its ID, its display name, its
// password (held decoded) and its card options. The accounts are kept in
// "QVUsers.xml", which the connector reads and never writes:
//
//   <QVUserFile>
//   <QVUser ID="1" Name="..." Password="...">
//   <QVCardUpdatePrefs .../>
//   </QVUser>
//   </QVUserFile>
//
// every line ended by CR LF, no XML declaration. ID and Name are written
// through XXMLFile::EncodeChars (plain IDs stay as they are); the password
// is XStringEncoder::Encode'd and then EncodeChars'd, the same form the
// switch -e carries. A decoded password is never logged or dumped.
//
// A list of users is an XVector of pointers that owns them (emptied with
// DeleteAll); the Find functions return a pointer into the list.
#pragma once

#include "qvcardupdateprefs.h"
#include "xfilespec.h"
#include "xstring.h"

class XFile;
class XVector;
class XXMLFile;

class QVUser {
public:
    QVUser();
    QVUser(QVUser const& other);
    QVUser& operator=(QVUser const& other);
    ~QVUser();

    // Empties the list, then reads the users of the file; a user whose ID is
    // already listed is dropped with the card options that follow it. A
    // missing file or another root than QVUserFile leaves the list empty.
    static void LoadFromFile(XVector& list, XFileSpec const& file);
    // Writes the users in list order, replacing the file.
    static void SaveToFile(XVector const& list, XFileSpec const& file);
    static void DeleteAll(XVector& list);

    // Exact, case-sensitive ID.
    static QVUser* FindByID(XVector const& list, XString const& id);
    static QVUser* FindByNameAndID(XVector const& list, XString const& name, XString const& id);
    // Whether a user other than the excepted one (which may be null) has the
    // ID (exact) or the name (case-insensitive).
    static bool IDInUse(XVector const& list, XString const& id, QVUser const* excepted);
    static bool NameInUse(XVector const& list, XString const& name, QVUser const* excepted);
    // The first decimal number from 1 up that no user has as ID.
    static XString GetUniqueID(XVector const& list);
    // "User", or "User <n>" with the first n from 2 up that no user has.
    static XString GetUniqueName(XVector const& list);

    // XVector compare functions on two QVUser pointers.
    static int CompareID(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
    static int CompareNameAndID(void const* a, void const* b);

    // Reads ID, Name and Password of the current QVUser element in any order;
    // a missing attribute leaves its field empty.
    void FromXMLFile(XXMLFile& xml);
    // The QVUser element, the card options' element and the end tag.
    void ToXMLFile(XXMLFile& xml) const;
    // Three lines "// <field>: <value>\r\n"; the password shows as "****".
    void ToFile(XFile& file) const;

    XString ID;
    XString Name;
    XString Password;
    QVCardUpdatePrefs CardPrefs;
};
