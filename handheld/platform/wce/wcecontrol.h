#ifndef WCECONTROL_H
#define WCECONTROL_H

// The shared base of the native control classes (internal to the layer).
//
// How a native class plugs in:
// 1. Its window procedure lives in a file of its own (wcefoo.cpp) and is
//    declared below; a line of kSystemClasses in wcecontrol.cpp registers it
//    under its class name when the device starts.
// 2. Its per-window state derives from ControlState: made at WM_CREATE with
//    AttachState<T>, found with StateOf<T>. A call that sends a message out
//    (NotifyParent, SetFocus, a redraw) may destroy the control: find the
//    state again afterwards, never keep the pointer across it.
// 3. Messages it does not handle go to ControlDefault: WM_SETFONT and
//    WM_GETFONT, a redraw on WM_ENABLE, WM_SETFOCUS, WM_KILLFOCUS and
//    WM_SETTEXT, WM_ERASEBKGND answered 1 (the painting fills), the rest to
//    DefWindowProc.
// 4. It paints through ControlPaint (the control's font selected, the system
//    colours at hand), and draws a change at once with RedrawNow.
// 5. A focusable control takes the focus on pen-down (TakeFocus) and holds
//    the pen until it is lifted (SetCapture, released on pen-up).

#include <string>

#include "wceinternal.h"
#include "wcecontrols.h"
#include "wcedialog.h"

namespace wce {

struct ControlState : WindowExtra {
    HFONT font = nullptr;  // WM_SETFONT's; null: the system font
};

template <class T>
T* AttachState(HWND window)
{
    Window* w = FindWindowOf(window);
    if (w == nullptr)
        return nullptr;
    auto state = std::make_unique<T>();
    T* raw = state.get();
    w->extra = std::move(state);
    return raw;
}

template <class T>
T* StateOf(HWND window)
{
    Window* w = FindWindowOf(window);
    return w ? dynamic_cast<T*>(w->extra.get()) : nullptr;
}

LRESULT ControlDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND (the id below code) to the parent, lParam the control.
void NotifyParent(HWND control, WORD code);
// A control's own vertical scroll bar (WS_VSCROLL): a child SCROLLBAR, id 0,
// hidden until placed. PlaceOwnBar puts it at the right edge inside inset
// pixels, sets rows 0 .. count - 1 with the page and position, and shows it
// only while count exceeds the page.
HWND MakeOwnBar(HWND control);
void PlaceOwnBar(HWND control, HWND bar, int inset, int count, int page, int position);
// A scroll bar's report (WM_VSCROLL's wParam) applied to a position that
// moves by lines and pages: false for a report that moves nothing.
bool ScrollStep(WPARAM report, int page, int& position);
// Invalidates the control and paints it now when it is shown.
void RedrawNow(HWND control);
// Focus on a tap: no change when the control has it already.
void TakeFocus(HWND control);
// The control's style word and whether it is enabled (false when dead).
DWORD StyleOf(HWND control);
// The font a control draws with.
HFONT ControlFont(HWND control);
// The pixel height of a text line in the control's font.
int LineHeight(HWND control);
// Text widths in a DC: the width of each prefix of text (widths[i] = width of
// the first i + 1 units).
std::vector<int> PrefixWidths(HDC dc, std::u16string const& text);

// Lines of text within width pixels: broken at line ends ("\r\n" or "\n",
// not part of any line) and after the last space that fits (the space
// staying on its line); a word wider than the width is cut where it must.
struct TextLine {
    size_t start;
    size_t length;
};
std::vector<TextLine> WrapText(HDC dc, std::u16string const& text, int width);

// BeginPaint with the control's font selected; dc is null when there is
// nothing to paint (the control died).
class ControlPaint {
public:
    explicit ControlPaint(HWND control);
    ~ControlPaint();
    ControlPaint(ControlPaint const&) = delete;
    ControlPaint& operator=(ControlPaint const&) = delete;

    HDC dc = nullptr;
    RECT client{0, 0, 0, 0};
    void Fill(RECT const& rect, int colourIndex);
    // Text with its cell's top-left at (x, y), transparent, clipped to clip.
    void Text(int x, int y, std::u16string const& text, COLORREF colour, RECT const& clip);
    void Frame(RECT const& rect, int colourIndex);

private:
    HWND m_control;
    PAINTSTRUCT m_paint{};
    HGDIOBJ m_oldFont = nullptr;
};

// The arrow button at the right end of a combo box or date picker, a
// vertical scroll bar wide (wcecombobox.cpp); answers its rectangle.
RECT DrawDropButton(ControlPaint& paint);

// Dialog units to pixels: 4 units across are 6 pixels, 8 down are 12
// (doubled on the 480 × 640 screens).
int DialogUnitsX(int units);
int DialogUnitsY(int units);

// The native classes' procedures.
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DatePickerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MonthCalendarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The shell's windows (wcemenubar.cpp, wceshell.cpp).
LRESULT CALLBACK MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK BarButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MenuPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MessageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The number of pointer-sized words a dialog keeps (DWLP_MSGRESULT,
// DWLP_DLGPROC, DWLP_USER).
constexpr int kDialogWords = 3;

}  // namespace wce

#endif
