// Drawing on a window wrapper: its DC, colours, shapes and text.

#include <vector>

#include "xuitext.h"
#include "xuiview.h"
#include "xuiwindow.h"

namespace {

WCHAR const kEllipsis[] = u"...";
constexpr int32_t kEllipsisUnits = 3;

bool IsBreak(char c)
{
    return c == ' ' || c == '-';
}

}  // namespace

// --- DCs ---

void XUIWindow::SelectFont()
{
    if (m_fontStyle != nullptr)
        m_fontStyle->Select(m_dc);
}

void XUIWindow::DeselectFont()
{
    if (m_fontStyle != nullptr)
        m_fontStyle->Deselect(m_dc);
}

bool XUIWindow::BeginDrawDC()
{
    if (m_dc != nullptr || !IsLive() || (m_dc = GetDC(m_window)) == nullptr)
        return false;
    // Controls blend with their dialog: they draw on the background colour
    // of the top-level window's DC; the DC's own is kept to be put back.
    COLORREF background = GetBkColor(m_dc);
    if (HWND top = TopLevelHandle()) {
        HDC topDC = GetDC(top);
        background = GetBkColor(topDC);
        ReleaseDC(top, topDC);
    }
    m_colors.background = SetBkColor(m_dc, background);
    SelectFont();
    return true;
}

void XUIWindow::EndDrawDC()
{
    if (m_dc == nullptr)
        return;
    SetBkColor(m_dc, m_colors.background);
    DeselectFont();
    ReleaseDC(m_window, m_dc);
    m_dc = nullptr;
}

bool XUIWindow::BeginPaintDC(PAINTSTRUCT& paint)
{
    if (m_dc != nullptr || !IsLive() || (m_dc = BeginPaint(m_window, &paint)) == nullptr)
        return false;
    COLORREF background = GetBkColor(m_dc);
    if (HWND top = TopLevelHandle()) {
        HDC topDC = GetDC(top);
        background = GetBkColor(topDC);
        ReleaseDC(top, topDC);
    }
    m_colors.background = SetBkColor(m_dc, background);
    SelectFont();
    return true;
}

void XUIWindow::EndPaintDC(PAINTSTRUCT& paint)
{
    if (m_dc == nullptr)
        return;
    SetBkColor(m_dc, m_colors.background);
    DeselectFont();
    EndPaint(m_window, &paint);
    m_dc = nullptr;
}

bool XUIWindow::BeginMeasure()
{
    if (m_dc != nullptr || !IsLive() || (m_dc = GetDC(m_window)) == nullptr)
        return false;
    SelectFont();
    return true;
}

void XUIWindow::EndMeasure()
{
    if (m_dc == nullptr)
        return;
    DeselectFont();
    ReleaseDC(m_window, m_dc);
    m_dc = nullptr;
}

bool XUIWindow::MeasureDC()
{
    return m_dc == nullptr && BeginMeasure();
}

// --- Colours and shapes ---

void XUIWindow::SetColors(XUIColors& saved, XUIColors const& triple, bool selected, bool focused)
{
    if (m_dc == nullptr)
        return;
    XUIColors const& use = selected ? (focused ? XUIColors::Selected : XUIColors::Inverse) : triple;
    saved.text = SetTextColor(m_dc, use.text);
    saved.first = saved.text;
    saved.background = SetBkColor(m_dc, use.background);
}

void XUIWindow::RestoreColors(XUIColors const& saved)
{
    if (m_dc == nullptr)
        return;
    SetTextColor(m_dc, saved.text);
    SetBkColor(m_dc, saved.background);
}

void XUIWindow::FillRect(XUIRect const& rect)
{
    if (m_dc == nullptr)
        return;
    HBRUSH brush = CreateSolidBrush(GetBkColor(m_dc));
    RECT const r = rect.ToRECT();
    ::FillRect(m_dc, &r, brush);
    DeleteObject(brush);
}

void XUIWindow::DrawRaisedEdge(XUIRect const& rect)
{
    if (m_dc == nullptr)
        return;
    RECT r = rect.ToRECT();
    DrawEdge(m_dc, &r, EDGE_RAISED, BF_RECT);
}

void XUIWindow::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (m_dc == nullptr)
        return;
    MoveToEx(m_dc, x1, y1, nullptr);
    LineTo(m_dc, x2, y2);
}

void XUIWindow::DrawTriangle(XUIRect const& rect)
{
    if (m_dc == nullptr)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(m_dc));
    HGDIOBJ old = SelectObject(m_dc, pen);
    int32_t const w = rect.Width();
    // An odd base, so the tip is one pixel.
    int32_t j = w / 2;
    if (j % 2 == 0)
        ++j;
    int32_t x = rect.left + (w - j) / 2;
    int32_t y = rect.top + rect.Height() / 2 - j / 2;
    for (int32_t end = x + j; end > x; ++x, --end, ++y) {
        MoveToEx(m_dc, x, y, nullptr);
        LineTo(m_dc, end, y);
    }
    SelectObject(m_dc, old);
    DeleteObject(pen);
}

void XUIWindow::SetClipRect(XUIRect const& rect)
{
    if (m_dc == nullptr)
        return;
    ClearClip();
    m_clipRegion = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    SelectClipRgn(m_dc, m_clipRegion);
}

void XUIWindow::ClearClip()
{
    if (m_dc != nullptr)
        SelectClipRgn(m_dc, nullptr);
    if (m_clipRegion != nullptr)
        DeleteObject(m_clipRegion);
    m_clipRegion = nullptr;
}

// --- Text ---

int32_t XUIWindow::TextHeight()
{
    bool const own = MeasureDC();
    if (m_dc == nullptr)
        return 0;
    SIZE size{0, 0};
    GetTextExtentPoint32(m_dc, u"|", 1, &size);
    if (own)
        EndMeasure();
    return size.cy;
}

int32_t XUIWindow::FitText(char const* text, int32_t width, bool ellipsis, int32_t n)
{
    int32_t count = 0;
    WCHAR* wide = XUIToWide(text, n, &count);
    bool const own = MeasureDC();
    if (m_dc == nullptr)
        return count;
    std::vector<int> widths(size_t(count) + 1, 0);
    int fit = 0;
    SIZE size{0, 0};
    GetTextExtentExPoint(m_dc, wide, count, width, &fit, widths.data(), &size);
    int32_t units = fit;
    if (ellipsis && fit < count) {
        SIZE dots{0, 0};
        GetTextExtentPoint32(m_dc, kEllipsis, kEllipsisUnits, &dots);
        while (units > 0 && widths[size_t(units) - 1] + dots.cx > width)
            --units;
        // "..." must fit in the buffer behind the kept characters.
        if (units > XUIWideBufferUnits - 1 - kEllipsisUnits)
            units = XUIWideBufferUnits - 1 - kEllipsisUnits;
        for (int32_t i = 0; i < kEllipsisUnits; ++i)
            wide[units + i] = kEllipsis[i];
        units += kEllipsisUnits;
    }
    wide[units] = 0;
    if (own)
        EndMeasure();
    return units;
}

int32_t XUIWindow::DrawTextAt(char const* text, int32_t n, int32_t x, int32_t y, int32_t width, uint32_t flags,
                              int32_t knownWidth)
{
    int32_t const end = x + width;
    if (m_dc == nullptr)
        return end;
    text = XUISafeStr(text);
    int32_t drawWidth = width;
    if (flags & (kTextRight | kTextCentre)) {
        int32_t const textWidth = knownWidth != -1 ? knownWidth : TextWidth(text, n);
        if (textWidth < drawWidth)
            drawWidth = textWidth;
        int32_t const spare = width - drawWidth;
        x += (flags & kTextRight) ? spare : spare >> 1;
    }
    int32_t units = 0;
    WCHAR const* wide;
    if (flags < kTextFit) {
        wide = XUIToWide(text, n, &units);
    } else {
        units = FitText(text, drawWidth, (flags & kTextEllipsis) != 0, n);
        wide = XUIWideBuffer();
    }
    ExtTextOut(m_dc, x, y, 0, nullptr, wide, UINT(units), nullptr);
    return end;
}

int32_t XUIWindow::DrawTextIn(char const* text, int32_t n, XUIRect const& rect, uint32_t flags,
                              int32_t knownWidth)
{
    return DrawTextAt(text, n, rect.left, rect.top, rect.Width(), flags, knownWidth);
}

// Each line ends at the last space or "-" when the scan stopped by width
// inside a word, so the break character begins the next line. Two rules
// keep every line moving forward: a break at a line's first character does
// not count (a line that begins with its break character would end there
// again), and a line stopped by width takes at least its first character
// (one character wider than the rectangle would stop every line). The lines
// joined therefore give back the text without its line ends.
void XUIWindow::DrawWrappedText(char const* text, XUIRect const& rect, uint32_t flags)
{
    if (m_dc == nullptr || text == nullptr)
        return;
    int32_t const lineHeight = TextHeight();
    if (lineHeight <= 0)
        return;
    int32_t const width = rect.Width();
    std::vector<int> widths;
    char const* p = text;
    for (int32_t y = rect.top; y + lineHeight <= rect.bottom && *p != 0; y += lineHeight) {
        // The line as far as its end (cut to the wide buffer), measured once.
        int32_t length = 0;
        while (p[length] != 0 && p[length] != '\n' && p[length] != '\r' && length < XUIWideBufferUnits - 1)
            ++length;
        int32_t units = 0;
        WCHAR const* wide = XUIToWide(p, length, &units);
        widths.assign(size_t(units) + 1, 0);
        int fit = 0;
        SIZE size{0, 0};
        GetTextExtentExPoint(m_dc, wide, units, width, &fit, widths.data(), &size);
        int32_t taken = 0;
        int32_t lastBreak = -1;
        bool byWidth = false;
        while (taken < units) {
            if (widths[size_t(taken)] >= width && taken > 0) {
                byWidth = true;
                break;
            }
            if (widths[size_t(taken)] >= width) {
                taken = 1;  // wider than the rectangle on its own
                byWidth = taken < units;
                break;
            }
            if (taken > 0 && IsBreak(p[taken]))
                lastBreak = taken;
            ++taken;
        }
        int32_t lineEnd = taken;
        if (byWidth && !IsBreak(p[taken]) && lastBreak > 0)
            lineEnd = lastBreak;
        if (lineEnd > 0)
            DrawTextAt(p, lineEnd, rect.left, y, width, flags, -1);
        p += lineEnd;
        if (*p == '\n')
            ++p;
        else if (*p == '\r' && *++p == '\n')
            ++p;
    }
}
