// A program for the entry's own test: prints what WinMain receives and what
// the device it runs on answers.

#include <cstdio>
#include <string>

#include "wce.h"
#include "wceinternal.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    std::printf("command line: %s\n", wce::ToUtf8(commandLine).c_str());
    std::printf("screen: %dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    std::printf("root: %s\n", WCEDevice::Root().c_str());
    return 0;
}
