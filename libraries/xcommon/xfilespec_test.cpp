/*
 * Checks XFileSpec in two layers: cases that work on path text alone, and disk cases that run
 * against real files through the XFileSpecDisk fixture. The fixture gives each test its own
 * scratch folder and turns short relative names into full specs, so set-up and result can be
 * compared byte by byte with the standard library. Failures are checked by exception text as well
 * as by what the spec or the disk holds afterwards. Two tests change process-wide state, the
 * environment variables and the mount source, and have to put it back before they end.
 */
#include "xfilespec.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "iprogress.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xmounts.h"
#include "xtestfolder.h"

namespace fs = std::filesystem;

namespace {

// Runs f and turns the outcome into text, so that a case can compare the exact message. The marker
// returned when nothing is thrown makes a missing exception show up as a readable mismatch. Only
// XException is caught; another exception type passes through to the test framework.
std::string Message(std::function<void()> f)
{
    try {
        f();
    } catch (XException const& e) {
        return e.what();
    }
    return "(no exception)";
}

TEST(XFileSpecPath, PathSetsNameAndTurnsColonsIntoSlashes)
{
    // The path has no leading separator and is still accepted: only a leading "." is refused.
    XFileSpec s("Volumes:Card:file.txt");
    EXPECT_STREQ(s.Path(), "Volumes/Card/file.txt");
    EXPECT_STREQ(s.FileName(), "file.txt");
    s.Path("/a/b/");
    EXPECT_EQ(s.FileName(), nullptr);
    EXPECT_TRUE(s.IsFolder());
    s.Path("name");
    EXPECT_STREQ(s.FileName(), "name");
    s.Path(nullptr);
    EXPECT_TRUE(s.IsNull());
    EXPECT_EQ(s.FileName(), nullptr);

    // Copies point at their own path.
    XFileSpec a("/x/y.txt");
    // The name pointer has to be recomputed for the copy. If b kept a's pointer, it would refer to
    // offset 3 of a's buffer and read "ther/z.bin" after the next line.
    XFileSpec b(a);
    a.Path("/other/z.bin");
    EXPECT_STREQ(b.FileName(), "y.txt");
    EXPECT_TRUE(XFileSpec("/A/B.TXT") == XFileSpec("/a/b.txt"));
}

TEST(XFileSpecPath, RelativeAndOverlongTextLeaveTheSpecUnchanged)
{
    XFileSpec s("/keep/me.txt");
    EXPECT_EQ(Message([&] { s.Path("./x"); }), "No support for relative paths: ./x");
    EXPECT_STREQ(s.Path(), "/keep/me.txt");

    // 1 + 512 = 513 characters, one more than kMaxPath. The length is checked before anything is
    // copied, which is why the old path and its name pointer survive.
    std::string longPath = "/" + std::string(512, 'p');
    EXPECT_EQ(Message([&] { s.Path(longPath.c_str()); }), "Path length (513) would exceed maximum 512.");
    EXPECT_STREQ(s.Path(), "/keep/me.txt");
    EXPECT_STREQ(s.FileName(), "me.txt");
    s.Path(longPath.substr(0, 512).c_str());  // exactly 512 is fine
    EXPECT_EQ(strlen(s.Path()), 512u);
}

TEST(XFileSpecPath, EveryAppendRefusesToPassTheLimit)
{
    // 1 + 499 + 1 = 501 characters, which leaves room for a name of exactly 11.
    std::string folder = "/" + std::string(499, 'f') + "/";  // 501 characters
    XFileSpec s(folder.c_str());
    s.FileName("12345678901");  // 512 characters
    EXPECT_EQ(strlen(s.Path()), 512u);

    struct Case {
        char const* what;
        std::function<void(XFileSpec&)> op;
    } cases[] = {
        {"FileName", [](XFileSpec& x) { x.FileName("123456789012"); }},
        {"FileExt", [](XFileSpec& x) { x.FileExt("abcdefghijk"); }},
        {"AppendFolder", [](XFileSpec& x) { x.AppendFolder("12345678901"); }},
        {"RelativePath", [&](XFileSpec& x) {
             // The base is a folder, so it is used as it stands: "./" is skipped and the 12
             // remaining characters give 501 + 12 = 513.
             XFileSpec base(folder.c_str());
             x.RelativePath("./123456789012", &base);
         }},
    };
    // Each operation starts from a valid 504-character path and just passes 512: the name gives
    // 501 + 12 = 513, the extension 501 + 2 + 11 = 514, and the folder 501 + 11 + 1 = 513 with its
    // separator. The last two checks would catch an operation that edits the path before it checks
    // the length.
    for (Case const& c : cases) {
        XFileSpec t(folder.c_str());
        t.FileName("a.b");
        std::string before = t.Path();
        EXPECT_THROW(c.op(t), XException) << c.what;
        EXPECT_EQ(before, t.Path()) << c.what;
        EXPECT_STREQ(t.FileName(), "a.b") << c.what;
    }
    XFileSpec t(folder.c_str());
    // The maximum in this message is the room left for the name, 512 - 501 = 11, not the limit for
    // the whole path.
    EXPECT_EQ(Message([&] { t.FileName("123456789012"); }),
              "Appended length (12) would make path length exceed maximum 11.");
}

TEST(XFileSpecPath, NamesAndExtensions)
{
    XFileSpec s("/a/b/c.txt");
    // FolderName gives the innermost folder in the path, so a file in "/a/b/" and that folder
    // itself both answer "b". Folder differs: for a file it is the containing folder, for a folder
    // the one above.
    EXPECT_STREQ(s.FolderName().Get(), "b");
    EXPECT_STREQ(XFileSpec("/a/b/").FolderName().Get(), "b");
    EXPECT_STREQ(XFileSpec("/a/").FolderName().Get(), "a");
    EXPECT_STREQ(XFileSpec("noslash").FolderName().Get(), "");
    EXPECT_STREQ(s.Folder().Path(), "/a/b/");
    EXPECT_STREQ(XFileSpec("/a/b/").Folder().Path(), "/a/");

    // Only the text after the last "." counts as the extension. The setter takes the new one with
    // or without its dot, as ".bz2" here and "txt" below show.
    XFileSpec gz("/x/archive.tar.gz");
    EXPECT_STREQ(gz.FileExt(), "gz");
    EXPECT_STREQ(gz.FileNameNoExt().Get(), "archive.tar");
    gz.FileExt(".bz2");
    EXPECT_STREQ(gz.Path(), "/x/archive.tar.bz2");
    XFileSpec readme("/x/readme");
    EXPECT_EQ(readme.FileExt(), nullptr);
    readme.FileExt("txt");
    EXPECT_STREQ(readme.Path(), "/x/readme.txt");

    // An empty or null extension asks whether the name has none; it does not match everything.
    EXPECT_TRUE(XFileSpec("/x/README").HasExt(""));
    EXPECT_TRUE(XFileSpec("/x/README").HasExt(nullptr));
    EXPECT_FALSE(XFileSpec("/x/a.txt").HasExt(""));
    EXPECT_TRUE(XFileSpec("/x/a.txt").HasExt("TXT"));
    EXPECT_FALSE(XFileSpec("/x/a.txt").HasExt("tx"));

    XFileSpec root("/Volumes/Card/");
    // The root is matched without regard to case, but the remainder comes from this spec's own
    // text and keeps its case.
    XFileSpec inside("/volumes/card/DB/x.tbl");
    EXPECT_TRUE(inside.HasRootFolder(root));
    EXPECT_STREQ(inside.PathBeyondRootFolder(root), "DB/x.tbl");
    // A path outside the root gives an empty text, not null; ChangeVolume relies on this when it
    // appends the result to a string.
    EXPECT_STREQ(XFileSpec("/other").PathBeyondRootFolder(root), "");
}

TEST(XFileSpecPath, ParentFolderAndAppendFolder)
{
    struct Case {
        char const* path;
        bool result;
        char const* after;
    } cases[] = {
        {"/a/b/", true, "/a/"}, {"/a/b.txt", true, "/a/"}, {"/a/", true, "/"}, {"/", false, ""}, {"", false, ""},
    };
    // "/a/" loses its last character, giving "/a", and is then cut after the remaining slash,
    // giving "/". For "/" nothing is left after the first step, so the result is false and the
    // spec becomes null.
    for (Case const& c : cases) {
        XFileSpec s(c.path);
        EXPECT_EQ(s.ParentFolder(), c.result) << c.path;
        EXPECT_STREQ(s.Path(), c.after) << c.path;
    }
    XFileSpec s("/a/file.txt");
    // The file name is dropped first: the folder goes where the file was, not below it.
    s.AppendFolder("sub");
    EXPECT_STREQ(s.Path(), "/a/sub/");
    s.AppendFolderSeparator();
    EXPECT_STREQ(s.Path(), "/a/sub/");
    s.FileName("n.txt");
    EXPECT_STREQ(s.Path(), "/a/sub/n.txt");
    s.FileName(nullptr);
    EXPECT_STREQ(s.Path(), "/a/sub/");
}

TEST(XFileSpecPath, RelativePathWalksUpFromTheBase)
{
    // The base is a file, so the walk starts at its folder, "/conf/sub/". "../../x" then goes to
    // "/conf/" and to "/" before "x" is appended. ".hidden" matches none of the "./" or "../"
    // prefixes and is appended whole, while an absolute text ignores the base.
    XFileSpec base("/conf/sub/QVConfig.xml");
    struct Case {
        char const* text;
        char const* result;
    } cases[] = {
        {"./Import/", "/conf/sub/Import/"},
        {"../Import/x.qde", "/conf/Import/x.qde"},
        {"../../x", "/x"},
        {".hidden", "/conf/sub/.hidden"},
        {"/abs/path", "/abs/path"},
    };
    for (Case const& c : cases) {
        XFileSpec s;
        s.RelativePath(c.text, &base);
        EXPECT_STREQ(s.Path(), c.result) << c.text;
    }
}

TEST(XFileSpecPath, TimeStampReplacesAnEarlierStampOfTheMonth)
{
    XFileSpec log("/logs/ConnectRunLog.txt.noindex");
    XString once = log.FileNameAddTimeStamp();
    std::string name = once.Get();
    // The sample name fixes only the length: the stamp is 14 digits, set before the first
    // extension. The prefix takes 14 characters, so the rest of the name starts at 14 + 14 = 28.
    ASSERT_EQ(name.size(), std::string("ConnectRunLog_20101206145007.txt.noindex").size()) << name;
    EXPECT_EQ(name.substr(0, 14), "ConnectRunLog_");
    EXPECT_EQ(name.substr(28), ".txt.noindex");
    log.FileName(once);
    std::string twice = log.FileNameAddTimeStamp().Get();
    EXPECT_EQ(twice.size(), name.size()) << twice;
    // 21 characters cover the prefix, year, month and first digit of the day. The later digits may
    // differ because the clock runs on between the two calls.
    EXPECT_EQ(twice.substr(0, 21), name.substr(0, 21));  // same month, one stamp

    // 5 characters of name, "_" and 14 digits make 20: without an extension the stamp goes at the
    // end.
    EXPECT_EQ(std::string(XFileSpec("/x/plain").FileNameAddTimeStamp().Get()).size(), 20u);
}

TEST(XFileSpecRun, SplitsArgumentsOnSpacesOutsideQuotes)
{
    // In the third case the quotes keep the space inside the argument. The argument begins with
    // "-", so no leading quote is removed, but the trailing one is, leaving a single quote in the
    // middle.
    struct Case {
        char const* text;
        std::vector<std::string> args;
    } cases[] = {
        {"\"my prog\" -x", {"my prog", "-x"}},
        {"a  b", {"a", "", "b"}},
        {"-name=\"a b\"", {"-name=\"a b"}},
        {"", {}},
    };
    for (Case const& c : cases) {
        std::vector<std::string> argv;
        XFileSpec::SplitArguments("/bin/prog", c.text, argv);
        std::vector<std::string> expected{"/bin/prog"};
        expected.insert(expected.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(argv, expected) << c.text;
    }
}

// Gives each disk test a scratch folder and helpers that take names relative to it. A name ending
// in "/" makes a folder spec, any other a file spec.
class XFileSpecDisk : public ::testing::Test {
protected:
    // Without a scratch folder m_dir would be just "/", and the tests would create and delete
    // below the system root. A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(m_scratch.Path().empty()); }
    XFileSpec Spec(std::string const& name) const { return XFileSpec((m_dir + name).c_str()); }
    void Put(std::string const& name, std::string const& bytes) const
    {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the next step reads it. The stream does not create folders: the one named has to
        // exist already.
        std::ofstream(m_dir + name, std::ios::binary) << bytes;
    }
    std::string Get(std::string const& name) const
    {
        return XTestReadFile(m_dir + name);
    }
    // Must stay declared before m_dir, whose initializer reads its path; members are initialized
    // in order of declaration.
    XTestFolder m_scratch{"xfilespec_test_"};
    std::string const m_dir = m_scratch.Path() + "/";
};

TEST_F(XFileSpecDisk, CreateMakesFoldersRecursivelyButNotAFilesFolder)
{
    // Create calls itself on the parent until it reaches a folder that exists, here the scratch
    // folder, and then makes c/, b/ and a/ from the outermost inwards.
    XFileSpec deep = Spec("a/b/c/");
    EXPECT_FALSE(deep.Exists());
    deep.Create();
    EXPECT_TRUE(deep.Exists());
    EXPECT_TRUE(XFileSpec::PathIsFolder(deep.Path()));

    XFileSpec file = Spec("a/b/c/f.txt");
    file.Create();
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.FileSize(), 0u);
    EXPECT_FALSE(Spec("a/b/c/f.txt/").Exists());  // a file is no folder

    // For a file the missing parent is an error raised before anything is made, so "none/" must
    // not appear either.
    XFileSpec orphan = Spec("none/f.txt");
    EXPECT_THROW(orphan.Create(), XException);
    EXPECT_FALSE(Spec("none/").Exists());
}

TEST_F(XFileSpecDisk, SizesCountsAndEmptiness)
{
    XFileSpec folder = Spec("f/");
    EXPECT_TRUE(folder.IsEmptyFolder());  // missing counts as empty
    folder.Create();
    EXPECT_TRUE(folder.IsEmptyFolder());
    Put("f/a.QDE", "12345");
    Put("f/b.txt", "123");
    Spec("f/sub/").Create();
    Put("f/sub/c.qde", "1234567");
    EXPECT_FALSE(folder.IsEmptyFolder());
    EXPECT_FALSE(Spec("f/a.QDE").IsEmptyFolder());

    // "*.*" also has to match "sub", which has no dot; otherwise c.qde would not be reached and
    // the count would be 2.
    EXPECT_EQ(folder.FolderFileCount(true, "*.*"), 3u);
    EXPECT_EQ(folder.FolderFileCount(false, "*.*"), 2u);
    EXPECT_EQ(folder.FolderFileCount(true, "*.QDE"), 1u);  // the mask skips sub-folders
    uint32_t low = 0, high = 0;
    folder.FolderSize(low, high, true, nullptr, nullptr);
    // 5 + 3 + 7 bytes, the last from the sub-folder.
    EXPECT_EQ(low, 15u);
    EXPECT_EQ(high, 0u);
    // low still holds 15 from the call above; a missing folder must reset it, not leave it alone.
    Spec("missing/").FolderSize(low, high, true, nullptr, nullptr);
    EXPECT_EQ(low, 0u);

    EXPECT_EQ(Spec("nothing.bin").FileSize(), 0u);
    Put("sparse.bin", "");
    // 0x100000005 is 4 GiB + 5 bytes, which splits into high = 1 and low = 5. Growing an empty
    // file this way need not write those bytes to disk. The one-value FileSize cannot hold the
    // size and returns its largest value instead of the misleading low part.
    fs::resize_file(m_dir + "sparse.bin", 0x100000005ull);
    Spec("sparse.bin").FileSize(low, high);
    EXPECT_EQ(low, 5u);
    EXPECT_EQ(high, 1u);
    EXPECT_EQ(Spec("sparse.bin").FileSize(), 0xFFFFFFFFu);
}

// The display hooks do nothing; the position the tests read is kept by IProgress itself as the
// operations report their steps.
class CountingProgress : public IProgress {
public:
    CountingProgress() : IProgress(nullptr) {}
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

TEST_F(XFileSpecDisk, DeleteFolderFilesRemovesSubFoldersButNotLinkTargets)
{
    Spec("outside/").Create();
    Put("outside/keep.txt", "keep");
    Spec("f/sub/").Create();
    Put("f/a.txt", "a");
    Put("f/sub/b.txt", "b");
    fs::create_directory_symlink(m_dir + "outside", m_dir + "f/linkdir");
    fs::create_symlink(m_dir + "outside/keep.txt", m_dir + "f/linkfile");
    // The target is never created, so a lookup that follows links would call this entry missing
    // and leave it behind.
    fs::create_symlink(m_dir + "gone", m_dir + "f/dangling");

    CountingProgress progress;
    Spec("f/").DeleteFolderFiles(&progress, "*.*");
    EXPECT_EQ(progress.CurrentPosition(), 5u);
    EXPECT_TRUE(Spec("f/").IsEmptyFolder());
    EXPECT_EQ(Get("outside/keep.txt"), "keep");

    // Deleting a whole tree through a link also leaves the target alone.
    Spec("g/").Create();
    fs::create_directory_symlink(m_dir + "outside", m_dir + "g/link");
    Spec("g/").Delete();
    EXPECT_FALSE(Spec("g/").Exists());
    Spec("h/").Create();
    fs::create_directory_symlink(m_dir + "outside", m_dir + "h/link");
    // POSIX lookups follow a link when the path ends in "/", so this form of the name could easily
    // reach the target folder instead.
    Spec("h/link/").Delete();  // the spec names the link
    EXPECT_EQ(Get("outside/keep.txt"), "keep");
    // symlink_status looks at the link itself. A plain exists would follow it and also report
    // false if the target had been deleted and the link left.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_dir + "h/link")));
}

TEST_F(XFileSpecDisk, CopyMoveRenameAndFolderCopy)
{
    Put("src.txt", "source");
    Spec("dst/").Create();
    Put("dst/src.txt", "old");
    // CopyTo takes only the folder from its destination and keeps the source's file name; an
    // existing file there is replaced.
    Spec("src.txt").CopyTo(Spec("dst/src.txt"));
    EXPECT_EQ(Get("dst/src.txt"), "source");
    EXPECT_THROW(Spec("absent.txt").CopyTo(Spec("dst/absent.txt")), XException);

    XFileSpec moving = Spec("src.txt");
    Spec("moved/").Create();
    moving.MoveToFolder(Spec("moved/"));
    // The move copies, deletes the source and then points the spec at the new place, so the same
    // object can be used for the steps below.
    EXPECT_STREQ(moving.Path(), (m_dir + "moved/src.txt").c_str());
    EXPECT_FALSE(Spec("src.txt").Exists());
    EXPECT_EQ(Get("moved/src.txt"), "source");

    moving.MoveToFolder(Spec("moved/"));  // into its own folder: nothing to do
    EXPECT_EQ(Get("moved/src.txt"), "source");

    moving.Rename("renamed.txt");
    EXPECT_STREQ(moving.FileName(), "renamed.txt");
    EXPECT_EQ(Get("moved/renamed.txt"), "source");
    Put("moved/taken.txt", "taken");
    EXPECT_THROW(moving.Rename("taken.txt"), XException);  // never replaces another file
    EXPECT_EQ(Get("moved/taken.txt"), "taken");
    // The spec takes the new name only after the rename on disk has succeeded, so it still names
    // the real file.
    EXPECT_STREQ(moving.FileName(), "renamed.txt");

    Spec("tree/sub/deeper/").Create();
    Put("tree/a.qde", "a");
    Put("tree/sub/b.txt", "b");
    Put("tree/sub/deeper/c.txt", "c");
    Spec("outside/").Create();
    Put("outside/secret.txt", "s");
    fs::create_directory_symlink(m_dir + "outside", m_dir + "tree/link");
    Spec("copy/").Create();
    CountingProgress progress;
    Spec("tree/").FolderCopy(Spec("copy/"), true, "*.*", &progress, true);
    EXPECT_EQ(Get("copy/a.qde"), "a");
    EXPECT_EQ(Get("copy/sub/b.txt"), "b");
    EXPECT_EQ(Get("copy/sub/deeper/c.txt"), "c");
    EXPECT_TRUE(fs::is_symlink(m_dir + "copy/link"));  // copied as a link, not followed
    // Three files and the link. Sub-folders are entered but do not count as a step.
    EXPECT_EQ(progress.CurrentPosition(), 4u);

    Spec("masked/").Create();
    // The mask ignores case, so a.qde matches. It also applies to folder names: "sub" does not
    // match and is neither entered nor created.
    Spec("tree/").FolderCopy(Spec("masked/"), true, "*.QDE", nullptr, false);
    EXPECT_EQ(Spec("masked/").FolderFileCount(true, nullptr), 1u);
}

TEST_F(XFileSpecDisk, ModifiedIsALocalSecondsStampSince1904)
{
    Put("m.txt", "x");
    struct tm when = {};
    when.tm_year = 2010 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 6;
    when.tm_hour = 14;
    when.tm_min = 50;
    when.tm_sec = 7;
    // Lets mktime work out whether daylight saving time applies on that date.
    when.tm_isdst = -1;
    time_t t = mktime(&when);
    // The file clock's starting point need not be that of time_t, so the time is set as an offset
    // from now, negative for a date in the past.
    fs::last_write_time(m_dir + "m.txt",
                        fs::file_time_type::clock::now() +
                            std::chrono::seconds(t - time(nullptr)));
    XDateTime stamp = Spec("m.txt").Modified();
    // 2010-12-06 14:50:07 local: 39,056 days after 1904-01-01.
    uint32_t expected = 39056u * 86400u + 14 * 3600 + 50 * 60 + 7;
    // The sum is 3,374,491,807, too large for a signed 32-bit integer but within uint32_t. One
    // second of tolerance covers the two clocks being read at slightly different moments.
    EXPECT_NEAR(static_cast<double>(stamp.Date().Raw()), expected, 1.0);
    EXPECT_EQ(stamp.Time().Raw(), 0u);
    EXPECT_TRUE(Spec("absent.txt").Modified().IsNull());
}

TEST_F(XFileSpecDisk, Utf16MarkAndLock)
{
    // The explicit length keeps the final zero byte; built from the literal alone, the string
    // would end before it.
    Put("u16.txt", std::string("\xFF\xFEh\0", 4));
    // A single byte is too short for the two-byte mark, even though it equals its first half.
    Put("one.txt", "\xFF");
    Put("plain.txt", "plain");
    EXPECT_TRUE(Spec("u16.txt").IsUTF16());
    EXPECT_FALSE(Spec("one.txt").IsUTF16());
    EXPECT_FALSE(Spec("plain.txt").IsUTF16());
    EXPECT_FALSE(Spec("absent.txt").IsUTF16());
    EXPECT_FALSE(Spec("plain.txt").Locked());
    // Locked treats a failed query as not locked, and for a folder it answers false without asking
    // the system.
    EXPECT_FALSE(Spec("absent.txt").Locked());
    EXPECT_FALSE(XFileSpec(m_dir.c_str()).Locked());
}

TEST_F(XFileSpecDisk, SpecialFoldersFollowTheUserDirectorySettings)
{
    std::string home = m_dir + "home";
    fs::create_directories(home + "/.config");
    std::ofstream(home + "/.config/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    char const* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    std::vector<std::pair<std::string, bool>> saved;
    // The values are copied because setenv may invalidate the pointer getenv returned. The flag
    // tells a variable that was unset from one that was empty.
    for (char const* n : names) {
        char const* v = getenv(n);
        saved.emplace_back(v != nullptr ? v : "", v != nullptr);
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    // The XDG rules accept only absolute paths here, so this value must be passed over for the
    // default below HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);

    XFileSpec s;
    s.DesktopPath();
    EXPECT_EQ(std::string(s.Path()), home + "/Schreibtisch/");
    // The folder was not there before: MacToSpecialFolder creates what it resolves.
    EXPECT_TRUE(s.Exists());
    s.PrefsPath();
    EXPECT_EQ(std::string(s.Path()), home + "/.config/");
    // The special folder is created before the sub-folder name is appended, so only the path is
    // checked here.
    s.AppDataPath("Quorvel Daruvaz");
    EXPECT_EQ(std::string(s.Path()), home + "/.local/share/Quorvel Daruvaz/");
    // The settings file has no entry for documents, so the default name is expected.
    s.MacToSpecialFolder(XFileSpec::kUserDomain, XFileSpec::kDocumentsFolderType);
    EXPECT_EQ(std::string(s.Path()), home + "/Documents/");
    EXPECT_THROW(s.MacToSpecialFolder(XFileSpec::kUserDomain, 0x78787878), XException);

    // The checks above are EXPECTs, so a failed one still reaches this loop and the environment is
    // restored for later tests.
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].second)
            setenv(names[i], saved[i].first.c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST_F(XFileSpecDisk, AppPathIsTheFolderOfTheRunningProgram)
{
    XFileSpec app;
    app.AppName();
    EXPECT_TRUE(app.Exists());
    EXPECT_NE(app.FileName(), nullptr);
    XFileSpec folder;
    folder.AppPath();
    EXPECT_TRUE(folder.IsFolder());
    // The program's location is not known in advance, so the two results are checked against each
    // other.
    EXPECT_TRUE(app.HasRootFolder(folder));
}

// Supplies a fixed mount table in the system's own text format. Spaces separate the fields there,
// so the one in the mount point is written as the octal escape \040 and has to be decoded before
// paths can match.
class FakeMounts : public XMountSource {
public:
    std::string Table() const override
    {
        return "/dev/sda1 / ext4 rw 0 0\n"
               "/dev/sdb1 /media/user/CARD\\040ONE vfat rw 0 0\n";
    }
    int Stat(std::string const&, XMountStats&) const override { return ENOSYS; }
};

TEST(XFileSpecVolume, TheVolumeIsTheMountPointHoldingThePath)
{
    FakeMounts mounts;
    XMountsSetSource(&mounts);
    EXPECT_STREQ(XFileSpec("/media/user/CARD ONE/DB/x.tbl").VolumeSpec().Path(), "/media/user/CARD ONE/");
    // The mount point is a prefix of this text but not a folder above it; comparing characters
    // alone would pick the wrong volume.
    EXPECT_STREQ(XFileSpec("/media/user/CARD ONEx/y").VolumeSpec().Path(), "/");
    EXPECT_STREQ(XFileSpec("/home/u/x.txt").VolumeSpec().Path(), "/");

    XFileSpec moved("/media/user/CARD ONE/DB/x.tbl");
    // The volume root "/media/user/CARD ONE/" is cut off, and the remaining "DB/x.tbl" is appended
    // to the new root.
    moved.ChangeVolume(XFileSpec("/media/other/"));
    EXPECT_STREQ(moved.Path(), "/media/other/DB/x.tbl");
    // The source is a local object, so it must be taken out before it is destroyed.
    XMountsSetSource(nullptr);
}

TEST_F(XFileSpecDisk, RunPassesArgumentsWithoutAShell)
{
    // The space in the script's own name checks that the program path is passed whole and is not
    // split like the arguments.
    std::string script = m_dir + "show args";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.out\"\n";
    fs::permissions(script, fs::perms::owner_all);
    // The second argument would create a file if a shell ever read it. It contains no space, so it
    // has to arrive as one literal argument.
    XFileSpec(script.c_str()).Run("\"my prog\" -x;touch${IFS}pwned");
    std::string out;
    // Run does not wait for the process, so the output is polled for, up to 200 times 10 ms, about
    // two seconds.
    for (int i = 0; i < 200 && out.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        out = Get("show args.out");
    }
    EXPECT_EQ(out, "[my prog][-x;touch${IFS}pwned]");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(Message([&] { Spec("absent").Run("x"); }), "Error launching application. " + m_dir + "absent");
}

}  // namespace
