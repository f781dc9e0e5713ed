// XURL: a URL held as text (it is an XString) with accessors for its server,
// path and file name, and the percent escaping of URL parts. Nothing is
// validated: a text without "//" or "/" yields the whole text or an empty
// part. Strings returned by value belong to the caller; WithoutProtocolTag
// points into this object's own text.
#pragma once

#include "xstring.h"

class XURL : public XString
{
public:
    XURL() {}
    XURL(XString const& text) : XString(text) {}
    XURL(XURL const& other) : XString(other) {}
    XURL& operator=(XURL const& other)
    {
        XString::operator=(other);
        return *this;
    }
    ~XURL() override {}

    // The host part: "h:8080" of "a://h:8080/x", "h" of "h/d".
    XString Server() const;
    // From the first single '/' up to the query: "/d/f.xml" of "a://h/d/f.xml?x=1".
    XString Path() const;
    // The text behind a leading "http://" (any case), else the whole text.
    char const* WithoutProtocolTag() const;
    // The text after the last '/'.
    XString FileName() const;
    // Replaces the text after the last '/' (the whole text when there is none).
    XURL& FileName(XString const& name);

    // Every byte but an ASCII letter or digit becomes "%XX".
    static XString Escape(XString const& text);
    // Every "%" with two hexadecimal digits becomes the byte they give.
    static XString Unescape(XString const& text);
};
