/*
 * Links, finds and walks nodes that point at items, changing the chain through LinkBefore, Unlink
 * and FreeNodes. GetFirst, GetLast, GetNext and GetPrev share one cursor, so nested loops over the
 * same shell disturb each other. First and Last read the ends without touching it.
 */
#include "xlistshell.h"

#include "xexception.h"

XListShell::~XListShell()
{
    FreeNodes();
}

XListItem* XListShell::Add(XListItem* item)
{
    LinkBefore(item, nullptr);
    return item;
}

XListItem* XListShell::AddIfNotExist(XListItem* item)
{
    if (!Contains(item))
        Add(item);
    return item;
}

XListItem* XListShell::GetFirst()
{
    m_Cursor = m_Head;
    return m_Cursor ? m_Cursor->item : nullptr;
}

XListItem* XListShell::GetLast()
{
    m_Cursor = m_Tail;
    return m_Cursor ? m_Cursor->item : nullptr;
}

// Past the last node the cursor becomes null and stays so until GetFirst, GetLast or a successful
// StartFromMid sets it again.
XListItem* XListShell::GetNext()
{
    if (m_Cursor)
        m_Cursor = m_Cursor->next;
    return m_Cursor ? m_Cursor->item : nullptr;
}

XListItem* XListShell::GetPrev()
{
    if (m_Cursor)
        m_Cursor = m_Cursor->prev;
    return m_Cursor ? m_Cursor->item : nullptr;
}

XListItem* XListShell::First() const
{
    return m_Head ? m_Head->item : nullptr;
}

XListItem* XListShell::Last() const
{
    return m_Tail ? m_Tail->item : nullptr;
}

bool XListShell::StartFromMid(XListItem const* item)
{
    uint32_t index;
    XListNode* node = FindNodeByItem(item, index);
    if (node)
        m_Cursor = node;
    return node != nullptr;
}

XListItem* XListShell::Insert(XListItem* item, uint32_t pos)
{
    if (pos >= m_Count)
        return Add(item);
    LinkBefore(item, GetNodeAtPos(pos));
    return item;
}

// An unknown after item, like the last one, gives a null successor, so the item is appended.
XListItem* XListShell::InsertAfter(XListItem* item, XListItem const* after)
{
    uint32_t index;
    XListNode* node = FindNodeByItem(after, index);
    LinkBefore(item, node ? node->next : nullptr);
    return item;
}

// An unknown before item puts the new one in front of the head.
XListItem* XListShell::InsertBefore(XListItem* item, XListItem const* before)
{
    uint32_t index;
    XListNode* node = FindNodeByItem(before, index);
    LinkBefore(item, node ? node : m_Head);
    return item;
}

void XListShell::Move(XListItem* item, uint32_t pos)
{
    if (!Remove(item))
        throw XException("Error, item is not part of the list.", 0);
    // The position counts in the list without the item: moving A to 1 in A, B, C gives B, A, C.
    Insert(item, pos);
}

bool XListShell::Remove(XListItem const* item)
{
    uint32_t index;
    XListNode* node = FindNodeByItem(item, index);
    if (!node)
        return false;
    // The cursor must not stay on a node that is going away; a loop that removes its current item
    // therefore ends at the next GetNext.
    if (m_Cursor == node)
        m_Cursor = nullptr;
    Unlink(node);
    return true;
}

void XListShell::RemoveAll()
{
    FreeNodes();
    m_Cursor = nullptr;
}

void XListShell::Copy(XListShell& other)
{
    // RemoveAll would free the very nodes to be copied from.
    if (&other == this)
        return;
    RemoveAll();
    for (XListNode* n = other.m_Head; n; n = n->next)
        Add(n->item);
}

bool XListShell::Find(XListItem const* item, uint32_t& index) const
{
    return FindNodeByItem(item, index) != nullptr;
}

bool XListShell::Contains(XListItem const* item) const
{
    uint32_t index;
    return Find(item, index);
}
