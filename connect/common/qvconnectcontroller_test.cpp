/*
 * Runs QVConnectController's loading, saving, rebuild marker, database reset, digest and summary
 * code on real files and checks the files, lists and printed log lines that result. The fixture
 * points the environment and the program folder into a temporary folder before it makes a
 * controller, so the paths the controller works with lie there. Schools, Users, SISes, Prefs,
 * LocalDB and AppLog are static, so tests fill and read them through the class name, while the
 * controller object does the loading and saving. Setting the data folder redirects later calls, so
 * tests that need both places do their application-data part first.
 */
#include "qvconnectcontroller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "md5.h"
#include "qprocesslog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectappinfo.h"
#include "qvdbinfo.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvldbdatabase.h"
#include "qvschoolconf.h"
#include "qvsis.h"
#include "qvuser.h"
#include "qvvendor.h"
#include "xappinfo.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xfile.h"
#include "xtestfolder.h"

namespace {

namespace fs = std::filesystem;

// A controller whose home, application-data and program folders lie in a
// fresh temporary folder.
class ControllerTest : public ::testing::Test {
protected:
    // The order matters. The old variables are saved before they are overwritten, the variables
    // and the program folder are set before the controller is constructed, and the
    // application-data path is read only afterwards, so that m_appData names the folder this
    // controller uses.
    void SetUp() override
    {
        for (char const* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            char const* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty text, because
            // TearDown has to undo the two differently. The value is copied into a string since a
            // later setenv may invalidate the pointer from getenv.
            m_savedEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        fs::create_directories(m_root.File("home"));
        fs::create_directories(m_root.File("data"));
        fs::create_directories(m_root.File("prog"));
        fs::create_directories(m_root.File("in"));
        setenv("HOME", m_root.File("home").c_str(), 1);
        setenv("XDG_DATA_HOME", m_root.File("data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_root.File("home/.config").c_str(), 1);
        QVConnectAppInfo::ProgramFolder(XFileSpec((m_root.File("prog") + "/").c_str()));
        m_controller.reset(new QVConnectController);
        m_appData = XAppInfo::s_appDataFolder.Path();
    }
    // The controller goes first, while the environment and the program folder still point into the
    // temporary folder. Restoring them earlier would let its destructor run against the real ones.
    void TearDown() override
    {
        m_controller.reset();
        QVConnectAppInfo::ProgramFolder(XFileSpec());
        for (auto const& [name, value] : m_savedEnv) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // The -i folder.
    void UseDataFolder() { m_controller->DataFolder(XFileSpec((m_root.File("in") + "/").c_str())); }
    // The path is given whether or not UseDataFolder was called, so a test can put files in place
    // before or after the switch.
    std::string InFile(char const* name) const { return m_root.File("in") + "/" + name; }
    std::string AppFile(char const* name) const { return m_appData + name; }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the next line reads it. Binary mode keeps "\r\n" in the given bytes unchanged, and an
    // existing file is replaced.
    static void Put(std::string const& path, std::string const& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The caller owns the result: it goes into a unique_ptr, into WriteSchools, which deletes it,
    // or into the static Schools list.
    static QVSchoolConf* NewSchool(char const* name, char const* serial)
    {
        QVSchoolConf* school = new QVSchoolConf;
        school->SetSiteName(XString(name));
        school->SetSerial(XString(serial));
        return school;
    }
    // The list hands out untyped pointers, so the cast relies on Schools holding nothing but
    // QVSchoolConf objects. Tests check Count() before they use an index.
    static QVSchoolConf* School(uint32_t i) { return static_cast<QVSchoolConf*>(QVConnectController::Schools.Get(i)); }
    // Takes over the given schools and deletes them once they are written, so a caller must not
    // use its pointers afterwards.
    static void WriteSchools(std::string const& path, std::initializer_list<QVSchoolConf*> schools)
    {
        XVector list(5);
        for (QVSchoolConf* school : schools)
            list.Append(school);
        QVSchoolConf::SaveToFile(list, XFileSpec(path.c_str()));
        QVSchoolConf::DeleteAll(list);
    }

    // Declared first, hence destroyed last, so it outlives a controller whose files lie in it.
    XTestFolder m_root{"qvcontroller"};
    // The names are string literals, so keeping bare pointers to them is enough.
    std::vector<std::pair<char const*, std::optional<std::string>>> m_savedEnv;
    std::unique_ptr<QVConnectController> m_controller;
    std::string m_appData;  // ends with "/"
};

// Builds the text from pointer and length, so a zero byte inside would be compared too instead of
// ending the text early.
std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

}  // namespace

// One school with serial 0042 is used throughout, so the marker is always called 0042.rebuild and
// only the folder it is looked up in changes.
TEST_F(ControllerTest, RebuildMarkersLieBesideTheSchoolsFileInUse)
{
    std::unique_ptr<QVSchoolConf> school(NewSchool("North", "0042"));
    QVConnectController::PutForceRebuild(*school, true);
    // Setting a marker twice must leave "rebuild" once in the file, not appended to the first
    // text.
    QVConnectController::PutForceRebuild(*school, true);
    EXPECT_EQ("rebuild", XTestReadFile(AppFile("0042.rebuild")));
    EXPECT_TRUE(QVConnectController::GetForceRebuild(*school));

    // A -i folder holding only the users file: markers stay in app data.
    UseDataFolder();
    Put(InFile("QVUsers.xml"), "");
    EXPECT_TRUE(QVConnectController::GetForceRebuild(*school));
    QVConnectController::PutForceRebuild(*school, false);
    EXPECT_FALSE(fs::exists(AppFile("0042.rebuild")));
    QVConnectController::PutForceRebuild(*school, false);  // no marker: nothing to do

    // A -i folder holding "QVConfig.xml": markers go there.
    Put(InFile("QVConfig.xml"), "");
    XVector schools(5);
    // The list only borrows the school, which the unique_ptr still deletes at the end of the test.
    schools.Append(school.get());
    // Both folders are without a marker here, as the one in application data was removed above.
    // The next call therefore has to create a new one, and the checks show where.
    EXPECT_FALSE(QVConnectController::AtLeaseOneForceRebuild(schools));
    QVConnectController::PutForceRebuildAll(schools, true);
    EXPECT_EQ("rebuild", XTestReadFile(InFile("0042.rebuild")));
    EXPECT_TRUE(QVConnectController::AtLeaseOneForceRebuild(schools));
    EXPECT_FALSE(fs::exists(AppFile("0042.rebuild")));

    // An ID that would name another file is refused.
    for (char const* bad : {"..", "a/b"}) {
        std::unique_ptr<QVSchoolConf> other(NewSchool("Bad", "x"));
        // The serial is assigned directly instead of through SetSerial, so the refusal seen below
        // is the one made by PutForceRebuild.
        other->Serial = bad;
        try {
            QVConnectController::PutForceRebuild(*other, true);
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // other bad ID is still tried.
            ADD_FAILURE() << bad;
        } catch (XException const& e) {
            EXPECT_EQ("Invalid school ID: " + std::string(bad), e.what());
        }
    }
}

TEST_F(ControllerTest, PreferencesOfTheDataFolderSetTheLogLevel)
{
    QVConnectPrefs prefs;
    prefs.LogLevel = 4;
    prefs.CardID = 31;
    UseDataFolder();
    prefs.SaveToFile(XFileSpec(InFile("QVPrefs.xml").c_str()));
    m_controller->LoadPrefs();
    // Both values differ from what the test would see if the file were ignored, provided the
    // defaults are neither 31 nor 4.
    EXPECT_EQ(31u, QVConnectController::Prefs.CardID);
    EXPECT_EQ(4, QVConnectController::AppLog->WriteLevel());

    Put(m_root.File("prog/debug.txt"), "");  // a marker beside the program wins
    m_controller->LoadPrefs();
    // The preferences file still says 4, so the 2 can only come from the marker. Its content plays
    // no part, since the file is empty.
    EXPECT_EQ(2, QVConnectController::AppLog->WriteLevel());
    // Prefs is static and would otherwise carry card ID 31 into the tests that follow.
    QVConnectController::Prefs = QVConnectPrefs();
}

TEST_F(ControllerTest, DefaultUserTakesTheCardPreferencesFile)
{
    // Only the card preferences file exists at first. The user made in the absence of a users file
    // has to pick up its card ID, 77.
    QVCardUpdatePrefs prefs;
    prefs.CardID = 77;
    prefs.SaveToFile(XFileSpec(AppFile("QVCardPrefs.xml").c_str()));
    m_controller->LoadUsers();
    ASSERT_EQ(1u, QVConnectController::Users.Count());
    QVUser const* user = static_cast<QVUser*>(QVConnectController::Users.Get(0));
    EXPECT_EQ("_default_", S(user->ID));
    EXPECT_EQ("Default User", S(user->Name));
    EXPECT_EQ(0u, user->Password.Length());
    EXPECT_EQ(77u, user->CardPrefs.CardID);
    EXPECT_FALSE(fs::exists(AppFile("QVUsers.xml")));  // not saved

    // Users of the -i folder; the same ID twice keeps the first, so no
    // default user is made.
    UseDataFolder();
    Put(InFile("QVUsers.xml"), "<QVUserFile>\r\n<QVUser ID=\"7\" Name=\"A\">\r\n</QVUser>\r\n"
                               "<QVUser ID=\"7\" Name=\"B\">\r\n</QVUser>\r\n</QVUserFile>\r\n");
    m_controller->LoadUsers();
    // A count of 1 also shows that loading replaces the list: with the default user of the first
    // load still in it there would be two.
    ASSERT_EQ(1u, QVConnectController::Users.Count());
    EXPECT_EQ("A", S(static_cast<QVUser*>(QVConnectController::Users.Get(0))->Name));
}

TEST_F(ControllerTest, SchoolsWithAnUnusableIDAreLeftOutButSaved)
{
    UseDataFolder();
    QVSchoolConf* bad = NewSchool("Broken", "x");
    // Overwrites the harmless serial "x" after construction, so that the file holds an ID which
    // would lead out of the folder.
    bad->Serial = "../up";
    WriteSchools(InFile("QVConfig.xml"), {NewSchool("Zeta", "2"), bad, NewSchool("Alpha", "1")});

    // The log prints to standard output, so the message about the left-out school is caught there.
    testing::internal::CaptureStdout();
    m_controller->LoadSchools();
    std::string const printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(2u, QVConnectController::Schools.Count());
    EXPECT_EQ("Alpha", S(School(0)->SiteName));  // kept in name order
    EXPECT_EQ("Zeta", S(School(1)->SiteName));
    EXPECT_NE(std::string::npos, printed.find("[Error] School \"Broken\" left out: invalid school ID \"../up\"."))
        << printed;

    m_controller->SaveSchools();
    XVector back(5);
    XVector vendors(5);
    QVSchoolConf::LoadFromFile(back, XFileSpec(InFile("QVConfig.xml").c_str()), vendors);
    // Two schools were in the list but three are written. The one left out has to survive a save,
    // or loading and saving would silently drop it from the user's configuration.
    EXPECT_EQ(3u, back.Count());
    // LoadFromFile fills the lists with objects that the caller has to delete.
    QVSchoolConf::DeleteAll(back);
    QVVendor::DeleteAll(vendors);
}

TEST_F(ControllerTest, SchoolsFileBesideTheProgramIsCopiedIn)
{
    WriteSchools(m_root.File("prog/QVConfig.xml"), {NewSchool("Start", "9")});
    m_controller->LoadSchools();
    ASSERT_EQ(1u, QVConnectController::Schools.Count());
    EXPECT_TRUE(fs::exists(AppFile("QVConfig.xml")));

    // Both copies have to go, since the one beside the program would simply be copied in again.
    fs::remove(m_root.File("prog/QVConfig.xml"));
    fs::remove(AppFile("QVConfig.xml"));
    m_controller->LoadSchools();  // no file anywhere: the list is left alone
    EXPECT_EQ(1u, QVConnectController::Schools.Count());
}

TEST_F(ControllerTest, FailedSavesAreLoggedAsErrors)
{
    UseDataFolder();
    fs::create_directory(InFile("QVConfig.xml"));  // a folder where the file should be written
    fs::create_directory(InFile("QVPrefs.xml"));
    testing::internal::CaptureStdout();
    // Neither save may throw, as an exception would end the test before the output is looked at.
    // The log line is the sign of failure.
    m_controller->SaveSchools();
    m_controller->SavePrefs();
    std::string const printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("[Error] Could not save the schools: ")) << printed;
    EXPECT_NE(std::string::npos, printed.find("[Error] Could not save the preferences: ")) << printed;
}

TEST_F(ControllerTest, SchoolsAreLinkedToTheirSISByExactName)
{
    // The ID is "ALPHA" and the name "Alpha", so the test can tell that linking goes by name and
    // that case counts: "alpha" and "Nobody" both end at the catch-all SIS.
    QVSIS::LoadDefault(QVConnectController::SISes, "ALPHA", "Alpha", "1.0", "", "", "", "", false);
    QVSIS::EnsureOther(QVConnectController::SISes);
    char const* names[] = {"Alpha", "alpha", "Nobody"};
    for (char const* name : names) {
        QVSchoolConf* school = NewSchool(name, name);
        school->SISName = name;
        QVConnectController::Schools.Add(school);
    }
    m_controller->SetSchoolsSIS();
    QVSIS const* other = QVSIS::FindOther(QVConnectController::SISes);
    ASSERT_NE(nullptr, other);
    // Each school is judged by its own SISName and not by its position, so the order in which the
    // list keeps them does not matter.
    for (uint32_t i = 0; i < QVConnectController::Schools.Count(); ++i) {
        QVSchoolConf const* school = School(i);
        if (school->SISName == "Alpha")
            EXPECT_EQ("ALPHA", S(school->SIS->ID));
        else
            EXPECT_EQ(other, school->SIS) << school->SISName.Get();
    }
}

TEST_F(ControllerTest, LocalDatabaseOfAnotherVersionOrWithoutSchoolsTableIsReset)
{
    XFileSpec const folder = QVConnectController::LocalDB->GetFolder();
    std::string const schoolTable = std::string(folder.Path()) + "SCHL.TBL";
    QVConnectController::Schools.Add(NewSchool("One", "1"));
    QVConnectController::Schools.Add(NewSchool("Two", "2"));
    // fs::remove returns false for a missing file instead of throwing, so this works whichever
    // markers exist.
    auto clearMarkers = [this] {
        fs::remove(AppFile("1.rebuild"));
        fs::remove(AppFile("2.rebuild"));
    };

    // A new, empty local database: version 0.0.0.0.
    m_controller->LoadLocalDB();
    // Both loaded schools are marked, because a reset local database has lost the data of every
    // one of them.
    EXPECT_TRUE(fs::exists(AppFile("1.rebuild")));
    EXPECT_TRUE(fs::exists(AppFile("2.rebuild")));
    EXPECT_TRUE(fs::exists(schoolTable));
    EXPECT_EQ(XVersion("1.1.0.1"), QVConnectController::LocalDB->GetPhysicalVersion());

    clearMarkers();
    m_controller->LoadLocalDB();  // current: nothing happens
    EXPECT_FALSE(fs::exists(AppFile("1.rebuild")));

    // The school table is emptied by the reset.
    XDBTable* table = QVConnectController::LocalDB->GetSchoolTable();
    // Creating the school database adds a row to the school table. Deleting the returned object
    // frees only the memory, so the row stays and the count is 1.
    delete QVConnectController::LocalDB->LoadOrNewSchoolDB(XString("1"), XVersion(), XString("One"));
    EXPECT_EQ(1u, table->GetCountEvenClosed());

    QVDBInfo info;
    // The stored information is loaded first, so that saving it back changes nothing but the
    // version.
    ASSERT_TRUE(info.LoadFromDBFolder(nullptr, folder));
    info.PutVersion(XVersion("1.1.0.0"));
    info.SaveToDBFolder(nullptr, folder);
    m_controller->LoadLocalDB();
    EXPECT_TRUE(fs::exists(AppFile("1.rebuild")));
    // The pointer taken before the reset is used again here, so the table object has to survive
    // LoadLocalDB with its rows gone, from 1 to 0.
    EXPECT_EQ(0u, table->GetCountEvenClosed());
    EXPECT_EQ(XVersion("1.1.0.1"), QVConnectController::LocalDB->GetPhysicalVersion());

    clearMarkers();
    // The version is current again after the last reset, so the missing table file is the only
    // reason left for this one.
    fs::remove(schoolTable);
    m_controller->LoadLocalDB();
    EXPECT_TRUE(fs::exists(AppFile("2.rebuild")));
    EXPECT_TRUE(fs::exists(schoolTable));
}

TEST_F(ControllerTest, MD5OfFilesInBlocks)
{
    std::string const path = m_root.File("f");
    // The sizes cover an empty file, a short one, both sides of 2048 bytes, and 5000, which is two
    // times 2048 plus 904, so a last partial block must be counted with its real length.
    for (size_t size : {0u, 3u, 2047u, 2048u, 5000u}) {
        std::string bytes(size, 'q');
        if (size == 3)
            bytes = "abc";
        Put(path, bytes);
        // MD5Str takes a C string, so the test bytes must not contain a zero. 'q' and "abc" meet
        // that.
        EXPECT_EQ(MD5Str(bytes.c_str()), S(QVConnectController::MD5File(XFileSpec(path.c_str())))) << size;
    }
    EXPECT_THROW(QVConnectController::MD5File(XFileSpec(m_root.File("none").c_str())), XException);

    {
        // The inner scope closes the file through its destructor, so that everything is written
        // before it is read below.
        XFile out;
        out.Open(XFileSpec(m_root.File("sum").c_str()), XFile::kWrite);
        QVConnectController::PrintMD5(out, XFileSpec(m_root.File("none").c_str()));
        out.WriteString(" ");
        Put(path, "abc");
        QVConnectController::PrintMD5(out, XFileSpec(path.c_str()));
    }
    // MD5File throws for the missing file and PrintMD5 turns that into ERROR. The digest after the
    // space is the well-known MD5 of "abc".
    EXPECT_EQ("ERROR 900150983cd24fb0d6963f7d28e17f72", XTestReadFile(m_root.File("sum")));
}

TEST_F(ControllerTest, SummaryListsEveryTableOfEverySchool)
{
    std::string const out = m_root.File("summary.txt");
    Put(out, "old contents");
    QVConnectController::SummarizeDB(XFileSpec(out.c_str()));
    EXPECT_EQ("", XTestReadFile(out));  // no school: an empty file

    m_controller->LoadLocalDB();
    // School 1 was imported (its new database holds a default calendar);
    // school 2 never was.
    delete QVConnectController::LocalDB->LoadOrNewSchoolDB(XString("1"), XVersion(), XString("Same Name"));
    // Both schools have the same name on purpose. Only the serial tells them apart, so a summary
    // that looked up folders by name would fail the counts below.
    QVConnectController::Schools.Add(NewSchool("Same Name", "1"));
    QVConnectController::Schools.Add(NewSchool("Same Name", "2"));
    QVConnectController::SummarizeDB(XFileSpec(out.c_str()));
    std::string const text = XTestReadFile(out);
    EXPECT_EQ(std::string::npos, text.find('\r'));

    // A table line is a tag, a decimal count and either 32 lowercase hex digits or the word ERROR
    // for a table file that cannot be read.
    std::regex const line(R"(([A-Z_]+): (\d+) MD5: ([0-9a-f]{32}|ERROR))");
    size_t begins = 0, ends = 0, tables = 0;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string const l = text.substr(start, end - start);
        if (l == "Begin Summary for Same Name")
            ++begins;
        else if (l == "End Summary for Same Name")
            ++ends;
        else if (std::regex_match(l, line))
            ++tables;
        else
            ADD_FAILURE() << l;
    }
    // After the loop start lies just past the last newline. It equals the size only if no
    // unfinished line follows.
    EXPECT_EQ(text.size(), start);
    EXPECT_EQ(2u, begins);
    EXPECT_EQ(2u, ends);

    // Each school's tables, in the school database's order, with the digest
    // of the table file.
    XFileSpec folder;
    QVConnectController::LocalDB->GetSchoolDBFolder(folder, XString("1"));
    std::unique_ptr<QVDBSchoolDatabase> database(QVConnectController::LocalDB->LoadSchoolDB(XString("1")));
    // The list belongs to the database object, which therefore has to live until the last use of
    // it.
    XVector& list = database->GetTables();
    // The school that was never imported lists as many tables as the other, hence twice the count.
    EXPECT_EQ(2 * list.Count(), tables);
    XDBTable* first = static_cast<XDBTable*>(list.Get(0));
    std::string expected = "Begin Summary for Same Name\n" + std::string(first->GetTag()) + ": 0 MD5: ";
    // A table may have no file yet, in which case the summary is expected to say ERROR.
    expected += fs::exists(first->GetFileSpec().Path())
                    ? S(QVConnectController::MD5File(first->GetFileSpec()))
                    : std::string("ERROR");
    EXPECT_EQ(0u, text.find(expected + "\n")) << text.substr(0, 200);
    std::string const calendars = std::string(folder.Path()) + "CALE.TBL";
    // The newline in front ties the match to the start of a line, so a longer tag ending in CALE
    // would not count.
    EXPECT_NE(std::string::npos,
              text.find("\nCALE: 1 MD5: " + S(QVConnectController::MD5File(XFileSpec(calendars.c_str()))) + "\n"));
    EXPECT_NE(std::string::npos, text.find("\nCALE: 0 MD5: "));  // school 2
}
