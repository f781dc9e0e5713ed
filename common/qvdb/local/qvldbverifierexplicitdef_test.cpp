// Check E: which visible schedule parameters an import defined explicitly.
#include "qvldbverifier.h"

#include <gtest/gtest.h>

#include "qvdbtimeframe.h"
#include "qvldbverifiertestsupport.h"

using QVLDBVerifierExplicitDefTest = QVLDBVerifierTest;

// Covers one explicit and one implied period, a hidden one, and a table where all records are
// explicit.
TEST_F(QVLDBVerifierExplicitDefTest, RecordsNoFileDefinedAreWarningsAndTheLimitDoesNotApply)
{
    AddPeriod(0, "P9", "P9"); // made only because a meeting named it
    uint32_t const hidden = AddPeriod(0, "P8", "P8");
    db->m_PERD->OpenReadWrite();
    std::unique_ptr<XDBRecord> record(db->m_PERD->Get(hidden));
    // P8 is not explicit either, so it would add a second warning if hidden records were not
    // skipped.
    record->ClearVisible();
    db->m_PERD->Put(record.get());
    db->m_PERD->Close();
    auto* frame = new QVDBTimeFrame(db.get());
    frame->PutAdminKey("AM");
    uint32_t const am = Store(db->m_TIMF, frame);
    SetExplicit(db->m_TIMF, am);
    auto* other = new QVDBTimeFrame(db.get());
    other->PutAdminKey("PM");
    SetExplicit(db->m_TIMF, Store(db->m_TIMF, other));

    // With a limit of 1 all records must still be listed. A warning is enough to make Verify
    // answer true.
    EXPECT_TRUE(Verify("E", "1"));
    // The period AFTER is not added by this test but is already in the database. Warnings mark the
    // file name with ~W.
    EXPECT_EQ(Report("ExplicitDef/~WPeriod.txt"),
              "Period AFTER defined explicitly.\r\n\r\nPeriod P9 was not explicitly defined.\r\n");
    EXPECT_EQ(Report("ExplicitDef/TimeFrame.txt"),
              "TimeFrame AM defined explicitly.\r\nTimeFrame PM defined explicitly.\r\n");
    // Tables without a warning keep the plain file name, and each gets its report.
    for (char const* name : {"ExplicitDef/Term.txt", "ExplicitDef/Day.txt", "ExplicitDef/Bin.txt"})
        EXPECT_TRUE(Exists(name)) << name;
}
