/*
 * Checks student and staff tables on a scratch database, and the person, main-person and student
 * compare functions on records held in memory. The table tests follow one path: add the table,
 * register the index needed, open it, put records, then find them or walk the index. The order
 * tests number records as they are added, sort them with one compare function and expect a list of
 * those numbers.
 */
#include "qvdbstudent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "qvdbstaff.h"
#include "qvdbtestsupport.h"
#include "xdbtestdatabase.h"

namespace {

class QVDBStudentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Table = m_Database.Add<QVDBStudentTable>("STUD");
    }

    // Must stay declared before m_Database, whose initializer calls Spec() on it. Destruction runs
    // in reverse, so the database is gone before its folder object.
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
    QVDBStudentTable* m_Table = nullptr;
};

TEST_F(QVDBStudentTest, NewStudentByAdminKeyHasItsDefaultsAndIsFoundOnceStored)
{
    // Registered before the open; without ADMK the admin-key finds would return nothing, as the
    // next test shows.
    m_Table->RegisterIndex(QVDBMainPersonTable::Idx::ADMK);
    m_Table->OpenReadWrite();

    std::unique_ptr<QVDBStudent> fresh(m_Table->FindOrNewByAdminKey("12345"));
    // A new record has no number until Put stores it; the first one stored gets number 0.
    EXPECT_EQ(XDBRecord::kNoIdx, fresh->GetRecordIdx());
    EXPECT_TRUE(fresh->IsModified());
    EXPECT_STREQ("12345", fresh->GetAdminKey());
    EXPECT_STREQ("12345", fresh->GetIDNumber());
    // The key stands in for the missing name: a key of digits gets a leading tilde, so 12345
    // becomes ~12345.
    EXPECT_STREQ("~12345", fresh->GetLastName());
    EXPECT_EQ(0u, fresh->GetSex());
    EXPECT_EQ(0u, fresh->GetCalendarIdx());
    EXPECT_EQ(0u, fresh->GetMedSeverity());
    EXPECT_EQ(2u, fresh->GetCndSeverity());
    EXPECT_EQ(QVDB_NONE, fresh->GetNoteSeverity());
    EXPECT_TRUE(fresh->GetBirthDate().IsNull());
    EXPECT_STREQ("", fresh->GetIsESE());
    EXPECT_STREQ("", fresh->GetIsESL());
    fresh->PutIsESE("Yes");
    fresh->PutIsESL("No");
    m_Table->Put(fresh.get());

    // The same call now returns the stored record, unmodified, instead of making a second one.
    std::unique_ptr<QVDBStudent> found(m_Table->FindOrNewByAdminKey("12345"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0u, found->GetRecordIdx());
    EXPECT_FALSE(found->IsModified());
    EXPECT_STREQ("Yes", found->GetIsESE());
    EXPECT_STREQ("No", found->GetIsESL());
    // The find needs the whole key: 1234 is only the start of the stored 12345.
    EXPECT_EQ(nullptr, m_Table->FindByAdminKey("1234"));

    // One character that is not a digit, even a leading space, keeps the key unchanged as last
    // name. The empty key has none, so it gets the bare tilde. The ID number takes the key as it
    // is in each case.
    struct Case {
        char const* key;
        char const* lastName;
    } const cases[] = {{"Smith1", "Smith1"}, {"", "~"}, {"12a", "12a"}, {" 12", " 12"}, {"007", "~007"}};
    for (Case const& c : cases) {
        std::unique_ptr<QVDBStudent> s(m_Table->FindOrNewByAdminKey(c.key));
        EXPECT_STREQ(c.lastName, s->GetLastName()) << "key '" << c.key << "'";
        EXPECT_STREQ(c.key, s->GetIDNumber());
    }
}

TEST_F(QVDBStudentTest, FindsWithoutTheDesktopIndexFindNothing)
{
    m_Table->OpenReadWrite();
    QVDBStudent s(&m_Database);
    s.PutAdminKey("1");
    m_Table->Put(&s);
    EXPECT_EQ(nullptr, m_Table->FindByAdminKey("1"));
    // Record 0 already holds key 1, yet a new record comes back. Without the index,
    // FindOrNewByAdminKey cannot tell that a key is taken, so storing its result would add a
    // duplicate.
    std::unique_ptr<QVDBStudent> fresh(m_Table->FindOrNewByAdminKey("1"));
    EXPECT_EQ(XDBRecord::kNoIdx, fresh->GetRecordIdx());
}

TEST_F(QVDBStudentTest, FeeBalanceIndexPutsNegativesFirstThenLargestThenZero)
{
    XDBIndex* fees = m_Table->RegisterIndex(QVDBStudentTable::Idx::FEES);
    m_Table->OpenReadWrite();
    int32_t const balances[] = {500, 0, -100, -1}; // stored as records 0..3
    for (int32_t balance : balances) {
        QVDBStudent s(&m_Database);
        // Equal names leave the balance as the only key that can separate the records, apart from
        // the record number.
        s.PutLastName("Same");
        s.PutFeeBalance(static_cast<uint32_t>(balance));
        m_Table->Put(&s);
    }
    // Read as positions: record 3 holds -1, record 2 holds -100, record 0 holds 500 and record 1
    // holds 0.
    uint32_t const order[] = {3, 2, 0, 1}; // -1, -100, 500, 0
    ASSERT_EQ(4u, fees->GetCount());
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], fees->GetIdxAtPos(i)) << i;
}

TEST_F(QVDBStudentTest, StaffShareTheMainPersonButNotTheStudentFields)
{
    auto* staffTable = m_Database.Add<QVDBStaffTable>("STAF");
    staffTable->RegisterIndex(QVDBMainPersonTable::Idx::ADMK);
    staffTable->OpenReadWrite();
    std::unique_ptr<QVDBStaff> fresh(staffTable->FindOrNewByAdminKey("77"));
    EXPECT_STREQ("~77", fresh->GetLastName());
    EXPECT_EQ(2u, fresh->GetCndSeverity());
    fresh->PutPosition("Principal");
    fresh->PutDepartment("Office");
    staffTable->Put(fresh.get());
    std::unique_ptr<QVDBStaff> read(staffTable->Get(0));
    ASSERT_NE(nullptr, read);
    EXPECT_STREQ("Principal", read->GetPosition());
    EXPECT_STREQ("Office", read->GetDepartment());
    EXPECT_STREQ("77", read->GetIDNumber());
    // Only record 0 was stored, so number 1 is past the end and gives null.
    EXPECT_EQ(nullptr, staffTable->Get(1));
}

// Compare functions on records in memory, numbered in the order given.
class QVDBPersonOrderTest : public ::testing::Test {
protected:
    // The returned pointer belongs to m_Records and stays valid while more are added, because
    // growing the vector moves the owning pointers and not the records.
    QVDBStudent* Add()
    {
        m_Records.emplace_back(new QVDBStudent(&m_Database));
        // Numbers follow the order of the Add calls from 0, so an expected list can be read
        // against the test's own lines.
        m_Records.back()->SetRecordIdx(static_cast<uint32_t>(m_Records.size() - 1));
        return m_Records.back().get();
    }
    // The record numbers sorted by the compare function.
    std::vector<uint32_t> Sorted(XDBCompareFunc compare) const
    {
        std::vector<QVDBStudent const*> records;
        for (auto const& r : m_Records)
            records.push_back(r.get());
        // Stable, so records that compare equal keep the order they were added in. A sorted list
        // alone therefore cannot prove that a compare breaks ties.
        std::stable_sort(records.begin(), records.end(),
                         [compare](QVDBStudent const* a, QVDBStudent const* b) { return compare(a, b) < 0; });
        std::vector<uint32_t> order;
        for (QVDBStudent const* r : records)
            order.push_back(r->GetRecordIdx());
        return order;
    }

    XDBTestDatabase m_Database;
    std::vector<std::unique_ptr<QVDBStudent>> m_Records;
};

using Order = std::vector<uint32_t>;

TEST_F(QVDBPersonOrderTest, NameOrderPutsHiddenLastAndBreaksTiesByRecordNumber)
{
    QVDBStudent* hidden = Add();
    hidden->PutLastName("Adams");
    hidden->ClearVisible();
    Add()->PutLastName("smith");
    Add()->PutLastName("Smith");
    Add()->PutLastName(""); // blank names go after every name
    Add()->PutLastName("baker");
    // baker leads, then smith and Smith, which tie without regard to case and fall back to numbers
    // 1 and 2. The blank name follows, and hidden Adams comes last despite its early name.
    EXPECT_EQ((Order{4, 1, 2, 3, 0}), Sorted(&QVDBPerson::CompareFullNameLastFirst));
    // Called directly in both directions, because the stable sort would put 1 before 2 even if the
    // compare returned 0.
    EXPECT_LT(QVDBPerson::CompareFullNameLastFirst(m_Records[1].get(), m_Records[2].get()), 0);
    EXPECT_GT(QVDBPerson::CompareFullNameLastFirst(m_Records[2].get(), m_Records[1].get()), 0);
}

TEST_F(QVDBPersonOrderTest, NicknameOrderIgnoresVisibility)
{
    QVDBStudent* bo = Add();
    bo->PutGoesByName("Bo");
    QVDBStudent* al = Add();
    al->PutGoesByName("Al");
    al->ClearVisible();
    EXPECT_LT(QVDBPerson::CompareGoesByNameLastName(al, bo), 0);
    // The name order would put the hidden one last.
    EXPECT_GT(QVDBPerson::CompareFullNameLastFirst(al, bo), 0);
}

TEST_F(QVDBPersonOrderTest, BirthdayOrderIgnoresTheYearAndPutsNoBirthDateLast)
{
    // Named A so that name order alone would put it first; it still has to sort last for want of a
    // birth date.
    QVDBStudent* none = Add();
    none->PutLastName("A");
    QVDBStudent* newYearsEve = Add();
    newYearsEve->PutBirthDate(XDate("YYYYMMDD", "19991231"));
    QVDBStudent* late = Add();
    late->PutBirthDate(XDate("YYYYMMDD", "20010305"));
    late->PutLastName("B");
    QVDBStudent* early = Add();
    early->PutBirthDate(XDate("YYYYMMDD", "19900305"));
    early->PutLastName("C");
    QVDBStudent* leapDay = Add();
    leapDay->PutBirthDate(XDate("YYYYMMDD", "20040229"));
    QVDBStudent* march1 = Add();
    march1->PutBirthDate(XDate("YYYYMMDD", "20030301")); // not a leap year: still after 29 February
    QVDBStudent* feb28 = Add();
    feb28->PutBirthDate(XDate("YYYYMMDD", "20040228"));
    // 5 March 2001 and 1990 sort together, by name (B before C).
    EXPECT_EQ((Order{6, 4, 5, 2, 3, 1, 0}), Sorted(&QVDBMainPerson::CompareBirthday));
    // Same month and day in different years give exactly 0 once the names are left out.
    EXPECT_EQ(0, QVDBMainPerson::CompareBirthdayNoNames(late, early));
}

TEST_F(QVDBPersonOrderTest, SeveritiesDescendUnsignedBeforeVisibility)
{
    Add()->PutMedSeverity(0);
    Add()->PutMedSeverity(3);
    QVDBStudent* none = Add();
    none->PutMedSeverity(QVDB_NONE);
    none->ClearVisible();
    // The hidden record comes first: QVDB_NONE is above 3 as an unsigned word, and severity is
    // compared before visibility.
    EXPECT_EQ((Order{2, 1, 0}), Sorted(&QVDBMainPerson::CompareMedSeverity));
}

TEST_F(QVDBPersonOrderTest, PhotoAndSexOrder)
{
    Add()->PutSex(1); // no photo
    QVDBStudent* male = Add();
    male->PutSex(1);
    male->PutPhotoIdx(4);
    QVDBStudent* female = Add();
    female->PutSex(2);
    female->PutPhotoIdx(9);
    QVDBStudent* hidden = Add();
    hidden->PutSex(2);
    hidden->PutPhotoIdx(1);
    hidden->ClearVisible();
    // Visible records with a photo come first, sex 2 ahead of sex 1. Record 0 has no photo, and
    // record 3 is last because it is hidden, although it has one.
    EXPECT_EQ((Order{2, 1, 0, 3}), Sorted(&QVDBMainPerson::CompareHasPhotoSexUnique));
}

TEST_F(QVDBPersonOrderTest, StringThenNameAndPartialMatches)
{
    QVDBStudent* a = Add();
    a->PutGradeLevel("10");
    a->PutLastName("Zed");
    QVDBStudent* b = Add();
    b->PutGradeLevel("10");
    b->PutLastName("Abe");
    QVDBStudent* blank = Add();
    blank->PutLastName("Aaron");
    // Both grade 10 students tie, so Abe goes before Zed. The blank grade sorts last although
    // Aaron is the earliest name.
    EXPECT_EQ((Order{1, 0, 2}), Sorted(&QVDBStudent::CompareGradeLevel));

    QVDBStudent probe(&m_Database);
    // The probe carries just the start of a name and is passed as the first argument: ab matches
    // Abe in spite of case and length, but not Zed.
    probe.PutLastName("ab");
    EXPECT_EQ(0, QVDBPerson::ComparePartialLastName(&probe, b));
    EXPECT_NE(0, QVDBPerson::ComparePartialLastName(&probe, a));
    // The case-sensitive ID compare tells "a1" from "A1"; the index compare does not.
    a->PutIDNumber("a1");
    b->PutIDNumber("A1");
    EXPECT_NE(0, QVDBMainPerson::CompareIDNumberOnly(a, b));
    EXPECT_EQ(0, XDBVariableRec::CompareStrCI(a, b, QVDBMainPerson::kIDNumber));
}

} // namespace
