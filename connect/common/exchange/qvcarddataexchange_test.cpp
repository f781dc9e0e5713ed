/*
 * Runs the exchange from small desktop databases into a temporary card folder, then reads the card
 * back as raw bytes, through a freshly opened card database or through the recorded progress. A
 * test first configures schools and fills their desktop tables, then runs the exchange, and only
 * then opens the card. Together the tests pin down which files exist, which tables a switch leaves
 * empty, that record numbers survive, and what an error or a cancel leaves behind. Several
 * expectations rest on the order inside ExchangeSchools: a school's tables, then its SCHL record,
 * and the district index after the last school.
 */
#include "qvcarddataexchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "iprogress.h"
#include "qvcardexchangetestsupport.h"
#include "qvcardupdateprefs.h"
#include "qvcdbdatabase.h"
#include "qvconnectprefs.h"
#include "qvdbaddress.h"
#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbclass.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbcontact.h"
#include "qvdbcourse.h"
#include "qvdbfee.h"
#include "qvdbhistory.h"
#include "qvdblocker.h"
#include "qvdbnote.h"
#include "qvdbperiod.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbschedule.h"
#include "qvdbschool.h"
#include "qvdbschooltables.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbstudentbinscore.h"
#include "qvdbstudentsched.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbdatabase.h"
#include "qvschoolconf.h"
#include "qvtesthome.h"
#include "qvvendor.h"
#include "xcapturelog.h"
#include "xdbblob.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"
#include "xdbownedrecord.h"
#include "xdbownedstring.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xprogress.h"
#include "xrijndaelengine.h"
#include "xsystem.h"
#include "xtestfolder.h"

namespace {

namespace fs = std::filesystem;

class QVCardDataExchangeTest : public QVCardExchangeFixture {};

// School S1's first student on the card has this first name.
void ExpectFirstStudent(QVCDBDatabase& card, char const* firstName)
{
    std::unique_ptr<QVDBSchoolDatabase> school(card.LoadSchoolDB(XString("S1")));
    school->m_STUD->OpenRead();
    std::unique_ptr<QVDBStudent> student(school->m_STUD->Get(0));
    ASSERT_TRUE(student);
    EXPECT_STREQ(firstName, student->GetFirstName());
    school->m_STUD->Close();
}

TEST_F(QVCardDataExchangeTest, NoCheckedSchoolWritesTheDistrictFilesOnly)
{
    // The false clears the Import switch, so the school loop passes over S1 although its desktop
    // database exists.
    Configure("S1", "North High", false);
    Desktop("S1", "North High");
    Run(XString(), false, 42);

    EXPECT_EQ("00000004", Hex(XTestReadFile(CardPath("SCHL.TBL")).substr(0, 4)));
    // 0000002A is the card ID 42 given to Run, most significant byte first whatever the host's
    // byte order.
    EXPECT_EQ("00000003"
              "08400001"
              "0000000100"
              "0000000100"
              "0000002A"
              "00000000"
              "00002710",
              Hex(XTestReadFile(CardPath("INFO.TBL"))));
    for (auto const& entry : fs::directory_iterator(CardPath()))
        EXPECT_FALSE(entry.is_directory()) << entry.path();
    EXPECT_FALSE(fs::exists(CardPath("QVVendor.xml")));
    // The index step runs even without a checked school, but must then leave no file.
    EXPECT_FALSE(fs::exists(CardPath("qvdistrictindex")));
    EXPECT_EQ(0u, OpenCard()->GetSchoolTable()->GetCountEvenClosed());
    EXPECT_TRUE(log.Has(XSystem::IsLittleEndian() ? "2 Detected little endian" : "2 Detected big endian"));
    // The total text is set inside the school loop, after the Import test, so a skipped school
    // adds no entry.
    EXPECT_TRUE(progress.total.entries.empty());
}

TEST_F(QVCardDataExchangeTest, EncryptedCardTakesThePasswordOnlyEnciphered)
{
    Configure("S1", "North High");
    {
        // The inner block releases the desktop database before Run opens the same school's folder
        // through an object of its own.
        auto db = Desktop("S1", "North High");
        AddStudent(*db, "K0", "Abigail");
    }
    Run(XString("Secret-7x"), true, 42);

    {
        // Declared before the card, which is given its address, so that the engine is destroyed
        // last.
        XRijndaelEngine engine;
        auto card = OpenCard(&engine);
        EXPECT_TRUE(card->CheckPassword(XString("Secret-7x")));
        EXPECT_FALSE(card->CheckPassword(XString("secret-7x")));
        card->SetPassword(XString("Secret-7x"));
        ExpectFirstStudent(*card, "Abigail");
    }
    EXPECT_EQ(45u, XTestReadFile(CardPath("INFO.TBL")).size());
    EXPECT_FALSE(AnyFileHolds(CardPath(), "Secret-7x"));
    EXPECT_FALSE(AnyFileHolds(CardPath(), "Abigail"));
    for (auto const& line : log.lines)
        EXPECT_EQ(std::string::npos, line.find("Secret-7x")) << line;
    // Kept to compare with the run in the clear below: enciphering may change the contents of the
    // files, but not which files there are.
    std::set<std::string> const encrypted = FilesBelow(CardPath());

    // The exchange expects an existing, empty folder, so the enciphered card is removed and the
    // folder made again.
    fs::remove_all(CardPath());
    fs::create_directories(CardPath());
    // A password given without enciphering is the risky case: it must not be written, although the
    // other texts now are.
    Run(XString("Secret-7x"), false, 0);
    EXPECT_EQ(encrypted, FilesBelow(CardPath()));
    EXPECT_FALSE(AnyFileHolds(CardPath(), "Secret-7x"));
    // Also a check on the search itself: the name is found in a card in the clear, so its absence
    // from the enciphered one means something.
    EXPECT_TRUE(AnyFileHolds(CardPath(), "Abigail"));
    auto card = OpenCard();
    EXPECT_TRUE(card->CheckPassword(XString("anything")));
    ExpectFirstStudent(*card, "Abigail");
}

TEST_F(QVCardDataExchangeTest, ProgressNamesEveryLinkAndStepsThePlainCopies)
{
    Configure("S1", "North High");
    Fill(*Desktop("S1", "North High"), 1);
    Run();

    ASSERT_EQ(1u, progress.total.entries.size());
    EXPECT_EQ("Updating card: North High", progress.total.entries[0].text);
    auto const links = progress.job.Links();
    ASSERT_EQ(76u, links.size());
    // Titles are compared row by row, so a link copied out of order fails here even when the
    // number of links is right.
    for (uint32_t i = 0; i < 76; i++)
        EXPECT_EQ(std::string("Updating ") + QVCardDataExchange::GetLinkRow(i)->title, links[i].text);
    EXPECT_EQ("Updating Attendance Codes", links[0].text);
    EXPECT_EQ("Updating Bell Schedules", links[2].text);
    EXPECT_EQ("Updating Student Aggregate", links[75].text);
    // Only a plain copy steps the total. The other 76 - 65 = 11 links either use a routine that
    // reports to the job bar alone or have a closed gate.
    EXPECT_EQ(65u, progress.total.CurrentPosition());

    // Turning these two off closes the gates of two plain copies. Their routines do not run, so
    // their steps are missing: 65 - 2 = 63. The links still get their job texts.
    cardPrefs.IncludeStudPhoto = false;
    cardPrefs.IncludeStaffPhoto = false;
    RecordingProgress second;
    QVCardDataExchange exchange(&appPrefs, &cardPrefs, &schools, &vendors);
    fs::remove_all(CardPath());
    fs::create_directories(CardPath());
    exchange.ExchangeSchools(&second, local.get(), Spec("TempDB/"), XString(), false, 0);
    EXPECT_EQ(63u, second.total.CurrentPosition());
    // The links point into the school databases, which are gone by now, so the list must be empty
    // once the exchange returns.
    EXPECT_EQ(0u, exchange.GetLinks().Count());
}

TEST_F(QVCardDataExchangeTest, SingleSchoolProgressTotalIsTheLinkCountAndTouchesNoFile)
{
    Configure("S1", "North High");
    QVCardDataExchange exchange(&appPrefs, &cardPrefs, &schools, &vendors);
    std::set<std::string> const before = FilesBelow(root.Path());
    EXPECT_EQ(76u, exchange.GetSingleSchoolProgressTotal());
    EXPECT_EQ(before, FilesBelow(root.Path()));

    // Added after the exchange was built: it keeps a pointer to the list and counts at each call,
    // so S1 and S3 count and the unchecked S2 does not.
    Configure("S2", "South High", false);
    Configure("S3", "East High");
    EXPECT_EQ(2u, exchange.GetSchoolExchangeCount());
}

TEST_F(QVCardDataExchangeTest, RecordsKeepTheirNumbersAndVisibility)
{
    Configure("S1", "North High");
    {
        auto db = Desktop("S1", "North High");
        // K2 alone is made invisible. It sits in the middle so that dropping it, instead of
        // copying it hidden, would shift the records after it.
        for (int i = 0; i < 5; i++)
            AddStudent(*db, ("K" + std::to_string(i)).c_str(), "Kim", i != 2);
        db->m_STUD_ADDR->OpenReadWrite();
        QVDBAddress address(db.get());
        // Refers to K3 by record number. Were K2 dropped, number 3 on the card would name K4, and
        // the address would belong to the wrong student.
        address.PutOwnerIdx(3);
        address.PutAddr1("1 Main Street");
        db->m_STUD_ADDR->Put(&address);
        db->m_STUD_ADDR->Close();
    }
    Run();

    auto card = OpenCard();
    std::unique_ptr<QVDBSchoolDatabase> school(card->LoadSchoolDB(XString("S1")));
    school->m_STUD->OpenRead();
    ASSERT_EQ(5u, school->m_STUD->Count());
    for (uint32_t i = 0; i < 5; i++) {
        std::unique_ptr<QVDBStudent> student(school->m_STUD->Get(i));
        ASSERT_TRUE(student);
        EXPECT_EQ("K" + std::to_string(i), student->GetAdminKey());
        EXPECT_EQ(i != 2, student->IsVisible()) << i;
    }
    school->m_STUD->Close();
    school->m_STUD_ADDR->OpenRead();
    ASSERT_EQ(1u, school->m_STUD_ADDR->Count());
    std::unique_ptr<XDBRecord> address(school->m_STUD_ADDR->Get(0));
    EXPECT_EQ(3u, address->GetOwnerIdx());
    school->m_STUD_ADDR->Close();

    // ROOM is empty on the desktop: its job is sized 0 and its plain copy
    // still steps the total.
    auto const* rooms = progress.job.Find("Updating Rooms");
    auto const* days = progress.job.Find("Updating Days");
    ASSERT_TRUE(rooms && days);
    EXPECT_EQ(0u, rooms->size);
    EXPECT_EQ(rooms->totalAt + 1, days->totalAt);
    // The job is sized by the desktop table's record count, hidden records included.
    EXPECT_EQ(5u, progress.job.Find("Updating Students")->size);
}

TEST_F(QVCardDataExchangeTest, ClassesOffWithholdsTheClassTablesOnly)
{
    Configure("S1", "North High");
    std::vector<uint32_t> desktopCounts;
    {
        auto db = Desktop("S1", "North High");
        Fill(*db, 2);
        // Stored in the order of QVDBSchoolTables, so that index i below means the same table on
        // the desktop and on the card.
        for (uint32_t i = 0; i < QVDBSchoolTables::kCount; i++)
            desktopCounts.push_back(db->GetTableByTag(QVDBSchoolTables::Get(i)->tag)->GetCountEvenClosed());
    }
// Every switch goes on first, so that a table found empty can be blamed on the classes switch
// alone.
#define QV_TEST_ON(name, initial) cardPrefs.name = true;
    QV_CARD_UPDATE_SWITCHES(QV_TEST_ON)
#undef QV_TEST_ON
    cardPrefs.IncludeStudClasses = false;
    Run();

    std::set<std::string> const empty = {"ATTC",      "ATTR",      "CLAS",      "SECT_NOTE", "SECT_SCHE",
                                         "STAF_SECT", "STUD_BSCR", "STUD_ADTM", "STUD_ATFR", "STUD_SECT",
                                         "STUD_TSCH", "STUD_DSCH", "STUD_AGGR"};
    for (uint32_t i = 0; i < QVDBSchoolTables::kCount; i++) {
        char const* tag = QVDBSchoolTables::Get(i)->tag;
        // Tables outside the set must keep their full count, which also catches a filter that
        // drops records instead of blanking or hiding them.
        EXPECT_EQ(empty.count(tag) ? 0u : desktopCounts[i], CardCount("S1", tag)) << tag;
    }
}

TEST_F(QVCardDataExchangeTest, FeesReachTheCardWithoutChangingTheStoredChoice)
{
    Configure("S1", "North High");
    Fill(*Desktop("S1", "North High"), 3);
    // Without this the test would say nothing: the stored choice must be off for the fees on the
    // card to come from the exchange's own copy of the switches.
    ASSERT_FALSE(cardPrefs.IncludeStudFees);
    Run();
    EXPECT_EQ(3u, CardCount("S1", "FEAC"));
    EXPECT_EQ(3u, CardCount("S1", "STUD_FEES"));
    // Shows that the override is for fees only: another switch that is off still leaves its table
    // empty.
    EXPECT_EQ(0u, CardCount("S1", "LUNC")); // lunch is off by default
    EXPECT_FALSE(cardPrefs.IncludeStudFees);
}

TEST_F(QVCardDataExchangeTest, EachCheckedSchoolGetsItsFolderAndCardRecord)
{
    Configure("S1", "North High");
    Configure("S2", "South High");
    // Both students have the key K0, and each school has its own base value, so data mixed up
    // between the schools would show.
    AddStudent(*Desktop("S1", "North High", 0x10), "K0", "Ann");
    AddStudent(*Desktop("S2", "South High", 0x20), "K0", "Bob");
    Run();

    EXPECT_EQ(1u, CardCount("S1", "STUD"));
    EXPECT_EQ(1u, CardCount("S2", "STUD"));
    EXPECT_TRUE(fs::exists(CardPath("qvdistrictindex")));

    auto card = OpenCard();
    QVDBSchoolTable* table = card->GetSchoolTable();
    table->OpenRead();
    ASSERT_EQ(2u, table->Count());
    struct {
        char const* id;
        char const* name;
        uint32_t base;
    } const expected[] = {{"S1", "North High", 0x10}, {"S2", "South High", 0x20}};
    for (uint32_t i = 0; i < 2; i++) {
        SCOPED_TRACE(expected[i].id);
        std::unique_ptr<QVDBSchool> record(table->Get(i));
        ASSERT_TRUE(record);
        uint32_t const base = expected[i].base;
        // With base 0x10 this is 0xFFFFFF1F, with 0x20 it is 0xFFFFFF2F: the two schools differ
        // only in bits 4 to 7.
        EXPECT_EQ(0xFFFFFF0Fu | base, record->GetFlags());
        EXPECT_STREQ(expected[i].name, record->GetName());
        EXPECT_STREQ(expected[i].id, record->GetID());
        EXPECT_STREQ("HSL", record->GetVendorID());
        EXPECT_TRUE(record->GetLastRebuildDate().IsNull());
        EXPECT_TRUE(record->GetLastRebuildTime().IsNull());
        EXPECT_EQ(1u, record->GetCustomFieldDefOrdinal());
        // The seven words run from base + 1 to base + 7, so 0x11 to 0x17 for S1 and 0x21 to 0x27
        // for S2. No two are equal, and a swapped pair of fields cannot pass.
        EXPECT_EQ(base + 1, record->GetImportedStudFields());
        EXPECT_EQ(base + 2, record->GetImportedStaffFields());
        EXPECT_EQ(base + 3, record->GetImportedSectionFields());
        EXPECT_EQ(base + 4, record->GetImportedCndInFields());
        EXPECT_EQ(base + 5, record->GetImportedCndOutFields());
        EXPECT_EQ(base + 6, record->GetImportedMedFields());
        EXPECT_EQ(base + 7, record->GetImportedNoteFields());
    }
    table->Close();
}

TEST_F(QVCardDataExchangeTest, SchoolMissingFromTheDesktopEndsTheExchangeAfterItsTables)
{
    Configure("S1", "North High");
    Configure("S9", "Nowhere");
    // Placed after the failing school to show that the loop stops there instead of going on to the
    // next one.
    Configure("S3", "East High");
    AddStudent(*Desktop("S1", "North High"), "K0", "Ann");
    {
        auto db = DesktopDatabaseOnly("S9");
        AddStudent(*db, "K0", "Cy");
        AddStudent(*db, "K1", "Di");
    }
    AddStudent(*Desktop("S3", "East High"), "K0", "Eve");

    try {
        Run();
        FAIL() << "no error";
    } catch (XException const& e) {
        EXPECT_STREQ("Could not find school with ID: S9", e.what());
        EXPECT_EQ(0, e.Code());
    }
    // The tables are copied before the SCHL record is looked up, so both students of S9 are
    // already on the card when the error comes.
    EXPECT_EQ(2u, CardCount("S9", "STUD"));
    EXPECT_FALSE(fs::exists(CardPath("S3")));
    EXPECT_FALSE(fs::exists(CardPath("qvdistrictindex")));
    auto card = OpenCard();
    QVDBSchoolTable* table = card->GetSchoolTable();
    table->OpenRead();
    // S1 was finished before the error and keeps its record; S9 failed before its own was written.
    ASSERT_EQ(1u, table->Count());
    std::unique_ptr<QVDBSchool> record(table->Get(0));
    EXPECT_STREQ("S1", record->GetID());
    table->Close();
}

// A cancel between records ends the exchange with the cancel message; the
// tables copied so far are closed and readable, the links are freed, and
// the same object runs again.
TEST_F(QVCardDataExchangeTest, CancelLeavesClosedTablesAndFreedLinks)
{
    Configure("S1", "North High");
    Fill(*Desktop("S1", "North High"), 2);
    // Names the link at which the recording job cancels, so the exchange stops in the middle of
    // one school's tables.
    progress.job.cancelAt = "Updating Student Schedule";
    QVCardDataExchange exchange(&appPrefs, &cardPrefs, &schools, &vendors);
    try {
        exchange.ExchangeSchools(&progress, local.get(), Spec("TempDB/"), XString(), false, 0);
        FAIL() << "no cancel";
    } catch (XException const& e) {
        EXPECT_STREQ("Cancelled.", e.what());
    }
    // The exchange object outlives the exception here, so this sees the cleanup done on leaving
    // the school and not the one in the destructor.
    EXPECT_EQ(0u, exchange.GetLinks().Count());
    EXPECT_EQ(2u, CardCount("S1", "STUD"));
    // The school record is written after the last link, so a cancel among the links leaves SCHL
    // empty.
    EXPECT_EQ(0u, OpenCard()->GetSchoolTable()->GetCountEvenClosed());

    progress.job.cancelAt.clear();
    progress.Start("again");
    // The folder is not emptied this time. The exchange resets the card databases itself, so the
    // counts below are 2 and 1, with nothing added to what the cancelled run left.
    exchange.ExchangeSchools(&progress, local.get(), Spec("TempDB/"), XString(), false, 0);
    EXPECT_EQ(2u, CardCount("S1", "STUD_SECT"));
    EXPECT_EQ(1u, OpenCard()->GetSchoolTable()->GetCountEvenClosed());
}

} // namespace
