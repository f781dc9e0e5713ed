#pragma once
// The toolkit's private window messages and their payloads. Each message
// carries a heap copy of its payload in lParam and the payload's size in
// wParam (XUIWindow::PostData, SendData); the window that receives it frees
// the copy with XUIFreeMessageData. The same call is the device's discard
// hook of the three messages (XUIInstallMessageHooks), so a payload whose
// message is never handled (its window died, or it reached DefWindowProc)
// is freed exactly once.

#include <cstdint>
#include <type_traits>

#include "wceuser.h"

// Posted to the top-level window: a cell, line, tab or list entry was
// activated (payload XUINotifyData).
constexpr UINT XUIM_NOTIFY = 0x8016;
// Posted to the owner of a popup list: a choice (payload XUIChoiceData;
// index -1 = cancelled).
constexpr UINT XUIM_CHOICE = 0x8017;
// Sent to the top-level window: a key a control did not use (payload
// XUIKeyFields). The answer is 0 when the window used the key.
constexpr UINT XUIM_KEY = 0x8018;

struct XUINotifyData {
    int32_t controlId;
    int32_t row;     // -1 for tab bars; the chosen index for buttons
    int32_t column;
    void* data;      // the XUIColumn, or null for buttons
};
struct XUIChoiceData {
    int32_t listId;
    int32_t index;
};
static_assert(std::is_trivially_copyable<XUINotifyData>::value, "payloads are copied bytewise");
static_assert(std::is_trivially_copyable<XUIChoiceData>::value, "payloads are copied bytewise");

// The payload of a message, or null when lParam holds none.
template <typename T>
T const* XUIMessageData(WPARAM wParam, LPARAM lParam)
{
    return wParam >= sizeof(T) ? reinterpret_cast<T const*>(lParam) : nullptr;
}

// Frees the payload copy of a toolkit message.
void XUIFreeMessageData(UINT message, WPARAM wParam, LPARAM lParam);
// Makes XUIFreeMessageData the running device's discard hook of the three
// messages.
void XUIInstallMessageHooks();
