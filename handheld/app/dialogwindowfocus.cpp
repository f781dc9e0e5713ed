// Dialog windows: focus moves by arrows and Tab, and focus by id.

#include <vector>

#include "dialogwindow.h"

namespace {

constexpr uint32_t kCannotFocus = XUIWindow::kNoFocus | XUIWindow::kHidden | XUIWindow::kDisabled;

bool CanFocus(XUIWindow* control)
{
    return control != nullptr && !control->HasFlags(kCannotFocus);
}

}  // namespace

int32_t DialogWindow::FocusedIndex() const
{
    XUIWindow* const focused = FocusChild();
    XVector const& list = Focusables();
    for (uint32_t i = 0; i < list.Count(); ++i)
        if (XUIWindowAt(list, i) == focused)
            return int32_t(i);
    return -1;
}

bool DialogWindow::FocusById(int32_t id, int32_t fallback)
{
    XUIWindow* control = XUIFindById(Focusables(), id);
    if (control == nullptr)
        control = XUIFindById(Focusables(), fallback);
    return control != nullptr && SetFocusChild(control, 0);
}

bool DialogWindow::MoveFocus(int32_t command)
{
    int32_t const from = FocusedIndex();
    bool const forward = command == XUIKeyEvent::kDown || command == XUIKeyEvent::kRight;
    if (from >= 0 && (command == XUIKeyEvent::kUp || command == XUIKeyEvent::kDown))
        return MoveVertically(from, forward, command);
    return Cycle(from, forward, command);
}

// From a focused control the walk wraps round and stops when it comes back;
// without one it runs from one end to the other (the far end included).
bool DialogWindow::Cycle(int32_t from, bool forward, int32_t command)
{
    XVector const& list = Focusables();
    int32_t const n = int32_t(list.Count());
    if (n == 0)
        return false;
    int32_t const step = forward ? 1 : -1;
    if (from >= 0) {
        for (int32_t i = (from + step + n) % n; i != from; i = (i + step + n) % n)
            if (CanFocus(XUIWindowAt(list, uint32_t(i))))
                return SetFocusChild(XUIWindowAt(list, uint32_t(i)), command);
        return false;
    }
    for (int32_t i = forward ? 0 : n - 1; i >= 0 && i < n; i += step)
        if (CanFocus(XUIWindowAt(list, uint32_t(i))))
            return SetFocusChild(XUIWindowAt(list, uint32_t(i)), command);
    return false;
}

bool DialogWindow::MoveVertically(int32_t from, bool down, int32_t command)
{
    XVector const& list = Focusables();
    int32_t const n = int32_t(list.Count());
    int32_t const step = down ? 1 : -1;
    XUIRect const focused = XUIWindowAt(list, uint32_t(from))->Bounds();
    // The row: the first qualifying control's bottom edge, and every later
    // qualifying control with the same bottom until another row starts.
    std::vector<XUIWindow*> row;
    int32_t rowBottom = 0;
    for (int32_t k = 1; k < n; ++k) {
        int32_t const i = (from + step * k + n) % n;
        XUIWindow* control = XUIWindowAt(list, uint32_t(i));
        if (!CanFocus(control))
            continue;
        XUIRect const r = control->Bounds();
        bool const wrapped = down ? i < from : i > from;
        bool const below = r.top >= focused.bottom;
        bool const above = r.bottom <= focused.top;
        if (down ? (wrapped ? !above : !below) : (wrapped ? !below : !above))
            continue;
        if (row.empty())
            rowBottom = r.bottom;
        else if (r.bottom != rowBottom)
            break;
        row.push_back(control);
    }
    // Overlapping the focused control horizontally first, then to its
    // right, then to its left.
    for (uint32_t side : {0u, uint32_t(XUIRect::kRightOf), uint32_t(XUIRect::kLeftOf)})
        for (XUIWindow* control : row)
            if ((focused.OutsideSides(control->Bounds()) & (XUIRect::kRightOf | XUIRect::kLeftOf)) == side &&
                SetFocusChild(control, command))
                return true;
    return Cycle(from, down, command);
}
