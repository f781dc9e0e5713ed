/*
 * Partial meetings go into IMP_MEET, the builder runs, and the visible SECT_MEET rows are compared
 * with the expected ones, in a table of cases and across repeated runs. A second fixture sets up
 * two calendars and calls the calendar check directly after a run, looking at its result, flags
 * and log lines. Meetings are written as term, day, period, room.
 */
#include "qvldboptimtablebuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvldbphasetestsupport.h"

namespace {

using QVLDBOptimTableBuilderMeetingsTest = QVLDBPhaseTest;
// Marks an unset field of a meeting.
constexpr uint32_t N = 0xFFFFFFFF;

} // namespace

// Two sections take part in each case, so a mix-up of owners shows up as well as a wrong
// combination.
TEST_F(QVLDBOptimTableBuilderMeetingsTest, PartialMeetingsCombineIntoCompleteOnes)
{
    struct Case {
        char const* name;
        std::vector<Meet> imported;
        std::vector<Meet> expected; // in OTDP order
    };
    // In "terms with a combined meeting", term 1 and its room 8 replace the combined 5 and 2,
    // while day 6 and period 7 are kept. In "periods with a combined meeting" the period has no
    // room, so the combined meeting's 2 is used.
    std::vector<Case> const cases = {
        {"nothing imported", {}, {{N, N, N, N}}},
        {"terms times periods",
         {{1, N, N, N}, {2, N, N, N}, {N, N, 3, N}, {N, N, 4, N}},
         {{1, N, 3, N}, {1, N, 4, N}, {2, N, 3, N}, {2, N, 4, N}}},
        {"days and periods leave the combined meeting out",
         {{N, 8, N, N}, {N, N, 9, N}, {5, 6, 7, N}},
         {{N, 8, 9, N}}},
        {"the room of a later group fills in", {{1, N, N, N}, {N, N, 3, 9}}, {{1, N, 3, 9}}},
        {"a room-only meeting gives its room", {{N, N, N, 4}, {N, N, 3, N}}, {{N, N, 3, 4}}},
        {"one room-only meeting alone", {{N, N, N, 4}}, {{N, N, N, 4}}},
        {"two room-only meetings alone give none", {{N, N, N, 4}, {N, N, N, 5}}, {}},
        {"periods with a combined meeting", {{N, N, 3, N}, {5, 6, 7, 2}}, {{5, 6, 3, 2}}},
        {"terms with a combined meeting", {{1, N, N, 8}, {5, 6, 7, 2}}, {{1, 6, 7, 8}}},
        {"combined meetings alone stand as imported", {{5, 6, 7, 2}, {5, N, 7, N}}, {{5, 6, 7, 2}, {5, N, 7, N}}},
    };
    for (Case const& c : cases) {
        // Every case needs empty tables: leftover sections and meetings would otherwise add to its
        // result.
        Fresh();
        uint32_t const other = AddSection("OTHER");
        uint32_t const section = AddSection("K");
        // A hidden imported meeting is not read; another section's stays its own.
        AddMeeting(db->m_IMP_MEET, other, {7, N, N, N});
        // A complete meeting, so reading it by mistake would show. "Nothing imported", for one,
        // would give {9, 9, 9, 9} and not the blank meeting.
        uint32_t const hidden = AddMeeting(db->m_IMP_MEET, section, {9, 9, 9, 9});
        Edit<QVDBMeeting>(db->m_IMP_MEET, hidden, [](QVDBMeeting& m) { m.ClearVisible(); });
        for (Meet const& m : c.imported)
            AddMeeting(db->m_IMP_MEET, section, m);
        Run();
        EXPECT_EQ(c.expected, VisibleMeetings(db->m_SECT_MEET, section)) << c.name;
        // A single term is a product of one factor and comes out unchanged.
        EXPECT_EQ((std::vector<Meet>{{7, N, N, N}}), VisibleMeetings(db->m_SECT_MEET, other)) << c.name;
    }
}

// Three runs over the same database: both meetings are made, then neither, then only B's again.
TEST_F(QVLDBOptimTableBuilderMeetingsTest, MeetingsNoLongerMadeAndThoseOfHiddenSectionsEndHidden)
{
    uint32_t const a = AddSection("A");
    uint32_t const b = AddSection("B");
    uint32_t const ma = AddMeeting(db->m_IMP_MEET, a, {1, N, 3, N});
    AddMeeting(db->m_IMP_MEET, b, {2, N, 3, N});
    Run();
    EXPECT_EQ((std::vector<Meet>{{1, N, 3, N}}), VisibleMeetings(db->m_SECT_MEET, a));
    // Hidden records are counted too, so this number tells later whether a run added a record or
    // took an old one again.
    EXPECT_EQ(2u, db->m_SECT_MEET->GetCountEvenClosed());

    // A now has two room-only meetings and nothing else; B is hidden.
    Edit<QVDBMeeting>(db->m_IMP_MEET, ma, [](QVDBMeeting& m) {
        // Clearing term and period turns the imported meeting into a room-only one. With the
        // second one added below, the section has nothing to combine.
        m.PutTermIdx(N);
        m.PutPeriodIdx(N);
        m.PutRoomIdx(4);
    });
    AddMeeting(db->m_IMP_MEET, a, {N, N, N, 5});
    EditSection(b, [](QVDBSection& s) { s.ClearVisible(); });
    Run();
    // The record from the first run is still in the table but was not stored again, so it is no
    // longer visible.
    EXPECT_TRUE(VisibleMeetings(db->m_SECT_MEET, a).empty());
    EXPECT_TRUE(VisibleMeetings(db->m_SECT_MEET, b).empty());

    // Run again with the section shown: the stored meeting is taken again.
    EditSection(b, [](QVDBSection& s) { s.SetVisible(); });
    Run();
    EXPECT_EQ((std::vector<Meet>{{2, N, 3, N}}), VisibleMeetings(db->m_SECT_MEET, b));
    // Still two: B's meeting came back in its old record, and A's hidden one was not removed.
    EXPECT_EQ(2u, db->m_SECT_MEET->GetCountEvenClosed());
}

namespace {

// Calendars X and Y with a term, a day and a period each, built by a run.
class QVLDBSectionCalendarTest : public QVLDBPhaseTest {
protected:
    // The base set-up comes first because the Add helpers need its database. T1 is stored before
    // T2, which gives it the lower index; the conflict test relies on that order.
    void SetUp() override
    {
        QVLDBPhaseTest::SetUp();
        x = AddCalendar("X");
        y = AddCalendar("Y");
        xTerm = AddTerm(x, "T1", Day(2024, 9, 1), Day(2025, 6, 1));
        yTerm = AddTerm(y, "T2", Day(2024, 9, 1), Day(2025, 6, 1));
        xDay = AddRotDay(x, "A");
        xPeriod = AddPeriod(x, "P1", "1");
        yPeriod = AddPeriod(y, "P2", "2");
    }

    // Runs the builder, then resolves the section against its calendar with
    // the run's cached sets (the check opens SECT_MEET).
    bool Resolve(uint32_t section, uint32_t& calendarIdx, bool flags[3], std::unique_ptr<QVDBSection>& record)
    {
        // The run's section schedules settle the calendar as well: the
        // check starts again from the section's calendar before the run.
        uint32_t const before = Section(section)->GetCalendarIdx();
        // Builds the calendars' lists and SECT_MEET, which the check reads.
        Run();
        // Drops the lines of the run, so a test sees only what the direct check logs.
        log.lines.clear();
        // The check looks up terms, days and periods in these sets, so they must be loaded before
        // it and freed afterwards.
        builder->LoadCachedRecordSets();
        record = Section(section);
        // Undoes, in this copy only, a calendar change made by the run. Otherwise the section
        // would already be on its final calendar and the move could not be observed.
        record->PutCalendarIdx(before);
        calendarIdx = before;
        std::unique_ptr<QVDBCalendar> calendar = Calendar(calendarIdx);
        bool const ok = builder->ResolveSectionMeetingSchedParams(record.get(), calendar, calendarIdx, flags[0],
                                                                  flags[1], flags[2]);
        if (ok) {
            // A successful check must leave the calendar object and the index naming the same
            // calendar.
            EXPECT_EQ(calendarIdx, calendar->GetRecordIdx());
        }
        // The check leaves the table open, and the next run needs it closed.
        db->m_SECT_MEET->Close();
        builder->FreeCachedRecordSets();
        return ok;
    }

    uint32_t x = 0, y = 0, xTerm = 0, yTerm = 0, xDay = 0, xPeriod = 0, yPeriod = 0;
};

} // namespace

// T1 is not in the default calendar, so X becomes the candidate; day A and period P1 then match X
// on the second attempt. The first attempt logs nothing, which leaves the single line about the
// change.
TEST_F(QVLDBSectionCalendarTest, ADefaultCalendarSectionMovesToTheCalendarItsMeetingsUse)
{
    uint32_t const k = AddSection("K");
    AddMeeting(db->m_IMP_MEET, k, {xTerm, xDay, xPeriod, N});
    uint32_t calendarIdx = 0;
    bool flags[3];
    std::unique_ptr<QVDBSection> section;
    ASSERT_TRUE(Resolve(k, calendarIdx, flags, section));
    EXPECT_EQ(x, calendarIdx);
    EXPECT_EQ(x, section->GetCalendarIdx());
    EXPECT_FALSE(flags[0]);
    EXPECT_FALSE(flags[1]);
    EXPECT_FALSE(flags[2]);
    EXPECT_EQ((std::vector<std::string>{"4 Section K changed DEFAULT CALENDAR to Calendar X"}), log.lines);
}

// Against the default calendar T1 proposes X without a message. The second attempt accepts T1 and
// fails on T2, giving one error for the parameter and one for the section.
TEST_F(QVLDBSectionCalendarTest, MeetingsOfTwoCalendarsConflict)
{
    uint32_t const k = AddSection("K");
    // OTDP order: T1 of X is met before T2 of Y.
    AddMeeting(db->m_IMP_MEET, k, {xTerm, N, N, N});
    AddMeeting(db->m_IMP_MEET, k, {yTerm, N, N, N});
    uint32_t calendarIdx = 0;
    bool flags[3];
    std::unique_ptr<QVDBSection> section;
    EXPECT_FALSE(Resolve(k, calendarIdx, flags, section));
    EXPECT_EQ((std::vector<std::string>{
                  "8 In Section K, Term T2's Non-Default Calendar Y does not match a previous meeting's "
                  "Non-Default Calendar X",
                  "8 Section K with DEFAULT CALENDAR had a conflict with Calendar X"}),
              log.lines);
    // The section's calendar is changed only on success, so it is still the default.
    EXPECT_EQ(0u, section->GetCalendarIdx());

    // A section on Y itself meeting in X's period: its own calendar is named.
    uint32_t const j = AddSection("J", y);
    // T2 belongs to Y and passes, then P1 fails. The section is not on the default calendar, so
    // there is no second attempt and the closing line names Y twice.
    AddMeeting(db->m_IMP_MEET, j, {yTerm, N, xPeriod, N});
    EXPECT_FALSE(Resolve(j, calendarIdx, flags, section));
    EXPECT_EQ((std::vector<std::string>{
                  "8 In Section J, Period P1's Non-Default Calendar X does not match a previous meeting's "
                  "Non-Default Calendar Y",
                  "8 Section J with Calendar Y had a conflict with Calendar Y"}),
              log.lines);
}

TEST_F(QVLDBSectionCalendarTest, FlagsDescribeTheMeetings)
{
    uint32_t const after = AddSection("AFTER");
    // Period 0 is the after period: present, yet not a schedule parameter, so any calendar will do
    // and nothing is logged.
    AddMeeting(db->m_IMP_MEET, after, {N, N, 0, N});
    uint32_t calendarIdx = 0;
    bool flags[3];
    std::unique_ptr<QVDBSection> section;
    ASSERT_TRUE(Resolve(after, calendarIdx, flags, section));
    EXPECT_FALSE(flags[0]); // no period
    EXPECT_TRUE(flags[1]);  // after period
    EXPECT_TRUE(flags[2]);  // no parameters
    EXPECT_EQ(0u, calendarIdx);
    EXPECT_TRUE(log.lines.empty());

    // A period index past PERD warns through the set and counts as none.
    uint32_t const stray = AddSection("STRAY");
    // With no period record behind it, index 77 sets the same flag as a missing period, and the
    // check still succeeds.
    AddMeeting(db->m_IMP_MEET, stray, {N, N, 77, N});
    ASSERT_TRUE(Resolve(stray, calendarIdx, flags, section));
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
    EXPECT_TRUE(flags[2]);
    EXPECT_EQ(1u, Count(7, "Tried to get Period index 77 that was beyond max"));
}
