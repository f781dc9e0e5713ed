/*
 * Checks INFO.TBL byte by byte as saved, and checks loading with and without an engine, from a
 * missing file, from another format and from damaged files. The fixture supplies a scratch folder
 * and raw file access. Loads that must change nothing start from a record with marked values,
 * which is compared again afterwards.
 */
#include "qvdbinfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qvdbtestsupport.h"
#include "xdbtestsupport.h"
#include "xexception.h"
#include "xrijndaelengine.h"

namespace {

using Bytes = std::vector<uint8_t>;

class QVDBInfoTest : public ::testing::Test {
protected:
    // With an empty path FilePath() would name /INFO.TBL in the root folder, so the test stops
    // before it touches a file.
    void SetUp() override { ASSERT_FALSE(m_Scratch.Path().empty()); }

    std::string FilePath() const { return m_Dir + "/INFO.TBL"; }
    Bytes ReadFile() const
    {
        return xdbtest::ReadBytes(FilePath());
    }
    void WriteFile(Bytes const& bytes) const
    {
        // Truncating matters when files of different lengths are written in turn: a leftover tail
        // would make a short file look complete.
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A record whose every field differs from the defaults, to see that a
    // load leaves it alone.
    static QVDBInfo Marked()
    {
        QVDBInfo info;
        info.PutVersion(XVersion("9.9.9.9"));
        info.PutUserID("user");
        info.PutPassword("secret");
        info.m_CardID = 11;
        info.m_AllowedBadLogins = 12;
        info.m_LockoutMinutes = 13;
        return info;
    }
    static void ExpectMarked(QVDBInfo const& info)
    {
        EXPECT_EQ(XVersion("9.9.9.9").Get(), info.GetVersion().Get());
        EXPECT_STREQ("user", info.GetUserID().Get());
        EXPECT_STREQ("secret", info.GetPassword().Get());
        EXPECT_EQ(11u, info.m_CardID);
        EXPECT_EQ(12u, info.m_AllowedBadLogins);
        EXPECT_EQ(13u, info.m_LockoutMinutes);
    }

    // Must be declared first, because m_Dir and m_Folder are initialised from it.
    QVDBScratchFolder m_Scratch;
    std::string const m_Dir = m_Scratch.Path();
    XFileSpec const m_Folder = m_Scratch.Spec();
};

// The 31 bytes are seven 4-byte words, one byte of user ID (its NUL alone) and two of password.
// The tests below change single bytes by offset, so a change of layout moves those offsets too.
Bytes const kPlainFile = {0x00, 0x00, 0x00, 0x03, 0x08, 0x40, 0x00, 0x01, 0x00, 0x00, 0x00,
                          0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x78, 0x00, 0x00, 0x00, 0x00,
                          0x07, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00};

TEST_F(QVDBInfoTest, WithoutEngineTheFileIsExactlyTheBigEndianLayout)
{
    QVDBInfo info;
    info.PutVersion(XVersion("1.1.0.1"));
    info.PutPassword("x");
    info.m_CardID = 7;
    info.m_AllowedBadLogins = 3;
    info.SaveToDBFolder(nullptr, m_Folder);
    EXPECT_EQ(kPlainFile, ReadFile());

    // Starting from marked values shows that the load replaces each field, even with an empty text
    // or a zero.
    QVDBInfo back = Marked();
    ASSERT_TRUE(back.LoadFromDBFolder(nullptr, m_Folder));
    EXPECT_EQ(0x08400001u, back.GetVersion().Get());
    EXPECT_STREQ("", back.GetUserID().Get());
    EXPECT_STREQ("x", back.GetPassword().Get());
    EXPECT_EQ(7u, back.m_CardID);
    EXPECT_EQ(3u, back.m_AllowedBadLogins);
    EXPECT_EQ(0u, back.m_LockoutMinutes);
}

TEST_F(QVDBInfoTest, WithEngineThePasswordFieldIsWholeCipherBlocks)
{
    XRijndaelEngine engine;
    engine.PutPassword("card password");
    struct Case {
        char const* password;
        uint32_t m;
    } const cases[] = {{"", 16}, {"abcdefghijklmno", 16}, {"abcdefghijklmnop", 32}};
    for (Case const& c : cases) {
        QVDBInfo info;
        info.PutPassword(c.password);
        info.m_LockoutMinutes = 5;
        info.SaveToDBFolder(&engine, m_Folder);
        Bytes const saved = ReadFile();
        // In file order: format, version, user-ID length, the user ID's NUL, field length, the
        // field itself and three closing words.
        ASSERT_EQ(4u + 4 + 4 + 1 + 4 + c.m + 12, saved.size()) << c.password;
        // The empty user ID takes only byte 12, so the field length is in bytes 13 to 16, most
        // significant first.
        EXPECT_EQ(Bytes({0, 0, 0, static_cast<uint8_t>(c.m)}), Bytes(saved.begin() + 13, saved.begin() + 17));

        QVDBInfo back;
        ASSERT_TRUE(back.LoadFromDBFolder(&engine, m_Folder));
        EXPECT_STREQ(c.password, back.GetPassword().Get());
        // GetPasswordField keeps the padding, so its size is the whole field, while GetPassword
        // stops at the NUL.
        EXPECT_EQ(c.m, back.GetPasswordField().size());
        EXPECT_EQ(5u, back.m_LockoutMinutes);

        // A load followed by a save with the same engine writes the same bytes.
        back.SaveToDBFolder(&engine, m_Folder);
        EXPECT_EQ(saved, ReadFile()) << c.password;
    }
}

TEST_F(QVDBInfoTest, OnlyAMissingFileReadsFalse)
{
    QVDBInfo info = Marked();
    EXPECT_FALSE(info.LoadFromDBFolder(nullptr, m_Folder));
    ExpectMarked(info);

    // Another format word: success, nothing read.
    WriteFile({0x00, 0x00, 0x00, 0x02, 0x08, 0x40, 0x00, 0x01});
    // These 8 bytes would be too short for format 3, but the format word is tested before anything
    // else is read.
    EXPECT_TRUE(info.LoadFromDBFolder(nullptr, m_Folder));
    ExpectMarked(info);
}

TEST_F(QVDBInfoTest, ShortOrDamagedFileRaisesAndChangesNothing)
{
    std::vector<Bytes> damaged;
    // Every cut of the good file, from empty to one byte short.
    for (size_t n = 0; n < kPlainFile.size(); ++n)
        damaged.emplace_back(kPlainFile.begin(), kPlainFile.begin() + static_cast<std::ptrdiff_t>(n));
    // A user-ID length far beyond the file.
    Bytes hugeUser = kPlainFile;
    // Byte 8 is the top byte of the user-ID length, which becomes 0xFF000001.
    hugeUser[8] = 0xFF;
    damaged.push_back(hugeUser);
    // A password length one byte beyond what the file holds.
    Bytes longPassword = kPlainFile;
    // Byte 16 is the low byte of the password length. 31 - 17 = 14 bytes follow it, so 15 is the
    // smallest length that must fail.
    longPassword[16] = 0x0F;
    damaged.push_back(longPassword);

    for (Bytes const& bytes : damaged) {
        WriteFile(bytes);
        // A fresh record for each file keeps a change made by one load from carrying over into the
        // next check.
        QVDBInfo info = Marked();
        EXPECT_THROW(info.LoadFromDBFolder(nullptr, m_Folder), XException) << bytes.size() << " bytes";
        ExpectMarked(info);
    }
}

} // namespace
