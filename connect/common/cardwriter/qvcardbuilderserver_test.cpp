/*
 * Checks the dataset that CopyDBToServer packs from TempDB and copies to a server folder. The
 * fixture supplies three tables and an empty destination; the tests then compare that destination
 * with the Packed folder, read a packed file back through PackedReader, and compare it with what
 * Build puts on a card. They also cover the optional extra folder, whose files join TempDB before
 * packing, and a destination given without a final slash.
 */
#include "qvcardbuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "packedreader.h"
#include "qvcardbuildertestsupport.h"
#include "qvdeviceinfo.h"
#include "xexception.h"
#include "xfile.h"
#include "xvector.h"

namespace {

namespace fs = std::filesystem;

// Name and size of every file directly in the folder.
std::map<std::string, uintmax_t> Sizes(std::string const& folder)
{
    // Keyed by name, so two folders compare equal whatever order they are listed in. The folder
    // should hold plain files only, since the size of a subfolder is implementation-defined.
    std::map<std::string, uintmax_t> sizes;
    for (auto const& entry : fs::directory_iterator(folder))
        sizes[entry.path().filename().string()] = fs::file_size(entry.path());
    return sizes;
}

// Name and bytes of every file directly in the folder.
std::map<std::string, std::string> Contents(std::string const& folder)
{
    // Compares like Sizes but byte for byte, so it also catches files of equal length that differ.
    std::map<std::string, std::string> contents;
    for (auto const& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] = XTestReadFile(entry.path().string());
    return contents;
}

// The server folder is created up front, because the tests use it as an existing destination.
class CardServerTest : public QVCardBuilderTest {
protected:
    void SetUp() override
    {
        QVCardBuilderTest::SetUp();
        for (char const* file : {"INFO.TBL", "SCHL.TBL", "S1/STUD.TBL"})
            Put(AppData(std::string("TempDB/") + file), std::string("table ") + file);
        fs::create_directories(Server());
    }
    std::string Server() const { return m_root.File("server"); }
};

}  // namespace

// The extra note has to travel from the extra folder through TempDB and the packed dataset to the
// server.
TEST_F(CardServerTest, PacksTempDBWithTheExtraFolderAndCopiesTheDataset)
{
    Put(AppData("extra/note.txt"), "an extra note");

    m_builder.CopyDBToServer(&m_progress, 76, XFileSpec((Server() + "/").c_str()));

    EXPECT_TRUE(m_log.Has("4 Found extra folder, copying contents to TempDB."));
    EXPECT_EQ(76u, m_progress.total.CurrentPosition());
    EXPECT_EQ(Contents(AppData("Packed")), Contents(Server()));
    std::string const manifest = XTestReadFile(Server() + "/qvmanifest.xml");
    EXPECT_NE(std::string::npos, manifest.find("<dbversion>1.1.0.1</dbversion>\r\n"));
    EXPECT_NE(std::string::npos, manifest.find("<syncmessage>Quorvel Database</syncmessage>\r\n"));
    EXPECT_TRUE(fs::exists(Server() + "/manifest.xml"));

    // The reader must be started on the dataset's folder before XFile opens a file in it; the note
    // is then read by its ordinary name and compared in its unpacked form.
    PackedReader::Start(XFileSpec((Server() + "/").c_str()));
    std::string note(100, 0);
    try {
        XFile file;
        file.Open(XFileSpec((Server() + "/note.txt").c_str()), XFile::kRead);
        // The count goes in as the buffer's capacity and comes back as the bytes read: 100 becomes
        // 13 for this note, and the string is cut to that length.
        uint32_t count = 100;
        file.Read(&note[0], count);
        note.resize(count);
    } catch (XException const& e) {
        // The failure is recorded rather than thrown on, so that Stop below still runs and the
        // reader does not stay active for later tests.
        ADD_FAILURE() << e.what();
    }
    PackedReader::Stop();
    EXPECT_EQ("an extra note", note);

    // The card gets the same dataset.
    XVector devices(5, QVDeviceInfo::CompareGUID);
    // This time names and sizes are compared, not bytes.
    m_builder.Build(&m_progress, 76, CardSpec(), devices);
    EXPECT_EQ(Sizes(Server()), Sizes(Card("PALM/Programs/Quorvel/DB")));
}

// A plain copy logs nothing, and a progress share of 0 leaves the total bar at 0.
TEST_F(CardServerTest, WithoutAnExtraFolderNothingIsLogged)
{
    m_builder.CopyDBToServer(&m_progress, 0, XFileSpec(Server().c_str()));  // no final "/": still the folder
    EXPECT_TRUE(m_log.lines.empty());
    EXPECT_TRUE(fs::exists(Server() + "/FILE.TBL"));
    EXPECT_EQ(0u, m_progress.total.CurrentPosition());
}
