#pragma once
// XUIObject: the root of the handheld toolkit's classes. Its virtual
// destructor is its only operation, so an owner can delete any toolkit
// object through it.

class XUIObject {
public:
    XUIObject() = default;
    XUIObject(XUIObject const&) = default;
    XUIObject& operator=(XUIObject const&) = default;
    virtual ~XUIObject() = default;
};
