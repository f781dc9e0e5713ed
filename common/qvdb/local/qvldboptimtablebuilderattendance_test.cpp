/*
 * Checks what a builder run does with student attendance. Each test writes calendar, code and
 * attendance records, calls Run() and then reads back the date/time facts, the codes they were
 * given, the student totals and the logged warnings. Facts entered by period or by section have to
 * come out as facts per time slot in m_STUD_ADTM, and facts entered there directly are checked in
 * place. Indexes returned by the Add calls are the handles for later lookups. Some tests run the
 * builder twice over the same tables, others start again with Fresh().
 */
#include "qvldboptimtablebuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvldbphasetestsupport.h"

namespace {

// Stands for "not given" in an amount, a section or a code; an amount of 0 is a given value.
constexpr uint32_t N = 0xFFFFFFFF;

// Student 1001 (defined explicitly) on the default calendar, whose dates
// 2024/09/02-06 are in session and its one term; periods P1-P6. The date 2024/09/03 has a
// tumble that lists P3 in slots 1 and 4; the others take the single-day
// tumble P1-P6 made by the calendar phase.
class QVLDBAttendanceTest : public QVLDBAttendanceTestBase {
protected:
    // The periods must exist before the tumble that lists them, and the tumble before the date
    // that refers to it. P6 is in no slot of T3.
    void SetUp() override
    {
        QVLDBAttendanceTestBase::SetUp();
        for (int i = 1; i <= 6; ++i)
            p.push_back(AddPeriod(0, ("P" + std::to_string(i)).c_str(), std::to_string(i).c_str()));
        uint32_t const tumble = AddTumble("T3", {p[0], p[2], p[1], p[3], p[2], p[4]});
        for (int d = 2; d <= 6; ++d)
            AddCalDate(0, Day(2024, 9, d), 1.0f, d == 3 ? tumble : kNone);
        AddTerm(0, "Y", Day(2024, 9, 2), Day(2024, 9, 6));
        student = AddStudent("1001");
    }

    // Reads the record anew at each call, so call it after Run() to see that run's totals.
    std::unique_ptr<QVDBStudent> Student(uint32_t idx) { return Read<QVDBStudent>(db->m_STUD, idx); }

    // Zero-based: p[0] is P1 and p[2] is P3.
    std::vector<uint32_t> p;
    uint32_t student = 0;
};

} // namespace

TEST_F(QVLDBAttendanceTest, PeriodFactsBecomeSlotFactsThroughTheTumble)
{
    uint32_t const code = AddCode("A", "A", 100, 0, false);
    AddFact(db->m_STUD_APER, student, Day(2024, 9, 3), p[2], 100, N, true, code);
    // Three facts on one date before the calendar starts; the single warning expected below shows
    // that it is given per student and date, not per fact.
    for (uint32_t period : {p[0], p[1], p[2]})
        AddFact(db->m_STUD_APER, student, Day(2024, 8, 31), period);
    Run();
    ASSERT_TRUE(Calendar()->GetHasDateTimeSchedule());
    // P3 sits in slots 1 and 4 of that day's tumble, so one period fact yields two slot facts.
    EXPECT_EQ((std::vector<uint32_t>{1, 4}), VisibleSlots(db->m_STUD_ADTM, student, Day(2024, 9, 3)));
    // The second of the two slots is checked to show that code, amount and excuse are copied to
    // each slot fact; a period fact brings no section.
    auto const fact = FindFact(db->m_STUD_ADTM, student, Day(2024, 9, 3), 4);
    EXPECT_EQ(code, fact->GetAttCodeIdx());
    EXPECT_EQ(100u, fact->GetUInt32(QVDBStudentAtt::kAbsent));
    EXPECT_TRUE(fact->GetExcused());
    EXPECT_EQ(N, fact->GetSectionIdx());
    EXPECT_EQ(1u, Count(7, "Period attendance date 2024/08/31 is out of range for student 1001 DEFAULT CALENDAR"));

    // On a calendar without a date/time schedule nothing is warned.
    // X's two days are given to no date: X has no date/time schedule.
    uint32_t const x = AddCalendar("X");
    AddRotDay(x, "A");
    AddRotDay(x, "B");
    uint32_t const other = AddStudent("2002", x);
    // The same date that brought a warning for student 1001, so only the calendar makes the
    // difference.
    AddFact(db->m_STUD_APER, other, Day(2024, 8, 31), p[0]);
    Run();
    ASSERT_FALSE(Calendar(x)->GetHasDateTimeSchedule());
    EXPECT_EQ(0u, Count(7, "for student 2002"));
    // Student 1001's facts are still there, so the second run warns again: one warning from each
    // run makes 2.
    EXPECT_EQ(2u, Count(7, "for student 1001"));
}

TEST_F(QVLDBAttendanceTest, SectionFactsFollowTheSectionsCellsAndWinOverOtherFacts)
{
    // S meets in P3 and P6, which are slots 2 and 5 on a P1-P6 day.
    uint32_t const s = AddSection("S");
    AddMeeting(db->m_IMP_MEET, s, {N, N, p[2], N});
    AddMeeting(db->m_IMP_MEET, s, {N, N, p[5], N});
    Link(db->m_STUD_SECT, student, s);
    // U has a meeting in P1, but the student is not linked to it, so its fact on 2024/09/05 must
    // give no visible slot.
    uint32_t const unlinked = AddSection("U");
    AddMeeting(db->m_IMP_MEET, unlinked, {N, N, p[0], N});
    // 2024/09/04: the section meets in slots 2 and 5 (tumble P1-P6).
    AddFact(db->m_STUD_ASEC, student, Day(2024, 9, 4), s, 100);
    AddFact(db->m_STUD_ASEC, student, Day(2024, 9, 5), unlinked, 100);
    // Without section facts this would show in slot 0 of 2024/09/02.
    AddFact(db->m_STUD_APER, student, Day(2024, 9, 2), p[0], 100);
    AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 6), 0, 100, N, false, N, true);
    Run();
    EXPECT_EQ((std::vector<uint32_t>{2, 5}), VisibleSlots(db->m_STUD_ADTM, student, Day(2024, 9, 4)));
    EXPECT_TRUE(VisibleSlots(db->m_STUD_ADTM, student, Day(2024, 9, 5)).empty());
    EXPECT_TRUE(VisibleSlots(db->m_STUD_ADTM, student, Day(2024, 9, 2)).empty());
    EXPECT_TRUE(VisibleSlots(db->m_STUD_ADTM, student, Day(2024, 9, 6)).empty());
    // The losing facts are hidden, not removed: FindFact still returns them while VisibleSlots
    // leaves them out.
    EXPECT_TRUE(FindFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 0) != nullptr);
    EXPECT_TRUE(FindFact(db->m_STUD_ADTM, student, Day(2024, 9, 6), 0) != nullptr);
}

TEST_F(QVLDBAttendanceTest, SlotsOutsideTheCalendarAreHiddenWithAWarning)
{
    uint32_t const ghost = AddStudent("3003", 0, false);
    // Six slots are numbered 0 to 5, so 9 lies outside; the next fact has a valid slot but a date
    // before 2024/09/02.
    uint32_t const out = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 3), 9, 100);
    uint32_t const early = AddFact(db->m_STUD_ADTM, student, Day(2024, 8, 30), 0, 100);
    AddFact(db->m_STUD_ADTM, ghost, Day(2024, 9, 3), 9, 100);
    AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 0, 50);
    Run();
    ASSERT_EQ(6u, Calendar()->GetTimeSlotCount());
    EXPECT_FALSE(Fact(db->m_STUD_ADTM, out)->IsVisible());
    EXPECT_FALSE(Fact(db->m_STUD_ADTM, early)->IsVisible());
    EXPECT_EQ(1u, Count(7, "Attendance for student 1001 at date 2024/09/03 and slot 9 is out of DEFAULT CALENDAR's "
                           "range."));
    // For a student who is not explicitly defined the same message is counted under 4 instead of 7
    // and carries a suffix.
    EXPECT_EQ(1u, Count(4, "Attendance for student 3003 at date 2024/09/03 and slot 9 is out of DEFAULT CALENDAR's "
                           "range. (Record not explicitly defined)"));
    // Only the visible fact counts: 50, without the 100 of each hidden one.
    EXPECT_EQ(50u, Student(student)->GetDateTimeAbsences());
    EXPECT_EQ(0u, Student(ghost)->GetDateTimeAbsences());
}

TEST_F(QVLDBAttendanceTest, AmountsCodesAndTotals)
{
    uint32_t const tardyCode = AddCode("LATE", "T", 0, 1, true);
    uint32_t const ua = AddCode("UA", "UA", 0, 0, false);
    uint32_t const halfDay = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 0, 50, N, false);
    // Its tardy amount is 2 and LATE has 1, so the search by amounts does not need equal numbers.
    uint32_t const tardy = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 1, 0, 2, true);
    // With no amounts of its own, this fact takes tardy 1 and the excuse from LATE, although its
    // own flag says unexcused.
    uint32_t const byCode = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 2, N, N, false, tardyCode);
    uint32_t const nothing = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 3, N, N, false);
    uint32_t const lateNoCode = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 4), 0, N, 1, false);
    AddFact(db->m_STUD_ATFR, student, Day(2024, 9, 2), 0, 100, N, false);
    Run();
    auto const s = Student(student);
    EXPECT_EQ(50u, s->GetDateTimeAbsences());
    // Absences add up as amounts but unexcused absences as facts: the 50 here and the 100 of the
    // time frame fact each count as 1.
    EXPECT_EQ(1u, s->GetDateTimeUnexcAbsences());
    // 2 from the excused tardy, 1 through LATE and 1 from the fact without a code. Only the last
    // is unexcused.
    EXPECT_EQ(2u + 1u + 1u, s->GetDateTimeTardies());
    EXPECT_EQ(1u, s->GetDateTimeUnexcTardies());
    EXPECT_EQ(100u, s->GetTimeFrameAbsences());
    EXPECT_EQ(1u, s->GetTimeFrameUnexcAbsences());
    EXPECT_EQ(0u, s->GetTimeFrameTardies());

    // The unexcused absence takes the code whose Code starts with U.
    EXPECT_EQ(ua, Fact(db->m_STUD_ADTM, halfDay)->GetAttCodeIdx());
    // The excused tardy finds LATE by its amounts.
    EXPECT_EQ(tardyCode, Fact(db->m_STUD_ADTM, tardy)->GetAttCodeIdx());
    EXPECT_EQ(tardyCode, Fact(db->m_STUD_ADTM, byCode)->GetAttCodeIdx());
    EXPECT_EQ(N, Fact(db->m_STUD_ADTM, nothing)->GetAttCodeIdx());
    // No code fits an unexcused tardy: one is made, once.
    uint32_t const made = Fact(db->m_STUD_ADTM, lateNoCode)->GetAttCodeIdx();
    auto const code = Read<QVDBAttCode>(db->m_ATTC, made);
    EXPECT_STREQ("QUORVEL GENERIC UNEXCUSED TARDY", code->GetAdminKey());
    EXPECT_STREQ("L", code->GetCode());
    EXPECT_STREQ("Unexcused Tardy", code->GetName());
    EXPECT_EQ(1u, code->GetTardy());
    EXPECT_FALSE(code->GetExcused());
    // A second fact of the same kind must reuse the code made by the first run, so the count may
    // not grow.
    uint32_t const codes = db->m_ATTC->GetCountEvenClosed();
    AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 5), 0, N, 1, false);
    Run();
    EXPECT_EQ(codes, db->m_ATTC->GetCountEvenClosed());
}

TEST_F(QVLDBAttendanceTest, TheUnexcusedAbsenceCodeIsFoundByAmountThenLetterThenMade)
{
    // Search 1 wins over a U code listed earlier.
    AddCode("UA", "UA", 0, 0, false);
    uint32_t const absent = AddCode("ABS", "A", 100, 0, false);
    uint32_t const fact = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 0, 100);
    Run();
    EXPECT_EQ(absent, Fact(db->m_STUD_ADTM, fact)->GetAttCodeIdx());

    // Starts over without the two codes, so neither search can succeed and a code has to be made.
    Fresh();
    uint32_t const again = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 0, 100);
    Run();
    auto const made = Read<QVDBAttCode>(db->m_ATTC, Fact(db->m_STUD_ADTM, again)->GetAttCodeIdx());
    EXPECT_STREQ("QUORVEL GENERIC UNEXCUSED ABSENCE", made->GetAdminKey());
    EXPECT_STREQ("U", made->GetCode());
    EXPECT_STREQ("Unexcused Absent", made->GetName());
    EXPECT_EQ(100u, made->GetUInt32(QVDBAttCode::kAbsent));
}

TEST_F(QVLDBAttendanceTest, EachGenericCodeHasItsOwnSearches)
{
    struct Case {
        uint32_t absent, tardy;
        bool excused;
        char const* letterCode; // found by its first letter
        char const* made;       // made when no code fits
    };
    // Excused absence appears twice because either E or X as first letter will do.
    std::vector<Case> const cases = {
        {100, N, false, "UX", "QUORVEL GENERIC UNEXCUSED ABSENCE"},
        {100, N, true, "EA", "QUORVEL GENERIC EXCUSED ABSENCE"},
        {100, N, true, "XA", "QUORVEL GENERIC EXCUSED ABSENCE"},
        {0, 1, false, "LT", "QUORVEL GENERIC UNEXCUSED TARDY"},
        {N, 2, true, "TE", "QUORVEL GENERIC EXCUSED TARDY"},
    };
    for (Case const& c : cases) {
        for (bool withLetter : {true, false}) {
            Fresh();
            // A code of the other excuse and a lower-case letter never match.
            AddCode("OTHER", "u", c.absent == 100 ? 100 : 0, c.absent == 100 ? 0 : 1, !c.excused);
            // Zero amounts and the opposite excuse leave the first letter as the only thing that
            // can match.
            uint32_t const letter = withLetter ? AddCode("LETTER", c.letterCode, 0, 0, !c.excused) : N;
            uint32_t const fact = AddFact(db->m_STUD_ADTM, student, Day(2024, 9, 2), 0, c.absent, c.tardy, c.excused);
            Run();
            uint32_t const code = Fact(db->m_STUD_ADTM, fact)->GetAttCodeIdx();
            if (withLetter)
                EXPECT_EQ(letter, code) << c.letterCode;
            else
                EXPECT_STREQ(c.made, Read<QVDBAttCode>(db->m_ATTC, code)->GetAdminKey()) << c.letterCode;
        }
    }
}
