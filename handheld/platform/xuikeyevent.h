#pragma once
// XUIKeyEvent: one key message as the toolkit sees it, a stored key binding
// or a synthetic key. Its fields are a plain record (XUIKeyFields), so the
// event travels between windows as a copy of the record (XUIM_KEY) and is
// rebuilt from it on the other side; assignment copies every field.
//
// Translation turns a key-down, key-up or character message into a logical
// command and decides whether this particular message triggers it (the
// fired command). Controls act on the fired command; a few look at the
// command of an unfired message too. On a Smartphone (XSystem::IsSmartphone)
// the Back key fires on its release, the navigation arrows with key flag
// 0x20000 become commands 11 and 12, and key 131 is the action key.
//
// Application keys (193-198) share one repeat counter for the whole program
// run: a press or repeat fires and counts, the release fires only when
// nothing was counted since the last release, so a key that reports only
// its release still fires once. UI thread only.

#include <cstdint>
#include <type_traits>

#include "wceuser.h"
#include "xuiobject.h"

struct XUIKeyFields {
    uint32_t message = 0;  // WM_KEYDOWN, WM_KEYUP, WM_CHAR; 0 synthetic
    uint32_t key = 0;      // the virtual-key code or character (wParam)
    uint32_t reserved = 0;
    uint32_t keyFlags = 0;  // the message's lParam
    int32_t command = 0;       // what the key means, 0 nothing
    int32_t firedCommand = 0;  // what this message triggers, 0 nothing
    uint32_t value = 0;        // the character or application key code
    int32_t kind = 0;          // 0 press, 1 release, 2 repeat; -1 any (bindings)
};
static_assert(std::is_trivially_copyable<XUIKeyFields>::value, "XUIM_KEY copies the record bytewise");

class XUIKeyEvent : public XUIObject, public XUIKeyFields {
public:
    // Commands; the values are stored in key bindings.
    enum : int32_t {
        kNone = 0,
        kUp = 1,
        kDown = 2,
        kLeft = 3,
        kRight = 4,
        kPageUp = 5,
        kPageDown = 6,
        kHome = 7,
        kEnd = 8,
        kAction = 9,
        kBack = 10,
        kNavigateUp = 11,    // Smartphone navigation variants of up and down
        kNavigateDown = 12,
        kPhoneAction = 13,   // the Smartphone action key
        kAppKey = 14,        // value: the key code
        kTab = 16,
        kBackspace = 17,
        kDelete = 18,
        kCharacter = 19      // value: the character
    };
    enum : int32_t { kPress = 0, kRelease = 1, kRepeat = 2, kAnyKind = -1 };

    XUIKeyEvent() = default;
    // Translates one WM_KEYDOWN, WM_KEYUP or WM_CHAR message.
    XUIKeyEvent(uint32_t message, WPARAM wParam, LPARAM lParam);
    // A synthetic event or a binding: the key word holds extra. It fires
    // the command when the command is 9 and kind is 1 or -1, or when the
    // command is another one and kind is 0 or -1.
    XUIKeyEvent(int32_t command, int32_t kind, uint32_t value, uint32_t extra);
    explicit XUIKeyEvent(XUIKeyFields const& fields) : XUIKeyFields(fields) {}

    XUIKeyFields const& Fields() const { return *this; }

    // The binding fires something, the same as the event, and for commands
    // 14 and 19 with the same value.
    static bool Matches(XUIKeyEvent const& binding, XUIKeyEvent const& event);
    // The key-mask bit of a fired application key: 193-198 give 1-32, the
    // synthetic Back key (value 27) 256; anything else 0.
    static uint32_t AppKeyBit(XUIKeyEvent const& event);
    // '0'..'9' give 0..9, anything else -1.
    static int32_t DigitValue(uint32_t character);
    // Either shift key (either control key) is down at this moment.
    static bool ShiftDown();
    static bool CtrlDown();
    // Commands below 15, the ones the edit control looks at (0 means
    // nothing, so it is never acted on).
    static bool IsNavigationCommand(int32_t command) { return command < 15; }
};
