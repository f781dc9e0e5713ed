// The program Mirrel: the layer's entry runs the launcher's WinMain on a
// device whose running program is the launcher, not the viewer.

#include "mirrel.h"

extern char16_t const WCEEntryProgramPath[];
char16_t const WCEEntryProgramPath[] = u"\\Program Files\\Mirrel\\Mirrel.exe";
