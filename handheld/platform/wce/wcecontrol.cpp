// The native control classes' shared base: the class table, notifications,
// redraws, focus, fonts and painting.

#include "wcecontrol.h"

namespace wce {

namespace {

// One row of the class table: what RegisterSystemClasses needs to build a WNDCLASS.
struct SystemClass {
    WCHAR const* name;
    WNDPROC proc;
    int background;  // system colour index of the class brush; -1 none
    int words;       // pointer-sized extra window words
};

// Every native class of the layer; a new class adds its line here.
SystemClass const kSystemClasses[] = {
    {u"Dialog", DialogClassProc, COLOR_STATIC, kDialogWords},
    {u"BUTTON", ButtonProc, -1, 0},
    {u"STATIC", StaticProc, -1, 0},
    {u"EDIT", EditProc, -1, 0},
    {u"LISTBOX", ListBoxProc, -1, 0},
    {u"SCROLLBAR", ScrollBarProc, -1, 0},
    {u"COMBOBOX", ComboBoxProc, -1, 0},
    {u"ComboLBox", ComboListProc, -1, 0},
    {u"msctls_updown32", UpDownProc, -1, 0},
    {u"MenuBar", MenuBarProc, -1, 0},
    {u"NavBar", MenuBarProc, -1, 0},
    {u"BarButton", BarButtonProc, -1, 0},
    {u"MenuPopup", MenuPopupProc, -1, 0},
    {u"MessageBox", MessageBoxProc, -1, 0},
};

}  // namespace

// Must run before the first window of these classes is created, since CreateWindowEx finds a class
// by its registered name.
void RegisterSystemClasses()
{
    for (SystemClass const& c : kSystemClasses) {
        WNDCLASS wc{};
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.words * int(sizeof(LONG_PTR));
        wc.hbrBackground = c.background >= 0 ? GetSysColorBrush(c.background) : nullptr;
        wc.lpszClassName = c.name;
        RegisterClass(&wc);
    }
}

// Where the combo box and its list send messages they do not handle themselves. It keeps the font
// in the shared ControlState and repaints when the enabled state, focus or text changes.
LRESULT ControlDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        if (ControlState* state = StateOf<ControlState>(window)) {
            // Just the handle is kept; the font still belongs to the sender, and ControlFont
            // checks it before each use.
            state->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(uintptr_t(lParam)))
                RedrawNow(window);
        }
        return 0;
    case WM_GETFONT: {
        ControlState* state = StateOf<ControlState>(window);
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is erased, so nothing is drawn before WM_PAINT and the control
        // does not flicker. Painting code must therefore fill its whole client area.
        return 1;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        RedrawNow(window);
        return 0;
    case WM_SETTEXT: {
        // The text is stored first, so the redraw shows the new one.
        LRESULT const result = DefWindowProc(window, message, wParam, lParam);
        RedrawNow(window);
        return result;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Sends WM_COMMAND with the id in the low word and the code in the high word. The call returns
// after the parent has handled it, and the parent may have destroyed the control by then, so
// callers must fetch their state again. Without a parent nothing is sent.
void NotifyParent(HWND control, WORD code)
{
    Window* w = FindWindowOf(control);
    if (w == nullptr || w->parent == nullptr)
        return;
    SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

// The bar starts empty and hidden, without WS_VISIBLE; PlaceOwnBar gives it a size and shows it.
// As a child window it is destroyed with its control.
HWND MakeOwnBar(HWND control)
{
    return CreateWindowEx(0, u"SCROLLBAR", u"", WS_CHILD | SBS_VERT, 0, 0, 0, 0, control, nullptr, nullptr,
                          nullptr);
}

// Puts the bar along the right edge, inside a frame of inset pixels, and shows it when there are
// more lines than fit. With count 10 and page 3 the range is 0 to 9, and the page size limits the
// position to 9 - 3 + 1 = 7.
void PlaceOwnBar(HWND control, HWND bar, int inset, int count, int page, int position)
{
    RECT client;
    if (bar == nullptr || !IsWindow(bar) || !GetClientRect(control, &client))
        return;
    int const width = GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(bar, client.right - inset - width, inset, width, client.bottom - 2 * inset, FALSE);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), UINT(std::max(page, 0)),
                    position, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    // Shown without activation, so the control keeps the focus.
    ShowWindow(bar, count > page ? SW_SHOWNA : SW_HIDE);
}

// Applies a scroll bar report to position and answers whether it was one that moves. The result
// can lie below 0 or past the end, so the caller has to limit it.
bool ScrollStep(WPARAM report, int page, int& position)
{
    switch (LOWORD(report)) {
    case SB_LINEUP:
        --position;
        return true;
    case SB_LINEDOWN:
        ++position;
        return true;
    case SB_PAGEUP:
        position -= page;
        return true;
    case SB_PAGEDOWN:
        position += page;
        return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The report carries the position in 16 bits, so this path cannot express more than 65535.
        position = HIWORD(report);
        return true;
    default:
        return false;
    }
}

// Paints before it returns, so the state to be shown must be complete before the call. If the
// window cannot be invalidated, nothing is painted.
void RedrawNow(HWND control)
{
    if (InvalidateRect(control, nullptr, FALSE))
        UpdateWindow(control);
}

void TakeFocus(HWND control)
{
    // Setting the focus sends messages, the loser's WM_KILLFOCUS among them; the test avoids them
    // when nothing changes.
    if (GetFocus() != control)
        SetFocus(control);
}

DWORD StyleOf(HWND control)
{
    return DWORD(GetWindowLongPtr(control, GWL_STYLE));
}

HFONT ControlFont(HWND control)
{
    ControlState* state = StateOf<ControlState>(control);
    // The owner may have deleted the font since WM_SETFONT. The stock system font then stands in,
    // and that one never needs deleting.
    if (state && state->font && FindGdiObject(state->font, GdiObject::Kind::Font))
        return state->font;
    return reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Measures the control's font on a screen DC, so it also works outside painting. The old font goes
// back before the DC is released.
int LineHeight(HWND control)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont(control));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Never 0, because callers divide by it to turn heights into rows.
    return std::max<int>(metrics.tmHeight, 1);
}

// Element i is the width of the first i + 1 characters: three characters of 6 pixels give 6, 12,
// 18.
std::vector<int> PrefixWidths(HDC dc, std::u16string const& text)
{
    std::vector<int> widths(text.size(), 0);
    if (!text.empty()) {
        SIZE size{};
        GetTextExtentExPoint(dc, text.data(), int(text.size()), 0, nullptr, widths.data(), &size);
    }
    return widths;
}

// Splits text at line feeds and then at spaces, and returns the start and length of each line
// within the original string. An empty text gives one empty line, and a line feed at the end adds
// another.
std::vector<TextLine> WrapText(HDC dc, std::u16string const& text, int width)
{
    std::vector<TextLine> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(u'\n', start);
        size_t const paragraphEnd = end == std::u16string::npos ? text.size() : end;
        size_t contentEnd = paragraphEnd;
        // The carriage return of a CR LF pair belongs to no line.
        if (contentEnd > start && text[contentEnd - 1] == u'\r')
            --contentEnd;
        // One paragraph, wrapped.
        size_t lineStart = start;
        // The body runs at least once, so an empty paragraph still yields a line.
        do {
            std::u16string const rest = text.substr(lineStart, contentEnd - lineStart);
            std::vector<int> const widths = PrefixWidths(dc, rest);
            size_t fit = 0;
            while (fit < rest.size() && widths[fit] <= width)
                ++fit;
            size_t take = rest.size();
            if (fit < rest.size()) {
                // The search includes position fit, so a space that itself no longer fits can end
                // the line. With characters of 6 pixels and a width of 12, "ab cd" has fit 2,
                // finds the space at 2 and takes "ab ", leaving "cd".
                size_t const space = rest.find_last_of(u' ', fit);
                // Without a usable space the word is cut where the width ends. At least one
                // character is taken, or a width narrower than a character would loop for ever.
                take = space != std::u16string::npos && space > 0 ? space + 1 : std::max<size_t>(fit, 1);
            }
            lines.push_back(TextLine{lineStart, take});
            lineStart += take;
        } while (lineStart < contentEnd);
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Opens the painting of a WM_PAINT and selects the control's font; the destructor undoes both.
// When dc is null the caller must not draw, and the destructor does nothing.
ControlPaint::ControlPaint(HWND control) : m_control(control)
{
    dc = BeginPaint(control, &m_paint);
    if (dc == nullptr)
        return;
    GetClientRect(control, &client);
    m_oldFont = SelectObject(dc, ControlFont(control));
    // Text then leaves the fill beneath it visible, such as a highlighted row.
    SetBkMode(dc, TRANSPARENT);
}

ControlPaint::~ControlPaint()
{
    if (dc == nullptr)
        return;
    // The control's font must be out of the DC before EndPaint gives the DC back.
    SelectObject(dc, m_oldFont);
    EndPaint(m_control, &m_paint);
}

void ControlPaint::Fill(RECT const& rect, int colourIndex)
{
    // System colour brushes belong to the system and are not deleted here.
    FillRect(dc, &rect, GetSysColorBrush(colourIndex));
}

void ControlPaint::Text(int x, int y, std::u16string const& text, COLORREF colour, RECT const& clip)
{
    if (text.empty())
        return;
    SetTextColor(dc, colour);
    ExtTextOut(dc, x, y, ETO_CLIPPED, &clip, text.data(), UINT(text.size()), nullptr);
}

// Draws four one-pixel strips inside the rectangle, whose right and bottom are exclusive: for a
// width of 10 the right edge is column 9.
void ControlPaint::Frame(RECT const& rect, int colourIndex)
{
    HBRUSH brush = GetSysColorBrush(colourIndex);
    RECT edges[4] = {{rect.left, rect.top, rect.right, rect.top + 1},
                     {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                     {rect.left, rect.top, rect.left + 1, rect.bottom},
                     {rect.right - 1, rect.top, rect.right, rect.bottom}};
    for (RECT const& e : edges)
        FillRect(dc, &e, brush);
}

namespace {

// The device's dialog base units (pixels per 4 units across, 8 down): those
// of its own system font, which the templates were laid out for, not of the
// wider face that draws the text here; doubled on the 480 × 640 screens.
int Scale()
{
    return GetSystemMetrics(SM_CXSCREEN) >= 480 ? 2 : 1;
}

}  // namespace

int DialogUnitsX(int units)
{
    // Multiplies before dividing, so rounding happens once: 7 units give 42 / 4 = 10 pixels, and
    // 84 / 4 = 21 when doubled, not 20. The 64-bit product cannot overflow.
    return int(int64_t(units) * 6 * Scale() / 4);
}

int DialogUnitsY(int units)
{
    // The same for heights: 7 units give 84 / 8 = 10 pixels, or 21 when doubled.
    return int(int64_t(units) * 12 * Scale() / 8);
}

}  // namespace wce
