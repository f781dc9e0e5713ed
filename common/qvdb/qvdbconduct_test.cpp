// Incidents, outcomes and conduct types.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbtestsupport.h"
#include "xdbtestdatabase.h"

namespace {

// Gives each test its own scratch folder and a database in it, so record numbers start at 0 every
// time.
class QVDBConductTest : public ::testing::Test {
protected:
    // Lists the record numbers in index order, so a test can compare a whole sort order with one
    // expected vector.
    static std::vector<uint32_t> Positions(XDBIndex const* index)
    {
        std::vector<uint32_t> order;
        for (uint32_t i = 0; i < index->GetCount(); ++i)
            order.push_back(index->GetIdxAtPos(i));
        return order;
    }

    // Must be declared before m_Database: members are built in declaration order, and the database
    // takes its location from this folder.
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
};

using Order = std::vector<uint32_t>;

TEST_F(QVDBConductTest, NewOutcomesAndTypesHaveTheirDefaults)
{
    XDBTestDatabase memory;
    QVDBCndOut outcome(&memory);
    EXPECT_EQ(0, outcome.GetMerits());
    EXPECT_EQ(0, outcome.GetImportedMerits());
    EXPECT_EQ(0, outcome.GetImportedDemerits());
    EXPECT_FALSE(outcome.GetCompleted());
    EXPECT_EQ(QVDB_NONE, outcome.GetSeverity());
    outcome.PutMerits(-3);
    // -3 as an unsigned 32-bit word is 0xFFFFFFFD, which shows that the sign survives in the
    // stored form.
    EXPECT_EQ(0xFFFFFFFDu, outcome.GetUInt32(QVDBCndOut::kMerits));

    auto* types = m_Database.Add<QVDBCndTypeTable>("CDOU_STAT");
    // ADMK is not among the indexes the constructor registers, so the test adds it before opening,
    // as the lookup below needs it.
    types->RegisterIndex(QVDBCndTypeTable::Idx::ADMK);
    types->OpenReadWrite();
    std::unique_ptr<QVDBCndType> type(types->FindOrNewByAdminKey("Served"));
    // kNoIdx shows that the type was made in memory only and nothing was stored yet.
    EXPECT_EQ(XDBRecord::kNoIdx, type->GetRecordIdx());
    EXPECT_STREQ("Served", type->GetAdminKey());
    EXPECT_STREQ("Served", type->GetCode());
    EXPECT_STREQ("Served", type->GetName());
    EXPECT_EQ(4u, type->GetSeverity());
    EXPECT_EQ(0u, type->GetMerits());
    EXPECT_EQ(0u, type->GetDemerits());
    EXPECT_FALSE(type->GetIsPositive() || type->GetAlcoholRelated() || type->GetDrugRelated() ||
                 type->GetFightRelated() || type->GetGangRelated() || type->GetHateCrime());
    types->Put(type.get());
    // The other spelling must lead to record 0, the one just put, and not to a second type.
    std::unique_ptr<QVDBCndType> found(types->FindOrNewByAdminKey("SERVED"));
    EXPECT_EQ(0u, found->GetRecordIdx());
}

TEST_F(QVDBConductTest, IncidentFlagOnARecordReadBack)
{
    auto* incidents = m_Database.Add<QVDBCndInTable>("CDIN");
    incidents->RegisterIndex(QVDBCndInTable::Idx::ADMK);
    incidents->OpenReadWrite();
    std::unique_ptr<QVDBCndIn> fresh(incidents->FindOrNewByAdminKey("I-1"));
    EXPECT_STREQ("I-1", fresh->GetAdminKey());
    EXPECT_STREQ("", fresh->GetDisplayName());
    incidents->Put(fresh.get());

    // The lower-case key finds "I-1", since the key compare ignores case.
    std::unique_ptr<QVDBCndIn> read(incidents->FindByAdminKey("i-1"));
    ASSERT_NE(nullptr, read);
    EXPECT_FALSE(read->IsModified());
    EXPECT_FALSE(read->GetPoliceCalled());
    read->PutPoliceCalled(true);
    EXPECT_TRUE(read->IsModified());
    EXPECT_TRUE(read->GetPoliceCalled());
    // The flag is inverted, so setting it clears its bit: 0xFFFFFFFF without 0x40 is 0xFFFFFFBF.
    EXPECT_EQ(0xFFFFFFBFu, read->GetUInt32(QVDBCndIn::kIncidentFlags));
    incidents->Put(read.get());

    std::unique_ptr<QVDBCndIn> again(incidents->Get(0));
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(again->GetPoliceCalled());
    // Writing the value the flag already has must not mark the record as modified.
    again->PutPoliceCalled(true);
    EXPECT_FALSE(again->IsModified());
    EXPECT_EQ(0xFFFFFFBFu, again->GetUInt32(QVDBCndIn::kIncidentFlags));
    again->PutPoliceCalled(false);
    EXPECT_TRUE(again->IsModified());
    // Clearing the flag sets the bit again, which brings back the blank word.
    EXPECT_EQ(0xFFFFFFFFu, again->GetUInt32(QVDBCndIn::kIncidentFlags));
}

TEST_F(QVDBConductTest, RefereeIndexesDisagreeOnWhereNoRefereeGoes)
{
    auto* incidents = m_Database.Add<QVDBCndInTable>("CDIN");
    auto* outcomes = m_Database.Add<QVDBCndOutTable>("CDOU");
    XDBIndex* inRfre = incidents->RegisterIndex(QVDBCndInTable::Idx::RFRE);
    XDBIndex* outRfre = outcomes->RegisterIndex(QVDBCndOutTable::Idx::RFRE);
    incidents->OpenReadWrite();
    outcomes->OpenReadWrite();
    // Record 1 has no referee, and records 0 and 3 share one, so both the place of none and the
    // tie-break show.
    uint32_t const referees[] = {5, QVDB_NONE, 2, 5};
    for (uint32_t referee : referees) {
        QVDBCndIn incident(&m_Database);
        incident.PutRefereeIdx(referee);
        incidents->Put(&incident);
        QVDBCndOut outcome(&m_Database);
        outcome.PutRefereeIdx(referee);
        outcomes->Put(&outcome);
    }
    // The incident index puts none last: referee 2, then the two with 5 by record number, then
    // record 1.
    EXPECT_EQ((Order{2, 0, 3, 1}), Positions(inRfre));
    // The outcome index compares signed, so none counts as -1 and record 1 comes first.
    EXPECT_EQ((Order{1, 2, 0, 3}), Positions(outRfre));
}

TEST_F(QVDBConductTest, OutcomeIndexesNeverTieAndFindByIncidentAndKey)
{
    auto* outcomes = m_Database.Add<QVDBCndOutTable>("CDOU");
    // Both OADM and the target index are left out by the constructor and have to be registered
    // before the table is opened.
    outcomes->RegisterIndex(QVDBCndOutTable::Idx::OADM);
    XDBIndex* byTarget = outcomes->RegisterTargetIndex();
    outcomes->OpenReadWrite();
    char const* const names[] = {"detention", "after school", "Detention", "Detention"};
    uint32_t const targets[] = {4, 4, 1, QVDB_NONE};
    for (int i = 0; i < 4; ++i) {
        // The loop number serves as the key, so the four outcomes share incident 9 but have keys
        // "0" to "3", and each call makes a new one.
        std::unique_ptr<QVDBCndOut> o(outcomes->FindOrNewByOwnerAdminKey(9, XString(i)));
        EXPECT_EQ(9u, o->GetOwnerIdx());
        o->PutDisplayName(names[i]);
        o->PutTargetIdx(targets[i]);
        outcomes->Put(o.get());
    }
    // "after school" comes first; the other three names tie once case is ignored, so records 0, 2
    // and 3 follow by number.
    EXPECT_EQ((Order{1, 0, 2, 3}), Positions(outcomes->Index(QVDBCndOutTable::Idx::DNAM)));
    EXPECT_EQ((Order{2, 0, 1, 3}), Positions(byTarget));
    EXPECT_STREQ("TRGT", byTarget->GetShortName());

    std::unique_ptr<QVDBCndOut> found(outcomes->FindByOwnerAdminKey(9, "2"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(2u, found->GetRecordIdx());
    // The key exists, but under incident 9, so asking for it under 8 must give null.
    EXPECT_EQ(nullptr, outcomes->FindByOwnerAdminKey(8, "2"));

    // The schema lists OADM but never the target lookup.
    outcomes->Close();
    // The schema is read back only after the table has been closed.
    std::vector<std::string> const schema = QVDBSchemaLines(m_Folder.Path() + "/CDOU.XML", "CDOU");
    EXPECT_EQ(1, std::count(schema.begin(), schema.end(), "<index name=\"OADM\">"));
    EXPECT_EQ(0, std::count(schema.begin(), schema.end(), "<index name=\"TRGT\">"));
}

TEST_F(QVDBConductTest, OutcomeCompareSteps)
{
    XDBTestDatabase memory;
    QVDBCndOut a(&memory), b(&memory);
    // Record numbers are set by hand because these records are never stored, and the last check
    // needs them to differ.
    a.SetRecordIdx(0);
    b.SetRecordIdx(1);
    a.PutMerits(-1);
    b.PutMerits(1);
    EXPECT_LT(QVDBCndOut::CompareMerits(&a, &b), 0); // signed
    b.SetCompleted();
    EXPECT_GT(QVDBCndOut::CompareCompleted(&a, &b), 0); // completed first
    a.PutDuration("abc");
    b.PutDuration("ABC");
    EXPECT_NE(0, QVDBCndOut::CompareDuration(&a, &b)); // case-sensitive
    // The probe holds only the prefix and goes in as the first argument; "Ab" matches "abc"
    // whatever the case.
    QVDBCndOut probe(&memory);
    probe.PutDuration("Ab");
    EXPECT_EQ(0, QVDBCndOut::ComparePartialDuration(&probe, &a));
    a.PutTargetLastName("lee");
    a.PutTargetFirstName("Zoe");
    b.PutTargetLastName("Lee");
    b.PutTargetFirstName("amy");
    // "lee" and "Lee" tie, so the first names decide, and "Zoe" comes after "amy".
    EXPECT_GT(QVDBCndOut::CompareTargetName(&a, &b), 0);
    b.PutTargetFirstName("zoe");
    EXPECT_EQ(0, QVDBCndOut::CompareTargetName(&a, &b));
    // Both names now tie, which leaves record 0 before record 1.
    EXPECT_LT(QVDBCndOut::CompareTargetNameUnique(&a, &b), 0);
}

} // namespace
