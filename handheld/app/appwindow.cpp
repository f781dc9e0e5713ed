// The main window: creation, its window procedure, pages and the loop.

#include "appwindow.h"

#include "wcedevice.h"
#include "wcekernel.h"
#include "xappinfo.h"
#include "xsystem.h"
#include "xuikeyevent.h"
#include "xuimetrics.h"
#include "xuiwindowclasses.h"

namespace {

// The shortest time an idle pass of MessageLoop takes: one that spent 30 ms sleeps 70 more. A
// message that arrives during the sleep waits for its end.
constexpr DWORD kIdlePaddingMs = 100;

// The application window being created, bound to its window at the first
// message the window receives.
AppWindow* g_creating = nullptr;

}  // namespace

// Sets up the object without a window, which CreateMainWindow makes later. The menu bar id has to
// be set by then, because WM_CREATE reads it.
AppWindow::AppWindow(int32_t menuBarId) : DialogWindow(nullptr, 0, kTopLevel)
{
    // Not driven by the dialog manager: results are returned, not stored.
    SetFlags(kDialogManaged, false);
    SetMenuBarId(menuBarId);
    SetMainWindow(this);
    XUIInitHiRes();
}

AppWindow::~AppWindow()
{
    // The current view can be this window itself, which must not be deleted from its own
    // destructor.
    if (CurrentView() != nullptr && CurrentView() != this) {
        DialogWindow* view = CurrentView();
        SetCurrentView(nullptr);
        m_retired.push_back(view);
    }
    DeleteRetiredViews();
    if (IsLive()) {
        // Saved before Attach(nullptr) unbinds it, since DestroyWindow still needs the handle.
        HWND const window = Handle();
        Attach(nullptr);
        DestroyWindow(window);
    }
}

// Hides the old page and shows the new one, creating its window on first use. With deleteOld the
// old page is merely queued, because the call may come from one of its own handlers;
// DeleteRetiredViews frees it later. Without it, the page stays alive and can be shown again. A
// null view leaves no page.
void AppWindow::SetPage(DialogWindow* view, bool deleteOld)
{
    DialogWindow* old = CurrentView();
    if (old != nullptr && old != view) {
        if (old->IsLive())
            ShowWindow(old->Handle(), SW_HIDE);
        old->SetFlags(kHidden, true);
        if (deleteOld)
            m_retired.push_back(old);
    }
    SetCurrentView(view);
    if (view == nullptr)
        return;
    if (!view->IsLive())
        view->ShowModeless();
    else
        ShowWindow(view->Handle(), SW_SHOW);
    FlushInputMessages();
    view->RefreshAll();
}

void AppWindow::DeleteRetiredViews()
{
    while (!m_retired.empty()) {
        DialogWindow* view = m_retired.back();
        m_retired.pop_back();
        // Read before the delete, as the view is gone afterwards. IsWindow then tells whether the
        // view's destructor left the window standing.
        HWND const window = view->IsLive() ? view->Handle() : nullptr;
        delete view;
        if (window != nullptr && IsWindow(window))
            DestroyWindow(window);
    }
}

// MessageLoop passes true when the queue is empty and false before handling a message; it ignores
// the result.
bool AppWindow::OnIdle(bool)
{
    return false;
}

// Returning true lets WM_CLOSE end the loop. The outcome of ValidateAll is not consulted, so the
// page cannot hold up the close.
bool AppWindow::OnClose()
{
    if (DialogWindow* view = CurrentView())
        view->ValidateAll();
    return true;
}

// Messages must reach MainWindowProc through windowProc, or this object is not bound to the
// window. False means either that creation failed or that a window of the same class and title was
// already there and has been brought to the front.
bool AppWindow::CreateMainWindow(HINSTANCE instance, int showCommand, WNDPROC windowProc, int32_t iconId)
{
    char16_t title[260];
    char16_t className[260];
    XAppInfo::s_name.WinToWChar(title, 260);
    XString const classText = XString("HSL_") + XAppInfo::s_shortName;
    classText.WinToWChar(className, 260);

    if (HWND other = FindWindow(className, title)) {
        SetForegroundWindow(other);
        return false;
    }
    WNDCLASS windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(iconId));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className;
    RegisterClass(&windowClass);  // a class left from an earlier window is kept

    // CreateWindow sends WM_CREATE and other messages before it returns, so MainWindowProc needs
    // the object from here. It is cleared afterwards so that no later window is bound to it.
    g_creating = this;
    HWND const window = CreateWindow(className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    g_creating = nullptr;
    if (window == nullptr)
        return false;
    // The bar exists by now because WM_CREATE ran inside CreateWindow. The window gives up the
    // bar's height: from 26 to 320 with a bar of 26, it becomes 320 - 26 - 26 = 268 high.
    if (m_menuBar != nullptr && !XSystem::IsSmartphone()) {
        RECT windowRect, barRect;
        if (GetWindowRect(window, &windowRect) && GetWindowRect(m_menuBar, &barRect))
            MoveWindow(window, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                       windowRect.bottom - windowRect.top - (barRect.bottom - barRect.top), FALSE);
    }
    SetFlags(kHidden, false);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return true;
}

int AppWindow::MessageLoop()
{
    for (;;) {
        // No handler called from this loop is running at this point, so retired pages can be
        // deleted.
        DeleteRetiredViews();
        MSG message;
        if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            DWORD const start = GetTickCount();
            OnIdle(true);
            DeleteRetiredViews();
            DWORD const spent = GetTickCount() - start;
            if (spent < kIdlePaddingMs)
                Sleep(kIdlePaddingMs - spent);
            continue;
        }
        // PeekMessage hands over WM_QUIT like any other message, so the loop has to test for it.
        // For WM_HOTKEY the high word of lParam is the key code.
        if (message.message == WM_QUIT || (message.message == WM_HOTKEY && HIWORD(message.lParam) == kHomeHotKey))
            return int(message.wParam);
        OnIdle(false);
        DialogWindow* view = CurrentView();
        // A message that IsDialogMessage has handled is already dispatched and must not be
        // dispatched again.
        if (view != nullptr && view->IsLive() && IsDialogMessage(view->Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

LRESULT CALLBACK AppWindow::MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* object = dynamic_cast<AppWindow*>(FromHandle(window));
    if (object == nullptr && g_creating != nullptr) {
        object = g_creating;
        object->Attach(window);
    }
    if (object == nullptr)
        return DefWindowProc(window, message, wParam, lParam);
    return object->WindowProc(message, wParam, lParam);
}

LRESULT AppWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Handle();
    switch (message) {
    case WM_CREATE: {
        SHMENUBARINFO bar{};
        bar.cbSize = sizeof bar;
        bar.hwndParent = window;
        bar.nToolBarId = UINT(MenuBarId());
        bar.hInstRes = XUIInstance();
        if (MenuBarId() != 0 && SHCreateMenuBar(&bar))
            m_menuBar = bar.hwndMB;
        return 0;
    }
    case WM_DESTROY:
        if (m_menuBar != nullptr && IsWindow(m_menuBar))
            DestroyWindow(m_menuBar);
        m_menuBar = nullptr;
        SetHardwareKeys(0);
        PostQuitMessage(0);
        return 0;
    case WM_SETFOCUS:
        if (DialogWindow* view = CurrentView()) {
            XUIWindow* focused = view->FocusChild();
            if (focused != nullptr && focused->IsLive())
                SetFocus(focused->Handle());
        }
        return 0;
    case WM_PAINT:
        // Marks the window as painted; otherwise WM_PAINT would keep coming and the loop would
        // find no idle time.
        ValidateRect(window, nullptr);
        return 0;
    case WM_CLOSE:
        // Posts the quit message instead of passing WM_CLOSE on, whose default handling would
        // destroy the window at once.
        if (OnClose())
            PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (DialogWindow* view = CurrentView())
            if (view->OnKey(XUIKeyEvent(message, wParam, lParam)))
                return 0;
        break;
    default:
        break;
    }
    // Keys the page did not take arrive here too, along with messages that have no case above.
    if (DialogProc(window, message, wParam, lParam))
        return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

void QuitApplication()
{
    PostQuitMessage(0);
}
