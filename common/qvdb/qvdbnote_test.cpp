/*
 * Checks the defaults of a new note, the lookup that ignores key case, and the author index. The
 * fixture makes the table but leaves it closed, so that a test can register a further index before
 * it opens the table.
 */
#include "qvdbnote.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbtestsupport.h"

namespace {

class QVDBNoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Table = new QVDBNoteTable(&m_Database, "CDIN_NOTE");
        m_Database.Own(m_Table);
    }

    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
    QVDBNoteTable* m_Table = nullptr;
};

TEST_F(QVDBNoteTest, NewNoteHasSeverityOneAndIsFoundIgnoringKeyCase)
{
    m_Table->OpenReadWrite();
    std::unique_ptr<QVDBNote> note(m_Table->FindOrNewByOwnerAdminKey(3, "Ab7"));
    EXPECT_EQ(XDBRecord::kNoIdx, note->GetRecordIdx());
    EXPECT_EQ(3u, note->GetOwnerIdx());
    EXPECT_STREQ("Ab7", note->GetAdminKey());
    EXPECT_EQ(1u, note->GetSeverity());
    EXPECT_TRUE(note->GetDate().IsNull());
    EXPECT_EQ(0xFFFFFFFFu, note->GetTime().Raw());
    EXPECT_EQ(0xFFFFFFFFu, note->GetAuthorStaffIdx());
    // The first record stored gets number 0, which the lookup below expects to read back.
    m_Table->Put(note.get());

    std::unique_ptr<QVDBNote> found(m_Table->FindByOwnerAdminKey(3, "AB7"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0u, found->GetRecordIdx());
    // Storing the value already held leaves a read record unmarked.
    found->PutSeverity(1);
    EXPECT_FALSE(found->IsModified());
    // The key exists, but under owner 3, so owner 4 gets nothing.
    EXPECT_EQ(nullptr, m_Table->FindByOwnerAdminKey(4, "Ab7"));
}

TEST_F(QVDBNoteTest, AuthorIndexPutsNotesWithoutAuthorLast)
{
    XDBIndex* byAuthor = m_Table->RegisterIndex(QVDBNoteTable::Idx::ASTF);
    m_Table->OpenReadWrite();
    uint32_t const authors[] = {5, QVDB_NONE, 2, QVDB_NONE};
    for (uint32_t author : authors) {
        QVDBNote note(&m_Database);
        note.PutAuthorStaffIdx(author);
        m_Table->Put(&note);
    }
    // Author 2 is record 2 and author 5 is record 0. The two notes with QVDB_NONE, the largest
    // word value, come last and keep their record order, 1 before 3.
    uint32_t const order[] = {2, 0, 1, 3};
    ASSERT_EQ(4u, byAuthor->GetCount());
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], byAuthor->GetIdxAtPos(i)) << i;
}

} // namespace
