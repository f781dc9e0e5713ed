/*
 * Keeps a page's control and its content pane joined while either changes, and carries the grid
 * state in both directions. On activation the state flows from the address into the grid
 * preference, then into the pane's sorting and the grid's cell. A tap flows back from the grid
 * into the same preference, from which SaveState writes it to an address. A page outside a record
 * chapter gets null from Chapter(), which the callers here test.
 */
#include "recordpage.h"

#include "detailpane.h"
#include "ownedrecordpane.h"
#include "recordchapterview.h"
#include "recordpagesupport.h"
#include "viewerprefs.h"
#include "xuicolumn.h"
#include "xuicombobox.h"
#include "xuigrid.h"
#include "xuilistbox.h"
#include "xuimessages.h"
#include "xuipopuptext.h"
#include "xuiscrollingdrawarea.h"
#include "xuri.h"

// --- RecordPage ---

RecordPage::RecordPage(PageGroup* group, char const* name, char const* helpTopic, bool usesStrip, ChapterPrefs& prefs,
                       int32_t stripKind)
    : Page(group, name, helpTopic, usesStrip), m_prefs(prefs), m_stripKind(stripKind)
{
}

RecordPage::~RecordPage()
{
    if (m_control != nullptr)
        m_control->SetDataSource(nullptr);
}

void RecordPage::SetBounds(XUIRect const& bounds)
{
    Page::SetBounds(bounds);
    if (m_control != nullptr)
        m_control->SetBounds(bounds);
}

void RecordPage::Activate(XURI const& address)
{
    Page::Activate(address);
    ShowStrips();
}

void RecordPage::ShowStrips()
{
    RecordChapterView* chapter = Chapter();
    if (chapter == nullptr)
        return;
    if (m_stripKind == kNoStrip)
        chapter->ShowNoStrips();
    else
        chapter->ShowComboStrips(m_stripKind);
}

void RecordPage::ResetPane()
{
    if (m_pane)
        m_pane->Reset();
}

void RecordPage::OnCellTap(XUINotifyData const& cell)
{
    if (Chapter() != nullptr && m_control != nullptr)
        Chapter()->OpenLinkedCell(*m_control, cell);
}

// The cast also answers null for a view of another kind, so one null test covers a missing group
// and a foreign view.
RecordChapterView* RecordPage::Chapter() const
{
    return Group() != nullptr ? dynamic_cast<RecordChapterView*>(Group()->View()) : nullptr;
}

int32_t RecordPage::ControlId() const
{
    return m_control != nullptr ? m_control->ControlId() : 0;
}

XDBRecord* RecordPage::CurrentRecord() const
{
    RecordChapterView* chapter = Chapter();
    return chapter != nullptr ? chapter->CurrentRecord() : nullptr;
}

// Without a chapter the pane is updated with a null progress object, so a pane's load and sort
// must accept null.
void RecordPage::UpdatePane()
{
    if (m_pane)
        m_pane->Update(Chapter() != nullptr ? Chapter()->Progress() : nullptr);
}

XUIGrid* RecordPage::MakeGrid(int32_t id, int32_t vbarId, int32_t hbarId, uint32_t flags, int32_t listId)
{
    auto* grid = new XUIGrid(this, id, vbarId, hbarId, flags);
    // m_control must be set before AddChooserList, which dereferences it. Make the control before
    // the pane as well: SetPane attaches only to a control that already exists, and making a
    // control attaches no pane.
    m_control = grid;
    AddChooserList(listId);
    return grid;
}

XUIScrollingDrawArea* RecordPage::MakeDrawArea(int32_t id, int32_t vbarId, int32_t listId)
{
    auto* area = new XUIScrollingDrawArea(this, id, vbarId, 0);
    m_control = area;
    AddChooserList(listId);
    return area;
}

void RecordPage::AddChooserList(int32_t listId)
{
    if (listId == 0)
        return;
    auto* list = new XUIListBox(this, listId);
    list->Show(false);
    m_control->SetPopupList(list);
}

void RecordPage::SetPane(std::unique_ptr<XUIDataSource> pane)
{
    // Detached first, because the move below deletes the old pane while the control would still
    // point to it.
    if (m_control != nullptr)
        m_control->SetDataSource(nullptr);
    m_pane = std::move(pane);
    if (m_control != nullptr && m_pane)
        m_control->SetDataSource(m_pane.get());
}

// --- GridPage ---

GridPage::GridPage(PageGroup* group, char const* name, char const* helpTopic, ChapterPrefs& prefs, int32_t stripKind,
                   int32_t gridPref)
    : RecordPage(group, name, helpTopic, true, prefs, stripKind), m_gridPref(gridPref)
{
}

// The reference leads into the chapter's preferences, so a write through it is the stored state at
// once. The index is not checked here.
GridStatePref& GridPage::GridPref() const
{
    return Prefs().m_grids[m_gridPref];
}

XUIGrid* GridPage::Grid() const
{
    return dynamic_cast<XUIGrid*>(Control());
}

// Turns grid rows into pane rows: with a header, grid row 1 is pane row 0. The stored m_row is a
// grid row, title included.
int32_t GridPage::TitleRows() const
{
    XUIGrid const* grid = Grid();
    return grid != nullptr && grid->HasFlags(XUIGrid::kHeader) ? 1 : 0;
}

void GridPage::SaveState(XURI& address, int32_t kind)
{
    if (kind >= ChapterView::kFullState)
        GridPref().SaveToURI(address);
}

// The order matters: the preference is read before ApplySort uses it, the owner is bound before
// the pane loads, and the cell is placed once the new record's rows exist.
void GridPage::ActivateGrid(XURI const& address)
{
    RecordPage::Activate(address);
    GridPref().LoadFromURI(address);
    BindOwner();
    ApplySort();
    UpdatePane();
    PlaceCell();
}

void GridPage::BindOwner()
{
    if (auto* pane = PaneAs<OwnedRecordPane>())
        pane->Bind(CurrentRecord());
}

void GridPage::ApplySort()
{
    if (Pane() != nullptr && Pane()->Sorting() != GridPref().m_sort)
        Pane()->Sorting() = GridPref().m_sort;
}

void GridPage::PlaceCell()
{
    if (XUIGrid* grid = Grid()) {
        // The stored row may come from a record with more rows, say row 12 where this one has 5,
        // hence the clamped call. The redraw is asked for even if the cell stays put, since the
        // contents may differ.
        grid->SetCurrentCellClamped(GridPref().m_row, GridPref().m_col, false);
        grid->Invalidate(0);
    }
}

// The cell is remembered before any test, so a title tap moves it too. With a header, a tap on
// grid row 3 reaches OnDataTap as pane row 2.
void GridPage::OnCellTap(XUINotifyData const& cell)
{
    GridStatePref& pref = GridPref();
    pref.m_row = cell.row;
    pref.m_col = cell.column;
    auto const* column = static_cast<XUIColumn const*>(cell.data);
    if (column == nullptr || Pane() == nullptr)
        return;
    if (cell.row < TitleRows()) {
        XUIColumnField const* field = column->CurrentField();
        if (field == nullptr)
            return;
        Pane()->Sorting().Toggle(field->Name().Get());
        pref.m_sort = Pane()->Sorting();
        // Runs before UpdatePane, so what an override selects is part of the same sort.
        AfterSortTap();
        UpdatePane();
        if (XUIGrid* grid = Grid())
            grid->Invalidate(0);
        return;
    }
    OnDataTap(cell.row - TitleRows(), *column);
}

void GridPage::OnDataTap(int32_t row, XUIColumn const& column)
{
    XString text;
    PopupText(CellDetail(row, column, text).Get());
}

// An OwnedRecordPane is asked by the column's kind, other panes by its index. Pane() is not
// tested, because OnCellTap returns before OnDataTap when there is no pane.
XString& GridPage::CellDetail(int32_t row, XUIColumn const& column, XString& out)
{
    if (auto const* pane = PaneAs<OwnedRecordPane>())
        return pane->DetailText(row, column.Kind(), out);
    return Pane()->GetCellText(row, column.Index(), out);
}

void GridPage::TakeStripChoice(bool second, StringPref& stored, std::function<void(int32_t)> const& choose)
{
    RecordChapterView* chapter = Chapter();
    XUIComboBox* combo = chapter == nullptr ? nullptr : second ? chapter->SecondCombo() : chapter->FirstCombo();
    if (!TakeComboChoice(combo, stored))
        return;
    // The pane must hear of the choice before UpdatePane, which otherwise finds nothing new to do.
    choose(combo->GetSelection());
    UpdatePane();
    PlaceCell();
}

void GridPage::PopupText(char const* text)
{
    RecordChapterView* chapter = Chapter();
    if (chapter != nullptr && chapter->PopupList() != nullptr && text != nullptr && *text != '\0')
        chapter->PopupList()->Show(Control(), text);
}

// --- DetailPage ---

DetailPage::DetailPage(PageGroup* group, char const* name, char const* helpTopic, ChapterPrefs& prefs)
    : RecordPage(group, name, helpTopic, true, prefs, kNoStrip)
{
}

void DetailPage::Activate(XURI const& address)
{
    RecordPage::Activate(address);
    if (auto* pane = PaneAs<DetailPane>())
        pane->Bind(CurrentRecord());
    Redraw();
}

void DetailPage::Redraw()
{
    UpdatePane();
    if (auto* area = dynamic_cast<XUIScrollingDrawArea*>(Control()))
        area->Invalidate(0);
}
