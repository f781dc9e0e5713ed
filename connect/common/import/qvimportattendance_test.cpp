/*
 * Feeds short comma-separated attendance tables to the importer and checks the facts, calendar
 * changes, made records and log lines they leave behind. Each test passes text to ReadText, then
 * reads the school tables back, mostly through the fixture's helpers. The importer, the school and
 * the log are shared by all cases of one test, and the importer keeps records and once-only notice
 * flags between reads, so loops over cases call ResetSchool first. Which table holds a fact
 * depends on the kind of slot the header names: period, time slot, section or daily time frame.
 * Amounts are read back as whole hundredths, so 0.25 of an absence is expected as 25.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbperiod.h"
#include "qvdbsection.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvdbtimeframe.h"
#include "qvimportlinetestsupport.h"

namespace {

class ImportAttendanceTest : public QVImportLineTest {
protected:
    // A derived destructor runs before that of its base, so the importer lets go of its kept
    // records while the fixture's school still exists.
    ~ImportAttendanceTest() override { importer.ResetRetainedRecords(); }

    // Tests that read these tables directly call this first; Fact and Reason do it themselves.
    // Calendars and time frames are not in the list and are read without it.
    void OpenAll()
    {
        // The casts give the braced list one element type; without them the loop could not deduce
        // it from pointers to different table classes.
        for (XDBTable* table :
             {static_cast<XDBTable*>(school->m_STUD), static_cast<XDBTable*>(school->m_CDAT),
              static_cast<XDBTable*>(school->m_ATTC), static_cast<XDBTable*>(school->m_ATTR),
              static_cast<XDBTable*>(school->m_STUD_APER), static_cast<XDBTable*>(school->m_STUD_ADTM),
              static_cast<XDBTable*>(school->m_STUD_ASEC), static_cast<XDBTable*>(school->m_STUD_ATFR),
              static_cast<XDBTable*>(school->m_SECT)})
            table->OpenReadWrite();
    }

    // The only fact of the table.
    std::unique_ptr<QVDBStudentAtt> Fact(QVDBStudentAttTable* table)
    {
        OpenAll();
        // A fatal ASSERT cannot be used in a function that returns a value, so a wrong count is
        // recorded and the first record is still fetched.
        EXPECT_EQ(1u, table->Count());
        return std::unique_ptr<QVDBStudentAtt>(static_cast<QVDBStudentAtt*>(table->Get(0)));
    }

    // Index 0 is the calendar the tests expect attendance to fall on when the student has no other
    // one set.
    std::unique_ptr<QVDBCalendar> Calendar(uint32_t idx = 0)
    {
        return std::unique_ptr<QVDBCalendar>(static_cast<QVDBCalendar*>(school->m_CALE->Get(idx)));
    }

    std::unique_ptr<QVDBAttReason> Reason(char const* key)
    {
        OpenAll();
        return std::unique_ptr<QVDBAttReason>(school->m_ATTR->FindByAdminKey(XString(key)));
    }

    // Takes a plain function pointer, so a lambda passed here cannot capture; a value that varies
    // by case has to reach it through a static.
    void SetCalendar(void (*change)(QVDBCalendar&))
    {
        auto calendar = Calendar();
        change(*calendar);
        school->m_CALE->Put(calendar.get());
    }

    // A fresh school database between cases of one test.
    void ResetSchool()
    {
        // The kept records are dropped before the tables they belong to are closed and reset.
        importer.ResetRetainedRecords();
        school->CloseAllTables();
        school->Reset(nullptr);
        importer.OpenBasicTables();
        // These flags hold back notices already given. Left set, they would make a later case miss
        // a log line it expects.
        importer.AttUnlistedDateNoticed = importer.AttSkippedDateNoticed = false;
        // Bits left from an earlier case would let the mask checks on this field pass or fail for
        // the wrong reason.
        importer.ImportedStudFields = 0;
        log.lines.clear();
    }

    using Lines = std::vector<std::string>;
};

// The larger amount wins, whatever the column order: 0.5 excused against 1 unexcused gives 100 and
// not excused, and swapping the amounts gives 100 and excused. Tardies are plain counts, so 1
// against an excused 2 gives 2, excused. The measure that did not win stays kNone rather than 0.
TEST_F(ImportAttendanceTest, AmountColumnsDecideAbsenceTardyAndExcused)
{
    struct Case {
        char const* text;
        uint32_t absent;
        uint32_t tardy;
        bool excused;
    } const cases[] = {
        {"AttStdRef,AttDate,AttPerRef,AttExcAbs,AttUnExcAbs\n5,20250110,1,0.5,1\n", 100, kNone, false},
        {"AttStdRef,AttDate,AttPerRef,AttUnExcAbs,AttExcAbs\n5,20250110,1,0.5,1\n", 100, kNone, true},
        // Equal amounts: the earlier column of the fixed order decides.
        {"AttStdRef,AttDate,AttPerRef,AttExcAbs,AttUnExcAbs\n5,20250110,1,1,1\n", 100, kNone, false},
        {"AttStdRef,AttDate,AttPerRef,AttAbs,AttExcused\n5,20250110,1,1,Y\n", 100, kNone, true},
        // An empty excused value counts as true.
        {"AttStdRef,AttDate,AttPerRef,AttAbs,AttExcused\n5,20250110,1,0.25,\n", 25, kNone, true},
        {"AttStdRef,AttDate,AttPerRef,AttTardy,AttExcTardy\n5,20250110,1,1,2\n", kNone, 2, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        ResetSchool();
        ReadText(c.text);
        auto fact = Fact(school->m_STUD_APER);
        EXPECT_EQ(c.absent, fact->GetUInt32(QVDBStudentAtt::kAbsent));
        EXPECT_EQ(c.tardy, fact->GetTardy());
        EXPECT_EQ(c.excused, fact->GetExcused());
        EXPECT_EQ(kNone, fact->GetAttReasonIdx());
        // Period attendance sets 0x2000 and leaves 0x4000 clear; the daily period test further
        // down expects the reverse.
        EXPECT_EQ(0x2000u, importer.ImportedStudFields & 0x6000);
    }
}

TEST_F(ImportAttendanceTest, DisciplineWithoutReasonColumnMakesTheReasonOnce)
{
    // Two lines raise the flag, yet one reason record must come out of them. The flag alone also
    // counts as a full absence, hence the 100 below.
    ReadText("AttStdRef,AttDate,AttPerRef,AttDiscipline\n5,20250110,1,1\n5,20250110,2,1\n");
    auto reason = Reason("_DISCIPLINE_");
    ASSERT_TRUE(reason);
    EXPECT_STREQ("DSC", reason->GetCode());
    EXPECT_STREQ("Discipline", reason->GetDesc());
    EXPECT_TRUE(reason->GetDiscipline());
    EXPECT_FALSE(reason->GetTruant());
    EXPECT_EQ(1u, school->m_ATTR->Count());
    OpenAll();
    ASSERT_EQ(2u, school->m_STUD_APER->Count());
    std::unique_ptr<QVDBStudentAtt> fact(static_cast<QVDBStudentAtt*>(school->m_STUD_APER->Get(0)));
    EXPECT_EQ(100u, fact->GetUInt32(QVDBStudentAtt::kAbsent));

    // A reason column, even empty, means no implied reason.
    ResetSchool();
    ReadText("AttStdRef,AttDate,AttPerRef,AttTruant,AttAttReasonRef\n5,20250110,1,1,\n");
    EXPECT_FALSE(Reason("_TRUANT_"));
    // The same line again, now under a header without the reason column and with no reset between:
    // the implied reason appears, so it depends on the current header.
    ReadText("AttStdRef,AttDate,AttPerRef,AttTruant\n5,20250110,1,1\n");
    auto truant = Reason("_TRUANT_");
    ASSERT_TRUE(truant);
    EXPECT_STREQ("TRU", truant->GetCode());
    EXPECT_TRUE(truant->GetTruant());
}

TEST_F(ImportAttendanceTest, CodeAndReasonLines)
{
    // A line holding just an asterisk ends one table, and the next line is read as a new header,
    // so one text covers two code tables and a reason table.
    ReadText("AttCodeKey,AttCodeName,AttCodeTardy\nT,tardy arrival,1\n"
             "*\nAttCodeKey,AttCodeCode,AttCodeExcAbs,AttCodeUnexcAbs\nA,AB,1,0.5\n"
             "*\nAttReasonKey,AttReasonName,AttReasonHealth,AttReasonDiscipline\nS,sick day,Y,N\n");
    OpenAll();
    std::unique_ptr<QVDBAttCode> tardy(school->m_ATTC->FindByAdminKey(XString("T")));
    ASSERT_TRUE(tardy);
    EXPECT_STREQ("Tardy Arrival", tardy->GetName());
    // A code without absence columns holds 0 here, unlike an attendance fact, whose unset absence
    // reads kNone.
    EXPECT_EQ(0u, tardy->GetUInt32(QVDBAttCode::kAbsent));
    EXPECT_EQ(1u, tardy->GetTardy());
    EXPECT_TRUE(tardy->IsDefinedExplicit());
    // The key was imported as "A"; finding it by "a" shows that lookup ignores case.
    std::unique_ptr<QVDBAttCode> absent(school->m_ATTC->FindByAdminKey(XString("a")));
    ASSERT_TRUE(absent);
    EXPECT_STREQ("AB", absent->GetCode());
    EXPECT_EQ(100u, absent->GetUInt32(QVDBAttCode::kAbsent));
    EXPECT_TRUE(absent->GetExcused());
    EXPECT_EQ(kNone, absent->GetReasonIdx());
    auto sick = Reason("S");
    ASSERT_TRUE(sick);
    EXPECT_STREQ("Sick Day", sick->GetDesc());
    EXPECT_TRUE(sick->GetSick());
    EXPECT_FALSE(sick->GetDiscipline());
    EXPECT_TRUE(sick->IsDefinedExplicit());
}

// The duration is the end slot minus the start slot, so 3 to 5 gives 2. A calendar's slot count
// grows to the highest slot plus one: slot 5 turns 4 into 6, while 8 is already enough and an
// unset count stays unset. A reversed range keeps its start, gets duration 0 and still raises the
// count from the start slot.
TEST_F(ImportAttendanceTest, TimeSlotRangesAndTheSlotCount)
{
    struct Case {
        uint32_t count;
        char const* line;
        uint32_t slot;
        uint32_t duration;
        uint32_t after;
        Lines messages;
    } const cases[] = {
        {4, "5,20250110,3,5,A", 3, 2, 6, {}},
        {8, "5,20250110,3,5,A", 3, 2, 8, {}},
        {kNone, "5,20250110,3,5,A", 3, 2, kNone, {}},
        {4, "5,20250110,5,3,A", 5, 0, 6,
         {"4 t.QDE, 2: Start Time Slot 5 is greater than end Time Slot 3, ignoring end."}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        ResetSchool();
        // Static so that the captureless lambda below can read it; it is assigned anew for each
        // case.
        static uint32_t count;
        count = c.count;
        SetCalendar([](QVDBCalendar& cal) { cal.PutImportedTimeSlotCount(count); });
        ReadText(std::string("AttStdRef,AttDate,AttStartTimeSlot,AttEndTimeSlot,AttAttCodeRef\n") + c.line + "\n");
        auto fact = Fact(school->m_STUD_ADTM);
        EXPECT_EQ(c.slot, fact->GetTimeFrameIdx());
        EXPECT_EQ(c.duration, fact->GetDuration());
        auto calendar = Calendar();
        EXPECT_EQ(c.after, calendar->GetImportedTimeSlotCount());
        EXPECT_TRUE(calendar->GetHasDateTimeAtt());
        // The notice about an unlisted date comes up because the reset school has no calendar
        // dates. It is filtered out so that just the range messages are compared.
        Lines messages;
        for (auto const& line : log.lines)
            if (line.find("unspecified") == std::string::npos)
                messages.push_back(line);
        EXPECT_EQ(c.messages, messages);
    }
}

TEST_F(ImportAttendanceTest, TheKeptCalendarFollowsItsLinesAndIsReadAgainAfterAHeader)
{
    SetCalendar([](QVDBCalendar& cal) { cal.PutImportedTimeSlotCount(4); });
    ReadText("AttStdRef,AttDate,AttTimeSlot,AttAbs\n5,20250110,5,1\n6,20250110,7,1\n6,20250110,2,1\n"
             "*\nAttStdRef,AttDate,AttTimeSlot,AttAbs\n5,20250111,3,1\n");
    // From 4, slot 5 raises the count to 6 and slot 7 to 8; slots 2 and 3 fit below that and must
    // not lower it.
    EXPECT_EQ(8u, Calendar()->GetImportedTimeSlotCount());

    // A change made between two headers is not overwritten by the next one.
    SetCalendar([](QVDBCalendar& cal) { cal.PutImportedTimeSlotCount(20); });
    // Had the importer gone on with its kept count of 8, slot 9 would have made it 10 and replaced
    // the 20.
    ReadText("AttStdRef,AttDate,AttTimeSlot,AttAbs\n5,20250112,9,1\n");
    EXPECT_EQ(20u, Calendar()->GetImportedTimeSlotCount());
    OpenAll();
    EXPECT_EQ(5u, school->m_STUD_ADTM->Count());
}

TEST_F(ImportAttendanceTest, BadSlotsEndTheLineAfterTheCalendarDate)
{
    // The end of a range is checked as well as its start: slot 250 with duration 4 reaches 254 and
    // is refused just like slot 254. A number too big for 32 bits is reported as out of range, not
    // as non-numeric.
    struct Case {
        char const* text;
        char const* warning;
    } const cases[] = {
        {"AttStdRef,AttDate,AttPerRef,AttAttCodeRef\n5,20250110,,A\n", "Blank period in attendance record."},
        {"AttStdRef,AttDate,AttTimeSlot,AttAttCodeRef\n5,20250110,,A\n", "Blank time slot in attendance record."},
        {"AttStdRef,AttDate,AttTimeSlot,AttAttCodeRef\n5,20250110,x1,A\n",
         "Non-numeric time slot in attendance record."},
        {"AttStdRef,AttDate,AttStartTimeSlot,AttEndTimeSlot,AttAttCodeRef\n5,20250110,1,,A\n",
         "Blank end time slot in attendance record."},
        {"AttStdRef,AttDate,AttStartTimeSlot,AttEndTimeSlot,AttAttCodeRef\n5,20250110,1,-2,A\n",
         "Non-numeric end time slot in attendance record."},
        {"AttStdRef,AttDate,AttTimeSlot,AttAttCodeRef\n5,20250110,254,A\n",
         "Time slot out of range in attendance record."},
        {"AttStdRef,AttDate,AttTimeSlot,AttDuration,AttAttCodeRef\n5,20250110,250,4,A\n",
         "Time slot out of range in attendance record."},
        {"AttStdRef,AttDate,AttTimeSlot,AttAttCodeRef\n5,20250110,99999999999,A\n",
         "Time slot out of range in attendance record."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        ResetSchool();
        ReadText(c.text);
        OpenAll();
        EXPECT_EQ(0u, school->m_STUD_APER->Count() + school->m_STUD_ADTM->Count());
        EXPECT_EQ(Lines({"4 t.QDE, 2: Found attendance value for a calendar date unspecified in the calendar: "
                         "20250110 student: 5",
                         std::string("7 t.QDE, 2: ") + c.warning}),
                  log.lines);
        // The line fails only after its date has been added to calendar 0, so the day exists with
        // full weight although no fact was stored.
        std::unique_ptr<QVDBCalDate> day(school->m_CDAT->FindByOwnerDate(0, XDate("YYYYMMDD", "20250110").Raw()));
        ASSERT_TRUE(day);
        EXPECT_EQ(100u, day->GetUInt32(QVDBCalDate::kDailyAttValue));
    }
    // The slot 253 is the last one taken.
    ResetSchool();
    ReadText("AttStdRef,AttDate,AttTimeSlot,AttAttCodeRef\n5,20250110,253,A\n");
    EXPECT_EQ(253u, Fact(school->m_STUD_ADTM)->GetTimeFrameIdx());
}

TEST_F(ImportAttendanceTest, CalendarDatesAndTheirNotices)
{
    SetCalendar([](QVDBCalendar& cal) {
        cal.PutImportedStartDate(XDate("YYYYMMDD", "20240901"));
        cal.PutImportedEndDate(XDate("YYYYMMDD", "20250131"));
    });
    ReadText("AttStdRef,AttDate,AttPerRef,AttAttCodeRef\n5,20240830,1,A\n5,20250203,1,A\n6,20250203,2,\n");
    // The unlisted-date notice comes once, for the first date, while the range notices appear for
    // both the early and the late date.
    EXPECT_EQ(Lines({"4 t.QDE, 2: Found attendance value for a calendar date unspecified in the calendar: 20240830 "
                     "student: 5",
                     "4 t.QDE, 2: Attendance imported for date 20240830 that was before calendar start date 20240901",
                     "4 t.QDE, 3: Attendance imported for date 20250203 that was after calendar end date 20250131"}),
              log.lines);
    OpenAll();
    // Dates outside the calendar's range are reported but still created.
    EXPECT_EQ(2u, school->m_CDAT->Count());
    EXPECT_EQ(2u, school->m_STUD_APER->Count());  // the empty code and no amounts: no fact

    // Under attendancedoesntcreatedates the line goes, with its own notice once.
    ResetSchool();
    ReadText("#pragma attendancedoesntcreatedates\nAttStdRef,AttDate,AttPerRef,AttAttCodeRef\n"
             "5,20250110,1,A\n5,20250111,1,A\n");
    EXPECT_EQ(Lines({"4 t.QDE, 3: Found attendance value for a calendar date unspecified in the calendar: 20250110 "
                     "student: 5",
                     "4 t.QDE, 3: 20250110 was skipped because it was not part of calendar '', and #pragma "
                     "attendancedoesntcreatedates is defined."}),
              log.lines);
    OpenAll();
    EXPECT_EQ(0u, school->m_CDAT->Count());
    EXPECT_EQ(0u, school->m_STUD_APER->Count());
}

TEST_F(ImportAttendanceTest, SlotKindsChooseTheirTable)
{
    // Period ranges by ordinal; a reversed one keeps no duration.
    // The periods are made by a first table; the range header numbers them.
    ReadText("AttStdRef,AttDate,AttPerRef\n5,20250110,1\n5,20250110,2\n5,20250110,3\n");
    ReadText("AttStdRef,AttDate,AttStartPerRef,AttEndPerRef,AttAttCodeRef\n5,20250110,1,3,A\n6,20250110,3,1,A\n");
    OpenAll();
    // The first table has neither a code nor amounts, so it makes periods but no facts; both facts
    // come from the range lines.
    ASSERT_EQ(2u, school->m_STUD_APER->Count());
    std::unique_ptr<QVDBStudentAtt> first(static_cast<QVDBStudentAtt*>(school->m_STUD_APER->Get(0)));
    std::unique_ptr<QVDBStudentAtt> second(static_cast<QVDBStudentAtt*>(school->m_STUD_APER->Get(1)));
    EXPECT_EQ(2u, first->GetDuration());
    EXPECT_EQ(0u, second->GetDuration());
    EXPECT_NE(log.lines.end(), std::find(log.lines.begin(), log.lines.end(),
                                         "4 t.QDE, 3: Start Period 3 is greater than end Period 1, ignoring end."));

    // The daily period goes to the time frame "Day".
    ResetSchool();
    ReadText("#pragma periodattendancehasdaily 7\nAttStdRef,AttDate,AttPerRef,AttAbs\n5,20250110,7,1\n");
    auto daily = Fact(school->m_STUD_ATFR);
    std::unique_ptr<QVDBTimeFrame> day(static_cast<QVDBTimeFrame*>(school->m_TIMF->Get(daily->GetTimeFrameIdx())));
    EXPECT_STREQ("Day", day->GetName());
    EXPECT_TRUE(Calendar()->GetHasTimeFrameAtt());
    EXPECT_EQ(0x4000u, importer.ImportedStudFields & 0x6000);

    // Sections.
    ResetSchool();
    ReadText("AttStdRef,AttDate,AttSecRef,AttAbs\n5,20250110,S1,1\n");
    auto bySection = Fact(school->m_STUD_ASEC);
    std::unique_ptr<QVDBSection> section(school->m_SECT->FindByAdminKey("S1"));
    ASSERT_TRUE(section);
    // What GetTimeFrameIdx returns depends on the fact's table: a section's record index here, a
    // time frame's index for daily facts, and the slot number itself for time slots.
    EXPECT_EQ(section->GetRecordIdx(), bySection->GetTimeFrameIdx());
}

TEST_F(ImportAttendanceTest, LaterLinesUpdateTheFactAndBadKeysEndTheLine)
{
    ReadText("AttStdRef,AttDate,AttPerRef,AttAttCodeRef,AttAbs\n5,20250110,1,A,1\n");
    // Same student, date and period, so the existing fact is updated; Fact below checks that there
    // is still one. The code survives its empty value, but the absence amount goes back to kNone
    // because this header has no amount column.
    ReadText("AttStdRef,AttDate,AttPerRef,AttAttCodeRef\n5,20250110,1,\n");
    auto fact = Fact(school->m_STUD_APER);
    EXPECT_NE(kNone, fact->GetAttCodeIdx());  // an empty code keeps it
    EXPECT_EQ(kNone, fact->GetUInt32(QVDBStudentAtt::kAbsent));

    // A blank student key stores nothing; an unreadable calendar ends the line.
    ResetSchool();
    OpenAll();
    std::unique_ptr<QVDBStudent> student(school->m_STUD->FindOrNewByAdminKey(XString("9")));
    // No calendar has index 42 in the fresh school, which is what makes the student's calendar
    // unreadable.
    student->PutCalendarIdx(42);
    student->SetModified();
    school->m_STUD->Put(student.get());
    ReadText("AttStdRef,AttDate,AttPerRef,AttAttCodeRef\n,20250110,1,A\n9,20250110,1,A\n");
    EXPECT_EQ(Lines({"4 t.QDE, 2: Blank student key used, line not stored.",
                     "7 t.QDE, 3: Calendar of student 9 could not be read."}),
              log.lines);
    OpenAll();
    EXPECT_EQ(0u, school->m_STUD_APER->Count());
    // Unlike a bad slot, an unreadable calendar stops the line before any calendar date is made.
    EXPECT_EQ(0u, school->m_CDAT->Count());
}

}  // namespace
