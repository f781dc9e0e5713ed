/*
 * Checks which indexes a card school database adds, by opening a plain school database beside it
 * and comparing the two table by table.
 */
#include "qvcdbdatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "qvdbdatabasetestsupport.h"
#include "qvdbtestsupport.h"
#include "xdbindex.h"
#include "xdbtable.h"

namespace {

// The card school database registers its 37 card indexes on top of the
// tables' own (and no desktop lookups), each under the name of its row.
TEST(QVCDBDatabase, CardSchoolDatabaseRegistersTheCardIndexes)
{
    QVDBScratchFolder scratch;
    QVCDBDatabase card(XFileSpec((scratch.Path() + "/card/").c_str()), 100000000, nullptr);
    // Set before loading, since the school database is expected to report the same word order.
    card.PutSwapWords(true);
    std::unique_ptr<QVDBSchoolDatabase> school(card.LoadSchoolDB(XString("S1")));
    EXPECT_NE(nullptr, dynamic_cast<QVCDBSchoolDatabase*>(school.get()));
    EXPECT_EQ(1u, school->GetMemoryBudget());
    EXPECT_TRUE(school->GetSwapWords());
    ASSERT_EQ(76u, school->GetTables().Count());

    // The plain database supplies the baseline: what its tables register by themselves is
    // subtracted below.
    QVDBPlainDistrict plainDistrict(XFileSpec((scratch.Path() + "/plain/").c_str()));
    std::unique_ptr<QVDBSchoolDatabase> plain(plainDistrict.LoadSchoolDB(XString("S1")));

    // Built from the same list that registers the indexes, so it checks names and order; the
    // hand-written counts below catch rows added or lost.
    std::map<std::string, std::vector<std::string>> expected;
#define CARD_ROW(tag, level, name) expected[#tag].push_back(#name);
    QVCDB_CARD_INDEXES(CARD_ROW)
#undef CARD_ROW
    std::map<std::string, uint32_t> const counts = {{"STUD", 20},     {"STAF", 11},      {"STUD_BSCR", 1}, {"CDIN", 2},
                                                    {"CDOU", 1},      {"CDIN_NOTE", 1}, {"CDOU_NOTE", 1}};
    uint32_t total = 0;
    for (uint32_t i = 0; i < 76; ++i) {
        XDBTable* mine = static_cast<XDBTable*>(school->GetTables().Get(i));
        XDBTable* theirs = static_cast<XDBTable*>(plain->GetTables().Get(i));
        std::string const tag = mine->GetTag();
        SCOPED_TRACE(tag);
        // Unsigned: a card table with fewer indexes than the plain one would wrap to a huge number
        // and fail the count check.
        uint32_t const added = mine->GetIndexCount() - theirs->GetIndexCount();
        auto count = counts.find(tag);
        // A tag absent from the counts must have gained nothing.
        EXPECT_EQ(count == counts.end() ? 0u : count->second, added);
        // The added ones come last, in the order of the list.
        for (uint32_t k = 0; k < added && k < expected[tag].size(); ++k)
            EXPECT_STREQ(expected[tag][k].c_str(), mine->GetIndex(theirs->GetIndexCount() + k)->GetShortName());
        // ADMK stands for the desktop lookups, which must not appear on any card table.
        for (uint32_t k = 0; k < mine->GetIndexCount(); ++k)
            EXPECT_STRNE("ADMK", mine->GetIndex(k)->GetShortName());
        total += added;
    }
    EXPECT_EQ(37u, total);
}

} // namespace
