// XList: the older intrusive doubly linked list. Every position is one heap
// node; an item (XListItem) records the node that holds it, so it can be in
// at most one owning list at a time. An XList owns its items: it deletes them
// when they are deleted from it, when it is emptied with DeleteAll and when
// it is destroyed. Remove hands an item back to the caller.
#pragma once

#include <cstdint>

class XListItem;

struct XListNode {
    XListNode* prev;
    XListNode* next;
    XListItem* item;
};

// The base of everything an owning list can hold.
class XListItem
{
public:
    XListItem() : m_Node(nullptr) {}
    virtual ~XListItem() {}

    XListNode* Node() const { return m_Node; }
    void SetNode(XListNode* node) { m_Node = node; }

private:
    XListItem(XListItem const&) = delete;
    XListItem& operator=(XListItem const&) = delete;

    XListNode* m_Node; // the node holding the item in its list, or null
};

// The chain of nodes shared by every list.
class XListBase
{
public:
    XListBase() : m_Head(nullptr), m_Tail(nullptr), m_Count(0) {}
    virtual ~XListBase() {}

    uint32_t Count() const { return m_Count; }

    // The node holding the item (compared by pointer) and its position, or null.
    XListNode* FindNodeByItem(XListItem const* item, uint32_t& index) const;
    // The node at a position; null at the count; throws "Error, index out of range."
    // beyond it.
    XListNode* GetNodeAtPos(uint32_t pos) const;

protected:
    // Links a new node for the item in front of `before` (at the tail when null).
    XListNode* LinkBefore(XListItem* item, XListNode* before);
    // Unlinks and frees a node.
    void Unlink(XListNode* node);
    // Frees every node without touching the items.
    void FreeNodes();

    XListNode* m_Head;
    XListNode* m_Tail;
    uint32_t m_Count;

private:
    XListBase(XListBase const&) = delete;
    XListBase& operator=(XListBase const&) = delete;
};

class XList : public XListBase, public XListItem
{
public:
    XList() {}
    ~XList() override;

    virtual XListItem* Add(XListItem* item);
    virtual XListItem* First() const;
    virtual XListItem* Last() const;
    virtual XListItem* Next(XListItem const* item) const;
    virtual XListItem* Prev(XListItem const* item) const;

    XListItem* Insert(XListItem* item, uint32_t pos);
    XListItem* InsertAfter(XListItem* item, XListItem const* after);
    XListItem* InsertBefore(XListItem* item, XListItem const* before);
    // Throws "Error, item is not part of the list." when the item is not in it.
    void Move(XListItem* item, uint32_t pos);
    // The new item takes the old item's place; the old one leaves the list.
    void Replace(XListItem* oldItem, XListItem* newItem);
    // Takes the item out of the list; it survives and may join another list.
    void Remove(XListItem* item);
    void Delete(XListItem* item);
    void DeleteAll();

    XListItem* GetNth(uint32_t pos) const;
    XListItem* operator[](uint32_t pos) const { return GetNth(pos); }
    XListItem* GetNthAfter(XListItem* item, uint32_t n) const;
    XListItem* GetNthBefore(XListItem* item, uint32_t n) const;
    bool Find(XListItem const* item, uint32_t& index) const;
    bool Contains(XListItem const* item) const;

protected:
    bool Owns(XListItem const* item) const;
};
