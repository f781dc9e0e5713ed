/*
 * Checks that a stored history entry is found again by its owner and key, and that another owner
 * with the same key gets a new entry.
 */
#include "qvdbhistory.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbtestsupport.h"

namespace {

TEST(QVDBHistory, FindOrNewFindsTheOwnersEntryIgnoringKeyCase)
{
    QVDBScratchFolder folder;
    QVDBTestDatabase database(folder.Spec());
    auto* table = new QVDBHistoryTable(&database, "STUD_MEDH");
    database.Own(table);
    table->OpenReadWrite();

    std::unique_ptr<QVDBHistory> entry(table->FindOrNewByOwnerAdminKey(2, "flu"));
    entry->PutDesc("Influenza");
    table->Put(entry.get());

    std::unique_ptr<QVDBHistory> again(table->FindOrNewByOwnerAdminKey(2, "FLU"));
    // Record number 0 shows that this is the stored entry and not a fresh one.
    EXPECT_EQ(0u, again->GetRecordIdx());
    EXPECT_STREQ("Influenza", again->GetDesc());
    std::unique_ptr<QVDBHistory> other(table->FindOrNewByOwnerAdminKey(3, "flu"));
    // The new entry was never put, so it has no record number, but its owner is already set.
    EXPECT_EQ(XDBRecord::kNoIdx, other->GetRecordIdx());
    EXPECT_EQ(3u, other->GetOwnerIdx());
}

} // namespace
