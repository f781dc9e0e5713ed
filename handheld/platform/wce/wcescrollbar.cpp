// The native class "SCROLLBAR": an arrow at each end, the track between and
// a thumb sized by the page. It never moves itself: taps and drags are
// reported to the parent (WM_VSCROLL or WM_HSCROLL, lParam the bar), which
// sets the position. A pen held on an arrow or the track repeats its report
// (after 400 ms, then every 100 ms) while it stays on that part.

#include "wcecontrol.h"

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
// Set at pen down. The first tick sets the same timer id again with kRepeat, which replaces this
// interval.
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeat = 100;

// Listed in their order along the bar. None stands both for a point that hits nothing and for no
// press under way.
enum class Part { None, LineBack, PageBack, Thumb, PageForward, LineForward };

// SetInfo keeps page no longer than the range and pos between min and MaxPos(). While pressed is
// not None the bar has taken the capture; trackPos and grab mean something only while it is Thumb.
struct BarState : wce::ControlState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    // The position the drag stands at. It is apart from pos because a drag does not change pos;
    // that is left to the parent.
    int trackPos = 0;
    Part pressed = Part::None;
    int grab = 0;  // the pen's distance from the thumb's start while dragging
    // The last pen point, kept because WM_TIMER brings no coordinates and must know whether the
    // pen is still on the pressed part.
    int penAlong = 0;
    int penAcross = 0;

    // The last position at which a whole page still fits: 0 to 100 with a page of 10 gives 91, and
    // a page of 0 or 1 gives 100.
    int MaxPos() const { return std::max(min, max - std::max(int(page) - 1, 0)); }
};

BarState* BarOf(HWND window)
{
    return wce::StateOf<BarState>(window);
}

bool Vertical(HWND window)
{
    return (wce::StyleOf(window) & SBS_VERT) != 0;
}

// The bar's geometry along its length.
struct Geometry {
    int length = 0;     // along the bar
    int thickness = 0;  // across it
    int arrow = 0;
    int trackStart = 0;
    int trackLength = 0;
    int thumbStart = 0;
    int thumbLength = 0;
    bool thumb = false;  // the range scrolls
};

// The position is passed apart from the state so that painting can show a drag while hit tests use
// pos. Example: a bar 100 long and 10 thick has arrows of 10 and a track of 80. With the range 0
// to 99 and a page of 20 the thumb is 80 * 20 / 100 = 16 long and travels 64; MaxPos() is 80, so
// position 40 puts the thumb at 10 + 40 * 64 / 80 = 42.
Geometry Measure(HWND window, BarState const& state, int position)
{
    RECT client;
    GetClientRect(window, &client);
    Geometry g;
    bool const vertical = Vertical(window);
    g.length = vertical ? client.bottom : client.right;
    g.thickness = vertical ? client.right : client.bottom;
    // The arrows are square until the bar is shorter than two of them; then they share it and the
    // track has no length.
    g.arrow = std::min(g.thickness, g.length / 2);
    g.trackStart = g.arrow;
    g.trackLength = std::max(0, g.length - 2 * g.arrow);
    // 64 bits, since the count of positions in a wide range does not fit an int.
    int64_t const range = int64_t(state.max) - state.min + 1;
    // MaxPos() above min is also what keeps the division for thumbStart from dividing by zero.
    g.thumb = range > 0 && state.MaxPos() > state.min && IsWindowEnabled(window);
    if (!g.thumb)
        return g;
    int const smallest = std::min(g.trackLength, std::max(6, g.thickness / 2));
    // Without a page the thumb is as long as the bar is thick.
    int64_t const sized = state.page ? int64_t(g.trackLength) * state.page / range : g.thickness;
    g.thumbLength = int(std::max<int64_t>(smallest, std::min<int64_t>(sized, g.trackLength)));
    int const travel = g.trackLength - g.thumbLength;
    int const p = std::max(state.min, std::min(position, state.MaxPos()));
    g.thumbStart = g.trackStart + int(int64_t(p - state.min) * travel / (state.MaxPos() - state.min));
    return g;
}

// The arrows are tested before g.thumb, so they are hit even when the range does not scroll, while
// the track then gives None. The ends are exclusive: a thumb at 42 of length 16 covers 42 to 57.
Part PartAt(Geometry const& g, int along, int across)
{
    if (along < 0 || along >= g.length || across < 0 || across >= g.thickness)
        return Part::None;
    if (along < g.arrow)
        return Part::LineBack;
    if (along >= g.length - g.arrow)
        return Part::LineForward;
    if (!g.thumb)
        return Part::None;
    if (along < g.thumbStart)
        return Part::PageBack;
    if (along >= g.thumbStart + g.thumbLength)
        return Part::PageForward;
    return Part::Thumb;
}

// For the arrows and the track; callers deal with None and Thumb first, so the default stands for
// LineForward. The horizontal codes have the same values as these vertical ones.
WORD CodeOf(Part part)
{
    switch (part) {
    case Part::LineBack:
        return SB_LINEUP;
    case Part::PageBack:
        return SB_PAGEUP;
    case Part::PageForward:
        return SB_PAGEDOWN;
    default:
        return SB_LINEDOWN;
    }
}

void Report(HWND window, WORD code, int position)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr || w->parent == nullptr)
        return;
    UINT const message = Vertical(window) ? WM_VSCROLL : WM_HSCROLL;
    // Sent, not posted: when this returns the parent may have set a new position or destroyed the
    // bar, so callers must not touch the state afterwards without a check. The message has 16 bits
    // for the position; during a drag SIF_TRACKPOS gives all of it.
    SendMessage(w->parent, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(window));
}

// The position a thumb drag to along stands for.
int DragPosition(HWND window, BarState const& state, int along)
{
    // The thumb's length does not depend on the position, so measuring at pos gives the right
    // travel for the drag too.
    Geometry const g = Measure(window, state, state.pos);
    int const travel = g.trackLength - g.thumbLength;
    if (travel <= 0)
        return state.min;
    // Taking off grab keeps the thumb under the same point of the pen. The clamp lets the pen run
    // past either end of the track.
    int const offset = std::max(0, std::min(along - state.grab - g.trackStart, travel));
    // The reverse of Measure, rounded to the nearest position by adding half the travel. On the
    // bar of its example, a pen at 52 with grab 5 gives offset 37 and (37 * 80 + 32) / 64 = 46.
    return state.min + int((int64_t(offset) * (state.MaxPos() - state.min) + travel / 2) / travel);
}

void Arrow(HDC dc, RECT const& r, bool vertical, bool forward, bool enabled, bool pressed)
{
    RECT face = r;
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // A small triangle of lines, pointing along the bar.
    int const cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int const size = std::max<int>(1, std::min(r.right - r.left, r.bottom - r.top) / 3);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int i = 0; i < size; ++i) {
        // Line i is 2 * i + 1 pixels wide, so i = 0 is the point. Forward starts at the far end
        // and works back; otherwise the other way round.
        int const tip = forward ? size / 2 - i : i - size / 2;
        if (vertical) {
            MoveToEx(dc, cx - i, cy + tip, nullptr);
            // LineTo leaves out its end point, hence the + 1.
            LineTo(dc, cx + i + 1, cy + tip);
        } else {
            MoveToEx(dc, cx + tip, cy - i, nullptr);
            LineTo(dc, cx + tip, cy + i + 1);
        }
    }
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintBar(HWND window)
{
    BarState* found = BarOf(window);
    if (found == nullptr)
        return;
    BarState const state = *found;
    bool const vertical = Vertical(window);
    bool const enabled = IsWindowEnabled(window);
    // During a drag the thumb is drawn at trackPos, so it follows the pen even if the parent
    // leaves pos alone until the end.
    Geometry const g = Measure(window, state, state.pressed == Part::Thumb ? state.trackPos : state.pos);
    wce::ControlPaint paint(window);
    if (paint.dc == nullptr)
        return;
    // Turns a stretch along the bar into a rectangle, so that one set of drawing calls serves both
    // directions.
    auto span = [&](int start, int length) {
        return vertical ? RECT{0, start, g.thickness, start + length} : RECT{start, 0, start + length, g.thickness};
    };
    paint.Fill(paint.client, COLOR_3DLIGHT);  // the track, lighter than the arrows and thumb
    // g.thumb is passed as the enabled flag: the arrows turn grey when the window is disabled and
    // also when there is nothing to scroll.
    Arrow(paint.dc, span(0, g.arrow), vertical, false, g.thumb, state.pressed == Part::LineBack);
    Arrow(paint.dc, span(g.length - g.arrow, g.arrow), vertical, true, g.thumb, state.pressed == Part::LineForward);
    if (g.thumb && enabled) {
        RECT thumb = span(g.thumbStart, g.thumbLength);
        paint.Fill(thumb, COLOR_BTNFACE);
        DrawEdge(paint.dc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

// The order matters: the page is cut to the new range, and the position to what the new range and
// page allow.
void SetInfo(HWND window, BarState& state, SCROLLINFO const& info, bool redraw)
{
    if (info.fMask & SIF_RANGE) {
        state.min = info.nMin;
        state.max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        state.page = info.nPage;
    int64_t const range = int64_t(state.max) - state.min + 1;
    if (int64_t(state.page) > range)
        state.page = UINT(range);
    if (info.fMask & SIF_POS)
        state.pos = info.nPos;
    // Done even without SIF_POS, since a new range or page can leave the old position outside.
    // With 0 to 100 and pos 100, a page of 11 brings pos down to 90.
    state.pos = std::max(state.min, std::min(state.pos, state.MaxPos()));
    if (redraw)
        wce::RedrawNow(window);
}

// The macros give signed values, so a captured pen left of or above the bar becomes negative and
// PartAt answers None.
void PenAt(HWND window, BarState& state, LPARAM point)
{
    bool const vertical = Vertical(window);
    state.penAlong = vertical ? GET_Y_LPARAM(point) : GET_X_LPARAM(point);
    state.penAcross = vertical ? GET_X_LPARAM(point) : GET_Y_LPARAM(point);
}

}  // namespace

namespace wce {

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BarState* state = BarOf(window);
    // Messages can come before WM_CREATE has attached the state; the cases below rely on it being
    // there.
    if (state == nullptr && message != WM_CREATE)
        return ControlDefault(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        AttachState<BarState>(window);
        return 0;
    case WM_PAINT:
        PaintBar(window);
        return 0;
    case SBM_SETSCROLLINFO: {
        auto info = reinterpret_cast<SCROLLINFO const*>(lParam);
        if (info)
            SetInfo(window, *state, *info, wParam != 0);
        // The answer is the position after clamping, which may differ from the one asked for.
        return state->pos;
    }
    case SBM_GETSCROLLINFO: {
        auto info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (info == nullptr)
            return FALSE;
        if (info->fMask & SIF_RANGE) {
            info->nMin = state->min;
            info->nMax = state->max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = state->page;
        if (info->fMask & SIF_POS)
            info->nPos = state->pos;
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = state->pressed == Part::Thumb ? state->trackPos : state->pos;
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(window))
            return 0;
        PenAt(window, *state, lParam);
        Geometry const g = Measure(window, *state, state->pos);
        Part const part = PartAt(g, state->penAlong, state->penAcross);
        if (part == Part::None)
            return 0;
        SetCapture(window);
        state->pressed = part;
        if (part == Part::Thumb) {
            // A pen at 47 on a thumb that starts at 42 gives 5.
            state->grab = state->penAlong - g.thumbStart;
            state->trackPos = state->pos;
            RedrawNow(window);
            return 0;
        }
        // The press is recorded and the timer set before the report, which comes last because the
        // parent may destroy the bar while handling it.
        SetTimer(window, kRepeatTimer, kFirstRepeat, nullptr);
        RedrawNow(window);
        Report(window, CodeOf(part), 0);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->pressed == Part::None)
            return 0;
        PenAt(window, *state, lParam);
        if (state->pressed == Part::Thumb) {
            int const position = DragPosition(window, *state, state->penAlong);
            // Pen moves too small to change the position send nothing.
            if (position != state->trackPos) {
                state->trackPos = position;
                RedrawNow(window);
                Report(window, SB_THUMBTRACK, position);
            }
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && state->pressed != Part::None && state->pressed != Part::Thumb) {
            // Measured anew at each tick because the parent may have moved the thumb. Once paging
            // brings the thumb under the pen, PartAt gives Thumb and the reports stop. The timer
            // runs on, so they resume if the pen comes back to the pressed part.
            Geometry const g = Measure(window, *state, state->pos);
            SetTimer(window, kRepeatTimer, kRepeat, nullptr);
            if (PartAt(g, state->penAlong, state->penAcross) == state->pressed)
                Report(window, CodeOf(state->pressed), 0);
        }
        return 0;
    case WM_LBUTTONUP: {
        Part const part = state->pressed;
        if (part == Part::None)
            return 0;
        PenAt(window, *state, lParam);
        int const position = part == Part::Thumb ? DragPosition(window, *state, state->penAlong) : 0;
        // Cleared before ReleaseCapture, which brings WM_CAPTURECHANGED to this procedure; that
        // case then finds no press to end.
        state->pressed = Part::None;
        KillTimer(window, kRepeatTimer);
        ReleaseCapture();
        RedrawNow(window);
        if (part == Part::Thumb)
            Report(window, SB_THUMBPOSITION, position);
        // The parent may have destroyed the bar while handling SB_THUMBPOSITION.
        if (IsWindow(window))
            Report(window, SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // The capture went elsewhere during a press. The press ends without a report, and a
        // dragged thumb is drawn at pos again.
        if (state->pressed != Part::None) {
            state->pressed = Part::None;
            KillTimer(window, kRepeatTimer);
            RedrawNow(window);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return 0;
    case WM_GETDLGCODE:
        return 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace wce

namespace {

// Accepts just the control itself (SB_CTL on a window of the class SCROLLBAR), not the bars in
// another window's frame.
bool IsScrollBar(HWND window, int bar)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr)
        return false;
    if (bar != SB_CTL || !wce::EqualsNoCase(w->windowClass->name, u"SCROLLBAR")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

int SetScrollInfo(HWND window, int bar, SCROLLINFO const* info, BOOL redraw)
{
    if (!IsScrollBar(window, bar))
        return 0;
    if (info == nullptr || info->cbSize != sizeof(SCROLLINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Going through the message leaves the clamping to the window procedure; the result is the
    // position actually set.
    return int(SendMessage(window, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info)
{
    if (!IsScrollBar(window, bar))
        return FALSE;
    if (info == nullptr || info->cbSize != sizeof(SCROLLINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Fills in just the fields that fMask asks for; the others keep the caller's values.
    return SendMessage(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}
