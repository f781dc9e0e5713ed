/*
 * Stores heap copies of strings in an XVector ordered by XString::Compare, and deletes them itself
 * through the stored pointers.
 */
#include "xorderedstringvector.h"

XOrderedStringVector::XOrderedStringVector(uint32_t step) : XVector(step, &XString::Compare)
{
}

XOrderedStringVector::~XOrderedStringVector()
{
    DeleteAll();
}

XString* XOrderedStringVector::AddString(XString const& text)
{
    XString* copy = new XString(text);
    try {
        Add(copy);
    } catch (...) {
        // Add failed, so the vector does not hold the copy and nothing else would delete it.
        delete copy;
        throw;
    }
    return copy;
}

XString* XOrderedStringVector::FindByKey(XString const& text) const
{
    return static_cast<XString*>(XVector::FindByKey(&text));
}

bool XOrderedStringVector::Contains(XString const& text) const
{
    return FindByKey(text) != nullptr;
}

void XOrderedStringVector::DeleteAll()
{
    for (uint32_t i = Count(); i > 0; --i)
        delete static_cast<XString*>(Get(i - 1));
    // The pointers now dangle and must go, or a later DeleteAll would delete the strings again.
    RemoveAll();
}
