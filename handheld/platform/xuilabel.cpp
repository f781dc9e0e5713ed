// Labels.

#include "xuilabel.h"

#include "xuimetrics.h"
#include "xuitext.h"

// Subclasses a native static control and adjusts the height it is given and the text it shows on
// the way to it. Option flags passed at construction select each adjustment; without them the
// calls pass to XUIWindow unchanged.
WNDPROC XUILabel::s_nativeProc = nullptr;

XUILabel::XUILabel(XUIWindow* parent, int32_t id, uint32_t flags) : XUIWindow(parent, id, flags | kNoFocus)
{
    Subclass(s_nativeProc, Proc);
}

void XUILabel::SetBounds(XUIRect const& bounds)
{
    XUIRect r = bounds;
    if (HasFlags(kExtraHeight))
        r.bottom += XUILabelExtraHeight;
    XUIWindow::SetBounds(r);
}

void XUILabel::SetText(char const* text)
{
    if (!IsLive())
        return;
    if (!HasFlags(kEllipsis)) {
        XUIWindow::SetText(text);
        return;
    }
    // The fitted text is read back from XUIWideBuffer, so nothing that rewrites that buffer may
    // come between these two calls.
    FitText(XUISafeStr(text), Bounds().Width(), true);
    SetWindowText(m_window, XUIWideBuffer());
    UpdateWindow(m_window);
}

void XUILabel::SetText(XString const& text)
{
    SetText(text.Get());
}

int32_t XUILabel::MaxTextWidth(XUILabel* const* labels, int32_t n)
{
    // Starting at 0 makes an empty array, or one of null entries, answer 0.
    int32_t widest = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (labels[i] == nullptr)
            continue;
        XString text;
        labels[i]->GetText(text);
        int32_t const width = labels[i]->TextWidth(text.Get(), -1);
        if (width > widest)
            widest = width;
    }
    return widest;
}

LRESULT CALLBACK XUILabel::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
}
