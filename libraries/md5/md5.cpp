/*
 * Passes each step of a digest on to nettle, and builds the one-call hex form from the same init,
 * update and final steps.
 */
#include "md5.h"

#include <cstdio>
#include <cstring>

void MD5Init(MD5_CTX* context)
{
    md5_init(&context->state);
}

void MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int count)
{
    // Keeps a null input with count 0 away from nettle.
    if (count == 0)
        return;
    md5_update(&context->state, count, input);
}

void MD5Final(unsigned char digest[16], MD5_CTX* context)
{
    md5_digest(&context->state, MD5_DIGEST_SIZE, digest);
}

const char* MD5Str(const char* text)
{
    static char s_hex[2 * MD5_DIGEST_SIZE + 1];

    MD5_CTX context;
    MD5Init(&context);
    if (text != nullptr)
        MD5Update(&context, reinterpret_cast<const unsigned char*>(text),
                  static_cast<unsigned int>(std::strlen(text)));
    unsigned char digest[MD5_DIGEST_SIZE];
    MD5Final(digest, &context);

    static const char kHexDigits[] = "0123456789abcdef";
    for (int i = 0; i < MD5_DIGEST_SIZE; i++) {
        // The high half comes first: byte 0x3A gives '3', then 'a'.
        s_hex[2 * i] = kHexDigits[digest[i] >> 4];
        s_hex[2 * i + 1] = kHexDigits[digest[i] & 0x0F];
    }
    s_hex[2 * MD5_DIGEST_SIZE] = '\0';
    return s_hex;
}
