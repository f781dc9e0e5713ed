/*
 * Checks the local district database and its school database against real files in a scratch
 * folder. The fixture resets a district, has it load school S1 and resets that too, so each test
 * starts from newly made tables. The tests then look at which tables and files exist, which
 * default records initializing writes and rewrites, how the lookup indexes differ from those of a
 * plain school database, and what the find-or-new calls return. Tables are opened before their
 * records are read or stored, and closed afterwards.
 */
#include "qvldbdatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcalendar.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbcourse.h"
#include "qvdbdatabasetestsupport.h"
#include "qvdbfee.h"
#include "qvdbperiod.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvdbterm.h"
#include "qvdbtestsupport.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbgroup.h"
#include "qvldbimportfile.h"
#include "qvldbschooldatabase.h"
#include "xdbcustomfielddef.h"
#include "xdbindex.h"

namespace {

namespace fs = std::filesystem;

// The comparison is exact and case-sensitive; a table without indexes gives false.
bool HasIndex(XDBTable* table, char const* name)
{
    for (uint32_t i = 0; i < table->GetIndexCount(); ++i)
        if (std::strcmp(table->GetIndex(i)->GetShortName(), name) == 0)
            return true;
    return false;
}

class QVLDBDatabaseTest : public ::testing::Test {
protected:
    // The null engine means that no password is set. The district's budget of 200,000,000 differs
    // from the 100,000,000 a school gets, so the first test can tell that the school does not
    // simply inherit it.
    void SetUp() override
    {
        district.reset(new QVLDBDatabase(scratch.Spec(), 200000000, nullptr));
        district->Reset(nullptr);
        // LoadSchoolDB returns the base type. The cast relies on a local district making
        // QVLDBSchoolDatabase objects, and the fixture takes ownership because the caller has to
        // delete them.
        school.reset(static_cast<QVLDBSchoolDatabase*>(district->LoadSchoolDB(XString("S1"))));
        school->Reset(nullptr);
    }

    // Members are destroyed in reverse order, so the school goes before the district that made it,
    // and both go before the scratch folder that holds their files.
    QVDBScratchFolder scratch;
    std::unique_ptr<QVLDBDatabase> district;
    std::unique_ptr<QVLDBSchoolDatabase> school;
};

TEST_F(QVLDBDatabaseTest, ResetMakesTheDistrictTablesAndTheSchoolsLocalTables)
{
    for (char const* file : {"SCHL.TBL", "GRUP.TBL", "USER.TBL", "INFO.TBL"})
        EXPECT_TRUE(fs::exists(scratch.Path() + "/" + file)) << file;
    EXPECT_EQ(0u, district->GetGroupTable()->GetCountEvenClosed());
    EXPECT_EQ(0u, district->GetUserTable()->GetCountEvenClosed());
    EXPECT_EQ(100000000u, school->GetMemoryBudget());

    char const* const local[] = {"IFIL", "IMP_MEET", "SECT_BINS", "SECT_BINI",
                                 "SECT_MEET", "STUD_APER", "STUD_ASEC", "UFIL"};
    // The 8 local tables follow 76 others and so sit at positions 76 to 83: IFIL at 76, UFIL at
    // 83. Adding a table to the school database changes these numbers, and perhaps the 76 in the
    // index test below.
    ASSERT_EQ(84u, school->GetTables().Count());
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_STREQ(local[i], static_cast<XDBTable*>(school->GetTables().Get(76 + i))->GetTag());
    EXPECT_EQ(static_cast<XDBTable*>(school->m_UFIL), school->GetTableByTag("UFIL"));
}

TEST_F(QVLDBDatabaseTest, InitializeSeedsTheDefaultsOnce)
{
    // Run 0 checks what the fixture's Reset left behind. Run 1 initializes the already filled
    // database again and expects the same counts, so a second Initialize must not add duplicates.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run == 1)
            school->Initialize();

        school->m_CALE->OpenRead();
        ASSERT_EQ(1u, school->m_CALE->Count());
        std::unique_ptr<QVDBCalendar> calendar(school->m_CALE->Get(0));
        EXPECT_STREQ("Default Calendar", calendar->GetName());
        EXPECT_STREQ("", calendar->GetAdminKey());
        school->m_CALE->Close();

        school->m_PERD->OpenRead();
        ASSERT_EQ(1u, school->m_PERD->Count());
        std::unique_ptr<QVDBPeriod> period(school->m_PERD->Get(0));
        EXPECT_STREQ("AFTER", period->GetAdminKey());
        EXPECT_TRUE(period->GetIsAfterPeriod());
        EXPECT_EQ(0xFFFFFFFFu, period->GetOwnerIdx());
        EXPECT_TRUE(period->IsDefinedExplicit());
        school->m_PERD->Close();

        school->m_GDEF->OpenRead();
        ASSERT_EQ(3u, school->m_GDEF->Count());
        char const* const keys[] = {"EAbs", "UAbs", "Late"};
        for (uint32_t i = 0; i < 3; ++i) {
            std::unique_ptr<XDBCustomFieldDef> def(static_cast<XDBCustomFieldDef*>(school->m_GDEF->Get(i)));
            EXPECT_STREQ(keys[i], def->GetImportKey());
            EXPECT_STREQ(keys[i], def->GetTitle());
            // The types follow the order of the keys: 5 for EAbs, 6 for UAbs, 7 for Late.
            EXPECT_EQ(5 + i, def->GetFieldType());
        }
        school->m_GDEF->Close();
    }
}

TEST_F(QVLDBDatabaseTest, InitializeRenamesWhateverCalendarIsFirst)
{
    // Record 0 gets another key and name, so neither can lead Initialize back to it. The test
    // passes only if the record is overwritten in place, which also keeps the count at 1.
    school->m_CALE->OpenReadWrite();
    std::unique_ptr<QVDBCalendar> calendar(school->m_CALE->Get(0));
    calendar->PutAdminKey("C9");
    calendar->PutName("Imported");
    school->m_CALE->Put(calendar.get());
    school->m_CALE->Close();

    school->Initialize();
    school->m_CALE->OpenRead();
    EXPECT_EQ(1u, school->m_CALE->Count());
    calendar.reset(school->m_CALE->Get(0));
    EXPECT_STREQ("Default Calendar", calendar->GetName());
    EXPECT_STREQ("", calendar->GetAdminKey());
    school->m_CALE->Close();
}

// The local school database has exactly the lookup indexes of its list on
// top of the tables' own, each in the member its finds use.
TEST_F(QVLDBDatabaseTest, RegistersTheLookupIndexes)
{
    // Reading a missing tag through operator[] yields 0, so tables absent from the list are
    // checked too and must have no extra index.
    std::map<std::string, uint32_t> expected;
#define COUNT_LOOKUP(tag, level, name) ++expected[#tag];
#define COUNT_TARGET(tag) ++expected[#tag];
    // Each entry of the list becomes one increment under its table's tag, so a tag listed twice
    // expects two extra indexes.
    QVLDB_LOOKUP_INDEXES(COUNT_LOOKUP, COUNT_TARGET)
#undef COUNT_TARGET
#undef COUNT_LOOKUP
    QVDBPlainDistrict plainDistrict(XFileSpec((scratch.Path() + "/plain/").c_str()));
    // The baseline for the comparison lives in a folder of its own, so that the two databases
    // named S1 do not share files.
    std::unique_ptr<QVDBSchoolDatabase> plain(plainDistrict.LoadSchoolDB(XString("S1")));
    uint32_t total = 0;
    for (uint32_t i = 0; i < 76; ++i) {
        XDBTable* mine = static_cast<XDBTable*>(school->GetTables().Get(i));
        XDBTable* theirs = static_cast<XDBTable*>(plain->GetTables().Get(i));
        // The counts are unsigned: a table with fewer indexes than its plain counterpart wraps to
        // a huge number and fails here.
        EXPECT_EQ(expected[mine->GetTag()], mine->GetIndexCount() - theirs->GetIndexCount()) << mine->GetTag();
        total += mine->GetIndexCount() - theirs->GetIndexCount();
    }
    // The sum covers positions 0 to 75 only. STUD_ASEC sits at 82, so its index is checked by name
    // instead.
    EXPECT_EQ(32u, total); // and STUD_ASEC's STTD on a local table
    EXPECT_TRUE(HasIndex(school->m_STUD_ASEC, "STTD"));
    EXPECT_TRUE(HasIndex(school->m_CDOU, "TARG"));
    EXPECT_TRUE(HasIndex(school->m_CDOU, QVDBCndOutTable::kTargetIndexName));

    // TUMP's owner-and-key lookup is named ADMK, and so is its file.
    school->m_TUMP->OpenReadWrite();
    std::unique_ptr<QVDBTumblePeriod> period(new QVDBTumblePeriod(school.get()));
    school->m_TUMP->Put(period.get());
    school->m_TUMP->Close();
    EXPECT_TRUE(fs::exists(scratch.Path() + "/S1/TUMP_ADMK.IDX"));
    EXPECT_FALSE(fs::exists(scratch.Path() + "/S1/TUMP_OADM.IDX"));

    // A find by SIS key works through the registered member.
    school->m_STUD->OpenReadWrite();
    // No student has this key yet, so the first call gives an unsaved record, which Put stores as
    // record 0. A second lookup that missed would give 0xFFFFFFFF instead of 0.
    std::unique_ptr<QVDBStudent> student(school->m_STUD->FindOrNewByAdminKey(XString("12345")));
    school->m_STUD->Put(student.get());
    std::unique_ptr<QVDBStudent> found(school->m_STUD->FindOrNewByAdminKey(XString("12345")));
    EXPECT_EQ(0u, found->GetRecordIdx());
    school->m_STUD->Close();
}

TEST_F(QVLDBDatabaseTest, ImportFilesAreKnownByTheirExactName)
{
    school->m_IFIL->OpenReadWrite();
    std::unique_ptr<QVLDBImportFile> file(school->m_IFIL->FindOrNewByFileName(XString("a.QDE")));
    school->m_IFIL->Put(file.get());
    std::unique_ptr<QVLDBImportFile> same(school->m_IFIL->FindOrNewByFileName(XString("a.QDE")));
    EXPECT_EQ(0u, same->GetRecordIdx());
    // This name differs from the stored one in case only, so it must come back as a new record,
    // with no record index but with the name already filled in.
    std::unique_ptr<QVLDBImportFile> other(school->m_IFIL->FindOrNewByFileName(XString("A.qde")));
    EXPECT_EQ(0xFFFFFFFFu, other->GetRecordIdx());
    EXPECT_STREQ("A.qde", other->GetFileName());
    school->m_IFIL->Close();
}

} // namespace
