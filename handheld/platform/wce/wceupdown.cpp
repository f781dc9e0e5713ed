// The up-down control: stepping within its range, the buddy's number, the
// buddy's alignment.

#include <algorithm>

#include "wcecontrol.h"
#include "wceupdown.h"

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400;  // milliseconds
constexpr UINT kRepeat = 100;

struct UpDownState : wce::ControlState {
    // The lower end may be the larger number, so code that needs the bounds takes the smaller and
    // larger of the two.
    int lower = 100;
    int upper = 0;
    int position = 0;
    // Not owned: the buddy can be destroyed at any time, so IsWindow is asked before each use.
    HWND buddy = nullptr;
    bool heldUp = false;  // the arrow the pen holds
};

// The buddy's text as a number, when it is one (an optional "-" and digits).
bool BuddyNumber(HWND buddy, int& value)
{
    WCHAR text[32];
    int const n = GetWindowText(buddy, text, 32);
    // The longest int is "-2147483648" with 11 characters. The limit also keeps the sum below well
    // inside 64 bits. On every false return value stays unchanged, which Step relies on.
    if (n == 0 || n > 11)
        return false;
    int64_t v = 0;
    int i = text[0] == u'-' ? 1 : 0;
    if (i == n)
        return false;
    for (; i < n; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        v = v * 10 + (text[i] - u'0');
    }
    if (text[0] == u'-')
        v = -v;
    // Eleven digits such as 99999999999 pass the length check but not this one.
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int(v);
    return true;
}

int Limited(UpDownState const& s, int value)
{
    return std::clamp(value, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
}

void Step(HWND window, bool towardsUpper)
{
    // Works out the next value from the buddy's number or the position, limits or wraps it, stores
    // it, then writes it to the buddy.
    UpDownState* s = wce::StateOf<UpDownState>(window);
    if (s == nullptr)
        return;
    bool const buddyInt = wce::StyleOf(window) & UDS_SETBUDDYINT;
    int from = s->position;
    bool const fromBuddy = buddyInt && s->buddy && IsWindow(s->buddy) && BuddyNumber(s->buddy, from);
    int const low = std::min(s->lower, s->upper);
    int const high = std::max(s->lower, s->upper);
    // In a reversed range the upper arrow counts down: with lower 100 and upper 0, 50 goes to 49.
    // The 64-bit sum keeps a step from the largest int from overflowing.
    int64_t next = int64_t(from) + ((s->upper >= s->lower) == towardsUpper ? 1 : -1);
    if (next < low || next > high) {
        // Wrapping needs a start inside the range: in 1 to 3, 3 goes to 1. A buddy number from
        // outside is pulled to the nearer end instead: 5 in 10 to 120 gives 10.
        if ((wce::StyleOf(window) & UDS_WRAP) && from >= low && from <= high)
            next = next < low ? high : low;
        else
            next = std::clamp<int64_t>(next, low, high);
    }
    s->position = int(next);
    // At the end of the range a step changes nothing, and skipping the write spares the buddy a
    // change notice. Text that was not a number is replaced in any case.
    if (buddyInt && s->buddy && IsWindow(s->buddy) && !(fromBuddy && next == from)) {
        std::u16string const digits = wce::FromUtf8Lossy(std::to_string(next));
        SetWindowText(s->buddy, digits.c_str());
    }
}

// Takes the buddy's place at its right or left end, as high as it.
void Align(HWND window, HWND buddy)
{
    // The rectangles used below are relative to the parent, so they can be compared only when both
    // windows have the same one.
    DWORD const style = wce::StyleOf(window);
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || GetParent(buddy) != GetParent(window))
        return;
    wce::Window* b = wce::FindWindowOf(buddy);
    wce::Window* w = wce::FindWindowOf(window);
    if (b == nullptr || w == nullptr)
        return;
    // A copy, because the first MoveWindow changes the buddy's own rectangle while the second
    // still needs the old one.
    RECT const r = b->rect;
    int width = w->rect.right - w->rect.left;
    if (width <= 0)
        width = GetSystemMetrics(SM_CXVSCROLL);
    // No wider than the buddy, so the width left to it cannot go negative. A buddy from 20 to 120
    // with a control 16 wide ends at 104, and the control takes 104 to 120.
    width = std::min<int>(width, r.right - r.left);
    int const height = r.bottom - r.top;
    if (style & UDS_ALIGNRIGHT) {
        MoveWindow(buddy, r.left, r.top, r.right - r.left - width, height, TRUE);
        MoveWindow(window, r.right - width, r.top, width, height, TRUE);
    } else {
        MoveWindow(buddy, r.left + width, r.top, r.right - r.left - width, height, TRUE);
        MoveWindow(window, r.left, r.top, width, height, TRUE);
    }
}

void PaintUpDown(HWND window)
{
    wce::ControlPaint paint(window);
    if (paint.dc == nullptr)
        return;
    RECT const& c = paint.client;
    int const middle = c.bottom / 2;
    // With an odd height the lower half gets the extra row; the split is the one UpDownProc uses
    // to tell which arrow was hit.
    RECT halves[2] = {{c.left, c.top, c.right, middle}, {c.left, middle, c.right, c.bottom}};
    for (int h = 0; h < 2; ++h) {
        paint.Fill(halves[h], COLOR_BTNFACE);
        paint.Frame(halves[h], COLOR_WINDOWFRAME);
        int const cx = (halves[h].left + halves[h].right) / 2;
        int const cy = (halves[h].top + halves[h].bottom) / 2;
        for (int i = 0; i < 3; ++i) {
            // Row i is 2i + 1 pixels wide, so the widths are 1, 3 and 5, counted from the arrow's
            // tip.
            int const row = h == 0 ? cy - 1 + i : cy + 1 - i;  // up arrow above, down arrow below
            RECT line{cx - i, row, cx + i + 1, row + 1};
            paint.Fill(line, COLOR_BTNTEXT);
        }
    }
}

}  // namespace

namespace wce {

LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Still null while WM_CREATE is handled, which attaches the state; the messages that use it
    // check for that.
    UpDownState* s = StateOf<UpDownState>(window);
    switch (message) {
    case WM_CREATE:
        AttachState<UpDownState>(window);
        return 0;
    case WM_PAINT:
        PaintUpDown(window);
        return 0;
    case WM_LBUTTONDOWN: {
        // A held arrow steps again after a pause, then at a steady pace.
        RECT client;
        GetClientRect(window, &client);
        bool const up = GET_Y_LPARAM(lParam) < client.bottom / 2;
        if (s)
            s->heldUp = up;
        // The capture brings the pen's release here even when it happens outside the control, and
        // the timer steps only while it is held.
        SetCapture(window);
        SetTimer(window, kRepeatTimer, kFirstRepeat, nullptr);
        Step(window, up);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer && s && GetCapture() == window) {
            // Setting the same timer id again replaces the first pause of 400 ms with 100 ms.
            SetTimer(window, kRepeatTimer, kRepeat, nullptr);
            Step(window, s->heldUp);
        }
        return 0;
    case WM_LBUTTONUP:
        KillTimer(window, kRepeatTimer);
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE:
        // Moving a held pen does not change the direction chosen when it went down.
        return 0;
    case UDM_SETRANGE:
        if (s) {
            // The cast restores the sign: a word of 0xFFFB is -5.
            s->upper = int16_t(LOWORD(uintptr_t(lParam)));
            s->lower = int16_t(HIWORD(uintptr_t(lParam)));
            // The position is pulled into the new range, but the buddy's text is not rewritten.
            s->position = Limited(*s, s->position);
        }
        return 0;
    case UDM_GETRANGE:
        return s ? LRESULT(MAKELPARAM(s->upper, s->lower)) : 0;
    case UDM_SETRANGE32:
        if (s) {
            s->lower = int(wParam);
            s->upper = int(lParam);
            s->position = Limited(*s, s->position);
        }
        return 0;
    case UDM_GETRANGE32:
        if (s && wParam)
            *reinterpret_cast<int*>(wParam) = s->lower;
        if (s && lParam)
            *reinterpret_cast<int*>(lParam) = s->upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        if (s == nullptr)
            return 0;
        int const previous = s->position;
        // UDM_SETPOS reads a signed 16-bit word, UDM_SETPOS32 the whole int.
        int const value = message == UDM_SETPOS ? int16_t(LOWORD(uintptr_t(lParam))) : int(lParam);
        s->position = Limited(*s, value);
        if ((StyleOf(window) & UDS_SETBUDDYINT) && s->buddy && IsWindow(s->buddy))
            SetWindowText(s->buddy, FromUtf8Lossy(std::to_string(s->position)).c_str());
        return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32:
        return s ? s->position : 0;
    case UDM_SETBUDDY: {
        if (s == nullptr)
            return 0;
        HWND const previous = s->buddy;
        HWND const buddy = reinterpret_cast<HWND>(wParam);
        // A null or unknown handle detaches the buddy.
        s->buddy = IsWindow(buddy) ? buddy : nullptr;
        if (s->buddy)
            Align(window, s->buddy);
        return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY:
        return s ? reinterpret_cast<LRESULT>(s->buddy) : 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace wce
