// The native class "STATIC": text (left, centred or right, wrapped at
// words), bitmaps (the caller's) and icons (a resource the static loads from
// its text "#id" and frees).

#include "wcecontrol.h"

namespace {

// Attached to the window in WM_CREATE. The two handles differ in ownership: the destructor frees
// the icon, while the bitmap has to be kept alive by the caller for as long as it is shown.
struct StaticState : wce::ControlState {
    HBITMAP image = nullptr;  // the caller's; never deleted here
    HICON icon = nullptr;     // SS_ICON's own
    ~StaticState() override
    {
        if (icon)
            DestroyIcon(icon);
    }
};

// The icon of a text "#id", or null.
HICON LoadIconOf(std::u16string const& text)
{
    // At least one digit has to follow the "#", so "#" alone gives no icon.
    if (text.size() < 2 || text[0] != u'#')
        return nullptr;
    int id = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        // The limit is tested before each further digit, so id cannot overflow: at most 65535 is
        // multiplied by ten. "#65536" gets through the loop and is turned away by the check after
        // it, because a resource id has 16 bits.
        if (text[i] < u'0' || text[i] > u'9' || id > 0xFFFF)
            return nullptr;
        id = id * 10 + (text[i] - u'0');
    }
    return id <= 0xFFFF ? LoadIcon(nullptr, MAKEINTRESOURCE(id)) : nullptr;
}

void PaintStatic(HWND window)
{
    StaticState* state = wce::StateOf<StaticState>(window);
    wce::Window* w = wce::FindWindowOf(window);
    if (state == nullptr || w == nullptr)
        return;
    // The drawing below works on these copies and not through state or w.
    HBITMAP const image = state->image;
    HICON const icon = state->icon;
    std::u16string const text = w->title;
    DWORD const style = wce::StyleOf(window);
    wce::ControlPaint paint(window);
    if (paint.dc == nullptr)
        return;
    RECT const& c = paint.client;
    paint.Fill(c, COLOR_STATIC);
    if ((style & SS_TYPEMASK) == SS_ICON) {
        if (icon)
            DrawIcon(paint.dc, 0, 0, icon);
        return;
    }
    if ((style & SS_TYPEMASK) == SS_BITMAP) {
        BITMAP info{};
        if (image && GetObject(image, sizeof info, &info)) {
            HDC memory = CreateCompatibleDC(paint.dc);
            HGDIOBJ old = SelectObject(memory, image);
            BitBlt(paint.dc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
            // The caller's bitmap has to leave the memory context before that is deleted, since
            // GDI lets a bitmap be selected into only one context at a time.
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        return;
    }
    COLORREF const ink = GetSysColor(IsWindowEnabled(window) ? COLOR_STATICTEXT : COLOR_GRAYTEXT);
    int const height = wce::LineHeight(window);
    int y = 0;
    for (wce::TextLine const& line : wce::WrapText(paint.dc, text, c.right - c.left)) {
        std::u16string part = text.substr(line.start, line.length);
        // Trailing spaces would count in the measured width and push centred or right-aligned
        // lines to the left.
        while (!part.empty() && part.back() == u' ')
            part.pop_back();
        SIZE extent{};
        GetTextExtentPoint32(paint.dc, part.c_str(), int(part.size()), &extent);
        int x = 0;
        // In a client area 100 wide, a line of 40 starts at 30 when centred and at 60 when
        // right-aligned.
        if ((style & SS_TYPEMASK) == SS_CENTER)
            x = (c.right - c.left - extent.cx) / 2;
        else if ((style & SS_TYPEMASK) == SS_RIGHT)
            x = c.right - c.left - extent.cx;
        paint.Text(x, y, part, ink, c);
        y += height;
        // A line that begins inside the client area is still drawn even if its foot is cut off:
        // with height 12 and bottom 30, lines start at 0, 12 and 24, then the loop ends.
        if (y >= c.bottom)
            break;
    }
}

}  // namespace

namespace wce {

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_CREATE has attached the state, so the image messages below check it first.
    StaticState* state = StateOf<StaticState>(window);
    switch (message) {
    case WM_CREATE: {
        StaticState* made = AttachState<StaticState>(window);
        auto create = reinterpret_cast<CREATESTRUCT const*>(lParam);
        if (made && (create->style & SS_TYPEMASK) == SS_ICON)
            made->icon = LoadIconOf(Text(create->lpszName));
        return 0;
    }
    case WM_PAINT:
        PaintStatic(window);
        return 0;
    case WM_LBUTTONUP:
        if (StyleOf(window) & SS_NOTIFY)
            NotifyParent(window, STN_CLICKED);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
        return 0;
    case STM_SETIMAGE: {
        if (state == nullptr || wParam != IMAGE_BITMAP)
            return 0;
        // The old bitmap is handed back rather than deleted, so the caller can free it; a null
        // lParam clears the image.
        HBITMAP const previous = state->image;
        state->image = reinterpret_cast<HBITMAP>(lParam);
        RedrawNow(window);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
        return state && wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(state->image) : 0;
    case WM_GETDLGCODE:
        return 0x100;  // a static: never a stop for keys
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace wce
