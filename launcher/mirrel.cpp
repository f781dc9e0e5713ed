// The launcher: one window made and shown, the viewer started through the
// shell, no message loop. A launcher window already there is brought forward
// instead, and nothing is started.

#include "mirrel.h"

char16_t const MirrelProgramPath[] = u"\\Program Files\\Mirrel\\Mirrel.exe";
char16_t const MirrelViewerPath[] = u"/Program Files/Quorvel/Quorvel.exe";
char16_t const MirrelViewerParameters[] = u"-aVismora";

namespace {

// In characters, with the terminator: LoadString cuts a longer title or class name to 99.
constexpr int kMaxLoadString = 100;
constexpr DWORD kAboutDialogFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU;
constexpr UINT kNotFoundBoxFlags = MB_ICONHAND | MB_OKCANCEL;

// What the window procedure keeps while the window lives; reset by each
// WinMain (one launcher window per device).
struct LauncherState {
    HINSTANCE instance = nullptr;
    HWND menuBar = nullptr;
    SHACTIVATEINFO activation{};
};
// Shared between WinMain and the window procedure. The instance has to be set before CreateWindow,
// because WM_CREATE reads it to load the menu bar.
LauncherState g_state;

// Lets a numeric id be passed where the Windows calls expect a resource name.
WCHAR const* Resource(UINT id)
{
    return MAKEINTRESOURCE(int(id));
}

// TRUE tells the dialog manager that a message was handled; FALSE leaves it to the default
// processing.
INT_PTR AboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        SHINITDLGINFO info{};
        info.dwMask = SHIDIM_FLAGS;
        info.hDlg = dialog;
        info.dwFlags = kAboutDialogFlags;
        SHInitDialog(&info);
        return TRUE;
    }
    case WM_COMMAND:
        // The Done button arrives here as IDOK, the same result that WM_CLOSE gives below.
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, IDOK);
        return TRUE;
    default:
        break;
    }
    return FALSE;
}

LRESULT LauncherProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Sent from within CreateWindow, so the menu bar already exists when WinMain measures it right
    // afterwards.
    case WM_CREATE: {
        SHMENUBARINFO bar{};
        bar.cbSize = sizeof bar;
        bar.hwndParent = window;
        bar.nToolBarId = kMirrelMenuBar;
        bar.hInstRes = g_state.instance;
        // A menu bar that can't be made is not fatal: the handle stays null, the window is still
        // created and WinMain skips the resizing.
        g_state.menuBar = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;
        g_state.activation = SHACTIVATEINFO{};
        g_state.activation.cbSize = sizeof(SHACTIVATEINFO);
        return 0;
    }
    // The shell keeps its input panel state in activation from one message to the next, so both
    // handlers have to pass the same structure.
    case WM_ACTIVATE:
        SHHandleWMActivate(window, wParam, lParam, &g_state.activation, FALSE);
        return 0;
    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(window, wParam, lParam, &g_state.activation);
        return 0;
    case WM_PAINT:
        // Nothing is drawn beyond the white class background. Without this call the area would
        // stay invalid and WM_PAINT would keep coming.
        ValidateRect(window, nullptr);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kMirrelCommandOK:
            // WM_CLOSE has no case here, so DefWindowProc destroys the window, which leads to
            // WM_DESTROY below.
            SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case kMirrelCommandAbout:
            // Modal: the call runs its own message loop and returns only after EndDialog.
            DialogBox(g_state.instance, Resource(kMirrelAboutDialog), window, AboutProcedure);
            return 0;
        default:
            break;
        }
        break;
    case WM_DESTROY:
        // The bar may already have been destroyed, so the handle is checked before use.
        if (g_state.menuBar && IsWindow(g_state.menuBar))
            DestroyWindow(g_state.menuBar);
        g_state.menuBar = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The About dialog: the icon, the name and version, the rights notice.
WCEDialogTemplate AboutDialog(WORD id, int cx, int cy)
{
    // Text widths follow from cx to leave 8 units at the right: for 160 the version line is 116
    // wide (36 + 116 = 152) and the notice 144 (8 + 144 = 152). "#101" names the icon by number
    // and has to match kMirrelIcon.
    return WCEDialogTemplate{id,
                             WS_VISIBLE,
                             u"About Mirrel",
                             0,
                             0,
                             cx,
                             cy,
                             {{u"STATIC", -1, WS_VISIBLE | SS_ICON, u"#101", 8, 8, 21, 20},
                              {u"STATIC", -1, WS_VISIBLE | SS_LEFT, u"Mirrel Version 1.0", 36, 10, cx - 44, 8},
                              {u"STATIC", -1, WS_VISIBLE | SS_LEFT, u"Copyright (C) All rights reserved.", 8,
                               36, cx - 16, 8}}};
}

}  // namespace

void MirrelAddResources()
{
    WCEAddString(kMirrelTitleString, u"Mirrel");
    WCEAddString(kMirrelClassString, u"MIRREL");
    WCEAddString(kMirrelOKString, u"OK");
    WCEAddString(kMirrelHelpString, u"HELP");
    // OK sends its command directly; HELP has command 0 and opens a menu with the About item
    // instead.
    WCEAddMenuBar(WCEMenuBarResource{
        kMirrelMenuBar,
        {WCEMenuBarButton{kMirrelOKString, nullptr, kMirrelCommandOK, {}},
         WCEMenuBarButton{kMirrelHelpString, nullptr, 0, {WCEMenuItem{kMirrelCommandAbout, u"About"}}}}});
    WCEAddDialogTemplate(AboutDialog(kMirrelAboutDialog, 160, 180));
    WCEAddDialogTemplate(AboutDialog(kMirrelAboutDialogLandscape, 200, 120));
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand)
{
    g_state = LauncherState{};
    g_state.instance = instance;
    // Has to come before the LoadString calls and the window, which use these resources.
    MirrelAddResources();

    WCHAR title[kMaxLoadString];
    WCHAR className[kMaxLoadString];
    // A result of 0 means a missing or empty string; without both names the window can be neither
    // found nor made.
    if (LoadString(instance, kMirrelTitleString, title, kMaxLoadString) == 0 ||
        LoadString(instance, kMirrelClassString, className, kMaxLoadString) == 0)
        return 0;

    // Class and title both have to match, so a window of this class with another title does not
    // count as a running launcher.
    if (HWND running = FindWindow(className, title)) {
        // Bit 0 asks for the window's owned windows to come forward too.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(running) | 1));
        return 0;
    }

    WNDCLASS windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = LauncherProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(instance, Resource(kMirrelIcon));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className;
    if (!RegisterClass(&windowClass))
        return 0;

    HWND window = CreateWindow(className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 0;
    // Takes the height of the bar off the bottom so that the two don't overlap: a window 294 high
    // with a bar of 26 becomes 268 high, its top left corner unchanged.
    if (g_state.menuBar) {
        RECT frame;
        RECT bar;
        if (GetWindowRect(window, &frame) && GetWindowRect(g_state.menuBar, &bar))
            MoveWindow(window, frame.left, frame.top, frame.right - frame.left,
                       frame.bottom - frame.top - (bar.bottom - bar.top), FALSE);
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    // The switch is fixed: nothing of the launcher's own command line reaches
    // the viewer.
    SHELLEXECUTEINFO execute{};
    execute.cbSize = sizeof execute;
    execute.hwnd = nullptr;
    execute.lpVerb = u"open";
    execute.lpFile = MirrelViewerPath;
    execute.lpParameters = MirrelViewerParameters;
    execute.lpDirectory = nullptr;
    execute.nShow = SW_SHOW;
    // A failed start is reported to the user only; WinMain returns 0 either way.
    if (!ShellExecuteEx(&execute))
        MessageBox(nullptr, u"Could not find Quorvel.exe, please reinstall.", title, kNotFoundBoxFlags);
    return 0;
}
