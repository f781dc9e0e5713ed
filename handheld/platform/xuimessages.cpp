// Payloads of the toolkit's messages.

#include "xuimessages.h"

#include <initializer_list>

#include "xmemory.h"

// Frees a message's payload through lParam alone, and registers that same function as discard hook
// for each toolkit message.
void XUIFreeMessageData(UINT, WPARAM, LPARAM lParam)
{
    XFree(reinterpret_cast<void*>(lParam));
}

void XUIInstallMessageHooks()
{
    for (UINT message : {XUIM_NOTIFY, XUIM_CHOICE, XUIM_KEY})
        WCESetDiscardHook(message, XUIFreeMessageData);
}
