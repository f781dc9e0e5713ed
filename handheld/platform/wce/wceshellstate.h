#ifndef WCESHELLSTATE_H
#define WCESHELLSTATE_H

// The layer's own view of the shell: the menu-bar table, the
// live bars with the windows that own them, the open menu popup, the
// application-key associations, the input panel and the shell journal.
//
// Invariants:
// 1. Every bar, bar button, popup and title bar is a window of the shell's
//    classes; the shell forgets a bar when its window dies and destroys the
//    bars of a window that dies.
// 2. At most one menu popup is open; it holds the capture while open.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "wceuser.h"

namespace wce {

struct MenuItemDef {
    UINT command = 0;
    std::u16string text;
    bool separator = false;
};

struct MenuButtonDef {
    UINT stringId = 0;
    std::u16string text;
    UINT command = 0;
    std::vector<MenuItemDef> popup;
};

struct Bar {
    HWND window = nullptr;
    HWND owner = nullptr;
    bool nav = false;  // a full-screen dialog's title bar
    std::vector<MenuButtonDef> buttons;
    std::vector<HWND> buttonWindows;
    WORD backMask = 0;  // SHCMBM_OVERRIDEKEY on the back key
    WORD backValues = 0;
};

struct ShellState {
    std::map<UINT, std::vector<MenuButtonDef>> menuBars;
    std::vector<Bar> bars;  // in creation order: the last is the topmost
    HWND popup = nullptr;
    HWND popupBar = nullptr;  // the open popup's bar and button
    size_t popupButton = 0;
    int popupItem = -1;  // the item the keys have lit, -1 none
    int popupKeyUp = 0;  // a key the popup took: its release is swallowed
    HWND appKeys[6] = {};  // 193-198
    bool sipOn = false;
    bool sipDownPending = false;
    std::deque<int> answers;
    // Message boxes wait for the user (the X11 front without a script).
    bool modalBoxes = false;
    std::vector<std::string> journal;
};

// The running device's shell, or null.
ShellState* Shell();
// The topmost shown menu bar (not a title bar), or null.
Bar* TopmostBar();
// What pressing a bar's button does: posts its command to the bar's owner,
// or opens (or, when open, closes) its popup.
void PressBarButton(Bar& bar, size_t index);
// Posts the command of soft key n (1 the first) or of a popup item of the
// topmost bar; throws WCEDeviceError naming what is missing.
void PostSoftKey(int n);
void PostMenuCommand(std::u16string const& button, std::u16string const& item);
// A button's text: its own, else its string's.
std::u16string ButtonText(MenuButtonDef const& button);
// A key press while a popup is open: Up and Down light the previous or next
// item, Enter chooses the lit one, Escape closes; false for other keys.
bool PopupKey(int key);
// Lowers or raises the input panel now.
void SetSip(bool on);
// Adds a line to the shell journal from its fields, escaped.
void JournalShell(std::vector<std::u16string> const& fields);

}  // namespace wce

#endif
