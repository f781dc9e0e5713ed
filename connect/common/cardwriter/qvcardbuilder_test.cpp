/*
 * Runs QVCardBuilder::Build against a temporary installation and card folder and checks the files
 * it leaves. The shared fixture supplies the folders, the mounted card and the captured log; the
 * fixture here adds four TempDB tables and the device list that Build fills. A test arranges local
 * and card files first, then builds, then compares the card, the log and the progress bars. The
 * cases cover a full update, program files that are absent, folders standing where files belong,
 * and the rescue of the card's device file before it is deleted.
 */
#include "qvcardbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "qvcardbuildertestsupport.h"
#include "qvdeviceinfo.h"
#include "xexception.h"
#include "xvector.h"

namespace {

namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted to give a stable list. Names
// of subfolders are included.
std::vector<std::string> Listing(std::string const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Adds a small TempDB to the common set-up and owns the device records that Build loads, which the
// destructor frees through DeleteAll.
class CardBuildTest : public QVCardBuilderTest {
protected:
    // The base set-up must run first: it fixes the application-data folder on which AppData builds
    // its paths. Two of the four tables lie in the subfolder S1, so the job size in the layout
    // test also depends on a recursive count.
    void SetUp() override
    {
        QVCardBuilderTest::SetUp();
        for (char const* file : {"INFO.TBL", "SCHL.TBL", "S1/STUD.TBL", "S1/STAF.TBL"})
            Put(AppData(std::string("TempDB/") + file), std::string("table ") + file);
    }
    ~CardBuildTest() override { QVDeviceInfo::DeleteAll(m_devices); }

    // The 76 is the share of the total bar given to this build; the tests expect the total to
    // stand at exactly 76 when it returns.
    void Build() { m_builder.Build(&m_progress, 76, CardSpec(), m_devices); }

    XVector m_devices{5, QVDeviceInfo::CompareGUID};
};

}  // namespace

// A contents folder is itself the root, while other program folders yield their parent:
// "/opt/app/bin/" gives "/opt/app/". The last case shows that a missing final slash does not
// change the result.
TEST(CardBuilderPaths, LocalRootIsContentsOrTheProgramFoldersParent)
{
    struct Case {
        char const* program;
        char const* root;
    } const cases[] = {
        {"/opt/app/contents/", "/opt/app/contents/"},
        {"/opt/app/Contents/MacOS/", "/opt/app/Contents/"},
        {"/opt/app/bin/", "/opt/app/"},
        {"/opt/app/bin", "/opt/app/"},
    };
    for (auto const& c : cases)
        EXPECT_STREQ(c.root, QVCardBuilder::LocalRootOf(XFileSpec(c.program)).Path()) << c.program;
}

TEST_F(CardBuildTest, WritesTheWholeLayout)
{
    // Everything must be in place before Build, including leftovers on the card: a shortcut, a
    // marker file and two database files that the update has to deal with.
    InstallPrograms();
    Put(Local("Shortcuts/Go.lnk"), "go");
    Put(Local("Shortcuts/Quorvel BB Storm.jad"), "obsolete");
    // The folder entry "a/" comes after a file inside it, so unpacking must accept a folder that
    // already exists.
    MakeZip(Local("BlackBerry/quorvel.zip"), {{"a/b/c.txt", "unpacked"}, {"a/", ""}});
    Put(Card("Quorvel BB Storm.jad"), "old shortcut");
    Put(Card("Help/.nomedia"), "");
    Put(Card("PALM/Programs/Quorvel/DB/QuorvelDB.old"), "old 1");
    Put(Card("PALM/Programs/Quorvel/DB/PF-9"), "old 2");

    Build();

    // The two old database files count although they are gone at the end, so the size has to be
    // taken before they are deleted.
    EXPECT_EQ(53u, m_progress.job.size);  // 3 x 4 TempDB files + 2 old files + 35 + 4 to pack
    EXPECT_EQ(76u, m_progress.total.CurrentPosition());
    // Pairs each installed file with its place on the card. Autorun.exe goes directly into 2577,
    // the two other programs there into its Install folder.
    struct Place {
        char const* local;
        char const* card;
    } const places[] = {
        {"PRC/Vismora.prc", "PALM/Launcher/Vismora.prc"},
        {"PRC/Quorvel.prc", "PALM/Launcher/Quorvel.prc"},
        {"PRC/Start.prc", "PALM/Start.prc"},
        {"PRC/JpegLib.prc", "PALM/Programs/Quorvel/Libs/JpegLib.prc"},
        {"PRC/pnoJpegLib.prc", "PALM/Programs/Quorvel/Libs/pnoJpegLib.prc"},
        {"PRC/AESLib.prc", "PALM/Programs/Quorvel/Libs/AESLib.prc"},
        {"2577/Mirrel.exe", "2577/Install/Mirrel.exe"},
        {"2577/Quorvel.exe", "2577/Install/Quorvel.exe"},
        {"2577/Autorun.exe", "2577/Autorun.exe"},
        {"Help/Quorvel.htm", "Help/Quorvel.htm"},
    };
    // InstallPrograms gives each file its own name as content, so a file copied to the wrong place
    // shows up as a difference.
    for (auto const& p : places)
        EXPECT_EQ(XTestReadFile(Local(p.local)), XTestReadFile(Card(p.card))) << p.card;
    for (char const* folder : {"2577", "Help", "BlackBerry", "PALM"})
        EXPECT_TRUE(IsFile(Card(folder) + "/.nomedia")) << folder;
    EXPECT_EQ("unpacked", XTestReadFile(Card("BlackBerry/Quorvel/a/b/c.txt")));
    EXPECT_EQ("go", XTestReadFile(Card("Go.lnk")));
    EXPECT_FALSE(Exists(Card("Quorvel BB Storm.jad")));
    // The new dataset must be present and the earlier files gone; other names in the folder are
    // not checked.
    std::vector<std::string> const db = Listing(Card("PALM/Programs/Quorvel/DB"));
    for (char const* name : {"FILE.TBL", "PF-1", "manifest.xml", "qvmanifest.xml"})
        EXPECT_NE(db.end(), std::find(db.begin(), db.end(), name)) << name;
    for (char const* name : {"QuorvelDB.old", "PF-9"})
        EXPECT_EQ(db.end(), std::find(db.begin(), db.end(), name)) << name;
    EXPECT_TRUE(m_log.Has("4 Finished file copy."));
}

// An absent local program file is logged and passed over, and a copy already on the card survives.
TEST_F(CardBuildTest, SkipsProgramFilesThatAreNotInstalled)
{
    InstallPrograms();
    fs::remove_all(Local("PRC"));
    fs::remove(Local("Help/Quorvel.htm"));
    Put(Card("Help/Quorvel.htm"), "help of an earlier update");
    Put(Card("PALM/Programs/Quorvel/Libs/AESLib.prc"), "earlier library");

    Build();

    int skipped = 0;
    // rfind with position 0 matches only at the start of the line, so this counts the lines that
    // begin with the message and a path in the local installation.
    for (auto const& line : m_log.lines)
        skipped += line.rfind("4 Program file not installed, skipped: " + Local(""), 0) == 0;
    // Six files vanished with the PRC folder and one from Help, which makes seven.
    EXPECT_EQ(7, skipped);
    EXPECT_TRUE(m_log.Has("4 Program file not installed, skipped: " + Local("Help/Quorvel.htm")));
    EXPECT_EQ("help of an earlier update", XTestReadFile(Card("Help/Quorvel.htm")));
    EXPECT_EQ("earlier library", XTestReadFile(Card("PALM/Programs/Quorvel/Libs/AESLib.prc")));
    EXPECT_EQ(XTestReadFile(Local("2577/Mirrel.exe")), XTestReadFile(Card("2577/Install/Mirrel.exe")));
    // Skipped files must not leave the total bar short of its share.
    EXPECT_EQ(76u, m_progress.total.CurrentPosition());
}

// A folder that has the name of a program file on the card makes the copy fail instead of being
// replaced, and its contents stay.
TEST_F(CardBuildTest, AFolderInTheWayFailsTheCopyAndStays)
{
    InstallPrograms();
    Put(Card("Help/Quorvel.htm/inside.txt"), "kept");
    // FAIL only runs if Build returns normally; the expected path goes through the handler, which
    // checks the code and the whole text with both paths.
    try {
        Build();
        FAIL() << "no exception";
    } catch (XException const& e) {
        EXPECT_EQ(0, e.Code());
        EXPECT_EQ("Could not copy one or more files to card.  Please free up some space on the card or use a larger "
                  "card.  Error message: Error copying " +
                      Local("Help/Quorvel.htm") + " to " + Card("Help/Quorvel.htm"),
                  std::string(e.what()));
    }
    EXPECT_EQ("kept", XTestReadFile(Card("Help/Quorvel.htm/inside.txt")));
}

// The names that Build deletes as files are occupied by folders here. Deletion has to leave those
// folders and their contents alone, and the build has to go on.
TEST_F(CardBuildTest, DeletesOfNamedFilesNeverRemoveAFolder)
{
    InstallPrograms();
    Put(Local("Shortcuts/Quorvel BlackBerry.jad"), "obsolete");
    Put(Card("Quorvel BB Storm.jad/inside"), "kept");
    Put(Card("Quorvel BlackBerry.jad/inside"), "kept");
    Put(Card("2577/Quorvel.exe/inside"), "kept");
    Build();
    for (char const* file : {"Quorvel BB Storm.jad/inside", "Quorvel BlackBerry.jad/inside", "2577/Quorvel.exe/inside"})
        EXPECT_EQ("kept", XTestReadFile(Card(file))) << file;

    // A shortcut named like a card folder fails the copy and leaves the folder.
    Put(Local("Shortcuts/PALM"), "not a folder");
    // This second build runs on the card the first one filled, so PALM is a real folder with a
    // database in it.
    try {
        Build();
        FAIL() << "no exception";
    } catch (XException const& e) {
        // Only the part naming the two paths is searched for, as the general advice around it is
        // checked in the test above.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Error copying " + Local("Shortcuts/PALM") + " to " +
                                                                Card("PALM")))
            << e.what();
    }
    EXPECT_TRUE(IsFile(Card("PALM/Programs/Quorvel/DB/FILE.TBL")));
}

// Build reads the device records into the caller's list and saves them in application data, and
// only then may the card's file disappear.
TEST_F(CardBuildTest, KeepsTheDeviceRecordsBeforeDeletingTheCardsFile)
{
    InstallPrograms();
    {
        // This list serves only to write the card's file. Its records are freed before Build loads
        // its own copies into m_devices.
        XVector list(5, QVDeviceInfo::CompareGUID);
        list.Add(new QVDeviceInfo(XString("CE 5"), XString("Pocket"), XString("guid-1")));
        list.Add(new QVDeviceInfo(XString("CE 6"), XString("Phone"), XString("guid-2")));
        fs::create_directories(Card("PALM"));
        QVDeviceInfo::SaveToFile(list, XFileSpec(Card("PALM/DeviceInfo.xml").c_str()));
        QVDeviceInfo::DeleteAll(list);
    }
    Build();
    EXPECT_FALSE(Exists(Card("PALM/DeviceInfo.xml")));
    EXPECT_EQ(2u, m_devices.Count());
    XVector saved(5, QVDeviceInfo::CompareGUID);
    // With no earlier saves the number is 1. Loading the saved file proves that it holds both
    // records, not just that it exists.
    QVDeviceInfo::LoadFromFile(saved, XFileSpec(AppData("DeviceInfo/DeviceInfo_1.xml").c_str()));
    EXPECT_EQ(2u, saved.Count());
    QVDeviceInfo::DeleteAll(saved);
    EXPECT_FALSE(m_log.Has("8 Could not read device information file, saved as " +
                           AppData("DeviceInfo/DeviceInfo_1.xml")));
}

// A device file with foreign content yields no records, yet its bytes must be kept before it
// leaves the card.
TEST_F(CardBuildTest, SavesAnUnreadableDeviceFileUnchanged)
{
    InstallPrograms();
    std::string const other = "<Other>\r\n<Device GUID=\"x\"/>\r\n</Other>\r\n";
    // Number 1 is taken, so the save has to move on to DeviceInfo_2.xml and leave the earlier file
    // as it was.
    Put(AppData("DeviceInfo/DeviceInfo_1.xml"), "an earlier device file");
    Put(Card("PALM/DeviceInfo.xml"), other);
    Build();
    EXPECT_FALSE(Exists(Card("PALM/DeviceInfo.xml")));
    EXPECT_EQ(0u, m_devices.Count());
    // The comparison covers the raw bytes, line ends included, so a file that was parsed and
    // written again would not pass unless identical.
    EXPECT_EQ(other, XTestReadFile(AppData("DeviceInfo/DeviceInfo_2.xml")));
    EXPECT_EQ("an earlier device file", XTestReadFile(AppData("DeviceInfo/DeviceInfo_1.xml")));
    EXPECT_TRUE(m_log.Has("8 Could not read device information file, saved as " +
                          AppData("DeviceInfo/DeviceInfo_2.xml")));
}

// If the device file cannot be saved, Build throws and the card keeps the only copy.
TEST_F(CardBuildTest, AFailedSaveOfTheDeviceFileKeepsIt)
{
    InstallPrograms();
    Put(Card("PALM/DeviceInfo.xml"), "<Other/>\r\n");
    // A plain file now occupies the folder's path, so nothing can be created below it.
    fs::remove_all(AppData("DeviceInfo"));
    Put(AppData("DeviceInfo"), "a file where the folder belongs");
    EXPECT_THROW(Build(), XException);
    EXPECT_TRUE(IsFile(Card("PALM/DeviceInfo.xml")));
    // The device file is handled before the dataset is written, so the failure stops the update
    // with no new database on the card.
    EXPECT_FALSE(Exists(Card("PALM/Programs/Quorvel/DB/FILE.TBL")));
}
