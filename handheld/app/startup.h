#pragma once
// The viewer's start: WinMain's body, which the program's WinMain calls and
// the tests run.

#include "wcetypes.h"

// Sets up the program's global objects, builds the application object,
// runs its loop and destroys it; an exception that escapes ends the program
// with an ownerless alert (an XException is also recorded on the card) and
// the exception's code, or -1 when that is 0.
int QuorvelWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);

// The global objects that exist before the application object, in order.
void SetUpGlobalObjects(HINSTANCE instance);
