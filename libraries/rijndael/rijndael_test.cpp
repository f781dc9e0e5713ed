/*
 * Checks the AES-128 wrapper against the published FIPS-197 example and against itself. The
 * single-block calls are tied to the known vector first, and the run calls are then compared with
 * the single-block results. Separate schedules serve the two directions, and buffers are used both
 * in place and apart.
 */
#include "rijndael.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const uint8_t kFipsKey[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                              0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
const uint8_t kFipsPlain[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
const uint8_t kFipsCipher[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                                 0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};

} // namespace

// FIPS-197 appendix C.1, both directions, also in place.
TEST(Rijndael, Fips197Example)
{
    RijndaelSchedule enc, dec;
    ASSERT_EQ(rijndaelKeySetupEnc(&enc, kFipsKey, 128), 10);
    ASSERT_EQ(rijndaelKeySetupDec(&dec, kFipsKey, 128), 10);

    uint8_t out[16];
    rijndaelEncrypt(&enc, kFipsPlain, out);
    EXPECT_EQ(0, std::memcmp(out, kFipsCipher, 16));
    // Input and output are the same buffer here, so this also covers deciphering in place.
    rijndaelDecrypt(&dec, out, out);
    EXPECT_EQ(0, std::memcmp(out, kFipsPlain, 16));

    uint8_t block[16];
    std::memcpy(block, kFipsPlain, 16);
    rijndaelEncrypt(&enc, block, block);
    EXPECT_EQ(0, std::memcmp(block, kFipsCipher, 16));
}

TEST(Rijndael, OnlyAes128IsSetUpAndWipeClearsTheKeys)
{
    RijndaelSchedule s;
    // A known fill makes it visible if a refused key length writes to the start of the schedule.
    std::memset(&s, 0xAB, sizeof s);
    EXPECT_EQ(rijndaelKeySetupEnc(&s, kFipsKey, 192), 0);
    EXPECT_EQ(rijndaelKeySetupDec(&s, kFipsKey, 256), 0);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&s);
    EXPECT_EQ(bytes[0], 0xAB);

    ASSERT_EQ(rijndaelKeySetupEnc(&s, kFipsKey, 128), 10);
    rijndaelWipe(&s);
    // Looks at the whole struct, not just the round keys in use, and stops at the first byte that
    // is not zero, printing its offset.
    for (size_t i = 0; i < sizeof s; i++)
        ASSERT_EQ(bytes[i], 0) << i;
}

// A run of blocks gives the bytes of one call per block (electronic
// codebook), in place and into another buffer, both directions; a run of 0
// blocks touches nothing.
TEST(Rijndael, BlockRunsMatchSingleBlocks)
{
    RijndaelSchedule enc, dec;
    ASSERT_EQ(rijndaelKeySetupEnc(&enc, kFipsKey, 128), 10);
    ASSERT_EQ(rijndaelKeySetupDec(&dec, kFipsKey, 128), 10);

    const uint32_t kBlocks = 37;
    uint8_t plain[kBlocks * 16];
    // The cast keeps the low 8 bits. As 131 is odd, the pattern repeats after 256 bytes, or 16
    // blocks, so neighbouring blocks differ and a mix-up in their order would show.
    for (size_t i = 0; i < sizeof plain; i++)
        plain[i] = static_cast<uint8_t>(i * 131 + 7);
    // Block 2 (bytes 32 to 47) becomes the FIPS plaintext, which ties the expected data to a known
    // ciphertext as well as to the wrapper's own output.
    std::memcpy(plain + 32, kFipsPlain, 16);
    uint8_t expected[sizeof plain];
    for (uint32_t b = 0; b < kBlocks; b++)
        rijndaelEncrypt(&enc, plain + 16 * b, expected + 16 * b);
    EXPECT_EQ(0, std::memcmp(expected + 32, kFipsCipher, 16));

    uint8_t run[sizeof plain];
    std::memcpy(run, plain, sizeof run);
    rijndaelEncryptBlocks(&enc, kBlocks, run, run);
    EXPECT_EQ(0, std::memcmp(run, expected, sizeof run));

    uint8_t other[sizeof plain];
    // Deciphers into a second buffer first, because run must still hold the ciphertext for the
    // in-place pass below.
    rijndaelDecryptBlocks(&dec, kBlocks, run, other);
    EXPECT_EQ(0, std::memcmp(other, plain, sizeof other));
    rijndaelDecryptBlocks(&dec, kBlocks, run, run);
    EXPECT_EQ(0, std::memcmp(run, plain, sizeof run));

    // run holds the plaintext again at this point, so a single block processed by mistake would
    // break the comparison.
    rijndaelEncryptBlocks(&enc, 0, run, run);
    rijndaelDecryptBlocks(&dec, 0, run, run);
    EXPECT_EQ(0, std::memcmp(run, plain, sizeof run));
}
