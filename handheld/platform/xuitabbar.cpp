// The tab bar: layout by modes, drawing, browsing and commit.

#include "xuitabbar.h"

#include <algorithm>

#include "wcekernel.h"
#include "xsystem.h"
#include "xuicolumn.h"
#include "xuiimage.h"
#include "xuimetrics.h"
#include "xuinotices.h"
#include "xuisyscolor.h"
#include "xuitext.h"
#include "xuiwindowclasses.h"

namespace {

XUIColumnField* NameField(XUIColumn* tab)
{
    return tab != nullptr ? tab->Fields().Field(0) : nullptr;
}

char const* NameOf(XUIColumn* tab)
{
    XUIColumnField* field = NameField(tab);
    return field != nullptr ? field->Name().Get() : "";
}

int32_t Border()
{
    return GetSystemMetrics(SM_CXBORDER);
}

}  // namespace

XUITabBar::XUITabBar(XUIWindow* parent, int32_t id, uint32_t flags) : XUICustomControl(parent, id, flags), m_tabs("")
{
}

XUITabBar::~XUITabBar()
{
    // Both pointers refer to columns of m_tabs, which is destroyed after this body has run.
    m_selected = m_origin = nullptr;
}

void XUITabBar::RegisterWindowClass(HINSTANCE instance)
{
    XUIRegisterWindowClass(XUIWindowClass::kTabBar, instance);
}

// --- Layout ---

int32_t XUITabBar::NaturalWidth(XUIColumn* tab, int32_t margin)
{
    int32_t width = margin + XUIImage::WidthOf(tab->HeaderImage());
    if (!tab->HasFlags(XUIColumn::kImage))
        width += TextWidth(NameOf(tab), -1);
    return width;
}

int32_t XUITabBar::ShortWidth(XUIColumn* tab, int32_t margin, int32_t chars)
{
    // A count of 0 gives the bare margin without measuring. The header image is not counted here,
    // unlike in NaturalWidth.
    return margin + (chars > 0 ? TextWidth(NameOf(tab), chars) : 0);
}

void XUITabBar::Shrink(int32_t width)
{
    XUIRect bounds = m_bounds;
    if (m_flags & kKeepRight)
        bounds.left = bounds.right - width;
    else
        bounds.right = bounds.left + width;
    // The base version is called on purpose: the bar's own SetBounds would mark the layout dirty
    // and enter Layout again from within Layout.
    if (bounds != m_bounds)
        XUIWindow::SetBounds(bounds);
}

void XUITabBar::Layout()
{
    if (!m_layoutDirty)
        return;
    // Cleared before the work starts, so that a nested call returns at once unless the bar has
    // been marked dirty again.
    m_layoutDirty = 0;
    int32_t const n = TabCount();
    m_mode = 0;
    if (n > 0) {
        int32_t const margin = (m_flags & kButtonStyle) ? XUITabInnerMarginWide : XUITabInnerMargin;
        int32_t const bar = m_bounds.Width();
        int32_t widest = 0;
        int32_t widestIndex = 0;
        int32_t sum = 0;
        bool const own = BeginMeasure();
        for (int32_t i = 0; i < n; ++i) {
            XUIColumn* tab = m_tabs.Column(i);
            int32_t const natural = NaturalWidth(tab, margin);
            // Provisional widths. Mode 1 reads the natural width back through PreferredHeaderWidth
            // when it hands out the spare pixels.
            tab->SetHeaderWidths(natural, natural);
            // Puts the whole name back, since an earlier pass in mode 2 or 3 may have left a
            // shortened title.
            if (NameField(tab) != nullptr)
                NameField(tab)->DisplayTitle() = NameOf(tab);
            if (natural > widest) {
                widest = natural;
                widestIndex = i;
            }
            sum += natural;
        }
        // With natural widths 30, 50 and 40, a bar of 160 holds 3 * 50 and gives mode 0, one of
        // 130 holds only the sum of 120 and gives mode 1, and one of 110 goes on to shortened
        // titles.
        if (bar >= n * widest || bar >= sum) {
            bool const equal = bar >= n * widest;
            m_mode = equal ? 0 : 1;
            int32_t const used = equal ? n * widest : sum;
            // In mode 0 the whole bar counts as spare and each tab starts from 0; in mode 1 only
            // what is left over the natural widths is spare.
            int32_t const spare = (m_flags & kShrink) ? 0 : (equal ? bar : bar - sum);
            for (int32_t i = 0; i < n; ++i) {
                XUIColumn* tab = m_tabs.Column(i);
                int32_t width = equal ? ((m_flags & kShrink) ? widest : 0) : tab->PreferredHeaderWidth();
                // The first tab takes the remainder so that the widths add up to the bar exactly:
                // 241 over three tabs gives 81, 80 and 80.
                width += spare / n + (i == 0 ? spare % n : 0);
                tab->SetHeaderWidths(width, width);
            }
            if (m_flags & kShrink)
                Shrink(used + Border());
        } else {
            // Shortened titles: first try the widest tab whole beside the
            // others cut to their own widths in characters.
            int32_t maxChars = 0;
            int32_t longest = 0;
            int32_t trial = widest;
            for (int32_t i = 0; i < n; ++i) {
                XUIColumn* tab = m_tabs.Column(i);
                int32_t const length = int32_t(NameField(tab) != nullptr ? NameField(tab)->Name().Length() : 0);
                // WidthChars may exceed the name, so it is capped at the name's length for the
                // trial, while maxChars keeps the uncapped value.
                int32_t const chars = tab->WidthChars() < length ? tab->WidthChars() : length;
                if (tab->WidthChars() > maxChars)
                    maxChars = tab->WidthChars();
                if (length > longest)
                    longest = length;
                if (i != widestIndex)
                    trial += ShortWidth(tab, margin, chars);
            }
            // With widest 70 and two others needing 15 each, trial is 100: a bar of 110 gives mode
            // 2, one of 90 gives mode 3. A lone tab never gets mode 2, as trial is then its own
            // width, which has already failed to fit; n - 1 below is therefore at least 1.
            m_mode = trial <= bar ? 2 : 3;
            // Mode 2 keeps the bar's width for the selected tab; with none
            // selected yet, every tab shares it until one is.
            bool const oneWhole = m_mode == 2 && m_selected != nullptr;
            int32_t const sharing = oneWhole ? n - 1 : n;
            int32_t const shared = oneWhole ? bar - widest : bar;
            // Tells whether k characters of every name fit when each sharing tab gets the width of
            // the widest one. The selected tab is measured too, even where it takes no share, so
            // the common length may be held down by its name.
            auto fits = [&](int32_t k) {
                int32_t widestShort = 0;
                for (int32_t i = 0; i < n; ++i) {
                    int32_t const w = ShortWidth(m_tabs.Column(i), margin, k);
                    if (w > widestShort)
                        widestShort = w;
                }
                return sharing * widestShort <= shared;
            };
            // The search only grows. If the starting length fits, characters are added one at a
            // time up to the longest name; if it does not, k falls straight to 0 and the shortened
            // titles are left empty.
            int32_t k = maxChars < longest ? maxChars : longest;
            if (!fits(k)) {
                k = 0;
            } else {
                while (k < longest && fits(k + 1))
                    ++k;
            }
            int32_t first = -1;
            for (int32_t i = 0; i < n; ++i) {
                XUIColumn* tab = m_tabs.Column(i);
                // The cap at the name's own length keeps short names whole: with k at 4,
                // "Attendance" becomes "Atte" and "ID" stays "ID".
                if (XUIColumnField* field = NameField(tab))
                    field->DisplayTitle() = XString(field->Name().Get(), std::min(uint32_t(k), field->Name().Length()));
                bool const shares = !oneWhole || tab != m_selected;
                // The remainder goes to the first tab that really shares, which is not tab 0 when
                // that one is selected in mode 2. A bar of 111 with widest 70 leaves 41 for two
                // tabs, so 21 and 20.
                if (shares && first < 0)
                    first = i;
                int32_t const shortWidth =
                    sharing > 0 ? shared / sharing + (i == first ? shared % sharing : 0) : 0;
                // In mode 2 every tab carries widest as its full width, and DrawnWidth picks the
                // full or the short one by the selection.
                tab->SetHeaderWidths(m_mode == 2 ? widest : shortWidth, shortWidth);
            }
        }
        if (own)
            EndMeasure();
    }
    // Taken last, because Shrink may have changed m_bounds. An empty bar gets its client rectangle
    // here too.
    m_clientRect = m_bounds.AtOrigin();
}

int32_t XUITabBar::DrawnWidth(int32_t index) const
{
    XUIColumn* tab = m_tabs.Column(index);
    if (tab == nullptr)
        return 0;
    return ShowsFullTitle(index) ? tab->PreferredHeaderWidth() : tab->MinHeaderWidth();
}

bool XUITabBar::ShowsFullTitle(int32_t index) const
{
    return m_mode < 2 || (m_mode == 2 && m_tabs.Column(index) == m_selected);
}

XUIRect XUITabBar::TabRect(int32_t index) const
{
    if (index < 0 || index >= TabCount())
        return XUIRect();
    // Positions are not stored but summed from the widths, so they are right only after Layout has
    // run for the current tabs and selection.
    int32_t x = m_clientRect.left;
    for (int32_t i = 0; i < index; ++i)
        x += DrawnWidth(i);
    return XUIRect(x, m_clientRect.top, x + DrawnWidth(index), m_clientRect.bottom);
}

int32_t XUITabBar::TabAt(int32_t x, int32_t y) const
{
    if (!m_clientRect.Contains(x, y))
        return -1;
    for (int32_t i = 0; i < TabCount(); ++i) {
        XUIRect const r = TabRect(i);
        // The right edge is exclusive, so a shared edge belongs to the tab on its right. A shrunk
        // bar is one border wider than its tabs, and a hit on that strip gives -1.
        if (x >= r.left && x < r.right)
            return i;
    }
    return -1;
}

void XUITabBar::SetBounds(XUIRect const& bounds)
{
    XUICustomControl::SetBounds(bounds);
    // Shrinking changes the bounds themselves, so it is done before returning and the caller can
    // read the final size.
    if (m_flags & kShrink) {
        m_layoutDirty = 1;
        Layout();
    }
}

// --- Drawing ---

void XUITabBar::Draw()
{
    XUIColors saved{};
    SetColors(saved, XUIColors::Default, false, false);
    // The tabs need not cover the whole bar, so the background is filled before they are drawn.
    FillRect(m_clientRect);
    RestoreColors(saved);
    bool const focus = HasFocus();
    for (int32_t i = 0; i < TabCount(); ++i)
        DrawTab(i, focus);
}

void XUITabBar::DrawTab(int32_t index, bool focus)
{
    XUIColumn* tab = m_tabs.Column(index);
    XUIRect const r = TabRect(index);
    if (tab == nullptr || r.Width() <= 0)
        return;
    bool const buttons = (m_flags & kButtonStyle) != 0;
    bool const selected = tab == m_selected;
    // While browsing, a button-style bar keeps the tab that browsing began on highlighted, in the
    // unfocused colours, beside the current one.
    bool const origin = m_browsing && focus && tab == m_origin && m_origin != m_selected;
    // The open tab: the committed one (the origin while browsing).
    XUIColumn* open = (m_browsing && focus) ? m_origin : m_selected;
    int32_t const border = Border();

    XUIColors saved{};
    if (selected && (focus || buttons))
        SetColors(saved, XUIColors::Default, true, focus);
    else if (origin && buttons)
        SetColors(saved, XUIColors::Default, true, false);
    else
        SetColors(saved, XUIColors::Default, false, false);
    FillRect(r);
    if (selected && focus)
        SetFocusRect(XUIRect(r.left, r.top, r.right, r.bottom));
    if (!buttons && selected) {
        // Paints the top corners in the window colour, after the square fill and before the
        // slanted outline that crosses them.
        XUIFillSysColor(this, XUIRect(r.left, r.top, r.left + 2 * border, r.top + 2 * border), COLOR_WINDOW);
        XUIFillSysColor(this, XUIRect(r.right - border, r.top, r.right, r.top + border), COLOR_WINDOW);
    }
    bool const full = ShowsFullTitle(index);
    XUIImage* image = tab->HeaderImage();
    if (image != nullptr && !image->IsEmpty()) {
        XUIRect place = image->Bounds();
        XUIRect room = r;
        if (!buttons) {
            // Keeps the image clear of the outline at the left and top and of the two-pixel base
            // line at the bottom.
            room.left += 1;
            room.top += 1;
            room.bottom -= 2;
        }
        place.CenterIn(room);
        image->DrawTransparent(DC(), place.left, place.top + (tab == open && !buttons ? 1 : 0));
    } else if (!tab->HasFlags(XUIColumn::kImage) && NameField(tab) != nullptr) {
        // The selected tab in mode 2 also has a shortened display title, so a full title has to
        // come from the name.
        XString const& title = full ? NameField(tab)->Name() : NameField(tab)->DisplayTitle();
        int32_t const inset = 2 * border;
        int32_t const insetY = XSystem::IsSmartphone() ? 0 : inset;
        XUIRect text(r.left + inset, r.top + insetY, r.right - inset, r.bottom - insetY);
        // Centres one line by moving the top down by half the free height: 20 high with text of 12
        // moves it by 4.
        text.top += (text.Height() - TextHeight()) / 2;
        DrawTextIn(title.Get(), -1, text, kTextCentre, -1);
    }
    if (buttons) {
        DrawRaisedEdge(r);
    } else if (DC() != nullptr) {
        bool const fitted = (m_flags & kShrink) != 0;
        int32_t right = r.right - 1;
        // Only a shrunk bar has a spare border after its last tab; otherwise the last edge is
        // drawn further in.
        if (index == TabCount() - 1 && !fitted)
            right -= border;
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
        HGDIOBJ const old = SelectObject(DC(), pen);
        DrawLine(r.left, r.bottom - 1, r.left, r.top + 2);
        DrawLine(r.left, r.top + 2, r.left + 2, r.top);
        DrawLine(r.left + 2, r.top, right - 2, r.top);
        DrawLine(right - 2, r.top, right, r.top + 2);
        DrawLine(right, r.top + 2, right, r.bottom);
        // The pen must be out of the DC before it is deleted, as GDI does not delete a selected
        // pen.
        SelectObject(DC(), old);
        DeleteObject(pen);
        // Every tab but the open one gets a base line. While browsing the gap stays under the
        // origin, since nothing is committed yet.
        if (tab != open)
            XUIFillSysColor(this, XUIRect(r.left, r.bottom - 2, r.right, r.bottom), COLOR_WINDOWFRAME);
    }
    RestoreColors(saved);
}

void XUITabBar::RedrawTab(XUIColumn* tab)
{
    if (tab == nullptr || XUICardGone() || !IsLive())
        return;
    // Paints straight away with the widths already laid out, so it suits only changes that move no
    // tab.
    if (BeginDrawDC()) {
        DrawTab(tab->Index(), HasFocus());
        EndDrawDC();
    }
}

// --- Selection, browsing and commit ---

void XUITabBar::RemoveAllTabs()
{
    m_tabs.DeleteColumns();
    m_selected = m_origin = nullptr;
    m_browsing = false;
    m_layoutDirty = 1;
}

void XUITabBar::SelectTab(char const* name)
{
    XUIColumn* found = nullptr;
    // Stops at the first match, so of two tabs with the same name the earlier one is selected.
    for (int32_t i = 0; i < TabCount() && found == nullptr; ++i)
        if (NameField(m_tabs.Column(i)) != nullptr && NameField(m_tabs.Column(i))->Name() == XUISafeStr(name))
            found = m_tabs.Column(i);
    Select(found, HasFocus());
}

void XUITabBar::Select(XUIColumn* tab, bool focus)
{
    (void)focus;
    XUIColumn* old = m_selected;
    m_selected = tab;
    // In mode 2 the selection decides which tab is wide, so the whole bar needs a new layout. A
    // hidden or not yet laid out bar cannot be redrawn tab by tab either. No path here notifies
    // the parent; only Commit does.
    if (HasFlags(kHidden) || m_mode == 2 || m_layoutDirty) {
        Invalidate(m_mode == 2 ? uint32_t(kGeometryChanged) : 0u);
        return;
    }
    if (old != tab) {
        RedrawTab(old);
        RedrawTab(tab);
    }
}

void XUITabBar::StartBrowse()
{
    // Further steps of the same browse must not overwrite the origin, or cancelling would return
    // to a tab merely passed over.
    if (!m_browsing) {
        m_browsing = true;
        m_origin = m_selected;
    }
}

void XUITabBar::CancelBrowse()
{
    if (!m_browsing)
        return;
    // The browse state is cleared before anything is redrawn, because DrawTab reads it to decide
    // which tab is open.
    m_browsing = false;
    XUIColumn* origin = m_origin;
    m_origin = nullptr;
    if (m_selected != origin)
        Select(origin, HasFocus());
    else
        Invalidate(kDrawNow);
}

void XUITabBar::Commit()
{
    XUIColumn* origin = m_origin;
    m_browsing = false;
    m_origin = nullptr;
    // The former origin has to gain its base line, now that m_selected counts as the open tab.
    if (origin != m_selected)
        RedrawTab(origin);
    RedrawTab(m_selected);
    // The notice is sent even if the selection is the same as before the browse, so the parent may
    // be told of a tab it already shows.
    if (m_selected != nullptr)
        NotifyParent(-1, m_selected->Index(), m_selected);
}

bool XUITabBar::OnKey(XUIKeyEvent const& event)
{
    int32_t const command = event.firedCommand;
    if (command == XUIKeyEvent::kNone) {
        // Releases of the keys the bar uses stay with it.
        return event.command == XUIKeyEvent::kLeft || event.command == XUIKeyEvent::kRight ||
               event.command == XUIKeyEvent::kAction;
    }
    // Select redraws single tabs only when the layout is clean, so a pending one is settled first.
    Layout();
    if (command == XUIKeyEvent::kLeft || command == XUIKeyEvent::kRight) {
        // Without a selection current is -1: Right goes to tab 0, while Left gives -2 and is left
        // unhandled.
        int32_t const current = m_selected != nullptr ? m_selected->Index() : -1;
        int32_t const next = command == XUIKeyEvent::kLeft ? current - 1 : current + 1;
        // At either end the key is passed on, but the browse stays open; it ends when the focus
        // leaves or a later key commits or cancels it.
        if (next < 0 || next >= TabCount())
            return false;
        StartBrowse();
        Select(m_tabs.Column(next), true);
        return true;
    }
    if (command == XUIKeyEvent::kAction) {
        Commit();
        return true;
    }
    CancelBrowse();
    return false;
}

bool XUITabBar::OnMouse(XUIMouseEvent const& event)
{
    int32_t const x = event.x + m_clientRect.left;
    int32_t const y = event.y + m_clientRect.top;
    Layout();
    StartBrowse();
    int32_t const hit = TabAt(x, y);
    if (hit < 0) {
        // Sliding off the tabs with the pen down keeps the last tab selected; only a release there
        // returns to the origin.
        if (event.up)
            CancelBrowse();
        return true;
    }
    if (m_tabs.Column(hit) != m_selected)
        Select(m_tabs.Column(hit), HasFocus());
    if (event.up)
        Commit();
    return true;
}

bool XUITabBar::Focus(bool on, XUIWindow* previous, int32_t command)
{
    if (!on) {
        CancelBrowse();
        return XUICustomControl::Focus(on, previous, command);
    }
    if (m_flags & (kNoFocus | kHidden | kDisabled))
        return false;
    if (TabCount() > 0 && (command == XUIKeyEvent::kLeft || command == XUIKeyEvent::kRight)) {
        // Must come before m_selected changes, so that the origin is the committed tab: with B
        // committed, arriving by Right selects A and keeps B as origin.
        StartBrowse();
        m_selected = m_tabs.Column(command == XUIKeyEvent::kLeft ? TabCount() - 1 : 0);
    } else if (m_selected == nullptr && TabCount() > 0) {
        m_selected = m_tabs.Column(0);
    }
    bool const result = XUICustomControl::Focus(on, previous, command);
    Invalidate(kDrawNow);
    return result;
}
