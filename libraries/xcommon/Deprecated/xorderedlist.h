// XOrderedList: an owning linked list that keeps its items sorted by their own
// Compare (equal items in insertion order) and finds them by a binary search
// that walks the chain. XOrderedStringList holds strings sorted
// case-insensitively. Both own their items.
#pragma once

#include "xlist.h"
#include "xstring.h"

class XOrderedListItem : public XListItem
{
public:
    // Negative, 0 or positive like strcmp: this item against the other.
    virtual int Compare(XOrderedListItem const* other) const = 0;
    // 0 when this item matches the other as a partial key.
    virtual int ComparePartial(XOrderedListItem const* other) const;
};

class XOrderedList : public XList
{
public:
    // Inserts the item in front of the first stored item that compares
    // greater than it (after the equal ones); an item already in the list
    // is taken out first.
    XListItem* Add(XListItem* item) override;
    // Binary searches with the key's Compare / ComparePartial; null when not found.
    virtual XOrderedListItem* FindByKey(XOrderedListItem const* key) const;
    virtual XOrderedListItem* FindByPartialKey(XOrderedListItem const* key) const;

private:
    XOrderedListItem* Search(XOrderedListItem const* key, bool partial) const;
};

class XOrderedStringListItem : public XOrderedListItem, public XString
{
public:
    XOrderedStringListItem() {}
    explicit XOrderedStringListItem(XString const& text) : XString(text) {}

    // Case-insensitive order of the two texts.
    int Compare(XOrderedListItem const* other) const override;
    // 0 when this text begins with the other's text, ignoring case.
    int ComparePartial(XOrderedListItem const* other) const override;
};

class XOrderedStringList : public XOrderedList
{
public:
    // Adds a new item holding a copy of the text (owned by the list).
    XOrderedStringListItem* AddNew(XString const& text);
    // The stored item equal to the text ignoring case (the first of several), or null.
    XOrderedStringListItem* Find(XString const& text) const;
    // The same search as Find.
    XOrderedStringListItem* FindPartial(XString const& text) const;
    using XList::Find;
};
