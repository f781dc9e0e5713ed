// The grid: construction, keys, taps, activation and the field chooser.

#include "xuigrid.h"

#include "xuicolumn.h"
#include "xuidatasource.h"
#include "xuilistbox.h"
#include "xuinotices.h"
#include "xuiscrollbar.h"
#include "xuiwindowclasses.h"

// Turns keys and taps on the grid into a current cell and its activation. OnKey and OnMouse both
// record a tap point and then call Activate, which opens the field chooser, notifies the parent or
// scrolls the cell back into view. The chooser's result comes back later through OnChoice, which
// relies on the column and index that OpenFieldChooser stored.
XUIGrid::XUIGrid(XUIWindow* parent, int32_t id, int32_t vbarId, int32_t hbarId, uint32_t flags)
    : XUIScrollingControl(parent, id, flags),
      m_headerColors{GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)},
      m_visibleColumns(5),
      m_shownColumns(5)
{
    if (vbarId != 0)
        m_rows.scrollBar = new XUIScrollBar(this, vbarId);
    if (hbarId != 0)
        m_columns.scrollBar = new XUIScrollBar(this, hbarId);
}

XUIGrid::~XUIGrid()
{
    m_visibleColumns.RemoveAll();
    m_shownColumns.RemoveAll();
}

void XUIGrid::RegisterWindowClass(HINSTANCE instance)
{
    XUIRegisterWindowClass(XUIWindowClass::kGrid, instance);
}

// --- Input ---

bool XUIGrid::OnKey(XUIKeyEvent const& event)
{
    if (event.command != XUIKeyEvent::kAction)
        return XUIScrollingControl::OnKey(event);
    // The action key's other messages are consumed here, so one press activates once.
    if (event.firedCommand != XUIKeyEvent::kAction || XUICardGone())
        return true;
    if (NoticeShown()) {
        ClearNotice();
        return true;
    }
    // A key has no position of its own, so the centre of the focus rectangle stands in for the
    // tap.
    XUIPoint const centre = FocusRect().Center();
    SetTapPoint(centre.x, centre.y);
    Activate();
    return true;
}

bool XUIGrid::OnMouse(XUIMouseEvent const& event)
{
    if (XUICardGone())
        return true;
    // The release that clears a notice does nothing else: no cell is selected or activated.
    if (event.up && NoticeShown()) {
        ClearNotice();
        return true;
    }
    if (DataSource() == nullptr)
        return true;
    // The hit test depends on the rectangles, so they are brought up to date first.
    Layout();
    int32_t const x = event.x + m_clientRect.left;
    int32_t const y = event.y + m_clientRect.top;
    int32_t row = -1;
    int32_t column = -1;
    // While a notice is shown, a press can still select in the fixed rows: with one fixed row, row
    // 0 is accepted and row 1 is not.
    if (!HitTest(x, y, row, column) || (NoticeShown() && row >= m_rows.fixed))
        return true;
    m_keepMiddleSuspended = true;
    SetCurrentCell(row, column, true);
    // Lowered before Activate, which may itself call SetCurrentCell.
    m_keepMiddleSuspended = false;
    if (event.up) {
        SetTapPoint(x + m_bounds.left, y + m_bounds.top);
        Activate();
    }
    return true;
}

// --- Activation ---

void XUIGrid::Activate()
{
    int32_t row = m_rows.current;
    int32_t column = m_columns.current;
    XUIColumn* object = VisibleColumn(column);
    if (row == 0 && object != nullptr && object->Fields().FieldCount() >= 2) {
        OpenFieldChooser();
        return;
    }
    if (m_rows.IsVisible(row) && m_columns.IsVisible(column)) {
        NotifyParent(row, column, object);
        return;
    }
    // Scrolled out of view (or forgotten): back into view.
    if (row < 0 && m_rows.count > 0)
        row = m_rows.fixed + m_rows.position;
    // A forgotten column becomes the first frozen one, or the first of the page when none is
    // frozen. This path only selects; the parent is not notified until the next activation.
    if (column < 0 && m_columns.Total() > 0)
        column = m_columns.fixed > 0 ? 0 : m_columns.position;
    if (row >= 0 && column >= 0)
        SetCurrentCell(row, column, true);
}

void XUIGrid::OpenFieldChooser()
{
    auto* list = dynamic_cast<XUIListBox*>(PopupList());
    XUIColumn* column = VisibleColumn(m_columns.current);
    XUIRect anchor;
    if (list == nullptr || column == nullptr || !CellRect(m_rows.current, m_columns.current, anchor))
        return;
    // From the grid window's own coordinates to those its bounds are given in.
    anchor.Offset(m_bounds.left, m_bounds.top);
    m_chooserColumn = column;
    m_chooserIndex = column->Index();
    list->Popup(this, anchor, &column->Fields(), column->CurrentFieldIndex());
}

bool XUIGrid::OnChoice(XUIChoiceData const& choice)
{
    XUIColumn* column = m_chooserColumn;
    // Cleared first, so one opening of the chooser accepts one choice at most. The stored pointer
    // is compared with the source's column before it is dereferenced; the order of the tests below
    // matters.
    m_chooserColumn = nullptr;
    // The column must still be the bound source's: a rebinding in between
    // may have deleted it.
    if (column == nullptr || DataSource() == nullptr || DataSource()->Column(m_chooserIndex) != column ||
        choice.index < 0 || choice.index >= column->Fields().FieldCount())
        return false;
    // Set before the parent is notified, so that the column it receives already has the new field.
    column->SetCurrentFieldIndex(choice.index);
    NotifyParent(m_rows.current, m_columns.current, column);
    Invalidate(0);
    return true;
}
