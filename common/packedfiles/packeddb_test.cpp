// The packed folder's database: archive names and the card operations.
#include "packeddb.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "packedfiletable.h"
#include "packedpacker.h"
#include "packedtestsupport.h"

using packedtest::FileExists;
using packedtest::TempFolder;
using packedtest::WriteBytes;
using packedtest::WriteText;

namespace {

// The last archive number, 0xFFFFFFFF, must come out as 4294967295 and not as -1, so the number
// has to be formatted as unsigned.
TEST(PackedDB, ArchiveNames)
{
    EXPECT_STREQ("PF-1", PackedDB::ArchiveNameFromID(1).Get());
    EXPECT_STREQ("PF-12", PackedDB::ArchiveNameFromID(12).Get());
    EXPECT_STREQ("PF-4294967295", PackedDB::ArchiveNameFromID(0xFFFFFFFFu).Get());
    EXPECT_STREQ("PF", PackedDB::kPrefix);
    EXPECT_EQ('/', PackedDB::kDirDivider);
}

TEST(PackedDB, ExistedOnCard)
{
    // The first three flags say what is put on disk, the last two what ExistedOnCard must return
    // and store. A missing folder does not count as destroyed; a folder with neither the table nor
    // PF-1 does.
    struct Case {
        char const* what;
        bool folder, table, archive;
        bool existed, destroyed;
    } const cases[] = {
        {"table present", true, true, false, true, false},
        {"only the first archive", true, false, true, true, false},
        {"neither", true, false, false, false, true},
        {"no folder", false, false, false, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        if (c.folder)
            std::filesystem::create_directories(tmp.File("card"));
        if (c.table)
            WriteBytes(tmp.File("card/FILE.TBL"), {0, 0, 0, 4, 0xFF});
        if (c.archive)
            WriteText(tmp.File("card/PF-1"), "bytes");
        PackedDB db(tmp.Spec("card/"), 10000);
        // Starts as true so that the rows expecting false prove that ExistedOnCard stores its
        // answer itself.
        bool destroyed = true;
        EXPECT_EQ(c.existed, db.ExistedOnCard(destroyed));
        EXPECT_EQ(c.destroyed, destroyed);
        // Exists looks at the table alone: the row with only PF-1 gives false here although
        // ExistedOnCard gives true.
        EXPECT_EQ(c.table, db.Exists());
    }
}

TEST(PackedDB, DestroyOnCardRemovesTheFilesButKeepsTheFolder)
{
    TempFolder tmp;
    WriteText(tmp.File("in/a.txt"), "a");
    PackedPacker packer;
    packer.Pack(tmp.Spec("card/"), tmp.Spec("in/"), nullptr);
    PackedDB db(tmp.Spec("card/"), 10000);
    bool destroyed = false;
    ASSERT_TRUE(db.ExistedOnCard(destroyed));
    db.DestroyOnCard();
    EXPECT_TRUE(std::filesystem::is_directory(tmp.File("card")));
    EXPECT_FALSE(FileExists(tmp.File("card/PF-1")));
    // The folder is still there but empty, which is the "neither" case above: not existing, and
    // destroyed.
    EXPECT_FALSE(db.ExistedOnCard(destroyed));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(db.TestForNonNativeEndian());

    db.DeleteEntireDatabase();
    EXPECT_FALSE(FileExists(tmp.File("card")));
    // The folder is gone by now, so both calls must accept a missing folder.
    EXPECT_NO_THROW(db.DeleteEntireDatabase());
    EXPECT_NO_THROW(db.DestroyOnCard());
}

TEST(PackedDB, TestForNonNativeEndianReadsTheFirstWordAgainstTheLength)
{
    // End offset 0x10000 in either order; the file is exactly that long.
    for (bool bigEndian : {false, true}) {
        // The bytes 00 01 00 00 read as 0x10000 in big-endian order but as 0x100 in little-endian
        // order. Only one reading matches the file length, and that tells the two orders apart.
        TempFolder tmp;
        std::vector<uint8_t> bytes(0x10000, 0);
        if (bigEndian)
            bytes[1] = 1;  // 00 01 00 00
        else
            bytes[2] = 1;  // 00 00 01 00
        WriteBytes(tmp.File("db/FILE.TBL"), bytes);
        PackedDB db(tmp.Spec("db/"), 10000);
        // On a little-endian host the big-endian file is the foreign one, on a big-endian host the
        // little-endian file is, so the expected answer is true when both flags agree.
        EXPECT_EQ(bigEndian == PackedDB::HostIsLittleEndian(), db.TestForNonNativeEndian()) << bigEndian;
    }
}

}  // namespace
