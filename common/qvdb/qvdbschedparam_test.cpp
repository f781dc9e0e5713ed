/*
 * Checks the shared schedule list level through the kinds built on it, along with the rules each
 * kind adds. Comparison tests build records in memory and call the static compare functions
 * directly, looking only at the sign of the result. Lookup tests create a table, register its
 * index, open it and then search, store and search again. The fixture gives each test its own
 * scratch folder and database, so stored record numbers start at 0.
 */
#include "qvdbschedparam.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbterm.h"
#include "qvdbtestsupport.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"

namespace {

class QVDBSchedParamTest : public ::testing::Test {
protected:
    // Must stay ahead of m_Database, whose initializer calls Spec() on it; the reverse order of
    // destruction also ends the database before the folder.
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
};

// Checks a new record of one kind: its size in bytes, its default owner, and that the words after
// the owner are blank.
template <class Rec>
void ExpectBlank(XDBDatabase* db, uint32_t fixedSize, uint32_t owner)
{
    Rec r(db);
    EXPECT_EQ(fixedSize, r.GetFixedSize());
    EXPECT_EQ(3u, Rec::kSlotCount);
    EXPECT_EQ(owner, r.GetOwnerIdx());
    // Word 1 is the owner, checked above, so the loop starts after it. A size of 28 gives seven
    // words and checks 2 to 6; a size of 16 checks just 2 and 3, Ordinal and Order.
    for (uint32_t w = 2; w < fixedSize / 4; ++w)
        EXPECT_EQ(0xFFFFFFFFu, r.GetUInt32(w)) << w;
    EXPECT_STREQ("", r.GetAdminKey());
}

TEST_F(QVDBSchedParamTest, BlankRecordsOfEveryKind)
{
    ExpectBlank<QVDBTerm>(&m_Database, 28, 0);
    ExpectBlank<QVDBRotDay>(&m_Database, 16, 0);
    ExpectBlank<QVDBPeriod>(&m_Database, 28, 0);
    ExpectBlank<QVDBBin>(&m_Database, 24, 0);
    ExpectBlank<QVDBTimeFrame>(&m_Database, 24, 0);
    // Bell times and tumble periods belong to something other than a calendar, so their blank
    // owner is none instead of calendar 0.
    ExpectBlank<QVDBBellTime>(&m_Database, 24, 0xFFFFFFFF);
    ExpectBlank<QVDBTumblePeriod>(&m_Database, 28, 0xFFFFFFFF);
    EXPECT_EQ(8u, QVDBBell::kFixedSize);
    EXPECT_EQ(8u, QVDBTumble::kFixedSize);
    QVDBPeriod p(&m_Database);
    // The blank flags word is all ones and a flag is set by clearing its bit, so an untouched
    // period reports both flags as false.
    EXPECT_FALSE(p.GetHasAtt());
    EXPECT_FALSE(p.GetIsAfterPeriod());
}

TEST_F(QVDBSchedParamTest, RotationDayNamesFromTheKey)
{
    QVDBRotDayTable* days = m_Database.Own(new QVDBRotDayTable(&m_Database, "ROTD"));
    // The base table constructor registers no lookup, so the key lookup is added here, before the
    // table is opened.
    days->RegisterIndex(QVDBSchedParamTable::Idx::ADMK);
    days->OpenReadWrite();
    // The base NewWithKey would copy the key into the name unchanged; these cases pin down which
    // keys get the "Day " prefix instead. The code stays equal to the key in each case.
    struct Case {
        char const* key;
        char const* name;
    } const cases[] = {{"", "Day "}, {"A", "Day A"}, {"12", "Day 12"}, {"MON", "MON"}, {"Mon", "Mon"}};
    for (Case const& c : cases) {
        // Nothing is stored inside the loop, so each key misses and yields a new record, which the
        // caller has to free.
        std::unique_ptr<QVDBRotDay> day(days->FindOrNewByAdminKey(c.key));
        EXPECT_STREQ(c.name, day->GetName()) << c.key;
        EXPECT_STREQ(c.key, day->GetCode());
        EXPECT_EQ(0u, day->GetOwnerIdx());
    }
    std::unique_ptr<QVDBRotDay> a(days->FindOrNewByAdminKey("A"));
    days->Put(a.get());
    // The stored key is "A"; the search for "a" succeeds because the key comparison ignores case.
    std::unique_ptr<QVDBRotDay> found(days->FindByAdminKey("a"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0u, found->GetRecordIdx());
}

TEST_F(QVDBSchedParamTest, KeyCompares)
{
    // Time frames stand in for the whole level here, since the constructors of QVDBSchedParam are
    // protected.
    auto rec = [&](char const* key, char const* code) {
        auto* r = new QVDBTimeFrame(&m_Database);
        r->PutAdminKey(key);
        r->PutCode(code);
        return std::unique_ptr<QVDBTimeFrame>(r);
    };
    // The codes run against the keys: "7" has code "b" and "12" has code "a", so a comparison by
    // code and one by numeric key give opposite results for this pair.
    auto k7 = rec("7", "b"), k007 = rec("007", "a"), k12 = rec("12", "a"), abc = rec("abc", ""), ABC = rec("ABC", "");
    EXPECT_EQ(0, QVDBSchedParam::CompareNumericAdminKey(k7.get(), k007.get()));
    EXPECT_LT(QVDBSchedParam::CompareNumericAdminKey(k7.get(), k12.get()), 0);
    EXPECT_LT(QVDBSchedParam::CompareNumericAdminKey(k007.get(), k12.get()), 0);
    EXPECT_GT(QVDBSchedParam::CompareAdminKey(k7.get(), k12.get()), 0); // as text, "7" follows "12"
    EXPECT_EQ(0, QVDBSchedParam::CompareAdminKey(abc.get(), ABC.get()));
    // A blank key sorts ahead of other text. The temporary record lives until the end of the full
    // expression, so the pointer stays valid during the call.
    EXPECT_LT(QVDBSchedParam::CompareAdminKey(rec("", "").get(), k12.get()), 0);
    // Order first (both blank), then the code, then the key.
    EXPECT_GT(QVDBSchedParam::CompareOrderCodeAdminKey(k7.get(), k12.get()), 0);
    EXPECT_LT(QVDBSchedParam::CompareOrderNumericAdminKey(k7.get(), k12.get()), 0);
    // A blank Order is 0xFFFFFFFF and so sorts after any real one. With Order 0, "12" now precedes
    // "7" although its number is larger.
    k12->PutOrder(0);
    EXPECT_GT(QVDBSchedParam::CompareOrderNumericAdminKey(k7.get(), k12.get()), 0);
}

// The after period gets start time 0 and Order 0, both lower than those of the regular period. By
// time or order alone it would come first, so only its flag can put it last.
TEST_F(QVDBSchedParamTest, TheAfterPeriodSortsLast)
{
    QVDBPeriod after(&m_Database), regular(&m_Database);
    after.PutAdminKey("AFTER");
    after.SetIsAfterPeriod();
    after.PutStartTime(XTime(0));
    after.PutOrder(0);
    regular.PutAdminKey("1");
    regular.PutCode("1");
    regular.PutStartTime(XTime(9 * 3600000));
    regular.PutOrder(5);
    XDBCompareFunc const compares[] = {
        QVDBPeriod::CompareIsAfterPeriod,
        QVDBPeriod::CompareIsAfterOrderNumericCodeAdminKey,
        QVDBPeriod::CompareIsAfterOrderCodeAdminKey,
        QVDBPeriod::CompareStartTimeRangeOrderNumericCodeAdminKey,
        QVDBPeriod::CompareStartTimeRangeOrderCodeAdminKey,
    };
    // Both argument orders are tried, since a sort needs the sign to flip when the records are
    // swapped.
    for (XDBCompareFunc compare : compares) {
        EXPECT_GT(compare(&after, &regular), 0);
        EXPECT_LT(compare(&regular, &after), 0);
    }
}

// All four records start at 1000 and end at 2000 or 9000, and the short ones have the lower Order.
// Periods follow Order, so the short one leads; bell times weigh the length before Order, so the
// long one leads.
TEST_F(QVDBSchedParamTest, EqualStartsPeriodsKeepTheirOrderBellTimesPutTheLongerFirst)
{
    QVDBPeriod shortP(&m_Database), longP(&m_Database);
    QVDBBellTime shortB(&m_Database), longB(&m_Database);
    // Taking the base class by reference lets one helper fill both periods and bell times.
    auto set = [](QVDBSchedParam& r, uint32_t order) {
        r.PutOrder(order);
        r.PutAdminKey("k");
    };
    set(shortP, 1);
    set(longP, 2);
    set(shortB, 1);
    set(longB, 2);
    shortP.PutStartTime(XTime(1000));
    shortP.PutEndTime(XTime(2000));
    longP.PutStartTime(XTime(1000));
    longP.PutEndTime(XTime(9000));
    shortB.PutStartTime(XTime(1000));
    shortB.PutEndTime(XTime(2000));
    longB.PutStartTime(XTime(1000));
    longB.PutEndTime(XTime(9000));
    EXPECT_LT(QVDBPeriod::CompareStartTimeRangeOrderCodeAdminKey(&shortP, &longP), 0);
    EXPECT_GT(QVDBBellTime::CompareStartTimeRangeOrderAdminKey(&shortB, &longB), 0);
    EXPECT_GT(QVDBBellTime::CompareStartTimeRangeOrderNumericAdminKey(&shortB, &longB), 0);
    // CompareRange by itself has the opposite sense and puts the shorter time first.
    EXPECT_LT(QVDBBellTime::CompareRange(&shortB, &longB), 0);
}

TEST_F(QVDBSchedParamTest, TermLeafOrdinals)
{
    QVDBTerm leaf(&m_Database), parent(&m_Database), empty(&m_Database);
    leaf.GetLeafOrdinals().Add(3);
    parent.GetLeafOrdinals().Add(4);
    // Added out of order on purpose: the least ordinal is 2 although it is the last entry.
    parent.GetLeafOrdinals().Add(2);
    EXPECT_EQ(3u, leaf.GetLeastLeafOrdinal());
    EXPECT_EQ(2u, parent.GetLeastLeafOrdinal());
    // With no leaves the result is the largest unsigned value, which places such a term after
    // those that have leaves when sorting by least ordinal.
    EXPECT_EQ(0xFFFFFFFFu, empty.GetLeastLeafOrdinal());
    // More leaves first; then the least leaf ordinal.
    EXPECT_LT(QVDBTerm::CompareLeafCountLeastOrdinal(&parent, &leaf), 0);
    EXPECT_LT(QVDBTerm::CompareLeafCountLeastOrdinal(&leaf, &empty), 0);
    QVDBTerm other(&m_Database);
    other.GetLeafOrdinals().Add(1);
    // Both have one leaf, so the count ties and the ordinals decide: 3 follows 1.
    EXPECT_GT(QVDBTerm::CompareLeafCountLeastOrdinal(&leaf, &other), 0);
    EXPECT_LT(QVDBTerm::CompareLeastLeafOrdinal(&other, &empty), 0);
}

// CompareStartEndDateRange is a probe, not a symmetric ordering: zero means the starts are equal
// or a lies inside b. Swapping the arguments need not flip the sign. 12-18 against 10-20 gives 0,
// while in the first case 10-20 against the enclosed 11-12 gives -1.
TEST_F(QVDBSchedParamTest, BinDateRangeProbe)
{
    auto bin = [&](uint32_t start, uint32_t end) {
        auto* b = new QVDBBin(&m_Database);
        b->PutStartDate(XDate(start));
        b->PutEndDate(XDate(end));
        return std::unique_ptr<QVDBBin>(b);
    };
    struct Case {
        uint32_t aStart, aEnd, bStart, bEnd;
        int expect;
    } const cases[] = {
        {10, 20, 11, 12, -1}, // a starts first
        {10, 30, 10, 20, 0},  // equal starts
        {12, 18, 10, 20, 0},  // a inside b
        {12, 20, 10, 20, 0},  // a ends with b
        {12, 25, 10, 20, 1},  // a runs past b
    };
    for (Case const& c : cases) {
        auto a = bin(c.aStart, c.aEnd), b = bin(c.bStart, c.bEnd);
        int const r = QVDBBin::CompareStartEndDateRange(a.get(), b.get());
        // Reduces the result to -1, 0 or 1, as only the sign of a comparison matters.
        EXPECT_EQ(c.expect, (r > 0) - (r < 0)) << c.aStart << "-" << c.aEnd;
    }
    auto wide = bin(10, 30), narrow = bin(10, 12);
    // For equal starts the full sort order puts the longer range first, where the probe above
    // reports a tie.
    EXPECT_LT(QVDBBin::CompareStartDateRangeOrderCodeAdminKey(wide.get(), narrow.get()), 0);
}

TEST_F(QVDBSchedParamTest, ATumbleWhosePeriodsChangedIsStored)
{
    QVDBTumbleTable* tumbles = m_Database.Own(new QVDBTumbleTable(&m_Database, "TUMB"));
    tumbles->OpenReadWrite();
    QVDBTumble t(&m_Database);
    // The repeated 1 is deliberate: positions and not distinct values are what the list holds.
    for (uint32_t p : {1u, 1u, 2u})
        t.GetPeriods().Add(p);
    tumbles->Put(&t);
    std::unique_ptr<QVDBTumble> rebuilt(tumbles->Get(0));
    // Position 1 changes from 1 to 2, so the list 1, 1, 2 becomes 1, 2, 2. The count stays at
    // three, and only the contents can reveal the difference.
    rebuilt->GetPeriods().Put(1, 2);
    EXPECT_NE(0, rebuilt->CompareData(&t));
    tumbles->PutIfRawDifferent(rebuilt.get());
    std::unique_ptr<QVDBTumble> stored(tumbles->Get(0));
    EXPECT_EQ(2u, stored->GetPeriods().Get(1));
}

TEST_F(QVDBSchedParamTest, OwnedKindsAreFoundByOwnerAndKey)
{
    QVDBTumblePeriodTable* slots = m_Database.Own(new QVDBTumblePeriodTable(&m_Database, "TUMP"));
    QVDBBellTimeTable* bells = m_Database.Own(new QVDBBellTimeTable(&m_Database, "BELT"));
    // Tumble periods use their table's ADMK lookup for owner and key, while bell times use OADM
    // from the shared level.
    XDBIndex* byOwnerKey = slots->RegisterIndex(QVDBTumblePeriodTable::Idx::ADMK);
    EXPECT_STREQ("ADMK", byOwnerKey->GetShortName());
    bells->RegisterIndex(QVDBSchedParamTable::Idx::OADM);
    slots->OpenReadWrite();
    bells->OpenReadWrite();

    std::unique_ptr<QVDBTumblePeriod> s(slots->FindOrNewByOwnerAdminKey(4, "P1"));
    EXPECT_EQ(4u, s->GetOwnerIdx());
    EXPECT_STREQ("P1", s->GetName());
    slots->Put(s.get());
    // The key exists, but under owner 4, so a search under owner 5 must miss. The temporary
    // pointer frees whatever a find returns.
    EXPECT_EQ(nullptr, std::unique_ptr<QVDBTumblePeriod>(slots->FindByOwnerAdminKey(5, "P1")));
    EXPECT_NE(nullptr, std::unique_ptr<QVDBTumblePeriod>(slots->FindByOwnerAdminKey(4, "p1")));

    std::unique_ptr<QVDBBellTime> b(bells->FindOrNewByOwnerAdminKey(2, "1st"));
    EXPECT_EQ(2u, b->GetOwnerIdx());
    EXPECT_STREQ("1st", b->GetCode());
    bells->Put(b.get());
    EXPECT_NE(nullptr, std::unique_ptr<QVDBBellTime>(bells->FindByOwnerAdminKey(2, "1ST")));
}

TEST_F(QVDBSchedParamTest, SettersMarkOnlyOnChange)
{
    QVDBTimeFrame tf(&m_Database);
    tf.PutStartTime(XTime(1000));
    tf.ClearModified();
    // Putting the value already held must leave the record unmarked, or unchanged records would
    // look as if they needed storing.
    tf.PutStartTime(XTime(1000));
    EXPECT_FALSE(tf.IsModified());
    QVDBPeriod p(&m_Database);
    p.ClearModified();
    p.PutHasAtt(true);
    EXPECT_TRUE(p.IsModified());
    EXPECT_TRUE(p.GetHasAtt());
    // Starting from 0xFFFFFFFF, setting this flag clears the lowest bit and leaves 0xFFFFFFFE.
    EXPECT_EQ(0xFFFFFFFEu, p.GetUInt32(QVDBPeriod::kPeriodFlags)); // set means bit clear
    p.ClearModified();
    // The bit is already clear, so the word keeps its value and the record is not marked.
    p.SetHasAtt();
    EXPECT_FALSE(p.IsModified());
}

} // namespace
