// The card update run in this process, on a controller over a temporary
// home: school databases are made directly in its local database.
#include "qvcarddbupdater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "iprogress.h"
#include "qvcardupdateprefs.h"
#include "qvcarddbupdatertestsupport.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvconnectrun.h"
#include "qvdbperiod.h"
#include "qvdbschool.h"
#include "qvdbstudent.h"
#include "qvldbdatabase.h"
#include "qvschoolconf.h"
#include "qvtesthome.h"
#include "qvvendor.h"
#include "xcapturelog.h"
#include "xcommandline.h"
#include "xexception.h"
#include "xmounts.h"
#include "xsystem.h"
#include "xtestfolder.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

namespace fs = std::filesystem;

char const kCancelled[] = "Card Update has been cancelled.";

// A capturing log that shows each line to the test's hook first.
class HookLog : public XCaptureLog {
public:
    void Write(int level, char const* text) override
    {
        // The line is stored before the hook sees it. The hook runs inside the stage that is
        // logging, which lets a test step into the middle of a run. It gets the bare text, while
        // stored lines start with the level, as in "7 Verifier found".
        XCaptureLog::Write(level, text);
        if (hook)
            hook(text);
    }
    // Counts lines, not occurrences: a line that holds the part twice adds one.
    int Count(std::string const& part) const
    {
        int n = 0;
        for (auto const& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::function<void(std::string const&)> hook;
};

// The machine's mounts plus one more: the folder given, mounted read-write.
class CardMount : public XMountSource {
public:
    explicit CardMount(std::string const& card) : m_card(card) {}
    // Each row gives device, folder, type and options. The card's row says "rw", so the mount
    // itself does not make the card look locked; the tests bring that about through the write
    // test.
    std::string Table() const override { return "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + m_card + " vfat rw 0 0\n"; }
    int Stat(std::string const&, XMountStats& stats) const override
    {
        // Whatever the path, 1 GiB is reported as both free and total, so space is not what stops
        // a card write here.
        stats.freeBytes = stats.totalBytes = 1u << 30;
        return 0;
    }

private:
    std::string m_card;
};

// Lists directories as well as files, as paths relative to the folder, and gives an empty list for
// a folder that doesn't exist. The iteration order is unspecified, so compare the result with
// lists of at most one entry, or sort it first.
std::vector<std::string> FilesBelow(std::string const& folder)
{
    std::vector<std::string> files;
    if (!fs::exists(folder))
        return files;
    for (auto const& entry : fs::recursive_directory_iterator(folder))
        files.push_back(fs::relative(entry.path(), folder).string());
    return files;
}

// Gives each test its own controller over a temporary home. The controller's school list, vendor
// list and local database are static members, so AddSchool and AddVendor need the controller that
// SetUp makes, and tests reach the same objects that the updater binds.
class QVCardDBUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_controller.reset(new QVConnectController);
        Local().Reset(nullptr);
        // With both photo switches off, the photo step adds no units to the total bar. A test that
        // wants photo work assigns fresh preferences.
        m_cardPrefs.IncludeStudPhoto = false;
        m_cardPrefs.IncludeStaffPhoto = false;
    }
    // The controller goes before the members are destroyed, while the temporary home and folders
    // still exist.
    void TearDown() override { m_controller.reset(); }

    static QVLDBDatabase& Local() { return *QVConnectController::LocalDB; }

    // A configured school with an import folder of its own; with a database
    // it has no new import file, without one it is imported.
    QVSchoolConf* AddSchool(char const* serial, char const* name, bool checked, bool database = true)
    {
        auto* school = new QVSchoolConf;
        school->SetSiteName(XString(name));
        school->SetSerial(XString(serial));
        school->Import = checked;
        // The path ends in a slash, and tests append file names straight to it.
        school->SISImportFolder = XFileSpec((Folder(std::string("import/") + serial) + "/").c_str());
        // The list takes the pointer. Tests use the returned one to change the school before a run
        // and to look at it afterwards, and don't delete it.
        QVConnectController::Schools.Add(school);
        if (database)
            Local().ResetSchoolDB(XString(serial), nullptr);
        return school;
    }
    QVVendor* AddVendor(char const* id)
    {
        auto* vendor = new QVVendor;
        vendor->ID = id;
        QVConnectController::Vendors.Append(vendor);
        return vendor;
    }
    // A folder below the test's root, created.
    std::string Folder(std::string const& name)
    {
        std::string const path = m_root.File(name);
        fs::create_directories(path);
        return path;
    }
    static std::string TempDB() { return QVConnectAppInfo::GetTempDBFolder().Path(); }

    // Uses the fixed password "sample", encryption on and card ID 42. The slash is added here, so
    // callers pass the folder without one.
    void Execute(std::string const& destination, bool writeCard, bool toServer = false, bool qtUI = false)
    {
        QVCardDBUpdater updater(&m_cardPrefs);
        updater.Execute(XString("sample"), XFileSpec((destination + "/").c_str()), &m_log, writeCard, qtUI, true,
                        toServer, 42);
    }
    // Execute's exception text; empty when it returned.
    std::string ExecuteError(std::string const& destination, bool writeCard)
    {
        // Just XException is turned into text; any other exception leaves the helper and fails the
        // test. Each caught one must have code 0.
        try {
            Execute(destination, writeCard);
        } catch (XException const& e) {
            EXPECT_EQ(0, e.Code());
            return e.what();
        }
        return std::string();
    }

    // Declared first and so destroyed last, after the log, the preferences and the test folder.
    QVTestHome m_home;
    XTestFolder m_root{"qvcardupdate"};
    std::unique_ptr<QVConnectController> m_controller;
    QVCardUpdatePrefs m_cardPrefs;
    HookLog m_log;
};

}  // namespace

// Checks the size of the total bar through the line protocol that qtUI sends to standard output.
// Both schools have a database and no new file, so the import adds nothing in either run.
TEST_F(QVCardDBUpdaterTest, TotalBarCountsImportPhotosExchangeAndDelivery)
{
    AddSchool("S1", "North High", true);
    AddSchool("S2", "South High", true);

    std::string const server = Folder("server");
    CaptureStdout();
    Execute(server, true, true, true);
    std::string out = GetCapturedStdout();
    // Two exchanged schools and one delivery are 3 units of 76, which makes 228.
    EXPECT_NE(std::string::npos, out.find("progress\t0\tsize\t228\n")) << out;
    EXPECT_TRUE(fs::exists(server + "/qvmanifest.xml"));
    EXPECT_TRUE(fs::exists(server + "/FILE.TBL"));

    // The photo switches at their defaults add one unit per checked school.
    m_cardPrefs = QVCardUpdatePrefs();
    // The second run gets its own folder, so its output can't mix with the first. Two photo units
    // join the 3 from before: 5 times 76 is 380.
    std::string const again = Folder("server2");
    CaptureStdout();
    Execute(again, true, true, true);
    out = GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("progress\t0\tsize\t380\n")) << out;
    EXPECT_EQ(nullptr, QVConnectController::Progress);
}

// Covers an existing record, a missing one and a school without a vendor in one run. None of this
// depends on a written card, so the run has writeCard off.
TEST_F(QVCardDBUpdaterTest, EverySchoolGetsItsNameAndVendorInTheLocalSchoolTable)
{
    // "ZZ" is put first in the list on purpose: the school without a vendor must end up with
    // "HSL", which shows that the default is not simply the first entry.
    AddVendor("ZZ");
    QVVendor* hsl = AddVendor("HSL");
    QVVendor* other = static_cast<QVVendor*>(QVConnectController::Vendors.Get(0));
    QVSchoolConf* west = AddSchool("W1", "West Elem", false);
    west->Vendor = hsl;
    // Not checked and without a database, yet it must get its record like the others.
    QVSchoolConf* east = AddSchool("E1", "East Elem", false, false);
    east->Vendor = other;
    // Made in memory for the run, like the temporary school of -i: no vendor.
    QVSchoolConf* temporary = AddSchool("T1", "Temporary", true, false);
    temporary->Vendor = nullptr;
    {
        // Stores W1 under an old name beforehand, so the test can tell an updated record from a
        // newly made one.
        QVDBSchoolTable* table = Local().GetSchoolTable();
        table->OpenReadWrite();
        std::unique_ptr<QVDBSchool> old(table->FindOrNewByID(XString("W1")));
        old->PutName(XString("Old"));
        table->Put(old.get());
        table->Close();
    }

    Execute(Folder("card"), false);

    struct Expected {
        char const* id;
        char const* name;
        char const* vendor;
    };
    for (Expected const& e : {Expected{"W1", "West Elem", "HSL"}, Expected{"E1", "East Elem", "ZZ"},
                              Expected{"T1", "Temporary", "HSL"}}) {
        std::unique_ptr<QVDBSchool> record(Local().GetSchoolRecord(XString(e.id)));
        ASSERT_TRUE(record) << e.id;
        EXPECT_STREQ(e.name, record->GetName()) << e.id;
        EXPECT_STREQ(e.vendor, record->GetVendorID()) << e.id;
    }
    // Three schools and three records: W1 was rewritten, not added a second time.
    EXPECT_EQ(3u, Local().GetSchoolTable()->GetCountEvenClosed());
    // The default vendor is linked in the configuration itself, not just written to the record.
    EXPECT_EQ(hsl, temporary->Vendor);
}

// Alpha's request comes from its import file during the run, Beta's was left from before. Just
// Alpha may be verified, which holds only if requests are cleared before the import and read after
// it.
TEST_F(QVCardDBUpdaterTest, RequestedVerificationRunsInTheSameRunAndAnOldRequestIsCleared)
{
    QVSchoolConf* alpha = AddSchool("A1", "Alpha", true);
    QVSchoolConf* beta = AddSchool("B1", "Beta", true);
    beta->VerifyRequested = true;
    beta->VerifyChecks = "E";
    beta->VerifyLimit = "0";
    {
        // The period P9 that the section below names and no Periods table
        // lists: a record never defined explicitly.
        std::unique_ptr<QVDBSchoolDatabase> db(Local().LoadSchoolDB(XString("A1")));
        // Written directly into the school's database before the run, and closed again so that the
        // import can open the table.
        db->m_PERD->OpenReadWrite();
        QVDBPeriod period(db.get());
        period.PutOwnerIdx(0);
        period.PutAdminKey(XString("P9"));
        period.PutCode(XString("P9"));
        period.PutName(XString("P9"));
        db->m_PERD->Put(&period);
        db->m_PERD->Close();
    }
    // The import asks for the check; the school's new file makes it import.
    std::ofstream(alpha->SISImportFolder.Path() + std::string("main.QDE"))
        << "#pragma verify E 0\r\nSecKey,SecName,SecPerRef\r\nX1,Math,P9\r\n*\r\n";

    // No card is needed: verification comes before the point where a run without writeCard
    // returns.
    Execute(Folder("card"), false);

    // The leading 7 is the level that the capturing log puts before each line.
    EXPECT_TRUE(m_log.Has("7 Verifier found some issues with Alpha, check your Verify folder."));
    EXPECT_EQ(1, m_log.Count("Verifier found"));
    EXPECT_TRUE(fs::exists(alpha->SISImportFolder.Path() + std::string("Verify/ExplicitDef/~WPeriod.txt")));
    // No Verify folder at all shows that Beta's verifier did not run, rather than ran without
    // findings.
    EXPECT_FALSE(fs::exists(beta->SISImportFolder.Path() + std::string("Verify")));
    EXPECT_TRUE(alpha->VerifyRequested);  // until the next run
    EXPECT_FALSE(beta->VerifyRequested);
    // Clearing a request resets the flag and leaves the checks as they were.
    EXPECT_STREQ("E", beta->VerifyChecks.Get());
}

TEST_F(QVCardDBUpdaterTest, LockedCardIsLeftUntouchedAndFailsTheRun)
{
    AddSchool("S1", "North High", true);
    std::string const card = Folder("card");
    Folder("card/XVOLWRIT.TST");  // the volume's write test can't create its file
    CardMount mount(card + "/");
    // The source is a pointer to a local object, so it must be reset before the test ends.
    // ExecuteError turns the expected exception into text, so the reset below is reached.
    XMountsSetSource(&mount);
    std::string const error = ExecuteError(card, true);
    XMountsSetSource(nullptr);

    EXPECT_EQ("Can't update card: card locked.", error);
    // The one entry is the folder made above, so the run added nothing to the card.
    EXPECT_EQ(std::vector<std::string>{"XVOLWRIT.TST"}, FilesBelow(card));
    // The card database is complete in TempDB although the card was refused, because the lock is
    // tested after the exchange.
    EXPECT_TRUE(fs::exists(TempDB() + "INFO.TBL"));
    EXPECT_TRUE(fs::exists(TempDB() + "S1/STUD.TBL"));
    EXPECT_EQ(0, m_log.Count("card locked"));  // the caller reports it
    EXPECT_EQ(nullptr, QVConnectController::Progress);
}

// Tarsel's card update flow reports the locked card once, as an error, and
// a plain run then exits with 1.
TEST_F(QVCardDBUpdaterTest, LockedCardFailsTheCardUpdateFlow)
{
    // The trailing slash is part of the name here, as the path is used both for the -i argument
    // and for the preferences file.
    std::string const in = Folder("in") + "/";
    std::ofstream(in + "QVPrefs.xml") << "<QVConnectPrefsFile>\r\n<QVConnectPrefs AutoUpdateEnabled=\"0\" "
                                         "LogLevel=\"5\"/>\r\n</QVConnectPrefsFile>\r\n";
    std::string const card = Folder("card");
    Folder("card/XVOLWRIT.TST");
    CardMount mount(card + "/");
    XMountsSetSource(&mount);
    // The pointers in argv refer to these strings, so the vector must stay unchanged while the
    // command line is in use.
    std::vector<std::string> args = {"Tarsel", "-i" + in, "-n0042", "-o" + card + "/", "-psample"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    XCommandLine commandLine(static_cast<int>(argv.size()), argv.data());
    CaptureStdout();
    // Goes through the controller as the program does, so the exception that the updater throws
    // has to come back as a logged error and not leave this call.
    m_controller->RunCommandLine(commandLine);
    std::string const out = GetCapturedStdout();
    XMountsSetSource(nullptr);

    std::string const line = "[Error] Can't update card: card locked.\n";
    size_t const at = out.find(line);
    EXPECT_NE(std::string::npos, at) << out;
    // Searching on from just behind the first hit proves that the error is reported once. Had
    // there been no hit, at + 1 would wrap to 0 and the whole text would be searched again.
    EXPECT_EQ(std::string::npos, out.find(line, at + 1)) << out;
    EXPECT_EQ(1, QVConnectRun::ExitStatus(false));
    EXPECT_EQ(std::vector<std::string>{"XVOLWRIT.TST"}, FilesBelow(card));
    // The outcome is kept outside the fixture, so without this reset the failure would carry over
    // to later tests in the process.
    QVConnectRun::ResetOutcome();
}

TEST_F(QVCardDBUpdaterTest, CancelDuringTheImportEndsTheRunWithTheCancelMessage)
{
    QVSchoolConf* school = AddSchool("C1", "Central", true, false);
    std::ofstream(school->SISImportFolder.Path() + std::string("main.QDE"))
        << "StudentKey,LastName,FirstName\r\nK1,Lane,Ada\r\nK2,Lane,Bea\r\n";
    // Cancels from within the import: the first 10 characters "Importing " mark its log line. The
    // null check matters because the controller has a progress object just while a run is going
    // on.
    m_log.hook = [](std::string const& text) {
        if (text.compare(0, 10, "Importing ") == 0 && QVConnectController::Progress != nullptr)
            QVConnectController::Progress->Cancel();
    };

    // Both ways out are tried, since a run without a card returns before the exchange and must
    // still end with the cancel message.
    for (bool writeCard : {true, false}) {
        // Cleared so that the second pass can't succeed on the error line of the first.
        m_log.lines.clear();
        std::string const card = Folder(writeCard ? "card" : "card2");
        EXPECT_EQ(kCancelled, ExecuteError(card, writeCard)) << writeCard;
        bool imported = false;
        // Looks for a level 8 line that ends with the cancel message. The array's size counts the
        // closing null, so it is 32 for 31 characters; the shortest match, "8 " and the message,
        // is 33 long and passes the size test. The comparison then starts 31 characters before the
        // end.
        for (auto const& line : m_log.lines)
            imported |= line.compare(0, 2, "8 ") == 0 && line.size() > sizeof kCancelled &&
                        line.compare(line.size() - (sizeof kCancelled - 1), std::string::npos, kCancelled) == 0;
        EXPECT_TRUE(imported) << writeCard;
        EXPECT_TRUE(FilesBelow(card).empty()) << writeCard;
        // An empty TempDB shows that the run stopped before the exchange and did not just fail to
        // deliver.
        EXPECT_TRUE(FilesBelow(TempDB()).empty()) << writeCard;
        EXPECT_EQ(nullptr, QVConnectController::Progress);
    }
}

// Plants one file in TempDB and one on the card. The first must be gone, as each run starts by
// deleting TempDB, and the second must survive, as nothing may touch the card.
TEST_F(QVCardDBUpdaterTest, WithoutWriteCardNothingIsWritten)
{
    AddSchool("S1", "North High", true);
    std::ofstream(TempDB() + "INFO.TBL") << "left by an earlier run";
    std::string const card = Folder("card");
    std::ofstream(card + "/keep.txt") << "the user's file";

    Execute(card, false);

    EXPECT_TRUE(FilesBelow(TempDB()).empty());
    EXPECT_EQ(std::vector<std::string>{"keep.txt"}, FilesBelow(card));
    EXPECT_EQ(nullptr, QVConnectController::Progress);
}

// Writes a whole card and reads it back, comparing its students with those in the local database.
TEST_F(QVCardDBUpdaterTest, WrittenCardOpensWithThePasswordAndHoldsTheSchoolsStudents)
{
    AddSchool("S1", "North High", true);
    // Not checked for import, so it must be missing from the card's school list below.
    AddSchool("S2", "South High", false);
    {
        std::unique_ptr<QVDBSchoolDatabase> db(Local().LoadSchoolDB(XString("S1")));
        db->m_STUD->OpenReadWrite();
        for (char const* name : {"Ada", "Bea", "Cy"}) {
            QVDBStudent student(db.get());
            student.PutAdminKey(XString(name) + XString("-key"));
            student.PutLastName(XString("Lane"));
            student.PutFirstName(XString(name));
            db->m_STUD->Put(&student);
        }
        // Closed before the run, which opens the local database for itself.
        db->m_STUD->Close();
    }
    std::string const card = Folder("card");

    Execute(card, true);

    QVTestCard const read = QVTestReadCard(card, "sample", "S1");
    EXPECT_TRUE(read.opened);
    // The card is written in big-endian order whatever the machine, so it is foreign on a
    // little-endian machine and native on a big-endian one.
    EXPECT_EQ(XSystem::IsLittleEndian(), read.nonNativeEndian);
    EXPECT_EQ(std::vector<std::string>{"S1"}, read.schoolIDs);
    std::vector<QVTestStudent> const local = QVTestLocalStudents(Local(), "S1");
    // Makes sure that there is something to compare; two empty lists would be equal too.
    EXPECT_EQ(3u, local.size());
    EXPECT_EQ(local, read.students);
    // Differs from the right password in the case of one letter, which must be enough to keep the
    // card closed.
    EXPECT_FALSE(QVTestReadCard(card, "Sample", "S1").opened);
    // Errors are stored with level 8. The search covers the whole line, so a message with "8 "
    // anywhere in its text would count as well.
    EXPECT_EQ(0, m_log.Count("8 "));
}
