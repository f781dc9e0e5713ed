// The native class "EDIT": one line (scrolled sideways to keep the caret in
// view) or ES_MULTILINE (wrapped at words, scrolled by lines); a selection
// with the caret at one end; an optional password character. The text the
// window shows (its title in the window tree, the drawn text) is the
// password characters; the text itself leaves only through WM_GETTEXT.
// A multi-line edit with WS_VSCROLL keeps room at its right edge for a child
// SCROLLBAR (id 0), shown while its lines do not fit, which scrolls them.

#include "wcecontrol.h"

namespace {

// Implements the edit control's window procedure and the text model behind it. EditProc turns
// messages into changes of the window's EditState; after creation, changes of the text end in
// Changed and moves of the caret in MovedCaret, which scroll the caret into view and redraw. No
// measurement is kept: hit tests, line steps, scrolling and painting each lay the text out anew
// from the state, the client size and the font. Edits go through ReplaceSelection, which alone
// applies the length limit. Positions count UTF-16 units, and Return stores a line break as the
// pair \r\n.
constexpr size_t kDefaultLimit = 0x7FFFFFFE;

// Attached to the window in WM_CREATE and looked up by EditOf for each message; handlers test for
// null before using it. anchor and caret stay between 0 and text.size(), and code that sets them
// has to keep that.
struct EditState : wce::ControlState {
    std::u16string text;
    size_t anchor = 0;  // the selection is anchor .. caret, either way round
    size_t caret = 0;
    WCHAR password = 0;
    size_t limit = kDefaultLimit;
    bool modified = false;
    bool tracking = false;
    int scrollX = 0;    // one line: pixels scrolled left
    int firstLine = 0;  // multi-line: the first line shown
    HWND bar = nullptr;  // WS_VSCROLL's

    size_t SelStart() const { return std::min(anchor, caret); }
    size_t SelEnd() const { return std::max(anchor, caret); }
    // Has the same length as text, so positions measured on the shown string are valid in the real
    // one.
    std::u16string Shown() const { return password ? std::u16string(text.size(), password) : text; }
};

EditState* EditOf(HWND window)
{
    return wce::StateOf<EditState>(window);
}

bool Multiline(HWND window)
{
    return (wce::StyleOf(window) & ES_MULTILINE) != 0;
}

// The window's title follows the shown text.
void SyncTitle(HWND window, EditState const& state)
{
    if (wce::Window* w = wce::FindWindowOf(window))
        w->title = state.Shown();
}

int Margin(HWND window)
{
    return (wce::StyleOf(window) & WS_BORDER) ? 2 : 1;
}

// The lines of the shown text in the control's font, and where they go.
struct Layout {
    std::vector<wce::TextLine> lines;
    // Entry k - 1 is the width of a line's first k characters.
    std::vector<std::vector<int>> widths;  // prefix widths per line
    int lineHeight = 1;
    int left = 0;  // the text area
    int top = 0;
    int width = 0;
    int height = 0;
};

Layout LayOut(HWND window, HDC dc, EditState const& state)
{
    Layout layout;
    RECT client;
    GetClientRect(window, &client);
    int const margin = Margin(window);
    layout.lineHeight = wce::LineHeight(window);
    layout.left = margin;
    // The room is taken whenever the bar exists, even while it is hidden. Otherwise showing it
    // would narrow the text, rewrap the lines and so change whether it is needed.
    int const bar = state.bar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    layout.width = std::max<int>(client.right - 2 * margin - bar, 1);
    std::u16string const shown = state.Shown();
    if (Multiline(window)) {
        layout.top = margin;
        layout.height = std::max<int>(client.bottom - 2 * margin, 1);
        layout.lines = wce::WrapText(dc, shown, layout.width);
    } else {
        // Centred: a client height of 20 and a line height of 14 give 3. A line taller than the
        // window starts at 0.
        layout.top = std::max<int>((client.bottom - layout.lineHeight) / 2, 0);
        layout.height = layout.lineHeight;
        layout.lines = {wce::TextLine{0, shown.size()}};
    }
    for (wce::TextLine const& line : layout.lines)
        layout.widths.push_back(wce::PrefixWidths(dc, shown.substr(line.start, line.length)));
    return layout;
}

// The layout in the control's font, outside painting.
Layout Measured(HWND window, EditState const& state)
{
    HDC dc = GetDC(window);
    // LayOut measures with the font the dc holds, so the control's font goes in first; the old one
    // goes back before the dc is released.
    HGDIOBJ old = SelectObject(dc, wce::ControlFont(window));
    Layout layout = LayOut(window, dc, state);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return layout;
}

// Column 0 has no entry in widths and is 0 by itself; column 3 reads entry 2.
int WidthBefore(Layout const& layout, size_t line, size_t column)
{
    return column == 0 ? 0 : layout.widths[line][std::min(column, layout.widths[line].size()) - 1];
}

// The line holding a text position: the last line starting at or before it.
size_t LineOf(Layout const& layout, size_t position)
{
    size_t line = 0;
    // Relies on line starts in ascending order, so the last match wins. The \r\n between two lines
    // belongs to the line before it.
    for (size_t i = 0; i < layout.lines.size(); ++i)
        if (layout.lines[i].start <= position)
            line = i;
    return line;
}

// The space left of an aligned line: in an area 100 wide, a text of 40 gets 30 when centred and 60
// at the right. Text wider than the area gets 0, so its start is not pushed out.
int AlignShift(HWND window, Layout const& layout, size_t line)
{
    DWORD const align = wce::StyleOf(window) & (ES_CENTER | ES_RIGHT);
    int const textWidth = WidthBefore(layout, line, layout.lines[line].length);
    if (align == ES_CENTER)
        return std::max(0, (layout.width - textWidth) / 2);
    if (align == ES_RIGHT)
        return std::max(0, layout.width - textWidth);
    return 0;
}

// The text position of a line nearest to x (client coordinates).
size_t PositionInLine(HWND window, Layout const& layout, EditState const& state, size_t line, int x)
{
    // Undoes the offset at which PaintEdit draws the line. Both must use the same terms, or the
    // pen would hit beside the character shown.
    int const textX = x - layout.left - AlignShift(window, layout, line) + (Multiline(window) ? 0 : state.scrollX);
    std::vector<int> const& widths = layout.widths[line];
    // LineOf gives the end of such a wrapped line to the next one, so without the shortening below
    // a tap past the end, or a step up, would land one line too low.
    size_t length = layout.lines[line].length;
    // A wrapped line's trailing position belongs to the next line.
    if (line + 1 < layout.lines.size() && length > 0 &&
        layout.lines[line + 1].start == layout.lines[line].start + length)
        --length;
    size_t column = 0;
    while (column < length) {
        int const before = column == 0 ? 0 : widths[column - 1];
        // The middle of a character decides the side: one spanning 10 to 17 is passed from (10 +
        // 17 + 1) / 2 = 14 on.
        if (textX < (before + widths[column] + 1) / 2)
            break;
        ++column;
    }
    return std::min(layout.lines[line].start + column, state.text.size());
}

// The text position nearest a point of the client area.
size_t HitPosition(HWND window, Layout const& layout, EditState const& state, int x, int y)
{
    int line = 0;
    if (Multiline(window)) {
        // Above the text area counts as the first shown line. Below it the row number runs on, so
        // dragging past the bottom reaches a line that ShowCaret then scrolls in.
        line = y < layout.top ? state.firstLine : state.firstLine + (y - layout.top) / layout.lineHeight;
        line = std::max(0, std::min<int>(line, int(layout.lines.size()) - 1));
    }
    return PositionInLine(window, layout, state, size_t(line), x);
}

// The position a line up (-1) or down (+1) from the caret, at its x; the
// caret itself on the first or last line.
size_t LineStep(HWND window, EditState const& state, int step)
{
    Layout const layout = Measured(window, state);
    size_t const line = LineOf(layout, state.caret);
    if ((step < 0 && line == 0) || (step > 0 && line + 1 >= layout.lines.size()))
        return state.caret;
    // scrollX plays no part: Key calls this for multi-line edits only, and PositionInLine leaves
    // it out for them too.
    int const x = layout.left + AlignShift(window, layout, line) +
                  WidthBefore(layout, line, state.caret - layout.lines[line].start);
    return PositionInLine(window, layout, state, size_t(int(line) + step), x);
}

// Counts whole lines: a height of 50 with lines of 14 gives 3, though PaintEdit also draws the cut
// fourth. At least 1, however small the window.
int VisibleLines(Layout const& layout)
{
    return std::max(1, layout.height / layout.lineHeight);
}

// Keeps the first line shown within the lines, and the scroll bar in step.
void SettleLines(HWND window, EditState& state, Layout const& layout)
{
    int const lines = int(layout.lines.size());
    int const visible = VisibleLines(layout);
    // With 20 lines and 8 visible, the last allowed first line is 12. When all lines fit, the
    // difference is 0 or less and the outer max gives 0.
    state.firstLine = std::max(0, std::min(state.firstLine, lines - visible));
    wce::PlaceOwnBar(window, state.bar, Margin(window) - 1, lines, visible, state.firstLine);
}

// Scrolls so that the caret is in view.
void ShowCaret(HWND window, EditState& state)
{
    Layout const layout = Measured(window, state);
    size_t const line = LineOf(layout, state.caret);
    if (Multiline(window)) {
        int const visible = VisibleLines(layout);
        if (int(line) < state.firstLine)
            state.firstLine = int(line);
        else if (int(line) >= state.firstLine + visible)
            state.firstLine = int(line) - visible + 1;
        SettleLines(window, state, layout);
        return;
    }
    int const caretX = WidthBefore(layout, 0, state.caret);
    int const textWidth = WidthBefore(layout, 0, layout.lines[0].length);
    // Keeps the last pixel column for the caret: in a width of 100, a caret at 150 scrolls to 51
    // and is drawn at 99.
    if (caretX - state.scrollX > layout.width - 1)
        state.scrollX = caretX - layout.width + 1;
    if (caretX < state.scrollX)
        state.scrollX = caretX;
    // Shortened text must not leave the view scrolled past its end: a text 60 wide in an area of
    // 100 brings scrollX back to 0.
    state.scrollX = std::max(0, std::min(state.scrollX, std::max(0, textWidth - layout.width + 1)));
}

void PaintEdit(HWND window)
{
    EditState* found = EditOf(window);
    if (found == nullptr)
        return;
    // Painting works on a copy, so it does not depend on the window's own state staying unchanged
    // meanwhile.
    EditState const state = *found;
    bool const focused = GetFocus() == window;
    bool const enabled = IsWindowEnabled(window);
    DWORD const style = wce::StyleOf(window);
    wce::ControlPaint paint(window);
    if (paint.dc == nullptr)
        return;
    RECT const& c = paint.client;
    paint.Fill(c, enabled && !(style & ES_READONLY) ? COLOR_WINDOW : COLOR_STATIC);
    if (style & WS_BORDER)
        paint.Frame(c, COLOR_WINDOWFRAME);
    Layout const layout = LayOut(window, paint.dc, state);
    RECT const area{layout.left, layout.top, layout.left + layout.width, layout.top + layout.height};
    std::u16string const shown = state.Shown();
    COLORREF const ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    bool const multiline = (style & ES_MULTILINE) != 0;
    size_t const selStart = state.SelStart(), selEnd = state.SelEnd();
    for (size_t i = multiline ? size_t(state.firstLine) : 0; i < layout.lines.size(); ++i) {
        int const y = layout.top + (int(i) - (multiline ? state.firstLine : 0)) * layout.lineHeight;
        if (y >= area.bottom)
            break;
        wce::TextLine const& line = layout.lines[i];
        int const x = layout.left + AlignShift(window, layout, i) - (multiline ? 0 : state.scrollX);
        std::u16string const text = shown.substr(line.start, line.length);
        paint.Text(x, y, text, ink, area);
        // The selected part of the line, inverted.
        size_t const from = std::max(selStart, line.start), to = std::min(selEnd, line.start + line.length);
        if (focused && from < to) {
            // x0 may lie left of the area when the line is scrolled. The text still starts at x0
            // and only the mark is cut, so the inverted characters fall exactly on the plain ones.
            int const x0 = x + WidthBefore(layout, i, from - line.start);
            int const x1 = x + WidthBefore(layout, i, to - line.start);
            RECT mark{std::max<int>(x0, area.left), y, std::min<int>(x1, area.right),
                      std::min<int>(y + layout.lineHeight, area.bottom)};
            if (mark.left < mark.right) {
                paint.Fill(mark, COLOR_HIGHLIGHT);
                paint.Text(x0, y, shown.substr(from, to - from), GetSysColor(COLOR_HIGHLIGHTTEXT), mark);
            }
        }
        // LineOf picks a single line, so a position that is both a wrapped line's end and the next
        // line's start gets one caret, not two.
        if (focused && selStart == selEnd && LineOf(layout, state.caret) == i) {
            int const cx = x + WidthBefore(layout, i, state.caret - line.start);
            if (cx >= area.left && cx < area.right) {
                RECT caret{cx, y, cx + 1, std::min<int>(y + layout.lineHeight, area.bottom)};
                paint.Fill(caret, COLOR_WINDOWTEXT);
            }
        }
    }
}

// Replaces the selection with text; false when nothing changed.
bool ReplaceSelection(EditState& state, std::u16string insert)
{
    size_t const start = state.SelStart(), end = state.SelEnd();
    size_t const kept = state.text.size() - (end - start);
    // With limit 5 and "bc" selected in "abcd", kept is 2 and room 3, so inserting "wxyz" stores
    // "awxyd" and puts the caret at 4. A text already over the limit has room 0 and can only
    // shrink.
    size_t const room = state.limit > kept ? state.limit - kept : 0;
    if (insert.size() > room)
        insert.resize(room);
    // An insert cut to nothing still deletes a selection. Without one there is nothing to do, and
    // the modified flag stays as it was.
    if (start == end && insert.empty())
        return false;
    state.text.replace(start, end - start, insert);
    state.anchor = state.caret = start + insert.size();
    state.modified = true;
    return true;
}

// After a change of the text: the title, the view, a redraw, EN_CHANGE.
void Changed(HWND window, EditState& state)
{
    // EN_CHANGE goes last, when text, title and scroll position agree, so a parent acting on it
    // finds the new text. Callers leave the state alone after this call; keep it so, as the parent
    // may do anything to the window.
    SyncTitle(window, state);
    ShowCaret(window, state);
    wce::RedrawNow(window);
    wce::NotifyParent(window, EN_CHANGE);
}

// For changes that leave the text alone: no new title and no EN_CHANGE.
void MovedCaret(HWND window, EditState& state)
{
    ShowCaret(window, state);
    wce::RedrawNow(window);
}

bool Editable(HWND window)
{
    return !(wce::StyleOf(window) & ES_READONLY);
}

void TypeCharacter(HWND window, EditState& state, WCHAR c)
{
    if (!Editable(window))
        return;
    bool changed = false;
    if (c == VK_BACK) {
        // With nothing selected, Backspace selects what lies before the caret for ReplaceSelection
        // to delete. A \r\n goes as a whole, since half a pair would stay behind otherwise.
        if (state.anchor == state.caret && state.caret > 0) {
            size_t const back = state.caret >= 2 && state.text.compare(state.caret - 2, 2, u"\r\n") == 0 ? 2 : 1;
            state.anchor = state.caret - back;
        }
        changed = ReplaceSelection(state, u"");
    } else if (c == VK_RETURN) {
        if (Multiline(window))
            changed = ReplaceSelection(state, u"\r\n");
    } else if (c >= 32) {
        // Holds for typed characters only; WM_SETTEXT and EM_REPLACESEL do not pass through here.
        if ((wce::StyleOf(window) & ES_NUMBER) && !(c >= '0' && c <= '9'))
            return;
        changed = ReplaceSelection(state, std::u16string(1, c));
    }
    if (changed)
        Changed(window, state);
}

// Works out a new caret for the key, then shares one ending: without Shift the anchor follows,
// with Shift it stays and the selection grows or shrinks. Delete and keys without a meaning here
// return before that.
void Key(HWND window, EditState& state, WPARAM key)
{
    bool const shift = GetKeyState(VK_SHIFT) < 0;
    size_t const size = state.text.size();
    size_t caret = state.caret;
    switch (key) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its near end instead of the caret moving one
        // further.
        if (!shift && state.anchor != state.caret)
            caret = state.SelStart();
        else if (caret > 0)
            caret -= caret >= 2 && state.text.compare(caret - 2, 2, u"\r\n") == 0 ? 2 : 1;
        break;
    case VK_RIGHT:
        if (!shift && state.anchor != state.caret)
            caret = state.SelEnd();
        else if (caret < size)
            caret += state.text.compare(caret, 2, u"\r\n") == 0 ? 2 : 1;
        break;
    case VK_HOME:
        // Searches from before the caret, so a caret just after a break stays put: in "ab\r\ncd",
        // position 5 finds the \n at 3 and gives 4. Home and End go by line breaks, not by wrapped
        // lines.
        caret = Multiline(window) ? state.text.rfind(u'\n', caret == 0 ? 0 : caret - 1) : std::u16string::npos;
        caret = caret == std::u16string::npos || caret >= state.caret ? 0 : caret + 1;
        break;
    case VK_UP:
    case VK_DOWN:
        if (!Multiline(window))
            return;
        caret = LineStep(window, state, key == VK_UP ? -1 : 1);
        break;
    case VK_END: {
        size_t const end = Multiline(window) ? state.text.find(u"\r\n", caret) : std::u16string::npos;
        caret = end == std::u16string::npos ? size : end;
        break;
    }
    case VK_DELETE:
        if (!Editable(window))
            return;
        // Selects the next character, or a whole \r\n, for ReplaceSelection to delete. At the end
        // of the text nothing is selected and nothing changes.
        if (state.anchor == state.caret && state.caret < size)
            state.anchor = state.caret + (state.text.compare(caret, 2, u"\r\n") == 0 ? 2 : 1);
        if (ReplaceSelection(state, u""))
            Changed(window, state);
        return;
    default:
        return;
    }
    state.caret = caret;
    if (!shift)
        state.anchor = caret;
    MovedCaret(window, state);
}

void SetSelection(EditState& state, WPARAM start, LPARAM end)
{
    size_t const size = state.text.size();
    // A start of -1 drops the selection where the caret is. Start 0 with end -1 selects all, with
    // the caret at the end.
    if (intptr_t(start) == -1) {
        state.anchor = state.caret;
        return;
    }
    state.anchor = std::min(size_t(start), size);
    state.caret = end < 0 ? size : std::min(size_t(end), size);
}

void Pen(HWND window, EditState& state, LPARAM point, bool extend)
{
    // Hits against the current scroll position; only then does MovedCaret scroll, and the next
    // move is measured against the new view.
    Layout const layout = Measured(window, state);
    state.caret = HitPosition(window, layout, state, GET_X_LPARAM(point), GET_Y_LPARAM(point));
    if (!extend)
        state.anchor = state.caret;
    MovedCaret(window, state);
}

}  // namespace

namespace wce {

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState* state = EditOf(window);
    switch (message) {
    case WM_CREATE: {
        EditState* made = AttachState<EditState>(window);
        auto create = reinterpret_cast<CREATESTRUCT const*>(lParam);
        made->text = Text(create->lpszName);
        if ((create->style & ES_PASSWORD) && !(create->style & ES_MULTILINE))
            made->password = u'*';
        if ((create->style & ES_MULTILINE) && (create->style & WS_VSCROLL))
            made->bar = MakeOwnBar(window);
        // Looked up again, because making the bar creates a window and other code may run
        // meanwhile.
        if ((made = EditOf(window)) != nullptr) {
            SyncTitle(window, *made);
            ShowCaret(window, *made);
        }
        return 0;
    }
    case WM_VSCROLL: {
        if (state == nullptr || reinterpret_cast<HWND>(lParam) != state->bar)
            return 0;
        Layout const layout = Measured(window, *state);
        if (!ScrollStep(wParam, VisibleLines(layout), state->firstLine))
            return 0;
        // ShowCaret would pull the view back to the caret, which scrolling by the bar may leave
        // out of view. SettleLines brings back a first line moved past either end.
        SettleLines(window, *state, layout);
        RedrawNow(window);
        return 0;
    }
    case WM_PAINT:
        PaintEdit(window);
        return 0;
    case WM_SETTEXT:
        if (state == nullptr)
            return FALSE;
        state->text = Text(reinterpret_cast<WCHAR const*>(lParam));
        state->anchor = state->caret = 0;
        state->scrollX = state->firstLine = 0;
        state->modified = false;
        Changed(window, *state);
        return TRUE;
    case WM_GETTEXT:
        return state ? GetTextAnswer(state->text, wParam, lParam) : 0;
    case WM_GETTEXTLENGTH:
        return state ? LRESULT(state->text.size()) : 0;
    case WM_CHAR:
        if (state)
            TypeCharacter(window, *state, WCHAR(wParam));
        return 0;
    case WM_KEYDOWN:
        if (state)
            Key(window, *state, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        if (state == nullptr || !IsWindowEnabled(window))
            return 0;
        TakeFocus(window);
        // Taking the focus lets handlers of other windows run, so the state is looked up again
        // before use.
        if ((state = EditOf(window)) == nullptr)
            return 0;
        SetCapture(window);
        // Set after SetCapture, because a WM_CAPTURECHANGED that reaches this window clears it.
        state->tracking = true;
        Pen(window, *state, lParam, false);
        return 0;
    case WM_MOUSEMOVE:
        if (state && state->tracking)
            Pen(window, *state, lParam, true);
        return 0;
    case WM_LBUTTONUP:
        if (state && state->tracking) {
            state->tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Once the capture is gone, later moves must not extend the selection.
        if (state)
            state->tracking = false;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The caret and the selection are painted only with the focus, so both messages need a
        // redraw.
        RedrawNow(window);
        NotifyParent(window, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_SIZE:
        if (state)
            ShowCaret(window, *state);
        return 0;
    case EM_GETSEL: {
        if (state == nullptr)
            return 0;
        DWORD const start = DWORD(state->SelStart()), end = DWORD(state->SelEnd());
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = end;
        // The result has 16 bits for each end, so a position of 70000 comes back as 65535; the two
        // pointers receive the full values.
        return LRESULT(MAKELPARAM(int(std::min<DWORD>(start, 0xFFFF)), int(std::min<DWORD>(end, 0xFFFF))));
    }
    case EM_SETSEL:
        if (state) {
            SetSelection(*state, wParam, lParam);
            MovedCaret(window, *state);
        }
        return 0;
    case EM_SCROLLCARET:
        if (state)
            MovedCaret(window, *state);
        return 0;
    case EM_REPLACESEL:
        // Works on a read-only edit too: ES_READONLY stops only typing and the Delete key.
        if (state && ReplaceSelection(*state, Text(reinterpret_cast<WCHAR const*>(lParam))))
            Changed(window, *state);
        return 0;
    case EM_SETPASSWORDCHAR:
        if (state && !Multiline(window)) {
            state->password = WCHAR(wParam);
            SyncTitle(window, *state);
            MovedCaret(window, *state);
        }
        return 0;
    case EM_GETPASSWORDCHAR:
        return state ? LRESULT(state->password) : 0;
    case EM_LIMITTEXT:
        // 0 restores the default. Text already longer than the new limit is kept.
        if (state)
            state->limit = wParam ? size_t(wParam) : kDefaultLimit;
        return 0;
    case EM_SETREADONLY:
        SetWindowLongPtr(window, GWL_STYLE,
                         LONG_PTR(wParam ? StyleOf(window) | ES_READONLY : StyleOf(window) & ~ES_READONLY));
        RedrawNow(window);
        return TRUE;
    case EM_GETMODIFY:
        return state && state->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        if (state)
            state->modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT: {
        if (state == nullptr)
            return 0;
        // Counts lines as wrapped at the present width; a one-line edit gives 1.
        return LRESULT(Measured(window, *state).lines.size());
    }
    case WM_GETDLGCODE:
        return 0x1 | 0x8 | 0x80 | (Multiline(window) ? 0x4 : 0);  // arrows, selection, characters (all keys)
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace wce
