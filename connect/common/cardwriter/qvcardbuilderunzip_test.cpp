/*
 * Runs whole card builds over small archives and checks what reaches the card's BlackBerry/Quorvel
 * folder. A test puts quorvel.zip in the local BlackBerry folder, calls Build, then compares the
 * sorted tree, the file contents and the log lines. The unpacking is reached only through the
 * builder, so a wrong tree can also come from another build step.
 */
#include "qvcardbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "qvcardbuildertestsupport.h"
#include "qvdeviceinfo.h"
#include "xvector.h"

namespace {

namespace fs = std::filesystem;

// Every path below the folder, relative to it, sorted.
std::vector<std::string> Tree(std::string const& folder)
{
    std::vector<std::string> paths;
    // Lists folders as well as files, and throws when the folder is missing, so an empty result
    // also shows that the folder was made.
    for (auto const& entry : fs::recursive_directory_iterator(folder))
        paths.push_back(fs::relative(entry.path(), folder).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class CardUnzipTest : public QVCardBuilderTest {
protected:
    void SetUp() override
    {
        QVCardBuilderTest::SetUp();
        Put(AppData("TempDB/INFO.TBL"), "info");
    }
    ~CardUnzipTest() override { QVDeviceInfo::DeleteAll(m_devices); }

    void Build() { m_builder.Build(&m_progress, 76, CardSpec(), m_devices); }

    XVector m_devices{5, QVDeviceInfo::CompareGUID};
};

}  // namespace

TEST_F(CardUnzipTest, UnpacksFoldersAndFiles)
{
    // a/b/c.txt comes first, so its own name must make a and a/b; the later a/ finds its folder
    // there and, with nothing after the slash, writes no file.
    MakeZip(Local("BlackBerry/quorvel.zip"), {{"a/b/c.txt", "deep"}, {"a/", ""}, {"d/", ""}, {"top.cod", "top"}});
    Put(Card("BlackBerry/Quorvel/stale.cod"), "from an earlier update");
    Build();
    EXPECT_EQ((std::vector<std::string>{"a", "a/b", "a/b/c.txt", "d", "top.cod"}), Tree(Card("BlackBerry/Quorvel")));
    EXPECT_EQ("deep", XTestReadFile(Card("BlackBerry/Quorvel/a/b/c.txt")));
    EXPECT_EQ("top", XTestReadFile(Card("BlackBerry/Quorvel/top.cod")));
}

TEST_F(CardUnzipTest, SkipsEntriesLeavingTheFolderAndWritesNothingForADamagedOne)
{
    std::string const zip = Local("BlackBerry/quorvel.zip");
    MakeZip(zip,
            {{"../x.txt", "escape"}, {"a/../../y.txt", "escape"}, {"good.txt", "GOOD-CONTENT"},
             {"bad.txt", "BAD-CONTENT"}},
            true);
    std::string bytes = XTestReadFile(zip);
    size_t at = bytes.find("BAD-CONTENT");
    ASSERT_NE(std::string::npos, at);
    // Changing one byte keeps the length, so the size test still passes and only closing the entry
    // reports the damage.
    bytes[at] = 'b';  // the CRC no longer matches
    Put(zip, bytes);

    Build();

    EXPECT_EQ((std::vector<std::string>{"good.txt"}), Tree(Card("BlackBerry/Quorvel")));
    EXPECT_EQ("GOOD-CONTENT", XTestReadFile(Card("BlackBerry/Quorvel/good.txt")));
    // Either escaping entry would have landed here, beside Quorvel.
    EXPECT_EQ((std::vector<std::string>{".nomedia", "Quorvel", "Quorvel/good.txt"}), Tree(Card("BlackBerry")));
    EXPECT_FALSE(Exists(Card("x.txt")));
    EXPECT_FALSE(Exists(Card("y.txt")));
    EXPECT_TRUE(m_log.Has("7 Skipped archive entry: ../x.txt"));
    EXPECT_TRUE(m_log.Has("7 Skipped archive entry: a/../../y.txt"));
}

TEST_F(CardUnzipTest, SkipsNamesHoldingAColonSincePathsReadItAsASeparator)
{
    // The part "..:" has three characters, so the check for a ".." part misses it and only the
    // colon test refuses it.
    MakeZip(Local("BlackBerry/quorvel.zip"),
            {{"..:/x.txt", "escape"}, {"a/..:..:/y.txt", "escape"}, {"a/:/c.txt", "colon"}, {"good.txt", "good"}});
    Build();
    EXPECT_EQ((std::vector<std::string>{".nomedia", "Quorvel", "Quorvel/good.txt"}), Tree(Card("BlackBerry")));
    EXPECT_FALSE(Exists(Card("y.txt")));
    EXPECT_TRUE(m_log.Has("7 Skipped archive entry: ..:/x.txt"));
    EXPECT_TRUE(m_log.Has("7 Skipped archive entry: a/:/c.txt"));
}

TEST_F(CardUnzipTest, SkipsANameTooLongForItsBufferBeforeMakingItsFolders)
{
    // 5 + 600 = 605 characters, past the 512 of the name buffer.
    std::string const name = "long/" + std::string(600, 'n');
    MakeZip(Local("BlackBerry/quorvel.zip"), {{name, "long"}, {"short.txt", "short"}});
    Build();
    EXPECT_EQ((std::vector<std::string>{"short.txt"}), Tree(Card("BlackBerry/Quorvel")));
    bool logged = false;
    for (auto const& line : m_log.lines)
        logged |= line.rfind("7 Skipped archive entry: long/nnnn", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(CardUnzipTest, AnUnreadableArchiveUnpacksNothing)
{
    // unzOpen returns null for this content, and the build still runs to its end.
    Put(Local("BlackBerry/quorvel.zip"), "not an archive");
    Build();
    EXPECT_TRUE(Tree(Card("BlackBerry/Quorvel")).empty());
    EXPECT_TRUE(m_log.Has("4 Finished file copy."));
}
