// XRijndaelEngine: AES-128 in electronic-codebook mode over whole 16-byte
// blocks, no initialisation vector, with the key taken from the MD5 digest of
// "dunmoor" + password + "plumbridge". The salts and the mode are part of the
// card format: the handheld derives the same key from the same password.
// The key schedules are wiped when the key changes and when the engine is
// destroyed.
#pragma once

#include "rijndael.h"
#include "xencryptionengine.h"

class XRijndaelEngine : public XEncryptionEngine {
public:
    // Without a key until PutPassword is called.
    XRijndaelEngine();
    ~XRijndaelEngine() override;

    // Stores the password and derives both key schedules from it.
    void PutPassword(const XString& password) override;

    // size rounded up to a multiple of 16; 0 stays 0.
    uint32_t CalcEncryptedSize(uint32_t size) const override;
    void EncryptInPlace(void* data, uint32_t size) const override;
    void DecryptInPlace(void* data, uint32_t size) const override;

    // The 16 key bytes for a password: the MD5 digest of the salted text.
    static void DeriveKey(const XString& password, uint8_t key[16]);

private:
    RijndaelSchedule m_encryptKey;
    RijndaelSchedule m_decryptKey;
};
