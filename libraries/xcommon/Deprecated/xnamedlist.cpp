/*
 * Looks items up by name with a linear walk, skipping those that are not an XNamedListItem; the
 * list walks with First and Next, the shell with its shared cursor.
 */
#include "xnamedlist.h"

XNamedListItem* XNamedList::FindByName(XString const& name) const
{
    for (XListItem* i = First(); i; i = Next(i)) {
        XNamedListItem* named = dynamic_cast<XNamedListItem*>(i);
        if (named && named->GetName() == name)
            return named;
    }
    return nullptr;
}

XNamedListItem* XNamedList::AddNew(XString const& name)
{
    XNamedListItem* item = new XNamedListItem(name);
    Add(item);
    return item;
}

XNamedListItem* XNamedListShell::FindByName(XString const& name)
{
    for (XListItem* i = GetFirst(); i; i = GetNext()) {
        XNamedListItem* named = dynamic_cast<XNamedListItem*>(i);
        if (named && named->GetName() == name)
            return named;
    }
    // The walk ran off the end, so the cursor is null here and a caller's own walk has lost its
    // place.
    return nullptr;
}
