#ifndef WCE_H
#define WCE_H

// The wce layer: the Win32-shaped calls the handheld code is written
// against, on Linux. See wcedevice.h for the simulated device behind them.

#include "wcecombobox.h"
#include "wcecontrols.h"
#include "wcedatepicker.h"
#include "wcedevice.h"
#include "wcedialog.h"
#include "wcedriver.h"
#include "wcefiles.h"
#include "wcegdi.h"
#include "wcekernel.h"
#include "wcemail.h"
#include "wcephone.h"
#include "wceprocess.h"
#include "wceregistry.h"
#include "wceresource.h"
#include "wceserial.h"
#include "wceshell.h"
#include "wcetypes.h"
#include "wceupdown.h"
#include "wceuser.h"

// The program's entry, called by the wce entry once the device runs.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);

#endif
