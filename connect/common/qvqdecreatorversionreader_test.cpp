/*
 * Writes small import files into a temporary folder and checks what the version reader makes of
 * them: single files through a table of contents and expected results, then whole folders for the
 * highest version and for the first file that names a creator. Read joins the three results of
 * ReadFromFile into one text, so a table row needs just one expected string.
 */
#include "qvqdecreatorversionreader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qvsis.h"
#include "xtestfolder.h"
#include "xvector.h"

namespace {

class CreatorVersionTest : public ::testing::Test {
protected:
    XFileSpec Put(std::string const& name, std::string const& bytes) const
    {
        std::ofstream(m_folder.File(name), std::ios::binary) << bytes;
        return XFileSpec(m_folder.File(name).c_str());
    }
    // ReadFromFile over a file with these bytes: "<found> <ID> <version>".
    std::string Read(std::string const& bytes) const
    {
        // Values from before the call that must not survive it: a file naming nothing has to give
        // an empty ID and 0.0.0.0.
        XString id("stale");
        XVersion version("1.1");
        bool const found = QVQDECreatorVersionReader::ReadFromFile(Put("one.QDE", bytes), id, version);
        return std::string(found ? "true " : "false ") + id.Get() + " " + version.ToString(4).Get();
    }

    XTestFolder m_folder{"qvcreator"};
};

std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "STUD,1,x\r\n";
    return text;
}

}  // namespace

TEST_F(CreatorVersionTest, PragmasOfTheFirstTwoHundredLines)
{
    struct Case {
        std::string bytes;
        char const* expected;
    } const cases[] = {
        {"#pragma creator SIRS 2.0.3.3\r\nSTUD,1\r\n", "true SIRS 2.0.3.3"},
        {"#PRAGMA CREATOR sirs 2.0.3.3\n", "true SIRS 2.0.3.3"},
        {"#pragma creator SIRS 0.0.0.0\r\n#pragma creator ABC 1.2\r\n", "true ABC 1.2.0.0"},
        {"#pragma exportsource SASIxp901\r\n", "true SASIXP 9.0.1.0"},
        {"#pragma exportsource sasixp900\r\n", "true SASIXP 9.0.0.0"},
        {"#pragma exportsource SASIXP_NEW\r\n", "true SASIXP 9.1.0.0"},
        {"#pragma exportsource MyQVWinSchool0100\r\n", "true WINSCH 1.0.2.0"},
        {"#pragma exportsource Unknown\r\n", "true  0.0.0.0"},
        {"#pragma other x\r\n# pragma creator A 1\r\n\r\n", "false  0.0.0.0"},
        {"", "false  0.0.0.0"},
        {Lines(199) + "#pragma creator SIRS 2.0\r\n", "true SIRS 2.0.0.0"},
        {Lines(200) + "#pragma creator SIRS 2.0\r\n", "false  0.0.0.0"},
        {Lines(100) + "\r\n\r\n" + Lines(98) + "#pragma creator SIRS 2.0\r\n", "false  0.0.0.0"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, Read(c.bytes)) << c.bytes.substr(0, 60);

    XString id("stale");
    XVersion version("1.1");
    EXPECT_FALSE(QVQDECreatorVersionReader::ReadFromFile(XFileSpec(m_folder.File("none.QDE").c_str()), id, version));
    EXPECT_EQ(0u, id.Length());
    EXPECT_EQ(XVersion(), version);
}

TEST_F(CreatorVersionTest, FolderGivesTheHighestVersion)
{
    XString id;
    XVersion version;
    EXPECT_FALSE(QVQDECreatorVersionReader::ReadFromFolder(m_folder.Spec(), id, version));

    // 1.10 is higher than 1.2 and 1.3 because the parts compare as numbers. d.txt would win with
    // 9.9 if the extension didn't count, and the folder e.QDE has the right extension but must be
    // passed over.
    Put("a.QDE", "#pragma creator SIRS 1.2.0.0\r\n");
    Put("b.qde", "#pragma creator SIRS 1.10.0.0\r\n");
    Put("c.QDE", "#pragma creator OTHER 1.3\r\n");
    Put("d.txt", "#pragma creator TXT 9.9\r\n");
    std::filesystem::create_directory(m_folder.File("e.QDE"));
    EXPECT_TRUE(QVQDECreatorVersionReader::ReadFromFolder(m_folder.Spec(), id, version));
    EXPECT_EQ(std::string("SIRS"), id.Get());
    EXPECT_EQ(XVersion("1.10"), version);
}

TEST_F(CreatorVersionTest, FolderOfOnlyVersionZeroLeavesTheIDEmpty)
{
    Put("a.QDE", "#pragma creator SIRS 0.0.0.0\r\n");
    XString id;
    XVersion version;
    EXPECT_TRUE(QVQDECreatorVersionReader::ReadFromFolder(m_folder.Spec(), id, version));
    EXPECT_EQ(0u, id.Length());
}

TEST_F(CreatorVersionTest, FirstNamingFileDecidesTheSIS)
{
    XVector list(5);
    QVSIS::LoadDefault(list, "SIRS", "Sirs", "2.0", "", "", "", "", false);
    QVSIS* sis = nullptr;
    XVersion version;
    EXPECT_FALSE(QVQDECreatorVersionReader::GetQDESISAndVersion(m_folder.Spec(), &list, sis, version));

    Put("a.QDE", "STUD,1\r\n");  // names no creator
    Put("b.QDE", "#pragma creator SIRS 2.0.3.3\r\n");
    Put("c.QDE", "#pragma creator NONE 1.0\r\n");
    EXPECT_TRUE(QVQDECreatorVersionReader::GetQDESISAndVersion(m_folder.Spec(), &list, sis, version));
    EXPECT_EQ(list.Get(0), sis);
    EXPECT_EQ(XVersion("2.0.3.3"), version);

    Put("a.QDE", "#pragma creator NONE 1.0\r\n");  // an unknown SIS first: false, later files unread
    EXPECT_FALSE(QVQDECreatorVersionReader::GetQDESISAndVersion(m_folder.Spec(), &list, sis, version));
    // Was set by the successful call before, so this call must have cleared it.
    EXPECT_EQ(nullptr, sis);
    QVSIS::DeleteAll(list);
}
