// Quorvel, the handheld viewer: the program's entry wires the record views
// into the application shell, then runs the viewer's start.

#include "devicecommands.h"
#include "loginstate.h"
#include "schoollists.h"
#include "startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand)
{
    SetSchoolListMaker(MakeSchoolList);
    // The device dialogs behind the menu's setup, About and Contact Us items.
    InstallDeviceCommands();
    return QuorvelWinMain(instance, previousInstance, commandLine, showCommand);
}
