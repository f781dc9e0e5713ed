// XEmailAddress: an e-mail address (the string itself) with a display name,
// as kept for the support contacts of the catalogues.
#pragma once

#include "xstring.h"
#include "xurl.h"

class XEmailAddress : public XString
{
public:
    XEmailAddress() {}
    // The address and the display name are both the given text.
    XEmailAddress(char const* text) : XString(text), m_DisplayName(text) {}
    XEmailAddress(XString const& text) : XString(text), m_DisplayName(text) {}
    XEmailAddress(char const* address, char const* displayName) : XString(address), m_DisplayName(displayName) {}
    XEmailAddress(XString const& address, XString const& displayName)
        : XString(address), m_DisplayName(displayName)
    {
    }
    XEmailAddress(XEmailAddress const& other) = default;
    XEmailAddress& operator=(XEmailAddress const& other) = default;
    ~XEmailAddress() override {}

    XString const& DisplayName() const { return m_DisplayName; }

    // "mailto:" followed by the address; the display name is not used.
    XURL AsURL() const;

private:
    XString m_DisplayName;
};
