/*
 * Runs QVManifest::Create over real temporary folders and compares the files it leaves with the
 * expected bytes, line ends included. The tests fill the folder with Put and get the results back
 * with Read. The creation time is the one value not known beforehand, so Created checks its form
 * in the qvmanifest.xml text and returns it to be put into the expected text.
 */
#include "qvmanifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "xappinfo.h"
#include "xtestfolder.h"

namespace {

class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program version goes into both manifests, so a fixed one keeps the expected text
        // independent of the build. It is a static shared by the whole program, hence the restore
        // in TearDown.
        m_savedVersion = XAppInfo::s_version;
        XAppInfo::s_version = XVersion("7.6.5.0");
    }
    void TearDown() override { XAppInfo::s_version = m_savedVersion; }

    void Put(char const* name, std::string const& bytes) const
    {
        // Binary mode keeps the byte count as given, and the temporary stream closes at the end of
        // the statement, so the size is final before Create runs.
        std::ofstream(m_folder.File(name), std::ios::binary) << bytes;
    }
    std::string Read(char const* name) const { return XTestReadFile(m_folder.File(name)); }

    XTestFolder m_folder{"qvmanifest"};
    XVersion m_savedVersion;
};

// The creation time "YYYY-MM-DDTHH:MM:SS" in place of C.
std::string Created(std::string const& text, size_t at)
{
    // 19 is the length of the form. A position beyond the end of the text makes substr throw, so
    // the callers assert the head first.
    std::string const created = text.substr(at, 19);
    EXPECT_TRUE(std::regex_match(created, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)"))) << created;
    return created;
}

}  // namespace

TEST_F(ManifestTest, ListsTheFolderFilesInBothManifests)
{
    Put("FILE.TBL", std::string(12, 'x'));
    Put("PF-1", "");
    Put("PF-2", "abc");
    // A manifest already there must be replaced and must not appear in either list.
    Put("manifest.xml", "an earlier run's manifest");
    std::filesystem::create_directory(m_folder.File("sub"));
    Put("sub/inner", "not listed");

    QVManifest::Create(m_folder.Spec(), XString("Quorvel Database"), XVersion("1.1.0.1"));

    std::string const qv = Read("qvmanifest.xml");
    std::string const head = "<qvmanifest>\r\n<dbversion>1.1.0.1</dbversion>\r\n"
                             "<minimumclientversion>7.6.5.0</minimumclientversion>\r\n"
                             "<syncmessage>Quorvel Database</syncmessage>\r\n<created>";
    ASSERT_EQ(0u, qv.find(head));
    std::string const created = Created(qv, head.size());
    EXPECT_EQ(head + created +
                  "</created>\r\n"
                  "<dbfile><source>FILE.TBL</source>\r\n<destination>FILE.TBL</destination>\r\n<size>12</size>\r\n"
                  "</dbfile>\r\n"
                  "<dbfile><source>PF-1</source>\r\n<destination>PF-1</destination>\r\n<size>0</size>\r\n"
                  "</dbfile>\r\n"
                  "<dbfile><source>PF-2</source>\r\n<destination>PF-2</destination>\r\n<size>3</size>\r\n"
                  "</dbfile>\r\n"
                  "</qvmanifest>\r\n",
              qv);

    // The time taken from the first manifest is expected here too, so both must carry the same
    // one.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<dataset version=\"1.1.0.1\" created=\"" +
                  created +
                  "\" client=\"7.6.5.0\">\n"
                  "\t<file href=\"FILE.TBL\" size=\"12\" />\n"
                  "\t<file href=\"PF-1\" size=\"0\" />\n"
                  "\t<file href=\"PF-2\" size=\"3\" />\n"
                  "</dataset>\n",
              Read("manifest.xml"));
}

TEST_F(ManifestTest, EmptyFolderGivesTheHeadLinesOnly)
{
    QVManifest::Create(m_folder.Spec(), XString("Testing Manifest Generation"), XVersion());
    std::string const qv = Read("qvmanifest.xml");
    std::string const head = "<qvmanifest>\r\n<dbversion>0.0.0.0</dbversion>\r\n"
                             "<minimumclientversion>7.6.5.0</minimumclientversion>\r\n"
                             "<syncmessage>Testing Manifest Generation</syncmessage>\r\n<created>";
    ASSERT_EQ(0u, qv.find(head));
    EXPECT_EQ(head + Created(qv, head.size()) + "</created>\r\n</qvmanifest>\r\n", qv);
    std::string const plain = Read("manifest.xml");
    EXPECT_EQ(0u, plain.find("<?xml version=\"1.0\"?>\n<dataset version=\"0.0.0.0\" created=\""));
    // The creation time stands between the two pieces searched for and isn't compared here.
    EXPECT_NE(std::string::npos, plain.find("\" client=\"7.6.5.0\">\n</dataset>\n"));
}

TEST_F(ManifestTest, MissingFolderThrows)
{
    XFileSpec missing((m_folder.Path() + "/none/").c_str());
    EXPECT_ANY_THROW(QVManifest::Create(missing, XString("m"), XVersion()));
}
