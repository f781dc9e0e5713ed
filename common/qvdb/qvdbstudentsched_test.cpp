/*
 * Exercises the term and daily timetables, and the section schedule record, by filling records,
 * storing them and reading them back from a scratch database. The two timetables are checked for
 * the order of their pairs, for their different treatment of duplicates and for when an edit marks
 * the record. Tables are handed to the test database with Own, which closes and deletes them, and
 * records read back are freed by unique_ptr.
 */
#include "qvdbstudentsched.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvdbschedule.h"
#include "qvdbtestsupport.h"

namespace {

class QVDBStudentSchedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedLog = QVDBSectionTimeslot::GetWarningLog();
        // The warning log is static and outlives the fixture, so it is detached for the test and
        // must be put back in TearDown.
        QVDBSectionTimeslot::SetWarningLog(nullptr);
    }
    void TearDown() override { QVDBSectionTimeslot::SetWarningLog(m_SavedLog); }

    ILog* m_SavedLog = nullptr;
    QVDBScratchFolder m_Folder;
    // Built from the folder's Spec() and destroyed before m_Folder, so the files are closed before
    // the folder is removed.
    QVDBTestDatabase m_Database{m_Folder.Spec()};
};

// Lists the section numbers in stored order, which lets a test compare a whole schedule at once;
// rooms and times are left out.
std::vector<uint32_t> Sections(QVDBTermSectionTimeslotArray const& pairs)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < pairs.Count(); ++i)
        out.push_back(QVDBSectionTimeslot::SectionIdx(pairs.GetA(i)));
    return out;
}

// A null element, as for a date that has none, gives an empty list.
std::vector<uint32_t> Sections(XDBMultiDualUInt32ArrayElement const* element)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; element && i < element->Count(); ++i)
        out.push_back(QVDBDateSectionTimeslotArray::GetSectionTimeslotSectionIdx(element, i));
    return out;
}

TEST_F(QVDBStudentSchedTest, TermScheduleKeepsSlotOrderAndOneCopyOfAPair)
{
    QVDBStudentTermSchedTable* table = m_Database.Own(new QVDBStudentTermSchedTable(&m_Database, "STUD_TSCH"));
    table->OpenReadWrite();
    // QVDB_NONE is an ordinary key value here: the record is stored and found again under it.
    std::unique_ptr<QVDBStudentTermSched> sched(table->FindOrNewByStudentTermRotDay(4, 2, QVDB_NONE));
    EXPECT_EQ(XDBRecord::kNoIdx, sched->GetRecordIdx());
    EXPECT_EQ(4u, sched->GetOwnerIdx());
    EXPECT_EQ(2u, sched->GetTermIdx());
    EXPECT_EQ(QVDB_NONE, sched->GetRotDayIdx());

    QVDBTermSectionTimeslotArray& pairs = sched->GetSectionTimeslots();
    // Slots are added as 3, 1, 2 to show that the order comes from the slot and not from the
    // calls.
    pairs.addSection(30, 5, 3, QVDB_NONE, 13);
    pairs.addSection(10, 5, 1, QVDB_NONE, 11);
    pairs.addSection(20, 5, 2, QVDB_NONE, 12);
    pairs.addSection(10, 5, 1, QVDB_NONE, 11); // the same pair again
    pairs.addBeforeSection(40, 6);
    pairs.addBeforeSection(41, QVDB_NONE);
    pairs.addAfterSection(50, 7);
    // 41 was put in front after 40, so it leads; then come slots 1, 2, 3 with section 10 once, and
    // the after-school 50.
    EXPECT_EQ((std::vector<uint32_t>{41, 40, 10, 20, 30, 50}), Sections(pairs));
    EXPECT_EQ(0xFFFFFFFFu, pairs.GetB(0));
    EXPECT_EQ(0xFFFu, QVDBSectionTimeslot::RoomIdx(pairs.GetA(0)));
    // The slot takes the top 8 bits (0x01), the bell the next 12 (0xFFF for none) and the period
    // the low 12 (0x00B = 11).
    EXPECT_EQ(0x01FFF00Bu, pairs.GetB(2)); // slot 1, no bell, period 11
    table->Put(sched.get());

    std::unique_ptr<QVDBStudentTermSched> found(table->FindByStudentTermRotDay(4, 2, QVDB_NONE));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0, found->CompareData(sched.get()));
    EXPECT_EQ(nullptr, std::unique_ptr<QVDBStudentTermSched>(table->FindByStudentTermRotDay(4, 3, QVDB_NONE)));
}

TEST_F(QVDBStudentSchedTest, AddingMarksAReadSchedule)
{
    QVDBStudentTermSchedTable* table = m_Database.Own(new QVDBStudentTermSchedTable(&m_Database, "STUD_TSCH"));
    table->OpenReadWrite();
    QVDBStudentTermSched sched(&m_Database);
    sched.GetSectionTimeslots().addSection(1, 1, 1, 1, 1);
    table->Put(&sched);
    std::unique_ptr<QVDBStudentTermSched> read(table->Get(0));
    read->GetSectionTimeslots().addSection(1, 1, 1, 1, 1); // a duplicate: nothing changes
    EXPECT_FALSE(read->IsModified());
    // The array marks the record that holds it, so an edit through GetSectionTimeslots() is seen
    // by IsModified().
    read->GetSectionTimeslots().addAfterSection(2, 2);
    EXPECT_TRUE(read->IsModified());
}

TEST_F(QVDBStudentSchedTest, DailyScheduleKeepsDuplicatesAndSizesByDateCount)
{
    QVDBStudentDailySchedTable* table = m_Database.Own(new QVDBStudentDailySchedTable(&m_Database, "STUD_DSCH"));
    table->OpenReadWrite();
    QVDBStudentDailySched sched(&m_Database);
    sched.PutOwnerIdx(0);
    QVDBDateSectionTimeslotArray& days = sched.GetSectionTimeslots();
    days.PutDateCount(3);
    ASSERT_EQ(3u, days.Count());
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(i, days.GetElement(i)->GetKey());
        EXPECT_EQ(0u, days.GetElement(i)->Count());
    }
    days.addSection(1, 30, 2, 3, 9, 13);
    days.addSection(1, 10, 2, 1, 9, 11);
    days.addSection(1, 10, 2, 1, 9, 11);
    days.addBeforeSection(1, 40, 2);
    days.addAfterSection(1, 50, 2);
    // Added after the before-school and after-school pairs, slot 2 must still land between slots 1
    // and 3, not at either end.
    days.addSection(1, 20, 2, 2, 9, 12);
    // Dates 3 and 4 are not created along with 5, which leaves a gap in the keys.
    days.addSection(5, 60, 2, 0, 9, 10); // a date past the count gets its element
    EXPECT_EQ((std::vector<uint32_t>{40, 10, 10, 20, 30, 50}), Sections(days.FindByIdx(1)));
    // Pair 0 is the before-school section 40, so pair 1 is the first copy of section 10.
    XDBMultiDualUInt32ArrayElement const* day1 = days.FindByIdx(1);
    EXPECT_EQ(2u, QVDBDateSectionTimeslotArray::GetSectionTimeslotRoomIdx(day1, 1));
    EXPECT_EQ(1u, QVDBDateSectionTimeslotArray::GetSectionTimeslotTimeslotIdx(day1, 1));
    EXPECT_EQ(9u, QVDBDateSectionTimeslotArray::GetSectionTimeslotBellIdx(day1, 1));
    EXPECT_EQ(11u, QVDBDateSectionTimeslotArray::GetSectionTimeslotPeriodIdx(day1, 1));
    // An outside pair has all bits of its second word set, so its slot reads 255.
    EXPECT_EQ(255u, QVDBDateSectionTimeslotArray::GetSectionTimeslotTimeslotIdx(day1, 0));
    table->Put(&sched);

    std::unique_ptr<QVDBStudentDailySched> read(table->Get(0));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, read->CompareData(&sched));
    QVDBDateSectionTimeslotArray& readDays = read->GetSectionTimeslots();
    EXPECT_EQ(4u, readDays.Count()); // keys 0, 1, 2, 5
    readDays.PutDateCount(4);         // 5 goes, 3 comes
    ASSERT_EQ(4u, readDays.Count());
    EXPECT_EQ(3u, readDays.GetElement(3)->GetKey());
    // The resize above marked the record; clearing that shows whether the repeated call marks it
    // again.
    read->ClearModified();
    readDays.PutDateCount(4);
    EXPECT_FALSE(read->IsModified());
    readDays.PutDateCount(0);
    EXPECT_EQ(0u, read->GetSectionTimeslots().Count());
    EXPECT_TRUE(read->IsModified());
}

TEST_F(QVDBStudentSchedTest, ValuesPastTheirFieldsReadBackAsNone)
{
    QVDBStudentTermSched sched(&m_Database);
    // Room 4096 and bell 5000 do not fit in 12 bits, nor slot 256 in 8. Period 4095 fits, but
    // equals the none value 0xFFF.
    sched.GetSectionTimeslots().addSection(1, 4096, 256, 5000, 4095);
    QVDBTermSectionTimeslotArray const& pairs = sched.GetSectionTimeslots();
    EXPECT_EQ(0xFFFu, QVDBSectionTimeslot::RoomIdx(pairs.GetA(0)));
    EXPECT_EQ(255u, QVDBSectionTimeslot::TimeslotIdx(pairs.GetB(0)));
    EXPECT_EQ(0xFFFu, QVDBSectionTimeslot::BellIdx(pairs.GetB(0)));
    EXPECT_EQ(0xFFFu, QVDBSectionTimeslot::PeriodIdx(pairs.GetB(0)));
}

TEST_F(QVDBStudentSchedTest, SectionScheduleWithoutMeetingsHoldsTwelveEmptyBlocks)
{
    QVDBScheduleTable* table = m_Database.Own(new QVDBScheduleTable(&m_Database, "SECT_SCHE"));
    table->OpenReadWrite();
    QVDBSchedule blank(&m_Database);
    table->Put(&blank);
    // Header, the empty string list, then twelve blocks of a zero count each.
    EXPECT_EQ(8u + 4u + 12u * 8u, blank.GetPackedSize());

    std::unique_ptr<QVDBSchedule> read(table->Get(0));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, read->CompareData(&blank));
    EXPECT_EQ(0u, read->GetBeforeTermDayMeetings().Count());
    EXPECT_EQ(0u, read->GetTermDayRooms().Count());
    EXPECT_EQ(0u, read->GetAfterDateTimeRooms().Count());

    // Fills one keyed block and one plain block and leaves the others empty, so that reading both
    // back shows each block keeps its own place in the record.
    QVDBSchedule filled(&m_Database);
    filled.GetAfterDateTimeRooms().AddElementValue(3, 7);
    filled.GetTermDayMeetings().Add(7);
    EXPECT_NE(0, filled.CompareData(read.get()));
    table->Put(&filled);
    std::unique_ptr<QVDBSchedule> again(table->Get(1));
    ASSERT_EQ(1u, again->GetAfterDateTimeRooms().Count());
    EXPECT_EQ(3u, again->GetAfterDateTimeRooms().GetElement(0)->GetKey());
    EXPECT_EQ(7u, again->GetTermDayMeetings().Get(0));
    // Records 0 and 1 are the only ones stored, so 2 is past the end.
    EXPECT_EQ(nullptr, table->Get(2));
}

} // namespace
