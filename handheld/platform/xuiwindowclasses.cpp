// Registration of the toolkit's window classes.

#include "xuiwindowclasses.h"

#include "wcekernel.h"
#include "xexception.h"
#include "xuimessages.h"
#include "xuiwindow.h"

namespace {

// Ties a class to its registered name and to the text thrown when its registration fails.
struct ClassEntry {
    XUIWindowClass windowClass;
    WCHAR const* name;
    char const* error;
};

// Both registration functions read this table, so a new class needs a row here; a value without
// one matches nothing and registers nothing.
ClassEntry const kClasses[] = {
    {XUIWindowClass::kGrid, u"XUIGRID_CLASS", "Error registering XUIGrid class."},
    {XUIWindowClass::kScrollingDrawArea, u"XUISCROLLINGDRAWAREA_CLASS",
     "Error registering XUIScrollingDrawArea class."},
    {XUIWindowClass::kTabBar, u"XUITABBAR_CLASS", "Error registering XUITabBar class."},
    {XUIWindowClass::kContextBar, u"HHCONTEXTBAR_CLASS", "Error registering HHContextBar class."},
    {XUIWindowClass::kProgressBar, u"HHPROGRESSBAR_CLASS", "Error registering HHProgressBar class."},
    {XUIWindowClass::kTitleText, u"HHTITLETEXT_CLASS", "Error registering HHTitleText class."},
};

HINSTANCE g_instance = nullptr;

}  // namespace

void XUIRegisterWindowClass(XUIWindowClass windowClass, HINSTANCE instance)
{
    for (ClassEntry const& entry : kClasses) {
        if (entry.windowClass != windowClass)
            continue;
        // Zeroed first, so the fields not set below, such as menu, icon and extra bytes, stay
        // empty.
        WNDCLASS info{};
        // 1 + 2 + 8: a change of width or height repaints the whole window, and double-clicks are
        // delivered as such.
        info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;  // 11
        info.lpfnWndProc = XUIWindow::CustomProc;
        info.hInstance = instance;
        info.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        info.lpszClassName = entry.name;
        if (RegisterClass(&info) == 0)
            throw XException(entry.error, int(GetLastError()));
        return;
    }
}

void XUIRegisterWindowClasses(HINSTANCE instance)
{
    // Stored before the loop, so it stays set even when a registration throws and skips the
    // remaining classes and the hooks.
    g_instance = instance;
    for (ClassEntry const& entry : kClasses)
        XUIRegisterWindowClass(entry.windowClass, instance);
    XUIInstallMessageHooks();
}

HINSTANCE XUIInstance()
{
    return g_instance;
}
