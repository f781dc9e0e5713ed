/*
 * Tests the packing of schedule pairs and the rule that orders them. The fixture catches warnings
 * in a log of its own, so tests can check both the stored word and whether a warning was given.
 * The ordering tests build real lists through PairList and compare the sections they end up with.
 */
#include "qvdbsectiontimeslot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xcapturelog.h"

namespace {

// The warning log is a static pointer shared by all tests, so the fixture saves it and puts it
// back; otherwise it would still point at this fixture's log after that is destroyed.
class QVDBSectionTimeslotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = QVDBSectionTimeslot::GetWarningLog();
        QVDBSectionTimeslot::SetWarningLog(&log);
    }
    void TearDown() override { QVDBSectionTimeslot::SetWarningLog(saved); }
    ILog* saved = nullptr;
    XCaptureLog log;
};

using TS = QVDBSectionTimeslot;

TEST_F(QVDBSectionTimeslotTest, PacksAndReadsBackEveryField)
{
    // The field borders fall on hex digits, so the words can be read by eye: 12345 and ABC in the
    // first, 07, 123 and 456 in the second.
    uint32_t const first = TS::PackFirst(0x12345, 0xABC);
    uint32_t const second = TS::PackSecond(7, 0x123, 0x456);
    EXPECT_EQ(0x12345ABCu, first);
    EXPECT_EQ(0x07123456u, second);
    EXPECT_EQ(0x12345u, TS::SectionIdx(first));
    EXPECT_EQ(0xABCu, TS::RoomIdx(first));
    EXPECT_EQ(7u, TS::TimeslotIdx(second));
    EXPECT_EQ(0x123u, TS::BellIdx(second));
    EXPECT_EQ(0x456u, TS::PeriodIdx(second));
    // The largest values that fit are kept whole.
    EXPECT_EQ(0xFFFFEu, TS::SectionIdx(TS::PackFirst(0xFFFFE, 4094)));
    // 4094 is the largest room, since 4095 is the value for none.
    EXPECT_EQ(4094u, TS::RoomIdx(TS::PackFirst(0xFFFFE, 4094)));
    EXPECT_EQ(254u, TS::TimeslotIdx(TS::PackSecond(254, 0, 0)));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QVDBSectionTimeslotTest, ValuesThatDoNotFitAreStoredAsNoneWithAWarning)
{
    // The pack calls run while the array is being filled, so their warnings are already in the
    // log, in row order, before the loop starts. The word a row does not test is 0 on both sides.
    struct Case {
        char const* what;
        uint32_t first, second;
        uint32_t expectFirst, expectSecond;
    } const cases[] = {
        // A room of 4096 would otherwise read back as room 0.
        {"room 4096", TS::PackFirst(5, 4096), 0, (5u << 12) | 0xFFF, 0},
        {"room 4095", TS::PackFirst(5, 4095), 0, (5u << 12) | 0xFFF, 0},
        {"section 2^20", TS::PackFirst(0x100000, 3), 0, 0xFFFFF003u, 0},
        {"bell 5000", 0, TS::PackSecond(2, 5000, 9), 0, 0x02FFF009u},
        {"period 4095", 0, TS::PackSecond(2, 1, 4095), 0, 0x02001FFFu},
        // A slot of 256 would otherwise read back as slot 0.
        {"slot 256", 0, TS::PackSecond(256, 1, 1), 0, 0xFF001001u},
        {"slot 255", 0, TS::PackSecond(255, 1, 1), 0, 0xFF001001u},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expectFirst, c.first);
        EXPECT_EQ(c.expectSecond, c.second);
    }
    // One warning for each of the seven rows; an ASSERT, because lines[0] is read next.
    ASSERT_EQ(7u, log.lines.size());
    EXPECT_EQ(0u, log.lines[0].find("7 "));
    EXPECT_NE(std::string::npos, log.lines[0].find("room 4096"));
}

TEST_F(QVDBSectionTimeslotTest, NoneIsStoredSilently)
{
    // Section 7 shifted by 12 bits is 0x7000, and the none room fills the low bits with 0xFFF.
    EXPECT_EQ(0x00007FFFu, TS::PackFirst(7, TS::kNone));
    EXPECT_EQ(0x03FFFFFFu, TS::PackSecond(3, TS::kNone, TS::kNone));
    EXPECT_TRUE(log.lines.empty());
    // Fit must skip the warning when the log is null; TearDown restores the saved log afterwards.
    TS::SetWarningLog(nullptr);
    EXPECT_EQ(0xFFFu, TS::RoomIdx(TS::PackFirst(1, 9999))); // no log: still none
}

// Builds a list by the insertion rule, the way the schedules add pairs.
struct PairList {
    std::vector<uint32_t> words;
    bool Add(uint32_t first, uint32_t second, bool skipDuplicate)
    {
        // InsertPosition counts in pairs and the vector in words, hence the division by 2 here and
        // the 2 * pos below.
        uint32_t const pos = TS::InsertPosition(words.data(), uint32_t(words.size() / 2), first, second, skipDuplicate);
        if (pos == TS::kNone)
            return false;
        words.insert(words.begin() + 2 * pos, {first, second});
        return true;
    }
    void AddSlot(uint32_t section, uint32_t slot) { Add(TS::PackFirst(section, 1), TS::PackSecond(slot, 1, 1), true); }
    // Outside entries bypass InsertPosition. Each before entry goes to the very front, so the one
    // added last stands first.
    void AddOutside(uint32_t section, bool before)
    {
        if (before)
            words.insert(words.begin(), {TS::PackFirst(section, 1), TS::kOutsideSecond});
        else
            words.insert(words.end(), {TS::PackFirst(section, 1), TS::kOutsideSecond});
    }
    std::vector<uint32_t> Sections() const
    {
        std::vector<uint32_t> out;
        for (size_t i = 0; i < words.size(); i += 2)
            out.push_back(TS::SectionIdx(words[i]));
        return out;
    }
};

TEST_F(QVDBSectionTimeslotTest, InsertionRule)
{
    {
        SCOPED_TRACE("slots 3, 1, 2 end in slot order; equal slots keep their order");
        PairList l;
        l.AddSlot(30, 3);
        l.AddSlot(10, 1);
        l.AddSlot(20, 2);
        // Slot 1 passes section 10, which has the same slot, and stops at slot 2, so 11 lands at
        // position 1.
        l.AddSlot(11, 1);
        EXPECT_EQ((std::vector<uint32_t>{10, 11, 20, 30}), l.Sections());
    }
    {
        SCOPED_TRACE("regular pairs go behind the before entries");
        PairList l;
        l.AddOutside(1, true);
        l.AddOutside(2, true);
        // Both entries read as slot 255, which never stops the scan, so even slot 0 runs through
        // to position 2.
        l.AddSlot(5, 0);
        EXPECT_EQ((std::vector<uint32_t>{2, 1, 5}), l.Sections());
    }
    {
        SCOPED_TRACE("an after entry does not stop the scan");
        PairList l;
        l.AddSlot(4, 4);
        l.AddOutside(9, false);
        // Neither slot 4 nor 255 stops slot 5, so it gets position 2, the count; slot 3 then stops
        // at slot 4 and gets position 0.
        l.AddSlot(5, 5); // behind the after entry
        l.AddSlot(3, 3); // in front of slot 4, which stands before the after entry
        EXPECT_EQ((std::vector<uint32_t>{3, 4, 9, 5}), l.Sections());
    }
    {
        SCOPED_TRACE("a duplicate is skipped only when asked");
        PairList l;
        uint32_t const a = TS::PackFirst(1, 2), b = TS::PackSecond(3, 4, 5);
        EXPECT_TRUE(l.Add(a, b, true));
        EXPECT_FALSE(l.Add(a, b, true));
        EXPECT_TRUE(l.Add(a, b, false));
        // Two pairs of two words each: the refused Add left the list unchanged.
        EXPECT_EQ(4u, l.words.size());
    }
}

} // namespace
