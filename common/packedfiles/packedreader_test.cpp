// Reading a packed folder in place through XFile's file layer.
#include "packedreader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "packedarchive.h"
#include "packeddb.h"
#include "packedfile.h"
#include "packedpacker.h"
#include "packedtestsupport.h"
#include "xexception.h"
#include "xfile.h"

using packedtest::ReadBytes;
using packedtest::TempFolder;
using packedtest::WriteBytes;
using packedtest::WriteSized;
using packedtest::WriteText;

namespace {

// Stops whatever reader a test left installed.
class PackedReaderTest : public ::testing::Test {
protected:
    void TearDown() override { PackedReader::Stop(); }

    // Packs in/ into out/.
    void PackInput()
    {
        PackedPacker packer;
        packer.Pack(tmp.Spec("out/"), tmp.Spec("in/"), nullptr);
    }

    std::string ReadAll(std::string const& name)
    {
        XFile file;
        file.Open(tmp.Spec("out/" + name), XFile::kRead);
        std::string text(file.Size(), '\0');
        uint32_t count = static_cast<uint32_t>(text.size());
        file.Read(&text[0], count);
        text.resize(count);
        return text;
    }

    TempFolder tmp;
};

TEST_F(PackedReaderTest, OpensStoredFilesIgnoringCaseAndReadsThemExactly)
{
    WriteText(tmp.File("in/SCHL.TBL"), "school table");
    WriteText(tmp.File("in/1234/STUD.TBL"), "0123456789");
    WriteText(tmp.File("in/1234/STUD.UL"), "NEXT FILE BYTES");
    PackInput();

    PackedReader::Start(tmp.Spec("out/"));
    ASSERT_NE(nullptr, PackedReader::Installed());
    EXPECT_EQ(XFile::FileLayer(), PackedReader::Installed());
    EXPECT_EQ("school table", ReadAll("SCHL.TBL"));
    EXPECT_EQ("0123456789", ReadAll("1234/stud.tbl"));
    EXPECT_EQ("NEXT FILE BYTES", ReadAll("1234/Stud.Ul"));
    // The packed folder's own files are hidden while it is read in place.
    EXPECT_FALSE(tmp.Spec("out/PF-1").Exists());
    EXPECT_FALSE(tmp.Spec("out/FILE.TBL").Exists());

    PackedReader::Stop();
    EXPECT_EQ(nullptr, XFile::FileLayer());
    EXPECT_EQ(nullptr, PackedReader::Installed());
    EXPECT_TRUE(tmp.Spec("out/PF-1").Exists());
}

TEST_F(PackedReaderTest, PositionAndReadStayInsideTheFile)
{
    WriteText(tmp.File("in/a/STUD.TBL"), "0123456789");
    WriteText(tmp.File("in/a/STUD.UL"), "abcdefghij");
    PackInput();
    PackedReader::Start(tmp.Spec("out/"));
    PackedReader* reader = PackedReader::Installed();

    void* handle = reader->Open(tmp.Spec("out/a/stud.tbl"), XFile::kRead);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(10u, reader->Size(handle));
    EXPECT_EQ(6u, reader->Position(handle, 4, 2));
    char buffer[32] = {};
    uint32_t count = sizeof buffer;
    reader->Read(handle, buffer, count);
    EXPECT_EQ(4u, count);  // a short read, not the next file's bytes
    EXPECT_EQ("6789", std::string(buffer, count));
    EXPECT_EQ(10u, reader->Position(handle));
    count = sizeof buffer;
    reader->Read(handle, buffer, count);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(50u, reader->Position(handle, 50, 0));
    count = 1;
    reader->Read(handle, buffer, count);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(3u, reader->Position(handle, -47, 1));
    count = 2;
    reader->Read(handle, buffer, count);
    EXPECT_EQ("34", std::string(buffer, count));
    reader->Close(handle);

    // Through XFile: reading to the end stops at the file's end.
    XFile file;
    file.Open(tmp.Spec("out/a/STUD.TBL"), XFile::kRead);
    file.Position(7, 0);
    count = sizeof buffer;
    file.Read(buffer, count);
    EXPECT_EQ("789", std::string(buffer, count));
    EXPECT_TRUE(file.IsEOF());
}

TEST_F(PackedReaderTest, ExistsAnswersFilesAndFolders)
{
    WriteText(tmp.File("in/1234/STUD.TBL"), "s");
    WriteText(tmp.File("in/12345/STAF.TBL"), "t");
    WriteText(tmp.File("in/SCHL.TBL"), "u");
    PackInput();
    PackedReader::Start(tmp.Spec("out/"));

    struct Case {
        char const* path;
        bool exists;
    } const cases[] = {
        {"out/", true},           {"out/SCHL.TBL", true},      {"out/schl.tbl", true},
        {"out/1234/", true},      {"out/12345/", true},        {"out/1234/STAF.TBL", false},
        {"out/1234/stud.TBL", true}, {"out/123/", false},      {"out/9/", false},
        {"out/SCHL", false},      {"out/1234", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.exists, tmp.Spec(c.path).Exists()) << c.path;

    // A path the table does not hold falls back to the disk, where it is missing.
    XFile file;
    EXPECT_THROW(file.Open(tmp.Spec("out/NONE.TBL"), XFile::kRead), XException);
}

TEST_F(PackedReaderTest, LargeDirectoryBeyondTheReadersMemoryBudget)
{
    // 3,000 records: the used list (24,000 bytes) and the PATH index (12,000)
    // pass the reader's budget of 10,000 and are searched on file.
    for (int folder = 0; folder < 30; ++folder)
        for (int file = 0; file < 100; ++file)
            WriteText(tmp.File("in/S" + std::to_string(folder) + "/T" + std::to_string(file) + ".TBL"),
                      std::to_string(folder * 1000 + file));
    PackInput();
    PackedReader::Start(tmp.Spec("out/"));
    for (int folder = 0; folder < 30; folder += 7)
        for (int file = 0; file < 100; file += 13)
            EXPECT_EQ(std::to_string(folder * 1000 + file),
                      ReadAll("s" + std::to_string(folder) + "/t" + std::to_string(file) + ".tbl"));
    EXPECT_TRUE(tmp.Spec("out/S29/").Exists());
    EXPECT_FALSE(tmp.Spec("out/S30/").Exists());
    EXPECT_FALSE(tmp.Spec("out/S3/T100.TBL").Exists());
}

TEST_F(PackedReaderTest, RootExistsEvenWhenTheTableIsEmpty)
{
    std::filesystem::create_directories(tmp.File("in"));
    PackInput();
    PackedReader::Start(tmp.Spec("out/"));
    EXPECT_TRUE(tmp.Spec("out/").Exists());
    EXPECT_FALSE(tmp.Spec("out/x/").Exists());
    EXPECT_FALSE(tmp.Spec("out/FILE.TBL").Exists());
}

TEST_F(PackedReaderTest, ArchivesAreSharedAndClosedWithTheirLastFile)
{
    WriteText(tmp.File("in/a.txt"), "aaa");
    WriteText(tmp.File("in/b.txt"), "bbb");
    WriteSized(tmp.File("in/c.bin"), 6u << 20, 0xC1);
    PackInput();
    PackedReader::Start(tmp.Spec("out/"));
    PackedReader* reader = PackedReader::Installed();

    void* a = reader->Open(tmp.Spec("out/a.txt"), XFile::kRead);
    void* b = reader->Open(tmp.Spec("out/b.txt"), XFile::kRead);
    void* c = reader->Open(tmp.Spec("out/c.bin"), XFile::kRead);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(2u, reader->GetArchiveCount());
    PackedArchive* first = static_cast<PackedFile*>(a)->GetArchive();
    EXPECT_EQ(first, static_cast<PackedFile*>(b)->GetArchive());
    EXPECT_EQ(2u, first->GetOpenCount());
    reader->Close(a);
    EXPECT_EQ(1u, first->GetOpenCount());
    char byte = 0;
    uint32_t count = 1;
    reader->Read(c, &byte, count);
    EXPECT_EQ(1u, count);
    EXPECT_EQ(static_cast<char>(0xC1), byte);
    reader->Close(b);
    EXPECT_EQ(0u, first->GetOpenCount());
    reader->Close(c);

    // Reopening after the last close opens the archive file again.
    EXPECT_EQ("bbb", ReadAll("b.txt"));
}

TEST_F(PackedReaderTest, StartReplacesTheInstalledReader)
{
    WriteText(tmp.File("in/a.txt"), "first");
    PackInput();
    WriteText(tmp.File("in2/a.txt"), "second");
    PackedPacker packer;
    packer.Pack(tmp.Spec("out2/"), tmp.Spec("in2/"), nullptr);

    PackedReader::Start(tmp.Spec("out/"));
    EXPECT_EQ("first", ReadAll("a.txt"));
    PackedReader::Start(tmp.Spec("out2"));  // a folder given without its '/'
    EXPECT_EQ(XFile::FileLayer(), PackedReader::Installed());
    EXPECT_EQ(std::string(tmp.File("out2/")), PackedReader::Installed()->RootFolder().Path());
    // The first folder is plain disk again: its archives are visible.
    EXPECT_TRUE(tmp.Spec("out/PF-1").Exists());
    EXPECT_FALSE(tmp.Spec("out2/PF-1").Exists());
    EXPECT_FALSE(tmp.Spec("out2x/a.txt").Exists());
    XFile file;
    file.Open(tmp.Spec("out2/a.txt"), XFile::kRead);
    EXPECT_EQ(6u, file.Size());
}

// A FILE record whose path runs past its block (a damaged card) fails the
// open with XException instead of reading outside the record.
TEST_F(PackedReaderTest, DamagedDirectoryRecordFailsTheOpen)
{
    WriteText(tmp.File("in/a.txt"), "aaaa");
    PackInput();
    // The record lies at offset 4: 20 fixed bytes, the string block's length
    // word, then the path's length word (big-endian).
    std::vector<uint8_t> table = ReadBytes(tmp.File("out/FILE.TBL"));
    ASSERT_EQ(5, table.at(31));
    table[30] = 1;
    WriteBytes(tmp.File("out/FILE.TBL"), table);
    PackedReader::Start(tmp.Spec("out/"));
    XFile file;
    EXPECT_THROW(file.Open(tmp.Spec("out/a.txt"), XFile::kRead), XException);
}

TEST_F(PackedReaderTest, ArchiveShorterThanItsRecordsIsDamaged)
{
    WriteText(tmp.File("in/a.txt"), "aaaa");
    WriteText(tmp.File("in/b.txt"), "bbbb");
    PackInput();
    std::filesystem::resize_file(tmp.File("out/PF-1"), 6);
    PackedReader::Start(tmp.Spec("out/"));

    EXPECT_EQ("aaaa", ReadAll("a.txt"));
    XFile file;
    EXPECT_THROW(file.Open(tmp.Spec("out/b.txt"), XFile::kRead), XException);
    PackedReader* reader = PackedReader::Installed();
    ASSERT_EQ(1u, reader->GetArchiveCount());
    // The failed open left no user on the archive.
    void* a = reader->Open(tmp.Spec("out/a.txt"), XFile::kRead);
    EXPECT_EQ(1u, static_cast<PackedFile*>(a)->GetArchive()->GetOpenCount());
    reader->Close(a);

    // A missing archive fails the open as well.
    std::filesystem::remove(tmp.File("out/PF-1"));
    EXPECT_THROW(file.Open(tmp.Spec("out/a.txt"), XFile::kRead), XException);
}

}  // namespace
