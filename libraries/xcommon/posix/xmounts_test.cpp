/*
 * Feeds fixed mount tables to the parser and the path search, so the results do not depend on the
 * machine's own mounts.
 */
#include "xmounts.h"

#include <gtest/gtest.h>

namespace {

// The doubled backslash puts the kernel's \040 into the text. "MY" is the start of both "MY CARD"
// and "MYX", which tests the component limits, and the last line has too few fields.
const char* const kTable =
    "/dev/sda1 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw 0 0\n"
    "/dev/sdb1 /media/user/MY\\040CARD vfat rw 0 0\n"
    "/dev/sdc1 /media/user/MY ext4 rw 0 0\n"
    "garbage\n";

}  // namespace

TEST(XMounts, ParsesTheKernelForm) {
  std::vector<XMountEntry> m = XMountsParse(kTable);
  // Four of the five lines are kept; the one-field line is dropped.
  ASSERT_EQ(4u, m.size());
  EXPECT_EQ("/", m[0].mountPoint);
  EXPECT_EQ("/media/user/MY CARD/", m[2].mountPoint);
  EXPECT_EQ("vfat", m[2].fsType);
  EXPECT_TRUE(XMountsIsFAT(m[2]));
  EXPECT_FALSE(XMountsIsFAT(m[0]));
  EXPECT_TRUE(XMountsIsVirtual(m[1]));
  EXPECT_FALSE(XMountsIsVirtual(m[0]));
}

TEST(XMounts, FindsTheMountThatHoldsAPath) {
  std::vector<XMountEntry> m = XMountsParse(kTable);
  struct Case {
    const char* path;
    int index;
  };
  const Case cases[] = {
      {"/media/user/MY CARD/Folder/file.txt", 2},
      {"/media/user/MY CARD", 2},
      {"/media/user/MY/x", 3},
      {"/media/user/MYX/x", 0},  // a mount point matches whole path components only
      {"/home/x/file", 0},
      {"/", 0},
  };
  for (Case const& c : cases) EXPECT_EQ(c.index, XMountsFind(m, c.path)) << c.path;

  // A later mount on the same point hides the earlier one.
  std::vector<XMountEntry> stacked = XMountsParse("/dev/a / ext4 rw 0 0\n/dev/b /mnt ext4 rw 0 0\n/dev/c /mnt vfat rw 0 0\n");
  // Entries 1 and 2 have mount points of equal length, so the later index is expected. With no "/"
  // in the table, the next search finds nothing.
  EXPECT_EQ(2, XMountsFind(stacked, "/mnt/x"));
  EXPECT_EQ(-1, XMountsFind(XMountsParse("/dev/b /mnt ext4 rw 0 0\n"), "/home"));
}
