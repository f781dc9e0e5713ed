#pragma once
// XUIKeyEvent: one key message as the toolkit sees it, a stored key binding
// or a synthetic key. Its fields are a plain record (XUIKeyFields), so the
// event travels between windows as a copy of the record (XUIM_KEY) and is
// rebuilt from it on the other side; assignment copies every field.
//
// The (message, wParam, lParam) constructor keeps the message, the key and
// the key flags; the key's command, fired command, value and kind stay 0
// until the key translation sets them.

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
    XUIKeyEvent() = default;
    XUIKeyEvent(uint32_t message, WPARAM wParam, LPARAM lParam);
    explicit XUIKeyEvent(XUIKeyFields const& fields) : XUIKeyFields(fields) {}

    XUIKeyFields const& Fields() const { return *this; }
};
