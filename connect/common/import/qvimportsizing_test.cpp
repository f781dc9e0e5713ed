/*
 * Checks the line counts the importer takes before a run: one file through CalcQDESize, a whole
 * import folder through CalcImportSchoolProgressSize. Tests write small files into a scratch
 * folder, and counts are cached by file name in SizeCache.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "qvimportsizing.h"
#include "qvimporttestsupport.h"
#include "qvschoolconf.h"
#include "xexception.h"

namespace {

class ImportSizingTest : public QVImportTestBase {
protected:
    uint32_t Count(std::string const& name) { return importer.CalcQDESize(Spec(name), 0); }

    uint32_t SchoolSize()
    {
        QVSchoolConf conf;
        conf.Import = true;
        conf.SISImportFolder = XFileSpec((folder.Path() + "/").c_str());
        return importer.CalcImportSchoolProgressSize(&conf);
    }
};

TEST_F(ImportSizingTest, LinesAreCountedByTheirFirstChunk)
{
    struct Case {
        char const* text;
        uint32_t lines;
    } const cases[] = {
        {"a,b\r\na,b\r\na,b\r\n\r\n\r\n", 3},  // empty lines after a longer line are skipped
        {"a\r\n\r\nb\r\n\r\n", 4},             // after a one-value line they count
        {"a\nb\nc", 3},
        {"", 0},
        {"// note, here\r\n*\r\n", 2},
    };
    for (Case const& c : cases) {
        // Every case reuses the name t.QDE, so without this the first cached count of 3 would
        // answer for the rest.
        importer.SizeCache->DeleteAll();
        Write("t.QDE", c.text);
        EXPECT_EQ(c.lines, Count("t.QDE")) << c.text;
    }
}

TEST_F(ImportSizingTest, IncludesCountWhereTheyStandOnceEach)
{
    Write("a.QDE", "#include b.txt\r\nx,y\r\n");
    Write("c.QDE", "#INCLUDE b.txt\r\n");
    Write("b.txt", "1,2\r\n3,4\r\n");
    Write("self.QDE", "#safeinclude self.QDE\r\nx\r\n");
    Write("out.QDE", "#include ../a.QDE\r\n#include missing.txt\r\n");
    // The include line, the two lines of b.txt and "x,y" make 4.
    EXPECT_EQ(4u, Count("a.QDE"));
    // Counted once: the cached count stands although the file grew.
    Write("b.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n");
    // One directive plus the cached 2; a fresh count of b.txt would give 6.
    EXPECT_EQ(3u, Count("c.QDE"));
    // The self-include counts as a line but is not entered again.
    EXPECT_EQ(2u, Count("self.QDE"));
    EXPECT_EQ(2u, Count("out.QDE"));
}

TEST_F(ImportSizingTest, TheSchoolCountsItsImportFilesOnly)
{
    Write("u.QDU", "a\r\nb\r\n");
    EXPECT_EQ(0u, SchoolSize());
    Write("m.qde", "a\r\n");
    Write("n.QDI", "a\r\nb\r\n");
    Write("o.txt", "a\r\n");
    // A file that is merely not writable is no locked file.
    chmod(Path("n.QDI").c_str(), 0444);
    // One line from m.qde and two from n.QDI; the .QDU and .txt files add nothing.
    EXPECT_EQ(3u, SchoolSize());
}

TEST_F(ImportSizingTest, AnUnreadableFileStopsTheCount)
{
    // A dangling link is listed in the folder but cannot be opened, even by root, whom permission
    // bits would not stop.
    std::filesystem::create_symlink(Path("nowhere"), Path("b.QDE"));
    try {
        Count("b.QDE");
        FAIL() << "no exception";
    } catch (XException const& e) {
        EXPECT_EQ("File locked while calculating import size: " + Path("b.QDE"), e.what());
    }
    // A failed count must leave no entry behind that a later call could take for a size.
    EXPECT_EQ(nullptr, importer.SizeCache->FindByName(XString("b.QDE")));
}

}  // namespace
