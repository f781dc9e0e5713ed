/*
 * Runs the table builder on small hand-made calendars and checks the calendar, date records and
 * log lines that come out. A test adds records, calls Run, then reads the result back through
 * Calendar and CalDate, so edits must come before the run that is to see them. Fresh separates
 * independent cases in one test, while a second Run without it shows what happens to data already
 * stored. Three tests also call a builder method directly, and two of those need a first Run
 * before the builder can be used. Expected log lines begin with their level, 7 or 8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvldbbuildertestsupport.h"

namespace {

using QVLDBCalendarModelTest = QVLDBBuilderTest;

} // namespace

// The two dates are the ends of the range and the builder fills the gap: 366 days of 2024 plus 365
// of 2025 make 731. Passing 500 draws a warning but does not stop the range from being used.
TEST_F(QVLDBCalendarModelTest, RangeFromTheCalendarDatesWarnsAboveFiveHundredDaysAndFillsEveryDay)
{
    AddCalDate(0, Day(2024, 1, 1), 1.0f);
    AddCalDate(0, Day(2025, 12, 31), 1.0f);
    Run();
    auto calendar = Calendar();
    EXPECT_EQ(Day(2024, 1, 1), calendar->GetUInt32(QVDBCalendar::kCalStartDate));
    EXPECT_EQ(Day(2025, 12, 31), calendar->GetUInt32(QVDBCalendar::kCalEndDate));
    EXPECT_TRUE(
        log.Has("7 Date range for DEFAULT CALENDAR of 731 calculated from Calendar Dates exceeds maximum of 500"));
    QVDBCalDateArray const& dates = calendar->GetCalDates();
    ASSERT_EQ(731u, dates.Count());
    EXPECT_EQ(731u, db->m_CDAT->GetCountEvenClosed());
    // Entry i must name the record of the i-th day, which proves that the list is in date order
    // without gaps or duplicates.
    for (uint32_t i = 0; i < dates.Count(); ++i)
        ASSERT_EQ(Day(2024, 1, 1) + i, CalDate(dates.Get(i)[0])->GetUInt32(QVDBCalDate::kDate));

    // The next run finds the range stored and every day there: nothing new.
    log.lines.clear();
    Run();
    EXPECT_EQ(731u, db->m_CDAT->GetCountEvenClosed());
    EXPECT_EQ(731u, Calendar()->GetCalDates().Count());
}

TEST_F(QVLDBCalendarModelTest, CreatedDatesAreInSessionOnWeekdaysUnlessDatesAreDefinedExplicitly)
{
    struct Case {
        bool explicitDates;
        std::vector<uint32_t> values;
    } const cases[] = {{false, {100, 100, 100, 100, 100, 0, 0}}, {true, {0, 0, 0, 0, 0, 0, 0}}};
    // Each case starts from an empty database, since dates made by the first case would already
    // exist for the second.
    for (Case const& c : cases) {
        Fresh();
        // Monday 2024/09/02 to Sunday 2024/09/08, nothing imported.
        EditCalendar(0, [&](QVDBCalendar& calendar) {
            calendar.PutUInt32(QVDBCalendar::kCalStartDate, Day(2024, 9, 2));
            calendar.PutUInt32(QVDBCalendar::kCalEndDate, Day(2024, 9, 8));
            if (c.explicitDates)
                calendar.SetDatesDefinedExplicitly();
        });
        Run();
        auto calendar = Calendar();
        QVDBCalDateArray const& dates = calendar->GetCalDates();
        std::vector<uint32_t> values;
        for (uint32_t i = 0; i < dates.Count(); ++i) {
            // Element 0 of an entry is the index of its date record and element 3 a copy of that
            // record's attendance value, so the list and the table are checked against each other.
            values.push_back(dates.Get(i)[3]);
            EXPECT_EQ(dates.Get(i)[3], CalDate(dates.Get(i)[0])->GetUInt32(QVDBCalDate::kDailyAttValue));
        }
        EXPECT_EQ(c.values, values) << c.explicitDates;
    }
}

TEST_F(QVLDBCalendarModelTest, CandidatesCompeteByLengthTheEarliestWinningTies)
{
    // Stored range and dates both 200 days: the stored range stands.
    EditCalendar(0, [&](QVDBCalendar& calendar) {
        // Ranges include both ends, so an end of start + 199 gives 200 days. With equal lengths
        // the expected start is 2024/01/01 and not 2024/03/01.
        calendar.PutUInt32(QVDBCalendar::kCalStartDate, Day(2024, 1, 1));
        calendar.PutUInt32(QVDBCalendar::kCalEndDate, Day(2024, 1, 1) + 199);
    });
    AddCalDate(0, Day(2024, 3, 1), 1.0f);
    AddCalDate(0, Day(2024, 3, 1) + 199, 1.0f);
    Run();
    EXPECT_EQ(Day(2024, 1, 1), Calendar()->GetUInt32(QVDBCalendar::kCalStartDate));

    // An imported range is taken as it is, and its new dates are not in session.
    Fresh();
    // These dates span 366 days against the two of the imported range, so length alone would pick
    // them; the imported range must win without competing.
    AddCalDate(0, Day(2024, 1, 1), 1.0f);
    AddCalDate(0, Day(2024, 12, 31), 1.0f);
    EditCalendar(0, [&](QVDBCalendar& calendar) {
        calendar.PutImportedStartDate(XDate(Day(2024, 9, 2)));
        calendar.PutImportedEndDate(XDate(Day(2024, 9, 3)));
    });
    Run();
    auto calendar = Calendar();
    EXPECT_EQ(Day(2024, 9, 2), calendar->GetUInt32(QVDBCalendar::kCalStartDate));
    ASSERT_EQ(2u, calendar->GetCalDates().Count());
    // 2024/09/02 is a Monday, which would get 100 if the range had been stored rather than
    // imported.
    EXPECT_EQ(0u, calendar->GetCalDates().Get(0)[3]);
    EXPECT_EQ(0u, Count(7, "Date range"));

    // A stored range of one day.
    Fresh();
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.PutUInt32(QVDBCalendar::kCalStartDate, Day(2024, 9, 2));
        // Start equal to end is a valid range and yields one date, not zero.
        c.PutUInt32(QVDBCalendar::kCalEndDate, Day(2024, 9, 2));
    });
    Run();
    EXPECT_EQ(1u, Calendar()->GetCalDates().Count());
}

TEST_F(QVLDBCalendarModelTest, ARangeOverTenYearsIsNotUsed)
{
    // Dates 2024/01/01 and 2040/01/01 only: no range, no date made.
    AddCalDate(0, Day(2024, 1, 1), 1.0f);
    AddCalDate(0, Day(2040, 1, 1), 1.0f);
    Run();
    // Sixteen years with four leap days are 5844 days, and counting both ends makes 5845, well
    // over 3660.
    uint32_t const span = Day(2040, 1, 1) - Day(2024, 1, 1) + 1;
    EXPECT_TRUE(log.Has("8 Date range for DEFAULT CALENDAR of " + std::to_string(span) +
                        " calculated from Calendar Dates exceeds the limit of 3660 and is not used"));
    // The refusal at level 8 takes the place of the 500-day warning; a range is not reported
    // twice.
    EXPECT_EQ(0u, Count(7, "Date range"));
    auto calendar = Calendar();
    EXPECT_EQ(kNone, calendar->GetUInt32(QVDBCalendar::kCalStartDate));
    EXPECT_EQ(0u, calendar->GetCalDates().Count());
    // The two dates given by hand stay in the table although the calendar lists none.
    EXPECT_EQ(2u, db->m_CDAT->GetCountEvenClosed());

    // A stored range over the limit is dropped as well; the same for an
    // imported one, which then leaves the choice to the candidates.
    Fresh();
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.PutUInt32(QVDBCalendar::kCalStartDate, Day(2024, 1, 1));
        c.PutUInt32(QVDBCalendar::kCalEndDate, Day(2099, 1, 1));
        c.PutImportedStartDate(XDate(Day(2024, 1, 1)));
        c.PutImportedEndDate(XDate(Day(2099, 1, 1)));
    });
    // With both longer ranges refused, this single date is the one candidate left and gives a
    // range of one day. Its record already exists, so the table still holds one row afterwards.
    AddCalDate(0, Day(2024, 9, 2), 1.0f);
    Run();
    EXPECT_EQ(1u, Count(8, "calculated from Imported Start and End Dates exceeds the limit of 3660"));
    EXPECT_EQ(1u, Count(8, "calculated from Calendar Start and End Dates exceeds the limit of 3660"));
    EXPECT_EQ(Day(2024, 9, 2), Calendar()->GetUInt32(QVDBCalendar::kCalStartDate));
    EXPECT_EQ(1u, db->m_CDAT->GetCountEvenClosed());

    // Exactly ten years is a range (with the 500-day warning).
    Fresh();
    AddCalDate(0, Day(2024, 1, 1), 1.0f);
    // 3659 days after the first, counting both ends, is exactly 3660: the limit itself is still
    // accepted.
    AddCalDate(0, Day(2024, 1, 1) + 3659, 1.0f);
    Run();
    EXPECT_EQ(3660u, Calendar()->GetCalDates().Count());
    EXPECT_EQ(1u, Count(7, "of 3660 calculated from Calendar Dates exceeds maximum of 500"));
}

TEST_F(QVLDBCalendarModelTest, TimeSlotCountFromTheImportTheTumblesOrThePeriodsAtMost254)
{
    // A weekend: no in-session date, so no tumble is made for the dates.
    auto range = [&](uint32_t importedSlots) {
        EditCalendar(0, [&](QVDBCalendar& c) {
            c.PutUInt32(QVDBCalendar::kCalStartDate, Day(2024, 9, 7));
            c.PutUInt32(QVDBCalendar::kCalEndDate, Day(2024, 9, 8));
            c.PutImportedTimeSlotCount(importedSlots);
        });
    };
    std::vector<uint32_t> periods;
    for (int i = 1; i <= 9; ++i)
        periods.push_back(AddPeriod(0, ("P" + std::to_string(i)).c_str(), std::to_string(i).c_str()));

    // Nine periods exist, yet 8 is expected: an imported count goes before the number of periods.
    range(8);
    Run();
    EXPECT_EQ(8u, Calendar()->GetTimeSlotCount());

    // A tumble of nine periods on one date raises it.
    uint32_t const tumble = AddTumble("T9", {periods[0], periods[1], periods[2], periods[3], periods[4], periods[5],
                                             periods[6], periods[7], periods[8]});
    // No date was added by hand, so the record edited here is one that the run above made for the
    // stored range.
    EditDate(0, Day(2024, 9, 7), [&](QVDBCalDate& d) { d.PutTumbleIdx(tumble); });
    Run();
    EXPECT_EQ(9u, Calendar()->GetTimeSlotCount());

    // Neither: the number of periods.
    Fresh();
    for (int i = 1; i <= 4; ++i)
        AddPeriod(0, ("P" + std::to_string(i)).c_str(), std::to_string(i).c_str());
    // Without an imported count or a tumble, the four periods decide.
    range(kNone);
    Run();
    EXPECT_EQ(4u, Calendar()->GetTimeSlotCount());

    // A count the byte of a student schedule cannot hold is cut.
    range(100000);
    // Drops the lines of earlier runs so that the two messages below can come from this run alone.
    log.lines.clear();
    Run();
    EXPECT_EQ(254u, Calendar()->GetTimeSlotCount());
    EXPECT_TRUE(log.Has("7 DEFAULT CALENDAR time slot count: 100000 exceeds the limit of 254"));
    // The cut value is checked again against the expected 14, so one oversized count leads to two
    // messages.
    EXPECT_TRUE(log.Has("7 DEFAULT CALENDAR time slot count: 254 is greater than expected: 14"));
}

TEST_F(QVLDBCalendarModelTest, SizeWarningsOnlyAboveTheirLimits)
{
    uint32_t const hs = AddCalendar("HS");
    Run(); // gives the builder its database and log
    log.lines.clear();
    // 21 terms with the default limit are silent, 22 are not; the same
    // for the limit a pragma set.
    for (uint32_t n : {21u, 22u}) {
        EditCalendar(hs, [&](QVDBCalendar& c) {
            // Emptying the list first keeps the second round at 22 entries; without it there would
            // be 21 + 22 = 43.
            c.GetTerms().RemoveAll();
            for (uint32_t i = 0; i < n; ++i)
                c.GetTerms().Add(i, kNone, kNone);
        });
        // The check is called directly, so the made-up term indexes are counted as they stand and
        // no run rebuilds the list.
        builder->SanityCheckCalendarParams(Calendar(hs).get());
    }
    // The log is not cleared between the rounds, so a single line proves that 21 terms were
    // silent.
    EXPECT_EQ(std::vector<std::string>{"7 Calendar HS term count: 22 is greater than expected: 21"}, log.lines);

    log.lines.clear();
    // Lowers three limits to 1 so that two entries each exceed them. The slot limit is left at its
    // 14, which is why 15 is stored below.
    builder->PutMaxExpectedBins(1);
    builder->PutMaxExpectedPeriods(1);
    builder->PutMaxExpectedDays(1);
    EditCalendar(0, [&](QVDBCalendar& c) {
        for (uint32_t i = 0; i < 2; ++i) {
            c.GetBins().Add(i);
            c.GetPeriods().Add(i);
            c.GetRotDays().Add(i);
        }
        c.PutTimeSlotCount(15);
    });
    builder->SanityCheckCalendarParams(Calendar(0).get());
    // Comparing the whole log also fixes the order of the messages: days, periods, slots, bins.
    EXPECT_EQ((std::vector<std::string>{"7 DEFAULT CALENDAR day count: 2 is greater than expected: 1",
                                        "7 DEFAULT CALENDAR period count: 2 is greater than expected: 1",
                                        "7 DEFAULT CALENDAR time slot count: 15 is greater than expected: 14",
                                        "7 DEFAULT CALENDAR bin count: 2 is greater than expected: 1"}),
              log.lines);
}

TEST_F(QVLDBCalendarModelTest, PeriodsMatchTimeSlotsWhenEveryTumbleFollowsThePeriods)
{
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    uint32_t const p2 = AddPeriod(0, "P2", "2");
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.PutUInt32(QVDBCalendar::kCalStartDate, Day(2024, 9, 2));
        c.PutUInt32(QVDBCalendar::kCalEndDate, Day(2024, 9, 4));
    });
    Run();
    // Before any tumble is assigned by hand, periods and slots count as matching.
    EXPECT_TRUE(Calendar()->GetPeriodsMatchTimeSlots());
    EXPECT_EQ((std::vector<uint32_t>{p1, p2}), List(Calendar()->GetPeriods()));

    uint32_t const same = AddTumble("SAME", {p1, p2});
    uint32_t const swapped = AddTumble("SWAP", {p2, p1});
    // This tumble has the same order as the period list, slot 1 holding P1 and slot 2 P2, so the
    // flag stays set.
    EditDate(0, Day(2024, 9, 2), [&](QVDBCalDate& d) { d.PutTumbleIdx(same); });
    Run();
    EXPECT_TRUE(Calendar()->GetPeriodsMatchTimeSlots());

    // One date with P2 before P1 is enough to clear the flag for the whole calendar, even though
    // the day before still follows the periods.
    EditDate(0, Day(2024, 9, 3), [&](QVDBCalDate& d) { d.PutTumbleIdx(swapped); });
    Run();
    EXPECT_FALSE(Calendar()->GetPeriodsMatchTimeSlots());
}

TEST_F(QVLDBCalendarModelTest, TermEntriesAreClampedToTheRange)
{
    Run(); // gives the builder its database and log
    // Terms listed by hand (the tree would list them the same way).
    uint32_t const early = AddTerm(0, "EARLY", Day(2024, 8, 15), Day(2024, 12, 20));
    uint32_t const reversed = AddTerm(0, "BACK", Day(2024, 11, 1), Day(2024, 10, 1));
    EditCalendar(0, [&](QVDBCalendar& c) {
        c.PutUInt32(QVDBCalendar::kCalStartDate, Day(2024, 8, 20));
        c.PutUInt32(QVDBCalendar::kCalEndDate, Day(2025, 6, 10));
        c.GetTerms().Add(early, kNone, kNone);
        c.GetTerms().Add(reversed, kNone, kNone);
    });
    auto calendar = Calendar();
    // The call below happens outside a run, so the test opens the tables itself, the date table
    // for writing.
    db->m_TERM->OpenRead();
    db->m_CDAT->OpenReadWrite();
    db->m_TUMB->OpenRead();
    builder->RecalcCalendarDateTimeRange(calendar.get());
    db->CloseAllTables();
    // Read from the object that was passed in, not from a freshly loaded calendar.
    QVDBCalendarTermArray const& terms = calendar->GetTerms();
    ASSERT_EQ(2u, terms.Count());
    // EARLY begins on 08/15, before the range, and is moved to 08/20; its end on 12/20 lies inside
    // and is kept.
    EXPECT_EQ(Day(2024, 8, 20), terms.Get(0)[1]);
    EXPECT_EQ(Day(2024, 12, 20), terms.Get(0)[2]);
    EXPECT_EQ(kNone, terms.Get(0)[3]);
    // The reversed term keeps its start and is reported, not removed from the list.
    EXPECT_EQ(Day(2024, 11, 1), terms.Get(1)[1]);
    EXPECT_TRUE(log.Has("7 Term BACK in calendar DEFAULT CALENDAR has an end date 2024/10/01 less than the start "
                        "date 2024/11/01"));
}

TEST_F(QVLDBCalendarModelTest, ACalendarWithoutTimeFramesOrPeriodsListsTheDefaultCalendars)
{
    uint32_t const hs = AddCalendar("HS");
    // Stores a time frame whose key and code are the same text, and returns its record index.
    auto timeFrame = [&](uint32_t calendar, char const* key) {
        auto* tf = new QVDBTimeFrame(db.get());
        tf->PutOwnerIdx(calendar);
        tf->PutAdminKey(key);
        tf->PutCode(key);
        return Store(db->m_TIMF, tf);
    };
    // PM is created before AM, and P2 before P1 below, so the expected lists can't come from
    // record order.
    uint32_t const pm = timeFrame(0, "PM");
    uint32_t const am = timeFrame(0, "AM");
    uint32_t const p2 = AddPeriod(0, "P2", "2");
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    Run();
    EXPECT_EQ((std::vector<uint32_t>{am, pm}), List(Calendar(hs)->GetTimeFrames()));
    EXPECT_EQ((std::vector<uint32_t>{p1, p2}), List(Calendar(hs)->GetPeriods()));
    EXPECT_EQ((std::vector<uint32_t>{am, pm}), List(Calendar(0)->GetTimeFrames()));

    // The importer's own recalculation, with its tables open, lists a new
    // period of the default calendar for both.
    uint32_t const p0 = AddPeriod(0, "P0", "0");
    // The casts give the list one element type; the tables themselves are of different classes.
    for (XDBTable* table : {static_cast<XDBTable*>(db->m_CALE), static_cast<XDBTable*>(db->m_PERD),
                            static_cast<XDBTable*>(db->m_TIMF)})
        table->OpenReadWrite();
    builder->RecalcPeriodsAndTimeFrames(db.get());
    db->CloseAllTables();
    EXPECT_EQ((std::vector<uint32_t>{p0, p1, p2}), List(Calendar(hs)->GetPeriods()));
    EXPECT_EQ((std::vector<uint32_t>{p0, p1, p2}), List(Calendar(0)->GetPeriods()));
}
