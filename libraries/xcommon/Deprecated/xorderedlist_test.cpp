/*
 * Checks order, lookup and copying in the string containers. The ordered list is tested ignoring
 * case, with its search run at sizes 0 to 19; the plain list is tested for positions and
 * assignment, and the vector for case-sensitive order with duplicates. Each test builds its own
 * containers, so no state passes between them.
 */
#include "xorderedlist.h"
#include "xorderedstringvector.h"
#include "xstringlist.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Texts(XOrderedStringList const& list)
{
    std::vector<std::string> v;
    for (XListItem* i = list.First(); i; i = list.Next(i))
        v.push_back(static_cast<XOrderedStringListItem*>(i)->Get());
    return v;
}

} // namespace

TEST(XOrderedStringList, SortedCaseInsensitivelyInInsertionOrder)
{
    XOrderedStringList list;
    list.AddNew("beta");
    XOrderedStringListItem* first = list.AddNew("Alpha");
    XOrderedStringListItem* second = list.AddNew("alpha");
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Alpha", "alpha", "beta"}));
    // Bisection over three items probes index 1 first, which is alpha, and has to step back to the
    // equal Alpha at index 0.
    EXPECT_EQ(list.Find("ALPHA"), first);
    EXPECT_EQ(list.FindPartial("alpha"), first);
    EXPECT_EQ(list.Find("gamma"), nullptr);
    EXPECT_EQ(list.Find("alp"), nullptr);

    // Adding an item again moves it to its sorted place.
    second->Put(XString("zeta"));
    list.Add(second);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
}

TEST(XOrderedStringList, BinarySearchFindsEveryItem)
{
    // Adding 100 keeps the numbers at three digits, up to 137 here, so text order equals numeric
    // order.
    auto name = [](char const* prefix, int i) { return prefix + std::to_string(100 + i); };
    for (int n = 0; n < 20; ++n) {
        XOrderedStringList list;
        // Added from the largest down, so each new item has to go in front of the others.
        for (int i = n - 1; i >= 0; --i)
            list.AddNew(name("k", 2 * i).c_str());
        for (int i = 0; i < n; ++i) {
            std::string key = name("K", 2 * i);
            XOrderedStringListItem* found = list.Find(key.c_str());
            ASSERT_NE(found, nullptr) << n << " " << key;
            EXPECT_EQ(found->CompareCI(key.c_str()), 0);
            // Odd numbers fall between or just after the stored even ones: with k100 and k102
            // stored, k101 is missing.
            std::string missing = name("k", 2 * i + 1);
            EXPECT_EQ(list.Find(missing.c_str()), nullptr) << n << " " << missing;
        }
        EXPECT_EQ(list.Find("a"), nullptr);
        EXPECT_EQ(list.Find("z"), nullptr);
    }
}

TEST(XStringList, CopiesAndSizes)
{
    XStringList list;
    list.AddNew("ab");
    list.AddNew(XString("cde"));
    list.InsertNew("x", 1);
    // Position 7 is beyond the three items, so y is appended; the lengths then sum to 2 + 1 + 3 +
    // 1 = 7.
    list.InsertNew(XString("y"), 7);
    EXPECT_EQ(list.GetTotalStringSize(), 7u);
    EXPECT_TRUE(list.Contains(XString("cde")));
    EXPECT_FALSE(list.Contains(XString("CDE")));

    XStringList copy;
    // Assignment has to delete this item, or old would show up in the joined text.
    copy.AddNew("old");
    copy = list;
    std::string joined;
    for (XStringListItem* s = copy.First(); s; s = copy.Next(s))
        joined += std::string(s->Get()) + ",";
    EXPECT_EQ(joined, "ab,x,cde,y,");
    EXPECT_STREQ(copy.Last()->Get(), "y");
    EXPECT_STREQ(copy.Prev(copy.Last())->Get(), "cde");
}

TEST(XOrderedStringVector, CaseSensitiveOrderWithDuplicates)
{
    XOrderedStringVector v;
    v.AddString("b");
    v.AddString("a");
    XString* firstB = v.AddString("B");
    XString* secondB = v.AddString("B");
    ASSERT_EQ(v.Count(), 4u);
    // The order follows character codes: B is 66, a is 97 and b is 98.
    EXPECT_STREQ(static_cast<XString*>(v.Get(0))->Get(), "B");
    EXPECT_EQ(v.Get(0), firstB);
    EXPECT_EQ(v.Get(1), secondB);
    EXPECT_STREQ(static_cast<XString*>(v.Get(2))->Get(), "a");
    EXPECT_STREQ(static_cast<XString*>(v.Get(3))->Get(), "b");
    EXPECT_FALSE(v.Contains("A"));
    EXPECT_TRUE(v.Contains("a"));
    EXPECT_STREQ(v.FindByKey("b")->Get(), "b");
    v.DeleteAll();
    EXPECT_EQ(v.Count(), 0u);
    v.AddString("c"); // deleted by the destructor
}
