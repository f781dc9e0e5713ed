// The native class "BUTTON": push buttons, check boxes, radio buttons and
// owner-drawn buttons.

#include "wcecontrol.h"

namespace {

// Implements a button as a window procedure over a small state kept for each window. ButtonProc
// attaches that state in WM_CREATE and looks it up by handle on each message. Pen and Space input
// first only change how the button is drawn; the release calls Click, which updates the check of
// automatic types and then notifies the parent. Painting works from the state and the style bits,
// and leaves owner-drawn buttons to the parent. Changes to the check go through SetCheck, so the
// picture follows the state.
struct ButtonState : wce::ControlState {
    WPARAM check = BST_UNCHECKED;
    bool pressed = false;   // drawn pushed in
    bool tracking = false;  // the pen went down on it and is still down
};

DWORD TypeOf(HWND window)
{
    return wce::StyleOf(window) & BS_TYPEMASK;
}

bool Checkable(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsRadio(DWORD type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The automatic radio buttons of the window's group: its siblings from the
// last one with WS_GROUP up to the next one with WS_GROUP.
std::vector<HWND> RadioGroup(HWND window)
{
    std::vector<HWND> group;
    wce::Window* w = wce::FindWindowOf(window);
    wce::Window* parent = w && w->parent ? wce::FindWindowOf(w->parent) : nullptr;
    // A button without a parent has no siblings, so it forms a group of its own.
    if (parent == nullptr)
        return {window};
    std::vector<HWND> const& siblings = parent->children;
    auto self = std::find(siblings.begin(), siblings.end(), window);
    auto start = self;
    // The walk back stops at the nearest WS_GROUP, which may be the window itself. With siblings A
    // (WS_GROUP), B, C, D (WS_GROUP) and the window C, it starts at A and the loop below ends
    // before D, giving A, B and C.
    while (start != siblings.begin() && !(wce::StyleOf(*start) & WS_GROUP))
        --start;
    for (auto it = start; it != siblings.end(); ++it) {
        if (it != start && (wce::StyleOf(*it) & WS_GROUP))
            break;
        wce::Window* s = wce::FindWindowOf(*it);
        // Other controls in the range are passed over without ending the group, and so are
        // BS_RADIOBUTTON buttons, whose check is left to the program.
        if (s && wce::EqualsNoCase(s->windowClass->name, u"BUTTON") && TypeOf(*it) == BS_AUTORADIOBUTTON)
            group.push_back(*it);
    }
    return group;
}

// Sets the check and repaints, without telling the parent. An unchanged check returns early, so
// clicking the selected radio button again does not redraw it.
void SetCheck(HWND window, WPARAM check)
{
    ButtonState* state = wce::StateOf<ButtonState>(window);
    if (state == nullptr || state->check == check)
        return;
    state->check = check;
    wce::RedrawNow(window);
}

// A click: automatic buttons change their check, then BN_CLICKED.
void Click(HWND window)
{
    DWORD const type = TypeOf(window);
    if (type == BS_AUTOCHECKBOX) {
        if (ButtonState* state = wce::StateOf<ButtonState>(window))
            SetCheck(window, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (type == BS_AUTORADIOBUTTON) {
        // The others are cleared before this one is set, so two buttons of the group are not
        // checked at once.
        for (HWND other : RadioGroup(window))
            if (other != window)
                SetCheck(other, BST_UNCHECKED);
        SetCheck(window, BST_CHECKED);
    }
    // Sent last, so a parent that asks for BM_GETCHECK in its handler gets the new check.
    wce::NotifyParent(window, BN_CLICKED);
}

// Lets the parent draw the button. The item lives on the stack and is passed by address, so the
// message has to be sent, not posted: it is valid only until SendMessage returns.
void PaintOwnerDrawn(HWND window, ButtonState const& state, wce::ControlPaint& paint)
{
    wce::Window* w = wce::FindWindowOf(window);
    if (w == nullptr || w->parent == nullptr)
        return;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = UINT(w->id);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (state.pressed ? ODS_SELECTED : 0) | (GetFocus() == window ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    item.hwndItem = window;
    item.hDC = paint.dc;
    item.rcItem = paint.client;
    SendMessage(w->parent, WM_DRAWITEM, WPARAM(w->id), reinterpret_cast<LPARAM>(&item));
}

void PaintButton(HWND window)
{
    ButtonState* found = wce::StateOf<ButtonState>(window);
    if (found == nullptr)
        return;
    // Painting works on a copy, so it does not depend on the attached state once other code, such
    // as the parent's draw handler, runs.
    ButtonState const state = *found;
    wce::ControlPaint paint(window);
    if (paint.dc == nullptr)
        return;
    DWORD const type = TypeOf(window);
    if (type == BS_OWNERDRAW) {
        PaintOwnerDrawn(window, state, paint);
        return;
    }
    std::u16string text;
    if (wce::Window* w = wce::FindWindowOf(window))
        text = w->title;
    bool const enabled = IsWindowEnabled(window);
    COLORREF const ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    SIZE extent{};
    GetTextExtentPoint32(paint.dc, text.c_str(), int(text.size()), &extent);
    RECT const& c = paint.client;
    // Centres the text vertically: a client height of 24 and a text height of 14 give a top of 5.
    int const textTop = (c.bottom - c.top - extent.cy) / 2;

    if (!Checkable(type)) {
        paint.Fill(c, COLOR_BTNFACE);
        RECT edge = c;
        if (type == BS_DEFPUSHBUTTON) {
            paint.Frame(edge, COLOR_WINDOWFRAME);
            InflateRect(&edge, -1, -1);
        }
        DrawEdge(paint.dc, &edge, state.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        // A pressed button moves its text one pixel right and down: with a width of 80 and a text
        // 30 wide, x goes from 25 to 26.
        int const shift = state.pressed ? 1 : 0;
        paint.Text((c.right - c.left - extent.cx) / 2 + shift, textTop + shift, text, ink, edge);
        return;
    }
    // Check boxes and radio buttons: a box at the left, the text beside it.
    paint.Fill(c, COLOR_STATIC);
    // Screens at least 480 wide draw the box and its mark at double size. The side is 13 or 26,
    // but no more than the client height, so a control 20 high on such a screen gets a box of 20.
    int const unit = GetSystemMetrics(SM_CXSCREEN) >= 480 ? 2 : 1;
    int const side = std::min<int>(13 * unit, c.bottom - c.top);
    RECT box{c.left, (c.bottom - c.top - side) / 2, c.left + side, (c.bottom - c.top - side) / 2 + side};
    paint.Fill(box, state.pressed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
    paint.Frame(box, COLOR_WINDOWFRAME);
    if (state.check != BST_UNCHECKED) {
        RECT mark = box;
        // The inset leaves a mark of 7 by 7 in a box of 13 at unit 1.
        InflateRect(&mark, -3 * unit, -3 * unit);
        if (IsRadio(type)) {
            paint.Fill(mark, enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        } else {
            HPEN pen = CreatePen(PS_SOLID, 2 * unit, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            HGDIOBJ old = SelectObject(paint.dc, pen);
            POINT tick[3] = {{mark.left, (mark.top + mark.bottom) / 2},
                             {(mark.left + mark.right) / 2 - unit, mark.bottom - unit},
                             {mark.right, mark.top}};
            Polyline(paint.dc, tick, 3);
            // The old pen goes back first, because a pen still selected into a device context must
            // not be deleted.
            SelectObject(paint.dc, old);
            DeleteObject(pen);
        }
    }
    paint.Text(box.right + 4 * unit, textTop, text, ink, c);
}

// Tells the dialog code what kind of button this is. A default push button gives 0x2010, a radio
// button 0x2040, a check box 0x2000 and the remaining types, owner-drawn ones included, 0x2020.
LRESULT DialogCode(DWORD type)
{
    constexpr LRESULT kButton = 0x2000, kDefault = 0x10, kPlain = 0x20, kRadio = 0x40;
    if (type == BS_DEFPUSHBUTTON)
        return kButton | kDefault;
    if (IsRadio(type))
        return kButton | kRadio;
    return kButton | (Checkable(type) ? 0 : kPlain);
}

}  // namespace

namespace wce {

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_CREATE has attached the state, so the cases below test it before use.
    ButtonState* state = StateOf<ButtonState>(window);
    switch (message) {
    case WM_CREATE:
        AttachState<ButtonState>(window);
        return 0;
    case WM_PAINT:
        PaintButton(window);
        return 0;
    case WM_LBUTTONDOWN:
        if (state == nullptr || !IsWindowEnabled(window))
            return 0;
        TakeFocus(window);
        // Moving the focus sends messages whose handlers may destroy this window, so the state is
        // looked up again instead of reusing the old pointer.
        if ((state = StateOf<ButtonState>(window)) == nullptr)
            return 0;
        SetCapture(window);
        state->tracking = true;
        state->pressed = true;
        RedrawNow(window);
        return 0;
    case WM_MOUSEMOVE:
        if (state && state->tracking) {
            RECT client;
            GetClientRect(window, &client);
            // The capture also brings moves from outside the client area. The button pops up when
            // the pen leaves and goes down again when it returns, redrawing only at the crossing.
            bool const inside = PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (inside != state->pressed) {
                state->pressed = inside;
                RedrawNow(window);
            }
        }
        return 0;
    case WM_LBUTTONUP: {
        if (state == nullptr || !state->tracking)
            return 0;
        RECT client;
        GetClientRect(window, &client);
        bool const click = PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise find the press
        // still tracked and handle it as cancelled.
        state->tracking = false;
        state->pressed = false;
        ReleaseCapture();
        RedrawNow(window);
        // The redraw can run the parent's draw handler, so the window may be gone by now.
        if (click && IsWindow(window))
            Click(window);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture in the middle of a press cancels it without a click.
        if (state && state->tracking) {
            state->tracking = false;
            state->pressed = false;
            RedrawNow(window);
        }
        return 0;
    case WM_KEYDOWN:
        // A held key repeats WM_KEYDOWN; the repeats find the button already pressed and do
        // nothing.
        if (state && wParam == WPARAM(VK_SPACE) && !state->pressed) {
            state->pressed = true;
            RedrawNow(window);
        }
        return 0;
    case WM_KEYUP:
        // While the pen holds the button, releasing Space does not click; the pen's own release
        // decides.
        if (state && wParam == WPARAM(VK_SPACE) && state->pressed && !state->tracking) {
            state->pressed = false;
            RedrawNow(window);
            if (IsWindow(window))
                Click(window);
        }
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(window))
            Click(window);
        return 0;
    case BM_GETCHECK:
        return state && Checkable(TypeOf(window)) ? LRESULT(state->check) : 0;
    case BM_SETCHECK:
        // Any nonzero value checks the button. The other radio buttons of the group keep their
        // check and the parent is not notified, unlike on a click.
        if (Checkable(TypeOf(window)))
            SetCheck(window, wParam ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case BM_GETSTATE:
        if (state == nullptr)
            return 0;
        // Combines the check with the flags: with the usual Win32 values, a checked box that is
        // pressed and has the focus gives 1 | 4 | 8 = 13.
        return LRESULT(Checkable(TypeOf(window)) ? state->check : 0) | (state->pressed ? BST_PUSHED : 0) |
               (GetFocus() == window ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (state && state->pressed != (wParam != 0)) {
            state->pressed = wParam != 0;
            RedrawNow(window);
        }
        return 0;
    case BM_SETSTYLE:
        // Replaces only the type bits, so window styles such as WS_VISIBLE and WS_GROUP survive.
        SetWindowLongPtr(window, GWL_STYLE, LONG_PTR((StyleOf(window) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam)
            RedrawNow(window);
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(TypeOf(window));
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace wce
