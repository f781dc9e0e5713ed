// The entry of a handheld program: starts the simulated device from the
// environment (WCEDevice::StartFromEnvironment), shows it in an X11 window
// when WCE_X11=1 asks for the front and it is built in, hands the arguments
// to WinMain as one UTF-16 command line and stops the device when WinMain
// returns.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wce.h"
#include "wcescript.h"
#if WCE_HAS_X11
#include "x11/wcex11.h"
#endif

// A program that is not the viewer defines this with its own device path
// ("\\Program Files\\Mirrel\\Mirrel.exe"), so the device is not given the
// viewer's file.
extern char16_t const WCEEntryProgramPath[] __attribute__((weak));

int main(int argc, char** argv)
{
    char const* const name = argc > 0 ? argv[0] : "wce";
    char const* x11 = std::getenv("WCE_X11");
    bool const front = x11 && std::string(x11) == "1";
#if !WCE_HAS_X11
    if (front) {
        std::fprintf(stderr, "%s: WCE_X11=1: this program was built without the X11 front (-DWCE_X11=ON)\n", name);
        return 2;
    }
#endif
    try {
        WCEDevice::StartFromEnvironment(WCEEntryProgramPath ? WCEEntryProgramPath : u"");
#if WCE_HAS_X11
        if (front)
            WCEX11Front::Start();
#endif
    } catch (std::exception const& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        WCEDevice::Stop();
        return 2;
    }
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::u16string commandLine = WCEJoinCommandLine(arguments);
    HINSTANCE const instance = reinterpret_cast<HINSTANCE>(uintptr_t(0x10000));
    int exitCode = 0;
    try {
        exitCode = WCEProgramRunExitCode(WinMain(instance, nullptr, &commandLine[0], SW_SHOW));
    } catch (std::exception const& e) {
        // The program's own handlers let this escape; the device still stops,
        // so a temporary root does not stay behind.
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        exitCode = 1;
    }
#if WCE_HAS_X11
    WCEX11Front::Stop();
#endif
    WCEDevice::Stop();
    return exitCode;
}
