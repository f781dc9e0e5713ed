/*
 * Runs the ordered comparison and the engine's set comparison side by side on the same values, to
 * show where they disagree. ListRecord holds one array of each kind and fills both alike. One test
 * compares lists just filled, the other compares them after GetData.
 */
#include "qvdborderedarray.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "xdbtestdatabase.h"
#include "xdbvariablerec.h"

namespace {

struct ListRecord : XDBVariableRec {
    explicit ListRecord(XDBDatabase* db, std::initializer_list<uint32_t> values)
        : XDBVariableRec(db, 0, 8), list(this), set(this)
    {
        RegisterVariableRecStructure(&list);
        RegisterVariableRecStructure(&set);
        for (uint32_t v : values) {
            list.Add(v);
            set.Add(v);
        }
    }
    QVDBOrderedUInt32Array list;
    XDBUInt32Array set;
};

TEST(QVDBOrderedUInt32ArrayTest, ComparesInOrderWhereTheEngineComparesSets)
{
    XDBTestDatabase db;
    struct Case {
        std::initializer_list<uint32_t> a, b;
        // For example, {1, 1, 2} and {1, 2, 2} have equal counts and first differ at index 1,
        // where 1 is below 2, so the sign is -1.
        int ordered;   // sign of the ordered compare
        bool setEqual; // what the engine's set compare says
    } const cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 0, true},   {{1, 2, 3}, {3, 2, 1}, -1, true}, {{1, 1, 2}, {1, 2, 2}, -1, true},
        {{1, 2}, {1, 2, 3}, -1, false},    {{5}, {}, 1, false},              {{}, {}, 0, true},
        {{0xFFFFFFFF}, {0}, 1, false},
    };
    for (Case const& c : cases) {
        ListRecord a(&db, c.a), b(&db, c.b);
        int const r = a.list.CompareData(&b.list);
        // Reduces the result to -1, 0 or 1, because only its sign matters here.
        EXPECT_EQ(c.ordered, (r > 0) - (r < 0));
        EXPECT_EQ(c.setEqual, a.set.CompareData(&b.set) == 0);
    }
}

TEST(QVDBOrderedUInt32ArrayTest, ComparesPackedLists)
{
    XDBTestDatabase db;
    ListRecord a(&db, {4, 3});
    ListRecord b(&db, {3, 4});
    a.GetData();
    b.GetData();
    EXPECT_NE(0, a.list.CompareData(&b.list));
    EXPECT_EQ(0, a.set.CompareData(&b.set));
}

} // namespace
