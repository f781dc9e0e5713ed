// The shell's keys, input panel, message boxes, sounds and journal, the
// string table, and the device's idle moments.

#include <algorithm>

#include "wcedriver.h"
#include "wceinternal.h"
#include "wceshell.h"

namespace {

constexpr int kFirstAppKey = 193;
constexpr int kLastAppKey = 198;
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

}  // namespace

namespace wce {

// The program's top-level windows (the shell's own left out), oldest first.
std::vector<HWND> ProgramTopWindows()
{
    std::vector<HWND> tops;
    if (UserState* user = User())
        for (auto const& w : user->windows)
            if (w->parent == nullptr && !IsShellWindow(w->handle))
                tops.push_back(w->handle);
    return tops;
}

ShellState* Shell()
{
    Device* device = CurrentDevice();
    return device ? &device->shell : nullptr;
}

bool IsSmartphone()
{
    return EqualsNoCase(CurrentProfile().platform, u"SmartPhone");
}

void JournalShell(std::vector<std::u16string> const& fields)
{
    ShellState* shell = Shell();
    if (shell == nullptr)
        return;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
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
    std::lock_guard<std::mutex> lock(StateMutex());
    shell->journal.push_back(line);
}

void SetSip(bool on)
{
    ShellState* shell = Shell();
    if (shell == nullptr)
        return;
    shell->sipDownPending = false;
    if (shell->sipOn == on)
        return;
    shell->sipOn = on;
    JournalShell({u"SIP", on ? u"up" : u"down"});
    for (HWND w : ProgramTopWindows())
        if (IsWindow(w))
            SendMessage(w, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

bool ShellRoutesKey(UINT message, int key, bool repeat)
{
    ShellState* shell = Shell();
    if (shell == nullptr || (message != WM_KEYDOWN && message != WM_KEYUP))
        return false;
    LPARAM const hotKey = MAKELPARAM(message == WM_KEYUP ? int(MOD_KEYUP) : 0, key);
    bool const press = message == WM_KEYDOWN && !repeat;
    if (!IsSmartphone()) {
        if (key < kFirstAppKey || key > kLastAppKey)
            return false;
        HWND const target = shell->appKeys[key - kFirstAppKey];
        if (target == nullptr || !IsWindow(target))
            return false;
        PostMessage(target, WM_HOTKEY, WPARAM(key), hotKey);
        return true;
    }
    Bar* bar = TopmostBar();
    if (bar == nullptr)
        return false;
    if (key == kSoftKey1 || key == kSoftKey2) {
        if (press)
            PressBarButton(*bar, size_t(key - kSoftKey1));
        return true;
    }
    if (key != VK_ESCAPE)
        return false;
    WORD const options = WORD(bar->backMask & bar->backValues);
    bool const notify = options & SHMBOF_NOTIFY;
    bool const noDefault = options & SHMBOF_NODEFAULT;
    if (noDefault && !notify)
        return false;  // the focus gets the key
    if (notify)
        PostMessage(bar->owner, WM_HOTKEY, WPARAM(key), hotKey);
    if (!noDefault && press)
        JournalShell({u"Back"});
    return true;
}

void IdleMoment(Device& device)
{
    if (device.shell.sipDownPending)
        SetSip(false);
    if (device.programIdle) {
        device.programIdle();
        return;
    }
    if (device.closeAtIdle && !device.closedAtIdle) {
        // A headless run without a script ends at its first idle moment,
        // once everything shown has been painted.
        device.closedAtIdle = true;
        CloseProgramWindows();
    }
}

void CloseProgramWindows()
{
    for (HWND w : ProgramTopWindows())
        PostMessage(w, WM_CLOSE, 0, 0);
}

}  // namespace wce

void WCEAddStrings(WCEStringResource const* strings, size_t count)
{
    wce::ShellState* shell = wce::Shell();
    for (size_t i = 0; shell && strings && i < count; ++i)
        shell->strings[strings[i].id] = wce::Text(strings[i].text);
}

int LoadString(HINSTANCE, UINT id, WCHAR* target, int capacity)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || target == nullptr || capacity <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto found = shell->strings.find(id);
    if (found == shell->strings.end()) {
        target[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    size_t const n = std::min(found->second.size(), size_t(capacity) - 1);
    std::copy(found->second.begin(), found->second.begin() + long(n), target);
    target[n] = 0;
    return int(n);
}

BOOL SHSetAppKeyWndAssoc(BYTE key, HWND window)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr || key < kFirstAppKey || key > kLastAppKey) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (window && !wce::FindWindowOf(window))
        return FALSE;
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
        wce::SetSip(sip->fdwFlags & SIPF_ON);
        return TRUE;
    }
    int const width = GetSystemMetrics(SM_CXSCREEN);
    int const height = GetSystemMetrics(SM_CYSCREEN);
    int const bar = wce::CurrentProfile().menuBarHeight;
    sip->fdwFlags = shell->sipOn ? SIPF_ON : 0;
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
    if (wParam == SPI_SETSIPINFO)
        info->fSipUp = shell->sipOn ? 1 : 0;
    return TRUE;
}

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
    int answer;
    if (!shell->answers.empty()) {
        answer = shell->answers.front();
        shell->answers.pop_front();
    } else {
        std::vector<int> const buttons = BoxButtons(type);
        size_t const index = std::min(size_t((type >> 8) & 0xF), buttons.size() - 1);
        answer = buttons[index];
    }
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
    wce::JournalShell({u"PlaySound", wce::Text(sound), Number(flags)});
    return TRUE;
}

void WCEDriver::AnswerMessageBox(int answer)
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr)
        throw WCEDeviceError("AnswerMessageBox: no simulated device runs");
    shell->answers.push_back(answer);
}

std::vector<std::string> WCEDriver::ShellJournal()
{
    wce::ShellState* shell = wce::Shell();
    if (shell == nullptr)
        throw WCEDeviceError("ShellJournal: no simulated device runs");
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    return shell->journal;
}
