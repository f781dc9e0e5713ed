// Check A: the day-by-day attendance grid, code and class totals, and the
// warnings about attendance outside the calendar.
#include "qvldbverifier.h"

#include <gtest/gtest.h>

#include "qvdbattcode.h"
#include "qvdbstudentatt.h"
#include "qvdbtimeframe.h"
#include "qvldbverifiertestsupport.h"

namespace {

class QVLDBVerifierAttendanceTest : public QVLDBVerifierTest {
protected:
    // Uses the same text as key and code and returns the record number, which is what attendance
    // facts refer to.
    uint32_t AddCode(char const* code)
    {
        auto* record = new QVDBAttCode(db.get());
        record->PutAdminKey(code);
        record->PutCode(code);
        return Store(db->m_ATTC, record);
    }

    // The table decides what slot means: a zero-based time slot in m_STUD_ADTM, a time frame
    // record number in m_STUD_ATFR. Both are kept in the same field.
    void AddAtt(XDBTable* table, uint32_t student, uint32_t date, uint32_t slot, uint32_t code)
    {
        auto* fact = new QVDBStudentAtt(db.get());
        fact->PutOwnerIdx(student);
        fact->PutUInt32(QVDBStudentAtt::kDate, date);
        fact->PutTimeFrameIdx(slot);
        fact->PutAttCodeIdx(code);
        Store(table, fact);
    }

    void SetRange(uint32_t cal, uint32_t start, uint32_t days, uint32_t slots)
    {
        EditCalendar(cal, [&](QVDBCalendar& c) {
            c.PutUInt32(QVDBCalendar::kCalStartDate, start);
            // The end date is inclusive, so 3 days end at start + 2.
            c.PutUInt32(QVDBCalendar::kCalEndDate, start + days - 1);
            c.PutTimeSlotCount(slots);
        });
    }
};

} // namespace

TEST_F(QVLDBVerifierAttendanceTest, CodesLieInTheirSlotsAndAreMarkedAgainstTheClassesThatMeetThere)
{
    uint32_t const start = Day(2024, 9, 1);
    SetRange(0, start, 3, 6);
    auto* frame = new QVDBTimeFrame(db.get());
    frame->PutAdminKey("AM");
    frame->PutCode("AM");
    uint32_t const am = Store(db->m_TIMF, frame);
    EditCalendar(0, [&](QVDBCalendar& c) {
        // Without this the report neither marks codes against classes nor totals them by class.
        c.SetHasDateTimeSchedule();
        c.GetTimeFrames().Add(am);
    });
    uint32_t const a = AddCode("A");
    uint32_t const t = AddCode("T");
    uint32_t const s1 = AddStudent("S1");
    // Both sections meet on the second day in slot 3, cell 1 * 6 + 3 = 9. That causes the conflict
    // message at offset 9 and the MULTI CLASSES mark.
    for (char const* key : {"X", "Y"})
        EditSchedule(AddSection(key, s1), [](QVDBSchedule& s) { s.GetDateTimeMeetings().Add(1 * 6 + 3); });

    // One day before the calendar: it causes the start date warning but appears neither in the
    // grid nor in the totals.
    AddAtt(db->m_STUD_ADTM, s1, start - 1, 0, a);
    // No section meets in cell 3, so the code is marked NO CLASS. It still counts in the code
    // totals but for no class.
    AddAtt(db->m_STUD_ADTM, s1, start, 3, t);
    // Counts once for code A and once for both X and Y.
    AddAtt(db->m_STUD_ADTM, s1, start + 1, 3, a);
    AddAtt(db->m_STUD_ADTM, s1, start + 2, 7, a); // a slot outside the grid
    AddAtt(db->m_STUD_ATFR, s1, start + 2, am, t);
    AddAtt(db->m_STUD_ATFR, s1, start + 2, 5, a); // a time frame the calendar does not list

    EXPECT_TRUE(Verify("A"));
    // The time frame error splits the last day's row: the slot columns stand before the message
    // and the T of the AM column after it. Slot 7 leaves no trace because the grid ends at slot 5.
    std::string const expected =
        "Attendance for LastS1, First (S1)\r\n\r\nCalendar: Default Calendar\r\n"
        "Calendar contains 3 Days with 6 Time Slots and 1 Time Frames\r\n"
        "Calendar periods do not match time slots\r\n\r\n"
        "\r\nSection Y's Date/Time schedule conflicts with that of section X at offset 9\r\n"
        "\r\nDate/Time Attendance: At least one attendance record occurs before the calendar start date for this "
        "student, date: 2024/08/31\r\n"
        "Date    \t1st\t2nd\t3rd\t4th\t5th\t6th\tAM\r\n"
        "20240901\t\t\t\tT - NO CLASS\t\t\t\r\n"
        "20240902\t\t\t\tA - MULTI CLASSES\t\t\t\r\n"
        "20240903\t\t\t\t\t\t\r\nAtt Time Frame 5 not found in calendar.\r\n\tT\r\n"
        "\r\nEnd of Time Slot Attendance\r\n\r\n"
        "AttCode\t1st\t2nd\t3rd\t4th\t5th\t6th\tAM\r\n"
        "A\t\t\t\t1\t\t\t\r\n"
        "T\t\t\t\t1\t\t\t1\r\n"
        "\r\nEnd of Code Totals\r\n\r\n"
        "Class\tA\tT\r\nX\t1\t\r\nY\t1\t\r\n"
        "\r\nEnd of Class Totals\r\n\r\n";
    // The report holds a warning as well as an error, and the error decides the prefix.
    EXPECT_EQ(Report("Student Att/~ES1.txt"), expected);
}

TEST_F(QVLDBVerifierAttendanceTest, WithoutADateTimeScheduleEachCodeCountsOnce)
{
    uint32_t const start = Day(2024, 9, 1);
    // Thirteen slots take the header suffixes past ten, up to "11st", "12nd" and "13rd".
    SetRange(0, start, 1, 13);
    // A second calendar is enough to bring up the note about the default calendar, to which S1
    // belongs.
    AddCalendar("Other");
    uint32_t const a = AddCode("A");
    uint32_t const t = AddCode("T");
    uint32_t const s1 = AddStudent("S1");
    // The highest slot of the 13, so the code lands in the last column after twelve empty ones.
    AddAtt(db->m_STUD_ADTM, s1, start, 12, a);
    AddAtt(db->m_STUD_ADTM, s1, start, 12, t); // a second fact for the slot: not shown, not counted
    AddAtt(db->m_STUD_ADTM, s1, start + 1, 0, a); // after the end
    EXPECT_TRUE(Verify("A"));
    // The warning about the late date outranks the calendar info in the prefix.
    std::string const report = Report("Student Att/~WS1.txt");
    std::string const headers = "\t1st\t2nd\t3rd\t4th\t5th\t6th\t7th\t8th\t9th\t10th\t11st\t12nd\t13rd\r\n";
    std::string const expected =
        "Attendance for LastS1, First (S1)\r\n\r\nCalendar: Default Calendar\r\n"
        "\r\nPossible issue: Student is assigned to default calendar, and the import specified a non-default "
        "calendar.\r\n"
        "Calendar contains 1 Days with 13 Time Slots and 0 Time Frames\r\n"
        "Calendar periods do not match time slots\r\n\r\n"
        "\r\nDate/Time Attendance: At least one attendance record occurs after the calendar end date for this "
        "student, date: 2024/09/02\r\n"
        "Date    " + headers +
        "20240901\t\t\t\t\t\t\t\t\t\t\t\t\tA\r\n"
        "\r\nEnd of Time Slot Attendance\r\n\r\n"
        "AttCode" + headers +
        "A\t\t\t\t\t\t\t\t\t\t\t\t\t1\r\n"
        "T\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n"
        "\r\nEnd of Code Totals\r\n\r\n"
        "\r\nNo Class Totals - Calendar has no Date/Time Schedule.\r\n\r\n";
    EXPECT_EQ(report, expected);
}

TEST_F(QVLDBVerifierAttendanceTest, CalendarsWithoutDatesOrLongerThan500DaysGetNoGrid)
{
    uint32_t const start = Day(2024, 9, 1);
    uint32_t const longer = AddCalendar("Long");
    // One day over the limit, while the next calendar lies exactly on it.
    SetRange(longer, start, 501, 1);
    uint32_t const longest = AddCalendar("Max");
    SetRange(longest, start, 500, 1);
    AddStudent("S0", longer);
    AddStudent("S1", longest);
    // No calendar has record number 42, so this student ends up with a calendar that has no dates.
    AddStudent("S2", 42);
    EXPECT_TRUE(Verify("A"));
    std::string const tooLong = Report("Student Att/~ES0.txt");
    // The first two line breaks end the calendar summary, and the third is the one the error sets
    // before its message.
    EXPECT_NE(tooLong.find("\r\n\r\n\r\nDate range 501 exceeds maximum 500\r\n"), std::string::npos) << tooLong;
    // The report ends at the error, so none of the closing lines of the tables may appear.
    EXPECT_EQ(tooLong.find("End of"), std::string::npos);
    // The 500th day counted from 2024-09-01 is 2026-01-13, which shows that the grid includes the
    // end date. The tab after it is the single empty slot.
    EXPECT_NE(Report("Student Att/S1.txt").find("20260113\t\r\n\r\nEnd of Time Slot Attendance"), std::string::npos);
    EXPECT_NE(Report("Student Att/~ES2.txt").find("\r\nCalendar does not contain valid start or end dates.\r\n"),
              std::string::npos);
}
