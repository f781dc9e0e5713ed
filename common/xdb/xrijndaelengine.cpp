#include "xrijndaelengine.h"

#include <string.h>

#include "md5.h"

namespace {

const char kSalt1[] = "dunmoor";
const char kSalt2[] = "plumbridge";
const uint32_t kBlockSize = 16;

} // namespace

XRijndaelEngine::XRijndaelEngine()
{
    rijndaelWipe(&m_encryptKey);
    rijndaelWipe(&m_decryptKey);
}

XRijndaelEngine::~XRijndaelEngine()
{
    rijndaelWipe(&m_encryptKey);
    rijndaelWipe(&m_decryptKey);
}

void XRijndaelEngine::DeriveKey(const XString& password, uint8_t key[16])
{
    // The salted text is hashed up to its first NUL, as a C string would be:
    // a password holding a NUL hashes as salt 1 plus the part before it.
    uint32_t passwordLength = static_cast<uint32_t>(strlen(password.Get()));
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const unsigned char*>(kSalt1), sizeof kSalt1 - 1);
    MD5Update(&context, reinterpret_cast<const unsigned char*>(password.Get()), passwordLength);
    if (passwordLength == password.Length())
        MD5Update(&context, reinterpret_cast<const unsigned char*>(kSalt2), sizeof kSalt2 - 1);
    MD5Final(key, &context);
    explicit_bzero(&context, sizeof context);
}

void XRijndaelEngine::PutPassword(const XString& password)
{
    XEncryptionEngine::PutPassword(password);

    uint8_t key[16];
    DeriveKey(GetPassword(), key);
    rijndaelKeySetupEnc(&m_encryptKey, key, 128);
    rijndaelKeySetupDec(&m_decryptKey, key, 128);
    explicit_bzero(key, sizeof key);
}

uint32_t XRijndaelEngine::CalcEncryptedSize(uint32_t size) const
{
    if ((size & (kBlockSize - 1)) == 0)
        return size;
    return (size & ~(kBlockSize - 1)) + kBlockSize;
}

void XRijndaelEngine::EncryptInPlace(void* data, uint32_t size) const
{
    if (data == nullptr)
        return;
    // Electronic codebook: the whole run of blocks in one call gives the
    // bytes of one call per block; a tail shorter than a block stays clear.
    uint8_t* blocks = static_cast<uint8_t*>(data);
    rijndaelEncryptBlocks(&m_encryptKey, size / kBlockSize, blocks, blocks);
}

void XRijndaelEngine::DecryptInPlace(void* data, uint32_t size) const
{
    if (data == nullptr)
        return;
    uint8_t* blocks = static_cast<uint8_t*>(data);
    rijndaelDecryptBlocks(&m_decryptKey, size / kBlockSize, blocks, blocks);
}
