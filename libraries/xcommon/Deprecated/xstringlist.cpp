/*
 * Gives an XList of strings typed access: the overrides cast the base results, and AddNew and
 * InsertNew wrap text in heap items before linking them. The casts are unchecked, so the list must
 * hold nothing but XStringListItem objects, although Add accepts any XListItem.
 */
#include "xstringlist.h"

XStringList::XStringList(XStringList const& other) : XList()
{
    *this = other;
}

XStringList& XStringList::operator=(XStringList const& other)
{
    // DeleteAll would destroy the strings about to be copied.
    if (&other == this)
        return *this;
    DeleteAll();
    for (XStringListItem* s = other.First(); s; s = other.Next(s))
        AddNew(*s);
    return *this;
}

XListItem* XStringList::Add(XListItem* item)
{
    return XList::Add(item);
}

XStringListItem* XStringList::First() const
{
    // XListItem is the second base of XStringListItem, so the cast can shift the pointer; a null
    // stays null.
    return static_cast<XStringListItem*>(XList::First());
}

XStringListItem* XStringList::Last() const
{
    return static_cast<XStringListItem*>(XList::Last());
}

XStringListItem* XStringList::Next(XListItem const* item) const
{
    return static_cast<XStringListItem*>(XList::Next(item));
}

XStringListItem* XStringList::Prev(XListItem const* item) const
{
    return static_cast<XStringListItem*>(XList::Prev(item));
}

XStringListItem* XStringList::AddNew(XString const& text)
{
    XStringListItem* item = new XStringListItem(text);
    Add(item);
    return item;
}

XStringListItem* XStringList::AddNew(char const* text)
{
    return AddNew(XString(text));
}

XStringListItem* XStringList::InsertNew(XString const& text, uint32_t const& pos)
{
    XStringListItem* item = new XStringListItem(text);
    Insert(item, pos);
    return item;
}

XStringListItem* XStringList::InsertNew(char const* text, uint32_t const& pos)
{
    return InsertNew(XString(text), pos);
}

bool XStringList::Contains(XString const& text) const
{
    for (XStringListItem* s = First(); s; s = Next(s))
        if (*s == text)
            return true;
    return false;
}

uint32_t XStringList::GetTotalStringSize() const
{
    uint32_t total = 0;
    for (XStringListItem* s = First(); s; s = Next(s))
        total += s->Length();
    return total;
}
