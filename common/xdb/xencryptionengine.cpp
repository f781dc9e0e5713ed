/*
 * Holds one password, zeroing its bytes before another replaces it and on destruction.
 */
#include "xencryptionengine.h"

#include <string.h>

XEncryptionEngine::XEncryptionEngine()
{
}

XEncryptionEngine::~XEncryptionEngine()
{
    WipePassword();
}

void XEncryptionEngine::PutPassword(const XString& password)
{
    // Without this check, passing GetPassword() back in would wipe the argument.
    if (&password == &m_password)
        return;
    WipePassword();
    m_password = password;
}

void XEncryptionEngine::WipePassword()
{
    uint32_t length = m_password.Length();
    if (length != 0)
        explicit_bzero(m_password[0], length);
}
