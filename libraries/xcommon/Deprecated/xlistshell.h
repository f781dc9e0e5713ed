// XListShell: a linked list of items that it does not own and does not record
// itself in, so one item may sit in several shells. A cursor walks it
// (GetFirst, GetNext, ...). Destroying or emptying a shell frees only its
// nodes; the items stay with their owner.
#pragma once

#include <cstdint>

#include "xlist.h"

class XListShell : public XListBase, public XListItem
{
public:
    XListShell() : m_Cursor(nullptr) {}
    ~XListShell() override;

    virtual XListItem* Add(XListItem* item);
    virtual XListItem* AddIfNotExist(XListItem* item);
    virtual XListItem* GetFirst();
    virtual XListItem* GetLast();
    virtual XListItem* GetNext();
    virtual XListItem* GetPrev();
    virtual XListItem* First() const;
    virtual XListItem* Last() const;

    // Puts the cursor on an item; false when the item is not in the shell.
    bool StartFromMid(XListItem const* item);
    XListItem* Insert(XListItem* item, uint32_t pos);
    XListItem* InsertAfter(XListItem* item, XListItem const* after);
    XListItem* InsertBefore(XListItem* item, XListItem const* before);
    // Throws "Error, item is not part of the list." when the item is not in it.
    void Move(XListItem* item, uint32_t pos);
    // Takes the first node holding the item out; the item is untouched.
    bool Remove(XListItem const* item);
    void RemoveAll();
    // Empties the shell, then appends every item of the other shell in order.
    void Copy(XListShell& other);
    bool Find(XListItem const* item, uint32_t& index) const;
    bool Contains(XListItem const* item) const;

private:
    XListNode* m_Cursor;
};
