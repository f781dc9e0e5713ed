#include "xdbextentlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A sorted store in a plain vector, enough to drive the algorithms.
struct VectorStore {
    std::vector<XDBIdxEntry> v;

    uint32_t ExtentCount() { return uint32_t(v.size()); }
    void GetExtent(uint32_t pos, XDBIdxEntry& out) { out = v.at(pos); }
    void PutExtent(uint32_t pos, const XDBIdxEntry& e) { v.at(pos) = e; }
    void InsertExtent(uint32_t pos, const XDBIdxEntry& e) { v.insert(v.begin() + pos, e); }
    void DeleteExtent(uint32_t pos) { v.erase(v.begin() + pos); }
    uint32_t ExtentPosAfter(uint32_t offset) {
        uint32_t p = 0;
        while (p < v.size() && v[p].offset <= offset) ++p;
        return p;
    }
};

using Extents = std::vector<XDBIdxEntry>;

void ExpectExtents(const Extents& got, const Extents& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].offset, want[i].offset) << "entry " << i;
        EXPECT_EQ(got[i].size, want[i].size) << "entry " << i;
    }
}

TEST(XDBExtentList, AddMergesWithNeighbours) {
    VectorStore s{{{10, 5}, {40, 5}}};
    XDBExtentListAdd(s, {100, 10});  // touches nothing: inserted last
    ExpectExtents(s.v, {{10, 5}, {40, 5}, {100, 10}});
    XDBExtentListAdd(s, {45, 10});  // predecessor ends where it begins
    ExpectExtents(s.v, {{10, 5}, {40, 15}, {100, 10}});
    XDBExtentListAdd(s, {30, 10});  // successor begins where it ends
    ExpectExtents(s.v, {{10, 5}, {30, 25}, {100, 10}});
    XDBExtentListAdd(s, {15, 15});  // closes the gap on both sides
    ExpectExtents(s.v, {{10, 45}, {100, 10}});
    XDBExtentListAdd(s, {2, 3});  // before the first entry, not touching
    XDBExtentListAdd(s, {5, 5});  // joins both: {2..10} and {10..55}
    ExpectExtents(s.v, {{2, 53}, {100, 10}});

    VectorStore empty;
    XDBExtentListAdd(empty, {7, 1});
    ExpectExtents(empty.v, {{7, 1}});
}

TEST(XDBExtentList, AddOfAnExistingOffsetThrowsAndChangesNothing) {
    for (XDBIdxEntry dup : {XDBIdxEntry{10, 5}, XDBIdxEntry{40, 1}, XDBIdxEntry{40, 99}}) {
        VectorStore s{{{10, 5}, {40, 5}}};
        try {
            XDBExtentListAdd(s, dup);
            FAIL() << "no exception for offset " << dup.offset;
        } catch (const XException& e) {
            EXPECT_STREQ(e.what(), "Error, tried to add free list entry that already exists!");
            EXPECT_EQ(e.Code(), 0);
        }
        ExpectExtents(s.v, {{10, 5}, {40, 5}});
    }
}

TEST(XDBExtentList, FirstFitTakesTheFrontOfTheLowestLargeEnoughGap) {
    VectorStore s{{{10, 8}, {40, 20}}};
    XDBIdxEntry got{0, 0};
    ASSERT_TRUE(XDBExtentListUseMinSize(s, got, 16));
    EXPECT_EQ(got, (XDBIdxEntry{40, 16}));
    ExpectExtents(s.v, {{10, 8}, {56, 4}});

    ASSERT_TRUE(XDBExtentListUseMinSize(s, got, 8));  // exact size: the entry goes
    EXPECT_EQ(got, (XDBIdxEntry{10, 8}));
    ExpectExtents(s.v, {{56, 4}});

    EXPECT_FALSE(XDBExtentListUseMinSize(s, got, 5));  // nothing large enough
    ExpectExtents(s.v, {{56, 4}});
    VectorStore empty;
    EXPECT_FALSE(XDBExtentListUseMinSize(empty, got, 1));
}

TEST(XDBExtentList, MoveContiguousSlidesIntoTheGapInFront) {
    // The gap {20, 8} ends where the record begins; the moved gap then touches {40, 4}.
    VectorStore s{{{20, 8}, {40, 4}}};
    XDBIdxEntry rec{28, 12};
    XDBExtentListMoveContiguous(s, rec);
    EXPECT_EQ(rec, (XDBIdxEntry{20, 12}));
    ExpectExtents(s.v, {{32, 12}});

    // Moved gap not touching the next one: the entry is only rewritten.
    VectorStore t{{{20, 8}, {60, 4}}};
    rec = {28, 12};
    XDBExtentListMoveContiguous(t, rec);
    EXPECT_EQ(rec, (XDBIdxEntry{20, 12}));
    ExpectExtents(t.v, {{32, 8}, {60, 4}});
}

TEST(XDBExtentList, MoveContiguousLeavesRecordsWithoutAGapInFront) {
    struct Case {
        Extents free;
        XDBIdxEntry rec;
    } cases[] = {
        {{}, {28, 12}},                 // empty list
        {{{40, 4}}, {28, 12}},          // no predecessor
        {{{10, 8}, {40, 4}}, {28, 12}}, // predecessor ends before the record
    };
    for (const Case& c : cases) {
        VectorStore s{c.free};
        XDBIdxEntry rec = c.rec;
        XDBExtentListMoveContiguous(s, rec);
        EXPECT_EQ(rec, c.rec);
        ExpectExtents(s.v, c.free);
    }

    VectorStore damaged{{{20, 8}, {28, 4}}};
    XDBIdxEntry rec{28, 12};
    EXPECT_THROW(XDBExtentListMoveContiguous(damaged, rec), XException);
    EXPECT_EQ(rec, (XDBIdxEntry{28, 12}));
}

}  // namespace
