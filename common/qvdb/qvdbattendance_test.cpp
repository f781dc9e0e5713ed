// Attendance codes, reasons, facts and student-section aggregates.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbtestsupport.h"
#include "xdbtestdatabase.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the aggregate's raw block into a vector, so that the expectations compare whole contents
// byte for byte.
Bytes BlobOf(QVDBStudentAggr const& aggr)
{
    auto const* bytes = static_cast<uint8_t const*>(aggr.GetAttAggregate().GetBytes());
    return Bytes(bytes, bytes + aggr.GetAttAggregate().GetSize());
}

class QVDBAttendanceTest : public ::testing::Test {
protected:

    // The folder must be declared before the database: the database is built from its Spec() and,
    // as members are destroyed in reverse order, goes away before the folder does.
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
};

TEST_F(QVDBAttendanceTest, CodesDefaultToNoAbsenceAndStoreHundredths)
{
    auto* codes = m_Database.Add<QVDBAttCodeTable>("ATTC");
    // ADMK is otherwise registered by the desktop school database, so the test registers it itself
    // before opening the table.
    codes->RegisterIndex(QVDBAttCodeTable::Idx::ADMK);
    codes->OpenReadWrite();
    std::unique_ptr<QVDBAttCode> code(codes->FindOrNewByAdminKey("T"));
    EXPECT_STREQ("T", code->GetCode());
    EXPECT_STREQ("T", code->GetName());
    EXPECT_EQ(0u, code->GetTardy());
    EXPECT_EQ(0u, code->GetUInt32(QVDBAttCode::kAbsent));
    EXPECT_FALSE(code->GetExcused());

    struct Case {
        float value;
        // The word is the value times 100, cut off and not rounded: 0.999 gives 99. Negative
        // values become 0, and 5e7, which would need 5,000,000,000, stops at the largest 32-bit
        // word.
        uint32_t word;
    } const cases[] = {{0.5f, 50}, {-1.0f, 0}, {1.0f, 100}, {0.999f, 99}, {5e7f, 0xFFFFFFFF}};
    for (Case const& c : cases) {
        code->PutAbsent(c.value);
        EXPECT_EQ(c.word, code->GetUInt32(QVDBAttCode::kAbsent)) << c.value;
    }
    // Replaces the saturated value the loop left behind, so that the record is stored with the
    // word 50.
    code->PutAbsent(0.5);
    EXPECT_FLOAT_EQ(0.5f, code->GetAbsent());
    codes->Put(code.get());

    // The lower-case key finds the record stored as "T" because the index compares AdminKey
    // without regard to case.
    std::unique_ptr<QVDBAttCode> read(codes->FindByAdminKey("t"));
    ASSERT_NE(nullptr, read);
    // 0.5 gives the word 50 that is already stored, so the record stays unmodified; 0.25 gives 25
    // and marks it.
    read->PutAbsent(0.5);
    EXPECT_FALSE(read->IsModified());
    read->PutAbsent(0.25);
    EXPECT_TRUE(read->IsModified());
}

TEST_F(QVDBAttendanceTest, ReasonsNameTheSickFlagHealth)
{
    auto* reasons = m_Database.Add<QVDBAttReasonTable>("ATTR");
    reasons->RegisterIndex(QVDBAttReasonTable::Idx::ADMK);
    reasons->OpenReadWrite();
    std::unique_ptr<QVDBAttReason> reason(reasons->FindOrNewByAdminKey("ILL"));
    EXPECT_STREQ("ILL", reason->GetDesc());
    EXPECT_FALSE(reason->GetSick());
    // PutHealth writes the flag that GetSick reads; the two names share one bit.
    reason->PutHealth(true);
    reason->SetTruant();
    EXPECT_TRUE(reason->GetSick());
    EXPECT_FALSE(reason->GetDiscipline());
    // The flags are inverted, so setting one clears its bit. Sick clears bit 0 and Truant bit 2,
    // while Discipline leaves bit 1 set: 0xFFFFFFFF becomes 0xFFFFFFFA.
    EXPECT_EQ(0xFFFFFFFAu, reason->GetUInt32(QVDBAttReason::kReasonFlags));
}

TEST_F(QVDBAttendanceTest, FactsAreFoundOnlyByTheWholeKey)
{
    XDBTestDatabase memory;
    QVDBStudentAtt blank(&memory);
    EXPECT_EQ(1u, blank.GetDuration());
    // A new fact holds the missing-value word here, unlike a new attendance code, whose absence
    // starts at 0. Reading the raw word avoids the conversion from hundredths.
    EXPECT_EQ(QVDB_NONE, blank.GetUInt32(QVDBStudentAtt::kAbsent));
    EXPECT_EQ(QVDB_NONE, blank.GetTardy());
    EXPECT_FALSE(blank.GetExcused());

    auto* facts = m_Database.Add<QVDBStudentAttTable>("STUD_ATFR");
    facts->OpenReadWrite();
    XDate const day("YYYYMMDD", "20240115");
    XDate const nextDay("YYYYMMDD", "20240116");
    for (uint32_t frame : {1u, 2u}) {
        std::unique_ptr<QVDBStudentAtt> fact(facts->FindOrNewByStudentDateTimeFrame(4, day, frame));
        // The record has no number until it is put into the table.
        EXPECT_EQ(XDBRecord::kNoIdx, fact->GetRecordIdx());
        EXPECT_EQ(4u, fact->GetOwnerIdx());
        EXPECT_EQ(frame, fact->GetTimeFrameIdx());
        fact->PutTardy(frame * 10);
        facts->Put(fact.get());
    }
    EXPECT_EQ(2u, facts->Count());

    std::unique_ptr<QVDBStudentAtt> second(facts->FindByStudentDateTimeFrame(4, day, 2));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(20u, second->GetTardy());
    EXPECT_EQ(1u, second->GetDuration());
    // Each of the three misses changes just one part of a stored key: the student, the day, then
    // the time frame.
    EXPECT_EQ(nullptr, facts->FindByStudentDateTimeFrame(5, day, 2));
    EXPECT_EQ(nullptr, facts->FindByStudentDateTimeFrame(4, nextDay, 2));
    EXPECT_EQ(nullptr, facts->FindByStudentDateTimeFrame(4, day, 3));
    // Frame 1 was put first and so is record 0; getting that number back shows that the stored
    // fact was found and no new one made.
    std::unique_ptr<QVDBStudentAtt> again(facts->FindOrNewByStudentDateTimeFrame(4, day, 1));
    EXPECT_EQ(0u, again->GetRecordIdx());
}

TEST_F(QVDBAttendanceTest, AggregateBlobBytesSurviveTheTable)
{
    auto* aggrs = m_Database.Add<QVDBStudentAggrTable>("STUD_AGGR");
    aggrs->OpenReadWrite();
    std::unique_ptr<QVDBStudentAggr> aggr(aggrs->FindOrNewByStudentSection(3, 8));
    EXPECT_EQ(3u, aggr->GetOwnerIdx());
    EXPECT_EQ(8u, aggr->GetSectionIdx());
    EXPECT_EQ(0u, aggr->GetAggregateMeetingCount());
    // Without a count there is no room for a meeting.
    aggr->SetAggregateMeeting(0, 7);
    EXPECT_TRUE(BlobOf(*aggr).empty());

    aggr->SetAggregateMeetingCount(5);
    // The first two bytes are the count, high byte first. Five meetings at three bits each need 15
    // bits, hence two more bytes.
    EXPECT_EQ((Bytes{0x00, 0x05, 0x00, 0x00}), BlobOf(*aggr));
    aggr->SetAggregateMeeting(2, 7);
    // Meeting 2 starts at bit 6, counted from the low end of the first data byte. 7 shifted left
    // by 6 is 0x1C0, which is stored low byte first as C0 01.
    EXPECT_EQ((Bytes{0x00, 0x05, 0xC0, 0x01}), BlobOf(*aggr));
    aggrs->Put(aggr.get());

    std::unique_ptr<QVDBStudentAggr> read(aggrs->FindByStudentSection(3, 8));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ((Bytes{0x00, 0x05, 0xC0, 0x01}), BlobOf(*read));
    EXPECT_EQ(5u, read->GetAggregateMeetingCount());
    EXPECT_EQ(7u, read->GetAggregateMeeting(2));
    // Student and section are not interchangeable in the key.
    EXPECT_EQ(nullptr, aggrs->FindByStudentSection(8, 3));

    // Writing what is there already changes nothing.
    read->SetAggregateMeeting(2, 7);
    read->SetAggregateMeetingCount(5);
    EXPECT_FALSE(read->IsModified());

    // Records differing only in their blobs do not compare equal.
    std::unique_ptr<QVDBStudentAggr> other(aggrs->Get(0));
    EXPECT_EQ(0, read->CompareData(other.get()));
    other->SetAggregateMeeting(4, 1);
    EXPECT_TRUE(other->IsModified());
    EXPECT_NE(0, read->CompareData(other.get()));

    read->SetAggregateMeetingCount(300);
    Bytes const big = BlobOf(*read);
    // 300 meetings need 900 bits, rounded up to 113 bytes, plus the two count bytes. 300 is
    // 0x012C, and growing the block must keep meeting 2.
    ASSERT_EQ(115u, big.size());
    EXPECT_EQ(0x01, big[0]);
    EXPECT_EQ(0x2C, big[1]);
    EXPECT_EQ(7u, read->GetAggregateMeeting(2));
}

} // namespace
