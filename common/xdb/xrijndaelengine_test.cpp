/*
 * Checks the AES engine against fixed digests and ciphertext, round trips and raw memory. The
 * first tests pin the size rounding and the key, the next ones the in-place ciphering built on
 * them, and the last one looks at the bytes left after a wipe and after destruction.
 */
#include "xrijndaelengine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "md5.h"
#include "xdbtestsupport.h"

using xdbtest::Hex;

TEST(XRijndaelEngine, CalcEncryptedSizeRoundsToWholeBlocks)
{
    XRijndaelEngine engine;
    const uint32_t cases[][2] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 48}};
    for (const auto& c : cases)
        EXPECT_EQ(engine.CalcEncryptedSize(c[0]), c[1]) << c[0];
}

// The key is the raw MD5 digest of "dunmoor" + password + "plumbridge".
TEST(XRijndaelEngine, KeyIsTheDigestOfTheSaltedPassword)
{
    uint8_t key[16];
    XRijndaelEngine::DeriveKey(XString(""), key);
    EXPECT_EQ(Hex(key, 16), "c012cc175495a9c74e901b3b103abbe0");

    // The expected digest is taken over the joined text in one piece, so a misplaced salt or a
    // changed password byte would show.
    XRijndaelEngine::DeriveKey(XString("Secret 1"), key);
    EXPECT_EQ(Hex(key, 16), MD5Str("dunmoorSecret 1plumbridge"));

    // No trimming and no case change of the password.
    XRijndaelEngine::DeriveKey(XString(" secret 1"), key);
    EXPECT_EQ(Hex(key, 16), MD5Str("dunmoor secret 1plumbridge"));
}

TEST(XRijndaelEngine, EmptyPasswordEnciphersTheKnownBlock)
{
    XRijndaelEngine engine;
    engine.PutPassword(XString(""));
    uint8_t block[16] = {};
    engine.EncryptInPlace(block, sizeof block);
    // One zero block under the empty password's key pins derivation and cipher together.
    EXPECT_EQ(Hex(block, 16), "6b58606f4b0d668869d4ec8a78b0650e");
    engine.DecryptInPlace(block, sizeof block);
    EXPECT_EQ(Hex(block, 16), std::string(32, '0'));
}

TEST(XRijndaelEngine, OnlyWholeBlocksAreTouched)
{
    XRijndaelEngine engine;
    engine.PutPassword(XString("pw"));

    // 20 bytes are one whole block and a 4-byte tail: 20 / 16 = 1.
    uint8_t data[20];
    for (int i = 0; i < 20; i++)
        data[i] = static_cast<uint8_t>(i);
    uint8_t original[20];
    std::memcpy(original, data, sizeof data);

    engine.EncryptInPlace(data, 20);
    EXPECT_NE(0, std::memcmp(data, original, 16));
    EXPECT_EQ(0, std::memcmp(data + 16, original + 16, 4));
    engine.DecryptInPlace(data, 20);
    EXPECT_EQ(0, std::memcmp(data, original, 20));

    // The data is plaintext again here. 8 / 16 gives no blocks, so even a wrong pass over the
    // short run would show in the last comparison.
    engine.EncryptInPlace(data, 8);
    engine.EncryptInPlace(data, 0);
    engine.EncryptInPlace(nullptr, 16);
    engine.DecryptInPlace(nullptr, 16);
    EXPECT_EQ(0, std::memcmp(data, original, 20));
}

TEST(XRijndaelEngine, ElectronicCodebookAndPasswordChanges)
{
    XRijndaelEngine engine;
    engine.PutPassword(XString("one"));
    uint8_t data[32];
    std::memset(data, 'x', sizeof data);
    engine.EncryptInPlace(data, 32);
    EXPECT_EQ(0, std::memcmp(data, data + 16, 16)); // equal blocks, equal ciphertext

    // Another password does not restore the plaintext; the right one does.
    engine.PutPassword(XString("two"));
    EXPECT_EQ(engine.GetPassword(), "two");
    // Deciphering works in place, so the wrong password is tried on a copy and the ciphertext
    // stays whole for the right one.
    uint8_t copy[32];
    std::memcpy(copy, data, 32);
    engine.DecryptInPlace(copy, 32);
    EXPECT_NE(copy[0], 'x');
    engine.PutPassword(XString("one"));
    engine.DecryptInPlace(data, 32);
    for (uint8_t b : data)
        ASSERT_EQ(b, 'x');
}

namespace {

// Makes the protected WipePassword callable from the test.
class WipeProbe : public XRijndaelEngine {
public:
    using XEncryptionEngine::WipePassword;
};

} // namespace

TEST(XRijndaelEngine, SecretsAreWiped)
{
    WipeProbe probe;
    probe.PutPassword(XString("hunter2"));
    // Taken before the wipe, which zeroes the bytes where they lie; "hunter2" has 7 of them.
    const char* text = probe.GetPassword().Get();
    probe.WipePassword();
    for (int i = 0; i < 7; i++)
        ASSERT_EQ(text[i], '\0');

    // The destructor clears both key schedules.
    alignas(XRijndaelEngine) unsigned char storage[sizeof(XRijndaelEngine)];
    // Placement new keeps the storage in the test's hands, so its bytes can be read after the
    // explicit destructor call.
    XRijndaelEngine* engine = new (storage) XRijndaelEngine;
    engine->PutPassword(XString("hunter2"));
    engine->~XRijndaelEngine();
    size_t nonZero = 0;
    // Everything but the vtable pointer and the (freed) password string is
    // key material; after destruction it must read as zero bytes.
    for (size_t i = sizeof(XEncryptionEngine); i < sizeof storage; i++)
        nonZero += storage[i] != 0;
    EXPECT_EQ(nonZero, 0u);
}
