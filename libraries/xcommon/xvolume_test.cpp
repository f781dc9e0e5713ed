/*
 * Runs XVolume against a made-up mount table, so that the expected references and sizes don't
 * depend on the machine's real mounts. The fixture creates folders below a scratch folder and
 * installs a FakeMounts as the mount source for the length of each test. Lookups and sizes go
 * through that fake, while the write test and the search for iPodControl touch real folders, so
 * table and folders must agree.
 */
#include "xvolume.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "xexception.h"
#include "xmounts.h"
#include "xtestfolder.h"

namespace {

// A mount table with a card, a music player and a vanished volume, all
// below a temporary folder, plus the root file system.
class FakeMounts : public XMountSource {
public:
    explicit FakeMounts(std::string const& base) : m_base(base) {}
    // An entry's place is its reference: / is 1, proc 2, CARD 3, PLAYER 4 and GONE 5. A line put
    // in before CARD breaks the test that expects reference 3.
    std::string Table() const override {
        return "/dev/sda1 / ext4 rw 0 0\n"
               "proc /proc proc rw 0 0\n"
               "/dev/sdb1 " + m_base + "/CARD vfat rw 0 0\n"
               "/dev/sdc1 " + m_base + "/PLAYER vfat rw 0 0\n"
               "/dev/sdd1 " + m_base + "/GONE ext4 rw 0 0\n";
    }
    int Stat(std::string const& mountPoint, XMountStats& stats) const override {
        if (mountPoint == "/") {
            stats.freeBytes = 0x140000000ull;  // 5 GB
            stats.totalBytes = 0x280000000ull;
            return 0;
        }
        if (mountPoint == m_base + "/GONE/") return ENOENT;
        stats.freeBytes = 1000000;
        stats.totalBytes = 2000000;
        return 0;
    }

private:
    std::string m_base;
};

class VolumeTest : public ::testing::Test {
protected:
    // CARD and PLAYER are both vfat, so the iPodControl folder alone tells them apart. GONE gets
    // no folder.
    void SetUp() override {
        mkdir((m_base + "/CARD").c_str(), 0755);
        mkdir((m_base + "/PLAYER").c_str(), 0755);
        mkdir((m_base + "/PLAYER/iPodControl").c_str(), 0755);
        m_mounts = new FakeMounts(m_base);
        XMountsSetSource(m_mounts);
    }
    void TearDown() override {
        // Unset before the delete, so that the mount source doesn't point at a deleted object.
        XMountsSetSource(nullptr);
        delete m_mounts;
    }
    XFileSpec At(std::string const& rest) const { return XFileSpec((m_base + rest).c_str()); }

    // Members are initialised in the order they are declared: m_scratch must stand before m_base,
    // which reads its path.
    XTestFolder m_scratch{"xvolume"};
    std::string const m_base = m_scratch.Path();
    FakeMounts* m_mounts = nullptr;
};

}  // namespace

TEST_F(VolumeTest, VolumeOfAPathIsItsMountPoint) {
    XVolume card(At("/CARD/Folder/file.txt"));
    EXPECT_EQ(m_base + "/CARD/", card.ToPersistent().Get());
    EXPECT_EQ(m_base + "/CARD/", std::string(card.Spec().Path()));
    EXPECT_EQ(3, card.Reference());
    EXPECT_TRUE(card.Exists());
    EXPECT_STREQ("CARD", card.Label().Get());

    XVolume root(XFileSpec("/Users/x/file"));
    EXPECT_STREQ("/", root.ToPersistent().Get());
    EXPECT_TRUE(root == XVolume());
    EXPECT_TRUE(root != card);
    EXPECT_TRUE(XVolume(static_cast<int16_t>(3)) == card);
    EXPECT_THROW(XVolume(static_cast<int16_t>(40)), XException);
}

TEST_F(VolumeTest, KindsAndWriteTest) {
    EXPECT_EQ(XVolume::kKindCard, XVolume(At("/CARD/x")).Type());
    EXPECT_EQ(XVolume::kKindOther, XVolume(At("/PLAYER/x")).Type());  // a music player
    EXPECT_EQ(XVolume::kKindOther, XVolume().Type());

    XVolume card(At("/CARD/"));
    EXPECT_TRUE(card.IsWriteable(true));
    EXPECT_NE(0, access((m_base + "/CARD/XVOLWRIT.TST").c_str(), F_OK));  // no test file left

    XVolume gone(At("/GONE/x"));
    // GONE is in the table and so has a reference, but the ENOENT from Stat makes Exists false and
    // leaves the label empty.
    EXPECT_FALSE(gone.Exists());
    EXPECT_FALSE(gone.IsWriteable(true));
    EXPECT_TRUE(gone.IsWriteable(false));
    EXPECT_STREQ("", gone.Label().Get());
}

TEST_F(VolumeTest, WriteTestsOfOneVolumeAtOnceAllSucceed) {
    // Programs that test one card at the same moment share the test file:
    // one may delete it between another's create and delete.
    XVolume card(At("/CARD/"));
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i)
                if (!card.IsWriteable(true)) ++refused;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, refused.load());
    EXPECT_NE(0, access((m_base + "/CARD/XVOLWRIT.TST").c_str(), F_OK));

    // A test file that can't be made is still a refusal.
    mkdir((m_base + "/CARD/XVOLWRIT.TST").c_str(), 0755);
    // Opening a folder for writing fails with EISDIR, not with a permission error, so IsWriteable
    // doesn't fall back to the mount's read-only flag.
    EXPECT_FALSE(card.IsWriteable(true));
}

TEST_F(VolumeTest, SizesInTwoWordsAndOne) {
    XVolume root;
    uint32_t low = 1, high = 1;
    root.Free(low, high);
    // 5 GB is 0x140000000: 1 in the high word, 0x40000000 in the low one, and too big for the
    // one-word form.
    EXPECT_EQ(0x40000000u, low);
    EXPECT_EQ(1u, high);
    EXPECT_EQ(0xFFFFFFFFu, root.Free());
    root.Size(low, high);
    EXPECT_EQ(0x80000000u, low);
    EXPECT_EQ(2u, high);

    EXPECT_EQ(1000000u, XVolume(At("/CARD/")).Free());
    EXPECT_EQ(2000000u, XVolume(At("/CARD/")).Size());

    XVolume gone(At("/GONE/"));
    // Free clears both words before it queries the volume, so the 7s must be gone even though it
    // throws.
    low = high = 7;
    try {
        gone.Free(low, high);
        FAIL() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ("Error getting volume size.", e.what());
        EXPECT_EQ(ENOENT, e.Code());
    }
    EXPECT_EQ(0u, low);
    EXPECT_EQ(0u, high);
}

TEST_F(VolumeTest, PersistentFormsAndEnumeration) {
    XVolume v;
    // Text without a slash is taken as a label and looked up among the enumerated volumes, text
    // with one as a root path.
    v.FromPersistent(XString("CARD"));
    EXPECT_EQ(m_base + "/CARD/", v.ToPersistent().Get());
    v.FromPersistent(XString("NOCARD"));  // not mounted: the root file system
    EXPECT_TRUE(v == XVolume());
    v.FromPersistent(XString((m_base + "/PLAYER/").c_str()));
    EXPECT_EQ(m_base + "/PLAYER/", v.ToPersistent().Get());
    // The path matches GONE's entry, but Exists fails and the root file system takes its place.
    v.FromPersistent(XString((m_base + "/GONE/").c_str()));
    EXPECT_TRUE(v == XVolume());

    XVector volumes(5, nullptr);
    XVolume::Enumerate(volumes, 0);
    // Root, CARD, PLAYER and GONE: Enumerate doesn't ask whether a volume exists, so an
    // unreachable one is listed too.
    EXPECT_EQ(4u, volumes.Count());  // proc is no volume
    XVolume* found = XVolume::FindByLabel(volumes, XString("PLAYER"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(m_base + "/PLAYER/", found->ToPersistent().Get());
    EXPECT_EQ(nullptr, XVolume::FindByLabel(volumes, XString("player")));
    // This deletes the volumes, found among them, so the checks on found come first.
    XVolume::ClearVolumeArray(volumes);
    EXPECT_EQ(0u, volumes.Count());
}
