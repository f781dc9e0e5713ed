/*
 * Checks XFileIterate against real files on disk, with a new scratch folder for each test. Put
 * creates the files, and List walks a mask through First and Next and returns paths relative to
 * the folder, so expectations do not depend on where the scratch folder lies. The tests cover
 * order, masks, sums, restarting, copying, a missing folder and paths that are too long.
 */
#include "xfileiterate.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xexception.h"
#include "xtestfolder.h"

namespace fs = std::filesystem;

namespace {

class XFileIterateTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running; with an empty scratch path m_dir
    // would be "/" and Put would write there.
    void SetUp() override { ASSERT_FALSE(m_scratch.Path().empty()); }
    void Put(std::string const& name, std::string const& bytes = "") const
    {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before a listing looks at the file.
        std::ofstream(m_dir + name, std::ios::binary) << bytes;
    }
    std::vector<std::string> List(char const* mask) const
    {
        // 17 is 0x11 and so includes 0x10, the flag the handheld build needs to return
        // sub-folders.
        XFileIterate it(XFileSpec(m_dir.c_str()), XString(mask), 17);
        std::vector<std::string> names;
        XFileSpec entry;
        for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr))
            names.push_back(entry.PathBeyondRootFolder(XFileSpec(m_dir.c_str())));
        return names;
    }
    // Must stay above m_dir, whose initializer reads it; members are initialized in the order of
    // declaration.
    XTestFolder m_scratch{"xfileiterate_test_"};
    std::string const m_dir = m_scratch.Path() + "/";
};

TEST_F(XFileIterateTest, EmptyFolderListsNothing)
{
    XFileIterate it(XFileSpec(m_dir.c_str()), XString("*.*"), 17);
    XFileSpec entry;
    EXPECT_FALSE(it.First(entry, nullptr));
    EXPECT_EQ(it.Count(), 0u);
}

TEST_F(XFileIterateTest, ManyFilesListOnceEachInByteOrder)
{
    std::vector<std::string> expected;
    // Created from 499 down to 0, so that creation order cannot pass for sorted order.
    for (int i = 499; i >= 0; --i) {
        char name[32];
        snprintf(name, sizeof name, "f%03d.dat", i);
        Put(name);
    }
    Put("B.dat");
    Put("a.dat");
    Put("\xC3\xA9.dat");  // bytes above 0x7F sort after ASCII
    expected.push_back("B.dat");
    expected.push_back("a.dat");
    for (int i = 0; i < 500; ++i) {
        char name[32];
        snprintf(name, sizeof name, "f%03d.dat", i);
        expected.push_back(name);
    }
    expected.push_back("\xC3\xA9.dat");
    EXPECT_EQ(List("*.*"), expected);
    XFileIterate it(XFileSpec(m_dir.c_str()), XString("*.dat"), 1);
    // 500 numbered files plus the three named ones.
    EXPECT_EQ(it.Count(), 503u);
}

TEST_F(XFileIterateTest, MasksAndSubFolders)
{
    Put("x.qde", "1\r\n2\r\n");
    Put("y.QDE", "one line");
    Put("z.txt", "abc");
    Put("noext");
    fs::create_directory(m_dir + "sub.QDE");
    fs::create_directory(m_dir + "folder");
    fs::create_directory_symlink(m_dir + "folder", m_dir + "link");

    EXPECT_EQ(List("*.*"), (std::vector<std::string>{"folder/", "link", "noext", "sub.QDE/", "x.qde", "y.QDE",
                                                       "z.txt"}));
    // Folders have no extension, so an extension mask skips them.
    EXPECT_EQ(List("*.QDE"), (std::vector<std::string>{"x.qde", "y.QDE"}));
    // An empty filter matches entries without an extension, and sub.QDE is among them because it
    // is a folder.
    EXPECT_EQ(List("*."), (std::vector<std::string>{"folder/", "link", "noext", "sub.QDE/"}));

    XFileIterate it(XFileSpec(m_dir.c_str()), XString("*.qde"), 1);
    // 6 bytes in x.qde plus 8 in y.QDE; the lower-case mask finds both.
    EXPECT_EQ(it.Size(), 14u);
    // Two terminated lines plus one that ends without a line break.
    EXPECT_EQ(it.LineCount(), 3u);

    // First after a partial listing starts again.
    XFileSpec entry;
    ASSERT_TRUE(it.First(entry, nullptr));
    ASSERT_TRUE(it.Next(entry, nullptr));
    EXPECT_STREQ(entry.FileName(), "y.QDE");
    ASSERT_TRUE(it.First(entry, nullptr));
    EXPECT_STREQ(entry.FileName(), "x.qde");

    // An assigned copy starts afresh with the other's folder and filter.
    XFileIterate other(XFileSpec("/"), XString("*.*"), 17);
    other = it;
    ASSERT_TRUE(other.First(entry, nullptr));
    EXPECT_STREQ(entry.FileName(), "x.qde");
}

TEST_F(XFileIterateTest, MissingFolderThrowsAndLongNamesAreSkipped)
{
    XFileIterate missing(XFileSpec((m_dir + "none/").c_str()), XString("*.*"), 17);
    XFileSpec entry;
    EXPECT_THROW(missing.First(entry, nullptr), XException);

    // A folder deep enough that one of its entries cannot be named.
    std::string deep = m_dir;
    // Stops at 430 characters or slightly more: short.txt still fits within 512, while the
    // 124-character name goes past it.
    while (deep.size() < 430)
        deep += "dddddddddddddddddddd/";
    fs::create_directories(deep);
    std::ofstream(deep + "short.txt") << "";
    std::ofstream(deep + std::string(120, 'n') + ".txt") << "";
    XFileIterate it(XFileSpec(deep.c_str()), XString("*.*"), 17);
    ASSERT_TRUE(it.First(entry, nullptr));
    EXPECT_STREQ(entry.FileName(), "short.txt");
    EXPECT_FALSE(it.Next(entry, nullptr));
}

}  // namespace
