#include "xdbdatabase.h"

#include <gtest/gtest.h>

#include <cstring>

#include "xdbtestdatabase.h"
#include "xrijndaelengine.h"

TEST(XDBDatabase, MemoryBudget)
{
    XDBTestDatabase tight(nullptr, false, 30);
    EXPECT_FALSE(tight.UseMemory(20, 40));
    EXPECT_EQ(tight.GetMemoryBudget(), 30u);

    XDBTestDatabase enough(nullptr, false, 40);
    EXPECT_TRUE(enough.UseMemory(20, 40));
    EXPECT_EQ(enough.GetMemoryBudget(), 20u);
    enough.ReleaseMemory(20);
    EXPECT_EQ(enough.GetMemoryBudget(), 40u);

    // A budget of 1 byte refuses every non-empty file.
    XDBTestDatabase one(nullptr, false, 1);
    EXPECT_FALSE(one.UseMemory(4, 4));
    EXPECT_TRUE(one.UseMemory(0, 0));
}

TEST(XDBDatabase, EncryptionHooksWithoutAnEngine)
{
    XDBTestDatabase db;
    EXPECT_FALSE(db.HasEncryptionEngine());
    EXPECT_EQ(db.CalcEncryptedSize(5), 5u);
    db.SetPassword(XString("secret"));
    XString password("left over");
    db.GetPassword(password);
    EXPECT_EQ(password, "");
    unsigned char data[16] = {1, 2, 3};
    db.EncryptInPlace(data, 16);
    db.DecryptInPlace(data, 16);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[3], 0);
}

TEST(XDBDatabase, EncryptionHooksForwardToTheEngine)
{
    XRijndaelEngine engine;
    XDBTestDatabase db(&engine);
    EXPECT_EQ(db.CalcEncryptedSize(5), 16u);
    db.SetPassword(XString("secret"));
    XString password;
    db.GetPassword(password);
    EXPECT_EQ(password, "secret");

    unsigned char data[16] = {};
    db.EncryptInPlace(data, 16);
    unsigned char expected[16] = {};
    engine.EncryptInPlace(expected, 16);
    EXPECT_EQ(0, std::memcmp(data, expected, 16));
    db.DecryptInPlace(data, 16);
    EXPECT_EQ(0, std::memcmp(data, std::string(16, '\0').data(), 16));
}

TEST(XDBDatabase, ByteOrder)
{
    XDBTestDatabase plain;
    const unsigned char four[4] = {0x04, 0x00, 0x00, 0x00};
    uint32_t word;
    std::memcpy(&word, four, 4);
    uint32_t before = word;
    EXPECT_EQ(plain.SwapUInt32If(word), before);
    EXPECT_EQ(word, before);

    XDBTestDatabase swapping(nullptr, true);
    uint32_t swapped = swapping.SwapUInt32If(word);
    const unsigned char expected[4] = {0x00, 0x00, 0x00, 0x04};
    EXPECT_EQ(0, std::memcmp(&word, expected, 4));
    EXPECT_EQ(swapped, word);

    uint32_t words[2] = {0x01020304, 0xA0B0C0D0};
    plain.SwapUInt32ArrayIf(words, 2);
    EXPECT_EQ(words[0], 0x01020304u);
    XDBDatabase::SwapUInt32Array(words, 2); // whatever the flag
    EXPECT_EQ(words[0], 0x04030201u);
    EXPECT_EQ(words[1], 0xD0C0B0A0u);
    swapping.SwapUInt32ArrayIf(words, 1);
    EXPECT_EQ(words[0], 0x01020304u);
    EXPECT_EQ(words[1], 0xD0C0B0A0u);
}
