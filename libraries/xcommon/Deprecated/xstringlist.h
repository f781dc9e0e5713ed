// XStringList: an owning linked list of strings (XStringListItem), kept in
// the order they were added. The list owns the copies it makes; the pointers
// it returns stay valid until the string is deleted from the list.
#pragma once

#include <cstdint>

#include "xlist.h"
#include "xstring.h"

class XStringListItem : public XString, public XListItem
{
public:
    XStringListItem() {}
    explicit XStringListItem(XString const& text) : XString(text) {}
    explicit XStringListItem(char const* text) : XString(text) {}
};

class XStringList : public XList
{
public:
    XStringList() {}
    XStringList(XStringList const& other);
    // Deletes every item, then copies every string of the other list in order.
    XStringList& operator=(XStringList const& other);

    XListItem* Add(XListItem* item) override;
    XStringListItem* First() const override;
    XStringListItem* Last() const override;
    XStringListItem* Next(XListItem const* item) const override;
    XStringListItem* Prev(XListItem const* item) const override;

    // Append a copy and return it.
    XStringListItem* AddNew(XString const& text);
    XStringListItem* AddNew(char const* text);
    // Insert a copy at a position (appended at or beyond the count).
    XStringListItem* InsertNew(XString const& text, uint32_t const& pos);
    XStringListItem* InsertNew(char const* text, uint32_t const& pos);
    // Case-sensitive.
    bool Contains(XString const& text) const;
    using XList::Contains;
    // The sum of the lengths of the strings.
    uint32_t GetTotalStringSize() const;
};
