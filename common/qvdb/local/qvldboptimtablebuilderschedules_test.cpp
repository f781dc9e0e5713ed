/*
 * Checks what the builder makes of a section's imported meetings: the term-day and date-time cells
 * it occupies, the rooms tied to those cells, the calendar it settles on and the bins it belongs
 * to. A test first stores calendars, terms, days, periods and sections through the Add helpers,
 * then calls Run(), and then reads the records back by the indexes the helpers returned. Expected
 * cell numbers depend on the ordinals the run assigns, so some tests assert those ordinals first.
 * The last test goes on after Run() to repeat the schedule phase by hand on an edited calendar.
 */
#include "qvldboptimtablebuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvdbnote.h"
#include "qvdbschedule.h"
#include "qvldbphasetestsupport.h"

namespace {

// Stands for "none" in a meeting's term, day, period or room, and is also the cell number expected
// for a meeting that has no term, day or period.
constexpr uint32_t N = 0xFFFFFFFF;

class QVLDBSectionSchedulesTest : public QVLDBPhaseTest {
protected:
    // A schedule is looked up by its section's record index; the tests pass what AddSection
    // returned.
    std::unique_ptr<QVDBSchedule> Schedule(uint32_t idx) { return Read<QVDBSchedule>(db->m_SECT_SCHE, idx); }

    // The key also serves as code and name. The dates matter only to sections without bin links,
    // which get their bins by comparing dates.
    uint32_t AddBin(uint32_t calendar, char const* key, uint32_t start, uint32_t end)
    {
        auto* bin = new QVDBBin(db.get());
        bin->PutOwnerIdx(calendar);
        bin->PutAdminKey(key);
        bin->PutCode(key);
        bin->PutName(key);
        bin->PutUInt32(QVDBBin::kStartDate, start);
        bin->PutUInt32(QVDBBin::kEndDate, end);
        return Store(db->m_BINS, bin);
    }

    // Rooms as (room, cells...) rows.
    static std::vector<std::vector<uint32_t>> Rooms(XDBMultiUInt32Array const& rooms)
    {
        std::vector<std::vector<uint32_t>> rows;
        for (uint32_t i = 0; i < rooms.Count(); ++i) {
            // The room goes first, so a room without cells still yields a row of one element, as
            // the {{room}} expectations need.
            std::vector<uint32_t> row{rooms.GetElement(i)->GetKey()};
            for (uint32_t v = 0; v < rooms.GetElement(i)->Count(); ++v)
                row.push_back(rooms.GetElement(i)->Get(v));
            rows.push_back(row);
        }
        return rows;
    }
};

} // namespace

TEST_F(QVLDBSectionSchedulesTest, TermDayCellsCountLeafDayAndPeriodOrdinals)
{
    // Two quarters: leaves 0 and 1; days A, B; periods 1-6.
    uint32_t const q1 = AddTerm(0, "Q1", Day(2024, 9, 2), Day(2024, 10, 31));
    uint32_t const q2 = AddTerm(0, "Q2", Day(2024, 11, 1), Day(2025, 1, 31));
    AddRotDay(0, "A");
    uint32_t const b = AddRotDay(0, "B");
    std::vector<uint32_t> periods;
    // Ordinals start at 0, so periods[3] is P4 with ordinal 3.
    for (int i = 1; i <= 6; ++i)
        periods.push_back(AddPeriod(0, ("P" + std::to_string(i)).c_str(), std::to_string(i).c_str()));
    uint32_t const room = AddRoom("R1", "101", "");
    uint32_t const withDay = AddSection("DAY");
    // The four values are term, rotation day, period and room, in that order.
    AddMeeting(db->m_IMP_MEET, withDay, {q2, b, periods[3], room});
    uint32_t const noDay = AddSection("NODAY");
    AddMeeting(db->m_IMP_MEET, noDay, {q2, N, periods[3], N});
    Run();
    // These three ordinals are the inputs of the cell numbers below; if one changed, the later
    // failures would be hard to read.
    ASSERT_EQ(std::vector<uint32_t>{1}, List(Term(q2)->GetLeafOrdinals()));
    ASSERT_EQ(1u, RotDay(b)->GetOrdinal());
    ASSERT_EQ(3u, Period(periods[3])->GetOrdinal());
    (void)q1;

    auto const day = Schedule(withDay);
    // Cell = (leaf * days + day) * periods + period, here (1 * 2 + 1) * 6 + 3 = 21.
    EXPECT_EQ(std::vector<uint32_t>{21}, List(day->GetTermDayMeetings()));
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{room, 21}}), Rooms(day->GetTermDayRooms()));
    EXPECT_EQ(room, QVLDBOptimTableBuilder::GetRoomIdx(day->GetTermDayRooms(), 21));
    // Cell 15 is the same leaf and period on day A, where this section does not meet, so no room
    // is found.
    EXPECT_EQ(N, QVLDBOptimTableBuilder::GetRoomIdx(day->GetTermDayRooms(), 15));
    // Without a day the meeting takes its period on both days: (1 * 2 + 0) * 6 + 3 = 15 and (1 * 2
    // + 1) * 6 + 3 = 21.
    EXPECT_EQ((std::vector<uint32_t>{15, 21}), List(Schedule(noDay)->GetTermDayMeetings()));
    EXPECT_TRUE(Schedule(noDay)->GetTermDayRooms().Count() == 0);
}

// Meetings without a period go to the "before" lists, whose cells count leaf and day only. With no
// term or day either, a single N placeholder takes the place of the cells.
TEST_F(QVLDBSectionSchedulesTest, BeforeCellsAndPlaceholders)
{
    uint32_t const t0 = AddTerm(0, "Q1", Day(2024, 9, 2), Day(2024, 9, 30));
    AddTerm(0, "Q2", Day(2024, 10, 1), Day(2024, 10, 31));
    uint32_t const t2 = AddTerm(0, "Q3", Day(2024, 11, 1), Day(2024, 11, 30));
    for (char const* key : {"A", "B", "C", "D", "E"})
        AddRotDay(0, key);
    uint32_t const before = AddSection("BEFORE");
    // Only the term is given, so the meeting covers all five days of the third leaf.
    AddMeeting(db->m_IMP_MEET, before, {t2, N, N, N});
    uint32_t const room = AddRoom("R4", "4", "");
    uint32_t const outside = AddSection("OUTSIDE");
    AddMeeting(db->m_IMP_MEET, outside, {N, N, N, room});
    Run();
    ASSERT_EQ(std::vector<uint32_t>{2}, List(Term(t2)->GetLeafOrdinals()));
    (void)t0;
    // Cell = leaf * days + day, so leaf 2 with five days gives 2 * 5 + 0 = 10 up to 2 * 5 + 4 =
    // 14.
    EXPECT_EQ((std::vector<uint32_t>{10, 11, 12, 13, 14}), List(Schedule(before)->GetBeforeTermDayMeetings()));

    auto const schedule = Schedule(outside);
    EXPECT_EQ(std::vector<uint32_t>{N}, List(schedule->GetBeforeTermDayMeetings()));
    EXPECT_EQ(std::vector<uint32_t>{N}, List(schedule->GetBeforeDateTimeMeetings()));
    // The placeholder is not listed as a cell of the room: the row holds the room alone.
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{room}}), Rooms(schedule->GetBeforeTermDayRooms()));
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{room}}), Rooms(schedule->GetBeforeDateTimeRooms()));
    // Looking up N still finds the room, although its row has no cells.
    EXPECT_EQ(room, QVLDBOptimTableBuilder::GetRoomIdx(schedule->GetBeforeTermDayRooms(), N));
    EXPECT_TRUE(schedule->GetTermDayMeetings().Count() == 0);
}

// Date-time cells count every calendar date times the time slots, plus the slot. Dates that are
// not school days keep their numbers but get no meeting.
TEST_F(QVLDBSectionSchedulesTest, DateTimeCellsFollowSchoolDaysTermsAndSectionDates)
{
    AddPeriod(0, "P1", "1");
    uint32_t const p2 = AddPeriod(0, "P2", "2");
    AddPeriod(0, "P3", "3");
    uint32_t const term = AddTerm(0, "Y", Day(2024, 9, 2), Day(2024, 9, 6));
    // September 4 gets the value 0 and so is no school day; it still counts among the five dates
    // asserted below.
    for (int d = 2; d <= 6; ++d)
        AddCalDate(0, Day(2024, 9, d), d == 4 ? 0.0f : 1.0f);
    uint32_t const room = AddRoom("R1", "101", "");
    uint32_t const all = AddSection("ALL");
    AddMeeting(db->m_IMP_MEET, all, {term, N, p2, room});
    uint32_t const late = AddSection("LATE");
    // The section's own dates are narrower than its term and must cut the cells down to the last
    // two dates.
    EditSection(late, [&](QVDBSection& s) {
        s.PutUInt32(QVDBSection::kStartDate, Day(2024, 9, 5));
        s.PutUInt32(QVDBSection::kEndDate, Day(2024, 9, 6));
    });
    AddMeeting(db->m_IMP_MEET, late, {term, N, p2, N});
    Run();
    auto const calendar = Calendar();
    ASSERT_TRUE(calendar->GetHasDateTimeSchedule());
    ASSERT_EQ(3u, calendar->GetTimeSlotCount());
    ASSERT_EQ(5u, calendar->GetCalDates().Count());

    auto const schedule = Schedule(all);
    // P2 is slot 1 of 3, so date d gives d * 3 + 1: 1, 4, 10 and 13. Date 2, September 4, would
    // give 7 and is left out.
    EXPECT_EQ((std::vector<uint32_t>{1, 4, 10, 13}), List(schedule->GetDateTimeMeetings()));
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{room, 1, 4, 10, 13}}), Rooms(schedule->GetDateTimeRooms()));
    // September 5 and 6 are dates 3 and 4: 3 * 3 + 1 = 10 and 4 * 3 + 1 = 13.
    EXPECT_EQ((std::vector<uint32_t>{10, 13}), List(Schedule(late)->GetDateTimeMeetings()));
}

// A section of the default calendar takes the calendar of its meeting's term. Its students must
// then agree with it: those of another calendar lose the link, and one of the default calendar
// follows the section.
TEST_F(QVLDBSectionSchedulesTest, SectionAndPeopleSettleOnOneCalendar)
{
    uint32_t const x = AddCalendar("X");
    uint32_t const y = AddCalendar("Y");
    uint32_t const xTerm = AddTerm(x, "T1", Day(2024, 9, 1), Day(2025, 6, 1));
    AddTerm(y, "T2", Day(2024, 9, 1), Day(2025, 6, 1));
    uint32_t const a = AddStudent("A", x);
    uint32_t const b = AddStudent("B", y);
    uint32_t const c = AddStudent("C", 0);
    // D differs from B only in the last argument, which lowers the severity of the removal message
    // from 7 to 4 and adds a remark to its text.
    uint32_t const d = AddStudent("D", y, false);
    uint32_t const s = AddSection("S");
    AddMeeting(db->m_IMP_MEET, s, {xTerm, N, N, N});
    Link(db->m_STUD_SECT, a, s);
    uint32_t const bLink = Link(db->m_STUD_SECT, b, s);
    uint32_t const cLink = Link(db->m_STUD_SECT, c, s);
    uint32_t const dLink = Link(db->m_STUD_SECT, d, s);
    Run();
    EXPECT_EQ(x, Section(s)->GetCalendarIdx());
    EXPECT_EQ(1u, Count(4, "Section S changed DEFAULT CALENDAR to Calendar X"));
    // Removal hides the link; the record can still be read by its index.
    EXPECT_FALSE(LinkVisible(db->m_STUD_SECT, bLink));
    EXPECT_EQ(1u, Count(7, "Student B was removed from Section S because of a calendar conflict Student Calendar Y "
                           "vs. Section Calendar X"));
    EXPECT_FALSE(LinkVisible(db->m_STUD_SECT, dLink));
    EXPECT_EQ(1u, Count(4, "Student D was removed from Section S because of a calendar conflict Student Calendar Y "
                           "vs. Section Calendar X (Record not explicitly defined)"));
    EXPECT_TRUE(LinkVisible(db->m_STUD_SECT, cLink));
    // C had the default calendar, which is no conflict, so C moves to X and keeps the link.
    EXPECT_EQ(x, Read<QVDBStudent>(db->m_STUD, c)->GetCalendarIdx());
}

TEST_F(QVLDBSectionSchedulesTest, ASectionMovedToItsStudentsCalendarWhereItsMeetingsDoNotFitKeepsNothing)
{
    // A period of the default calendar, while X has periods of its own.
    uint32_t const x = AddCalendar("X");
    AddTerm(x, "T1", Day(2024, 9, 1), Day(2025, 6, 1));
    AddPeriod(x, "P9", "9");
    uint32_t const p = AddPeriod(0, "P1", "1");
    uint32_t const a = AddStudent("A", x);
    uint32_t const s = AddSection("S");
    // The meeting names only a period, so the calendar to move to comes from the student, not from
    // a term.
    AddMeeting(db->m_IMP_MEET, s, {N, N, p, N});
    Link(db->m_STUD_SECT, a, s);
    uint32_t const notes = [&] {
        auto* n = new QVDBNote(db.get());
        n->PutOwnerIdx(s);
        n->PutAdminKey("N");
        n->PutTitle("T");
        n->PutSeverity(2);
        return Store(db->m_SECT_NOTE, n);
    }();
    (void)notes;
    // The stored severity 7 differs from the note's 2, so the check below can tell a kept value
    // from one taken from the note.
    EditSection(s, [](QVDBSection& r) { r.PutNoteSeverity(7); });
    Run();
    // The period is not X's: the move fails, nothing of the attempt stays.
    EXPECT_EQ(1u, Count(8, "Section S with Calendar X had a conflict with Calendar X"));
    // Index 0 is the default calendar, where the section started.
    EXPECT_EQ(0u, Section(s)->GetCalendarIdx());
    EXPECT_EQ(7u, Section(s)->GetNoteSeverity());
    auto const schedule = Schedule(s);
    // The counts are unsigned, so a sum of 0 means that all four lists are empty.
    EXPECT_EQ(0u, schedule->GetTermDayMeetings().Count() + schedule->GetBeforeTermDayMeetings().Count() +
                      schedule->GetDateTimeMeetings().Count() + schedule->GetBeforeDateTimeMeetings().Count());
}

// A section without links gets the bins its term's dates reach; a section with links gets the
// linked bins instead, whatever the dates say.
TEST_F(QVLDBSectionSchedulesTest, BinsFromLinksOrFromTheTermsDates)
{
    uint32_t const term = AddTerm(0, "S1", Day(2024, 9, 1), Day(2025, 1, 31));
    uint32_t const q1 = AddBin(0, "Q1", Day(2024, 9, 1), Day(2024, 10, 31));
    uint32_t const q2 = AddBin(0, "Q2", Day(2024, 11, 1), Day(2025, 1, 31));
    uint32_t const q3 = AddBin(0, "Q3", Day(2025, 2, 1), Day(2025, 3, 31));
    uint32_t const derived = AddSection("DERIVED");
    AddMeeting(db->m_IMP_MEET, derived, {term, N, N, N});
    uint32_t const linked = AddSection("LINKED");
    AddMeeting(db->m_IMP_MEET, linked, {term, N, N, N});
    Link(db->m_SECT_BINS, linked, q3);
    uint32_t const hidden = Link(db->m_SECT_BINS, linked, q2);
    // A hidden link must not count: Q2 lies within the term, yet it has to be missing from the
    // linked section's bins.
    Edit<XDBOwnedRecord>(db->m_SECT_BINS, hidden, [](XDBOwnedRecord& l) { l.ClearVisible(); });
    Link(db->m_SECT_BINI, linked, q1);
    // Q3 is now linked through both tables and must still be listed once.
    Link(db->m_SECT_BINI, linked, q3);
    Run();
    EXPECT_EQ((std::vector<uint32_t>{q1, q2}), List(Section(derived)->GetBins()));
    // Q3 is here although it starts after the term ends, which shows that the dates play no part
    // once links exist.
    EXPECT_EQ((std::vector<uint32_t>{q1, q3}), List(Section(linked)->GetBins()));
}

TEST_F(QVLDBSectionSchedulesTest, AMeetingWithoutATermInACalendarWithoutARootTermHasNoTermDayCells)
{
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    uint32_t const s = AddSection("S");
    AddMeeting(db->m_IMP_MEET, s, {N, N, p1, N});
    Run(); // the calendar phase gives every calendar a root term
    EXPECT_EQ(1u, Schedule(s)->GetTermDayMeetings().Count());
    // The root term is removed after the run, since a full run would set it again. For the same
    // reason only the schedule phase is repeated below.
    EditCalendar(0, [](QVDBCalendar& c) { c.PutRootTermIdx(N); });
    // The phase is called between loading and freeing the cached record sets; loading after the
    // edit lets it work from the changed calendar.
    builder->LoadCachedRecordSets();
    builder->BuildSectionSchedules();
    builder->FreeCachedRecordSets();
    // The cell of the first run must be gone, so the rebuild has to replace the old list and not
    // add to it.
    EXPECT_EQ(0u, Schedule(s)->GetTermDayMeetings().Count());
}
