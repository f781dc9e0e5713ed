// Packing a folder tree into archives and the FILE table.
#include "packedpacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iprogress.h"
#include "packeddb.h"
#include "packedfile.h"
#include "packedfiletable.h"
#include "packedtestsupport.h"
#include "xexception.h"
#include "xfile.h"

using packedtest::EntryCount;
using packedtest::FileExists;
using packedtest::ReadBytes;
using packedtest::TempFolder;
using packedtest::WriteBytes;
using packedtest::WriteSized;
using packedtest::WriteText;

namespace {

uint32_t const kMiB = 1u << 20;

// Where the table says one file lies, compared as a whole so that a single expectation covers
// archive, offset and size.
struct Placed {
    uint32_t archive;
    uint32_t offset;
    uint32_t size;
    bool operator==(Placed const& o) const { return archive == o.archive && offset == o.offset && size == o.size; }
};

// Lets a failed expectation print the place in readable form, such as {PF-1 @3 +4}, instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, Placed const& p)
{
    return out << "{PF-" << p.archive << " @" << p.offset << " +" << p.size << "}";
}

// Every record of the FILE table in the packed folder, by path.
std::map<std::string, Placed> ReadDirectory(TempFolder const& tmp, std::string const& packed)
{
    std::map<std::string, Placed> out;
    PackedDB db(tmp.Spec(packed), 10000);
    PackedFileTable* table = db.GetFileTable();
    table->OpenRead();
    for (uint32_t i = 0; i < table->Count(); ++i) {
        // Get hands out a new record that belongs to the caller, so it is freed in each round.
        std::unique_ptr<PackedFile> file(table->Get(i));
        out[file->GetPartialPath()] = Placed{file->GetArchiveID(), file->GetOffset(), file->GetSize()};
    }
    table->Close();
    return out;
}

void Pack(TempFolder const& tmp, std::string const& out, std::string const& in, IProgress* progress = nullptr)
{
    // A fresh packer for each call, so no state is carried from one packing to the next.
    PackedPacker packer;
    packer.Pack(tmp.Spec(out), tmp.Spec(in), progress);
}

TEST(PackedPacker, EmptyInputGivesAnEmptyTableAndNoArchive)
{
    TempFolder tmp;
    std::filesystem::create_directories(tmp.File("in"));
    // Opening the table creates its files even when there is nothing to pack, while an archive is
    // created only when the first file needs one.
    Pack(tmp, "out/", "in/");
    EXPECT_TRUE(FileExists(tmp.File("out/FILE.TBL")));
    EXPECT_FALSE(FileExists(tmp.File("out/PF-1")));
    EXPECT_TRUE(ReadDirectory(tmp, "out/").empty());

    // The schema lists the record's own fields after the common header, then PATH.
    std::vector<uint8_t> const xml = ReadBytes(tmp.File("out/FILE.XML"));
    std::string const text(xml.begin(), xml.end());
    EXPECT_NE(std::string::npos, text.find("<table name=\"FILE\">\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("<field type=\"uint32\">OwnerIdx</field>\r\n"
                                           "<field type=\"uint32\">ArchiveID</field>\r\n"
                                           "<field type=\"uint32\">Offset</field>\r\n"
                                           "<field type=\"uint32\">Size</field>\r\n"
                                           "<field type=\"string\">PartialPath</field>\r\n"
                                           "<index name=\"PATH\">\r\n"
                                           "<field descending=\"0\" blank-sort-low=\"0\">PartialPath</field>\r\n"
                                           "</index>\r\n"
                                           "</table>\r\n"))
        << text;
}

TEST(PackedPacker, OneFileRecordAndUsedListAreBigEndianBytes)
{
    TempFolder tmp;
    std::vector<uint8_t> content(0x1234);
    // Neighbouring bytes differ, so shifted or swapped content would show in the comparison with
    // PF-1.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>(i * 7);
    WriteBytes(tmp.File("in/SCHL.TBL"), content);
    Pack(tmp, "out/", "in/");

    // In order: flags and OwnerIdx, both blank, then archive 1, offset 0 and size 0x1234, which
    // make up the 20 fixed bytes. The string part follows, with the path "SCHL.TBL" as its last 12
    // bytes, zeros included. Together that is 40 bytes.
    std::vector<uint8_t> const record = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x12, 0x34, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x08,
        0x53, 0x43, 0x48, 0x4C, 0x2E, 0x54, 0x42, 0x4C, 0x00, 0x00, 0x00, 0x00};
    std::vector<uint8_t> tbl = ReadBytes(tmp.File("out/FILE.TBL"));
    ASSERT_EQ(44u, tbl.size());
    // The table's first word is its end offset: 4 bytes for the word itself plus the 40-byte
    // record give 44, or 0x2C.
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0x00, 0x2C}), std::vector<uint8_t>(tbl.begin(), tbl.begin() + 4));
    EXPECT_EQ(record, std::vector<uint8_t>(tbl.begin() + 4, tbl.begin() + 44));
    // The used list repeats those numbers: one record, at byte 4, 0x28 = 40 bytes long.
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x28}),
              ReadBytes(tmp.File("out/FILE.UL")));
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}),
              ReadBytes(tmp.File("out/FILE_PATH.IDX")));
    EXPECT_EQ(content, ReadBytes(tmp.File("out/PF-1")));
    EXPECT_FALSE(FileExists(tmp.File("out/PF-2")));

    PackedDB db(tmp.Spec("out/"), 10000);
    // The table is big-endian on every host, so it counts as foreign exactly where the host is
    // little-endian.
    EXPECT_EQ(PackedDB::HostIsLittleEndian(), db.TestForNonNativeEndian());
}

TEST(PackedPacker, BigFilesAreDeferredToArchivesOfTheirOwn)
{
    TempFolder tmp;
    WriteSized(tmp.File("in/a.bin"), 20 * kMiB, 0xA1);
    WriteSized(tmp.File("in/b.bin"), 15 * kMiB, 0xB1);
    WriteText(tmp.File("in/c.txt"), "ccc");
    WriteText(tmp.File("in/sub/d.txt"), "dddd");
    // One byte below the size at which files are deferred, so it still has to land among the small
    // files.
    WriteSized(tmp.File("in/e.bin"), 5 * kMiB - 1, 0xE1);
    Pack(tmp, "out/", "in/");

    std::map<std::string, Placed> const dir = ReadDirectory(tmp, "out/");
    ASSERT_EQ(5u, dir.size());
    // The small files follow each other in PF-1 without gaps: c.txt takes bytes 0 to 2, e.bin
    // starts at 3, and sub/d.txt starts at 3 + 5 MiB - 1. With its 4 bytes the archive ends at 5
    // MiB + 6.
    EXPECT_EQ((Placed{1, 0, 3}), dir.at("c.txt"));
    EXPECT_EQ((Placed{1, 3, 5 * kMiB - 1}), dir.at("e.bin"));
    EXPECT_EQ((Placed{1, 3 + 5 * kMiB - 1, 4}), dir.at("sub/d.txt"));
    // The deferred files come after the small ones in listing order. Together they need 35 MiB,
    // more than the 30 MiB an archive may hold, so each gets its own.
    EXPECT_EQ((Placed{2, 0, 20 * kMiB}), dir.at("a.bin"));
    EXPECT_EQ((Placed{3, 0, 15 * kMiB}), dir.at("b.bin"));
    EXPECT_EQ(5 * kMiB + 6, std::filesystem::file_size(tmp.File("out/PF-1")));
    EXPECT_EQ(20 * kMiB, std::filesystem::file_size(tmp.File("out/PF-2")));
    EXPECT_EQ(15 * kMiB, std::filesystem::file_size(tmp.File("out/PF-3")));
    EXPECT_EQ(0xA1, ReadBytes(tmp.File("out/PF-2"))[0]);
    EXPECT_EQ(0xB1, ReadBytes(tmp.File("out/PF-3"))[0]);
    EXPECT_EQ(5u, PackedPacker::PackProgressTicks(tmp.Spec("in/")));
}

TEST(PackedPacker, ArchiveFillsToThirtyMiBExactlyAndNotOneByteMore)
{
    uint32_t const limit = 31457280;
    for (uint32_t extra : {0u, 1u}) {
        TempFolder tmp;
        // Seven files under 5 MiB, the last one bringing PF-1 to the limit
        // (or one byte past it), then an empty file.
        uint32_t const part = 5 * kMiB - 16;
        // Six parts of 5242864 bytes make 31457184, so the last file has 96 bytes to fill PF-1
        // exactly, or 97 to go one byte over.
        uint32_t const last = limit - 6 * part + extra;
        for (int i = 0; i < 6; ++i)
            WriteSized(tmp.File("in/f" + std::to_string(i)), part);
        WriteSized(tmp.File("in/f6"), last);
        WriteSized(tmp.File("in/z"), 0);
        Pack(tmp, "out/", "in/");
        std::map<std::string, Placed> const dir = ReadDirectory(tmp, "out/");
        SCOPED_TRACE(extra);
        // With 96 bytes the file still fits behind the six parts; with 97 it moves to the start of
        // PF-2, and PF-1 stays at six parts.
        EXPECT_EQ((extra ? Placed{2, 0, last} : Placed{1, 6 * part, last}), dir.at("f6"));
        // A file of size 0 gets a record with its offset and no bytes.
        EXPECT_EQ((extra ? Placed{2, last, 0} : Placed{1, limit, 0}), dir.at("z"));
        EXPECT_EQ(extra ? 6 * part : limit, std::filesystem::file_size(tmp.File("out/PF-1")));
        EXPECT_EQ(extra == 1, FileExists(tmp.File("out/PF-2")));
    }
}

// Cancels itself when asked to show its first position.
class CancellingProgress : public IProgress {
public:
    // The message is set up front; the cancelling itself happens in DoPosition.
    CancellingProgress() : IProgress(nullptr) { CancelMsg("Card Update has been cancelled."); }

protected:
    void DoText(char const*) override {}
    // Reached through the Inc call that PackFile makes after writing a file, so the cancel strikes
    // when the output already holds an archive and a record.
    void DoPosition(uint32_t) override { Cancel(); }
    void DoSize(uint32_t) override {}
};

TEST(PackedPacker, FailureInTheMiddleLeavesTheOutputEmpty)
{
    struct Case {
        char const* what;
        bool dangling;
        bool cancel;
    } const cases[] = {{"unreadable input file", true, false}, {"cancelled", false, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        WriteText(tmp.File("in/a.txt"), "aaaa");
        WriteText(tmp.File("in/c.txt"), "cccc");
        WriteSized(tmp.File("in/d.bin"), 6 * kMiB);
        // A link to a missing target is listed like a file but has no contents to read. Its name
        // puts it between a.txt and c.txt.
        if (c.dangling)
            std::filesystem::create_symlink(tmp.File("nowhere"), tmp.File("in/b.txt"));
        // A leftover from an earlier run must be gone too, so the expected count is 0 and not 1.
        WriteText(tmp.File("out/old.txt"), "left from before");
        CancellingProgress progress;
        EXPECT_THROW(Pack(tmp, "out/", "in/", c.cancel ? &progress : nullptr), XException);
        ASSERT_TRUE(std::filesystem::is_directory(tmp.File("out")));
        EXPECT_EQ(0u, EntryCount(tmp.File("out")));
        EXPECT_EQ(4u, std::filesystem::file_size(tmp.File("in/a.txt")));
    }
}

TEST(PackedPacker, AFailedWriteLeavesTheOutputEmpty)
{
    struct WriteFaults {
        // Write faults are set on the class, not on one file. The destructor switches them off
        // even when an ASSERT leaves the test early, so later tests are not affected.
        ~WriteFaults() { XFile::FailWrite(0); }
    } faults;
    TempFolder tmp;
    WriteText(tmp.File("in/a.txt"), "aaaa");
    WriteText(tmp.File("in/sub/b.txt"), "bbbbbbbb");
    WriteSized(tmp.File("in/d.bin"), 100000);
    XFile::FailWrite(0);
    // A run without faults shows how many writes this input takes, so that the loop below can make
    // each of them fail once.
    Pack(tmp, "whole/", "in/");
    uint32_t const writes = XFile::WriteCount();
    // Guards against a loop that tests next to nothing because writes are not being counted.
    ASSERT_GE(writes, 4u);
    // In the first round only write n fails and the cleanup can write again. In the second all
    // writes from n on fail, so closing the tables during cleanup meets errors as well and must
    // still leave the folder empty.
    for (bool from_then_on : {false, true}) {
        for (uint32_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + (from_then_on ? " and on" : ""));
            std::filesystem::remove_all(tmp.File("out"));
            XFile::FailWrite(n, from_then_on);
            EXPECT_THROW(Pack(tmp, "out/", "in/"), XException);
            // Switched off before the checks and before the next round prepares its folder.
            XFile::FailWrite(0);
            ASSERT_TRUE(std::filesystem::is_directory(tmp.File("out")));
            EXPECT_EQ(0u, EntryCount(tmp.File("out")));
        }
    }
}

TEST(PackedPacker, MissingInputFolderThrowsAndLeavesTheOutputEmpty)
{
    TempFolder tmp;
    // The input folder is never created. An existing but empty one packs without error, so the
    // missing folder has to be reported and not taken for an empty tree.
    EXPECT_THROW(Pack(tmp, "out/", "in/"), XException);
    EXPECT_EQ(0u, EntryCount(tmp.File("out")));
}

TEST(PackedPacker, RefusesOverlappingFoldersWithoutTouchingThem)
{
    // The rows cover the same folder with and without the final slash, in other letter case and
    // through "..", as well as an output inside the input and an output that contains it.
    struct Case {
        char const* out;
        char const* in;
    } const cases[] = {
        {"in/", "in/"},         {"in", "in/"},          {"IN/", "in/"},       {"in/packed/", "in/"},
        {"in/x/../", "in/"},    {"", "in/"},            {"in/x/y/", "in/x/"}, {"in/", "in/x/"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.out) + " <- " + c.in);
        TempFolder tmp;
        WriteText(tmp.File("in/a.txt"), "aaaa");
        WriteText(tmp.File("in/x/b.txt"), "bbbb");
        WriteText(tmp.File("in/x/y/c.txt"), "cccc");
        std::filesystem::create_directories(tmp.File("in/packed"));
        EXPECT_THROW(Pack(tmp, c.out, c.in), XException);
        // The input files must survive, which shows that the refusal comes before the output is
        // emptied.
        EXPECT_TRUE(FileExists(tmp.File("in/a.txt")));
        EXPECT_TRUE(FileExists(tmp.File("in/x/b.txt")));
        EXPECT_TRUE(FileExists(tmp.File("in/x/y/c.txt")));
    }
    // A sibling whose name only begins like the input is no overlap.
    TempFolder tmp;
    WriteText(tmp.File("in/a.txt"), "aaaa");
    EXPECT_NO_THROW(Pack(tmp, "in2/", "in/"));
    EXPECT_TRUE(FileExists(tmp.File("in2/PF-1")));
}

TEST(PackedPacker, RefusesPathsThatDifferOnlyInCase)
{
    TempFolder tmp;
    // Needs a file system that keeps names differing only in case apart; otherwise the second
    // write would replace the first file.
    WriteText(tmp.File("in/sch/STUD.TBL"), "upper");
    WriteText(tmp.File("in/sch/stud.tbl"), "lower");
    try {
        Pack(tmp, "out/", "in/");
        FAIL() << "no exception";
    } catch (XException const& e) {
        // Either file may be listed first, but the message names both the refused path and the one
        // already packed, so both spellings must appear.
        EXPECT_NE(nullptr, std::strstr(e.what(), "sch/STUD.TBL")) << e.what();
        EXPECT_NE(nullptr, std::strstr(e.what(), "sch/stud.tbl")) << e.what();
    }
    // The first of the two files was already packed when the second was refused, so an empty
    // folder shows that the cleanup ran.
    EXPECT_EQ(0u, EntryCount(tmp.File("out")));
}

}  // namespace
