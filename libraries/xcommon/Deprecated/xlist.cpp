/*
 * Implements a doubly linked list whose nodes are separate from the items, with a link from each
 * owned item back to its node. XListBase handles the chain and the count and leaves the items
 * alone; XList sets or clears an item's node around those calls. Changes relative to an existing
 * item first ask Owns, while stepping from an item follows its node directly. Nodes and items are
 * freed together in DeleteAll, which the destructor also uses.
 */
#include "xlist.h"

#include "xexception.h"

// ---------------------------------------------------------------------------
// XListBase

XListNode* XListBase::FindNodeByItem(XListItem const* item, uint32_t& index) const
{
    uint32_t i = 0;
    for (XListNode* n = m_Head; n; n = n->next, ++i) {
        if (n->item == item) {
            index = i;
            return n;
        }
    }
    return nullptr;
}

XListNode* XListBase::GetNodeAtPos(uint32_t pos) const
{
    // A position equal to the count passes and yields null, the place after the last node.
    if (pos > m_Count)
        throw XException("Error, index out of range.", 0);
    XListNode* n = m_Head;
    while (n && pos--)
        n = n->next;
    return n;
}

XListNode* XListBase::LinkBefore(XListItem* item, XListNode* before)
{
    XListNode* node = new XListNode;
    node->item = item;
    node->next = before;
    // With no node to go before, the new one follows the old tail. Both neighbours are then
    // linked, and a missing neighbour means that the head or tail moves instead.
    node->prev = before ? before->prev : m_Tail;
    if (node->prev)
        node->prev->next = node;
    else
        m_Head = node;
    if (before)
        before->prev = node;
    else
        m_Tail = node;
    ++m_Count;
    return node;
}

// Does not touch the item, whose node pointer would dangle after the delete; XList::Remove clears
// it.
void XListBase::Unlink(XListNode* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        m_Head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_Tail = node->prev;
    --m_Count;
    delete node;
}

void XListBase::FreeNodes()
{
    XListNode* n = m_Head;
    while (n) {
        // Read before the delete, as the node is gone afterwards.
        XListNode* next = n->next;
        delete n;
        n = next;
    }
    m_Head = m_Tail = nullptr;
    m_Count = 0;
}

// ---------------------------------------------------------------------------
// XList

XList::~XList()
{
    DeleteAll();
}

bool XList::Owns(XListItem const* item) const
{
    // An item's node belongs to this list when walking the node's chain
    // reaches this list's head. Reads trust the item's node; changes check it
    // first, so an item of another list can never unlink nodes here.
    if (!item || !item->Node())
        return false;
    // The walk takes as many steps as the item's position, so checked changes cost more towards
    // the end of a long list, while Next and Prev take one step.
    XListNode* n = item->Node();
    while (n->prev)
        n = n->prev;
    return n == m_Head;
}

XListItem* XList::Add(XListItem* item)
{
    // The item must not be in an owning list already, since its single node pointer is overwritten
    // here.
    item->SetNode(LinkBefore(item, nullptr));
    return item;
}

XListItem* XList::First() const
{
    return m_Head ? m_Head->item : nullptr;
}

XListItem* XList::Last() const
{
    return m_Tail ? m_Tail->item : nullptr;
}

XListItem* XList::Next(XListItem const* item) const
{
    if (!item || !item->Node())
        return nullptr;
    XListNode* n = item->Node()->next;
    return n ? n->item : nullptr;
}

XListItem* XList::Prev(XListItem const* item) const
{
    if (!item || !item->Node())
        return nullptr;
    XListNode* n = item->Node()->prev;
    return n ? n->item : nullptr;
}

XListItem* XList::Insert(XListItem* item, uint32_t pos)
{
    if (pos >= m_Count)
        return Add(item);
    // pos is below the count here, so a node is found and the new one goes in front of it.
    item->SetNode(LinkBefore(item, GetNodeAtPos(pos)));
    return item;
}

XListItem* XList::InsertAfter(XListItem* item, XListItem const* after)
{
    if (!Owns(after) || !after->Node()->next)
        return Add(item);
    item->SetNode(LinkBefore(item, after->Node()->next));
    return item;
}

XListItem* XList::InsertBefore(XListItem* item, XListItem const* before)
{
    // An unknown or null item means the front. In an empty list m_Head is null, and LinkBefore
    // then makes the new node both head and tail.
    XListNode* at = Owns(before) ? before->Node() : m_Head;
    item->SetNode(LinkBefore(item, at));
    return item;
}

void XList::Move(XListItem* item, uint32_t pos)
{
    if (!Owns(item))
        throw XException("Error, item is not part of the list.", 0);
    // The item leaves first, so pos counts in the shortened list: moving the first of A B C to 1
    // gives B A C, and a position past the end appends.
    Remove(item);
    Insert(item, pos);
}

void XList::Replace(XListItem* oldItem, XListItem* newItem)
{
    if (!Owns(oldItem))
        return;
    // The node stays linked and changes its item, so the position, the neighbours and the count
    // stay as they are.
    XListNode* node = oldItem->Node();
    node->item = newItem;
    newItem->SetNode(node);
    oldItem->SetNode(nullptr);
}

void XList::Remove(XListItem* item)
{
    if (!Owns(item))
        return;
    // Unlink needs the node pointer, so it is cleared afterwards.
    Unlink(item->Node());
    item->SetNode(nullptr);
}

void XList::Delete(XListItem* item)
{
    Remove(item);
    delete item;
}

void XList::DeleteAll()
{
    XListNode* n = m_Head;
    // The chain is detached first, so an item's destructor that looks at this list finds it empty
    // instead of half freed.
    m_Head = m_Tail = nullptr;
    m_Count = 0;
    while (n) {
        XListNode* next = n->next;
        n->item->SetNode(nullptr);
        delete n->item;
        delete n;
        n = next;
    }
}

XListItem* XList::GetNth(uint32_t pos) const
{
    XListNode* n = m_Head;
    // Running off the end gives null, where GetNodeAtPos would throw.
    while (n && pos--)
        n = n->next;
    return n ? n->item : nullptr;
}

XListItem* XList::GetNthAfter(XListItem* item, uint32_t n) const
{
    if (!item || !item->Node())
        return nullptr;
    XListNode* node = item->Node();
    // Counts steps from the item itself: 0 returns the item, and too many steps return null.
    while (node && n--)
        node = node->next;
    return node ? node->item : nullptr;
}

XListItem* XList::GetNthBefore(XListItem* item, uint32_t n) const
{
    if (!item || !item->Node())
        return nullptr;
    XListNode* node = item->Node();
    while (node && n--)
        node = node->prev;
    return node ? node->item : nullptr;
}

bool XList::Find(XListItem const* item, uint32_t& index) const
{
    // Searches this list's chain by pointer and does not read the item, so null is simply not
    // found.
    return FindNodeByItem(item, index) != nullptr;
}

bool XList::Contains(XListItem const* item) const
{
    uint32_t index;
    return Find(item, index);
}
