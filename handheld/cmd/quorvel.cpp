// Quorvel, the handheld viewer: the program's entry runs the viewer's start.

#include "startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand)
{
    return QuorvelWinMain(instance, previousInstance, commandLine, showCommand);
}
