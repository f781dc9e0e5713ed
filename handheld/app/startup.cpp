// The viewer's start and its last exception handlers.

#include "startup.h"

#include <exception>

#include "alert.h"
#include "appresources.h"
#include "viewerapp.h"
#include "viewerappinfo.h"
#include "viewercommands.h"
#include "wcedevice.h"
#include "wcekernel.h"
#include "xexception.h"
#include "xuicolors.h"
#include "xuimetrics.h"
#include "xuinotices.h"
#include "xuiwindowclasses.h"

namespace {

// One global object of the program; its set-up runs when WinMain starts
// (never in a static initialiser), in the order of the table.
struct GlobalObject {
    char const* what;
    void (*setUp)(HINSTANCE instance);
};

GlobalObject const kGlobalObjects[] = {
    {"toolkit colour sets and system colours", [](HINSTANCE) { XUIColors::InitColors(); }},
    {"toolkit window classes",
     [](HINSTANCE instance) {
         // Once per run of the device: a program started again on the same
         // device finds its classes registered.
         static uint32_t registeredFor = 0;
         if (registeredFor != WCEDevice::StartCount()) {
             XUIRegisterWindowClasses(instance);
             registeredFor = WCEDevice::StartCount();
         }
     }},
    {"card volume of the database last chosen", [](HINSTANCE) { ViewerAppInfo::ClearCardVolume(); }},
    {"layout metrics", [](HINSTANCE) { XUIInitHiRes(); }},
    {"pending and second notices",
     [](HINSTANCE) {
         XUIPendingNotice() = "";
         XUISecondaryNotice() = "";
     }},
    {"resource tables", [](HINSTANCE) { AddViewerResources(); }},
    {"help function of the dialog windows", [](HINSTANCE) { DialogWindow::SetHelpFunction(ShowHelp); }},
};

int ExitCode(XException const& error)
{
    return error.Code() != 0 ? error.Code() : -1;
}

int Report(XException const& error)
{
    Alert(nullptr).ShowException(error);
    return ExitCode(error);
}

}  // namespace

void SetUpGlobalObjects(HINSTANCE instance)
{
    for (GlobalObject const& object : kGlobalObjects)
        object.setUp(instance);
}

int QuorvelWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    ViewerApp* app = nullptr;
    int code = 0;
    try {
        SetUpGlobalObjects(instance);
        app = new ViewerApp();
        if (app->Init(instance, showCommand, commandLine))
            code = app->MessageLoop();
    } catch (XException const& error) {
        RecordErrorOnCard(error);
        code = Report(error);
    } catch (std::exception const& error) {
        code = Report(XException(error.what(), int(GetLastError())));
    } catch (...) {
        code = Report(XException("Unknown exception terminated program.", int(GetLastError())));
    }
    delete app;
    return code;
}
