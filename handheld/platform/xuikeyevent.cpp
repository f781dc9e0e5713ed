// Key translation.

#include "xuikeyevent.h"

#include "wcedevice.h"
#include "xsystem.h"

namespace {

constexpr uint32_t kExtendedKey = 0x01000000;  // lParam bit 24
constexpr uint32_t kWasDown = 0x40000000;      // lParam bit 30: an auto-repeat
constexpr uint32_t kPhoneNavigation = 0x20000;  // Smartphone arrow keys

constexpr uint32_t kFirstAppKey = 193;
constexpr uint32_t kLastAppKey = 198;
constexpr uint32_t kPhoneActionKey = 131;

// The application-key repeat counter lives for one program run, which is one
// simulated device here: a device started since the last key starts it at 0.
uint32_t g_appKeyRepeats = 0;
uint32_t g_appKeyDevice = 0;

uint32_t& AppKeyRepeats()
{
    if (g_appKeyDevice != WCEDevice::StartCount()) {
        g_appKeyDevice = WCEDevice::StartCount();
        g_appKeyRepeats = 0;
    }
    return g_appKeyRepeats;
}

// The command of a key code and whether its message fires it.
struct Translation {
    int32_t command;
    bool fires;
};

Translation TranslateKey(uint32_t key, uint32_t flags, bool release)
{
    bool const phone = XSystem::IsSmartphone();
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        bool const up = key == VK_UP;
        if (phone && (flags & kPhoneNavigation) != 0)
            return {up ? XUIKeyEvent::kNavigateUp : XUIKeyEvent::kNavigateDown, !release};
        return {up ? XUIKeyEvent::kUp : XUIKeyEvent::kDown, !release};
    }
    case VK_LEFT:
        return {XUIKeyEvent::kLeft, !release};
    case VK_RIGHT:
        return {XUIKeyEvent::kRight, !release};
    case VK_PRIOR:
        return {XUIKeyEvent::kPageUp, !release};
    case VK_NEXT:
        return {XUIKeyEvent::kPageDown, !release};
    case VK_HOME:
        return {XUIKeyEvent::kHome, !release};
    case VK_END:
        return {XUIKeyEvent::kEnd, !release};
    case VK_RETURN:
        return {XUIKeyEvent::kAction, release};  // acts on the release only
    case VK_ESCAPE:
        // The Smartphone's Back key acts on its release.
        return {XUIKeyEvent::kBack, phone ? release : !release};
    case VK_TAB:
        return {XUIKeyEvent::kTab, !release};
    case VK_BACK:
        return {XUIKeyEvent::kBackspace, !release};
    case VK_DELETE:
        return {XUIKeyEvent::kDelete, !release};
    case kPhoneActionKey:
        return {phone ? XUIKeyEvent::kPhoneAction : XUIKeyEvent::kNone, !release};
    default:
        return {XUIKeyEvent::kNone, !release};
    }
}

}  // namespace

XUIKeyEvent::XUIKeyEvent(uint32_t message_, WPARAM wParam, LPARAM lParam)
{
    message = message_;
    key = uint32_t(wParam);
    keyFlags = uint32_t(lParam);
    kind = message == WM_KEYUP ? kRelease : (keyFlags & kWasDown) != 0 ? kRepeat : kPress;
    bool const release = kind == kRelease;

    if (message == WM_CHAR && key >= 32 && (keyFlags & kExtendedKey) == 0) {
        command = firedCommand = kCharacter;
        value = key;
        return;
    }
    // Control characters and extended keys of character messages are
    // translated as key codes too.
    if (key >= kFirstAppKey && key <= kLastAppKey) {
        command = kAppKey;
        value = key;
        uint32_t& repeats = AppKeyRepeats();
        bool fires = !release;
        if (release) {
            fires = repeats == 0;
            repeats = 0;
        } else {
            ++repeats;
        }
        firedCommand = fires ? command : kNone;
        return;
    }
    Translation const t = TranslateKey(key, keyFlags, release);
    command = t.command;
    firedCommand = t.fires ? command : kNone;
}

XUIKeyEvent::XUIKeyEvent(int32_t command_, int32_t kind_, uint32_t value_, uint32_t extra)
{
    key = extra;
    command = command_;
    value = value_;
    kind = kind_;
    bool const fires = command == kAction ? (kind == kRelease || kind == kAnyKind)
                                          : (kind == kPress || kind == kAnyKind);
    firedCommand = fires ? command : kNone;
}

bool XUIKeyEvent::Matches(XUIKeyEvent const& binding, XUIKeyEvent const& event)
{
    if (binding.firedCommand == kNone || binding.firedCommand != event.firedCommand)
        return false;
    if (binding.firedCommand == kAppKey || binding.firedCommand == kCharacter)
        return binding.value == event.value;
    return true;
}

uint32_t XUIKeyEvent::AppKeyBit(XUIKeyEvent const& event)
{
    if (event.firedCommand != kAppKey)
        return 0;
    if (event.value >= kFirstAppKey && event.value <= kLastAppKey)
        return uint32_t(1) << (event.value - kFirstAppKey);
    return event.value == VK_ESCAPE ? 0x100 : 0;
}

int32_t XUIKeyEvent::DigitValue(uint32_t character)
{
    return character >= '0' && character <= '9' ? int32_t(character - '0') : -1;
}

bool XUIKeyEvent::ShiftDown()
{
    return GetKeyState(VK_LSHIFT) < 0 || GetKeyState(VK_RSHIFT) < 0;
}

bool XUIKeyEvent::CtrlDown()
{
    return GetKeyState(VK_LCONTROL) < 0 || GetKeyState(VK_RCONTROL) < 0;
}
