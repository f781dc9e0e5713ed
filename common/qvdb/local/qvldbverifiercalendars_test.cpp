// Check C: the calendar report's sections and the check of the calendar's
// list of dates against its date records.
#include "qvldbverifier.h"

#include <gtest/gtest.h>

#include "qvldbverifiertestsupport.h"

namespace {

// The fixture sets the number of date records and the number of listed dates apart from each
// other, so that a test can make either side the longer one.
class QVLDBVerifierCalendarsTest : public QVLDBVerifierTest {
protected:
    // A calendar from 2024/09/02 with a date record per day (attendance
    // value 1) and n of them listed in its CalDates; returns the calendar.
    uint32_t CalendarWithDates(char const* key, uint32_t records, uint32_t listed)
    {
        uint32_t const cal = AddCalendar(key);
        uint32_t const start = Day(2024, 9, 2);
        // The records are stored first because the list needs their indexes.
        std::vector<uint32_t> idx;
        for (uint32_t i = 0; i < records; ++i)
            idx.push_back(AddCalDate(cal, start + i, 1.0f));
        EditCalendar(cal, [&](QVDBCalendar& c) {
            c.PutUInt32(QVDBCalendar::kCalStartDate, start);
            // The end date counts the listed days, first day included: 5 listed from 2024/09/02
            // end on 2024/09/06. With listed at 0 it would fall before the start, so callers pass
            // at least 1.
            c.PutUInt32(QVDBCalendar::kCalEndDate, start + listed - 1);
            // Entries past the last record get kNone as their index. The 100 is the attendance
            // value 1.0 in hundredths, so the listed records match their entries.
            for (uint32_t i = 0; i < listed; ++i)
                c.GetCalDates().Add(i < records ? idx[i] : kNone, kNone, kNone, 100);
        });
        return cal;
    }
};

} // namespace

TEST_F(QVLDBVerifierCalendarsTest, ADateRecordBeyondTheCalendarsListIsAnErrorOnItsRow)
{
    // Six records against five entries: the sixth, 2024/09/07, arrives at n = 5, where the list
    // has ended.
    CalendarWithDates("C1", 6, 5);
    // The new calendar has index 1, since the seeded default calendar holds index 0. The
    // description shows that the complaint follows the last column directly, with no tab between.
    EditDate(1, Day(2024, 9, 7), [](QVDBCalDate& d) { d.PutDesc("Last day"); });
    // Verify answers true when a check logged something. The logged error also puts ~E in front of
    // the report's file name.
    EXPECT_TRUE(Verify("C"));
    std::string const report = Report("Calendars/~EC1.txt");
    EXPECT_NE(report.find("2024/09/06\t\t\t\t1.0000\t\r\n2024/09/07\t\t\t\t1.0000\tLast day"
                          "Date assigned to calendar was not in calendar.\r\n"),
              std::string::npos)
        << report;
    // The seeded default calendar has no dates and no complaint.
    EXPECT_TRUE(Exists("Calendars/QV-Default.txt"));
}

TEST_F(QVLDBVerifierCalendarsTest, FewerDateRecordsThanListedDaysIsAnErrorOnALineOfItsOwn)
{
    // The first five entries match their records, so the only complaint is about the count.
    CalendarWithDates("C1", 5, 6);
    EXPECT_TRUE(Verify("C"));
    std::string const report = Report("Calendars/~EC1.txt");
    EXPECT_NE(report.find("2024/09/06\t\t\t\t1.0000\t\r\n\r\nNot as many dates found as in calendar: 6\r\n"),
              std::string::npos)
        << report;
    std::string const tail = "\r\n\r\nNot as many dates found as in calendar: 6\r\n";
    // Guards the subtraction below: with a shorter report the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GT(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST_F(QVLDBVerifierCalendarsTest, TheReportListsTheModelAndComplainsAboutEachDifference)
{
    // The empty key makes this calendar fall back to the name QV-Default. Its two records match
    // their entries until the edits below.
    uint32_t const cal = CalendarWithDates("", 2, 2);
    uint32_t const tumble = AddTumble("TB", {});
    uint32_t const leaf = AddTerm(cal, "T1", Day(2024, 9, 2), Day(2024, 9, 3), kNone, "Fall");
    uint32_t const day = AddRotDay(cal, "A");
    uint32_t const period = AddPeriod(cal, "P1", "1");
    // Changes the record but not the calendar's list, so this one row gets two complaints, for
    // tumble and bell. The rotation day changes too and draws none.
    EditDate(cal, Day(2024, 9, 3), [&](QVDBCalDate& d) {
        d.PutTumbleIdx(tumble);
        // No bell has index 5, so the Bell column stays empty while the comparison with kNone
        // still fails.
        d.PutBellIdx(5);
        d.PutRotDayIdx(day);
    });
    EditCalendar(cal, [&](QVDBCalendar& c) {
        c.PutName("Main");
        // The kNone end date leaves the "Cal End" column empty. The indexes 77 and 99 further down
        // have no record and bring out the NULL rows.
        c.GetTerms().Add(leaf, Day(2024, 9, 2), kNone);
        c.GetTerms().Add(77, kNone, kNone);
        c.GetRotDays().Add(day);
        c.GetPeriods().Add(period);
        c.GetPeriods().Add(99);
    });
    EXPECT_TRUE(Verify("C"));
    // Calendar 1 has an empty key: it shares the default calendar's name,
    // and its report replaces the default calendar's.
    std::string const report = Report("Calendars/~EQV-Default.txt");
    std::string const expected =
        "\r\nMain\r\nStart date: 2024/09/02\r\nEnd date: 2024/09/03\r\n\r\n"
        "Terms\r\n\r\nKey\tCode\tName\tTerm Start\tTerm End  \tCal Start \tCal End   \tParent\r\n"
        "T1\tT1\tFall\t2024/09/02\t2024/09/03\t2024/09/02\t\tNULL Parent\r\n"
        "NULL Term\r\n\r\n"
        "Days\r\n\r\nKey\tCode\tName\r\nA\tA\tA\r\n\r\n"
        "Periods\r\n\r\nKey\tCode\tName\r\nP1\t1\tP1\r\nNULL Period\r\n\r\n"
        "Time Frames\r\n\r\nKey\tCode\tName\r\n\r\n"
        "Bins\r\n\r\nKey\tCode\tName\r\n\r\n"
        "Calendar Dates\r\n\r\nDate\tTumble\tBell\tRot Day\tAtt Val\tDesc\r\n"
        "2024/09/02\t\t\t\t1.0000\t\r\n"
        "2024/09/03\tTB\t\tA\t1.0000\t Tumble doesn't match entry in calendar: -1"
        " Bell doesn't match entry in calendar: -1\r\n";
    // Compares the complete text, so headings, blank lines and column order are all held fixed.
    EXPECT_EQ(report, expected);
    EXPECT_FALSE(Exists("Calendars/QV-Default.txt"));
}

TEST_F(QVLDBVerifierCalendarsTest, InvisibleDatesAreLeftOutAndTheRecordLimitStopsTheCalendars)
{
    // Two records and one entry would be an error, but hiding the second record brings the sides
    // back into step.
    uint32_t const cal = CalendarWithDates("C1", 2, 1);
    EditDate(cal, Day(2024, 9, 3), [](QVDBCalDate& d) { d.ClearVisible(); });
    CalendarWithDates("C2", 1, 1);
    // The limit of 2 covers the default calendar and C1, which leaves C2 as the third and without
    // a report.
    EXPECT_FALSE(Verify("C", "2"));
    EXPECT_TRUE(Exists("Calendars/C1.txt"));
    EXPECT_FALSE(Exists("Calendars/C2.txt"));
}

TEST_F(QVLDBVerifierCalendarsTest, ACalendarThatTheBuilderBuiltPassesTheDateCheck)
{
    AddRotDay(0, "A");
    AddRotDay(0, "B");
    AddPeriod(0, "P1", "1");
    AddPeriod(0, "P2", "2");
    // The term runs past the gaps between the three dates added below, which leave out 3 and 5
    // September.
    AddTerm(0, "Fall", Day(2024, 9, 2), Day(2024, 9, 6));
    AddCalDate(0, Day(2024, 9, 2), 1.0f);
    AddCalDate(0, Day(2024, 9, 4), 0.5f);
    AddCalDate(0, Day(2024, 9, 6), 1.0f);
    // Run comes after the schedule records are stored and before the check, so the check sees the
    // calendar's list as the builder made it.
    Run();
    AddStudent("S1");

    // Runs the calendar and the student check together. False means that neither logged anything.
    EXPECT_FALSE(Verify("CS"));
    std::string const report = Report("Calendars/QV-Default.txt");
    EXPECT_NE(report.find("Start date: 2024/09/02\r\nEnd date: 2024/09/06\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("2024/09/04\t\t\t\t0.5000\t\r\n"), std::string::npos) << report;
    // From 2 to 6 September is 5 days with both ends counted, although only three date records
    // were added.
    EXPECT_NE(Report("Student Scheds/S1.txt").find("Calendar contains 5 Days"), std::string::npos);
}
