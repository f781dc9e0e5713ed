// XEncryptionEngine: the cipher a record database may hold. Every variable
// block a database writes goes through it when one is present. The engine
// keeps the password it was last given; it never logs or shows it, and wipes
// it when it is replaced or the engine is destroyed.
// The creator of an engine owns it; databases only point to it and must not
// outlive it.
#pragma once

#include <cstdint>

#include "xstring.h"

class XEncryptionEngine {
public:
    XEncryptionEngine();
    virtual ~XEncryptionEngine();

    XEncryptionEngine(const XEncryptionEngine&) = delete;
    XEncryptionEngine& operator=(const XEncryptionEngine&) = delete;

    // Stores the password as given (the previous one is wiped first).
    // Implementations derive their key from it.
    virtual void PutPassword(const XString& password);

    // The size that enciphering needs for size bytes: a whole number of
    // cipher blocks.
    virtual uint32_t CalcEncryptedSize(uint32_t size) const = 0;

    // Encipher or decipher the whole cipher blocks at data in place; bytes
    // after the last whole block are left alone. Null data or size 0 does
    // nothing.
    virtual void EncryptInPlace(void* data, uint32_t size) const = 0;
    virtual void DecryptInPlace(void* data, uint32_t size) const = 0;

    // The password last given to PutPassword ("" before the first call).
    const XString& GetPassword() const { return m_password; }

protected:
    // Overwrites the bytes of the stored password.
    void WipePassword();

private:
    XString m_password;
};
