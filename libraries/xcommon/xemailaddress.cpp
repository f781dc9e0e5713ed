/*
 * Builds a mail link from the address held in the base string.
 */
#include "xemailaddress.h"

XURL XEmailAddress::AsURL() const
{
    XString text("mailto:");
    text += *this;
    return XURL(text);
}
