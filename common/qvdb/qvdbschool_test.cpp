/*
 * Checks how schools are created, stored and found, how the name index sorts, and when a record
 * counts as modified. The fixture opens an empty SCHL table for each test. Store adds a school
 * whose ID and name are the same text, so records are numbered 0, 1, 2 in the order of the calls.
 */
#include "qvdbschool.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbtestsupport.h"

namespace {

class QVDBSchoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Table = new QVDBSchoolTable(&m_Database, "SCHL");
        m_Database.Own(m_Table);
        m_Table->OpenReadWrite();
    }
    void Store(char const* id)
    {
        std::unique_ptr<QVDBSchool> school(m_Table->FindOrNewByID(id));
        m_Table->Put(school.get());
    }

    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
    // Handed to m_Database in SetUp, so the fixture does not delete it.
    QVDBSchoolTable* m_Table = nullptr;
};

TEST_F(QVDBSchoolTest, NewSchoolIsFoundByItsExactID)
{
    std::unique_ptr<QVDBSchool> school(m_Table->FindOrNewByID("S1"));
    // A new school has no record number until it is put into the table.
    EXPECT_EQ(XDBRecord::kNoIdx, school->GetRecordIdx());
    EXPECT_STREQ("S1", school->GetID());
    EXPECT_STREQ("S1", school->GetName());
    EXPECT_EQ(1u, school->GetCustomFieldDefOrdinal());
    // Relies on the import mask words being declared next to each other, from ImportedStudFields
    // to ImportedNoteFields.
    for (int mask = QVDBSchool::kImportedStudFields; mask <= QVDBSchool::kImportedNoteFields; ++mask)
        EXPECT_EQ(0u, school->GetUInt32(static_cast<uint32_t>(mask))) << "word " << mask;
    ASSERT_EQ(3u, school->GetReservedBlock().Count());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(0xFFFFFFFFu, school->GetReservedBlock().Get(i));
    EXPECT_EQ(0xFFFFFFFFu, school->GetStudPhotoMaleStartNth());
    m_Table->Put(school.get());

    std::unique_ptr<QVDBSchool> found(m_Table->FindByID("S1"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0u, found->GetRecordIdx());
    EXPECT_FALSE(found->IsModified());
    // The reserved block survives the trip through the stored record.
    ASSERT_EQ(3u, found->GetReservedBlock().Count());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(0xFFFFFFFFu, found->GetReservedBlock().Get(i));
    // IDs match in full and with case, so neither the lower-case form nor a prefix finds "S1".
    EXPECT_EQ(nullptr, m_Table->FindByID("s1"));
    EXPECT_EQ(nullptr, m_Table->FindByID("S"));
}

TEST_F(QVDBSchoolTest, NameIndexIsCaseSensitive)
{
    Store("a");
    Store("B");
    Store("b");
    // Positions follow the sort order while the values are record numbers. Capital letters have
    // lower character codes, so "B", stored second as record 1, comes first.
    XDBIndex* byName = m_Table->Index(QVDBSchoolTable::Idx::NAME);
    ASSERT_EQ(3u, byName->GetCount());
    EXPECT_EQ(1u, byName->GetIdxAtPos(0)); // "B"
    EXPECT_EQ(0u, byName->GetIdxAtPos(1)); // "a"
    EXPECT_EQ(2u, byName->GetIdxAtPos(2)); // "b"
}

TEST_F(QVDBSchoolTest, RemovingImportedFieldsMarksOnlyARealChange)
{
    Store("S1");
    std::unique_ptr<QVDBSchool> school(m_Table->Get(0));
    // The mask of a new school is 0, so there is no bit to clear and the record stays unmarked.
    school->RemoveImportedStudField(0x6000);
    EXPECT_FALSE(school->IsModified());
    school->PutImportedStaffFields(0x988);
    school->ClearModified();
    // 0x988 contains neither 0x40 nor 0x20, so the value does not change.
    school->RemoveImportedStaffField(0x60);
    EXPECT_FALSE(school->IsModified());
    // The bits 0x800, 0x100 and 0x8 are all set in 0x988; clearing them leaves 0x80 and marks the
    // record.
    school->RemoveImportedStaffField(0x908);
    EXPECT_TRUE(school->IsModified());
    EXPECT_EQ(0x80u, school->GetImportedStaffFields());
}

} // namespace
