// The drop-down-list combo box and its "ComboLBox" popup.

#include <algorithm>

#include "wcecombobox.h"
#include "wcecontrol.h"

namespace {

struct ComboState : wce::ControlState {
    std::vector<std::u16string> entries;
    // Index into entries, or -1 when nothing is selected. Code that inserts or removes entries
    // must adjust it in the same step, because ShowSelectionText indexes entries with it
    // unchecked.
    int selection = -1;
    int room = 0;  // the height given: the list's room below the box
    bool dropped = false;
    // Created with the box and reused for each opening; closing just hides it. WM_DESTROY of the
    // box destroys it.
    HWND list = nullptr;
};

struct ListState : wce::ControlState {
    // Null until the box's WM_CREATE fills it in, after the popup has been created.
    HWND combo = nullptr;
    int top = 0;           // the first entry shown
    bool pressed = false;  // the pen went down on it: the lift that opened it is not a choice
};

// Measured from the box's current font. A line height of 16 with edges of 2 gives 20.
int BoxHeight(HWND combo)
{
    return wce::LineHeight(combo) + 2 * GetSystemMetrics(SM_CYEDGE);
}

// Copies the selected entry into the window title, which PaintCombo draws, then repaints the box
// and its list. The title is written directly because ComboBoxProc refuses WM_SETTEXT. Call it
// after selection and entries agree again.
void ShowSelectionText(HWND combo)
{
    ComboState* s = wce::StateOf<ComboState>(combo);
    wce::Window* w = wce::FindWindowOf(combo);
    if (s == nullptr || w == nullptr)
        return;
    w->title = s->selection >= 0 ? s->entries[size_t(s->selection)] : u"";
    wce::RedrawNow(combo);
    if (s->list)
        wce::RedrawNow(s->list);
}

// Keeps the selected entry among those the open list shows.
void ScrollToSelection(HWND combo)
{
    ComboState* s = wce::StateOf<ComboState>(combo);
    ListState* l = s ? wce::StateOf<ListState>(s->list) : nullptr;
    if (l == nullptr)
        return;
    RECT r;
    GetClientRect(s->list, &r);
    // The 2 is the frame's top and bottom line. At least one row is assumed, so a very low list
    // still scrolls to the selection.
    int const shown = std::max(1, (r.bottom - 2) / wce::LineHeight(combo));
    if (s->selection >= 0 && s->selection < l->top)
        l->top = s->selection;
    else if (s->selection >= l->top + shown)
        l->top = s->selection - shown + 1;
    // Keeps the last page full. With 10 entries, 3 rows and entry 9 selected, top becomes 9 - 3 +
    // 1 = 7, which is also the highest value allowed here. With no selection (-1) neither branch
    // above applies and just this limit acts.
    l->top = std::clamp(l->top, 0, std::max(0, int(s->entries.size()) - shown));
}

// The one path by which taps, keys and messages change the selection. The index must be -1 or a
// valid entry, as it is not checked here. Choosing the current entry again does nothing, so the
// parent gets no CBN_SELCHANGE for it. The parent is told last, so it can already read the new
// selection and text.
void Select(HWND combo, int index, bool notify)
{
    ComboState* s = wce::StateOf<ComboState>(combo);
    if (s == nullptr || index == s->selection)
        return;
    s->selection = index;
    ScrollToSelection(combo);
    ShowSelectionText(combo);
    if (notify)
        wce::NotifyParent(combo, CBN_SELCHANGE);
}

void Open(HWND combo)
{
    ComboState* s = wce::StateOf<ComboState>(combo);
    if (s == nullptr || s->dropped || s->list == nullptr)
        return;
    // Sent before anything is measured, so a parent that fills the list in response gets a popup
    // of the right height. The handler may also destroy the box or open the list itself, hence the
    // second look at the state.
    wce::NotifyParent(combo, CBN_DROPDOWN);
    if ((s = wce::StateOf<ComboState>(combo)) == nullptr || s->dropped)
        return;
    RECT r;
    GetWindowRect(combo, &r);
    int const line = wce::LineHeight(combo);
    int const needed = line * int(s->entries.size()) + 2;
    // The room includes the box, so the box's height comes off it; one row and the frame are the
    // least. With a line of 16, a room of 200 and a box of 20 leave 180, and three entries need
    // just 3 * 16 + 2 = 50.
    int const room = std::max(s->room - (r.bottom - r.top), line + 2);
    MoveWindow(s->list, r.left, r.bottom, r.right - r.left, std::min(needed, room), TRUE);
    s->dropped = true;
    if (ListState* l = wce::StateOf<ListState>(s->list)) {
        l->top = 0;
        l->pressed = false;
    }
    // Has to follow MoveWindow, since the number of rows comes from the list's client height.
    ScrollToSelection(combo);
    // Shown without activation, so the focus stays on the box; losing it would close the list
    // again through WM_KILLFOCUS.
    ShowWindow(s->list, SW_SHOWNA);
    // With the capture, taps outside the list reach it too and can close it. The lift of the pen
    // that opened the list also arrives there, which is why pressed was reset above.
    SetCapture(s->list);
}

// Closes the open list: as a choice (CBN_SELENDOK) or not, then CBN_CLOSEUP;
// without a word when notify is false.
void Close(HWND combo, bool chosen, bool notify)
{
    ComboState* s = wce::StateOf<ComboState>(combo);
    if (s == nullptr || !s->dropped)
        return;
    // Cleared first, so a nested Close, for example from a focus change in the parent's handler,
    // returns at once and the closing notifications are not sent twice.
    s->dropped = false;
    HWND const list = s->list;
    if (GetCapture() == list)
        ReleaseCapture();
    ShowWindow(list, SW_HIDE);
    if (!notify)
        return;
    // From here on just the window handle is used, because the parent may destroy the box while
    // handling the first notification. NotifyParent looks the window up again for the second.
    wce::NotifyParent(combo, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    wce::NotifyParent(combo, CBN_CLOSEUP);
}

void PaintCombo(HWND combo)
{
    wce::Window* w = wce::FindWindowOf(combo);
    if (w == nullptr)
        return;
    // Title and flags are copied before painting begins, since BeginPaint can send messages of its
    // own.
    std::u16string const text = w->title;
    bool const enabled = w->enabled;
    bool const focused = GetFocus() == combo;
    wce::ControlPaint paint(combo);
    if (paint.dc == nullptr)
        return;
    RECT const& c = paint.client;
    paint.Fill(c, focused ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    paint.Frame(c, COLOR_WINDOWFRAME);
    RECT const button = wce::DrawDropButton(paint);
    RECT field{c.left, c.top, button.left, c.bottom};
    // Disabled wins over focused, so a disabled box has grey text whatever its background.
    int const colour = !enabled ? COLOR_GRAYTEXT : focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    RECT inside{field.left + 2, field.top, field.right - 1, field.bottom};
    paint.Text(3, GetSystemMetrics(SM_CYEDGE), text, GetSysColor(colour), inside);
}

void PaintList(HWND list)
{
    ListState* l = wce::StateOf<ListState>(list);
    ComboState* s = l ? wce::StateOf<ComboState>(l->combo) : nullptr;
    if (s == nullptr)
        return;
    // A copy, so the loop below does not depend on the box's state while it draws.
    std::vector<std::u16string> const entries = s->entries;
    int const selection = s->selection;
    int const top = l->top;
    int const line = wce::LineHeight(l->combo);
    wce::ControlPaint paint(list);
    if (paint.dc == nullptr)
        return;
    RECT const& c = paint.client;
    paint.Fill(c, COLOR_WINDOW);
    paint.Frame(c, COLOR_WINDOWFRAME);
    for (int i = top; i < int(entries.size()); ++i) {
        // Row i starts below the one-pixel frame. ListRelease inverts this formula, so the two
        // must change together.
        int const y = 1 + (i - top) * line;
        if (y >= c.bottom - 1)
            break;
        // The last row may be cut off; it is clipped above the bottom frame line.
        RECT row{1, y, c.right - 1, std::min<LONG>(y + line, c.bottom - 1)};
        if (i == selection)
            paint.Fill(row, COLOR_HIGHLIGHT);
        paint.Text(3, y, entries[size_t(i)], GetSysColor(i == selection ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT),
                   row);
    }
}

// Ends a tap on the open list, either as a choice or as a cancel. A lift without an earlier press
// on the list is ignored.
void ListRelease(HWND list, int x, int y)
{
    ListState* l = wce::StateOf<ListState>(list);
    if (l == nullptr || !l->pressed)
        return;
    HWND const combo = l->combo;
    ComboState* s = wce::StateOf<ComboState>(combo);
    if (s == nullptr)
        return;
    RECT r;
    GetClientRect(list, &r);
    // With a line of 16 and top 0, y = 41 gives (41 - 1) / 16 = 2, the third entry. At y = 0 the
    // division would round towards zero and name the first row, so the test below also rejects y <
    // 1.
    int const index = l->top + (y - 1) / wce::LineHeight(combo);
    if (x < 0 || y < 0 || x >= r.right || y >= r.bottom || y < 1 || index >= int(s->entries.size())) {
        Close(combo, false, true);
        return;
    }
    // Selecting before closing gives the order CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP. Close
    // fetches the state again, as the parent may have destroyed the box in between.
    Select(combo, index, true);
    Close(combo, true, true);
}

// Searches each entry once, beginning after the given index and wrapping round, so the starting
// entry itself is tried last. An empty prefix matches the first entry tried.
LRESULT FindString(ComboState const& s, WPARAM after, WCHAR const* text, bool exact)
{
    if (text == nullptr || s.entries.empty())
        return CB_ERR;
    std::u16string const wanted(text);
    size_t const count = s.entries.size();
    // An index of -1 is huge as a WPARAM and so starts at 0. The last index gives start == count,
    // which the modulo below turns into 0.
    size_t const start = after >= count ? 0 : size_t(after) + 1;
    for (size_t k = 0; k < count; ++k) {
        size_t const i = (start + k) % count;
        std::u16string const& entry = s.entries[i];
        if (exact ? wce::EqualsNoCase(entry, wanted)
                  : entry.size() >= wanted.size() && wce::EqualsNoCase(entry.substr(0, wanted.size()), wanted))
            return LRESULT(i);
    }
    return CB_ERR;
}

}  // namespace

namespace wce {

// Draws the button at the right end and returns its rectangle, so the caller can keep its text to
// the left of it. GetComboBoxInfo computes the same rectangle for rcButton.
RECT DrawDropButton(ControlPaint& paint)
{
    RECT const& c = paint.client;
    RECT const button{c.right - GetSystemMetrics(SM_CXVSCROLL), c.top, c.right, c.bottom};
    paint.Fill(button, COLOR_BTNFACE);
    paint.Frame(button, COLOR_WINDOWFRAME);
    // A small down-pointing triangle.
    int const cx = (button.left + button.right) / 2;
    int const cy = (button.top + button.bottom) / 2 - 1;
    // Three rows, 5, 3 and 1 pixels wide, each centred on cx.
    for (int i = 0; i < 3; ++i)
        paint.Fill(RECT{cx - 2 + i, cy + i, cx + 3 - i, cy + i + 1}, COLOR_BTNTEXT);
    return button;
}

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboState* s = StateOf<ComboState>(window);
    switch (message) {
    case WM_CREATE: {
        auto create = reinterpret_cast<CREATESTRUCT const*>(lParam);
        ComboState* state = AttachState<ComboState>(window);
        // Saved before the box is shrunk to one line below, as the height asked for is not
        // available afterwards.
        state->room = create->cy;
        HWND list = CreateWindowEx(0, u"ComboLBox", u"", 0, 0, 0, 0, 0, window, nullptr, nullptr, nullptr);
        // Creating the popup runs other window procedures, so the state is fetched again before
        // use. Returning -1 makes the creation of the box fail.
        if (list == nullptr || (state = StateOf<ComboState>(window)) == nullptr)
            return -1;
        state->list = list;
        if (ListState* l = StateOf<ListState>(list))
            l->combo = window;
        MoveWindow(window, create->x, create->y, create->cx, BoxHeight(window), FALSE);
        return 0;
    }
    case WM_SIZE: {
        // The height given is the list's room; the box keeps one line.
        int const height = HIWORD(uintptr_t(lParam));
        int const line = BoxHeight(window);
        // Ends the recursion: the MoveWindow below sends another WM_SIZE, now with the one-line
        // height. It also means that a move to exactly that height keeps the earlier room.
        if (s == nullptr || height == line)
            return 0;
        s->room = height;
        RECT r = FindWindowOf(window)->rect;
        MoveWindow(window, r.left, r.top, r.right - r.left, line, TRUE);
        return 0;
    }
    case WM_DESTROY:
        if (s) {
            // Releases the capture while the popup still exists, and tells the parent nothing.
            Close(window, false, false);
            if ((s = StateOf<ComboState>(window)) != nullptr && s->list) {
                HWND const list = s->list;
                // Forgotten before it is destroyed, so nothing run by DestroyWindow can reach the
                // dying popup through this state.
                s->list = nullptr;
                DestroyWindow(list);
            }
        }
        return 0;
    case WM_KILLFOCUS:
        Close(window, false, true);  // the list goes with the focus
        return ControlDefault(window, message, wParam, lParam);
    case WM_PAINT:
        PaintCombo(window);
        return 0;
    case WM_LBUTTONDOWN:
        TakeFocus(window);
        // Moving the focus sends messages to other windows, so the state from the top of the
        // procedure may be gone.
        if ((s = StateOf<ComboState>(window)) != nullptr) {
            if (s->dropped)
                Close(window, false, true);
            else
                Open(window);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        return 0;
    case WM_KEYDOWN:
        // Only Up and Down, and only while the list is open.
        if (s && s->dropped && (wParam == WPARAM(VK_UP) || wParam == WPARAM(VK_DOWN)) && !s->entries.empty()) {
            int const last = int(s->entries.size()) - 1;
            // With no selection both keys go to entry 0. At either end next equals the current
            // selection, and Select then sends nothing.
            int const next = wParam == WPARAM(VK_UP) ? std::max(s->selection - 1, 0)
                                                      : std::min(s->selection + 1, last);
            Select(window, next, true);
        }
        return 0;
    case WM_KEYUP:
    case WM_CHAR:
        return 0;
    case WM_SETTEXT:
        return FALSE;  // the text is the selected entry's
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        auto text = reinterpret_cast<WCHAR const*>(lParam);
        if (s == nullptr || text == nullptr)
            return CB_ERR;
        size_t index = message == CB_ADDSTRING || intptr_t(wParam) < 0 ? s->entries.size() : size_t(wParam);
        if (index > s->entries.size())
            return CB_ERR;
        s->entries.insert(s->entries.begin() + long(index), std::u16string(text));
        // Keeps the same entry selected: inserting at 0 while 1 is selected makes it 2. The box's
        // text stays the same, so just the list is redrawn.
        if (s->selection >= int(index))
            ++s->selection;
        RedrawNow(s->list);
        return LRESULT(index);
    }
    case CB_DELETESTRING: {
        if (s == nullptr || wParam >= s->entries.size())
            return CB_ERR;
        s->entries.erase(s->entries.begin() + long(wParam));
        // Deleting the selected entry clears the selection; deleting one before it moves the index
        // down, so 3 becomes 2 when entry 0 goes.
        if (s->selection == int(wParam))
            s->selection = -1;
        else if (s->selection > int(wParam))
            --s->selection;
        ShowSelectionText(window);
        return LRESULT(s->entries.size());
    }
    case CB_RESETCONTENT:
        if (s) {
            s->entries.clear();
            s->selection = -1;
            ShowSelectionText(window);
        }
        return 0;
    case CB_GETCOUNT:
        return s ? LRESULT(s->entries.size()) : CB_ERR;
    case CB_GETCURSEL:
        return s ? s->selection : CB_ERR;
    case CB_SETCURSEL: {
        if (s == nullptr)
            return CB_ERR;
        int const index = intptr_t(wParam) >= 0 && wParam < s->entries.size() ? int(wParam) : -1;
        Select(window, index, false);
        // Clearing with -1 also answers CB_ERR, so that answer does not mean the selection was
        // left alone.
        return index >= 0 ? index : CB_ERR;
    }
    case CB_GETLBTEXTLEN:
        return s && wParam < s->entries.size() ? LRESULT(s->entries[wParam].size()) : CB_ERR;
    case CB_GETLBTEXT: {
        auto target = reinterpret_cast<WCHAR*>(lParam);
        if (s == nullptr || target == nullptr || wParam >= s->entries.size())
            return CB_ERR;
        std::u16string const& entry = s->entries[wParam];
        std::copy(entry.begin(), entry.end(), target);
        // The buffer needs room for one character more than CB_GETLBTEXTLEN reports.
        target[entry.size()] = 0;
        return LRESULT(entry.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return s ? FindString(*s, wParam, reinterpret_cast<WCHAR const*>(lParam), message == CB_FINDSTRINGEXACT)
                 : CB_ERR;
    case CB_SELECTSTRING: {
        // A prefix search. When nothing matches, the selection stays as it was.
        LRESULT const found = s ? FindString(*s, wParam, reinterpret_cast<WCHAR const*>(lParam), false) : CB_ERR;
        if (found != CB_ERR)
            Select(window, int(found), false);
        return found;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open(window);
        else
            Close(window, true, true);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s && s->dropped ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
        return LineHeight(window);
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        AttachState<ListState>(window);
        return 0;
    case WM_PAINT:
        PaintList(window);
        return 0;
    case WM_LBUTTONDOWN:
        // Set for a press outside the list as well, since the list holds the capture; the lift
        // then closes it without a choice.
        if (ListState* l = StateOf<ListState>(window))
            l->pressed = true;
        return 0;
    case WM_LBUTTONUP:
        ListRelease(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        return 0;
    case WM_CLOSE:
        // Hides the popup through its box instead of letting it be destroyed, because the box
        // keeps the handle for the next opening.
        if (ListState* l = StateOf<ListState>(window))
            Close(l->combo, false, true);
        return 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace wce

// The caller must set cbSize first. On failure the structure is left untouched and the last error
// tells a handle without combo state from a bad argument.
BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info)
{
    ComboState* s = wce::StateOf<ComboState>(combo);
    if (s == nullptr || info == nullptr || info->cbSize != sizeof(COMBOBOXINFO)) {
        SetLastError(s ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT client;
    GetClientRect(combo, &client);
    int const button = GetSystemMetrics(SM_CXVSCROLL);
    info->rcItem = RECT{1, 1, client.right - button, client.bottom - 1};
    info->rcButton = RECT{client.right - button, 0, client.right, client.bottom};
    info->stateButton = 0;
    info->hwndCombo = combo;
    info->hwndItem = combo;
    info->hwndList = s->list;
    return TRUE;
}
