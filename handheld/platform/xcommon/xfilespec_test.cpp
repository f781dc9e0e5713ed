/*
 * Checks XFileSpec, first as path text that is parsed and edited in memory, then as file
 * operations on a simulated device. The tests use the HandheldFiles fixture, whose Card mounts a
 * host folder as a storage card. File operations go through device paths, and their effects can
 * then be looked up in the host folder, independently of the class under test. Thrown turns an
 * expected exception into its message and code.
 */
#include <gtest/gtest.h>

#include <string>

#include "xdatetime.h"
#include "xfilespec.h"
#include "xhandheldfiletest.h"

using HandheldFileSpec = HandheldFiles;

TEST_F(HandheldFileSpec, PathText)
{
    // Forward slashes become backslashes when the spec is made, so the checks below see the
    // device's form.
    XFileSpec spec("/Storage Card/data/x.db");
    EXPECT_STREQ(spec.Path(), "\\Storage Card\\data\\x.db");
    EXPECT_STREQ(spec.FileName(), "x.db");
    EXPECT_STREQ(spec.FileExt(), "db");
    // FolderName gives the last folder's bare name, while Folder keeps the whole path up to and
    // including the last "\".
    EXPECT_STREQ(spec.FolderName().Get(), "data");
    EXPECT_STREQ(spec.Folder().Path(), "\\Storage Card\\data\\");
    // The root is compared without regard to case. A root that does not match gives empty text,
    // not the whole path.
    EXPECT_STREQ(spec.PathBeyondRootFolder(XFileSpec("\\STORAGE card\\")), "data\\x.db");
    EXPECT_STREQ(spec.PathBeyondRootFolder(XFileSpec("\\SD\\")), "");
    EXPECT_TRUE(XFileSpec("\\a\\").IsFolder());
    EXPECT_STREQ(XFileSpec("x.db").FileName(), "x.db");  // no "\": all of it is the name

    // Starting at -1 shows that the 0 checked below came from the exception: Thrown leaves the
    // code alone when nothing is thrown.
    int code = -1;
    EXPECT_EQ(Thrown([] { XFileSpec("./x"); }, &code), "No support for relative paths: ./x");
    EXPECT_EQ(code, 0);
    // The leading "\" and 260 letters make 261 characters, one over the limit.
    EXPECT_EQ(Thrown([] { XFileSpec(("\\" + std::string(260, 'a')).c_str()); }),
              "Path length (261) would exceed maximum 260.");
}

TEST_F(HandheldFileSpec, NamesFitIn260Characters)
{
    XFileSpec spec("\\a\\");
    int code = -1;
    // "\a\" takes 3 of the 260 characters, so 257 are left for a name: 258 is refused with the
    // path unchanged, and 257 fills it exactly.
    EXPECT_EQ(Thrown([&] { spec.FileName(std::string(258, 'n').c_str()); }, &code),
              "Appended length (258) would make path length exceed maximum 257.");
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(spec.Path(), "\\a\\");
    spec.FileName(std::string(257, 'n').c_str());
    EXPECT_EQ(std::string(spec.Path()).size(), 260u);

    // Every other change that would pass 260 throws and keeps the spec.
    XFileSpec folder(("\\" + std::string(257, 'f') + "\\").c_str());  // 259 characters
    // The closing "\" counts too: 259 + 1 + 1 = 261.
    EXPECT_EQ(Thrown([&] { folder.AppendFolder("b"); }), "Path length (261) would exceed maximum 260.");
    EXPECT_EQ(std::string(folder.Path()).size(), 259u);
    XFileSpec file(("\\" + std::string(257, 'f') + ".x").c_str());  // 260 characters
    // Two letters in place of one give 260 - 1 + 2 = 261. The old extension must survive the
    // refused change.
    EXPECT_EQ(Thrown([&] { file.FileExt("xy"); }), "Path length (261) would exceed maximum 260.");
    EXPECT_STREQ(file.FileExt(), "x");

    XFileSpec bare("abc");
    bare.FileName("d.txt");  // a "\" comes first
    EXPECT_STREQ(bare.Path(), "abc\\d.txt");
    // An extension may come with its dot, as here, or without it, as above; the path gets one dot
    // either way.
    bare.FileExt(".log");
    EXPECT_STREQ(bare.Path(), "abc\\d.log");
    // A null name removes the file name and leaves the folder.
    bare.FileName(nullptr);
    EXPECT_STREQ(bare.Path(), "abc\\");
}

TEST_F(HandheldFileSpec, ParentFolders)
{
    struct {
        char const* path;
        char const* parent;
    } const cases[] = {
        {"\\a\\b\\c.txt", "\\a\\b\\"},
        {"\\a\\b\\", "\\a\\"},
        {"\\a\\", "\\"},
        {"\\", ""},
        {"", ""},
    };
    // Each step drops the file name or, without one, the last folder. The root becomes empty text
    // and empty text stays empty, so repeated climbing comes to rest.
    for (auto const& c : cases) {
        XFileSpec spec(c.path);
        spec.ParentFolder();
        EXPECT_STREQ(spec.Path(), c.parent) << c.path;
    }
}

TEST_F(HandheldFileSpec, CreatesFolderChainsOnlyOnAVolume)
{
    std::string card = Card("Storage Card");
    XFileSpec("\\Storage Card\\a\\b\\").Create();
    EXPECT_TRUE(HostExists(card + "/a/b"));
    EXPECT_TRUE(XFileSpec("\\storage card\\A\\B\\").Exists());

    int code = -1;
    EXPECT_EQ(Thrown([] { XFileSpec("\\NoSuchCard\\a\\").Create(); }, &code),
              "Error creating folder, volume does not exist: \\NoSuchCard\\a\\");
    EXPECT_EQ(code, 0);
    // The volume check must hold at each depth, the bare root included; otherwise a missing card's
    // name would turn up as an ordinary folder.
    EXPECT_EQ(Thrown([] { XFileSpec("\\NoSuchCard\\a\\b\\").Create(); }),
              "Error creating folder, volume does not exist: \\NoSuchCard\\a\\b\\");
    EXPECT_EQ(Thrown([] { XFileSpec("\\NoSuchCard\\").Create(); }),
              "Error creating folder, volume does not exist: \\NoSuchCard\\");
    EXPECT_FALSE(HostExists(Host("\\NoSuchCard")));

    // A file is made empty in its folder, which must exist.
    XFileSpec("\\Storage Card\\a\\f.txt").Create();
    EXPECT_TRUE(HostExists(card + "/a/f.txt"));
    EXPECT_EQ(Thrown([] { XFileSpec("\\Storage Card\\none\\f.txt").Create(); }, &code),
              "Error creating spec: \\Storage Card\\none\\f.txt");
    EXPECT_EQ(code, int(ERROR_PATH_NOT_FOUND));
}

TEST_F(HandheldFileSpec, CardRootThatReportsBadNetPathExists)
{
    // With this set, the card's root must still count as existing, while a missing folder below it
    // must not.
    WCEDevice::Profile().cardRootBadNetPath = true;
    Card("Storage Card");
    EXPECT_TRUE(XFileSpec("\\Storage Card\\").Exists());
    EXPECT_FALSE(XFileSpec("\\Storage Card\\x\\").Exists());
}

TEST_F(HandheldFileSpec, DeleteEmptiesFoldersAndCountsFiles)
{
    std::string card = Card("Storage Card");
    XFileSpec("\\Storage Card\\d\\s\\").Create();
    // One file lies a level deeper, so the delete has to descend before it can remove the folder.
    for (char const* name : {"/d/one", "/d/two", "/d/s/three"})
        WriteHostFile(card + name, "x");
    CountingProgress progress;
    progress.Size(100);
    XFileSpec("\\Storage Card\\d\\").Delete(&progress);
    // Files advance the position by one each; the folders d and s add nothing.
    EXPECT_EQ(progress.CurrentPosition(), 3u);
    EXPECT_FALSE(HostExists(card + "/d"));
    XFileSpec("\\Storage Card\\d\\").Delete(&progress);  // missing: nothing happens

    XFileSpec("\\Storage Card\\m\\").Create();
    for (char const* name : {"/m/a.txt", "/m/b.dat", "/m/c.txt"})
        WriteHostFile(card + name, "x");
    XFileSpec("\\Storage Card\\m\\k\\").Create();
    XFileSpec("\\Storage Card\\m\\").DeleteFolderFiles(&progress, "*.txt");
    // The position runs on from 3: the missing folder added nothing and the two .txt files add one
    // each. The subfolder k is neither counted nor removed.
    EXPECT_EQ(progress.CurrentPosition(), 5u);
    EXPECT_TRUE(HostExists(card + "/m/b.dat"));
    EXPECT_FALSE(HostExists(card + "/m/a.txt"));
    EXPECT_TRUE(HostExists(card + "/m/k"));

    // The file is put there through the host, because the device itself cannot write to a
    // read-only card.
    Card("RO", true);
    WriteHostFile(HostFolder("RO") + "/f.txt", "x");
    int code = -1;
    EXPECT_EQ(Thrown([] { XFileSpec("\\RO\\f.txt").Delete(); }, &code), "Could not delete spec: \\RO\\f.txt");
    EXPECT_EQ(code, int(ERROR_ACCESS_DENIED));
}

TEST_F(HandheldFileSpec, SizesTimesAndTheProgramPath)
{
    // The explicit length of 6 keeps the zero bytes, at which a plain C string would end. The
    // first two bytes are the UTF-16 little-endian byte order mark.
    WriteHostFile(Host("\\My Documents\\u.txt"), std::string("\xFF\xFEh\0i\0", 6));
    XFileSpec file("\\My Documents\\u.txt");
    EXPECT_EQ(file.FileSize(), 6u);
    EXPECT_TRUE(file.IsUTF16());
    EXPECT_FALSE(file.Modified().IsNull());
    // A missing file is no error here: its size is 0 and its time is null.
    XFileSpec missing("\\My Documents\\none.txt");
    EXPECT_EQ(missing.FileSize(), 0u);
    EXPECT_TRUE(missing.Modified().IsNull());

    XFileSpec program;
    program.AppPath();
    EXPECT_STREQ(program.Path(), "\\Program Files\\Quorvel\\");
    EXPECT_FALSE(XFileSpec::NameCharsValid("a:b"));
    EXPECT_TRUE(XFileSpec::NameCharsValid("a b.txt"));
}
