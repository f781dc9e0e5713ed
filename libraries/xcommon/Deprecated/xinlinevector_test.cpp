/*
 * Exercises both vectors through one concrete class, PairVector, which orders pairs by key alone.
 * The tag tells equal keys apart, and Dump prints each pair as its key and a letter, so one string
 * shows order and identity together.
 */
#include "xinlinevector.h"

#include <string>

#include <gtest/gtest.h>

#include "xmemory.h"

namespace {

struct Pair {
    int32_t key;
    int32_t tag;
};

class PairVector : public XOrderedInlineVector
{
public:
    PairVector() : XOrderedInlineVector(sizeof(Pair), 2) {}
    int Compare(void const* key, void const* element) const override
    {
        int32_t a = static_cast<Pair const*>(key)->key;
        int32_t b = static_cast<Pair const*>(element)->key;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};

std::string Dump(XInlineVector const& v)
{
    std::string s;
    for (uint32_t i = 0; i < v.Count(); ++i) {
        Pair const* p = static_cast<Pair const*>(v.GetNth(i));
        s += std::to_string(p->key) + std::string(1, char('a' + p->tag)) + " ";
    }
    return s;
}

} // namespace

TEST(XInlineVector, GrowsShrinksAndFindsBytes)
{
    PairVector v;
    // Through the base reference, Add is the plain append; v.Add would be the sorting one.
    XInlineVector& plain = v;
    for (int i = 0; i < 5; ++i) {
        Pair p{i, 0};
        plain.Add(&p);
    }
    // The capacity grew by steps of 2: 2, 4, then 6 for the fifth element.
    EXPECT_EQ(plain.Capacity(), 6u);
    Pair p{9, 1};
    plain.Insert(&p, 1);
    plain.PutNth(&p, 0);
    EXPECT_EQ(Dump(plain), "9b 9b 1a 2a 3a 4a ");
    uint32_t index = 99;
    Pair wanted{2, 0};
    // The qualified name bypasses the override and compares bytes, so the tag counts too: {2, 0}
    // matches, {2, 1} below does not.
    EXPECT_TRUE(plain.XInlineVector::Find(&wanted, index));
    EXPECT_EQ(index, 3u);
    Pair other{2, 1};
    EXPECT_FALSE(plain.XInlineVector::Find(&other, index));

    plain.Remove(0);
    // After the first removal 1 slot is free, less than a step; after this one 2 are free and the
    // block shrinks.
    plain.Remove(0);
    EXPECT_EQ(plain.Capacity(), 4u); // a whole step free: shrunk
    EXPECT_EQ(Dump(plain), "1a 2a 3a 4a ");

    PairVector copy;
    copy = v;
    plain.DeleteAll();
    EXPECT_EQ(plain.Count(), 0u);
    EXPECT_EQ(Dump(copy), "1a 2a 3a 4a ");

    Pair* block = static_cast<Pair*>(XMalloc(2 * sizeof(Pair)));
    block[0] = Pair{7, 2};
    block[1] = Pair{8, 3};
    // The vector now owns the block and frees it, so the test must not.
    copy.FromMem(block, 2 * sizeof(Pair));
    EXPECT_EQ(Dump(copy), "7c 8d ");
}

TEST(XOrderedInlineVector, SortedWithEqualKeysInOrder)
{
    PairVector v;
    int keys[] = {5, 3, 5, 1, 3};
    for (int i = 0; i < 5; ++i) {
        // The tag is the insertion position: 5a 3b 5c 1d 3e. Sorting must keep b before e and a
        // before c.
        Pair p{keys[i], i};
        v.Add(&p);
    }
    EXPECT_EQ(Dump(v), "1d 3b 3e 5a 5c ");
    Pair key{3, 0};
    uint32_t index = 99;
    EXPECT_TRUE(v.Find(&key, index));
    // Checks the key and not the index, since either 3 is a valid hit; here the first midpoint, 2,
    // lands on 3e.
    EXPECT_EQ(static_cast<Pair*>(v.GetNth(index))->key, 3);
    Pair absent{4, 0};
    EXPECT_EQ(v.FindByKey(&absent), nullptr);
    EXPECT_EQ(static_cast<Pair*>(v.FindByKey(&key))->key, 3);
}
