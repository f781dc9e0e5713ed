// QVDBDatabase: a district database: a folder holding the table SCHL of the
// district's schools, the database information file INFO.TBL and one
// sub-folder per school, named by the school's ID, with that school's
// database (QVDBSchoolDatabase). It knows the format version, opens school
// databases (LoadSchoolDB, made by the desktop and card subclasses), checks
// passwords against INFO.TBL and carries the card operations the handheld
// needs (did a database exist, destroy it, byte order, version, lockout).
//
// The base database owns the SCHL table; the engine stays its creator's.
// School databases and SCHL records that the operations return belong to
// the caller. No file stays open between calls: operations that open SCHL
// themselves restore its previous open state, also when they throw.
//
// School IDs come from outside and name folders that are deleted whole, so
// every operation that makes a path from an ID refuses an ID that is empty,
// "." or "..", or holds '/' or NUL (XException, QVDBSchoolFolder), and the
// deletes remove symbolic links themselves, never what they point to.
#pragma once

#include <cstdint>

#include "xdbdatabase.h"
#include "xfilespec.h"
#include "xstring.h"
#include "xversion.h"

class IProgress;
class QVDBSchool;
class QVDBSchoolDatabase;
class QVDBSchoolTable;
class XEncryptionEngine;

class QVDBDatabase : public XDBDatabase {
public:
    // "QVData": the name the handheld's About dialog dates the card by.
    static char const* const PackedFileName;
    // "1.1.0.1": the format version this program writes and reads.
    static char const* const kVersionText;

    // Creates and registers SCHL. The engine may be null.
    QVDBDatabase(XFileSpec const& folder, uint32_t memoryBudget, XEncryptionEngine* engine);

    // Writes INFO.TBL: this version, the engine's current password (empty
    // without an engine), an empty user ID, card ID and lockout words 0.
    // Reset calls it last.
    void Initialize() override;
    ~QVDBDatabase() override;

    // ExistedOnCard with its flag ignored.
    bool Exists() override;
    // Without an engine, true. Otherwise sets the password on the engine
    // (the key stays derived from it afterwards), loads INFO.TBL with the
    // engine and compares the whole deciphered password field with the one
    // this password makes (QVDBPasswordField). A missing or unreadable
    // INFO.TBL gives false.
    bool CheckPassword(XString const& password) override;
    // CheckPassword for a login, which must tell a wrong password from a
    // file it cannot read: a missing INFO.TBL raises "Database information
    // file not found.", a damaged one the file layer's XException.
    bool VerifyPassword(XString const& password);

    // The school database of the ID's folder (created when missing), of the
    // subclass's kind; the caller deletes it.
    virtual QVDBSchoolDatabase* LoadSchoolDB(XString const& schoolID) = 0;

    // --- card operations (never throw for a missing folder) ---

    // destroyed := false. No folder: false. SCHL exists (through the file
    // layer when one is installed): true. Otherwise the first packed
    // archive "PF-1" decides: found, or not found with destroyed set.
    bool ExistedOnCard(bool& destroyed);
    // Deletes what the folder holds (XFileSpec::DeleteFolderFiles with its
    // default mask, which takes sub-folders too), keeping the folder, when
    // the folder exists and its volume can be written.
    void DestroyOnCard();
    // Whether SCHL.TBL was written in the other byte order: its first word
    // is the table's end offset, so of the word read in host order and the
    // word reversed, the reading between 4 and the file's length that is
    // closest to that length wins. False when the database does not exist;
    // the file layer's error when SCHL.TBL cannot be read.
    bool TestForNonNativeEndian();
    // The version INFO.TBL records, read without the engine; a missing file
    // or one of another format gives the default record's version.
    XVersion GetPhysicalVersion();
    // The card ID and the two lockout words of INFO.TBL (0, 0, 0 when it is
    // missing). They are stored in the clear, so the file is read without
    // deciphering its password field: no key (and no built-in password) is
    // needed before the user has typed one.
    void GetCardIDAndLockoutState(uint32_t& cardID, uint32_t& allowedBadLogins, uint32_t& lockoutMinutes);

    // --- schools ---

    bool SchoolDBExists(XString const& schoolID);
    // The folder + the sub-folder of the ID, created when missing.
    void GetSchoolDBFolder(XFileSpec& folder, XString const& schoolID);
    // LoadSchoolDB with the record's ID.
    QVDBSchoolDatabase* LoadSchoolDBByRecord(QVDBSchool const* record);
    // The SCHL record by number, or null; the caller deletes it.
    QVDBSchool* GetSchoolRecord(uint32_t idx);

#ifndef X_HANDHELD
    // The SCHL record of the ID, or null; the caller deletes it.
    QVDBSchool* GetSchoolRecord(XString const& schoolID);

    // Deletes every sub-folder of the folder, then the folder.
    void DeleteEntireDatabase();
    // Deletes the school's sub-folder with its contents: true when it was
    // deleted, false when there was none. File errors throw.
    bool DeleteSchoolDB(XString const& schoolID);

    // Loads INFO.TBL with the engine, replaces the three words and saves it
    // with the engine, keeping version, user ID and password.
    void PutCardIDAndLockoutState(uint32_t cardID, uint32_t allowedBadLogins, uint32_t lockoutMinutes);

    // Resets the school's database (its tables emptied, then its
    // Initialize), then finds or creates its SCHL record and stores it with
    // CustomFieldDefOrdinal 0.
    void ResetSchoolDB(XString const& schoolID, IProgress* progress);
    // Finds or creates the school's SCHL record with the given Name, then
    // runs the school database's Initialize. The version is not used.
    void NewSchoolDB(XString const& schoolID, XVersion const& version, XString const& name);
    // NewSchoolDB when the school's folder does not exist, then LoadSchoolDB.
    QVDBSchoolDatabase* LoadOrNewSchoolDB(XString const& schoolID, XVersion const& version, XString const& name);
    // Rebuilds the indexes of every school database SCHL lists.
    void RebuildSchoolDBIndexes();
#endif

    XVersion const& GetVersion() const { return m_version; }
    QVDBSchoolTable* GetSchoolTable() const { return m_schoolTable; }

private:
    XVersion m_version;
    QVDBSchoolTable* m_schoolTable;
};
