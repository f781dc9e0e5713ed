/*
 * Builds small databases through the shared builder fixture, runs the builder over them and checks
 * which rotation day and which tumble each calendar date ends up with. Every test adds and edits
 * its records before calling Run, then reads the stored records back or searches the log. The
 * indexes returned by the Add helpers serve as identities in the expectations. Two of the tests
 * run the builder twice, because the second run starts from what the first one stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvldbbuildertestsupport.h"

namespace {

using QVLDBRotDaysTest = QVLDBBuilderTest;

} // namespace

// The five letters stand for Monday to Friday, and one day may occur several times in the
// resulting list.
TEST_F(QVLDBRotDaysTest, WeeklyRotationMapsWeekdaysToDays)
{
    uint32_t const a = AddRotDay(0, "A");
    uint32_t const b = AddRotDay(0, "B");
    EditCalendar(0, [&](QVDBCalendar& c) { c.PutWeeklyDayRotation("ABABA"); });
    // Wednesday 2024/09/04 and Saturday 2024/09/07 in session, no day.
    AddCalDate(0, Day(2024, 9, 4), 1.0f);
    AddCalDate(0, Day(2024, 9, 7), 1.0f);
    Run();
    EXPECT_EQ((std::vector<uint32_t>{a, b, a, b, a}), List(Calendar()->GetRotDays()));
    // A stands at positions 0, 2 and 4 and B at 1 and 3. A repeated day keeps the ordinal of its
    // last position, hence 4 and 3.
    EXPECT_EQ(4u, RotDay(a)->GetOrdinal());
    EXPECT_EQ(3u, RotDay(b)->GetOrdinal());
    // Wednesday is the third weekday, so it takes position 2 of ABABA, which is A.
    EXPECT_EQ(a, FindDate(0, Day(2024, 9, 4))->GetRotDayIdx());
    // The pattern has no letter for a Saturday, so the date stays without a day, and the count
    // below shows that this is not reported.
    EXPECT_EQ(kNone, FindDate(0, Day(2024, 9, 7))->GetRotDayIdx());
    EXPECT_EQ(0u, Count(4, "Found unspecified rotation day"));
}

// A pattern of the wrong length is rejected as a whole, while a bad letter in a pattern of the
// right length costs only its own position.
TEST_F(QVLDBRotDaysTest, WeeklyRotationErrors)
{
    uint32_t const a = AddRotDay(0, "A");
    AddRotDay(0, "B");
    EditCalendar(0, [&](QVDBCalendar& c) { c.PutWeeklyDayRotation("ABCD"); });
    uint32_t const hs = AddCalendar("HS");
    uint32_t const other = AddCalendar("MS");
    AddRotDay(other, "M");
    EditCalendar(hs, [&](QVDBCalendar& c) { c.PutWeeklyDayRotation("AZAMA"); });
    Run();
    EXPECT_TRUE(log.Has("8 DEFAULT CALENDAR's weekly day rotation [ABCD] length must be divisible by 5"));
    EXPECT_EQ(2u, Calendar()->GetRotDays().Count()); // from ROTD
    EXPECT_TRUE(log.Has("8 Error while processing CalWeeklyDayRotation for Calendar HS, day key Z: Rotation day is "
                        "not defined."));
    EXPECT_TRUE(log.Has("8 Error while processing CalWeeklyDayRotation for Calendar HS, day key M: Day is defined on "
                        "different non-default calendar"));
    // Of A, Z, A, M, A the undefined Z and the foreign M drop out. A belongs to the default
    // calendar, which HS may use, so three entries remain.
    EXPECT_EQ((std::vector<uint32_t>{a, a, a}), List(Calendar(hs)->GetRotDays()));
}

// The note appears once per letter of the pattern: five times when the default calendar has six
// days, and not at all when it has five.
TEST_F(QVLDBRotDaysTest, WeeklyRotationOnTheDefaultCalendarsDaysNotesALongerDefaultRotation)
{
    for (uint32_t days : {5u, 6u}) {
        Fresh();
        for (uint32_t i = 0; i < days; ++i)
            AddRotDay(0, std::string(1, static_cast<char>('A' + i)).c_str());
        uint32_t const hs = AddCalendar("HS");
        EditCalendar(hs, [&](QVDBCalendar& c) { c.PutWeeklyDayRotation("ABCDE"); });
        Run(); // the default calendar's list is stored by the first run
        // Clearing the log keeps lines of the first run out of the count.
        log.lines.clear();
        Run();
        EXPECT_EQ(days == 6 ? 5u : 0u, Count(4, "Day is defined on default calendar, but default calendar has more "
                                               "days (6) than are in the weekly rotation (5)."))
            << days;
    }
}

// Four periods are dealt into three slots a day over a cycle of two days. The first day takes P1
// P2 P3, the second goes on with P4 P1 P2, and the third date starts the cycle again instead of
// continuing with P3.
TEST_F(QVLDBRotDaysTest, PeriodRotationCyclesThePeriodsThroughTheSlots)
{
    std::vector<uint32_t> p;
    for (int i = 1; i <= 4; ++i)
        p.push_back(AddPeriod(0, ("P" + std::to_string(i)).c_str(), std::to_string(i).c_str()));
    AddRotDay(0, "A");
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.PutPeriodRotation(2);
        c.PutImportedTimeSlotCount(3);
    });
    // Monday to Wednesday in session.
    for (int d = 2; d <= 4; ++d)
        AddCalDate(0, Day(2024, 9, d), 1.0f);
    Run();
    auto calendar = Calendar();
    QVDBCalDateArray const& dates = calendar->GetCalDates();
    ASSERT_EQ(3u, dates.Count());
    std::vector<std::vector<uint32_t>> const expected = {{p[0], p[1], p[2]}, {p[3], p[0], p[1]}, {p[0], p[1], p[2]}};
    for (uint32_t i = 0; i < 3; ++i) {
        // The calendar's date entry and the date record both hold the tumble index, and the two
        // must agree.
        uint32_t const tumble = dates.Get(i)[1];
        EXPECT_EQ(tumble, CalDate(dates.Get(i)[0])->GetTumbleIdx());
        EXPECT_EQ(expected[i], List(Tumble(tumble)->GetPeriods())) << i;
    }
    EXPECT_TRUE(calendar->GetHasDateTimeSchedule());
}

// Without a period rotation all dates share one tumble that lists every period in order, and the
// slot count follows from it: two periods, two slots.
TEST_F(QVLDBRotDaysTest, SingleDayTumbleForDatesWithoutOne)
{
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    uint32_t const p2 = AddPeriod(0, "P2", "2");
    AddCalDate(0, Day(2024, 9, 2), 1.0f);
    AddCalDate(0, Day(2024, 9, 3), 1.0f);
    Run();
    EXPECT_TRUE(log.Has("4 Date/Time Calendar: DEFAULT CALENDAR does not have period rotation defined, assuming "
                        "single day rotation."));
    auto calendar = Calendar();
    QVDBCalDateArray const& dates = calendar->GetCalDates();
    ASSERT_EQ(2u, dates.Count());
    EXPECT_EQ(dates.Get(0)[1], dates.Get(1)[1]);
    EXPECT_EQ((std::vector<uint32_t>{p1, p2}), List(Tumble(dates.Get(0)[1])->GetPeriods()));
    EXPECT_EQ(2u, calendar->GetTimeSlotCount());
    EXPECT_TRUE(calendar->GetPeriodsMatchTimeSlots());
    EXPECT_TRUE(calendar->GetHasDateTimeSchedule());

    // The next run finds every date set and makes no tumble.
    uint32_t const tumbles = db->m_TUMB->GetCountEvenClosed();
    Run();
    EXPECT_EQ(tumbles, db->m_TUMB->GetCountEvenClosed());
}

// With two days and no weekly rotation nothing decides which day the date gets, so the builder
// reports it and builds no date/time schedule. The date is given a tumble up front, which leaves
// the day as the only thing unset.
TEST_F(QVLDBRotDaysTest, MissingDayWithSeveralDaysStopsBeforeTheDates)
{
    AddRotDay(0, "A");
    AddRotDay(0, "B");
    uint32_t const tumble = AddTumble("T", {});
    uint32_t const date = AddCalDate(0, Day(2024, 9, 2), 1.0f, tumble);
    Run();
    EXPECT_TRUE(log.Has("4 Found unspecified rotation day on in-session date 20240902 attendance value 100"));
    EXPECT_TRUE(log.Has("4 Date/Time Calendar could not be built: DEFAULT CALENDAR does not have day rotation "
                        "defined."));
    EXPECT_EQ(kNone, CalDate(date)->GetRotDayIdx());
    EXPECT_FALSE(Calendar()->GetHasDateTimeSchedule());
}

// The range covers September 2 and 3, so the 1st and the 4th are each reported on their own side.
// The undated term alone then prevents the date/time schedule, although September 2 is a usable
// date.
TEST_F(QVLDBRotDaysTest, DatesOutsideTheRangeAndUndatedTerms)
{
    AddRotDay(0, "A");
    AddPeriod(0, "P1", "1");
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.PutImportedStartDate(XDate(Day(2024, 9, 2)));
        c.PutImportedEndDate(XDate(Day(2024, 9, 3)));
    });
    AddCalDate(0, Day(2024, 9, 1), 1.0f);
    AddCalDate(0, Day(2024, 9, 2), 1.0f);
    AddCalDate(0, Day(2024, 9, 4), 1.0f);
    uint32_t const term = AddTerm(0, "S1");
    Run();
    EXPECT_TRUE(log.Has("7 CalDate 2024/09/01 is before DEFAULT CALENDAR start date 2024/09/02"));
    EXPECT_TRUE(log.Has("7 CalDate 2024/09/04 is after DEFAULT CALENDAR end date 2024/09/03"));
    EXPECT_TRUE(log.Has("4 Term S1 in DEFAULT CALENDAR does not have a date range defined."));
    EXPECT_TRUE(log.Has("4 Date/Time Calendar could not be built: Terms for DEFAULT CALENDAR do not have date ranges "
                        "defined."));
    EXPECT_FALSE(Calendar()->GetHasDateTimeSchedule());
    (void)term;
}

// A rotation length and a slot count are not enough to make tumbles: with no periods to deal out,
// the date keeps none and the tumble table stays empty.
TEST_F(QVLDBRotDaysTest, PeriodRotationWithoutPeriodsLeavesTheTumbles)
{
    AddRotDay(0, "A");
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.PutPeriodRotation(2);
        c.PutImportedTimeSlotCount(3);
    });
    uint32_t const date = AddCalDate(0, Day(2024, 9, 2), 1.0f);
    Run();
    EXPECT_EQ(kNone, CalDate(date)->GetTumbleIdx());
    EXPECT_EQ(0u, db->m_TUMB->GetCountEvenClosed());
}
