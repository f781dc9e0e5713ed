/*
 * Checks the owner index order and the find-or-make call on a table in a scratch folder. The
 * fixture opens the table before each test, and Store adds records that are numbered from 0 in the
 * order stored, which the expected values rely on.
 */
#include "qvdblocker.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbtestsupport.h"

namespace {

class QVDBLockerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Table = new QVDBLockerTable(&m_Database, "STUD_LOCK");
        m_Database.Own(m_Table);
        m_Table->OpenReadWrite();
    }
    void Store(uint32_t owner, char const* number, bool visible)
    {
        QVDBLocker locker(&m_Database);
        locker.PutOwnerIdx(owner);
        locker.PutLockerNum(number);
        locker.PutVisible(visible);
        m_Table->Put(&locker);
    }

    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
    QVDBLockerTable* m_Table = nullptr;
};

TEST_F(QVDBLockerTest, BlankNumberSortsAfterANumberedLocker)
{
    // These become records 0, 1 and 2. Owner 0 sorts first, so record 2 leads; within owner 1 the
    // number 12 comes before the blank, which gives 2, 1, 0.
    Store(1, "", true);
    Store(1, "12", true);
    Store(0, "99", true);
    XDBIndex* byOwner = m_Table->Index(QVDBLockerTable::Idx::OWLK);
    ASSERT_EQ(3u, byOwner->GetCount());
    EXPECT_EQ(2u, byOwner->GetIdxAtPos(0));
    EXPECT_EQ(1u, byOwner->GetIdxAtPos(1));
    EXPECT_EQ(0u, byOwner->GetIdxAtPos(2));
}

TEST_F(QVDBLockerTest, AHiddenLockerIsNotFoundSoANewOneIsMade)
{
    Store(1, "12", false);
    std::unique_ptr<QVDBLocker> fresh(m_Table->FindOrNewByOwnerLocker(1, "12"));
    // The new record is not stored yet, so the next Store takes number 1.
    EXPECT_EQ(XDBRecord::kNoIdx, fresh->GetRecordIdx());
    EXPECT_EQ(1u, fresh->GetOwnerIdx());
    EXPECT_STREQ("12", fresh->GetLockerNum());

    Store(1, "12", true);
    std::unique_ptr<QVDBLocker> found(m_Table->FindOrNewByOwnerLocker(1, "12"));
    EXPECT_EQ(1u, found->GetRecordIdx());
}

} // namespace
