// Key translation on a Pocket PC and on a Smartphone, application keys and
// their repeat counter, synthetic events and bindings, and keys reaching a
// control through the toolkit's window procedure.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "xuikeyevent.h"
#include "xuitestsupport.h"

namespace {

class XUIKeyEvents : public XUITest {
protected:
    void UseSmartphone() { Restart(WCEProfile::Preset("smartphone")); }
};

struct Expected {
    int32_t command;
    int32_t fired;
    int32_t kind;
};

struct TranslationCase {
    UINT message;
    WPARAM key;
    uint32_t flags;
    Expected pocketPC;
    Expected smartphone;
    uint32_t value;
};

// (message, key, lParam) -> (command, fired, kind) on each device.
TranslationCase const kTranslations[] = {
    {WM_KEYDOWN, 13, 0, {9, 0, 0}, {9, 0, 0}, 0},                     // Enter acts on release
    {WM_KEYDOWN, 13, 0x40000000, {9, 0, 2}, {9, 0, 2}, 0},            // nor on its repeats
    {WM_KEYUP, 13, 0xC0000001, {9, 9, 1}, {9, 9, 1}, 0},
    {WM_KEYDOWN, 27, 0, {10, 10, 0}, {10, 0, 0}, 0},                  // Back: press, or release on a phone
    {WM_KEYUP, 27, 0xC0000001, {10, 0, 1}, {10, 10, 1}, 0},
    {WM_KEYDOWN, 38, 0x20000, {1, 1, 0}, {11, 11, 0}, 0},             // phone navigation arrows
    {WM_KEYDOWN, 40, 0x20000, {2, 2, 0}, {12, 12, 0}, 0},
    {WM_KEYDOWN, 40, 0, {2, 2, 0}, {2, 2, 0}, 0},
    {WM_KEYUP, 38, 0xC0000001, {1, 0, 1}, {1, 0, 1}, 0},
    {WM_KEYDOWN, 131, 0, {0, 0, 0}, {13, 13, 0}, 0},                  // the phone's action key
    {WM_KEYDOWN, 37, 0, {3, 3, 0}, {3, 3, 0}, 0},
    {WM_KEYDOWN, 39, 0, {4, 4, 0}, {4, 4, 0}, 0},
    {WM_KEYDOWN, 33, 0, {5, 5, 0}, {5, 5, 0}, 0},
    {WM_KEYDOWN, 34, 0, {6, 6, 0}, {6, 6, 0}, 0},
    {WM_KEYDOWN, 36, 0x40000000, {7, 7, 2}, {7, 7, 2}, 0},            // a repeat fires
    {WM_KEYDOWN, 35, 0, {8, 8, 0}, {8, 8, 0}, 0},
    {WM_KEYDOWN, 9, 0, {16, 16, 0}, {16, 16, 0}, 0},
    {WM_KEYDOWN, 46, 0, {18, 18, 0}, {18, 18, 0}, 0},
    {WM_KEYDOWN, 'A', 0, {0, 0, 0}, {0, 0, 0}, 0},
    {WM_CHAR, 97, 0, {19, 19, 0}, {19, 19, 0}, 97},                   // a character
    {WM_CHAR, 32, 0, {19, 19, 0}, {19, 19, 0}, 32},
    {WM_CHAR, 8, 0, {17, 17, 0}, {17, 17, 0}, 0},                     // control characters are keys
    {WM_CHAR, 13, 0, {9, 0, 0}, {9, 0, 0}, 0},
    {WM_CHAR, 46, 0x01000000, {18, 18, 0}, {18, 18, 0}, 0},           // so are extended keys
};

void ExpectTranslations(bool smartphone)
{
    for (TranslationCase const& c : kTranslations) {
        XUIKeyEvent const e(c.message, c.key, LPARAM(c.flags));
        Expected const& want = smartphone ? c.smartphone : c.pocketPC;
        std::string const what = std::string(smartphone ? "smartphone " : "pocketpc ") +
                                 std::to_string(c.message) + "," + std::to_string(c.key) + "," +
                                 std::to_string(c.flags);
        EXPECT_EQ(e.command, want.command) << what;
        EXPECT_EQ(e.firedCommand, want.fired) << what;
        EXPECT_EQ(e.kind, want.kind) << what;
        EXPECT_EQ(e.value, c.value) << what;
        EXPECT_EQ(e.message, c.message) << what;
        EXPECT_EQ(e.key, uint32_t(c.key)) << what;
        EXPECT_EQ(e.keyFlags, c.flags) << what;
    }
}

XUIKeyEvent AppKey(UINT message, WPARAM key, uint32_t flags)
{
    return XUIKeyEvent(message, key, LPARAM(flags));
}

}  // namespace

TEST_F(XUIKeyEvents, TranslatesKeysByDevice)
{
    ExpectTranslations(false);
    UseSmartphone();
    ExpectTranslations(true);
}

TEST_F(XUIKeyEvents, ApplicationKeysFireOnPressAndRepeatOrOnALoneRelease)
{
    XUIKeyEvent const press = AppKey(WM_KEYDOWN, 193, 0);
    EXPECT_EQ(press.command, 14);
    EXPECT_EQ(press.firedCommand, 14);
    EXPECT_EQ(press.value, 193u);
    XUIKeyEvent const repeat = AppKey(WM_KEYDOWN, 193, 0x40000000);
    EXPECT_EQ(repeat.firedCommand, 14);
    EXPECT_EQ(repeat.kind, 2);
    XUIKeyEvent const release = AppKey(WM_KEYUP, 193, 0xC0000001);
    EXPECT_EQ(release.command, 14);
    EXPECT_EQ(release.firedCommand, 0);
    // A key that reports only its release fires once.
    XUIKeyEvent const lone = AppKey(WM_KEYUP, 194, 0xC0000001);
    EXPECT_EQ(lone.firedCommand, 14);
    EXPECT_EQ(lone.value, 194u);

    // The counter belongs to one program run: a new device starts at 0.
    EXPECT_EQ(AppKey(WM_KEYDOWN, 195, 0).firedCommand, 14);
    Restart(WCEProfile::Preset("pocketpc"));
    EXPECT_EQ(AppKey(WM_KEYUP, 195, 0xC0000001).firedCommand, 14);
}

TEST_F(XUIKeyEvents, SyntheticEventsBindingsAndKeyMaskBits)
{
    for (uint32_t key = 193; key <= 198; ++key)
        EXPECT_EQ(XUIKeyEvent::AppKeyBit(AppKey(WM_KEYDOWN, key, 0)), 1u << (key - 193)) << key;
    EXPECT_EQ(XUIKeyEvent::AppKeyBit(XUIKeyEvent(14, 0, 27, 0)), 256u);
    EXPECT_EQ(XUIKeyEvent::AppKeyBit(AppKey(WM_KEYUP, 193, 0xC0000001)), 0u);  // not fired
    EXPECT_EQ(XUIKeyEvent::AppKeyBit(XUIKeyEvent(9, 1, 0, 0)), 0u);

    // Action fires on release (or any kind), every other command on press.
    struct Synthetic {
        int32_t command, kind, fired;
    } const synthetic[] = {{9, -1, 9}, {9, 1, 9}, {9, 0, 0}, {5, 1, 0}, {5, 0, 5}, {5, -1, 5}, {14, 2, 0}};
    for (Synthetic const& s : synthetic) {
        XUIKeyEvent const e(s.command, s.kind, 7, 42);
        EXPECT_EQ(e.firedCommand, s.fired) << s.command << " kind " << s.kind;
        EXPECT_EQ(e.key, 42u);
        EXPECT_EQ(e.message, 0u);
        EXPECT_EQ(e.keyFlags, 0u);
        EXPECT_EQ(e.value, 7u);
    }

    XUIKeyEvent const first = AppKey(WM_KEYDOWN, 193, 0);
    XUIKeyEvent const second = AppKey(WM_KEYDOWN, 194, 0);
    EXPECT_FALSE(XUIKeyEvent::Matches(first, second));
    EXPECT_TRUE(XUIKeyEvent::Matches(XUIKeyEvent(14, -1, 194, 0), second));
    EXPECT_TRUE(XUIKeyEvent::Matches(XUIKeyEvent(5, -1, 0, 0), AppKey(WM_KEYDOWN, 33, 0x40000000)));
    EXPECT_FALSE(XUIKeyEvent::Matches(XUIKeyEvent(19, -1, 'a', 0), AppKey(WM_CHAR, 'b', 0)));
    EXPECT_TRUE(XUIKeyEvent::Matches(XUIKeyEvent(19, -1, 'a', 0), AppKey(WM_CHAR, 'a', 0)));
    // A binding that fires nothing matches nothing, not even an unfired key.
    EXPECT_FALSE(XUIKeyEvent::Matches(XUIKeyEvent(9, 0, 0, 0), AppKey(WM_KEYDOWN, 13, 0)));

    XUIKeyEvent copy;
    copy = second;
    EXPECT_EQ(copy.value, 194u);
    EXPECT_EQ(copy.firedCommand, 14);

    EXPECT_EQ(XUIKeyEvent::DigitValue('0'), 0);
    EXPECT_EQ(XUIKeyEvent::DigitValue('9'), 9);
    EXPECT_EQ(XUIKeyEvent::DigitValue('a'), -1);
    EXPECT_EQ(XUIKeyEvent::DigitValue('/'), -1);
    EXPECT_TRUE(XUIKeyEvent::IsNavigationCommand(14));
    EXPECT_FALSE(XUIKeyEvent::IsNavigationCommand(16));
    EXPECT_FALSE(XUIKeyEvent::IsNavigationCommand(19));
}

TEST_F(XUIKeyEvents, ShiftAndControlAreReadFromTheKeyboard)
{
    EXPECT_FALSE(XUIKeyEvent::ShiftDown());
    EXPECT_FALSE(XUIKeyEvent::CtrlDown());
    for (int shift : {VK_LSHIFT, VK_RSHIFT}) {
        WCEDriver::KeyDown(shift);
        EXPECT_TRUE(XUIKeyEvent::ShiftDown()) << shift;
        EXPECT_FALSE(XUIKeyEvent::CtrlDown());
        WCEDriver::KeyUp(shift);
        EXPECT_FALSE(XUIKeyEvent::ShiftDown());
    }
    for (int control : {VK_LCONTROL, VK_RCONTROL}) {
        WCEDriver::KeyDown(control);
        EXPECT_TRUE(XUIKeyEvent::CtrlDown()) << control;
        EXPECT_FALSE(XUIKeyEvent::ShiftDown());
        WCEDriver::KeyUp(control);
        EXPECT_FALSE(XUIKeyEvent::CtrlDown());
    }
}

namespace {

// A control that records the keys its window procedure hands it and uses
// none.
class KeyRecorder : public XUIWindow {
public:
    KeyRecorder(XUIWindow* parent, int32_t id) : XUIWindow(parent, id, 0) { Subclass(s_native, Proc); }
    bool OnKey(XUIKeyEvent const& event) override
    {
        events.push_back(event.Fields());
        return false;
    }
    std::vector<XUIKeyFields> events;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SubclassProc(s_native, window, message, wParam, lParam);
    }
    static WNDPROC s_native;
};
WNDPROC KeyRecorder::s_native = nullptr;

}  // namespace

TEST_F(XUIKeyEvents, ControlsReceiveTranslatedKeys)
{
    HWND item = Item(1001);
    KeyRecorder* control = new KeyRecorder(top, 1001);
    SetFocus(item);
    WCEDriver::Key(VK_RETURN);
    // Key down, its character, key up: the action fires on the release only.
    std::vector<std::pair<int32_t, int32_t>> got;
    for (XUIKeyFields const& e : control->events)
        got.emplace_back(e.command, e.firedCommand);
    std::vector<std::pair<int32_t, int32_t>> const want{{9, 0}, {9, 0}, {9, 9}};
    EXPECT_EQ(got, want);
    // The unused keys reach the top-level window translated.
    ASSERT_EQ(Received().size(), 3u);
    XUIKeyFields last;
    ASSERT_EQ(Received()[2].payload.size(), sizeof last);
    std::memcpy(&last, Received()[2].payload.data(), sizeof last);
    EXPECT_EQ(last.firedCommand, 9);
    EXPECT_EQ(last.kind, 1);
}
