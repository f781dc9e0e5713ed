// The small rules the packer and the reader stand on: which archive a file
// goes to, how a packed file's window is read, and which byte order a table
// file was written in.
#include <gtest/gtest.h>

#include "packedarchiveplan.h"
#include "packedbyteorder.h"
#include "packedfilewindow.h"

namespace {

TEST(PackedArchivePlan, DefersOnlyBigFilesWhenAllowed)
{
    PackedArchivePlan plan;
    EXPECT_FALSE(plan.Defers(0x4FFFFF, true));
    EXPECT_TRUE(plan.Defers(0x500000, true));
    EXPECT_FALSE(plan.Defers(0x500000, false));
    EXPECT_FALSE(plan.Defers(0, true));
}

TEST(PackedArchivePlan, ArchiveMayReachTheLimitExactlyButNotPassIt)
{
    PackedArchivePlan plan;
    EXPECT_TRUE(plan.NeedsNewArchive(0));  // none open yet, even for an empty file
    EXPECT_EQ(1u, plan.StartArchive());
    // Six files just under 5 MiB and one to fill 30 MiB = 31,457,280 bytes.
    uint64_t const small = 0x4FFFFF;
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(plan.NeedsNewArchive(small));
        plan.Add(small);
    }
    uint64_t const rest = 31457280u - plan.BytesInArchive();
    EXPECT_FALSE(plan.NeedsNewArchive(rest));
    plan.Add(rest);
    EXPECT_EQ(31457280u, plan.BytesInArchive());
    EXPECT_FALSE(plan.NeedsNewArchive(0));  // an empty file still fits
    EXPECT_TRUE(plan.NeedsNewArchive(1));   // one byte more does not
    EXPECT_EQ(2u, plan.StartArchive());
    EXPECT_EQ(0u, plan.BytesInArchive());
}

TEST(PackedArchivePlan, BigFilesShareAnArchiveOnlyWithinTheLimit)
{
    PackedArchivePlan plan;
    plan.StartArchive();
    plan.Add(100);
    plan.CloseArchive();  // big files never join the small ones
    uint64_t const mib = 1 << 20;
    EXPECT_TRUE(plan.NeedsNewArchive(20 * mib));
    EXPECT_EQ(2u, plan.StartArchive());
    plan.Add(20 * mib);
    EXPECT_TRUE(plan.NeedsNewArchive(15 * mib));
    EXPECT_FALSE(plan.NeedsNewArchive(10 * mib));
    // A file larger than the limit still gets an archive, alone.
    EXPECT_EQ(3u, plan.StartArchive());
    EXPECT_FALSE(plan.NeedsNewArchive(0));
    plan.Add(40 * mib);
    EXPECT_TRUE(plan.NeedsNewArchive(1));
    // Sums never wrap.
    EXPECT_TRUE(plan.NeedsNewArchive(0xFFFFFFFFu));
}

TEST(PackedFileWindow, SeekFollowsWhence)
{
    struct Case {
        uint32_t position, size;
        int32_t offset;
        int whence;
        uint32_t expected;
    } const cases[] = {
        {0, 10, 4, 2, 6},  // from the end: size - offset
        {0, 10, 0, 2, 10},
        {3, 10, 7, 0, 7},
        {3, 10, 4, 1, 7},
        {3, 10, -1, 1, 2},
        {3, 10, 4, 9, 0},  // unknown whence
        {3, 10, 40, 0, 40},  // past the end is allowed; reads give nothing there
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, PackedFileWindow::Seek(c.position, c.size, c.offset, c.whence))
            << c.position << " " << c.offset << " " << c.whence;
}

TEST(PackedFileWindow, ReadsAreClampedToTheFile)
{
    struct Case {
        uint32_t position, size, count, expected;
    } const cases[] = {
        {0, 10, 4, 4},   {8, 10, 4, 2},           {10, 10, 4, 0},
        {12, 10, 4, 0},  {0xFFFFFFFFu, 10, 4, 0}, {0, 0, 4, 0},
        {0, 10, 0, 0},   {0, 10, 0xFFFFFFFFu, 10},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, PackedFileWindow::ReadableCount(c.position, c.size, c.count))
            << c.position << " " << c.size << " " << c.count;
}

TEST(PackedFileWindow, FitsArchiveWithoutWrapping)
{
    EXPECT_TRUE(PackedFileWindow::FitsArchive(0, 10, 10));
    EXPECT_TRUE(PackedFileWindow::FitsArchive(10, 0, 10));
    EXPECT_FALSE(PackedFileWindow::FitsArchive(1, 10, 10));
    EXPECT_FALSE(PackedFileWindow::FitsArchive(11, 0, 10));
    EXPECT_FALSE(PackedFileWindow::FitsArchive(0xFFFFFFF0u, 0x20, 0xFFFFFFFFu));
    EXPECT_TRUE(PackedFileWindow::FitsArchive(0xFFFFFFF0u, 0x20, 0x100000010ull));
}

TEST(PackedByteOrder, DecidedByTheFileLength)
{
    struct Case {
        char const* what;
        uint32_t endOffset;
        bool otherOrder;
        uint64_t length;
    } const cases[] = {
        {"new table", 4, false, 5},
        {"new table, other order", 4, true, 5},
        {"end offset a multiple of 65536", 0x10000, false, 0x10000},
        {"end offset a multiple of 65536, other order", 0x10000, true, 0x10000},
        {"end offset past 65535", 70000, false, 70000},
        {"end offset past 65535, other order", 70000, true, 70000},
        {"bytes left behind the end offset", 32, false, 44},
        {"bytes left behind the end offset, other order", 32, true, 44},
    };
    for (Case const& c : cases) {
        uint32_t const hostWord = c.otherOrder ? PackedByteOrder::Swap(c.endOffset) : c.endOffset;
        EXPECT_EQ(c.otherOrder, PackedByteOrder::FirstWordIsSwapped(hostWord, c.length)) << c.what;
    }
}

TEST(PackedByteOrder, DamagedFileFallsBackToTheWordsSize)
{
    EXPECT_TRUE(PackedByteOrder::FirstWordIsSwapped(0x01000000, 2));
    EXPECT_FALSE(PackedByteOrder::FirstWordIsSwapped(3, 2));
    EXPECT_EQ(0x04030201u, PackedByteOrder::Swap(0x01020304));
}

}  // namespace
