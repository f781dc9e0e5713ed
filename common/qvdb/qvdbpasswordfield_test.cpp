/*
 * Checks the layout of the expected field, that a wrong key does not match, and that the length
 * must agree. The wrong-key test enciphers with one engine and deciphers with a second one keyed
 * from the empty password.
 */
#include "qvdbpasswordfield.h"

#include <gtest/gtest.h>

#include <string>

#include "xrijndaelengine.h"

namespace {

TEST(QVDBPasswordField, ExpectedFieldIsPasswordNulAndPadding)
{
    XRijndaelEngine engine;
    EXPECT_EQ((std::vector<uint8_t>{'x', 0}), QVDBPasswordField::Expected(XString("x"), nullptr));
    // Fifteen characters and the NUL fill one 16-byte block exactly; a sixteenth character pushes
    // the NUL into a second block, hence 32 below.
    EXPECT_EQ(16u, QVDBPasswordField::Expected(XString("123456789012345"), &engine).size());
    EXPECT_EQ(32u, QVDBPasswordField::Expected(XString("1234567890123456"), &engine).size());
    std::vector<uint8_t> padded(16, 0);
    padded[0] = 'x';
    EXPECT_EQ(padded, QVDBPasswordField::Expected(XString("x"), &engine));
}

// A card whose password field, deciphered with the key of the empty
// password, starts with a NUL: a compare up to the first NUL would open it
// with an empty password. The whole field must decide.
TEST(QVDBPasswordField, WrongKeyNeverMatchesEvenWhenItsFirstByteIsNul)
{
    XRijndaelEngine writer;
    XRijndaelEngine reader;
    reader.PutPassword(XString(""));
    bool found = false;
    // About one password in 256 gives a leading zero byte, so 5000 tries should offer about 20;
    // the loop stops at the first.
    for (int i = 0; i < 5000 && !found; ++i) {
        XString const password(("card" + std::to_string(i)).c_str());
        writer.PutPassword(password);
        std::vector<uint8_t> field = QVDBPasswordField::Expected(password, &writer);
        writer.EncryptInPlace(field.data(), uint32_t(field.size()));

        // Deciphering overwrites its buffer, so the right and the wrong key each work on their own
        // copy of the enciphered bytes.
        std::vector<uint8_t> right(field);
        writer.DecryptInPlace(right.data(), uint32_t(right.size()));
        ASSERT_TRUE(QVDBPasswordField::Matches(right, password, &writer));

        std::vector<uint8_t> wrong(field);
        reader.DecryptInPlace(wrong.data(), uint32_t(wrong.size()));
        if (wrong[0] != 0)
            continue;
        found = true;
        EXPECT_FALSE(QVDBPasswordField::Matches(wrong, XString(""), &reader));
    }
    // Without this check the test would pass even if the case it is about never came up.
    EXPECT_TRUE(found) << "no card password in the sample deciphers to a leading NUL";
}

TEST(QVDBPasswordField, FieldOfAnotherLengthNeverMatches)
{
    // One zero byte too many or a lacking NUL is enough to fail. The empty password still needs
    // its single NUL, so an empty field does not match it.
    EXPECT_FALSE(QVDBPasswordField::Matches({'x', 0, 0}, XString("x"), nullptr));
    EXPECT_FALSE(QVDBPasswordField::Matches({'x'}, XString("x"), nullptr));
    EXPECT_FALSE(QVDBPasswordField::Matches({}, XString(""), nullptr));
    EXPECT_TRUE(QVDBPasswordField::Matches({0}, XString(""), nullptr));
}

} // namespace
