// The shell's keys, input panel, message boxes, sounds and journal.

#include <algorithm>

#include "wcecontrol.h"
#include "wcedriver.h"
#include "wceinternal.h"
#include "wceshell.h"

namespace {

// The app keys index appKeys as key - kFirstAppKey, 193 giving 0 and 198 giving 5, so a key must
// pass the range check before it is used.
constexpr int kFirstAppKey = 193;
constexpr int kLastAppKey = 198;
// The soft keys must stay consecutive: key - kSoftKey1 is the number of the bar button, 0 or 1.
constexpr int kSoftKey1 = 112;
constexpr int kSoftKey2 = 113;

std::u16string Number(long long value)
{
    return wce::FromUtf8Lossy(std::to_string(value));
}

// The buttons of a message box type, in order; the default is chosen among
// them by the default-button bits.
std::vector<int> BoxButtons(UINT type)
{
    // The low four bits choose the set. An unknown type falls back to OK, so the list is never
    // empty; RunBox divides by its size and MessageBox indexes its last element.
    switch (type & 0xF) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case 2:  // abort, retry, ignore
        return {3, 4, 5};
    case 3:  // yes, no, cancel
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case 5:  // retry, cancel
        return {4, IDCANCEL};
    default:
        return {IDOK};
    }
}

char16_t const* ButtonLabel(int answer)
{
    // Indexed by the answer's id, so the order must follow the ids: 3 is Abort, 4 Retry, 5 Ignore.
    static char16_t const* const kLabels[] = {u"", u"OK", u"Cancel", u"Abort", u"Retry", u"Ignore", u"Yes", u"No"};
    return answer >= 1 && answer <= 7 ? kLabels[answer] : u"";
}

constexpr int kBoxMargin = 6;
// The id of the static text, kept apart from the answer ids so that a WM_COMMAND from the text
// does not close the box.
constexpr int kBoxTextId = 0xFFFF;

}  // namespace

LRESULT CALLBACK wce::MessageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Points to the answer variable in RunBox. It is null until RunBox has stored it, and commands
    // that come before that are ignored.
    auto answer = reinterpret_cast<int*>(GetWindowLongPtr(window, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT: {
        WCHAR title[256];
        std::u16string const caption(title, size_t(GetWindowText(window, title, 256)));
        int const line = wce::LineHeight(window);
        wce::ControlPaint paint(window);
        if (paint.dc == nullptr)
            return 0;
        RECT const& c = paint.client;
        RECT const bar{0, 0, c.right, line + kBoxMargin};
        paint.Fill(c, COLOR_STATIC);
        paint.Frame(c, COLOR_WINDOWFRAME);
        paint.Fill(bar, COLOR_HIGHLIGHT);
        paint.Text(kBoxMargin, kBoxMargin / 2, caption, GetSysColor(COLOR_HIGHLIGHTTEXT), bar);
        return 0;
    }
    case WM_COMMAND:
        if (answer && LOWORD(wParam) != kBoxTextId) {
            *answer = LOWORD(wParam);
            // RunBox loops while the window exists, so destroying it is what ends the wait; the
            // answer has to be stored first.
            DestroyWindow(window);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);  // the answer stays the fallback
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

namespace {

// A box the user answers: the caption, the text and a button per answer,
// run modally (its owner's window disabled) until a button is tapped;
// closing it answers fallback.
int RunBox(HWND owner, std::u16string const& text, std::u16string const& caption, std::vector<int> const& buttons,
           int fallback)
{
    // The box starts at 2 * kBoxMargin and leaves the same gap on the right: on a screen 240 wide
    // it is 216 wide, from 12 to 228.
    int const width = GetSystemMetrics(SM_CXSCREEN) - 4 * kBoxMargin;
    // The height of 10 is provisional. The real one depends on the line height, which is asked of
    // the existing window, and MoveWindow sets it below.
    HWND box = CreateWindowEx(0, u"MessageBox", caption.c_str(), 0, 2 * kBoxMargin, 0, width, 10, owner, nullptr,
                              nullptr, nullptr);
    if (box == nullptr)
        return fallback;
    int const line = wce::LineHeight(box);
    HDC dc = GetDC(nullptr);
    // Empty text still gets one line, so the layout keeps a text row.
    size_t const lines = std::max<size_t>(1, wce::WrapText(dc, text, width - 2 * kBoxMargin).size());
    ReleaseDC(nullptr, dc);
    int const textTop = line + 2 * kBoxMargin;
    int const textHeight = int(lines) * line;
    // With a line height of 16 and two lines of text: textTop 28, textHeight 32, buttonTop 66,
    // buttonHeight 22 and height 94.
    int const buttonTop = textTop + textHeight + kBoxMargin;
    int const buttonHeight = line + kBoxMargin;
    int const height = buttonTop + buttonHeight + kBoxMargin;
    MoveWindow(box, 2 * kBoxMargin, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, TRUE);
    CreateWindow(u"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE, kBoxMargin, textTop, width - 2 * kBoxMargin,
                 textHeight, box, reinterpret_cast<HMENU>(intptr_t(kBoxTextId)), nullptr, nullptr);
    // The buttons share the width left after a margin on each side and between them. For 216 and
    // three buttons that is (216 - 24) / 3 = 64, at x 6, 76 and 146.
    int const buttonWidth = (width - kBoxMargin * int(buttons.size() + 1)) / int(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i)
        CreateWindow(u"BUTTON", ButtonLabel(buttons[i]), WS_CHILD | WS_VISIBLE,
                     kBoxMargin + int(i) * (buttonWidth + kBoxMargin), buttonTop, buttonWidth, buttonHeight, box,
                     reinterpret_cast<HMENU>(intptr_t(buttons[i])), nullptr, nullptr);
    int answer = fallback;
    // The window keeps the address of a local, so the box must be destroyed before this function
    // returns.
    SetWindowLongPtr(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&answer));
    // An owner that was disabled already is left alone, so it is not enabled by mistake when the
    // box ends.
    HWND const disabled = owner && IsWindowEnabled(owner) ? owner : nullptr;
    if (disabled)
        EnableWindow(disabled, FALSE);
    ShowWindow(box, SW_SHOW);
    while (IsWindow(box)) {
        MSG m;
        if (!wce::PeekQueued(&m, nullptr, 0, 0, PM_REMOVE)) {
            // With the queue empty the device is given an idle moment to run. When that has
            // nothing to run either, no message could ever end the box, so it is removed, the
            // owner enabled again and an error thrown instead of looping forever.
            if (!wce::RunIdleMoment()) {
                DestroyWindow(box);
                if (disabled)
                    EnableWindow(disabled, TRUE);
                throw WCEDeviceError("MessageBox: the box waits at an idle moment with nothing to run");
            }
            continue;
        }
        if (m.message == WM_QUIT) {
            // Posted again because this loop has removed the message; the box then ends with the
            // fallback, unless an answer was stored.
            PostQuitMessage(int(m.wParam));  // the program's loop takes it
            DestroyWindow(box);
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // Messages handled while the box was up may have destroyed the owner.
    if (disabled && IsWindow(disabled))
        EnableWindow(disabled, TRUE);
    return answer;
}

}  // namespace

namespace wce {

// The state is part of the device, so the pointer is null without one and must not be kept beyond
// the device's end.
ShellState* Shell()
{
    Device* device = CurrentDevice();
    return device ? &device->shell : nullptr;
}

bool IsSmartphone()
{
    return EqualsNoCase(CurrentProfile().platform, u"SmartPhone");
}

// Writes one record as a line of fields separated by tabs. Tabs, line ends and backslashes inside
// a field are escaped, so a reader can split the record and restore each field.
void JournalShell(std::vector<std::u16string> const& fields)
{
    ShellState* shell = Shell();
    if (shell == nullptr)
        return;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        // Going byte by byte is sound in UTF-8, since the bytes of a multibyte character are never
        // equal to an ASCII character.
        for (char c : ToUtf8(fields[i])) {
            switch (c) {
            case '\t':
                line += "\\t";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\\':
                line += "\\\\";
                break;
            default:
                line += c;
            }
        }
    }
    // The line is built before locking, so the lock covers only the append; ShellJournal copies
    // under the same mutex.
    std::lock_guard<std::mutex> lock(StateMutex());
    shell->journal.push_back(line);
}

void SetSip(bool on)
{
    ShellState* shell = Shell();
    if (shell == nullptr)
        return;
    // Cleared before the comparison, so a request for the state the panel already has still
    // cancels a pending hide.
    shell->sipDownPending = false;
    if (shell->sipOn == on)
        return;
    // Set before the messages go out, so a handler that calls SHSipInfo or SHHandleWMSettingChange
    // sees the new state.
    shell->sipOn = on;
    JournalShell({u"SIP", on ? u"up" : u"down"});
    // The handles are collected first because a handler may create or destroy windows and so
    // change the list; the IsWindow check skips those destroyed meanwhile.
    std::vector<HWND> tops;
    for (auto const& w : User()->windows)
        if (w->parent == nullptr && w->owner == nullptr && !IsShellWindow(w->handle))
            tops.push_back(w->handle);
    for (HWND w : tops)
        if (IsWindow(w))
            SendMessage(w, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

// Returns true when the shell has used the key, and false when it should go on to the focus. An
// open popup comes first, then either the app keys or, on a smartphone, the topmost bar's soft
// keys and Back.
bool ShellRoutesKey(UINT message, int key, bool repeat)
{
    ShellState* shell = Shell();
    if (shell == nullptr || (message != WM_KEYDOWN && message != WM_KEYUP))
        return false;
    // Laid out as for WM_HOTKEY: modifiers in the low word, with MOD_KEYUP marking a release, and
    // the key in the high word.
    LPARAM const hotKey = MAKELPARAM(message == WM_KEYUP ? int(MOD_KEYUP) : 0, key);
    bool const press = message == WM_KEYDOWN && !repeat;
    if (shell->popup && message == WM_KEYDOWN && PopupKey(key)) {
        shell->popupKeyUp = key;  // its release is the popup's too
        return true;  // an open popup takes the keys that choose in it
    }
    // Checked without asking for an open popup, since the press may have closed it; otherwise the
    // focus would get a release without its press.
    if (message == WM_KEYUP && key == shell->popupKeyUp) {
        shell->popupKeyUp = 0;
        return true;
    }
    if (!IsSmartphone()) {
        if (key < kFirstAppKey || key > kLastAppKey)
            return false;
        HWND const target = shell->appKeys[key - kFirstAppKey];
        // A key without a living window is passed on as an ordinary key.
        if (target == nullptr || !IsWindow(target))
            return false;
        PostMessage(target, WM_HOTKEY, WPARAM(key), hotKey);
        return true;
    }
    Bar* bar = TopmostBar();
    if (bar == nullptr)
        return false;
    // Only the first press acts, but repeats and the release are taken as well, so the focus sees
    // no part of the key.
    if (key == kSoftKey1 || key == kSoftKey2) {
        if (press)
            PressBarButton(*bar, size_t(key - kSoftKey1));
        return true;
    }
    if (key != VK_ESCAPE)
        return false;
    // An option counts only when its bit is set in both the mask and the values.
    WORD const options = WORD(bar->backMask & bar->backValues);
    bool const notify = options & SHMBOF_NOTIFY;
    bool const noDefault = options & SHMBOF_NODEFAULT;
    if (noDefault && !notify)
        return false;  // the focus gets the key
    // The owner gets presses, repeats and releases alike. Unless SHMBOF_NODEFAULT is also set, the
    // default action below happens too, once per press.
    if (notify)
        PostMessage(bar->owner, WM_HOTKEY, WPARAM(key), hotKey);
    if (!noDefault && press)
        JournalShell({u"Back"});
    return true;
}

}  // namespace wce

BOOL SHSetAppKeyWndAssoc(BYTE key, HWND window)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || key < kFirstAppKey || key > kLastAppKey) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (window && !wce::FindWindowOf(window))
        return FALSE;
    // A null window clears the association.
    shell->appKeys[key - kFirstAppKey] = window;
    return TRUE;
}

void keybd_event(BYTE key, BYTE, DWORD flags, DWORD)
{
    wce::PostKey(flags & KEYEVENTF_KEYUP ? WM_KEYUP : WM_KEYDOWN, key);
}

BOOL SHSipPreference(HWND, SIPSTATE state)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (state) {
    case SIP_UP:
        wce::SetSip(true);
        return TRUE;
    case SIP_DOWN:
        // Only notes the wish while the panel is up; nothing is hidden here. A later SetSip, such
        // as from SIP_UP, withdraws it.
        shell->sipDownPending = shell->sipOn;
        return TRUE;
    case SIP_FORCEDOWN:
        wce::SetSip(false);
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL SHSipInfo(UINT action, UINT, void* info, UINT)
{
    wce::ShellState* shell = wce::Shell();
    auto sip = static_cast<SIPINFO*>(info);
    if (shell == nullptr || sip == nullptr || sip->cbSize != sizeof(SIPINFO) ||
        (action != SPI_GETSIPINFO && action != SPI_SETSIPINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (action == SPI_SETSIPINFO) {
        // Only the SIPF_ON flag is taken from the caller; the rectangles and other fields are
        // ignored.
        wce::SetSip(sip->fdwFlags & SIPF_ON);
        return TRUE;
    }
    int const width = GetSystemMetrics(SM_CXSCREEN);
    int const height = GetSystemMetrics(SM_CYSCREEN);
    int const bar = wce::CurrentProfile().menuBarHeight;
    sip->fdwFlags = shell->sipOn ? SIPF_ON : 0;
    // The bar height is taken off at both top and bottom: for 240 x 320 and a bar of 26 this is
    // {0, 26, 240, 294}. The panel's rectangle is {0, 294, 240, 294}, which is empty, so the
    // desktop is the same size whether the panel is up or down.
    sip->rcVisibleDesktop = RECT{0, bar, width, height - bar};
    sip->rcSipRect = RECT{0, height - bar, width, height - bar};
    sip->dwImDataSize = 0;
    sip->pvImData = nullptr;
    return TRUE;
}

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || info == nullptr || info->cbSize != sizeof(SHACTIVATEINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (LOWORD(wParam) == WA_INACTIVE) {
        info->fSipOnDeactivation = shell->sipOn ? 1 : 0;
        info->fActive = 0;
        info->hwndLastFocus = GetFocus();
    } else {
        info->fActive = 1;
        // Brings back the panel state the window had, as SHHandleWMSettingChange last recorded it
        // in fSipUp.
        if (bool(info->fSipUp) != shell->sipOn)
            wce::SetSip(info->fSipUp);
    }
    (void)window;
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND, WPARAM wParam, LPARAM, SHACTIVATEINFO* info)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || info == nullptr || info->cbSize != sizeof(SHACTIVATEINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // SetSip changes sipOn before it sends this message, so the new state is what gets recorded.
    if (wParam == SPI_SETSIPINFO)
        info->fSipUp = shell->sipOn ? 1 : 0;
    return TRUE;
}

// The answer comes from the first of three sources that applies: the queue filled by
// AnswerMessageBox, a real box when modalBoxes is set, else the default button at once.
int MessageBox(HWND owner, WCHAR const* text, WCHAR const* caption, UINT type)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string ownerName = u"-";
    if (owner) {
        wce::Window* w = wce::FindWindowOf(owner);
        if (w == nullptr)
            return 0;
        ownerName = u"#" + Number(w->number);
    }
    std::vector<int> const buttons = BoxButtons(type);
    // Bits 8 to 11 number the default button from 0. MB_YESNO with 0x100 gives index 1, IDNO; with
    // 0x200 the index 2 is beyond the list and is cut to 1.
    int answer = buttons[std::min(size_t((type >> 8) & 0xF), buttons.size() - 1)];
    if (!shell->answers.empty()) {
        // A queued answer is taken as it is, without a check that the box has such a button.
        answer = shell->answers.front();
        shell->answers.pop_front();
    } else if (shell->modalBoxes) {
        // Closing the box answers Cancel when it has one, else its default.
        bool const cancel = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end();
        answer = RunBox(owner, wce::Text(text), caption ? std::u16string(caption) : u"Error", buttons,
                        cancel ? IDCANCEL : answer);
    }
    // Written once the answer is known, so whatever is journaled while a box is open comes before
    // its own entry.
    wce::JournalShell({u"MessageBox", ownerName, caption ? std::u16string(caption) : u"Error", wce::Text(text),
                       Number(type), Number(answer)});
    return answer;
}

BOOL PlaySound(WCHAR const* sound, HMODULE, DWORD flags)
{
    if (wce::Shell() == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Nothing is played; the journal entry is the whole effect.
    wce::JournalShell({u"PlaySound", wce::Text(sound), Number(flags)});
    return TRUE;
}

void WCEDriver::AnswerMessageBox(int answer)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr)
        throw WCEDeviceError("AnswerMessageBox: no simulated device runs");
    // Answers are used up in the order given, one per MessageBox call.
    shell->answers.push_back(answer);
}

std::vector<std::string> WCEDriver::ShellJournal()
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr)
        throw WCEDeviceError("ShellJournal: no simulated device runs");
    // The return value is copied while the lock is held, so the caller gets a snapshot that later
    // entries do not change.
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    return shell->journal;
}
