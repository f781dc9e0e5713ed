// XOrderedStringVector: a sorted vector of XString copies that it owns,
// ordered by case-sensitive XString::Compare (duplicates allowed, equal
// strings in insertion order). DeleteAll and the destructor delete the
// copies; pointers returned stay valid until then.
#pragma once

#include "xstring.h"
#include "xvector.h"

class XOrderedStringVector : public XVector
{
public:
    explicit XOrderedStringVector(uint32_t step = 10);
    ~XOrderedStringVector() override;

    // Adds a copy at its sorted place, after equal strings, and returns it.
    XString* AddString(XString const& text);
    // The stored string equal to the text, or null.
    XString* FindByKey(XString const& text) const;
    bool Contains(XString const& text) const;
    // Deletes every string (last first) and empties the vector.
    void DeleteAll();

private:
    XOrderedStringVector(XOrderedStringVector const&) = delete;
    XOrderedStringVector& operator=(XOrderedStringVector const&) = delete;
};
