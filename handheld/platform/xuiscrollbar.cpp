// Scroll bars of the scrolling controls.

#include "xuiscrollbar.h"

#include "wcecontrols.h"
#include "xuiscrollingcontrol.h"
#include "xuiview.h"

WNDPROC XUIScrollBar::s_nativeProc = nullptr;

XUIScrollBar::XUIScrollBar(XUIScrollingControl* owner, int32_t id)
    : XUIWindow(owner, id, kNoFocus | kViewHidden), m_owner(owner)
{
    Subclass(s_nativeProc, Proc);
    if (XUIView* top = TopLevel())
        top->ScrollBars().Append(XUIVectorItem(this));
    ShowNeeded(false);
}

// The owner is not a view, so the base destructor leaves no list: the
// top-level window's list is left here.
XUIScrollBar::~XUIScrollBar()
{
    if (XUIView* top = TopLevel())
        top->ScrollBars().Remove(XUIVectorItem(this));
}

void XUIScrollBar::SetRange(int32_t position, int32_t count, int32_t page)
{
    if (!IsLive())
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = count > 0 ? count - 1 : 0;
    info.nPage = UINT(page > 0 ? page : 0);
    info.nPos = position;
    SetScrollInfo(m_window, SB_CTL, &info, TRUE);
}

void XUIScrollBar::ShowNeeded(bool needed)
{
    SetFlags(kViewHidden, !needed);
    Show(needed);
    // The bar lies over its owner's window, which spans the whole bounds.
    if (needed && IsLive())
        SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK XUIScrollBar::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_VSCROLL || message == WM_HSCROLL) && reinterpret_cast<HWND>(lParam) == window) {
        auto* bar = dynamic_cast<XUIScrollBar*>(FromHandle(window));
        if (bar != nullptr && bar->m_owner != nullptr)
            return bar->m_owner->OnScroll(bar, LOWORD(wParam), HIWORD(wParam)) ? 1 : 0;
    }
    return SubclassProc(s_nativeProc, window, message, wParam, lParam);
}
