/*
 * Checks the string helper and the streaming interface of the MD5 library against known digests.
 * MD5Str already returns hex text and is compared directly, while the 16 raw bytes from MD5Final
 * pass through Hex first. The streaming test hashes the same data once whole and once in pieces,
 * then uses the finished context again without another MD5Init.
 */
#include "md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string Hex(const unsigned char digest[16])
{
    std::string out;
    // Two hex digits and the terminating null. The 02 in the format keeps leading zeros, so a byte
    // of 0x0c becomes "0c" and 16 bytes give 32 characters.
    char pair[3];
    for (int i = 0; i < 16; i++) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        out += pair;
    }
    return out;
}

} // namespace

// The test suite of RFC 1321, appendix A.5.
TEST(MD5Str, MatchesTheRfcTestSuite)
{
    struct Case {
        const char* text;
        const char* digest;
    } const cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // the key material of an empty password: the two salts joined
        {"dunmoorplumbridge", "c012cc175495a9c74e901b3b103abbe0"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(MD5Str(c.text), c.digest) << '"' << c.text << '"';
    // A null string hashes like the empty one.
    EXPECT_STREQ(MD5Str(nullptr), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5Str, EveryCallOverwritesTheSameBuffer)
{
    const char* first = MD5Str("abc");
    const char* second = MD5Str("");
    EXPECT_EQ(first, second);
    // first was not assigned again, yet it now reads as the second digest. A caller that keeps a
    // result has to copy it before the next call.
    EXPECT_STREQ(first, "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5Context, PiecesGiveTheDigestOfTheWhole)
{
    // 2048-byte pieces as a file checksum feeds them, with a ragged tail.
    std::string data;
    for (int i = 0; i < 5000; i++)
        data += static_cast<char>(i * 7 + 3);
    MD5_CTX whole;
    MD5Init(&whole);
    MD5Update(&whole, reinterpret_cast<const unsigned char*>(data.data()),
              static_cast<unsigned int>(data.size()));
    unsigned char a[16];
    MD5Final(a, &whole);

    MD5_CTX pieces;
    MD5Init(&pieces);
    // 5000 bytes split into 2048, 2048 and 904. The tail is 14 blocks of 64 bytes plus 8 bytes,
    // which stay buffered until MD5Final pads them.
    for (size_t at = 0; at < data.size(); at += 2048) {
        size_t n = std::min<size_t>(2048, data.size() - at);
        MD5Update(&pieces, reinterpret_cast<const unsigned char*>(data.data() + at),
                  static_cast<unsigned int>(n));
    }
    // An empty update with a null pointer must not change the digest.
    MD5Update(&pieces, nullptr, 0);
    unsigned char b[16];
    MD5Final(b, &pieces);
    EXPECT_EQ(Hex(a), Hex(b));

    // A finished context starts over.
    MD5Update(&pieces, reinterpret_cast<const unsigned char*>("abc"), 3);
    MD5Final(b, &pieces);
    EXPECT_EQ(Hex(b), "900150983cd24fb0d6963f7d28e17f72");
}
