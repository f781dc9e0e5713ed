// The entry of a handheld program: starts the simulated device from the
// environment (WCE_ROOT, WCE_PROFILE), hands the arguments to WinMain as one
// UTF-16 command line and stops the device when WinMain returns.

#include <cstdio>
#include <string>
#include <vector>

#include "wce.h"

int main(int argc, char** argv)
{
    try {
        WCEDevice::StartFromEnvironment();
    } catch (std::exception const& e) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "wce", e.what());
        return 2;
    }
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::u16string commandLine = WCEJoinCommandLine(arguments);
    HINSTANCE const instance = reinterpret_cast<HINSTANCE>(uintptr_t(0x10000));
    int exitCode = 0;
    try {
        exitCode = WinMain(instance, nullptr, &commandLine[0], SW_SHOW);
    } catch (std::exception const& e) {
        // The program's own handlers let this escape; the device still stops,
        // so a temporary root does not stay behind.
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "wce", e.what());
        exitCode = 1;
    }
    WCEDevice::Stop();
    return exitCode;
}
