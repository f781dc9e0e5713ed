#pragma once
// Program-wide state the toolkit's controls read: the two notices that
// data-bound controls show in place of their contents, and the flag raised
// when the storage card is removed, after which nothing is laid out or
// drawn any more. UI thread only.

#include "xstring.h"

// The page notice of the current page address; a tap on a control clears it.
XString& XUIPendingNotice();
// A notice that the application and the name game set.
XString& XUISecondaryNotice();

bool XUICardGone();
void XUISetCardGone(bool gone);
