/*
 * Checks how one Score word tells a number, a key and no grade apart, and how the section index
 * orders grades. SetUp creates the table but leaves it closed, so that a test can register an
 * index before opening it. Records returned by the table are held in unique_ptr because the caller
 * owns them.
 */
#include "qvdbstudentbinscore.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbtestsupport.h"

namespace {

class QVDBStudentBinScoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Table = new QVDBStudentBinScoreTable(&m_Database, "STUD_BSCR");
        m_Database.Own(m_Table);
    }

    QVDBScratchFolder m_Folder;
    // Declared after m_Folder, so it is destroyed first and its tables close while the folder
    // still exists.
    QVDBTestDatabase m_Database{m_Folder.Spec()};
    QVDBStudentBinScoreTable* m_Table = nullptr;
};

TEST_F(QVDBStudentBinScoreTest, ScoreHoldsANumberAKeyOrNoGrade)
{
    m_Table->OpenReadWrite();
    std::unique_ptr<QVDBStudentBinScore> grade(m_Table->FindOrNewByStudentSectionBinGradeDef(1, 2, 3, 4));
    EXPECT_EQ(0xFFFFFFFFu, grade->GetScore());
    EXPECT_FALSE(grade->ScoreIsValue());

    grade->PutScoreValue(93.5f);
    // 93.5 x 1000 = 93500 = 0x16D3C, plus 0x80000000.
    EXPECT_EQ(0x80016D3Cu, grade->GetScore());
    EXPECT_TRUE(grade->ScoreIsValue());
    EXPECT_FLOAT_EQ(93.5f, grade->GetScoreValue());
    m_Table->Put(grade.get());

    std::unique_ptr<QVDBStudentBinScore> found(m_Table->FindByStudentSectionBinGradeDef(1, 2, 3, 4));
    ASSERT_NE(nullptr, found);
    found->PutScoreValue(93.5f);
    EXPECT_FALSE(found->IsModified());
    found->PutScoreValue(3e6f); // past 2^31 after x 1000: clamped, still a number
    EXPECT_EQ(0xFFFFFFFEu, found->GetScore());
    EXPECT_TRUE(found->ScoreIsValue());
    found->PutScore(5);
    EXPECT_FALSE(found->ScoreIsValue());
    EXPECT_EQ(nullptr, m_Table->FindByStudentSectionBinGradeDef(1, 2, 3, 5));
}

TEST_F(QVDBStudentBinScoreTest, SectionIndexGroupsASectionsGrades)
{
    XDBIndex* bySection = m_Table->RegisterIndex(QVDBStudentBinScoreTable::Idx::SECT);
    m_Table->OpenReadWrite();
    struct Key {
        uint32_t student, section, bin, gradeDef;
    } const keys[] = {{2, 9, 1, 1}, {1, 7, 1, 1}, {1, 9, 2, 1}, {1, 9, 1, 2}, {1, 9, 1, 1}};
    for (Key const& k : keys) {
        std::unique_ptr<QVDBStudentBinScore> g(
            m_Table->FindOrNewByStudentSectionBinGradeDef(k.student, k.section, k.bin, k.gradeDef));
        m_Table->Put(g.get());
    }
    // Section 7 leads with record 1. In section 9 student 1 precedes student 2, and bin counts
    // before grade definition: records 4 and 3 (bin 1), 2 (bin 2), then 0.
    uint32_t const order[] = {1, 4, 3, 2, 0};
    ASSERT_EQ(5u, bySection->GetCount());
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(order[i], bySection->GetIdxAtPos(i)) << i;
}

} // namespace
