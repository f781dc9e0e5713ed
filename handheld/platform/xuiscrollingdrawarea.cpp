// The scrolling draw area: layout and wrapping, drawing, keys and taps.

#include "xuiscrollingdrawarea.h"

#include <algorithm>

#include "wcekernel.h"
#include "xuicolumn.h"
#include "xuifont.h"
#include "xuiimage.h"
#include "xuilistbox.h"
#include "xuimetrics.h"
#include "xuinotices.h"
#include "xuiscrollbar.h"
#include "xuitext.h"
#include "xuiview.h"
#include "xuiwindowclasses.h"
#include "xuiwrap.h"

namespace {

// Columns with this flag show their labels in a strip left of the values.
constexpr uint32_t kLabelColumn = 0x1000000;

int32_t Border()
{
    return GetSystemMetrics(SM_CXBORDER);
}

int32_t BarWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

}  // namespace

// The area starts out bound to its own message source, so SetText and SetImage show until another
// source is set. A vbarId of 0 creates no scroll bar.
XUIScrollingDrawArea::XUIScrollingDrawArea(XUIWindow* parent, int32_t id, int32_t vbarId, uint32_t flags)
    : XUIScrollingControl(parent, id, flags),
      m_pictureColors{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)},
      m_lines(5),
      m_pictureMargin(2 * Border())
{
    if (vbarId != 0)
        m_rows.scrollBar = new XUIScrollBar(this, vbarId);
    SetDataSource(&m_messageSource);
}

XUIScrollingDrawArea::~XUIScrollingDrawArea()
{
    DeleteLines();
    // The message source is a member and is destroyed before the base class destructor runs, so it
    // is unbound while it still exists. Another source is left as it is.
    if (DataSource() == &m_messageSource)
        SetDataSource(nullptr);
}

void XUIScrollingDrawArea::RegisterWindowClass(HINSTANCE instance)
{
    XUIRegisterWindowClass(XUIWindowClass::kScrollingDrawArea, instance);
}

// Takes an index into the lines, not a row: row r is line r - m_rows.fixed. An index outside the
// list gives null, which callers use as their range check.
XUIDrawLine const* XUIScrollingDrawArea::Line(int32_t index) const
{
    if (index < 0 || uint32_t(index) >= m_lines.Count())
        return nullptr;
    // The items were stored as XUIObject pointers, so the cast goes back through that type before
    // it reaches the line.
    return static_cast<XUIDrawLine const*>(static_cast<XUIObject*>(m_lines.Get(uint32_t(index))));
}

void XUIScrollingDrawArea::DeleteLines()
{
    XUIDeleteVectorItems(m_lines);
}

bool XUIScrollingDrawArea::IsLabelColumn(XUIColumn const* column) const
{
    return column != nullptr && column->HasFlags(kLabelColumn);
}

// --- Message source ---

void XUIScrollingDrawArea::SetText(char const* text)
{
    m_messageSource.SetText(text);
    if (DataSource() == &m_messageSource)
        Invalidate(0);
}

void XUIScrollingDrawArea::SetImage(XUIImage* image, uint32_t alignment)
{
    m_messageSource.SetImage(image, alignment);
    if (DataSource() == &m_messageSource)
        Invalidate(0);
}

void XUIScrollingDrawArea::SetMessageF(char const* text, uint32_t maximum)
{
    text = XUISafeStr(text);
    uint32_t length = 0;
    // The limit is tested before the character is read, so text needs no terminator within the
    // first maximum characters.
    while (length < maximum && text[length] != 0)
        ++length;
    m_messageSource.SetText(XString(text, length).Get());
    SetDataSource(&m_messageSource);
    Invalidate(kGeometryChanged);
}

// --- Layout ---

void XUIScrollingDrawArea::SetBounds(XUIRect const& bounds)
{
    XUIRect cut = bounds;
    int32_t const lineHeight = TextHeight();
    // Cuts the height to whole lines, so that no line is shown in part: 100 pixels with lines of
    // 14 become 98. The test of lineHeight also keeps the division from zero.
    if (lineHeight > 0 && cut.Height() > 0)
        cut.bottom = cut.top + cut.Height() / lineHeight * lineHeight;
    if (m_rows.scrollBar != nullptr)
        m_rows.scrollBar->SetBounds(XUIRect(cut.right - BarWidth(), cut.top, cut.right, cut.bottom));
    m_layoutDirty = 1;
    XUIScrollingControl::SetBounds(cut);
}

void XUIScrollingDrawArea::ForgetChooser()
{
    m_chooserColumn = nullptr;
}

// Rebuilds the lines from the source's first row, but only when the bounds, the source, its data
// or a chosen field have marked the layout dirty. Input and drawing paths can therefore call it
// freely before they use rows or lines. The order inside matters: titles and the label strip come
// before wrapping, wrapping decides on the bar, and the bar decides the right edge the picture is
// aligned to.
void XUIScrollingDrawArea::Layout()
{
    XUIDataSource* source = DataSource();
    bool reloaded = false;
    if (source != m_laidOutSource) {
        m_laidOutSource = source;
        reloaded = true;
    }
    if (source != nullptr) {
        XUIView* top = TopLevel();
        // Update comes before the question whether the source was reloaded, so that a load it
        // brings about is noticed in this same pass.
        source->Update(top != nullptr ? top->Progress() : nullptr);
        if (source->Reloaded(SeenLoadCount()))
            reloaded = true;
    }
    if (reloaded) {
        // The chooser's column may be gone with the rows it belonged to.
        ForgetChooser();
        m_layoutDirty = 1;
    }
    if (source == nullptr && m_layoutDirty) {
        // Unbound (or its source deleted): nothing may point into it.
        DeleteLines();
        m_rows.Clear();
        m_rows.fixed = 0;
        m_rows.current = -1;
        m_picture = nullptr;
        m_pictureColumn = nullptr;
        m_pictureFrame = m_pictureRect = XUIRect();
        m_layoutDirty = 0;
        return;
    }
    // With empty bounds the dirty mark stays, so the work is done once there is a size. Past this
    // line source is not null: a null source has returned either above or here.
    if (!m_layoutDirty || m_bounds.IsEmpty())
        return;

    bool const own = BeginMeasure();
    int32_t const width = m_bounds.Width();
    // Taken before m_rows is cleared and put back, limited to the new lines, at the end. After a
    // reload it is not put back.
    int32_t const position = m_rows.position;
    m_lineHeight = TextHeight();
    m_rows.Clear();
    m_columns.Clear();
    m_rows.fixed = 0;
    m_columns.fixed = 0;
    m_rows.page = m_lineHeight > 0 ? m_bounds.Height() / m_lineHeight : 0;
    // Column 0 is the label and column 1 the value. Both fit the page, so the area does not scroll
    // sideways.
    m_columns.count = 2;
    m_columns.page = 2;
    DeleteLines();
    m_picture = nullptr;
    m_pictureColumn = nullptr;
    m_pictureFrame = m_pictureRect = XUIRect();
    m_labelWidth = m_valueStart = 0;
    m_clientRect = m_bounds.AtOrigin();
    m_clientRight = width;

    std::vector<XUIColumn*> columns;
    std::vector<XString> texts;
    std::vector<XUIColors> colors;
    int32_t const n = source->ColumnCount();
    // Just row 0 of the source is shown, with its columns laid out one below the other. A notice,
    // no columns or no rows leave the lists empty, and so no lines.
    if (!NoticeShown() && n > 0 && source->RowCount() > 0) {
        XUICellArray cells(n);
        source->BeginRows(n, cells.Indexes(), cells.Cells());
        source->GetRow(0, n, cells.Indexes(), cells.Cells());
        for (int32_t k = 0; k < n; ++k) {
            XUIColumn* column = source->Column(k);
            XUICell const& cell = cells.Cells()[k];
            // A frozen first column is the picture's and gives no text line, even when the picture
            // is switched off or empty.
            if (k == 0 && column->HasFlags(XUIColumn::kFrozen)) {
                m_pictureColumn = column;
                m_pictureAlignment = column->Flags() & XUIColumn::kAlignMask;
                if (m_showPicture && cell.image != nullptr && !cell.image->IsEmpty())
                    m_picture = cell.image;
                continue;
            }
            if (!column->Visible() || cell.text == nullptr || cell.text[0] == 0)
                continue;
            columns.push_back(column);
            // Text and colours are kept by value, because BuildLines uses them after EndRows and
            // may run twice.
            texts.emplace_back(cell.text);
            colors.push_back(cell.colors != nullptr ? *cell.colors : XUIColors::Default);
        }
        source->EndRows(n, cells.Indexes(), cells.Cells());
    }

    if (m_picture != nullptr) {
        XUIPoint const size = m_picture->Size();
        // The frame adds the margin on each side: a picture of 40 by 30 with a margin of 2 gets 44
        // by 34. The picture then takes row 0, and line i becomes row i + 1.
        m_pictureFrame = XUIRect(0, 0, size.x + 2 * m_pictureMargin, size.y + 2 * m_pictureMargin);
        m_rows.fixed = 1;
    }

    // Label strip and column widths, and every field's display title.
    int32_t const colon = TextWidth(": ", -1);
    // The bar's width is taken off whether or not a bar is needed, so label widths and titles stay
    // valid when the lines are built again for the bar. A width of 200 with a bar of 13 gives 93.
    int32_t const half = (width - BarWidth()) / 2;
    for (XUIColumn* column : columns) {
        if (!IsLabelColumn(column))
            continue;
        int32_t const fields = column->Fields().FieldCount();
        for (int32_t f = 0; f < fields; ++f) {
            // The strip must hold the widest title with its colon, plus the chooser mark where a
            // column has several fields.
            int32_t const label = TextWidth(column->Fields().Field(f)->Name().Get(), -1) + colon +
                                  (fields > 1 ? XUIChooserMarkWidth : 0);
            m_labelWidth = std::max(m_labelWidth, label);
        }
    }
    m_labelWidth = std::min(m_labelWidth, half);
    std::vector<int32_t> extents;
    for (XUIColumn* column : columns) {
        column->SetWidth(IsLabelColumn(column) ? m_labelWidth : half);
        int32_t const fields = column->Fields().FieldCount();
        int32_t const room = column->Width() - colon - (fields > 1 ? XUIChooserMarkWidth : 0);
        for (int32_t f = 0; f < fields; ++f) {
            XUIColumnField* field = column->Fields().Field(f);
            XString const& name = field->Name();
            XUIPartialExtents(this, name.Get(), int32_t(name.Length()), extents);
            uint32_t fit = 0;
            // The extents are running widths, so this counts the leading characters that fit: 8,
            // 15, 21, 28 in a room of 22 gives 3. The colon was taken off the room before, so it
            // can be added to a shortened name as well.
            while (fit < extents.size() && extents[fit] <= room)
                ++fit;
            field->DisplayTitle() = XString(name.Get(), fit);
            field->DisplayTitle() += ": ";
        }
    }
    m_valueStart = m_clientRect.left + m_labelWidth;
    // Values start to the right of a picture that stands at the left edge, or they would run under
    // it. With a label strip of 60 and a frame of 84 they start at 84.
    if (m_picture != nullptr && m_pictureAlignment == 0 && m_labelWidth > 0)
        m_valueStart = std::max(m_valueStart, m_pictureFrame.right);

    BuildLines(columns, texts, colors);
    m_rows.barNeeded = false;
    // The first build uses the full width. If it gives more lines than the page holds, the bar
    // takes its strip and the text is wrapped again in the narrower room.
    if (LineCount() > m_rows.page) {
        m_rows.barNeeded = true;
        m_clientRight = width - BarWidth();
        BuildLines(columns, texts, colors);
    }
    if (own)
        EndMeasure();
    m_rows.count = LineCount();

    if (m_picture != nullptr) {
        // Uses m_clientRight, so the picture can be placed only after the bar has been decided on.
        XUIRect area(m_clientRect.left, m_clientRect.top, m_clientRight, m_clientRect.bottom);
        if (m_pictureAlignment == XUIColumn::kAlignCentre)
            m_pictureFrame.CenterIn(area);
        else if (m_pictureAlignment == XUIColumn::kAlignRight)
            m_pictureFrame.Offset(area.right - m_pictureFrame.right, 0);
        m_pictureRect = m_pictureFrame;
        m_pictureRect.Inflate(-m_pictureMargin, -m_pictureMargin);
    }

    if (!reloaded)
        m_rows.position = m_rows.ClampPosition(position);
    if (m_rows.scrollBar != nullptr) {
        if (!HasFlags(kHidden))
            m_rows.UpdateBar();
        else
            m_rows.scrollBar->ShowNeeded(false);
    }
    // Needs the final counts. A current row past the end goes to the first row, or to -1 when
    // there are no rows.
    m_rows.ClampCurrent();
    m_columns.ClampCurrent();
    m_layoutDirty = 0;
}

void XUIScrollingDrawArea::BuildLines(std::vector<XUIColumn*> const& columns, std::vector<XString> const& texts,
                                      std::vector<XUIColors> const& colors)
{
    // Starts from an empty list, so that a second build replaces the first instead of adding to
    // it.
    DeleteLines();
    for (size_t i = 0; i < columns.size(); ++i) {
        int32_t const start = IsLabelColumn(columns[i]) ? m_valueStart : m_clientRect.left;
        WrapCell(start, m_clientRight, columns[i], texts[i].Get(), colors[i]);
    }
}

void XUIScrollingDrawArea::WrapCell(int32_t startX, int32_t endX, XUIColumn* column, char const* cellText,
                                    XUIColors const& colors)
{
    bool const label = IsLabelColumn(column);
    XString text;
    XUIColumnField* field = column->CurrentField();
    // Without a label strip the title is part of the text and wraps with it. A label column's
    // title is drawn apart, by DrawLine.
    if (!label && field != nullptr)
        text = field->DisplayTitle();
    text += XUISafeStr(cellText);
    uint32_t style = column->Flags() & (XUIFont::kBold | XUIFont::kItalic);
    if (column->Style() != 0)
        style |= XUIFont::kItalic;

    // One measuring call for the whole text, in the line's font.
    std::vector<int32_t> extents;
    // During a layout the measuring DC is already open and is reused; otherwise one is opened just
    // for this call. Without a DC the extents stay empty and no characters are passed on for
    // wrapping.
    bool const own = DC() == nullptr && BeginMeasure();
    if (DC() != nullptr) {
        XUIFont font(style);
        // Measured in the style the line is drawn with, since bold or italic text can have other
        // widths and would break at other places.
        if (style != 0)
            font.Select(DC());
        XUIPartialExtents(this, text.Get(), int32_t(text.Length()), extents);
        if (style != 0)
            font.Deselect(DC());
    }
    if (own)
        EndMeasure();

    int32_t const room = endX - startX;
    std::vector<XUIWrappedLine> wrapped;
    XUIWrapLines(text.Get(), int32_t(extents.size()), extents.data(), room, wrapped);
    bool const centred = (column->Flags() & XUIColumn::kAlignMask) == XUIColumn::kAlignCentre;
    int32_t piece = 0;
    for (XUIWrappedLine const& w : wrapped) {
        auto* line = new XUIDrawLine;
        line->lineIndex = LineCount();
        line->textLine = w.textLine;
        // Counts the wrapped lines of this cell from 0. Piece 0 is the one that carries the label
        // and opens the chooser.
        line->piece = piece++;
        line->column = column;
        line->text = XString(text.Get() + w.start, uint32_t(w.length));
        // A centred piece of 60 in a room of 100 starts 20 further right; one that fills the room
        // is not moved.
        line->xStart = startX + (centred && w.width < room ? (room - w.width) / 2 : 0);
        // In a label column the line reaches the right edge, so its fill and its tap area do too.
        // Other lines end with their text.
        line->xEnd = label ? endX : line->xStart + w.width;
        line->fontStyle = style;
        line->colors = colors;
        m_lines.Append(static_cast<XUIObject*>(line));
    }
}

// --- Drawing ---

int32_t XUIScrollingDrawArea::LineTop(int32_t lineIndex) const
{
    return m_clientRect.top + (lineIndex - m_rows.position) * m_lineHeight;
}

XUIRect XUIScrollingDrawArea::LabelRect(XUIDrawLine const& line) const
{
    int32_t const top = LineTop(line.lineIndex);
    return XUIRect(m_clientRect.left, top, m_valueStart, top + m_lineHeight);
}

void XUIScrollingDrawArea::Draw()
{
    XUIColors saved{};
    SetColors(saved, XUIColors::Default, false, false);
    FillRect(m_clientRect);
    if (NoticeShown()) {
        XUIRect inset = m_clientRect;
        inset.Inflate(-1, -1);
        DrawWrappedText(NoticeText().Get(), inset, kTextCentre);
    } else {
        bool const focused = IsFocused();
        // The last page may be short, so the end is limited by the number of lines as well as by
        // the page.
        int32_t const last = std::min(LineCount(), m_rows.position + m_rows.page);
        for (int32_t i = m_rows.position; i < last; ++i) {
            int32_t const row = i + m_rows.fixed;
            bool const current = focused && row == m_rows.current;
            DrawCell(row, m_columns.current, current, focused);
        }
        // Drawn after the lines, because the frame may overlap them and has to lie on top.
        if (m_picture != nullptr)
            DrawPicture(focused && m_rows.current >= 0 && m_rows.current < m_rows.fixed);
    }
    RestoreColors(saved);
    if (m_rows.scrollBar != nullptr) {
        // The bar gets its range and position with each paint, so a scroll needs no more than an
        // invalidation to move the thumb.
        m_rows.scrollBar->SetRange(m_rows.position, m_rows.count, m_rows.page);
        m_rows.scrollBar->ShowNeeded(m_rows.barNeeded && !HasFlags(kHidden));
    }
}

void XUIScrollingDrawArea::DrawCell(int32_t row, int32_t column, bool selected, bool focused)
{
    if (row < 0)
        return;
    if (row < m_rows.fixed) {
        DrawPicture(selected && focused);
        if (selected && focused)
            SetFocusRect(m_pictureFrame);
        return;
    }
    XUIDrawLine const* line = Line(row - m_rows.fixed);
    if (line == nullptr)
        return;
    // The label is selected just on the first piece of a label column. With column 0 on a later
    // piece the selection falls on the value, so a current line still shows it.
    bool const label = selected && column == 0 && IsLabelColumn(line->column) && line->piece == 0;
    DrawLine(*line, label, selected && !label, focused);
    if (selected && focused) {
        int32_t const top = LineTop(line->lineIndex);
        SetFocusRect(label ? LabelRect(*line) : XUIRect(line->xStart, top, line->xEnd, top + m_lineHeight));
    }
}

void XUIScrollingDrawArea::DrawLine(XUIDrawLine const& line, bool labelSelected, bool valueSelected, bool focused)
{
    int32_t const top = LineTop(line.lineIndex);
    XUIColors saved{};
    if (IsLabelColumn(line.column) && line.piece == 0) {
        XUIRect strip = LabelRect(line);
        XUIRect check = strip;
        // Tests a copy, so that strip keeps its full size for drawing. Where the picture covers
        // the strip, no label is drawn.
        bool const besidePicture = m_picture != nullptr && check.Intersect(m_pictureFrame);
        XUIColumnField* field = line.column->CurrentField();
        if (!besidePicture && field != nullptr && strip.Width() > 0) {
            XUIColors const& triple = line.column->Colors() != nullptr ? *line.column->Colors() : XUIColors::Default;
            SetColors(saved, triple, labelSelected, focused);
            FillRect(strip);
            XString const& title = field->DisplayTitle();
            int32_t const titleWidth = TextWidth(title.Get(), -1);
            DrawTextAt(title.Get(), -1, strip.left, top, strip.Width(), kTextRight, titleWidth);
            if (line.column->Fields().FieldCount() > 1) {
                // The title is right-aligned, so the mark goes directly left of it: in a strip
                // from 0 to 80 a title of 50 puts the mark's right edge at 30. The minimum keeps
                // that edge inside the strip.
                int32_t const right = strip.right - std::min(titleWidth, strip.Width());
                DrawTriangle(XUIRect(right - XUIChooserMarkWidth, top, right, top + m_lineHeight));
            }
            RestoreColors(saved);
        }
    }
    SetColors(saved, line.colors, valueSelected, focused);
    FillRect(XUIRect(line.xStart, top, line.xEnd, top + m_lineHeight));
    // Plain lines keep the DC's font; a style selects its own.
    XUIFont font(line.fontStyle);
    bool const styled = line.fontStyle != 0 && DC() != nullptr;
    if (styled)
        font.Select(DC());
    DrawTextAt(line.text.Get(), -1, line.xStart, top, line.xEnd - line.xStart, 0, -1);
    if (styled)
        font.Deselect(DC());
    RestoreColors(saved);
}

void XUIScrollingDrawArea::DrawPicture(bool selected)
{
    if (m_picture == nullptr)
        return;
    XUIColors saved{};
    SetColors(saved, m_pictureColors, selected, selected);
    FillRect(m_pictureFrame);
    m_picture->Draw(DC(), m_pictureRect.left, m_pictureRect.top);
    RestoreColors(saved);
}

bool XUIScrollingDrawArea::ScrollTo(int32_t rowPosition, int32_t columnPosition, uint32_t flags)
{
    // The base forgets a current item scrolled out of the page; the area
    // keeps it (the next paint comes after this returns).
    int32_t const row = m_rows.current;
    int32_t const column = m_columns.current;
    // kDrawNow is held back from the base, which would otherwise draw while the current cell is
    // forgotten. It is applied below, once the cell is restored.
    bool const moved = XUIScrollingControl::ScrollTo(rowPosition, columnPosition, flags & ~uint32_t(kDrawNow));
    m_rows.current = row;
    m_columns.current = column;
    if (moved && (flags & kDrawNow))
        Invalidate(kDrawNow);
    return moved;
}

// --- Input ---

bool XUIScrollingDrawArea::OnKey(XUIKeyEvent const& event)
{
    int32_t const command = event.command;
    // The cases below claim a key even before it fires, but act only when it does.
    bool const fired = event.firedCommand == command && command != XUIKeyEvent::kNone;
    Layout();
    int32_t const current = m_rows.current;
    bool const onPicture = current >= 0 && current < m_rows.fixed;
    switch (command) {
    case XUIKeyEvent::kUp:
        // Covers the picture and the first line: rows 0 and 1 with a picture, row 0 without.
        // Returning false leaves the key unused.
        if (current >= 0 && current <= m_rows.fixed)
            return false;  // the first line (or the picture): the focus moves on
        break;
    case XUIKeyEvent::kDown:
        if (onPicture)
            return false;
        break;
    case XUIKeyEvent::kLeft:
        // From any line, left goes to the picture. Without a picture the base handles the key and
        // steps from value to label.
        if (m_rows.fixed > 0 && current >= m_rows.fixed) {
            if (fired)
                SetCurrentCell(0, 0, true);
            return true;
        }
        break;
    case XUIKeyEvent::kRight:
        if (onPicture) {
            if (fired && m_rows.count > 0)
                SetCurrentCell(m_rows.fixed + m_rows.position, 1, true);
            return true;
        }
        break;
    case XUIKeyEvent::kAction:
        if (fired) {
            // A pending notice takes the key: it is cleared and nothing is activated.
            if (XUIPendingNotice().Length() != 0) {
                ClearNotice();
            } else {
                XUIPoint const centre = FocusRect().Center();
                SetTapPoint(centre.x, centre.y);
                Activate();
            }
        }
        return true;
    default:
        break;
    }
    return XUIScrollingControl::OnKey(event);
}

bool XUIScrollingDrawArea::HitTest(int32_t x, int32_t y, int32_t& row, int32_t& part) const
{
    // Tested first because the picture lies over the lines.
    if (m_picture != nullptr && m_pictureFrame.Contains(x, y)) {
        row = 0;
        part = 0;
        return true;
    }
    if (m_lineHeight <= 0 || y < m_clientRect.top)
        return false;
    XUIDrawLine const* line = Line(m_rows.position + (y - m_clientRect.top) / m_lineHeight);
    if (line == nullptr || x >= line->xEnd)
        return false;
    row = line->lineIndex + m_rows.fixed;
    // Part 0 is what lies left of the text, the label strip in a label column; part 1 is the
    // value.
    part = x > line->xStart ? 1 : 0;
    return true;
}

bool XUIScrollingDrawArea::OnMouse(XUIMouseEvent const& event)
{
    // The release that dismisses a notice does nothing else, so it cannot activate the line below
    // it.
    if (event.up && XUIPendingNotice().Length() != 0) {
        ClearNotice();
        return true;
    }
    int32_t const x = event.x + m_clientRect.left;
    int32_t const y = event.y + m_clientRect.top;
    Layout();
    int32_t row = -1;
    int32_t part = -1;
    if (!HitTest(x, y, row, part)) {
        if (event.up)
            PostCommand(x, y);
        return true;
    }
    // Press and release both pass here. If the press moved the page to keep the row in the middle,
    // the release at the same point would hit another line.
    m_keepMiddleSuspended = true;
    SetCurrentCell(row, part, true);
    m_keepMiddleSuspended = false;
    if (event.up) {
        POINT point{x, y};
        // The tap point is stored in the coordinates of the top-level window, not of this control.
        if (IsLive() && TopLevelHandle() != nullptr)
            MapWindowPoints(m_window, TopLevelHandle(), &point, 1);
        SetTapPoint(point.x, point.y);
        Activate();
    }
    return true;
}

void XUIScrollingDrawArea::Activate()
{
    int32_t const row = m_rows.current;
    int32_t const part = m_columns.current;
    if (row < 0)
        return;
    if (row < m_rows.fixed) {
        NotifyParent(0, 0, m_pictureColumn);
        return;
    }
    XUIDrawLine const* line = Line(row - m_rows.fixed);
    if (line == nullptr)
        return;
    // A label with several fields opens the chooser instead of reporting to the parent. With a
    // single field there is nothing to choose, and the label is reported like a value.
    if (part == 0 && line->piece == 0 && line->column->Fields().FieldCount() >= 2) {
        OpenFieldChooser(*line);
        return;
    }
    if (m_rows.IsVisible(row) && m_columns.IsVisible(part)) {
        NotifyParent(line->textLine, line->column->Index(), line->column);
        return;
    }
    // ScrollTo keeps a current line that was scrolled away, so activating it first brings it back
    // and reports nothing. SetCurrentCell scrolls although the cell is unchanged, because it is
    // not visible.
    SetCurrentCell(row, part >= 0 ? part : 1, true);  // back into view
}

void XUIScrollingDrawArea::OpenFieldChooser(XUIDrawLine const& line)
{
    auto* list = dynamic_cast<XUIListBox*>(PopupList());
    if (list == nullptr)
        return;
    XUIRect anchor = LabelRect(line);
    // LabelRect is relative to this control, so its origin is added for the popup.
    anchor.Offset(m_bounds.left, m_bounds.top);
    // Remembered until OnChoice, which gets only an index. Layout forgets it if the source changes
    // or reloads in the meantime.
    m_chooserColumn = line.column;
    list->Popup(this, anchor, &line.column->Fields(), line.column->CurrentFieldIndex());
}

bool XUIScrollingDrawArea::OnChoice(XUIChoiceData const& choice)
{
    Layout();  // a rebound or reloaded source forgets the chooser's column
    XUIColumn* column = m_chooserColumn;
    // Cleared before the checks, so that one opening of the chooser serves one choice, even a
    // refused one.
    m_chooserColumn = nullptr;
    if (column == nullptr || choice.index < 0 || choice.index >= column->Fields().FieldCount())
        return false;
    column->SetCurrentFieldIndex(choice.index);
    // Another field can change the title and with it the wrapping. The lines are rebuilt before
    // the parent is told, so the current row passed on fits the new lines.
    m_layoutDirty = 1;
    Layout();
    NotifyParent(m_rows.current, m_columns.current, column);
    Invalidate(0);
    return true;
}
