/*
 * Feeds small comma-separated calendar, term, schedule, bell and tumble tables to the importer and
 * checks the records that end up in the school database. Each test hands text to ReadText, in
 * which a header line names the columns and a line holding only * ends a table so that another
 * header can follow. It then fetches records by key, index or owner. The importer, the database
 * and the log come from the base fixture, and two tests read twice, so their later checks build on
 * what the first read left behind. Options such as TimeFormat are set before the text that needs
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvimportlinetestsupport.h"

namespace {

// Dates and times are compared by their raw numbers, so a mismatch prints as plain integers.
uint32_t Day(int32_t year, int32_t month, int32_t day) { return XDate().FromYMD(year, month, day).Raw(); }

uint32_t Clock(int32_t hour, int32_t minute) { return XTime().FromHMSMS(hour, minute, 0, 0).Raw(); }

class ImportCalendarTest : public QVImportLineTest {
protected:
    // The cast is unchecked, so Rec must be the record class that the table really holds. The
    // returned pointer owns the record.
    template <class Rec>
    std::unique_ptr<Rec> Stored(XDBTable* table, uint32_t idx)
    {
        return std::unique_ptr<Rec>(static_cast<Rec*>(table->Get(idx)));
    }
    // Gives null when the table has no such key, which the tests also use to show that nothing was
    // stored. The returned pointer owns the record.
    template <class Rec, class Table>
    std::unique_ptr<Rec> ByKey(Table* table, char const* key)
    {
        return std::unique_ptr<Rec>(table->FindByAdminKey(key));
    }
    // The daily attendance value of a date of calendar 0, as stored (x 100).
    uint32_t AttValue(uint32_t date)
    {
        // A missing date gives kNone, not 0, because 0 is the valid stored value of a day without
        // attendance.
        std::unique_ptr<QVDBCalDate> day(school->m_CDAT->FindByOwnerDate(0, date));
        return day == nullptr ? kNone : day->GetUInt32(QVDBCalDate::kDailyAttValue);
    }
};

TEST_F(ImportCalendarTest, CalendarLinesStoreTheCalendarAndItsDates)
{
    // The empty calendar key stands for calendar 0. The second table has no value column, so its
    // lines show what an absent column does to a new date (20240905) and to one already stored
    // (20240902).
    ReadText("CalKey,CalDate,CalDateAttValue,CalDateDesc,CalDateDayRef,CalDateTumRef\n"
             ",20240902,0.5,FIRST DAY,A,\n"
             ",20240903,N,,,\n"
             ",20240904,,,,\n"
             "*\n"
             "CalKey,CalDate\n"
             ",20240905\n"
             ",20240902\n");
    // The value 0.5 is stored as 50, N as 0, and both an empty value and a missing column as 100
    // for a new date.
    EXPECT_EQ(50u, AttValue(Day(2024, 9, 2)));  // repeated without a value: kept
    EXPECT_EQ(0u, AttValue(Day(2024, 9, 3)));
    EXPECT_EQ(100u, AttValue(Day(2024, 9, 4)));
    EXPECT_EQ(100u, AttValue(Day(2024, 9, 5)));
    // Five lines name four different dates; the repeated one finds its record again.
    EXPECT_EQ(4u, school->m_CDAT->Count());

    std::unique_ptr<QVDBCalDate> first(school->m_CDAT->FindByOwnerDate(0, Day(2024, 9, 2)));
    EXPECT_STREQ("First Day", first->GetDesc());
    EXPECT_EQ(kNone, first->GetTumbleIdx());
    // No table defines day A here. The reference in CalDateDayRef alone creates it, so it exists
    // but does not count as explicitly defined.
    auto day = ByKey<QVDBRotDay>(school->m_ROTD, "A");
    ASSERT_NE(nullptr, day);
    EXPECT_EQ(day->GetRecordIdx(), first->GetRotDayIdx());
    EXPECT_FALSE(day->IsDefinedExplicit());  // only referred to

    auto calendar = Stored<QVDBCalendar>(school->m_CALE, 0);
    EXPECT_TRUE(calendar->GetDatesDefinedExplicitly());
    EXPECT_TRUE(calendar->IsDefinedExplicit());
    EXPECT_EQ(1u, school->m_CALE->Count());
}

TEST_F(ImportCalendarTest, CalendarLinesWithoutAReadableDateChangeTheCalendarOnly)
{
    ReadText("CalKey,CalDate,CalName,CalPerRotation,CalTimeSlotCount,CalWeeklyDayRotation\n"
             "HS,N/A,Calendar HS,abc,8,ABABA\n");
    EXPECT_EQ(Lines({"4 t.QDE, 1: Calendar does not specify daily attendance value, all imported days assumed "
                     "in-session.",
                     "4 t.QDE, 2: Date value [N/A] could not be translated to date using format YYYYMMDD"}),
              log.lines);
    EXPECT_EQ(0u, school->m_CDAT->Count());
    auto calendar = ByKey<QVDBCalendar>(school->m_CALE, "HS");
    ASSERT_NE(nullptr, calendar);
    EXPECT_STREQ("Calendar HS", calendar->GetName());
    // The text abc is no number and reads as 0, without a log line of its own.
    EXPECT_EQ(0u, calendar->GetPeriodRotation());
    EXPECT_EQ(8u, calendar->GetImportedTimeSlotCount());
    EXPECT_STREQ("ABABA", calendar->GetWeeklyDayRotation());
    // The calendar itself was defined by the line, but no date of it was, so the two flags differ.
    EXPECT_FALSE(calendar->GetDatesDefinedExplicitly());
    EXPECT_TRUE(calendar->IsDefinedExplicit());
    EXPECT_TRUE(importer.HadNonDefaultCalendar);
}

TEST_F(ImportCalendarTest, TermsTakeParentsAndUnderTermsAreBinsMakeBins)
{
    // Y names itself as parent in another case, S1 names a term that no line defines, and the last
    // line has a parent but no key.
    ReadText("TermKey,TermParentTermRef\n"
             "Y,y\n"
             "S1,YR\n"
             ",X\n");
    auto year = ByKey<QVDBTerm>(school->m_TERM, "Y");
    auto s1 = ByKey<QVDBTerm>(school->m_TERM, "S1");
    auto made = ByKey<QVDBTerm>(school->m_TERM, "YR");
    ASSERT_NE(nullptr, year);
    ASSERT_NE(nullptr, s1);
    ASSERT_NE(nullptr, made);
    // A term whose parent key equals its own, ignoring case, gets no parent, so Y cannot become
    // its own ancestor.
    EXPECT_EQ(kNone, year->GetParentTermIdx());
    EXPECT_EQ(made->GetRecordIdx(), s1->GetParentTermIdx());
    EXPECT_TRUE(s1->IsDefinedExplicit());
    EXPECT_FALSE(made->IsDefinedExplicit());
    // A line without a key is dropped before its parent is looked at, so X is not created. That
    // leaves Y, S1 and the made YR as the three terms.
    EXPECT_EQ(nullptr, ByKey<QVDBTerm>(school->m_TERM, "X"));
    EXPECT_EQ(3u, school->m_TERM->Count());
    EXPECT_EQ(0u, school->m_BINS->Count());

    // The bin table was empty up to here; with this set, the same kind of line fills a term and a
    // bin of the same key.
    importer.TermsAreBins = true;
    ReadText("TermKey,TermName,TermStartDate,TermEndDate,TermCalRef,TermOrder\n"
             "Q1,FIRST QUARTER,20240820,20241031,,3\n");
    auto term = ByKey<QVDBTerm>(school->m_TERM, "Q1");
    auto bin = ByKey<QVDBBin>(school->m_BINS, "Q1");
    ASSERT_NE(nullptr, term);
    ASSERT_NE(nullptr, bin);
    // Term and bin share the base class QVDBSchedParam, so one loop can check the columns common
    // to both. The dates are checked separately below.
    for (QVDBSchedParam const* record :
         {static_cast<QVDBSchedParam*>(term.get()), static_cast<QVDBSchedParam*>(bin.get())}) {
        EXPECT_STREQ("First Quarter", record->GetName());
        // No code column was given, so the code is the first three letters of the name: FIRST
        // QUARTER gives FIR.
        EXPECT_STREQ("FIR", record->GetCode());
        EXPECT_EQ(0u, record->GetOwnerIdx());
        EXPECT_EQ(3u, record->GetOrder());
        EXPECT_TRUE(record->IsDefinedExplicit());
    }
    EXPECT_EQ(Day(2024, 8, 20), term->GetStartDate().Raw());
    EXPECT_EQ(Day(2024, 10, 31), term->GetEndDate().Raw());
    EXPECT_EQ(Day(2024, 8, 20), bin->GetStartDate().Raw());
    EXPECT_EQ(Day(2024, 10, 31), bin->GetEndDate().Raw());
}

TEST_F(ImportCalendarTest, ScheduleListsFollowTheirKeyRules)
{
    importer.TimeFormat = "HH:NN";
    // Four tables in one text show that an empty key is treated differently by each kind: periods
    // and days skip the line, while time frames and bins store it. The key after matches the
    // built-in AFTER, ignoring case.
    ReadText("PerKey,PerName,PerHasAtt,PerStartTime,PerEndTime\n"
             "after,Late,N,,\n"
             ",Nothing,,,\n"
             "P1,First,,08:00,bad\n"
             "P2,,N,,\n"
             "*\n"
             "TimeFrameKey,TimeFrameName\n"
             ",Whole Day\n"
             "*\n"
             "DayKey,DayCode\n"
             "A,B\n"
             ",C\n"
             "*\n"
             "BinKey,BinName,BinStartDate\n"
             ",Whole,20240820\n");
    // The built-in after-school period stays as it was; an empty key stores nothing.
    auto after = Stored<QVDBPeriod>(school->m_PERD, 0);
    EXPECT_STREQ("AFTER", after->GetAdminKey());
    EXPECT_STRNE("Late", after->GetName());
    // AFTER, P1 and P2; the line with the empty key added none.
    EXPECT_EQ(3u, school->m_PERD->Count());
    auto p1 = ByKey<QVDBPeriod>(school->m_PERD, "P1");
    EXPECT_TRUE(p1->GetHasAtt());  // an empty value sets the flag
    EXPECT_EQ(Clock(8, 0), p1->GetStartTime().Raw());
    // A time that cannot be read leaves the field at the null value and does not stop the rest of
    // the line.
    EXPECT_EQ(kNone, p1->GetEndTime().Raw());
    EXPECT_FALSE(ByKey<QVDBPeriod>(school->m_PERD, "P2")->GetHasAtt());

    ASSERT_EQ(1u, school->m_TIMF->Count());
    auto frame = Stored<QVDBTimeFrame>(school->m_TIMF, 0);
    EXPECT_STREQ("Day", frame->GetCode());
    EXPECT_STREQ("Whole Day", frame->GetName());
    EXPECT_TRUE(frame->IsDefinedExplicit());

    ASSERT_EQ(1u, school->m_ROTD->Count());
    auto day = ByKey<QVDBRotDay>(school->m_ROTD, "A");
    EXPECT_STREQ("B", day->GetCode());
    // With only a code given, the name is made from it: code B becomes Day B.
    EXPECT_STREQ("Day B", day->GetName());

    auto bin = ByKey<QVDBBin>(school->m_BINS, "");
    ASSERT_NE(nullptr, bin);
    EXPECT_STREQ("Whole", bin->GetName());
    EXPECT_EQ(Day(2024, 8, 20), bin->GetStartDate().Raw());
    EXPECT_TRUE(bin->IsDefinedExplicit());
}

TEST_F(ImportCalendarTest, BellTimesAreKeyedByStartAndNeverMarkedRead)
{
    importer.TimeFormat = "HH:NN";
    // The first and third lines have the same bell, since REG and reg match, and the same start,
    // so the third replaces the end 08:50 with 08:55. The second line has another start and makes
    // a second time.
    ReadText("BellKey,BellName,BellTimeStart,BellTimeEnd\n"
             "REG,REGULAR DAY,08:00,08:50\n"
             "REG,REGULAR DAY,09:00,09:50\n"
             "reg,REGULAR DAY,08:00,08:55\n");
    ASSERT_EQ(1u, school->m_BELL->Count());
    auto bell = ByKey<QVDBBell>(school->m_BELL, "REG");
    EXPECT_TRUE(bell->IsDefinedExplicit());
    EXPECT_STREQ("Regular Day", bell->GetName());
    ASSERT_EQ(2u, school->m_BELT->Count());
    // The key of a bell time is its start as text, looked up within the bell that owns it.
    std::unique_ptr<QVDBBellTime> time(school->m_BELT->FindByOwnerAdminKey(bell->GetRecordIdx(), "08:00"));
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(Clock(8, 0), time->GetStartTime().Raw());
    EXPECT_EQ(Clock(8, 55), time->GetEndTime().Raw());
    EXPECT_FALSE(time->IsImportedEver());
    EXPECT_FALSE(time->IsDefinedExplicit());
}

TEST_F(ImportCalendarTest, TumblesNoteABlankPeriodKeyOncePerFullImport)
{
    // The first table has no order column and stores tumbles only. The second gives an order,
    // which becomes the key of a tumble period within its tumble.
    ReadText("TumKey,TumName,TumPerRef\n"
             "T1,ROTATION ONE,\n"
             "T2,,\n"
             ",,P1\n"
             "*\n"
             "TumKey,TumPerOrder,TumPerRef\n"
             "T1,1,P1\n"
             "T1,2,\n");
    // T1, T2 and the last line all leave the period empty, but only the first of them is logged.
    EXPECT_EQ(Lines({"4 t.QDE, 2: Encountered blank tumble period key."}), log.lines);
    EXPECT_EQ(2u, school->m_TUMB->Count());
    auto tumble = ByKey<QVDBTumble>(school->m_TUMB, "T1");
    EXPECT_STREQ("Rotation One", tumble->GetName());
    EXPECT_TRUE(tumble->IsDefinedExplicit());
    ASSERT_EQ(2u, school->m_TUMP->Count());
    std::unique_ptr<QVDBTumblePeriod> first(school->m_TUMP->FindByOwnerAdminKey(tumble->GetRecordIdx(), "1"));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(ByKey<QVDBPeriod>(school->m_PERD, "P1")->GetRecordIdx(), first->GetPerIdx());
    EXPECT_EQ(1u, first->GetOrder());
    EXPECT_FALSE(first->IsImportedEver());
    std::unique_ptr<QVDBTumblePeriod> second(school->m_TUMP->FindByOwnerAdminKey(tumble->GetRecordIdx(), "2"));
    ASSERT_NE(nullptr, second);
    // A blank period still makes a tumble period, which then refers to no period.
    EXPECT_EQ(kNone, second->GetPerIdx());

    // An update run after the full import keeps the notice given.
    log.lines.clear();
    importer.UpdateRun = true;
    ReadText("TumKey,TumPerRef\nT3,\n");
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
