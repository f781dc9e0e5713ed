/*
 * Checks calendar records and their calendar dates, first in memory and then through tables kept
 * in a scratch database. The in-memory tests fix the raw stored words, such as inverted flags and
 * hundredths, because those words are what gets written. The table tests follow one path: open the
 * table, fill a record, put it, read a separate copy by record number or key, and compare. Lookups
 * by key hand back a record that the caller owns and that joins the table only once it is put.
 */
#include "qvdbcalendar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvdbcaldate.h"
#include "qvdbtestsupport.h"

namespace {

// GoogleTest builds a new fixture for each test, so record numbers start again at 0 and the tests
// can name them outright. The tables are created here but not opened; a test that stores anything
// opens its table first.
class QVDBCalendarTest : public ::testing::Test {
protected:
    // Declared before the database because m_Folder.Spec() feeds its initializer. Members are
    // destroyed in reverse order, so the database also goes before the folder it was given.
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
    QVDBCalendarTable* m_Calendars = m_Database.Own(new QVDBCalendarTable(&m_Database, "CALE"));
    QVDBCalDateTable* m_Dates = m_Database.Own(new QVDBCalDateTable(&m_Database, "CDAT"));
};

// The range counts both end days: 140000 to 140009 gives 140009 - 140000 + 1 = 10, and a single
// day gives 1. A missing start or end gives 0.
TEST(QVDBCalendarRulesTest, DateRange)
{
    struct Case {
        uint32_t start, end, days;
    } const cases[] = {
        {QVDB_NONE, 140000, 0}, {140000, QVDB_NONE, 0}, {QVDB_NONE, QVDB_NONE, 0},
        {140000, 140000, 1},    {140000, 140009, 10},
        {140009, 140000, 0}, // an end before the start is no range, not 2^32 - 8 days
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.days, QVDBCalendar::DateRange(c.start, c.end)) << c.start << ".." << c.end;
}

// Pins the state of a calendar nobody has filled in. It already counts as modified.
TEST_F(QVDBCalendarTest, BlankCalendar)
{
    QVDBCalendar cal(&m_Database);
    // 52 bytes are 13 words of four bytes, which is why the loop below stops before word 13.
    EXPECT_EQ(52u, cal.GetFixedSize());
    EXPECT_TRUE(cal.IsModified());
    // The time slot count is a real number and starts at 0, while the other words checked start
    // with all bits set. An all-ones flag word reads as every flag false, since flags are stored
    // inverted.
    for (uint32_t word = 1; word < 13; ++word)
        EXPECT_EQ(word == QVDBCalendar::kTimeSlotCount ? 0u : 0xFFFFFFFFu, cal.GetUInt32(word)) << word;
    EXPECT_FALSE(cal.GetHasDateTimeAtt());
    EXPECT_FALSE(cal.GetHasTimeFrameAtt());
    EXPECT_FALSE(cal.GetHasDateTimeSchedule());
    EXPECT_FALSE(cal.GetPeriodsMatchTimeSlots());
    EXPECT_FALSE(cal.GetDatesDefinedExplicitly());
    EXPECT_EQ(0u, cal.GetDateRange());
    // An empty rotation day list still counts as one leaf day, not zero. Once days are added the
    // count is the list's own, so two entries give 2.
    EXPECT_EQ(1u, cal.GetLeafRotDayCount());
    cal.GetRotDays().Add(4);
    cal.GetRotDays().Add(5);
    EXPECT_EQ(2u, cal.GetLeafRotDayCount());
}

TEST_F(QVDBCalendarTest, FlagsAreStoredInvertedAndMarkOnlyOnChange)
{
    QVDBCalendar cal(&m_Database);
    // A new record starts out modified, so the mark has to be cleared before the setter's own
    // effect can be seen.
    cal.ClearModified();
    cal.SetHasDateTimeSchedule();
    EXPECT_TRUE(cal.IsModified());
    EXPECT_EQ(0xFFFFFFFBu, cal.GetUInt32(QVDBCalendar::kCalendarFlags)); // bit 2 clear
    cal.ClearModified();
    // Setting a flag that is already set leaves the word as it was and must not mark the record
    // modified.
    cal.SetHasDateTimeSchedule();
    EXPECT_FALSE(cal.IsModified());
    cal.PutPeriodsMatchTimeSlots(true);
    cal.SetDatesDefinedExplicitly();
    // The low byte E3 is 1110 0011: bits 2, 3 and 4 are clear, so three flags are now true.
    // Clearing the schedule flag afterwards sets its bit again and must leave the neighbouring
    // flags alone.
    EXPECT_EQ(0xFFFFFFE3u, cal.GetUInt32(QVDBCalendar::kCalendarFlags));
    cal.ClearHasDateTimeSchedule();
    EXPECT_FALSE(cal.GetHasDateTimeSchedule());
    EXPECT_TRUE(cal.GetPeriodsMatchTimeSlots());
}

// Sends the dates, the word pair for start and end, and several lists through the table, then
// compares the copy read back with the original.
TEST_F(QVDBCalendarTest, BlocksSurviveStorageAndTermsEndInNone)
{
    m_Calendars->OpenReadWrite();
    QVDBCalendar cal(&m_Database);
    cal.PutCalStartDate(XDate(140000));
    cal.PutCalEndDate(XDate(140001));
    cal.GetCalDates().Add(7, 1, 2, 100);
    cal.GetCalDates().Add(8, 1, 2, 0);
    cal.GetTerms().Add(3, 140000, 140001);
    cal.GetTerms().Add(4, 140000, 140000);
    // Put replaces the entry at position 1 instead of appending, so the count stays 2 and that
    // entry's first word becomes 5 instead of 4.
    cal.GetTerms().Put(1, 5, 140001, 140001);
    cal.GetLeafTerms().Add(5);
    cal.GetPeriods().Add(9);
    m_Calendars->Put(&cal);

    std::unique_ptr<QVDBCalendar> read(m_Calendars->Get(0));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, read->CompareData(&cal));
    // 140001 - 140000 + 1 = 2, worked out from the stored start and end.
    EXPECT_EQ(2u, read->GetDateRange());
    ASSERT_EQ(2u, read->GetTerms().Count());
    // A term is added with three values but read as four words; the fourth must be all ones, for
    // replaced entries as well as added ones.
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(0xFFFFFFFFu, read->GetTerms().Get(i)[3]) << i;
    EXPECT_EQ(5u, read->GetTerms().Get(1)[0]);
    EXPECT_EQ(100u, read->GetCalDates().Get(0)[3]);
    // Only one record was put, so number 1 lies past the end and gives null.
    EXPECT_EQ(nullptr, m_Calendars->Get(1));
}

// A calendar whose ordered lists were only re-ordered is a different
// calendar: the builder's put-if-different must store it.
TEST_F(QVDBCalendarTest, ReorderedListsAreStored)
{
    // Pointers to the list getters let one test body run over all four lists.
    struct Case {
        char const* what;
        QVDBOrderedUInt32Array& (QVDBCalendar::*list)();
    } const cases[] = {
        {"Bins", &QVDBCalendar::GetBins},
        {"RotDays", &QVDBCalendar::GetRotDays},
        {"Periods", &QVDBCalendar::GetPeriods},
        {"TimeFrames", &QVDBCalendar::GetTimeFrames},
    };
    // The first change keeps the values and moves them. The second keeps the length and the
    // distinct values but alters how often each occurs, so a comparison that treated the lists as
    // sets would miss it.
    struct Change {
        std::vector<uint32_t> before, after;
    } const changes[] = {{{1, 2, 3}, {3, 1, 2}}, {{1, 1, 2}, {1, 2, 2}}};
    m_Calendars->OpenReadWrite();
    for (Case const& c : cases) {
        for (Change const& change : changes) {
            SCOPED_TRACE(c.what);
            QVDBCalendar cal(&m_Database);
            for (uint32_t v : change.before)
                ((cal).*(c.list))().Add(v);
            m_Calendars->Put(&cal);
            // Read after Put, because the record has its number only once it is stored.
            uint32_t const idx = cal.GetRecordIdx();

            std::unique_ptr<QVDBCalendar> rebuilt(m_Calendars->Get(idx));
            ((*rebuilt).*(c.list))().RemoveAll();
            for (uint32_t v : change.after)
                ((*rebuilt).*(c.list))().Add(v);
            m_Calendars->PutIfRawDifferent(rebuilt.get());

            // Reads through the table again, so the check looks at what was stored and not at the
            // rebuilt object.
            std::unique_ptr<QVDBCalendar> stored(m_Calendars->Get(idx));
            std::vector<uint32_t> values;
            for (uint32_t i = 0; i < ((*stored).*(c.list))().Count(); ++i)
                values.push_back(((*stored).*(c.list))().Get(i));
            EXPECT_EQ(change.after, values);
        }
    }
}

TEST_F(QVDBCalendarTest, FindOrNewByAdminKey)
{
    m_Calendars->OpenReadWrite();
    // Without the desktop's lookup index nothing is found.
    std::unique_ptr<QVDBCalendar> none(m_Calendars->FindByAdminKey("X"));
    EXPECT_EQ(nullptr, none);
    // The table is closed while the index is registered and then opened again with it.
    m_Calendars->Close();
    m_Calendars->RegisterIndex(QVDBCalendarTable::Idx::ADMK);
    m_Calendars->OpenReadWrite();
    // With no match, the new calendar takes the key as both its admin key and its name, and has no
    // record number until it is put.
    std::unique_ptr<QVDBCalendar> cal(m_Calendars->FindOrNewByAdminKey("Main"));
    EXPECT_EQ(XDBRecord::kNoIdx, cal->GetRecordIdx());
    EXPECT_STREQ("Main", cal->GetAdminKey());
    EXPECT_STREQ("Main", cal->GetName());
    m_Calendars->Put(cal.get());
    // The key was stored as "Main", so this also shows that the lookup ignores case.
    std::unique_ptr<QVDBCalendar> found(m_Calendars->FindByAdminKey("MAIN"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0u, found->GetRecordIdx());
}

// The value is multiplied by 100 and cut, not rounded: 0.999 becomes 99.9 and is stored as 99.
// Negative values become 0, and values too large for the word become its maximum.
TEST_F(QVDBCalendarTest, DailyAttValueIsTruncatedHundredths)
{
    struct Case {
        float value;
        uint32_t stored;
    } const cases[] = {{1.0f, 100}, {0.5f, 50}, {0.333f, 33}, {0.999f, 99}, {-2.5f, 0}, {0.0f, 0}, {1e30f, 0xFFFFFFFF}};
    for (Case const& c : cases) {
        QVDBCalDate day(&m_Database);
        day.PutDailyAttValue(c.value);
        EXPECT_EQ(c.stored, day.GetUInt32(QVDBCalDate::kDailyAttValue)) << c.value;
    }
    QVDBCalDate day(&m_Database);
    day.PutDailyAttValue(0.5f);
    day.ClearModified();
    // Putting an equal value must not mark the record modified, hence the cleared mark just
    // before.
    day.PutDailyAttValue(0.5f);
    EXPECT_FALSE(day.IsModified());
}

// The key is the owning calendar together with the day, so the same day under calendar 2 is a
// different record.
TEST_F(QVDBCalendarTest, DatesAreFoundByCalendarAndDay)
{
    m_Dates->OpenReadWrite();
    std::unique_ptr<QVDBCalDate> day(m_Dates->FindOrNewByOwnerDate(1, 140000));
    EXPECT_EQ(XDBRecord::kNoIdx, day->GetRecordIdx());
    EXPECT_EQ(1u, day->GetOwnerIdx());
    EXPECT_EQ(140000u, day->GetDate().Raw());
    EXPECT_EQ(0u, m_Dates->Count()); // not in the table until put
    m_Dates->Put(day.get());

    // The unique_ptr takes the returned record, so it is freed even if the lookup unexpectedly
    // finds one.
    EXPECT_EQ(nullptr, std::unique_ptr<QVDBCalDate>(m_Dates->FindByOwnerDate(2, 140000)));
    std::unique_ptr<QVDBCalDate> other(m_Dates->FindOrNewByOwnerDate(2, 140000));
    EXPECT_EQ(XDBRecord::kNoIdx, other->GetRecordIdx());
    std::unique_ptr<QVDBCalDate> found(m_Dates->FindByOwnerDate(1, 140000));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0u, found->GetRecordIdx());
}

} // namespace
