// The native class "LISTBOX": one selected row at most, rows one text line
// high, scrolled by its top row; LBS_SORT keeps the rows in order without
// regard to case; LBS_NOTIFY reports a change of selection made by the pen
// or the keys. An index outside the rows answers LB_ERR and changes nothing.
// With WS_VSCROLL a child SCROLLBAR (id 0) at the right edge is shown while
// the rows do not fit, and scrolls them.

#include "wcecontrol.h"

namespace {

// One entry of the list. The data value belongs to the program: it starts at 0 and is only stored
// and handed back.
struct Row {
    std::u16string text;
    LPARAM data = 0;
};

// The state kept for one list window. selected is -1 or a valid row index, and top is the first
// row shown; code that inserts or removes rows has to adjust both. tracking is true between pen
// down and pen up, and selectedAtPenDown lets pen up tell whether the drag changed anything.
struct ListState : wce::ControlState {
    std::vector<Row> rows;
    int selected = -1;
    int top = 0;
    bool tracking = false;
    int selectedAtPenDown = -1;
    HWND bar = nullptr;  // WS_VSCROLL's
};

// Gives null while no state is attached to the window, so callers test the result, and fetch it
// again after calls that may run other code.
ListState* ListOf(HWND window)
{
    return wce::StateOf<ListState>(window);
}

int Count(ListState const& state)
{
    return int(state.rows.size());
}

bool Valid(ListState const& state, WPARAM index)
{
    // The signed cast turns a WPARAM of -1 into a negative number, so it is refused and not read
    // as a huge index.
    return intptr_t(index) >= 0 && intptr_t(index) < Count(state);
}

int Border(HWND window)
{
    // The border's width in pixels, which is also what each side of the row area loses.
    return (wce::StyleOf(window) & WS_BORDER) ? 1 : 0;
}

// Rows that fit whole (at least one).
int PageRows(HWND window)
{
    // The border is taken off at top and bottom: a client height of 50 with a border and 12-pixel
    // lines gives 48 / 12 = 4 rows. The minimum of 1 keeps paging and scrolling sums sensible in a
    // very low window.
    RECT client;
    GetClientRect(window, &client);
    return std::max(1, int(client.bottom - 2 * Border(window)) / wce::LineHeight(window));
}

// Places the scroll bar, shown while the rows do not fit, with the list's
// range, page and top row.
void UpdateBar(HWND window, ListState const& state)
{
    wce::PlaceOwnBar(window, state.bar, Border(window), Count(state), PageRows(window), state.top);
}

// The rows' area: the client area inside the border, less a shown bar.
RECT RowArea(HWND window, ListState const& state)
{
    RECT area;
    GetClientRect(window, &area);
    int const border = Border(window);
    InflateRect(&area, -border, -border);
    // A hidden bar takes no width, so rows then reach the right border. The result therefore
    // depends on UpdateBar having run after the last change of rows or size.
    if (state.bar && IsWindowVisible(state.bar))
        area.right -= GetSystemMetrics(SM_CXVSCROLL);
    return area;
}

// Keeps the last page full. With 10 rows and a page of 4, a top of 8 becomes 6; with 2 rows the
// inner minimum is -2 and the outer maximum brings it back to 0. The bar is updated here too, so a
// caller that changes top needs no separate call.
void ClampTop(HWND window, ListState& state)
{
    state.top = std::max(0, std::min(state.top, Count(state) - PageRows(window)));
    UpdateBar(window, state);
}

// Scrolls no further than needed to bring the row into view. With a page of 4 and top 0, row 5
// gives top 2, so rows 2 to 5 show. A row of -1 leaves the position alone.
void ShowRow(HWND window, ListState& state, int row)
{
    if (row < 0)
        return;
    int const page = PageRows(window);
    if (row < state.top)
        state.top = row;
    else if (row >= state.top + page)
        state.top = row - page + 1;
    ClampTop(window, state);
}

// Only ASCII letters are folded; other characters compare by their code unit. When one text is the
// beginning of the other, the shorter comes first.
int CompareNoCase(std::u16string const& a, std::u16string const& b)
{
    size_t const n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t const x = wce::AsciiUpper(a[i]), y = wce::AsciiUpper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The first row from after start (wrapping) whose text matches; -1 none.
int Find(ListState const& state, WPARAM start, WCHAR const* text, bool exact)
{
    if (text == nullptr)
        return -1;
    std::u16string const wanted(text);
    int const n = Count(state);
    // An invalid start, such as -1, searches from row 0. A valid one is itself tried last: with 3
    // rows and start 2, the order is 0, 1, 2. An empty list never enters the loop, so the
    // remainder by n is not taken with 0.
    int const from = Valid(state, start) ? int(start) + 1 : 0;
    for (int k = 0; k < n; ++k) {
        int const i = (from + k) % n;
        std::u16string const& row = state.rows[size_t(i)].text;
        // The inexact search accepts any row that begins with the wanted text, so an empty text
        // matches the first row tried.
        if (exact ? CompareNoCase(row, wanted) == 0
                  : row.size() >= wanted.size() && CompareNoCase(row.substr(0, wanted.size()), wanted) == 0)
            return i;
    }
    return -1;
}

int Insert(HWND window, ListState& state, intptr_t index, WCHAR const* text)
{
    Row row{wce::Text(text), 0};
    // An index out of range, including -1, means append.
    if (index < 0 || index > Count(state))
        index = Count(state);
    // Keeps the same row selected when one goes in at or before it: with row 2 selected, an insert
    // at 1 moves the selection to 3. No selection (-1) is below every index and stays.
    if (state.selected >= index)
        ++state.selected;
    state.rows.insert(state.rows.begin() + index, std::move(row));
    // Top needs no clamping here, since an added row can only raise its upper limit.
    UpdateBar(window, state);
    wce::RedrawNow(window);
    return int(index);
}

int AddString(HWND window, ListState& state, WCHAR const* text)
{
    intptr_t index = Count(state);
    if (wce::StyleOf(window) & LBS_SORT) {
        std::u16string const t = wce::Text(text);
        index = 0;
        // Equal texts are passed over, so a new row lands after those already there. The scan
        // stops at the first greater row and so relies on the rows being in order; LB_INSERTSTRING
        // puts a row where it is told, without this search.
        while (index < Count(state) && CompareNoCase(state.rows[size_t(index)].text, t) <= 0)
            ++index;
    }
    return Insert(window, state, index, text);
}

// Selects a row (or none); true when the selection changed.
bool Select(HWND window, ListState& state, int row)
{
    // Choosing the selected row again neither scrolls nor redraws, and the false result keeps
    // callers from notifying the parent.
    if (row == state.selected)
        return false;
    state.selected = row;
    ShowRow(window, state, row);
    wce::RedrawNow(window);
    return true;
}

// The pen and key handlers call this as their last step and do not touch the list's state
// afterwards, because the parent's handler may itself change the list.
void NotifyChange(HWND window)
{
    if (wce::StyleOf(window) & LBS_NOTIFY)
        wce::NotifyParent(window, LBN_SELCHANGE);
}

int RowAt(HWND window, ListState const& state, int y)
{
    int const border = Border(window);
    // Needed because integer division rounds toward zero: a y slightly above the window would
    // otherwise count as the top row.
    if (y < border)
        return -1;
    // With border 1, 12-pixel lines and top 3, y = 30 gives 3 + 29 / 12 = row 5. A y below the
    // window gives a row past the page, so a captured drag downward selects it and scrolls the
    // list.
    int const row = state.top + (y - border) / wce::LineHeight(window);
    return row < Count(state) ? row : -1;
}

void PaintList(HWND window)
{
    ListState* found = ListOf(window);
    if (found == nullptr)
        return;
    // Everything needed is copied out before painting begins, so nothing below depends on the
    // state still being there or unchanged.
    std::vector<Row> const rows = found->rows;
    int const selected = found->selected, top = found->top;
    bool const enabled = IsWindowEnabled(window);
    bool const bordered = Border(window) != 0;
    int const height = wce::LineHeight(window);
    RECT const area = RowArea(window, *found);
    wce::ControlPaint paint(window);
    if (paint.dc == nullptr)
        return;
    paint.Fill(paint.client, COLOR_WINDOW);
    if (bordered)
        paint.Frame(paint.client, COLOR_WINDOWFRAME);
    // Goes on until the area is filled, so a last row that fits only in part is drawn too, cut off
    // at the area's bottom.
    for (int i = top, y = area.top; i < int(rows.size()) && y < area.bottom; ++i, y += height) {
        RECT row{area.left, y, area.right, std::min<int>(y + height, area.bottom)};
        COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (i == selected) {
            paint.Fill(row, COLOR_HIGHLIGHT);
            ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        paint.Text(area.left + 2, y, rows[size_t(i)].text, ink, row);
    }
}

// Works out the target row and lets Select do the scrolling. Up and Down choose row 0 when nothing
// is selected, and the page keys count from row 0. Other keys return without effect.
void Key(HWND window, ListState& state, WPARAM key)
{
    int const n = Count(state);
    if (n == 0)
        return;
    int const page = PageRows(window);
    int row = state.selected;
    switch (key) {
    case VK_UP:
        row = row < 0 ? 0 : std::max(0, row - 1);
        break;
    case VK_DOWN:
        row = row < 0 ? 0 : std::min(n - 1, row + 1);
        break;
    case VK_PRIOR:
        // A page step is one row less than the page, so one row stays in view for orientation:
        // with a page of 5, Page Down from row 2 goes to row 6. Both directions stop at the ends
        // of the list.
        row = std::max(0, (row < 0 ? 0 : row) - (page - 1));
        break;
    case VK_NEXT:
        row = std::min(n - 1, (row < 0 ? 0 : row) + (page - 1));
        break;
    case VK_HOME:
        row = 0;
        break;
    case VK_END:
        row = n - 1;
        break;
    default:
        return;
    }
    // A key that leaves the selection where it was, such as Up on row 0, sends no notice.
    if (Select(window, state, row))
        NotifyChange(window);
}

}  // namespace

namespace wce {

// Handles the list's messages on the attached state. Until WM_CREATE has attached one, everything
// else goes to the default handler, so the cases below can use state without testing it.
LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListState* state = ListOf(window);
    if (state == nullptr && message != WM_CREATE)
        return ControlDefault(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        ListState* made = AttachState<ListState>(window);
        if (made && (StyleOf(window) & WS_VSCROLL))
            made->bar = MakeOwnBar(window);
        // The state is looked up again after the bar is made, so the bar is placed only if the
        // window still has its state.
        if ((made = ListOf(window)) != nullptr)
            UpdateBar(window, *made);
        return 0;
    }
    case WM_VSCROLL: {
        if (reinterpret_cast<HWND>(lParam) != state->bar)
            return 0;
        int top = state->top;
        // ScrollStep works on a local copy and its result is clamped afterwards, so the step
        // itself need not know the number of rows.
        if (!ScrollStep(wParam, PageRows(window), top))
            return 0;
        state->top = top;
        ClampTop(window, *state);
        RedrawNow(window);
        return 0;
    }
    case WM_PAINT:
        PaintList(window);
        return 0;
    case WM_SIZE:
        // A taller window fits more rows, which can lower the highest permitted top and make the
        // bar unnecessary.
        ClampTop(window, *state);
        return 0;
    case LB_ADDSTRING:
        return AddString(window, *state, reinterpret_cast<WCHAR const*>(lParam));
    case LB_INSERTSTRING:
        // A position past the end is refused here because Insert would quietly append it. An index
        // equal to the count is accepted and appends, as does -1.
        if (intptr_t(wParam) != -1 && intptr_t(wParam) > Count(*state))
            return LB_ERR;
        return Insert(window, *state, intptr_t(wParam), reinterpret_cast<WCHAR const*>(lParam));
    case LB_DELETESTRING:
        if (!Valid(*state, wParam))
            return LB_ERR;
        state->rows.erase(state->rows.begin() + long(wParam));
        // Deleting the selected row leaves none selected; deleting one before it moves the index
        // down, so selected 5 becomes 4 when row 2 goes. The parent is not notified in either
        // case.
        if (state->selected == int(wParam))
            state->selected = -1;
        else if (state->selected > int(wParam))
            --state->selected;
        ClampTop(window, *state);
        RedrawNow(window);
        return Count(*state);
    case LB_RESETCONTENT:
        state->rows.clear();
        state->selected = -1;
        state->top = 0;
        UpdateBar(window, *state);
        RedrawNow(window);
        return 0;
    case LB_SETCURSEL:
        // Clearing the selection answers LB_ERR even though it succeeds, so the result cannot tell
        // it from a bad index.
        if (intptr_t(wParam) == -1) {
            Select(window, *state, -1);
            return LB_ERR;
        }
        if (!Valid(*state, wParam))
            return LB_ERR;
        Select(window, *state, int(wParam));
        return LRESULT(wParam);
    case LB_GETCURSEL:
        return state->selected;
    case LB_GETTEXT: {
        auto target = reinterpret_cast<WCHAR*>(lParam);
        if (!Valid(*state, wParam) || target == nullptr)
            return LB_ERR;
        // The caller's buffer must hold the text and its terminator, one unit more than
        // LB_GETTEXTLEN reports. The returned length leaves the terminator out.
        std::u16string const& text = state->rows[wParam].text;
        std::copy(text.begin(), text.end(), target);
        target[text.size()] = 0;
        return LRESULT(text.size());
    }
    case LB_GETTEXTLEN:
        return Valid(*state, wParam) ? LRESULT(state->rows[wParam].text.size()) : LB_ERR;
    case LB_GETCOUNT:
        return Count(*state);
    case LB_SELECTSTRING: {
        int const row = Find(*state, wParam, reinterpret_cast<WCHAR const*>(lParam), false);
        // When no row matches, the current selection stays.
        if (row >= 0)
            Select(window, *state, row);
        return row;
    }
    case LB_FINDSTRING:
        return Find(*state, wParam, reinterpret_cast<WCHAR const*>(lParam), false);
    case LB_FINDSTRINGEXACT:
        return Find(*state, wParam, reinterpret_cast<WCHAR const*>(lParam), true);
    case LB_GETTOPINDEX:
        return state->top;
    case LB_SETTOPINDEX:
        if (!Valid(*state, wParam))
            return LB_ERR;
        // The request is clamped, so an index near the end still answers LB_OKAY but may not
        // become the top row: with 10 rows and a page of 4, asking for 8 gives 6.
        state->top = int(wParam);
        ClampTop(window, *state);
        RedrawNow(window);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        auto rect = reinterpret_cast<RECT*>(lParam);
        if (!Valid(*state, wParam) || rect == nullptr)
            return LB_ERR;
        RECT const area = RowArea(window, *state);
        int const height = LineHeight(window);
        // A row scrolled out of view gets a rectangle outside the area: with area top 1, 12-pixel
        // lines and top 3, row 1 starts at 1 - 24 = -23.
        int const y = area.top + (int(wParam) - state->top) * height;
        *rect = RECT{area.left, y, area.right, y + height};
        return LB_OKAY;
    }
    case LB_GETITEMDATA:
        return Valid(*state, wParam) ? state->rows[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(*state, wParam))
            return LB_ERR;
        state->rows[wParam].data = lParam;
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return LineHeight(window);
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(window))
            return 0;
        TakeFocus(window);
        // Taking the focus can run other handlers, so the state is fetched again before it is
        // used.
        if ((state = ListOf(window)) == nullptr)
            return 0;
        // Capture keeps the moves and the pen-up coming to this window when the pen leaves it.
        SetCapture(window);
        state->tracking = true;
        // Recorded before the pressed row is selected, so that the press itself counts as a change
        // at pen up.
        state->selectedAtPenDown = state->selected;
        int const row = RowAt(window, *state, GET_Y_LPARAM(lParam));
        if (row >= 0)
            Select(window, *state, row);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->tracking) {
            int const row = RowAt(window, *state, GET_Y_LPARAM(lParam));
            if (row >= 0)
                Select(window, *state, row);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->tracking) {
            // The flag and the comparison are settled before capture is released, since that
            // brings on WM_CAPTURECHANGED. A whole drag sends at most one notice: from row 2 over
            // 3 to 5 sends one, and back to 2 sends none.
            state->tracking = false;
            bool const changed = state->selected != state->selectedAtPenDown;
            ReleaseCapture();
            if (changed)
                NotifyChange(window);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Once capture has gone elsewhere, later pen moves must no longer select rows.
        state->tracking = false;
        return 0;
    case WM_KEYDOWN:
        Key(window, *state, wParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus notices depend on LBS_NOTIFY just as the selection notice does.
        if (StyleOf(window) & LBS_NOTIFY)
            NotifyParent(window, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return 0x1 | 0x80;  // arrows and characters
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace wce
