/*
 * Tests the owning list, the non-owning shell and the lookups by name. Items are small counted
 * objects: the live count shows who deletes what, and the values are joined into a string that
 * shows the order at a glance. Walking a list both ways checks the next and prev links separately.
 * Stack objects stand for items that a list must not own.
 */
#include "xlist.h"
#include "xlistshell.h"
#include "xnamedlist.h"

#include <string>

#include <gtest/gtest.h>

#include "xexception.h"

namespace {

// An item that counts how many of its kind are alive.
class Counted : public XListItem
{
public:
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() override { --alive; }
    int value;
    // Shared by the tests in this program, so those that check it set it to 0 first.
    static int alive;
};
int Counted::alive = 0;

int V(XListItem const* i)
{
    // -1 stands for no item, which keeps null results comparable with EXPECT_EQ; the tests use
    // values from 0 up.
    return i ? static_cast<Counted const*>(i)->value : -1;
}

std::string Order(XList const& list)
{
    std::string s;
    for (XListItem* i = list.First(); i; i = list.Next(i))
        s += std::to_string(V(i));
    return s;
}

std::string Backwards(XList const& list)
{
    std::string s;
    for (XListItem* i = list.Last(); i; i = list.Prev(i))
        s += std::to_string(V(i));
    return s;
}

// Takes the shell by non-const reference because GetFirst and GetNext carry the position inside
// the shell, where XList is asked for the item after a given one.
std::string Order(XListShell& shell)
{
    std::string s;
    for (XListItem* i = shell.GetFirst(); i; i = shell.GetNext())
        s += std::to_string(V(i));
    return s;
}

} // namespace

TEST(XList, OwnsItsItems)
{
    Counted::alive = 0;
    Counted* kept = new Counted(9);
    {
        XList list;
        for (int i = 0; i < 3; ++i)
            list.Add(new Counted(i));
        list.Add(kept);
        EXPECT_EQ(Counted::alive, 4);
        // Removal does not delete, so the count is still 4 until Delete below brings it to 3.
        list.Remove(kept); // survives and may join another list
        EXPECT_EQ(kept->Node(), nullptr);
        EXPECT_EQ(list.Count(), 3u);
        list.Delete(list.First());
        EXPECT_EQ(Counted::alive, 3);
        EXPECT_EQ(Order(list), "12");
    }
    // The list's destructor deleted items 1 and 2; kept had left the list and is the one still
    // alive.
    EXPECT_EQ(Counted::alive, 1);
    XList other;
    other.Add(kept);
    EXPECT_EQ(other.First(), kept);
    other.DeleteAll();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(other.Count(), 0u);
    other.Add(new Counted(5)); // still usable after DeleteAll
    EXPECT_EQ(Order(other), "5");
}

TEST(XList, PositionsAndInserts)
{
    XList list;
    Counted* a = new Counted(1);
    Counted* b = new Counted(2);
    Counted* c = new Counted(3);
    list.Add(a);
    list.Add(c);
    list.Insert(b, 1);
    // A position past the end appends.
    list.Insert(new Counted(4), 99);
    EXPECT_EQ(Order(list), "1234");
    EXPECT_EQ(Backwards(list), "4321");

    // Lives on the stack, so it must never end up in the owning list, which would delete it.
    Counted stranger(7);
    list.InsertBefore(new Counted(0), &stranger); // not in the list: at the front
    list.InsertAfter(new Counted(5), &stranger);  // not in the list: at the end
    list.InsertAfter(new Counted(8), b);
    list.InsertBefore(new Counted(9), b);
    // From 1234 the two fallbacks give 012345; 8 then goes behind 2 and 9 in front of it.
    EXPECT_EQ(Order(list), "0192834" "5");

    EXPECT_EQ(V(list.GetNth(0)), 0);
    EXPECT_EQ(V(list[3]), 2);
    EXPECT_EQ(list.GetNth(8), nullptr);
    // Two steps on from 2 pass 8 and reach 3; two steps back pass 9 and reach 1.
    EXPECT_EQ(V(list.GetNthAfter(b, 2)), 3);
    EXPECT_EQ(V(list.GetNthBefore(b, 2)), 1);
    EXPECT_EQ(list.GetNthAfter(b, 10), nullptr);
    uint32_t index = 0;
    EXPECT_TRUE(list.Find(b, index));
    EXPECT_EQ(index, 3u);
    EXPECT_FALSE(list.Contains(&stranger));

    list.Move(b, 0);
    EXPECT_EQ(Order(list), "2019834" "5");
    EXPECT_THROW(list.Move(&stranger, 0), XException);
    try {
        list.Move(&stranger, 0);
    } catch (XException const& e) {
        EXPECT_STREQ(e.what(), "Error, item is not part of the list.");
        EXPECT_EQ(e.Code(), 0);
    }
    // The list has 8 items: position 8 is the end and gives null, 9 is out of range.
    EXPECT_EQ(list.GetNodeAtPos(8), nullptr);
    EXPECT_THROW(list.GetNodeAtPos(9), XException);

    Counted* replacement = new Counted(6);
    list.Replace(a, replacement);
    EXPECT_EQ(a->Node(), nullptr);
    EXPECT_EQ(Order(list), "2069834" "5");
    // Replace handed the old item back, so the test deletes it.
    delete a;

    // An item of another list is never unlinked through this one.
    XList other;
    Counted* foreign = new Counted(3);
    other.Add(foreign);
    list.Remove(foreign);
    EXPECT_EQ(other.Count(), 1u);
    EXPECT_EQ(list.Count(), 8u);
}

TEST(XListShell, SharesItemsWithoutOwningThem)
{
    Counted::alive = 0;
    // Stack items, which a shell may hold because it does not delete them.
    Counted a(1), b(2), c(3);
    {
        XListShell one, two;
        one.Add(&a);
        one.Add(&b);
        // Already present, so nothing is added; with 3 put in at position 1 the order is 132.
        one.AddIfNotExist(&a);
        one.Insert(&c, 1);
        // The same item is now in two shells at once, which an owning list does not allow.
        two.Add(&b);
        EXPECT_EQ(Order(one), "132");
        EXPECT_EQ(Order(two), "2");

        // Sets the position to 3, so the next step gives 2 and the one after that reaches the end.
        EXPECT_TRUE(one.StartFromMid(&c));
        EXPECT_EQ(V(one.GetNext()), 2);
        EXPECT_EQ(one.GetNext(), nullptr);
        EXPECT_EQ(V(one.GetLast()), 2);
        EXPECT_EQ(V(one.GetPrev()), 3);

        // The earlier content of two is replaced, not extended: its single 2 becomes 132.
        two.Copy(one);
        EXPECT_EQ(Order(two), "132");
        EXPECT_TRUE(one.Remove(&c));
        EXPECT_FALSE(one.Remove(&c));
        EXPECT_EQ(Order(one), "12");
        one.Move(&b, 0);
        EXPECT_EQ(Order(one), "21");
        // 3 was removed above, so moving it throws, as it does for the owning list.
        EXPECT_THROW(one.Move(&c, 0), XException);
        one.InsertBefore(&c, &a);
        EXPECT_EQ(Order(one), "231");
        one.RemoveAll();
        EXPECT_EQ(one.Count(), 0u);
        EXPECT_EQ(one.GetFirst(), nullptr);
    }
    // Both shells are gone and the three items are still alive.
    EXPECT_EQ(Counted::alive, 3);
}

TEST(XNamedList, FindByName)
{
    XNamedList list;
    list.AddNew("alpha");
    XNamedListItem* beta = list.AddNew("beta");
    list.AddNew("beta");
    // Of two items with the same name the first added is returned, and the next check shows that
    // case matters.
    EXPECT_EQ(list.FindByName("beta"), beta);
    EXPECT_EQ(list.FindByName("BETA"), nullptr);

    XNamedListShell shell;
    shell.Add(list.First());
    shell.Add(beta);
    // The shell holds the same objects as the list, so the search returns the identical pointer.
    EXPECT_EQ(shell.FindByName("beta"), beta);
    EXPECT_EQ(shell.FindByName("gamma"), nullptr);
}
