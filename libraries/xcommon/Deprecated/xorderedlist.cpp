/*
 * Keeps a linked list sorted on insertion and searches it by bisection. Add scans from the head
 * for the insertion point, while Search keeps a node and its index in step and follows the links
 * between probes, which saves comparisons rather than steps. Both rely on the order, so an item
 * whose key changes has to be added again before the next search.
 */
#include "xorderedlist.h"

// With this default a partial search in a list of ordered items returns the first one.
int XOrderedListItem::ComparePartial(XOrderedListItem const*) const
{
    return 0;
}

XListItem* XOrderedList::Add(XListItem* item)
{
    // Taken out before the scan, so that the item is neither compared with itself nor linked
    // twice.
    Remove(item);
    XOrderedListItem* ordered = dynamic_cast<XOrderedListItem*>(item);
    if (ordered) {
        for (XListNode* n = m_Head; n; n = n->next) {
            XOrderedListItem* stored = dynamic_cast<XOrderedListItem*>(n->item);
            // Strictly greater, so an item goes behind its equals: adding alpha to Alpha, beta
            // stops at beta.
            if (stored && stored->Compare(ordered) > 0) {
                item->SetNode(LinkBefore(item, n));
                return item;
            }
        }
    }
    return XList::Add(item);
}

XOrderedListItem* XOrderedList::FindByKey(XOrderedListItem const* key) const
{
    return Search(key, false);
}

XOrderedListItem* XOrderedList::FindByPartialKey(XOrderedListItem const* key) const
{
    return Search(key, true);
}

XOrderedListItem* XOrderedList::Search(XOrderedListItem const* key, bool partial) const
{
    if (!m_Head || !key)
        return nullptr;
    int64_t low = 0, high = int64_t(m_Count) - 1;
    // With 5 items the first probe is index 2; a greater key sets low to 3, and the next probe is
    // (3 + 4) / 2 = 3, one link on.
    int64_t mid = high / 2;
    XListNode* current = GetNodeAtPos(uint32_t(mid));
    while (high >= low) {
        XOrderedListItem* item = dynamic_cast<XOrderedListItem*>(current->item);
        int c = item ? (partial ? key->ComparePartial(item) : key->Compare(item)) : 1;
        if (c == 0) {
            // Of several equal items the first is the one found.
            while (current->prev) {
                XOrderedListItem* before = dynamic_cast<XOrderedListItem*>(current->prev->item);
                if (!before || (partial ? key->ComparePartial(before) : key->Compare(before)) != 0)
                    break;
                current = current->prev;
            }
            return dynamic_cast<XOrderedListItem*>(current->item);
        }
        if (c > 0) {
            low = mid + 1;
        } else {
            if (mid == 0)
                break;
            high = mid - 1;
        }
        if (high < low)
            break;
        int64_t next = (low + high) / 2;
        for (; mid < next; ++mid)
            current = current->next;
        for (; mid > next; --mid)
            current = current->prev;
    }
    return nullptr;
}

int XOrderedStringListItem::Compare(XOrderedListItem const* other) const
{
    XOrderedStringListItem const* s = dynamic_cast<XOrderedStringListItem const*>(other);
    return s ? CompareCI(*s) : 1;
}

int XOrderedStringListItem::ComparePartial(XOrderedListItem const* other) const
{
    XOrderedStringListItem const* s = dynamic_cast<XOrderedStringListItem const*>(other);
    return s ? StartsWithCI(*s) : 1;
}

XOrderedStringListItem* XOrderedStringList::AddNew(XString const& text)
{
    XOrderedStringListItem* item = new XOrderedStringListItem(text);
    Add(item);
    return item;
}

XOrderedStringListItem* XOrderedStringList::Find(XString const& text) const
{
    XOrderedStringListItem key(text);
    // Compare gives 0 only against another XOrderedStringListItem, so the downcast of a match
    // holds.
    return static_cast<XOrderedStringListItem*>(FindByKey(&key));
}

XOrderedStringListItem* XOrderedStringList::FindPartial(XString const& text) const
{
    return Find(text);
}
