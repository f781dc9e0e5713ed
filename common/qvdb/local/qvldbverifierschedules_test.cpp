// Check S: the person's term/day and date/time grids, conflicts, offsets
// outside the grid, rooms, and the bell and tumble listings.
#include "qvldbverifier.h"

#include <gtest/gtest.h>

#include "qvdbroom.h"
#include "qvldbverifiertestsupport.h"

namespace {

// Builds calendars and rooms for tests that match the report text literally, tabs and CRLF
// included, so even a small change in the grid's layout fails here.
class QVLDBVerifierSchedulesTest : public QVLDBVerifierTest {
protected:
    // The default calendar gets two leaf terms T1, T2 (ordinals 0, 1),
    // three rotation days and four periods: 24 term/day cells.
    void TermDayCalendar()
    {
        // The terms, days and periods are stored first because the calendar refers to them by the
        // record numbers that storing returns.
        uint32_t const t1 = AddTerm(0, "T1");
        uint32_t const t2 = AddTerm(0, "T2");
        // The ordinal decides a term's row in the grid, so T1 gets row 0 and T2 row 1.
        Edit<QVDBTerm>(db->m_TERM, t1, [](QVDBTerm& t) { t.PutOrdinal(0); });
        Edit<QVDBTerm>(db->m_TERM, t2, [](QVDBTerm& t) { t.PutOrdinal(1); });
        std::vector<uint32_t> days, periods;
        for (char const* key : {"A", "B", "C"})
            days.push_back(AddRotDay(0, key));
        for (char const* key : {"P1", "P2", "P3", "P4"})
            periods.push_back(AddPeriod(0, key, key));
        EditCalendar(0, [&](QVDBCalendar& c) {
            c.GetLeafTerms().Add(t1);
            c.GetLeafTerms().Add(t2);
            for (uint32_t d : days)
                c.GetRotDays().Add(d);
            for (uint32_t p : periods)
                c.GetPeriods().Add(p);
        });
    }

    // Reads one record, lets fn change it and writes it back before closing the table. Rec must be
    // the type the table really holds, since the cast is unchecked, and idx must name a stored
    // record, since the result is dereferenced without a test. The unique_ptr frees the record
    // that Get hands over.
    template <class Rec, class Table, class Fn>
    void Edit(Table* table, uint32_t idx, Fn fn)
    {
        table->OpenReadWrite();
        std::unique_ptr<Rec> record(static_cast<Rec*>(table->Get(idx)));
        fn(*record);
        table->Put(record.get());
        table->Close();
    }

    uint32_t AddRoom(char const* key, char const* name)
    {
        auto* room = new QVDBRoom(db.get());
        room->PutAdminKey(key);
        room->PutName(name);
        return Store(db->m_ROOM, room);
    }

    // Each cell in a row follows a tab, so n tabs after the row label lead to the nth cell.
    static std::string Tabs(int n) { return std::string(n, '\t'); }
};

} // namespace

TEST_F(QVLDBVerifierSchedulesTest, SectionsSharingACellConflictAndOffsetsBeyondTheGridAreErrors)
{
    TermDayCalendar();
    uint32_t const s1 = AddStudent("S1");
    uint32_t const a = AddSection("A", s1);
    uint32_t const b = AddSection("B", s1);
    uint32_t const s2 = AddStudent("S2");
    uint32_t const c = AddSection("C", s2);
    uint32_t const room = AddRoom("R1", "");
    // Both sections belong to S1 and take the same offset, which is what makes them conflict.
    for (uint32_t section : {a, b})
        EditSchedule(section, [](QVDBSchedule& s) { s.GetTermDayMeetings().Add(21); });
    // R1 was stored with an empty name, so this cell must show the substitute text instead of a
    // blank.
    EditSchedule(b, [&](QVDBSchedule& s) { s.GetTermDayRooms().AddElementValue(room, 21); });
    // Offsets 30 and 40 both lie past the 24 cells. The meeting and the room are checked
    // separately, so each gets its own message. Section C has its own student, which keeps these
    // errors out of S1's report.
    EditSchedule(c, [&](QVDBSchedule& s) {
        s.GetTermDayMeetings().Add(30);
        s.GetTermDayRooms().AddElementValue(room, 40);
    });
    AddStaff("T9");

    EXPECT_TRUE(Verify("S"));
    std::string const first = Report("Student Scheds/~IS1.txt");
    std::string const heading = "Schedule for LastS1, First (S1)\r\n\r\nCalendar: Default Calendar\r\n"
                                "Calendar contains 2 Leaf terms with 3 Rotation Days and 4 Periods\r\n"
                                "Calendar contains 0 Days with 0 Time Slots\r\n\r\n";
    // The section met second is named first: B runs into A, which already holds the cell. The cell
    // text "B / A" below has the same order.
    std::string const conflict =
        "\r\nSection B's Term/Day schedule conflicts with that of section A at offset 21\r\n";
    // Each day takes six words, the four periods between BEFORE and AFTER, so three days make 18.
    std::string const columns = "\tBEFORE\tP1\tP2\tP3\tP4\tAFTER\tBEFORE\tP1\tP2\tP3\tP4\tAFTER\tBEFORE\tP1\tP2\tP3\tP4\tAFTER";
    EXPECT_EQ(first.substr(0, heading.size() + conflict.size()), heading + conflict) << first;
    // The day line has 1 + 6 + 6 + 5 = 18 tabs, as many as the column line, and puts each day's
    // key above that day's BEFORE.
    EXPECT_NE(first.find("\r\nTerm/Day Schedule:\r\n\r\n\tA" + Tabs(6) + "B" + Tabs(6) + "C" + Tabs(5) + "\r\n" +
                         columns + "\r\n"),
              std::string::npos)
        << first;
    // Cell 21 is term 1, day 2, period 1: the 15th word after the label.
    EXPECT_NE(first.find("T2" + Tabs(15) + "B / A" + Tabs(3) + "\r\n" + Tabs(15) + "B / A" + Tabs(3) + "\r\n" +
                         Tabs(15) + "No room name." + Tabs(3) + "\r\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("\r\nDate/Time Schedule:\r\n\r\nThis calendar does not contain a Date/Time schedule.\r\n\r\n"),
              std::string::npos);

    std::string const second = Report("Student Scheds/~ES2.txt");
    EXPECT_NE(second.find("\r\nSection C was scheduled for offset 30 beyond max 24 in Term/Day schedule.\r\n"
                          "\r\nRoom R1 in section C was scheduled for offset 40 beyond max 24\r\n"),
              std::string::npos)
        << second;
    // Staff reports come from the same check, even for a person who was given no sections.
    EXPECT_TRUE(Exists("Staff Scheds/T9.txt"));
}

TEST_F(QVLDBVerifierSchedulesTest, TermRowsAreLeafOrdinalsAndARoomWithoutItsSectionIsAnInfo)
{
    // A parent that covers one leaf is listed among the leaf terms too; the
    // rows follow the leaves' ordinals.
    uint32_t const parent = AddTerm(0, "Year", kNone, kNone, kNone, "Year");
    uint32_t const leaf = AddTerm(0, "Fall", kNone, kNone, parent, "Fall");
    Edit<QVDBTerm>(db->m_TERM, leaf, [](QVDBTerm& t) { t.PutOrdinal(0); });
    Edit<QVDBTerm>(db->m_TERM, parent, [&](QVDBTerm& t) { t.GetChildTerms().Add(leaf); });
    uint32_t const period = AddPeriod(0, "P1", "P1");
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.GetLeafTerms().Add(parent);
        c.GetLeafTerms().Add(leaf);
        c.GetPeriods().Add(period);
    });
    uint32_t const s1 = AddStudent("S1");
    uint32_t const a = AddSection("A", s1);
    uint32_t const room = AddRoom("R1", "Gym");
    EditSchedule(a, [&](QVDBSchedule& s) {
        // One kNone entry puts the section under BEFORE in both term rows, as the expected grid
        // shows.
        s.GetBeforeTermDayMeetings().Add(kNone);
        s.GetTermDayMeetings().Add(0);
        s.GetTermDayRooms().AddElementValue(room, 0);
        // With two listed terms, one day column and one period there are two cells, so offset 1 is
        // inside the grid. Section A does not meet there, which makes the room an info and not an
        // offset error.
        s.GetTermDayRooms().AddElementValue(room, 1);
    });
    EXPECT_FALSE(Verify("S"));
    std::string const report = Report("Student Scheds/~IS1.txt");
    // Only the leaf was given an ordinal, so the second row has no label. The room at offset 1 is
    // reported above the grid and does not appear in that row.
    std::string const grid = "\r\nRoom R1 in section A had no section scheduled.\r\n"
                             "\r\nTerm/Day Schedule:\r\n\r\n\r\n\tBEFORE\tP1\tAFTER\r\n"
                             "Fall\tA\tA\t\r\n\tA\tA\t\r\n\t\tGym\t\r\n"
                             "\tA\t\t\r\n\tA\t\t\r\n\t\t\t\r\n";
    EXPECT_NE(report.find(grid), std::string::npos) << report;
}

TEST_F(QVLDBVerifierSchedulesTest, TheDateTimeGridShowsDaysBellsTumblesAndRooms)
{
    uint32_t const start = Day(2024, 9, 2);
    uint32_t const day = AddRotDay(0, "A");
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    uint32_t const p2 = AddPeriod(0, "P2", "2");
    uint32_t const tumble = AddTumble("TB", {p1, p2});
    Edit<QVDBTumble>(db->m_TUMB, tumble, [&](QVDBTumble& t) {
        t.PutName("Tumble");
        t.GetPeriods().Add(p1);
        t.GetPeriods().Add(p2);
    });
    auto* bell = new QVDBBell(db.get());
    bell->PutAdminKey("B1");
    bell->PutName("Bell1");
    bell->GetBellTimes().Add(Time(8, 0), Time(8, 50));
    uint32_t const bellIdx = Store(db->m_BELL, bell);
    // The same times are stored again as a record owned by the bell. The report prints both forms:
    // one listing by slot, the other by key, order and ordinal.
    auto* bellTime = new QVDBBellTime(db.get());
    bellTime->PutOwnerIdx(bellIdx);
    bellTime->PutAdminKey("1");
    bellTime->PutOrder(1);
    bellTime->PutOrdinal(0);
    bellTime->PutUInt32(QVDBBellTime::kStartTime, Time(8, 0));
    bellTime->PutUInt32(QVDBBellTime::kEndTime, Time(8, 50));
    Store(db->m_BELT, bellTime);
    uint32_t const d0 = AddCalDate(0, start, 1.0f, tumble, day);
    // The second date has no rotation day and a zero value; its row reads "Not in Session" where
    // the first shows the bell's name.
    uint32_t const d1 = AddCalDate(0, start + 1, 0.0f);
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.PutUInt32(QVDBCalendar::kCalStartDate, start);
        c.PutUInt32(QVDBCalendar::kCalEndDate, start + 1);
        // Two slots a day make offset 1 the second slot of the first date.
        c.PutTimeSlotCount(2);
        c.SetHasDateTimeSchedule();
        c.GetCalDates().Add(d0, tumble, bellIdx, 100);
        c.GetCalDates().Add(d1, tumble, bellIdx, 0);
    });
    uint32_t const s1 = AddStudent("S1");
    uint32_t const a = AddSection("A", s1);
    uint32_t const room = AddRoom("R1", "Room 1");
    EditSchedule(a, [&](QVDBSchedule& s) {
        // The BEFORE meeting and its room show on both dates, even the one not in session. Offset
        // 1 shows once, as A/2, since the tumble's second period fills that slot.
        s.GetBeforeDateTimeMeetings().Add(kNone);
        s.GetBeforeDateTimeRooms().AddElement(room);
        s.GetDateTimeMeetings().Add(1);
    });
    EXPECT_FALSE(Verify("S"));
    std::string const report = Report("Student Scheds/S1.txt");
    std::string const expected = "\r\nDate/Time Schedule:\r\n\r\n\tBEFORE\t0\t1\tAFTER\r\n"
                                 "20240902\tA\t\tA\t\r\n\tA\t\tA\t\r\nBell1\tA/BEFORE\t\tA/2\t\r\n\tRoom 1\t\t\t\r\n"
                                 "20240903\tA\t\t\t\r\n\tA\t\t\t\r\nNot in Session\r\n\tRoom 1\t\t\t\r\n"
                                 "\r\nBell Schedules\r\n\r\n"
                                 "\r\nBell1\r\nSlot\tStart\tEnd\r\n0\t8:00\t8:50\r\n\r\n"
                                 "\r\nBell1\r\nKey\tOrder\tOrdinal\tStart\tEnd\r\n1\t1\t0\t8:00\t8:50\r\n\r\n"
                                 "\r\nTumbles\r\n\r\n"
                                 "\r\nTumble\r\nSlot\tPeriod\r\n0\t1\r\n1\t2\r\n\r\n"
                                 "\r\nTumble\r\nKey\tOrder\tOrdinal\tPeriod\r\n"
                                 "1\t-1\t-1\t1\r\n2\t-1\t-1\t2\r\n\r\n";
    size_t const at = report.find("\r\nDate/Time Schedule:");
    ASSERT_NE(at, std::string::npos) << report;
    // Comparing through to the end of the report also proves that nothing follows the tumbles and
    // that the bell and tumble, used by both dates, are not listed once per date.
    EXPECT_EQ(report.substr(at), expected);
}

TEST_F(QVLDBVerifierSchedulesTest, ACalendarTooLongForTheGridGetsTheHeadingAndAnError)
{
    uint32_t const cal = AddCalendar("Long");
    EditCalendar(cal, [](QVDBCalendar& c) {
        c.PutUInt32(QVDBCalendar::kCalStartDate, Day(2000, 1, 1));
        // The end date counts as a day, so adding 69999 gives 70000 days.
        c.PutUInt32(QVDBCalendar::kCalEndDate, Day(2000, 1, 1) + 69999);
    });
    AddStudent("S1", cal);
    EXPECT_TRUE(Verify("S"));
    // The whole file is compared, so no grid may follow the error.
    EXPECT_EQ(Report("Student Scheds/~ES1.txt"),
              "Schedule for LastS1, First (S1)\r\n\r\nCalendar: Long\r\n"
              "Calendar contains 0 Leaf terms with 1 Rotation Days and 0 Periods\r\n"
              "Calendar contains 70000 Days with 0 Time Slots\r\n\r\n"
              "\r\nDate range is too large: 70000\r\n");
}

TEST_F(QVLDBVerifierSchedulesTest, TheRecordLimitStopsStudentsAndStaffAndAMissingCalendarIsEmpty)
{
    for (char const* key : {"S0", "S1", "S2"})
        AddStudent(key, 42);
    for (char const* key : {"T0", "T1", "T2"})
        AddStaff(key);
    // The limit of 2 counts students and staff separately: two of each are written, and the third
    // of each is not.
    EXPECT_FALSE(Verify("S", "2"));
    for (char const* name : {"Student Scheds/S0.txt", "Student Scheds/S1.txt", "Staff Scheds/T0.txt",
                             "Staff Scheds/T1.txt"})
        EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists("Student Scheds/S2.txt"));
    EXPECT_FALSE(Exists("Staff Scheds/T2.txt"));
    EXPECT_NE(Report("Student Scheds/S0.txt").find("Calendar: \r\nCalendar contains 0 Leaf terms"), std::string::npos);
}
