// Quorvel, the handheld viewer: the program's entry wires the record views
// into the application shell, then runs the viewer's start.

#include "loginstate.h"
#include "schoollists.h"
#include "startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand)
{
    SetSchoolListMaker(MakeSchoolList);
    return QuorvelWinMain(instance, previousInstance, commandLine, showCommand);
}
