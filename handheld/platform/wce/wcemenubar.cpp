// Menu bars, their buttons and popups, and the full-screen dialog's title
// bar: plain windows of the shell's own classes, owned by the window they
// serve.

#include <algorithm>

#include "wcedriver.h"
#include "wceinternal.h"
#include "wceshell.h"

namespace {

constexpr int kButtonPadding = 8;
constexpr int kItemPadding = 3;
constexpr int kSeparatorHeight = 5;

// Which popup is open: the bar's window and the button's index.
HWND g_popupBar = nullptr;
size_t g_popupButton = 0;

int BarHeight()
{
    return wce::CurrentProfile().menuBarHeight;
}

int TextWidth(HWND window, std::u16string const& text)
{
    SIZE size{0, 0};
    if (HDC dc = GetDC(window)) {
        GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
        ReleaseDC(window, dc);
    }
    return size.cx;
}

int TextHeight(HWND window)
{
    TEXTMETRIC metrics{};
    if (HDC dc = GetDC(window)) {
        GetTextMetrics(dc, &metrics);
        ReleaseDC(window, dc);
    }
    return metrics.tmHeight;
}

wce::Bar* BarOf(HWND window)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr)
        return nullptr;
    for (wce::Bar& bar : shell->bars)
        if (bar.window == window)
            return &bar;
    return nullptr;
}

void FillBackground(HDC dc, HWND window, int colour)
{
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(colour));
}

void DrawTextAt(HDC dc, int x, int y, std::u16string const& text, COLORREF colour)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    ExtTextOut(dc, x, y, 0, nullptr, text.c_str(), UINT(text.size()), nullptr);
}

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillBackground(dc, window, COLOR_BTNFACE);
        RECT client;
        GetClientRect(window, &client);
        RECT line{0, 0, client.right, 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
        wce::Bar* bar = BarOf(window);
        if (bar && bar->nav) {
            // The title bar shows its owner's title beside the "ok" button.
            WCHAR title[256];
            int const n = GetWindowText(bar->owner, title, 256);
            int const y = (client.bottom - TextHeight(window)) / 2;
            DrawTextAt(dc, kButtonPadding, y, std::u16string(title, size_t(n)), GetSysColor(COLOR_BTNTEXT));
        }
        EndPaint(window, &paint);
        return 0;
    }
    case SHCMBM_OVERRIDEKEY:
        if (wce::Bar* bar = BarOf(window)) {
            if (wParam != WPARAM(VK_ESCAPE))
                return FALSE;
            WORD const mask = LOWORD(uintptr_t(lParam));
            WORD const values = HIWORD(uintptr_t(lParam));
            bar->backMask = WORD(bar->backMask | mask);
            bar->backValues = WORD((bar->backValues & ~mask) | (values & mask));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        return 0;  // a bar goes with its owner only
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        bool const pressed = GetCapture() == window;
        FillBackground(dc, window, pressed ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        WCHAR text[256];
        int const n = GetWindowText(window, text, 256);
        RECT client;
        GetClientRect(window, &client);
        std::u16string const label(text, size_t(n));
        int const x = (client.right - TextWidth(window, label)) / 2;
        int const y = (client.bottom - TextHeight(window)) / 2;
        DrawTextAt(dc, x, y, label, GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetCapture(window);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != window)
            return 0;
        ReleaseCapture();
        InvalidateRect(window, nullptr, TRUE);
        RECT client;
        GetClientRect(window, &client);
        POINT const p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!PtInRect(&client, p))
            return 0;
        wce::Bar* bar = BarOf(GetParent(window));
        if (bar == nullptr)
            return 0;
        auto found = std::find(bar->buttonWindows.begin(), bar->buttonWindows.end(), window);
        if (found != bar->buttonWindows.end())
            wce::PressBarButton(*bar, size_t(found - bar->buttonWindows.begin()));
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// The open popup's items, or null.
std::vector<wce::MenuItemDef> const* PopupItems()
{
    wce::Bar* bar = BarOf(g_popupBar);
    if (bar == nullptr || g_popupButton >= bar->buttons.size())
        return nullptr;
    return &bar->buttons[g_popupButton].popup;
}

int ItemHeight(HWND window, wce::MenuItemDef const& item)
{
    return item.separator ? kSeparatorHeight : TextHeight(window) + 2 * kItemPadding;
}

void ClosePopup()
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || shell->popup == nullptr)
        return;
    HWND const popup = shell->popup;
    shell->popup = nullptr;
    g_popupBar = nullptr;
    if (GetCapture() == popup)
        ReleaseCapture();
    DestroyWindow(popup);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillBackground(dc, window, COLOR_WINDOW);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
        RECT edges[] = {{0, 0, client.right, 1},
                        {0, client.bottom - 1, client.right, client.bottom},
                        {0, 0, 1, client.bottom},
                        {client.right - 1, 0, client.right, client.bottom}};
        for (RECT const& edge : edges)
            FillRect(dc, &edge, frame);
        if (auto items = PopupItems()) {
            int y = 1;
            for (wce::MenuItemDef const& item : *items) {
                int const h = ItemHeight(window, item);
                if (item.separator) {
                    RECT line{2, y + h / 2, client.right - 2, y + h / 2 + 1};
                    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
                } else {
                    DrawTextAt(dc, kButtonPadding, y + kItemPadding, item.text, GetSysColor(COLOR_WINDOWTEXT));
                }
                y += h;
            }
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONUP: {
        // The popup holds the capture: a release outside it closes it, one on
        // an item chooses the item.
        wce::Bar* bar = BarOf(g_popupBar);
        auto items = PopupItems();
        RECT client;
        GetClientRect(window, &client);
        POINT const p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (bar == nullptr || items == nullptr || !PtInRect(&client, p)) {
            ClosePopup();
            return 0;
        }
        int y = 1;
        for (wce::MenuItemDef const& item : *items) {
            int const h = ItemHeight(window, item);
            if (p.y >= y && p.y < y + h) {
                if (item.separator)
                    return 0;
                HWND const owner = bar->owner;
                UINT const command = item.command;
                ClosePopup();
                PostMessage(owner, WM_COMMAND, MAKEWPARAM(int(command), 0), 0);
                return 0;
            }
            y += h;
        }
        return 0;
    }
    case WM_CLOSE:
        ClosePopup();
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void OpenPopup(wce::Bar& bar, size_t index)
{
    wce::ShellState* shell = wce::Shell();
    HWND const button = bar.buttonWindows[index];
    RECT anchor;
    GetWindowRect(button, &anchor);
    HWND popup = CreateWindowEx(0, u"MenuPopup", wce::ButtonText(bar.buttons[index]).c_str(), 0, anchor.left,
                                anchor.top, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (popup == nullptr)
        return;
    shell->popup = popup;
    g_popupBar = bar.window;
    g_popupButton = index;
    int width = 0;
    int height = 2;
    for (wce::MenuItemDef const& item : bar.buttons[index].popup) {
        width = std::max(width, TextWidth(popup, item.text) + 2 * kButtonPadding);
        height += ItemHeight(popup, item);
    }
    int const screenWidth = GetSystemMetrics(SM_CXSCREEN);
    width = std::min(width, screenWidth);
    int const left = std::max(0, std::min(int(anchor.left), screenWidth - width));
    int const top = std::max(0, int(anchor.top) - height);
    MoveWindow(popup, left, top, width, height, TRUE);
    ShowWindow(popup, SW_SHOW);
    SetCapture(popup);
}

void EnsureClasses(wce::ShellState& shell)
{
    if (shell.classesRegistered)
        return;
    struct {
        char16_t const* name;
        WNDPROC proc;
    } const classes[] = {{u"MenuBar", BarProc}, {u"NavBar", BarProc}, {u"BarButton", ButtonProc},
                         {u"MenuPopup", PopupProc}};
    for (auto const& c : classes) {
        WNDCLASS wc{};
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = c.name;
        RegisterClass(&wc);
    }
    shell.classesRegistered = true;
}

// Makes a bar window with its buttons; buttons laid out from the left, each
// sized to its text, or on a Smartphone as two soft keys sharing the width.
HWND MakeBar(wce::ShellState& shell, char16_t const* className, HWND owner, int top, bool nav,
             std::vector<wce::MenuButtonDef> const& buttons)
{
    EnsureClasses(shell);
    int const width = GetSystemMetrics(SM_CXSCREEN);
    int const height = BarHeight();
    WCHAR title[256] = {0};
    if (nav)
        GetWindowText(owner, title, 256);
    HWND window = CreateWindowEx(0, className, title, WS_VISIBLE, 0, top, width, height, nullptr, nullptr, nullptr,
                                 nullptr);
    if (window == nullptr)
        return nullptr;
    wce::Bar bar;
    bar.window = window;
    bar.owner = owner;
    bar.nav = nav;
    bar.buttons = buttons;
    shell.bars.push_back(bar);
    std::vector<HWND> made;
    int x = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        std::u16string const text = wce::ButtonText(buttons[i]);
        int w = TextWidth(window, text) + 2 * kButtonPadding;
        int left = x;
        if (nav) {
            left = width - w;
        } else if (wce::IsSmartphone()) {
            int const keys = int(std::max<size_t>(buttons.size(), 2));
            left = int(i) * width / keys;
            w = width / keys;
        }
        x = left + w;
        HWND button = CreateWindowEx(0, u"BarButton", text.c_str(), WS_CHILD | WS_VISIBLE, left, 0, w, height, window,
                                     reinterpret_cast<HMENU>(uintptr_t(buttons[i].command)), nullptr, nullptr);
        made.push_back(button);
    }
    if (wce::Bar* b = BarOf(window))
        b->buttonWindows = made;
    return window;
}

}  // namespace

namespace wce {

std::u16string ButtonText(MenuButtonDef const& button)
{
    if (!button.text.empty() || button.stringId == 0)
        return button.text;
    ShellState* shell = Shell();
    if (shell == nullptr)
        return u"";
    auto found = shell->strings.find(button.stringId);
    return found == shell->strings.end() ? u"" : found->second;
}

Bar* TopmostBar()
{
    ShellState* shell = Shell();
    if (shell == nullptr)
        return nullptr;
    for (auto it = shell->bars.rbegin(); it != shell->bars.rend(); ++it) {
        Window* w = FindWindowOf(it->window);
        if (!it->nav && w && ShownOnScreen(*w))
            return &*it;
    }
    return nullptr;
}

void PressBarButton(Bar& bar, size_t index)
{
    if (index >= bar.buttons.size())
        return;
    ShellState* shell = Shell();
    bool const wasOpen = shell->popup && g_popupBar == bar.window && g_popupButton == index;
    ClosePopup();
    MenuButtonDef const& button = bar.buttons[index];
    if (!button.popup.empty()) {
        if (!wasOpen && index < bar.buttonWindows.size())
            OpenPopup(bar, index);
        return;
    }
    PostMessage(bar.owner, WM_COMMAND, MAKEWPARAM(int(button.command), 0), 0);
}

void PostSoftKey(int n)
{
    Bar* bar = TopmostBar();
    if (bar == nullptr)
        throw WCEDeviceError("softkey: no menu bar is shown");
    if (n < 1 || size_t(n) > bar->buttons.size())
        throw WCEDeviceError("softkey: the menu bar has no button " + std::to_string(n));
    PressBarButton(*bar, size_t(n - 1));
}

void PostMenuCommand(std::u16string const& button, std::u16string const& item)
{
    Bar* bar = TopmostBar();
    if (bar == nullptr)
        throw WCEDeviceError("menu: no menu bar is shown");
    for (MenuButtonDef const& b : bar->buttons) {
        if (ButtonText(b) != button)
            continue;
        for (MenuItemDef const& i : b.popup) {
            if (!i.separator && i.text == item) {
                ClosePopup();
                PostMessage(bar->owner, WM_COMMAND, MAKEWPARAM(int(i.command), 0), 0);
                return;
            }
        }
        throw WCEDeviceError("menu: \"" + ToUtf8(button) + "\" has no item \"" + ToUtf8(item) + "\"");
    }
    throw WCEDeviceError("menu: the menu bar has no button \"" + ToUtf8(button) + "\"");
}

bool IsShellWindow(HWND window)
{
    Window* w = FindWindowOf(window);
    if (w == nullptr)
        return false;
    for (char16_t const* name : {u"MenuBar", u"NavBar", u"BarButton", u"MenuPopup"})
        if (EqualsNoCase(w->windowClass->name, name))
            return Shell() && Shell()->classesRegistered;
    return false;
}

void DestroyOwnedShellWindows(HWND window)
{
    ShellState* shell = Shell();
    if (shell == nullptr)
        return;
    if (shell->popup == window) {
        shell->popup = nullptr;
        g_popupBar = nullptr;
    }
    for (HWND& key : shell->appKeys)
        if (key == window)
            key = nullptr;
    std::vector<HWND> owned;
    for (auto it = shell->bars.begin(); it != shell->bars.end();) {
        if (it->window == window) {
            if (g_popupBar == window)
                ClosePopup();
            it = shell->bars.erase(it);
            continue;
        }
        if (it->owner == window)
            owned.push_back(it->window);
        ++it;
    }
    for (HWND bar : owned)
        DestroyWindow(bar);
}

}  // namespace wce

void WCEAddMenuBar(WCEMenuBarResource const& bar)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr)
        return;
    std::vector<wce::MenuButtonDef> buttons;
    for (WCEMenuBarButton const& b : bar.buttons) {
        wce::MenuButtonDef def;
        def.stringId = b.stringId;
        def.text = wce::Text(b.text);
        def.command = b.command;
        for (WCEMenuItem const& item : b.popup)
            def.popup.push_back(wce::MenuItemDef{item.command, wce::Text(item.text), item.text == nullptr});
        buttons.push_back(def);
    }
    shell->menuBars[bar.id] = buttons;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || info == nullptr || info->cbSize != sizeof(SHMENUBARINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!wce::FindWindowOf(info->hwndParent))
        return FALSE;
    std::vector<wce::MenuButtonDef> buttons;
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        auto found = shell->menuBars.find(info->nToolBarId);
        if (found == shell->menuBars.end()) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return FALSE;
        }
        buttons = found->second;
    }
    int const top = GetSystemMetrics(SM_CYSCREEN) - BarHeight();
    info->hwndMB = MakeBar(*shell, u"MenuBar", info->hwndParent, top, false, buttons);
    return info->hwndMB ? TRUE : FALSE;
}

BOOL SHInitDialog(SHINITDLGINFO* info)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || info == nullptr || !(info->dwMask & SHIDIM_FLAGS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND const dialog = info->hDlg;
    if (!wce::FindWindowOf(dialog))
        return FALSE;
    std::vector<wce::MenuButtonDef> buttons;
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        wce::MenuButtonDef ok;
        ok.text = u"ok";
        ok.command = IDOK;
        buttons.push_back(ok);
    }
    if (MakeBar(*shell, u"NavBar", dialog, 0, true, buttons) == nullptr)
        return FALSE;
    int const width = GetSystemMetrics(SM_CXSCREEN);
    int const height = GetSystemMetrics(SM_CYSCREEN);
    int const bar = BarHeight();
    if (info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN)
        MoveWindow(dialog, 0, bar, width, height - bar, TRUE);
    else if (info->dwFlags & SHIDIF_SIZEDLG)
        MoveWindow(dialog, 0, bar, width, height - 2 * bar, TRUE);
    if (info->dwFlags & SHIDIF_EMPTYMENU) {
        SHMENUBARINFO empty{};
        empty.cbSize = sizeof empty;
        empty.hwndParent = dialog;
        empty.dwFlags = SHCMBF_EMPTYBAR;
        SHCreateMenuBar(&empty);
    }
    if (info->dwFlags & SHIDIF_SIPDOWN)
        wce::SetSip(false);
    return TRUE;
}

void WCEDriver::SoftKey(int n)
{
    if (!WCEDevice::Running())
        throw WCEDeviceError("SoftKey: no simulated device runs");
    wce::PostSoftKey(n);
    wce::RunQueue();
}

void WCEDriver::Menu(std::u16string const& button, std::u16string const& item)
{
    if (!WCEDevice::Running())
        throw WCEDeviceError("Menu: no simulated device runs");
    wce::PostMenuCommand(button, item);
    wce::RunQueue();
}
