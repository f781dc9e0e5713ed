// Key events.

#include "xuikeyevent.h"

// Packs a window message into the record, narrowing both parameters to 32 bits.
XUIKeyEvent::XUIKeyEvent(uint32_t message_, WPARAM wParam, LPARAM lParam)
{
    message = message_;
    key = uint32_t(wParam);
    keyFlags = uint32_t(lParam);
}
