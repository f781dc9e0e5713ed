/*
 * Exercises the pointer vector with and without a compare function: stable sorted adding, the
 * lookups, capacity growth and shrinking, range removal, copying and handing over the memory
 * block. Elements are addresses of local variables, so they need no freeing and results are
 * compared by pointer. Contents reads a vector through its iterator into a std::vector, which lets
 * an order check be a single comparison.
 */
#include "xvector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only key is compared; tag tells items with equal keys apart.
struct Item {
    int key;
    int tag;
};

int CompareKeys(void const* a, void const* b)
{
    return static_cast<Item const*>(a)->key - static_cast<Item const*>(b)->key;
}

std::vector<void*> Contents(XVector const& v)
{
    std::vector<void*> out;
    XVector::Iterator it(v);
    // Runs by count rather than up to the first null, so that the extra call below proves the
    // iterator ends where the count does.
    for (uint32_t i = 0; i < v.Count(); ++i)
        out.push_back(it.Next());
    EXPECT_EQ(nullptr, it.Next());
    return out;
}

} // namespace

TEST(XVectorTest, SortedAddIsStable)
{
    Item items[] = {{5, 0}, {3, 1}, {5, 2}, {1, 3}, {3, 4}, {9, 5}, {0, 6}};
    XVector v(2, CompareKeys);
    for (Item& i : items)
        v.Add(&i);
    // The keys in order are 0, 1, 3, 3, 5, 5, 9; the equal pairs keep the order in which they were
    // added.
    std::vector<void*> expected = {&items[6], &items[3], &items[1], &items[4],
                                   &items[0], &items[2], &items[5]};
    EXPECT_EQ(expected, Contents(v));

    // Every insertion order of equal and unequal keys stays stable.
    Item many[40];
    XVector w(5, CompareKeys);
    for (int i = 0; i < 40; ++i) {
        // The key runs through 0, 2, 4, 1, 3 and repeats, so each one comes eight times with a
        // rising tag.
        many[i] = {(i * 7) % 5, i};
        w.Add(&many[i]);
    }
    for (uint32_t i = 1; i < w.Count(); ++i) {
        auto a = static_cast<Item*>(w.Get(i - 1));
        auto b = static_cast<Item*>(w.Get(i));
        EXPECT_TRUE(a->key < b->key || (a->key == b->key && a->tag < b->tag));
    }
}

TEST(XVectorTest, FindByKeyAndFind)
{
    XVector empty(1, CompareKeys);
    // 77 makes it visible that a search in an empty vector sets the index to 0.
    uint32_t index = 77;
    Item probe = {4, 0};
    EXPECT_EQ(nullptr, empty.FindByKey(&probe, &index));
    EXPECT_EQ(0u, index);

    Item items[] = {{2, 0}, {4, 1}, {6, 2}, {8, 3}};
    XVector v(3, CompareKeys);
    for (Item& i : items)
        v.Add(&i);
    // 0 to 9 tries keys below, between, on and above the stored 2, 4, 6, 8; key 6 should give
    // items[6 / 2 - 1], the third.
    for (int k = 0; k <= 9; ++k) {
        Item key = {k, 99};
        void* found = v.FindByKey(&key);
        if (k % 2 == 0 && k >= 2)
            EXPECT_EQ(&items[k / 2 - 1], found) << k;
        else
            EXPECT_EQ(nullptr, found) << k;
    }

    // With a compare function Find matches an equal key ...
    Item equal = {6, 42};
    ASSERT_TRUE(v.Find(&equal, index));
    EXPECT_EQ(2u, index);
    // ... without one it matches only the same pointer.
    XVector plain(3, nullptr);
    plain.Append(&items[0]);
    plain.Append(&items[2]);
    EXPECT_FALSE(plain.Contains(&equal));
    ASSERT_TRUE(plain.Find(&items[2], index));
    EXPECT_EQ(1u, index);

    // FindBy: linear, compare(element, key), skipping the excluded pointer.
    Item twin = {6, 7};
    plain.Append(&twin);
    Item key6 = {6, 0};
    index = 99;
    EXPECT_EQ(&items[2], plain.FindBy(&key6, CompareKeys, &index));
    EXPECT_EQ(1u, index);
    // Leaving out the first match moves the search on to twin at index 2.
    EXPECT_EQ(&twin, plain.FindBy(&key6, CompareKeys, &index, &items[2]));
    EXPECT_EQ(2u, index);
    Item key5 = {5, 0};
    EXPECT_EQ(nullptr, plain.FindBy(&key5, CompareKeys));
}

TEST(XVectorTest, AddVariantsOnSortedVector)
{
    Item a = {1, 0}, b = {2, 0}, b2 = {2, 1}, c = {3, 0};
    XVector v(4, CompareKeys);
    v.Add(&a);
    v.Add(&b);
    // b2 equals b by key, so the stored b comes back and nothing is added.
    EXPECT_EQ(&b, v.AddIfNotFound(&b2));
    EXPECT_EQ(2u, v.Count());
    EXPECT_EQ(&c, v.AddIfNotFound(&c));
    EXPECT_EQ(3u, v.Count());
    v.AddOrReplace(&b2);
    EXPECT_EQ((std::vector<void*>{&a, &b2, &c}), Contents(v));
    EXPECT_EQ(&a, v.AddIfNotExist(&a));
    EXPECT_EQ(3u, v.Count());
}

TEST(XVectorTest, GrowthAndShrinking)
{
    int x[8];
    XVector one(0, nullptr);  // step 0 means 1
    for (int i = 0; i < 3; ++i) {
        one.Append(&x[i]);
        EXPECT_EQ(uint32_t(i + 1), one.Capacity());
    }

    XVector v(4, nullptr);
    for (int i = 0; i < 5; ++i)
        v.Append(&x[i]);
    EXPECT_EQ(8u, v.Capacity());
    v.Remove(4);  // count falls to capacity - step
    EXPECT_EQ(4u, v.Count());
    EXPECT_EQ(4u, v.Capacity());

    XVector r(4, nullptr);
    for (int i = 0; i < 6; ++i)
        r.Append(&x[i]);
    // Keeps index 2 itself; the 3 elements left round up to 4 slots.
    r.RemoveAfter(2);
    EXPECT_EQ((std::vector<void*>{&x[0], &x[1], &x[2]}), Contents(r));
    EXPECT_EQ(4u, r.Capacity());
    EXPECT_TRUE(r.RemoveAfter(&x[0]));
    EXPECT_EQ(1u, r.Count());
}

TEST(XVectorTest, InsertRemoveAndRanges)
{
    int x[4];
    auto make = [&]() {
        XVector v(2, nullptr);
        for (int& i : x)
            v.Append(&i);
        return v;
    };
    // The rows cover an inner range, an end past the count, the whole vector, a start at the count
    // and an empty range.
    struct Case {
        uint32_t from, to;
        std::vector<int> kept;
    } cases[] = {{1, 3, {0, 3}}, {2, 10, {0, 1}}, {0, 10, {}}, {4, 9, {0, 1, 2, 3}}, {2, 2, {0, 1, 2, 3}}};
    for (auto const& c : cases) {
        XVector v = make();
        v.RemoveRange(c.from, c.to);
        std::vector<void*> expected;
        for (int k : c.kept)
            expected.push_back(&x[k]);
        EXPECT_EQ(expected, Contents(v)) << c.from << ".." << c.to;
        EXPECT_GE(v.Capacity(), v.Count());
    }

    XVector v = make();
    v.Insert(&x[3], 0);
    v.Insert(&x[0], 99);
    EXPECT_EQ((std::vector<void*>{&x[3], &x[0], &x[1], &x[2], &x[3], &x[0]}), Contents(v));
    EXPECT_TRUE(v.Remove(static_cast<void const*>(&x[1])));
    EXPECT_FALSE(v.Remove(static_cast<void const*>(&x[1])));
    v.Remove(0);
    EXPECT_EQ((std::vector<void*>{&x[0], &x[2], &x[3], &x[0]}), Contents(v));
    EXPECT_TRUE(v.ContainsDuplicates(nullptr));
    // x[0] is the only pointer held twice, so excepting it leaves no repeat.
    EXPECT_FALSE(v.ContainsDuplicates(&x[0]));
    EXPECT_TRUE(v.Nullify(&x[2]));
    EXPECT_EQ(nullptr, v.Get(1));
    EXPECT_EQ(4u, v.Count());
}

TEST(XVectorTest, CopiesShareElementsNotArrays)
{
    int x[3];
    XVector a(10, nullptr);
    a.Append(&x[0]);
    a.Append(&x[1]);
    // b starts with another step and a compare function to show that assignment keeps the first
    // and replaces the second.
    XVector b(1, CompareKeys);
    b = a;
    EXPECT_EQ(1u, b.GrowthStep());
    EXPECT_EQ(nullptr, b.CompareFunc());
    EXPECT_EQ(Contents(a), Contents(b));
    b.Append(&x[2]);
    EXPECT_EQ(2u, a.Count());

    XVector c(a);
    EXPECT_EQ(10u, c.GrowthStep());
    EXPECT_EQ(Contents(a), Contents(c));
    c.Put(&x[2], 0);
    EXPECT_EQ(&x[0], a.Get(0));
}

TEST(XVectorTest, BufferHandOverAndPutBuffer)
{
    int x[3];
    XVector a(2, nullptr);
    for (int& i : x)
        a.Append(&i);
    XMemHandle h = a.DisownMem();
    EXPECT_EQ(0u, a.Capacity());
    // DisownMem left the count at 3 with no array behind it; this resets it.
    a.RemoveAll();

    XVector b(4, nullptr);
    b.FromMem(h, 3 * sizeof(void*));
    EXPECT_EQ(3u, b.Count());
    EXPECT_EQ(4u, b.Capacity());
    EXPECT_EQ((std::vector<void*>{&x[0], &x[1], &x[2]}), Contents(b));

    // Capacity was 4, so the old pointers stay and just slot 4 is nulled.
    b.ResizePutBuffer(5, false);
    EXPECT_EQ(5u, b.Count());
    EXPECT_EQ(&x[0], b.Get(0));
    EXPECT_EQ(nullptr, b.Get(4));
    b.ResizePutBuffer(2, true);
    EXPECT_EQ(nullptr, b.Get(0));
    // Size 0 frees the block, which is why StartGetQuick returns null below.
    b.ResizePutBuffer(0, true);
    EXPECT_EQ(0u, b.Count());
    uint32_t count = 9;
    EXPECT_EQ(nullptr, b.StartGetQuick(count));
    b.EndGetQuick();
    EXPECT_EQ(0u, count);
}
