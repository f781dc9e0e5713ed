// Menu bars, their buttons and popups, and the full-screen dialog's title
// bar: plain windows of the shell's own classes, owned by the window they
// serve (so they lie above it and die with it).

#include <algorithm>

#include "wcecontrol.h"
#include "wcedriver.h"
#include "wceinternal.h"
#include "wceshell.h"

namespace {

// Space on each side of a text, so a button or popup is 16 pixels wider than its text.
constexpr int kButtonPadding = 8;
constexpr int kItemPadding = 3;
constexpr int kSeparatorHeight = 5;

// The one source of the height for both kinds of bar; SHInitDialog subtracts the same value when
// it sizes a dialog between them.
int BarHeight()
{
    return wce::CurrentProfile().menuBarHeight;
}

// Measures with the window's own device context. Without one the result is 0, and callers lay out
// with padding alone.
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

// Finds the record behind a bar window, or null for any other window. The pointer leads into
// shell->bars, so don't keep it across anything that may add or remove a bar.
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

}  // namespace

LRESULT CALLBACK wce::MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        wce::Bar* bar = BarOf(window);
        WCHAR title[256] = {0};
        // Only a title bar has text to draw. For a menu bar n stays 0 and the Text call below gets
        // an empty string.
        int const n = bar && bar->nav ? GetWindowText(bar->owner, title, 256) : 0;
        wce::ControlPaint paint(window);
        if (paint.dc == nullptr)
            return 0;
        RECT const& c = paint.client;
        paint.Fill(c, COLOR_BTNFACE);
        paint.Fill(RECT{0, 0, c.right, 1}, COLOR_BTNSHADOW);
        // A title bar shows its owner's title beside its "ok" button.
        paint.Text(kButtonPadding, (c.bottom - TextHeight(window)) / 2, std::u16string(title, size_t(n)),
                   GetSysColor(COLOR_BTNTEXT), c);
        return 0;
    }
    case SHCMBM_OVERRIDEKEY:
        if (wce::Bar* bar = BarOf(window)) {
            // Only the back key's handling can be overridden; a request for another key is
            // answered with FALSE.
            if (wParam != WPARAM(VK_ESCAPE))
                return FALSE;
            WORD const mask = LOWORD(uintptr_t(lParam));
            WORD const values = HIWORD(uintptr_t(lParam));
            bar->backMask = WORD(bar->backMask | mask);
            // Replaces just the bits named in the mask and keeps the others. With stored values 6,
            // mask 3 and values 1 the result is (6 & ~3) | (1 & 3) = 5.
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

LRESULT CALLBACK wce::BarButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        // The capture doubles as the pressed state, so there is no flag to keep in step. Whatever
        // takes or releases the capture has to invalidate the button too.
        bool const pressed = GetCapture() == window;
        WCHAR text[256];
        std::u16string const label(text, size_t(GetWindowText(window, text, 256)));
        int const width = TextWidth(window, label);
        wce::ControlPaint paint(window);
        if (paint.dc == nullptr)
            return 0;
        RECT const& c = paint.client;
        paint.Fill(c, pressed ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        paint.Text((c.right - width) / 2, (c.bottom - TextHeight(window)) / 2, label,
                   GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT), c);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // With the capture the release arrives here even when the pen has left the button, which
        // lets WM_LBUTTONUP tell a press from a cancelled one.
        SetCapture(window);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        // A release whose press did not start on this button is ignored.
        if (GetCapture() != window)
            return 0;
        ReleaseCapture();
        InvalidateRect(window, nullptr, TRUE);
        RECT client;
        GetClientRect(window, &client);
        POINT const p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Sliding off the button before letting go cancels the press: on a button 40 wide, a
        // release at x = 50 only redraws it.
        if (!PtInRect(&client, p))
            return 0;
        wce::Bar* bar = BarOf(GetParent(window));
        if (bar == nullptr)
            return 0;
        // The position in buttonWindows is also the position in bar->buttons, and that index is
        // what PressBarButton takes.
        auto found = std::find(bar->buttonWindows.begin(), bar->buttonWindows.end(), window);
        if (found != bar->buttonWindows.end())
            wce::PressBarButton(*bar, size_t(found - bar->buttonWindows.begin()));
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

namespace {

// The open popup's items, or null.
std::vector<wce::MenuItemDef> const* PopupItems()
{
    wce::ShellState* shell = wce::Shell();
    wce::Bar* bar = shell ? BarOf(shell->popupBar) : nullptr;
    if (bar == nullptr || shell->popupButton >= bar->buttons.size())
        return nullptr;
    return &bar->buttons[shell->popupButton].popup;
}

// Painting, hit testing and the sizing in OpenPopup all take heights from here. Were they to
// differ, a tap would choose another item than the one drawn under it.
int ItemHeight(HWND window, wce::MenuItemDef const& item)
{
    return item.separator ? kSeparatorHeight : TextHeight(window) + 2 * kItemPadding;
}

// Does nothing when no popup is open, so callers need not check first.
void ClosePopup()
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || shell->popup == nullptr)
        return;
    HWND const popup = shell->popup;
    // The shell forgets the popup before the window is destroyed, so code that runs during the
    // destruction doesn't find a half-dead one. popupItem may keep its old value, as OpenPopup
    // resets it.
    shell->popup = nullptr;
    shell->popupBar = nullptr;
    if (GetCapture() == popup)
        ReleaseCapture();
    DestroyWindow(popup);
}

}  // namespace

LRESULT CALLBACK wce::MenuPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        auto items = PopupItems();
        int const lit = wce::Shell() ? wce::Shell()->popupItem : -1;
        wce::ControlPaint paint(window);
        if (paint.dc == nullptr)
            return 0;
        RECT const& c = paint.client;
        paint.Fill(c, COLOR_WINDOW);
        paint.Frame(c, COLOR_WINDOWFRAME);
        // Rows start below the one-pixel frame. The hit test under WM_LBUTTONUP starts at 1 as
        // well, and the two must stay equal.
        int y = 1;
        for (size_t i = 0; items && i < items->size(); ++i) {
            wce::MenuItemDef const& item = (*items)[i];
            int const h = ItemHeight(window, item);
            RECT const row{1, y, c.right - 1, y + h};
            if (item.separator) {
                // A line one pixel high in the middle of the row: with a height of 5 it covers y +
                // 2 only.
                paint.Fill(RECT{2, y + h / 2, c.right - 2, y + h / 2 + 1}, COLOR_BTNSHADOW);
            } else {
                if (int(i) == lit)
                    paint.Fill(row, COLOR_HIGHLIGHT);
                paint.Text(kButtonPadding, y + kItemPadding, item.text,
                           GetSysColor(int(i) == lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), row);
            }
            y += h;
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        // The popup holds the capture: a release outside it closes it, one on
        // an item chooses the item.
        wce::ShellState* shell = wce::Shell();
        wce::Bar* bar = shell ? BarOf(shell->popupBar) : nullptr;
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
                // A release on a separator chooses nothing and leaves the popup open.
                if (item.separator)
                    return 0;
                // Owner and command are copied out first, so nothing after ClosePopup reads
                // through bar or item.
                HWND const owner = bar->owner;
                UINT const command = item.command;
                ClosePopup();
                // Posted, not sent: the owner handles the command from its queue, after this
                // procedure has returned.
                PostMessage(owner, WM_COMMAND, MAKEWPARAM(int(command), 0), 0);
                return 0;
            }
            y += h;
        }
        // Reached when the release hit the frame above the first or below the last row; the popup
        // stays open.
        return 0;
    }
    case WM_CLOSE:
        ClosePopup();
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

namespace {

// The caller must have closed any earlier popup and checked index against both buttons and
// buttonWindows, as PressBarButton does.
void OpenPopup(wce::Bar& bar, size_t index)
{
    wce::ShellState* shell = wce::Shell();
    HWND const button = bar.buttonWindows[index];
    RECT anchor;
    GetWindowRect(button, &anchor);
    // Created hidden and without size, because measuring the items needs a window first. The bar
    // owns it, so it goes when the bar does.
    HWND popup = CreateWindowEx(0, u"MenuPopup", wce::ButtonText(bar.buttons[index]).c_str(), 0, anchor.left,
                                anchor.top, 0, 0, bar.window, nullptr, nullptr, nullptr);
    if (popup == nullptr)
        return;
    // Set before the window is shown, since MenuPopupProc finds its items only through these
    // fields.
    shell->popup = popup;
    shell->popupBar = bar.window;
    shell->popupButton = index;
    shell->popupItem = -1;
    int width = 0;
    // Starts with the two frame lines. Two items at a text height of 12 and a separator give 2 +
    // 18 + 18 + 5 = 43.
    int height = 2;
    for (wce::MenuItemDef const& item : bar.buttons[index].popup) {
        width = std::max(width, TextWidth(popup, item.text) + 2 * kButtonPadding);
        height += ItemHeight(popup, item);
    }
    int const screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // The popup is kept on the screen: 100 wide on a screen of 240 with its button at x = 200, it
    // moves left to 140. It sits directly above the button, but never starts above y = 0.
    width = std::min(width, screenWidth);
    int const left = std::max(0, std::min(int(anchor.left), screenWidth - width));
    int const top = std::max(0, int(anchor.top) - height);
    MoveWindow(popup, left, top, width, height, TRUE);
    ShowWindow(popup, SW_SHOW);
    // From here on a tap anywhere goes to the popup, so one outside can close it. The capture is
    // free at this point, as BarButtonProc releases it before it presses the button.
    SetCapture(popup);
}

// Makes a bar window with its buttons; buttons laid out from the left, each
// sized to its text, or on a Smartphone as two soft keys sharing the width.
HWND MakeBar(wce::ShellState& shell, char16_t const* className, HWND owner, int top, bool nav,
             std::vector<wce::MenuButtonDef> const& buttons)
{
    int const width = GetSystemMetrics(SM_CXSCREEN);
    int const height = BarHeight();
    WCHAR title[256] = {0};
    if (nav)
        GetWindowText(owner, title, 256);
    HWND window = CreateWindowEx(0, className, title, WS_VISIBLE, 0, top, width, height, owner, nullptr, nullptr,
                                 nullptr);
    if (window == nullptr)
        return nullptr;
    wce::Bar bar;
    bar.window = window;
    bar.owner = owner;
    bar.nav = nav;
    bar.buttons = buttons;
    // Recorded before the buttons exist; until the end of this function buttonWindows is empty,
    // which PressBarButton checks for.
    shell.bars.push_back(bar);
    std::vector<HWND> made;
    int x = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        std::u16string const text = wce::ButtonText(buttons[i]);
        int w = TextWidth(window, text) + 2 * kButtonPadding;
        int left = x;
        if (nav) {
            // Flush with the right edge. Each button would land there, but SHInitDialog passes one
            // at most.
            left = width - w;
        } else if (wce::IsSmartphone()) {
            // Counts at least two keys, so a single button takes the left half only. On a width of
            // 176 two keys start at 0 and 88; three start at 0, 58 and 117, each 58 wide.
            int const keys = int(std::max<size_t>(buttons.size(), 2));
            left = int(i) * width / keys;
            w = width / keys;
        }
        x = left + w;
        HWND button = CreateWindowEx(0, u"BarButton", text.c_str(), WS_CHILD | WS_VISIBLE, left, 0, w, height, window,
                                     reinterpret_cast<HMENU>(uintptr_t(buttons[i].command)), nullptr, nullptr);
        // Every button adds one entry, which keeps made[i] in step with buttons[i].
        made.push_back(button);
    }
    // Looked up again because the local bar was copied into the list, and the list may have
    // changed while the buttons were created.
    if (wce::Bar* b = BarOf(window))
        b->buttonWindows = made;
    return window;
}

}  // namespace

namespace wce {

// A text of its own wins over the string identifier. The identifier is resolved at each call, so a
// string registered after the menu bar was defined is still found; an unknown one gives an empty
// text.
std::u16string ButtonText(MenuButtonDef const& button)
{
    if (!button.text.empty() || button.stringId == 0)
        return button.text;
    UserState* user = User();
    if (user == nullptr)
        return u"";
    auto found = user->strings.find(button.stringId);
    return found == user->strings.end() ? u"" : found->second;
}

// Picks the bar that soft keys and menu commands act on. Title bars are passed over, so a soft key
// does not reach a dialog's "ok" button; hidden bars are passed over too.
Bar* TopmostBar()
{
    UserState* user = User();
    if (user == nullptr)
        return nullptr;
    for (auto it = user->topLevel.rbegin(); it != user->topLevel.rend(); ++it) {  // the top first
        Bar* bar = BarOf(*it);
        Window* w = FindWindowOf(*it);
        if (bar && !bar->nav && w && w->visible)
            return bar;
    }
    return nullptr;
}

void PressBarButton(Bar& bar, size_t index)
{
    if (index >= bar.buttons.size())
        return;
    ShellState* shell = Shell();
    // Must be read before ClosePopup clears these fields. It makes a second press of the same
    // button close its popup instead of opening it again.
    bool const wasOpen = shell->popup && shell->popupBar == bar.window && shell->popupButton == index;
    ClosePopup();
    MenuButtonDef const& button = bar.buttons[index];
    if (!button.popup.empty()) {
        if (!wasOpen && index < bar.buttonWindows.size())
            OpenPopup(bar, index);
        return;
    }
    // A button without a popup acts at once: its command goes to the bar's owner just as a menu
    // item's does.
    PostMessage(bar.owner, WM_COMMAND, MAKEWPARAM(int(button.command), 0), 0);
}

// Soft keys count from 1, so n = 1 presses button 0. A missing bar or button throws, so that a
// test script stops there instead of going on with nothing pressed.
void PostSoftKey(int n)
{
    Bar* bar = TopmostBar();
    if (bar == nullptr)
        throw WCEDeviceError("softkey: no menu bar is shown");
    if (n < 1 || size_t(n) > bar->buttons.size())
        throw WCEDeviceError("softkey: the menu bar has no button " + std::to_string(n));
    PressBarButton(*bar, size_t(n - 1));
}

// Chooses an item by the texts shown, without opening the popup. Both must match exactly, and the
// first button with the text decides: later ones of the same name are not searched.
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
        // Also thrown for a button that has no popup at all, as its item list is empty.
        throw WCEDeviceError("menu: \"" + ToUtf8(button) + "\" has no item \"" + ToUtf8(item) + "\"");
    }
    throw WCEDeviceError("menu: the menu bar has no button \"" + ToUtf8(button) + "\"");
}

// Decides by window class, ignoring case, so it also covers the combo box list and the month
// calendar, which have no record in ShellState.
bool IsShellWindow(HWND window)
{
    Window* w = FindWindowOf(window);
    if (w == nullptr)
        return false;
    for (char16_t const* name : {u"MenuBar", u"NavBar", u"BarButton", u"MenuPopup", u"ComboLBox", u"SysMonthCal32"})
        if (EqualsNoCase(w->windowClass->name, name))
            return true;
    return false;
}

// Gives the open popup the first chance at a key. True means the key is used up, even if it
// changed nothing; false leaves it to the caller.
bool PopupKey(int key)
{
    ShellState* shell = Shell();
    auto items = PopupItems();
    if (shell == nullptr || shell->popup == nullptr || items == nullptr)
        return false;
    int const count = int(items->size());
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        // The next item that is not a separator, round the ends.
        int i = shell->popupItem;
        // At most one full round, so a popup made only of separators ends the loop with the
        // selection unchanged.
        for (int tries = 0; tries < count; ++tries) {
            // With three items and nothing chosen (-1), down gives (-1 + 1 + 3) % 3 = 0 and up
            // gives 2. Down from 2 leads back to 0, and up from 0 to 2.
            i = key == VK_DOWN ? (i + 1 + count) % count : (i < 0 ? count - 1 : (i - 1 + count) % count);
            if (!(*items)[size_t(i)].separator) {
                shell->popupItem = i;
                break;
            }
        }
        InvalidateRect(shell->popup, nullptr, TRUE);
        return true;
    }
    case VK_RETURN: {
        int const i = shell->popupItem;
        Bar* bar = BarOf(shell->popupBar);
        // With no item chosen the key is swallowed and the popup stays open.
        if (i < 0 || i >= count || bar == nullptr)
            return true;
        HWND const owner = bar->owner;
        UINT const command = (*items)[size_t(i)].command;
        ClosePopup();
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(int(command), 0), 0);
        return true;
    }
    case VK_ESCAPE:
        ClosePopup();
        return true;
    default:
        return false;
    }
}

void ShellWindowDestroyed(HWND window)
{
    // Owned windows die with their owner: a bar with the window it serves,
    // the popup with its bar.
    ShellState* shell = Shell();
    if (shell == nullptr)
        return;
    // Covers a popup that goes down with its bar and not through ClosePopup, which has already
    // cleared these fields.
    if (shell->popup == window) {
        shell->popup = nullptr;
        shell->popupBar = nullptr;
    }
    // A key assigned to the window is freed, so it cannot lead to a dead handle.
    for (HWND& key : shell->appKeys)
        if (key == window)
            key = nullptr;
    auto& bars = shell->bars;
    // Matches nothing for windows that are not bars. When a bar is removed, Bar pointers obtained
    // earlier are no longer valid.
    bars.erase(std::remove_if(bars.begin(), bars.end(), [window](Bar const& b) { return b.window == window; }),
               bars.end());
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
        // An item without text is a separator; painting, keys and taps all go by that flag.
        for (WCEMenuItem const& item : b.popup)
            def.popup.push_back(wce::MenuItemDef{item.command, wce::Text(item.text), item.text == nullptr});
        buttons.push_back(def);
    }
    // Defining the same identifier again replaces the earlier buttons. Bars already on the screen
    // keep theirs, since MakeBar copies the list.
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
    // An empty bar needs no resource, so nToolBarId is not looked at.
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        auto found = shell->menuBars.find(info->nToolBarId);
        if (found == shell->menuBars.end()) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return FALSE;
        }
        buttons = found->second;
    }
    // The bar fills the bottom edge: with a screen height of 320 and a bar of 26 it starts at 294.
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
    // Pressing "ok" posts WM_COMMAND with IDOK to the dialog, the same command a button of its own
    // with that identifier gives.
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        wce::MenuButtonDef ok;
        ok.text = u"ok";
        ok.command = IDOK;
        buttons.push_back(ok);
    }
    // The title bar is made even without the button, since it also shows the dialog's title.
    if (MakeBar(*shell, u"NavBar", dialog, 0, true, buttons) == nullptr)
        return FALSE;
    int const width = GetSystemMetrics(SM_CXSCREEN);
    int const height = GetSystemMetrics(SM_CYSCREEN);
    int const bar = BarHeight();
    // Full screen wins if both flags are set. With a height of 320 and bars of 26 it gives the
    // dialog 294 below the title bar; the other flag gives 268 and leaves room for a menu bar.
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
    // This only queues the command; RunQueue follows so that the program can handle it before the
    // driver returns.
    wce::PostSoftKey(n);
    wce::RunQueue();
}

void WCEDriver::Menu(std::u16string const& button, std::u16string const& item)
{
    if (!WCEDevice::Running())
        throw WCEDeviceError("Menu: no simulated device runs");
    // Throws before the queue runs if the button or item is not there, so nothing has been posted
    // in that case.
    wce::PostMenuCommand(button, item);
    wce::RunQueue();
}
