#ifndef MIRREL_H
#define MIRREL_H

// Mirrel: a tiny program that starts the viewer directly in the name game
// ("-aVismora") and ends at once, so the game can have its own icon on the
// device. Its WinMain (wce.h) is this library's; the program links it with
// the layer's entry.

#include "wce.h"

// The launcher's own device path (the entry gives it to the device).
extern char16_t const MirrelProgramPath[];
// The viewer it starts, and the one switch it passes.
extern char16_t const MirrelViewerPath[];
extern char16_t const MirrelViewerParameters[];

// Resource ids and commands.
enum : UINT {
    kMirrelTitleString = 1,
    kMirrelClassString = 2,
    kMirrelIcon = 101,
    kMirrelMenuBar = 102,
    kMirrelOKString = 103,
    kMirrelHelpString = 104,
    kMirrelAboutDialog = 105,
    kMirrelAboutDialogLandscape = 106,
    kMirrelCommandOK = 40000,
    kMirrelCommandAbout = 40002,
};

// Hands the launcher's strings, menu bar and dialogs to the running device.
void MirrelAddResources();

#endif
