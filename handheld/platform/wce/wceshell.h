#ifndef WCESHELL_H
#define WCESHELL_H

// The device shell: the menu-bar table, menu bars with their soft keys and
// popups, the full-screen dialog's title bar, application keys and the back
// key, the input panel, message boxes and sounds.
//
// Nothing here draws a real shell: menu bars, their buttons and popups and
// the dialog title bar are plain windows of the classes "MenuBar",
// "BarButton", "MenuPopup" and "NavBar", owned by the window they serve and
// destroyed with it. Message boxes answer at once (the next answer the driver
// queued, else the default button) unless the X11 front shows them; boxes, sounds, input-panel changes and
// back-key presses are written to the shell journal
// (WCEDriver::ShellJournal), one tab-separated line each, with tab, CR, LF and
// backslash in a field written as \t, \r, \n and \\.

#include <vector>

#include "wcedialog.h"
#include "wcegdi.h"
#include "wceresource.h"
#include "wceuser.h"

// --- Menu-bar table ---
// A program hands its menu bars over when WinMain starts (its strings go to
// the string table, wceresource.h); an id given again replaces the earlier
// entry.

// A popup item; a null text is a separator.
struct WCEMenuItem {
    UINT command;
    WCHAR const* text;
};
// A menu-bar button shows its text, else its string; pressing it posts
// WM_COMMAND (command) to the bar's owner, or opens its popup when it has
// items. An open popup takes Up and Down (lighting an item), Enter (choosing
// it) and Escape (closing it); a tap on an item chooses it, one outside
// closes the popup.
struct WCEMenuBarButton {
    UINT stringId;
    WCHAR const* text;
    UINT command;
    std::vector<WCEMenuItem> popup;
};
struct WCEMenuBarResource {
    UINT id;
    std::vector<WCEMenuBarButton> buttons;
};
void WCEAddMenuBar(WCEMenuBarResource const& bar);

// --- Menu bars ---
struct SHMENUBARINFO {
    DWORD cbSize;  // sizeof(SHMENUBARINFO)
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // out: the bar
    COLORREF clrBk;
};
constexpr DWORD SHCMBF_EMPTYBAR = 0x1;  // no resource: a bar without buttons
// Creates the bar at the bottom of the screen, the profile's bar height high,
// owned by hwndParent. Fails (FALSE) for a wrong size, a dead owner
// (ERROR_INVALID_WINDOW_HANDLE) or an unknown id (ERROR_RESOURCE_NAME_NOT_FOUND).
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Sent to a bar: wParam the key (only the back key, 27, is looked at),
// lParam a mask of option bits in the low word and their values in the high
// word. NODEFAULT: the bar does not act on the key; NOTIFY: the bar's owner
// gets WM_HOTKEY for it (wParam the key; lParam the key in the high word,
// MOD_KEYUP in the low word on release). With NODEFAULT alone the key reaches
// the focus as key messages.
constexpr UINT SHCMBM_OVERRIDEKEY = WM_USER + 403;
constexpr WORD SHMBOF_NODEFAULT = 0x1;
constexpr WORD SHMBOF_NOTIFY = 0x2;

// --- Full-screen dialogs ---
struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
constexpr DWORD SHIDIM_FLAGS = 0x1;
constexpr DWORD SHIDIF_DONEBUTTON = 0x1;         // "ok" in the title bar posts IDOK
constexpr DWORD SHIDIF_SIZEDLG = 0x2;            // between the title bar and the bottom bar's room
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x4;  // from the title bar down
constexpr DWORD SHIDIF_SIPDOWN = 0x8;
constexpr DWORD SHIDIF_EMPTYMENU = 0x20;
// Puts a "NavBar" with the dialog's title at the top of the screen, as high
// as a menu bar.
BOOL SHInitDialog(SHINITDLGINFO* info);

// --- Application keys ---
// On Pocket PC profiles a key 193-198 associated with a window comes to it as
// WM_HOTKEY (wParam the key, lParam the key in the high word, MOD_KEYUP in
// the low word on release); a null window ends the association. On
// Smartphone profiles these keys stay key messages.
BOOL SHSetAppKeyWndAssoc(BYTE key, HWND window);

constexpr DWORD KEYEVENTF_KEYUP = 0x2;
// A key press or release entered as the driver enters keys (application keys,
// soft keys and the back key included); the messages are posted.
void keybd_event(BYTE key, BYTE scan, DWORD flags, DWORD extra);

// --- Input panel ---
// A flag only: nothing is drawn and no window changes size. Each change
// sends WM_SETTINGCHANGE (wParam SPI_SETSIPINFO) to the top-level windows.
enum SIPSTATE { SIP_UP = 0, SIP_DOWN = 1, SIP_FORCEDOWN = 3 };
// SIP_DOWN takes effect at the next idle moment unless the panel is raised
// again before it.
BOOL SHSipPreference(HWND window, SIPSTATE state);
constexpr UINT SPI_SETSIPINFO = 224;
constexpr UINT SPI_GETSIPINFO = 225;
constexpr DWORD SIPF_ON = 0x1;
struct SIPINFO {
    DWORD cbSize;  // sizeof(SIPINFO)
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
};
BOOL SHSipInfo(UINT action, UINT param, void* info, UINT winIni);

// What a window keeps of the input panel across activations.
struct SHACTIVATEINFO {
    DWORD cbSize;  // must be sizeof(SHACTIVATEINFO), else the handlers fail
    HWND hwndLastFocus;
    DWORD fSipUp : 1;
    DWORD fSipOnDeactivation : 1;
    DWORD fActive : 1;
    DWORD fReserved : 29;
};
// Deactivation remembers whether the panel was up; activation puts it back.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
// A panel change is remembered in the record.
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// --- Message boxes and sounds ---
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// Answers the next WCEDriver::AnswerMessageBox value, else the default
// button; a caption of null is "Error". A dead owner fails (0). With the X11
// front and no script the box waits for the user instead: a "MessageBox"
// window with a button per answer, run modally over its disabled owner
// (closing it answers Cancel when it has one, else the default).
int MessageBox(HWND owner, WCHAR const* text, WCHAR const* caption, UINT type);
// Journals the sound's name and the flags; TRUE.
BOOL PlaySound(WCHAR const* sound, HMODULE module, DWORD flags);

#endif
