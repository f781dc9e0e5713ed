// MD5 message digest (RFC 1321) in the classic context interface, over
// nettle's implementation, plus MD5Str for a hex digest of a C string.
// MD5Str returns a buffer owned by this module that the next call overwrites.
#pragma once

#include <nettle/md5.h>

// Digest state of one running MD5 computation.
struct MD5_CTX {
    struct md5_ctx state;
};

// Starts a new digest.
void MD5Init(MD5_CTX* context);

// Feeds count bytes; may be called any number of times between MD5Init and
// MD5Final. A null pointer with count 0 is allowed.
void MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int count);

// Writes the 16 digest bytes and leaves the context ready for a new digest.
void MD5Final(unsigned char digest[16], MD5_CTX* context);

// The digest of the bytes of text (up to its NUL; null counts as "") as 32
// lowercase hexadecimal digits. The result lives in one static 33-byte buffer
// that every call overwrites; copy it before calling again. Not re-entrant.
const char* MD5Str(const char* text);
