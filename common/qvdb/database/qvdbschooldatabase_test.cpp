/*
 * Checks a school database against the table list and against the district that keeps its password
 * and school record. The table test constructs the school directly, to see the tables as they are
 * first made; the password and reset tests go through the district, which loads, resets or creates
 * schools and keeps their records in step. The districts work in a scratch folder, with a
 * subfolder named by each school's ID.
 */
#include "qvdbschooldatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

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
#include "qvdbdatabase.h"
#include "qvdbdatabasetestsupport.h"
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
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbstudentbinscore.h"
#include "qvdbstudentsched.h"
#include "qvdbterm.h"
#include "qvdbtestsupport.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "xdbblob.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"
#include "xdbownedrecord.h"
#include "xdbownedstring.h"
#include "xrijndaelengine.h"

namespace {

namespace fs = std::filesystem;

// A table hands back records of its record class; the owned-record kinds
// hand back the engine's owned records, whose class theirs only names.
template <class Record>
bool IsRecordOf(XDBRecord* record)
{
    if (dynamic_cast<Record*>(record))
        return true;
    // The second way applies only to a Record that is or derives from XDBOwnedRecord; for other
    // classes the constant is false and the check fails.
    return std::is_base_of<XDBOwnedRecord, Record>::value && dynamic_cast<XDBOwnedRecord*>(record);
}

class QVDBSchoolDatabaseTest : public ::testing::Test {
protected:
    QVDBScratchFolder scratch;
};

// Every table of the list is created in list order under its tag, is empty
// when first opened, and hands back records of its record class with the
// list's layout.
TEST_F(QVDBSchoolDatabaseTest, CreatesTheSeventySixTablesOfTheList)
{
    QVDBPlainDistrict district(scratch.Spec(), nullptr);
    // Must come before the school is constructed: setting it afterwards would leave the school
    // with the old byte order.
    district.PutSwapWords(true);
    XFileSpec folder;
    district.GetSchoolDBFolder(folder, XString("S1"));
    QVDBSchoolDatabase school(folder, 1000000, &district);
    EXPECT_TRUE(school.GetSwapWords());
    // No table has been opened and nothing reset yet, and the folder is already there.
    EXPECT_TRUE(school.Exists());
    // A wrong count ends the test, because the macro below fetches tables by position, up to 75.
    ASSERT_EQ(76u, school.GetTables().Count());

    uint32_t i = 0;
// Expands to one block per list row, with i moving in step. The blank record goes into an empty
// table, so it lands at index 0, where it is read back; a null result there ends the whole test,
// not just the row.
#define CHECK_TABLE(tag, table, record, layout, strings, bytes)                                    \
    {                                                                                              \
        SCOPED_TRACE(#tag);                                                                        \
        XDBTable* t = static_cast<XDBTable*>(school.GetTables().Get(i));                          \
        EXPECT_EQ(static_cast<XDBTable*>(school.m_##tag), t);                                      \
        EXPECT_STREQ(#tag, t->GetTag());                                                           \
        EXPECT_EQ(t, school.GetTableByTag(#tag));                                                  \
        t->OpenReadWrite();                                                                        \
        EXPECT_EQ(0u, t->Count());                                                                 \
        std::unique_ptr<record> blank(new record(&school));                                        \
        EXPECT_EQ(uint32_t(bytes), blank->GetFixedSize());                                         \
        t->Put(blank.get());                                                                       \
        std::unique_ptr<XDBRecord> back(t->Get(0));                                                \
        ASSERT_TRUE(back);                                                                         \
        EXPECT_TRUE(IsRecordOf<record>(back.get()));                                               \
        t->Close();                                                                                \
        ++i;                                                                                       \
    }
    QVDB_SCHOOL_TABLES(CHECK_TABLE)
#undef CHECK_TABLE
    EXPECT_EQ(nullptr, school.GetTableByTag("IFIL"));
    // The table's file takes its tag as name, inside the folder named by the school ID.
    EXPECT_TRUE(fs::exists(scratch.Path() + "/S1/STUD_TSCH.TBL"));
}

TEST_F(QVDBSchoolDatabaseTest, LinkedValueTypesAreFiveToNine)
{
    // The range 0 to 11 covers both edges: 4 and 10 must give false, 5 and 9 true.
    for (uint32_t type = 0; type < 12; ++type)
        EXPECT_EQ(type >= 5 && type <= 9, QVDBSchoolDatabase::CustomFieldValueTypeIsLinked(type)) << type;
}

TEST_F(QVDBSchoolDatabaseTest, SchoolPasswordIsTheDistrictsPassword)
{
    XRijndaelEngine engine;
    QVDBPlainDistrict district(scratch.Spec(), &engine);
    district.SetPassword(XString("pw"));
    district.Reset(nullptr);
    std::unique_ptr<QVDBSchoolDatabase> school(district.LoadSchoolDB(XString("S1")));
    EXPECT_TRUE(school->CheckPassword(XString("pw")));
    // Case counts in a password.
    EXPECT_FALSE(school->CheckPassword(XString("Pw")));

    // A district without an engine accepts a password that was never set. The subfolder keeps its
    // files apart from the enciphered ones.
    QVDBPlainDistrict plain(XFileSpec((scratch.Path() + "/plain/").c_str()), nullptr);
    std::unique_ptr<QVDBSchoolDatabase> open(plain.LoadSchoolDB(XString("S1")));
    EXPECT_TRUE(open->CheckPassword(XString("anything")));
}

TEST_F(QVDBSchoolDatabaseTest, ResetAndNewSchoolKeepTheSchoolTableInStep)
{
    QVDBPlainDistrict district(scratch.Spec(), nullptr);
    district.Reset(nullptr);

    district.ResetSchoolDB(XString("S1"), nullptr);
    std::unique_ptr<QVDBSchool> s1(district.GetSchoolRecord(XString("S1")));
    ASSERT_TRUE(s1);
    // No name was given, so the school's ID serves as its name.
    EXPECT_STREQ("S1", s1->GetName());
    EXPECT_EQ(0u, s1->GetCustomFieldDefOrdinal());
    EXPECT_TRUE(fs::exists(scratch.Path() + "/S1/STUD.TBL"));

    EXPECT_FALSE(district.SchoolDBExists(XString("S2")));
    std::unique_ptr<QVDBSchoolDatabase> s2(district.LoadOrNewSchoolDB(XString("S2"), XVersion(), XString("Second")));
    ASSERT_TRUE(s2);
    std::unique_ptr<QVDBSchool> record(district.GetSchoolRecord(XString("S2")));
    ASSERT_TRUE(record);
    EXPECT_STREQ("Second", record->GetName());
    // S1 came first and took 0, so the second school gets 1, here and as its record index.
    EXPECT_EQ(1u, record->GetCustomFieldDefOrdinal());
    EXPECT_EQ(1u, record->GetRecordIdx());

    // An existing school is loaded, not made again.
    std::unique_ptr<QVDBSchoolDatabase> again(district.LoadOrNewSchoolDB(XString("S2"), XVersion(), XString("Other")));
    // Fetched anew so that the check sees what the table now holds; a rename by the second call
    // would show as Other.
    record.reset(district.GetSchoolRecord(XString("S2")));
    EXPECT_STREQ("Second", record->GetName());

    // Two schools are on record at this point, and both S2 databases are still alive.
    EXPECT_NO_THROW(district.RebuildSchoolDBIndexes());
}

} // namespace
