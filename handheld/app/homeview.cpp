/*
 * Lists the application's schools in a grid and turns typing or picking into a move. Keys go to
 * the search edit, whose change notice returns through OnCommand and moves the grid's current row;
 * a picked row becomes an address handed to the application. Grid rows include the header, so rows
 * are shifted by TitleRows in both directions. The grid and edit exist only after OnCreate, and
 * the application may be null, so the methods check for them.
 */
#include "homeview.h"

#include <memory>

#include "qvdbschool.h"
#include "schoollist.h"
#include "viewerapp.h"
#include "wcecontrols.h"
#include "xappinfo.h"
#include "xuiedit.h"
#include "xuigrid.h"
#include "xuri.h"

HomeView::HomeView(ViewerApp* app)
    : ChapterView(app, kHomeDialogId, kHomeDefaultControl, "Home", "Home", "Module"), m_app(app)
{
    SetHelpTopic("Home_View");
}

ChapterView* MakeHomeView(ViewerApp* app)
{
    return new HomeView(app);
}

void HomeView::OnCreate()
{
    // The three windows come first, because the grid is built on their ids.
    EnsureItem(kGridId, u"XUIGRID_CLASS", WS_VISIBLE);
    EnsureItem(kVBarId, u"SCROLLBAR", SBS_VERT);
    EnsureItem(kHBarId, u"SCROLLBAR", SBS_HORZ);
    m_grid = new XUIGrid(this, kGridId, kVBarId, kHBarId, XUIGrid::kHeader);
    m_grid->SetDataSource(m_app != nullptr ? m_app->Schools() : nullptr);
    CreatePageControls(0, kProgressBarId, kContextBarId, kSearchEditId, kResetId, 0, 0, 0, kBackId, kForwardId,
                       kHomeId, m_app != nullptr ? &m_app->HomeImages() : nullptr);
    SetFocusChild(m_grid, 0);
}

void HomeView::SetBounds(XUIRect const& bounds)
{
    ChapterView::SetBounds(bounds);
    // Bounds can arrive before OnCreate has made the grid.
    if (m_grid == nullptr)
        return;
    XUIRect area = ContentArea();
    area.bottom += 1;
    m_grid->SetBounds(area);
}

int32_t HomeView::TitleRows() const
{
    // With the header shown, data row 4 is grid row 5.
    return m_grid != nullptr && m_grid->HasFlags(XUIGrid::kHeader) ? 1 : 0;
}

// --- State ---

void HomeView::SaveState(XURI& address, int32_t kind)
{
    ChapterView::SaveState(address, kind);
    // Lesser kinds of state leave the search text out of the address.
    if (kind >= kFullState && SearchEdit() != nullptr) {
        XString text;
        address.SetString("SearchText", SearchEdit()->GetText(text));
    }
}

void HomeView::RestoreState(XURI const& address)
{
    ChapterView::RestoreState(address);
    // The source is set again only if the application now has a different list.
    if (m_grid != nullptr && m_app != nullptr && m_grid->DataSource() != m_app->Schools())
        m_grid->SetDataSource(m_app->Schools());
    if (SearchEdit() != nullptr) {
        m_restoring = true;  // the school shown stays the current one
        SearchEdit()->SetText(address.GetString("SearchText", XString("")));
        m_restoring = false;
    }
    ShowSearchStrip();
    if (m_grid != nullptr && m_app != nullptr) {
        m_grid->SetCurrentCell(m_app->CurrentSchoolRow() + TitleRows(), 0, false);
        m_grid->Invalidate(0);
    }
    AfterLoad(address, XAppInfo::s_name.Get());
}

// --- Typing and picking ---

void HomeView::FindTyped()
{
    SchoolList* schools = m_app != nullptr ? m_app->Schools() : nullptr;
    if (m_grid == nullptr || SearchEdit() == nullptr || schools == nullptr)
        return;
    XString text;
    SearchEdit()->GetText(text);
    QVDBSchool key(nullptr);
    int32_t const row = schools->FindByText(text, key);
    // A text past every name lands after the list: the last school.
    m_grid->SetCurrentCellClamped(row + TitleRows(), 0, false);
    m_grid->Invalidate(0);
}

void HomeView::OpenSchool(int32_t gridRow)
{
    SchoolList* schools = m_app != nullptr ? m_app->Schools() : nullptr;
    // A tap on the header, grid row 0, gives -1 and is refused below.
    int32_t const row = gridRow - TitleRows();
    if (schools == nullptr || row < 0 || row >= schools->RowCount())
        return;
    std::unique_ptr<QVDBSchool> const school = schools->SchoolAtRow(row);
    if (!school)
        return;
    XURI address;
    // The base address is filled in first; the page segment and the school are then set on top of
    // it.
    m_app->BaseAddress(address);
    address.SetSegment(0, m_app->CurrentModule().startPage);
    address.SetString("School", school->GetName());
    m_app->GoTo(address);
}

bool HomeView::OnKey(XUIKeyEvent const& event)
{
    XUIEdit* edit = SearchEdit();
    if (edit == nullptr)
        return false;
    if (event.firedCommand == XUIKeyEvent::kAction && edit->HasFocus()) {
        SetFocusChild(m_grid, 0);
        return true;
    }
    // A changed text tells the view (EN_CHANGE), which finds it.
    if (!edit->ProcessKey(event))
        return false;
    // The focus follows only a key the edit has used, so other keys leave it where it was.
    SetFocusChild(edit, 0);
    return true;
}

bool HomeView::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == kSearchEditId) {
        // Text put back by RestoreState also raises EN_CHANGE; a search then would move the grid
        // off the current school.
        if (!m_restoring)
            FindTyped();
        return true;
    }
    if (message == XUIM_NOTIFY) {
        XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
        if (data != nullptr && data->controlId == kGridId) {
            // Copied out first, since data points into the message data freed on the next line.
            int32_t const row = data->row;
            XUIFreeMessageData(message, wParam, lParam);
            // While the edit has the focus, the notice is used up without opening a school.
            if (SearchEdit() == nullptr || !SearchEdit()->HasFocus())
                OpenSchool(row);
            return true;
        }
    }
    return ChapterView::OnCommand(message, wParam, lParam);
}
