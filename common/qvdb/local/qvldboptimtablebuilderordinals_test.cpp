/*
 * Checks how a builder run orders periods, bell times, tumble slots and bins, and how the
 * resulting Ordinals and parent lists agree. Each test stores its records, calls Run, then reads
 * the records back and compares Ordinals, lists or logged text with the expected order. Records
 * have to be stored, and edited tables closed again, before Run is called, because the
 * expectations look only at what the run left in the tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvldbbuildertestsupport.h"
#include "xdbcustomfielddef.h"

namespace {

using QVLDBOrdinalsTest = QVLDBBuilderTest;

} // namespace

// The first case tells the two compares apart: as text the keys would come out as 1, 10, 2, as
// numbers they come out as 1, 2, 10.
TEST_F(QVLDBOrdinalsTest, PeriodKeysAreNumericUntilOneKeyAndCodeAreBothText)
{
    struct Case {
        std::vector<std::pair<char const*, char const*>> keyCode; // in record order
        std::vector<char const*> order;                            // by Ordinal
    } const cases[] = {
        {{{"10", "10"}, {"2", "2"}, {"1", "1"}}, {"1", "2", "10"}},
        // The codes decide first, case-sensitively: P1 < P10 < P2.
        {{{"A10", "P10"}, {"A2", "P2"}, {"A1", "P1"}}, {"A1", "A10", "A2"}},
        // A text key with a numeric code keeps the numeric compare.
        {{{"10", "10"}, {"X", "7"}, {"2", "2"}}, {"2", "X", "10"}},
    };
    // The expected orders hold only the case's own periods, so every case has to start from Fresh.
    for (Case const& c : cases) {
        Fresh();
        std::vector<uint32_t> idx;
        for (auto const& kc : c.keyCode)
            idx.push_back(AddPeriod(0, kc.first, kc.second, kNone, kNone, 1));
        Run();
        // Slots start as empty strings. If two periods shared an Ordinal, one slot would be
        // overwritten and another left empty, so the comparison below also proves that the
        // Ordinals are unique and run from 0 without a gap.
        std::vector<std::string> byOrdinal(idx.size());
        for (uint32_t i : idx) {
            auto period = Period(i);
            // The fatal assertion ends the test before an Ordinal beyond the vector could be used
            // as an index.
            ASSERT_LT(period->GetOrdinal(), idx.size());
            byOrdinal[period->GetOrdinal()] = period->GetAdminKey();
        }
        std::vector<std::string> listed;
        // The calendar's list is read separately from the Ordinals, because the run writes both
        // and they have to tell the same order.
        for (uint32_t p : List(Calendar()->GetPeriods()))
            listed.push_back(Period(p)->GetAdminKey());
        EXPECT_EQ(std::vector<std::string>(c.order.begin(), c.order.end()), byOrdinal);
        EXPECT_EQ(byOrdinal, listed);
    }
}

TEST_F(QVLDBOrdinalsTest, TimedPeriodsGoByStartAfterPeriodsLastAndStoredOrdinalsStand)
{
    uint32_t const late = AddPeriod(0, "A", "A", Time(10, 0), Time(10, 50));
    uint32_t const early = AddPeriod(0, "B", "B", Time(8, 0), Time(8, 50));
    // Starts earliest, at 7:00, so only the after-period flag set below can put it behind the 8:00
    // and 10:00 periods.
    uint32_t const after = AddPeriod(0, "Z", "Z", Time(7, 0), Time(7, 30));
    db->m_PERD->OpenReadWrite();
    std::unique_ptr<QVDBPeriod> z(db->m_PERD->Get(after));
    z->SetIsAfterPeriod();
    db->m_PERD->Put(z.get());
    db->m_PERD->Close();
    Run();
    EXPECT_EQ((std::vector<uint32_t>{early, late, after}), List(Calendar()->GetPeriods()));
    EXPECT_EQ(2u, Period(after)->GetOrdinal());

    // Same count, every Ordinal set: a changed start does not reorder.
    db->m_PERD->OpenReadWrite();
    std::unique_ptr<QVDBPeriod> a(db->m_PERD->Get(late));
    // At 6:00 this period would now come first, so finding the old list after the second run shows
    // that the stored Ordinals were kept.
    a->PutUInt32(QVDBPeriod::kStartTime, Time(6, 0));
    db->m_PERD->Put(a.get());
    db->m_PERD->Close();
    Run();
    EXPECT_EQ((std::vector<uint32_t>{early, late, after}), List(Calendar()->GetPeriods()));

    // One period more: renumbered.
    uint32_t const next = AddPeriod(0, "C", "C", Time(9, 0), Time(9, 50));
    Run();
    // The renumbering uses the current starts: 6:00, 8:00, 9:00, and then the flagged period,
    // although its 7:00 start lies between them.
    EXPECT_EQ((std::vector<uint32_t>{late, early, next, after}), List(Calendar()->GetPeriods()));
}

TEST_F(QVLDBOrdinalsTest, BellTimesLongerFirstAndPartialRangesFallBackToOrderAndKey)
{
    auto bell = [&](char const* key) {
        auto* b = new QVDBBell(db.get());
        b->PutAdminKey(key);
        return Store(db->m_BELL, b);
    };
    auto bellTime = [&](uint32_t owner, char const* key, uint32_t start, uint32_t end) {
        auto* t = new QVDBBellTime(db.get());
        t->PutOwnerIdx(owner);
        t->PutAdminKey(key);
        t->PutCode(key);
        t->PutUInt32(QVDBBellTime::kStartTime, start);
        t->PutUInt32(QVDBBellTime::kEndTime, end);
        return Store(db->m_BELT, t);
    };
    uint32_t const reg = bell("REG");
    // Both times of REG start at 8:00, so only their ends can decide. The longer one is stored
    // second and has the higher key, so neither storage order nor key could put it first.
    uint32_t const shortOne = bellTime(reg, "1", Time(8, 0), Time(8, 50));
    uint32_t const longOne = bellTime(reg, "2", Time(8, 0), Time(9, 40));
    uint32_t const partial = bell("HALF");
    bellTime(partial, "B", Time(8, 0), Time(8, 50));
    // One time without a range is enough to drop the time compare for the whole schedule;
    // otherwise B, the only one with a start, could be placed by it.
    bellTime(partial, "A", kNone, kNone);
    Run();
    EXPECT_EQ(0u, Read<QVDBBellTime>(db->m_BELT, longOne)->GetOrdinal());
    EXPECT_EQ(1u, Read<QVDBBellTime>(db->m_BELT, shortOne)->GetOrdinal());
    auto regBell = Read<QVDBBell>(db->m_BELL, reg);
    ASSERT_EQ(2u, regBell->GetBellTimes().Count());
    // The schedule's own array has to follow the Ordinals: the 9:40 end comes before the 8:50 end.
    EXPECT_EQ(Time(9, 40), regBell->GetBellTimes().GetB(0));
    EXPECT_EQ(Time(8, 50), regBell->GetBellTimes().GetB(1));
    EXPECT_TRUE(log.Has("4 Bell Times for Bell Schedule " + std::to_string(partial) +
                        " had only some time ranges defined, ordering by Order and Key only."));
    auto halfBell = Read<QVDBBell>(db->m_BELL, partial);
    ASSERT_EQ(2u, halfBell->GetBellTimes().Count());
    EXPECT_EQ(kNone, halfBell->GetBellTimes().GetA(0)); // A before B
}

TEST_F(QVLDBOrdinalsTest, TumblePeriodsListedByOrderThenKey)
{
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    uint32_t const p2 = AddPeriod(0, "P2", "2");
    // The slots run against the periods' own keys and codes, so a list starting with P2 shows that
    // the order comes from the tumble's slots.
    uint32_t const tumble = AddTumble("T", {p2, p1}); // keys 1 and 2
    Run();
    EXPECT_EQ((std::vector<uint32_t>{p2, p1}), List(Tumble(tumble)->GetPeriods()));
}

TEST_F(QVLDBOrdinalsTest, BinsOrderListAndCountTheirVisibleGradeDefinitions)
{
    // A grade definition that was deleted (hidden).
    XDBCustomFieldDef* hiddenDef = new XDBCustomFieldDef(db.get());
    hiddenDef->PutImportKey("OLD");
    hiddenDef->ClearVisible();
    uint32_t const gone = Store(db->m_GDEF, hiddenDef);
    auto bin = [&](char const* key, uint32_t start, uint32_t end, std::vector<uint32_t> defs, bool visible = true) {
        auto* b = new QVDBBin(db.get());
        b->PutAdminKey(key);
        b->PutCode(key);
        b->PutUInt32(QVDBBin::kStartDate, start);
        b->PutUInt32(QVDBBin::kEndDate, end);
        for (uint32_t d : defs)
            b->GetGradeDefs().Add(d);
        b->PutVisible(visible);
        return Store(db->m_BINS, b);
    };
    // Holds one usable definition, one hidden and one index, 77, with no record behind it; only
    // the first may survive the run. The missing end date is what makes the date ranges partial.
    uint32_t const q2 = bin("Q2", Day(2024, 11, 1), kNone, {QVLDBSchoolDatabase::kExcAbsGradeDefIdx, gone, 77});
    uint32_t const q1 = bin("Q1", Day(2024, 8, 20), Day(2024, 10, 31),
                            {QVLDBSchoolDatabase::kUnExcAbsGradeDefIdx, QVLDBSchoolDatabase::kTardyGradeDefIdx});
    uint32_t const old = bin("Q0", Day(2024, 1, 1), Day(2024, 2, 1), {gone}, false);
    Run();
    EXPECT_TRUE(log.Has("4 Bins for DEFAULT CALENDAR had only some date ranges defined, ordering by Order and Key "
                        "only."));
    auto calendar = Calendar();
    EXPECT_EQ((std::vector<uint32_t>{q1, q2}), List(calendar->GetBins()));
    // Two definitions from Q1 and one from Q2. The hidden bin adds nothing to the count.
    EXPECT_EQ(3u, calendar->GetBinGradeDefCount());
    EXPECT_EQ((std::vector<uint32_t>{QVLDBSchoolDatabase::kExcAbsGradeDefIdx}),
              List(Read<QVDBBin>(db->m_BINS, q2)->GetGradeDefs()));
    // The hidden bin is left out of the calendar's list and its own list is not filtered, so the
    // hidden definition is still in it.
    EXPECT_EQ((std::vector<uint32_t>{gone}), List(Read<QVDBBin>(db->m_BINS, old)->GetGradeDefs()));
}
