// XNamedListItem, XNamedList and XNamedListShell: older list items that carry
// a name, an owning list of them and a non-owning shell, both searchable by
// name (case-sensitive).
#pragma once

#include "xlist.h"
#include "xlistshell.h"
#include "xstring.h"

class XNamedListItem : public XListItem
{
public:
    XNamedListItem() {}
    explicit XNamedListItem(XString const& name) : m_Name(name) {}

    XString const& GetName() const { return m_Name; }
    void PutName(XString const& name) { m_Name = name; }

private:
    XString m_Name;
};

class XNamedList : public XList
{
public:
    // The first item whose name equals the text, or null.
    virtual XNamedListItem* FindByName(XString const& name) const;
    // Creates an item with the name (owned by the list) and appends it.
    XNamedListItem* AddNew(XString const& name);
};

class XNamedListShell : public XListShell
{
public:
    // The first item whose name equals the text, found through the cursor
    // (which is left on it), or null.
    virtual XNamedListItem* FindByName(XString const& name);
};
