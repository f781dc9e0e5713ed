// The soft input panel.

#include "xuisip.h"

#include "wceshell.h"

bool XUISipIsOn()
{
    SIPINFO info{};
    info.cbSize = sizeof info;
    return SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) && (info.fdwFlags & SIPF_ON) != 0;
}

void XUISipPreference(bool up, bool force)
{
    // The focus window makes the request; force counts only when lowering and is ignored with up
    // set.
    SHSipPreference(GetFocus(), up ? SIP_UP : force ? SIP_FORCEDOWN : SIP_DOWN);
}
