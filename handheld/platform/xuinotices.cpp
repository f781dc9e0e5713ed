// Notices and the card-gone flag.

#include "xuinotices.h"

namespace {

// Holds one flag and two strings, each built on first use and returned by reference for callers to
// change.
bool g_cardGone = false;

}  // namespace

XString& XUIPendingNotice()
{
    static XString notice;
    return notice;
}

XString& XUISecondaryNotice()
{
    static XString notice;
    return notice;
}

bool XUICardGone()
{
    return g_cardGone;
}

void XUISetCardGone(bool gone)
{
    g_cardGone = gone;
}
