/*
 * Builds the plain bytes a password field should hold and compares a deciphered field with them,
 * length included.
 */
#include "qvdbpasswordfield.h"

#include <cstring>

#include "xencryptionengine.h"

std::vector<uint8_t> QVDBPasswordField::Expected(XString const& password, XEncryptionEngine const* engine)
{
    uint32_t const length = password.Length() + 1;
    uint32_t const size = engine ? engine->CalcEncryptedSize(length) : length;
    // The zero fill supplies both the NUL and the padding, so the copy below takes only the
    // Length() bytes.
    std::vector<uint8_t> field(size, 0);
    std::memcpy(field.data(), password.Get(), password.Length());
    return field;
}

bool QVDBPasswordField::Matches(std::vector<uint8_t> const& field, XString const& password,
                                XEncryptionEngine const* engine)
{
    return field == Expected(password, engine);
}
