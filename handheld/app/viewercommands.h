#pragma once
// The viewer's commands: menu bar 102 (an "Edit" and a "Help" popup on the
// main window) and the help viewer, which opens the program's help file at
// a topic's anchor in a process of its own.

#include <cstdint>

#include "wcetypes.h"

class DialogWindow;
class ViewerApp;
class XString;

// The commands of menu bar 102.
enum ViewerCommand : UINT {
    kCommandSearch = 32790,
    kCommandNameGame = 32791,
    kCommandOpen = 32778,
    kCommandPreferences = 32774,
    kCommandButtonSetup = 32786,
    kCommandDialerSetup = 32780,
    kCommandScannerSetup = 32777,
    kCommandHelp = 32782,
    kCommandOverview = 32784,
    kCommandContactUs = 32772,
    kCommandAbout = 32773
};

// The commands whose dialogs live above the shell (the device dialogs): the
// program installs them before the application object exists. A slot left
// empty makes its menu item do nothing.
enum DeviceCommandSlot : int32_t {
    kButtonSetupSlot,
    kDialerSetupSlot,
    kScannerSetupSlot,
    kContactUsSlot,
    kAboutSlot,
    kDeviceCommandSlotCount
};
using DeviceCommand = void (*)(ViewerApp& app);
void SetDeviceCommand(int32_t slot, DeviceCommand command);

// What a record view's linked cell of kind 1 (a phone number: dial it) or 2
// (an e-mail address: write to it) does with the cell's text and the name of
// the record it belongs to; the program installs them with the device
// dialogs. RunLinkCommand answers false for another kind or an empty slot.
enum LinkCommandSlot : int32_t { kDialLinkSlot, kEmailLinkSlot, kLinkCommandSlotCount };
using LinkCommand = void (*)(ViewerApp& app, XString const& text, XString const& name);
void SetLinkCommand(int32_t slot, LinkCommand command);
bool RunLinkCommand(ViewerApp& app, int32_t linkKind, XString const& text, XString const& name);

// Adds menu bar 102 to the program's resources.
void AddViewerMenuBar();

// Starts the help viewer ("iexplore.exe" on a Smartphone, "peghelp.exe"
// elsewhere) on "\Windows\<short name>.htm", followed by "#" and the topic
// when there is one; without the file, an alert says help is missing. The
// window is the one asking (the help function of every dialog window).
void ShowHelp(DialogWindow& window, XString const& topic);
