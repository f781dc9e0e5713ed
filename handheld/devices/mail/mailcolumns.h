// The columns both the account list and the mailer ask of the stores table,
// and the test that tells a mail account's row.
#pragma once

#include "wce.h"

inline SPropTagArray MailStoreColumns()
{
    static ULONG const tags[] = {PR_ENTRYID, PR_DISPLAY_NAME_W, PR_MAIL_ACCOUNT_STORE};
    return SPropTagArray{3, tags};
}

// A row whose three columns came back with exactly the asked tags: the store
// carries the mail-account property.
inline bool IsMailAccountRow(SRow const& row)
{
    return row.cValues == 3 && row.lpProps != nullptr && row.lpProps[0].ulPropTag == PR_ENTRYID &&
           row.lpProps[1].ulPropTag == PR_DISPLAY_NAME_W && row.lpProps[2].ulPropTag == PR_MAIL_ACCOUNT_STORE;
}
