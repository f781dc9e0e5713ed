// QVDBInfo: the database information file INFO.TBL of a district database:
// the format version, a user ID, the database password (enciphered when the
// database has an encryption engine), the card ID and the two bad-login
// lockout settings. Every word is stored most significant byte first on
// every host. The object owns its texts; the engine passed to load and save
// stays the caller's.
#pragma once

#include <cstdint>
#include <vector>

#include "xfilespec.h"
#include "xstring.h"
#include "xversion.h"

class XEncryptionEngine;

class QVDBInfo {
public:
    // The file's name in the database folder.
    static char const* const kFileName;
    // The only format word this file has had.
    static constexpr uint32_t kFormat = 3;

    QVDBInfo();

    XVersion const& GetVersion() const { return m_Version; }
    void PutVersion(XVersion const& version) { m_Version = version; }
    XString const& GetUserID() const { return m_UserID; }
    void PutUserID(XString const& userID) { m_UserID = userID; }
    XString const& GetPassword() const { return m_Password; }
    void PutPassword(XString const& password) { m_Password = password; }

    // Creates or overwrites INFO.TBL in the folder. With an engine the
    // password and its NUL are padded with zeros to whole cipher blocks and
    // enciphered. File errors arrive as XException.
    void SaveToDBFolder(XEncryptionEngine* engine, XFileSpec const& folder) const;

    // False, with the fields unchanged, only when INFO.TBL does not exist.
    // A file of another format word reads as true with the fields
    // unchanged. A file of format 3 whose lengths run past its end, or that
    // ends before its last word, raises XException and leaves the fields
    // unchanged. With an engine the password field is deciphered first.
    bool LoadFromDBFolder(XEncryptionEngine* engine, XFileSpec const& folder);

    // The password field as last loaded (deciphered when loaded with an
    // engine), all of its bytes: the password, its NUL and any padding.
    std::vector<uint8_t> const& GetPasswordField() const { return m_PasswordField; }

    uint32_t m_CardID;
    uint32_t m_AllowedBadLogins; // 0: no lockout
    uint32_t m_LockoutMinutes;   // 0: destroy the card data at the limit

private:
    static XFileSpec FileIn(XFileSpec const& folder);

    XVersion m_Version;
    XString m_UserID;
    XString m_Password;
    std::vector<uint8_t> m_PasswordField;
};
