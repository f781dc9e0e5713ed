// The popup text and its wrapped-text source.

#include "xuipopuptext.h"

#include <vector>

#include "wcekernel.h"
#include "xuiwrap.h"

// Turns a text into the rows of a popup list. ShowAt chooses side and width and hands the text to
// the source; SetText drops the old rows, and the next load that is due wraps the text into one
// owned string per line. The text must be set before Fill, which takes its rows from the source.
XUIWrappedTextSource::XUIWrappedTextSource(XUIWindow* measurer) : XUIDataSource(""), m_measurer(measurer), m_rows(10)
{
}

XUIWrappedTextSource::~XUIWrappedTextSource()
{
    XString::DeleteArray(m_rows);
}

void XUIWrappedTextSource::Load(IProgress* progress)
{
    // Asked before the base load, which may change the answer. Wrap only appends, so running it
    // again without a Reset would double the rows.
    bool const needed = NeedsLoad();
    XUIDataSource::Load(progress);
    if (needed)
        Wrap();
}

void XUIWrappedTextSource::Reset()
{
    XUIDataSource::Reset();
    XString::DeleteArray(m_rows);
}

int32_t XUIWrappedTextSource::RowCount()
{
    return int32_t(m_rows.Count());
}

void XUIWrappedTextSource::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    // Outside the rows the cells keep what the base call put there.
    if (row < 0 || uint32_t(row) >= m_rows.Count())
        return;
    for (int32_t k = 0; k < n; ++k)
        cells[k].text = static_cast<XString*>(m_rows.Get(uint32_t(row)))->Get();
}

void XUIWrappedTextSource::SetText(char const* text, int32_t wrapWidth)
{
    m_text = text != nullptr ? text : "";
    m_wrapWidth = wrapWidth;
    Reset();
}

void XUIWrappedTextSource::Wrap()
{
    std::vector<int32_t> extents;
    XUIPartialExtents(m_measurer, m_text.Get(), int32_t(m_text.Length()), extents);
    std::vector<XUIWrappedLine> lines;
    // The number of measured extents bounds the wrap, so no extent past the end is read.
    XUIWrapLines(m_text.Get(), int32_t(extents.size()), extents.data(), m_wrapWidth, lines);
    for (XUIWrappedLine const& line : lines)
        m_rows.Append(new XString(m_text.Get() + line.start, uint32_t(line.length)));
}

XUIPopupText::XUIPopupText(XUIWindow* parent, int32_t id) : XUIListBox(parent, id), m_source(this) {}

void XUIPopupText::ShowAt(XUIWindow* owner, int32_t x, int32_t y, char const* text)
{
    if (text == nullptr || *text == 0 || !IsLive())
        return;
    RECT client{0, 0, 0, 0};
    if (HWND top = TopLevelHandle())
        GetClientRect(top, &client);
    // On a tie the right side wins. In a client area from 0 to 240, x = 200 leaves 40 on the right
    // and 200 on the left, so the popup goes left.
    bool const leftSide = client.right - x < x - client.left;
    int32_t const room = leftSide ? x - client.left : client.right - x;
    int32_t const edges = 2 * GetSystemMetrics(SM_CXBORDER);
    int32_t const width = TextWidth(text, -1);
    int32_t wrapWidth = room - edges;
    int32_t span = room;
    // Wrapped rows may need a scroll bar, so its width is set aside. With room 200 and edges 2, a
    // text of 198 already wraps, while one of 197 gives a span of 199.
    if (width >= room - edges)
        wrapWidth = room - edges - GetSystemMetrics(SM_CXVSCROLL);
    else
        span = width + edges;
    XUIRect const anchor = leftSide ? XUIRect(x - span, y, x, y) : XUIRect(x, y, x + span, y);
    m_source.SetText(text, wrapWidth);
    Fill(&m_source, anchor);
    Open(owner, GetSelection());
}

void XUIPopupText::Show(XUIWindow* owner, char const* text)
{
    if (owner != nullptr)
        ShowAt(owner, owner->TapPoint().x, owner->TapPoint().y, text);
}
