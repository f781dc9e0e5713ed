/*
 * Runs one sortable results grid: a tap, a typed text or a picked date is turned into a row,
 * stored as a cell in the chapter preferences, and shown from there. StoreCell writes whatever it
 * is given; ShowStoredCell then updates the list, limits the cell to what exists and hands it to
 * the grid. Two countings meet here, grid rows that include the title rows and list rows that
 * start at 0 below them, and kTitleRows converts between them. Until AttachList has found a list,
 * searches, sorts and taps return without effect.
 */
#include "searchresultspage.h"

#include "classlist.h"
#include "outcomelist.h"
#include "personlist.h"
#include "qvdbclass.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdblocker.h"
#include "qvdbmainperson.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "recordlist.h"
#include "recordview.h"
#include "schoollist.h"
#include "searchchapterview.h"
#include "viewerapp.h"
#include "viewerprefs.h"
#include "xdbownedstring.h"
#include "xuicolumn.h"
#include "xuidatepicker.h"
#include "xuiedit.h"
#include "xuigrid.h"
#include "xuikeyevent.h"
#include "xuilistbox.h"
#include "xuipopuptext.h"
#include "xuri.h"

namespace {

constexpr int32_t kTitleRows = RecordView::kTitleRows;

// Both ends are inclusive. ShowStoredCell calls this only with at least one row and one column, so
// high is never below low there.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

// A blank record of the table's kind, for the tables the master lists sort
// and search by.
template <class Table, class Record>
bool MakeKeyOf(XDBTable* table, std::unique_ptr<XDBRecord>& key)
{
    // The dynamic type of the table picks the record class. On a mismatch key is left untouched,
    // which lets MakeSearchKey try one pair after another.
    if (dynamic_cast<Table*>(table) == nullptr)
        return false;
    key.reset(new Record(nullptr));
    return true;
}

}  // namespace

// The list is not looked up here: m_list stays null until AttachList.
SearchResultsPage::SearchResultsPage(PageGroup* group, SearchChapterView* view, char const* name, int32_t prefsId,
                                     int32_t listKind, Kind kind, int32_t grid, int32_t vbar, int32_t hbar,
                                     int32_t listBox, uint32_t gridFlags)
    : Page(group, name, "Search_View", true), m_view(view), m_prefsId(prefsId), m_listKind(listKind), m_kind(kind)
{
    m_grid = new XUIGrid(this, grid, vbar, hbar, gridFlags);
    if (listBox != 0) {
        auto* list = new XUIListBox(this, listBox);
        list->Show(false);
        m_grid->SetPopupList(list);
    }
}

ChapterPrefs* SearchResultsPage::Prefs() const
{
    // Looked up on each call and null while there is no application, so callers test the result.
    ViewerApp* app = ViewerApp::Instance();
    return app != nullptr ? &app->Viewer().Chapter(m_prefsId) : nullptr;
}

void SearchResultsPage::SetBounds(XUIRect const& bounds)
{
    Page::SetBounds(bounds);
    if (m_grid != nullptr)
        m_grid->SetBounds(bounds);
}

void SearchResultsPage::AttachList()
{
    ViewerApp* app = ViewerApp::Instance();
    // A list that is not a RecordList counts as none, and the grid then gets a null source too, so
    // grid and page agree.
    m_list = app != nullptr ? dynamic_cast<RecordList*>(app->SchoolData(m_listKind)) : nullptr;
    if (m_grid != nullptr && m_grid->DataSource() != m_list)
        m_grid->SetDataSource(m_list);
    // A non-null m_list also proves that app is not null, which the image lookup below relies on.
    if (m_kind != kPeople || m_list == nullptr)
        return;
    // The grid fits its columns to their titles: an image column is as wide
    // as its header picture, the picture of its group's tab.
    ViewerImageLists const& images = app->Images();
    XUIImage const* const headers[] = {&images.medical[0], &images.conduct[2], &images.note[0]};
    // The column ids index headers directly, so they have to run from 0 to 2 in the order medical,
    // conduct, note. OpenPerson relies on the same numbers.
    for (int32_t id = PersonList::kMedicalColumn; id <= PersonList::kNoteColumn; ++id) {
        XUIColumn* column = ListColumnById(*m_list, id);
        if (column != nullptr && column->HeaderImage() == nullptr)
            column->SetHeaderImage(const_cast<XUIImage*>(headers[id]));
    }
}

std::unique_ptr<XDBRecord> SearchResultsPage::MakeSearchKey() const
{
    std::unique_ptr<XDBRecord> key;
    // The table of the sort wins over the list's own table, since the key has to match the records
    // that are searched.
    XDBTable* table = m_list != nullptr ? (m_list->SortTable() != nullptr ? m_list->SortTable() : m_list->Table())
                                        : nullptr;
    if (table == nullptr)
        return key;
    // The chain stops at the first table that fits. If none does, key stays null and both searches
    // return without moving the cell.
    MakeKeyOf<QVDBStudentTable, QVDBStudent>(table, key) || MakeKeyOf<QVDBStaffTable, QVDBStaff>(table, key) ||
        MakeKeyOf<QVDBLockerTable, QVDBLocker>(table, key) ||
        MakeKeyOf<XDBOwnedStringTable, XDBOwnedString>(table, key) ||
        MakeKeyOf<QVDBClassTable, QVDBClass>(table, key) || MakeKeyOf<QVDBCndInTable, QVDBCndIn>(table, key) ||
        MakeKeyOf<QVDBCndOutTable, QVDBCndOut>(table, key);
    return key;
}

// --- Showing ---

void SearchResultsPage::StoreCell(int32_t row, int32_t column)
{
    // Stored without limits, so callers may pass a row past the end; ShowStoredCell corrects it
    // before the grid sees it.
    if (ChapterPrefs* prefs = Prefs()) {
        prefs->m_listCell.m_row = row;
        prefs->m_listCell.m_col = column;
    }
}

void SearchResultsPage::ShowStoredCell()
{
    ChapterPrefs* prefs = Prefs();
    if (m_grid == nullptr || m_list == nullptr || prefs == nullptr)
        return;
    // The counts below are read after the update, so that they describe the list in its present
    // content and order.
    m_list->Update(m_view != nullptr ? m_view->Progress() : nullptr);
    int32_t const rows = m_list->RowCount();
    int32_t const columns = m_list->VisibleColumnCount();
    // With nothing to select, the stored cell is kept as it is and the grid is only repainted.
    if (rows <= 0 || columns <= 0) {
        m_grid->Invalidate(0);
        return;
    }
    // With one title row and 5 records, grid rows 1 to 5 are allowed: a stored 0 becomes 1 and a
    // stored 9 becomes 5.
    int32_t const row = Clamp(prefs->m_listCell.m_row, kTitleRows, rows - 1 + kTitleRows);
    int32_t const column = Clamp(prefs->m_listCell.m_col, 0, columns - 1);
    // Written back so that the preferences hold the cell really shown.
    StoreCell(row, column);
    m_grid->SetCurrentCell(row, column, true);
}

SearchResultsPage::Strip SearchResultsPage::SortFieldStrip() const
{
    RecordColumn const* field = m_list != nullptr ? m_list->CurrentSortColumn() : nullptr;
    // The date is tested first, so a field with a date setter gets the picker even if it also has
    // a text string.
    if (field != nullptr && field->DateSetter() != nullptr)
        return Strip::kDate;
    // A negative TextString means no text search: -1 gives kNone, 0 gives kText.
    return field == nullptr || field->TextString() < 0 ? Strip::kNone : Strip::kText;
}

// Only switches the strip. Unlike SortBy it starts no search and moves no cell, so coming back to
// a page keeps its position.
void SearchResultsPage::ChooseStrip()
{
    if (m_view == nullptr)
        return;
    switch (SortFieldStrip()) {
    case Strip::kDate: m_view->ShowDateStrip(); break;
    case Strip::kNone: m_view->ShowNoStrips(); break;
    case Strip::kText: m_view->ShowSearchStrip(); break;
    }
}

void SearchResultsPage::Activate(XURI const& address)
{
    Page::Activate(address);
    ShowStoredCell();
    ChooseStrip();
    PageGroup* group = Group();
    if (group == nullptr)
        return;
    // A page that is already the active child needs only a repaint; another one is made active.
    if (group->ActiveChild() == this)
        m_grid->Invalidate(0);
    else
        group->SetActiveChild(this);
}

// --- Searching ---

void SearchResultsPage::SearchForText(XString const& text)
{
    ChapterPrefs* prefs = Prefs();
    std::unique_ptr<XDBRecord> key = MakeSearchKey();
    if (prefs == nullptr || !key)
        return;
    // The result is a list row. If it lies past the end, the clamp catches it: with one title row
    // and 3 records, list row 3 gives grid row 4, which is shown as 3.
    int32_t const row = m_list->FindByText(text, *key);
    // OnSearchEditChanged compares with this text, so a change notice that brings the same text
    // does not search again.
    prefs->m_searchText = text;
    StoreCell(row + kTitleRows, prefs->m_listCell.m_col);
    ShowStoredCell();
}

void SearchResultsPage::SearchForDate(XDate const& date)
{
    ChapterPrefs* prefs = Prefs();
    std::unique_ptr<XDBRecord> key = MakeSearchKey();
    if (prefs == nullptr || !key)
        return;
    // Only the row moves; the column and the stored search text stay as they were.
    int32_t const row = m_list->FindByValue(date, *key);
    StoreCell(row + kTitleRows, prefs->m_listCell.m_col);
    ShowStoredCell();
}

void SearchResultsPage::OnSearchEditChanged()
{
    ChapterPrefs* prefs = Prefs();
    XUIEdit* edit = m_view != nullptr ? m_view->SearchEdit() : nullptr;
    if (prefs == nullptr || edit == nullptr)
        return;
    XString text;
    edit->GetText(text);
    if (text != prefs->m_searchText)
        SearchForText(text);
}

void SearchResultsPage::OnSearchDateChanged()
{
    XUIDatePicker* picker = m_view != nullptr ? m_view->DatePicker() : nullptr;
    // A date means something only while the list is sorted by a date field; under another sort the
    // change is ignored.
    if (picker != nullptr && SortFieldStrip() == Strip::kDate)
        SearchForDate(picker->GetDate());
}

void SearchResultsPage::SortBy(char const* name)
{
    ChapterPrefs* prefs = Prefs();
    if (prefs == nullptr || m_list == nullptr || m_view == nullptr || name == nullptr)
        return;
    m_list->Sorting().Toggle(name);
    // Saved after the toggle, so that the preferences carry the new field and direction.
    prefs->m_listSort.m_spec = m_list->Sorting();
    // The list has to be in its new order before the searches below, because the rows they find
    // depend on it.
    m_list->Update(m_view->Progress());
    // SortFieldStrip now answers for the field just chosen, not for the previous one.
    switch (SortFieldStrip()) {
    case Strip::kDate: {
        m_view->ShowDateStrip();
        XDate const today = XDate::Today();
        if (m_view->DatePicker() != nullptr)
            m_view->DatePicker()->SetDate(today);
        // Called directly, so the cell moves to today's place even when there is no picker.
        SearchForDate(today);
        break;
    }
    case Strip::kNone:
        // Without a search to place the cell, the first record and the first visible column are
        // taken.
        StoreCell(kTitleRows, 0);
        ShowStoredCell();
        m_view->ShowNoStrips();
        break;
    case Strip::kText:
        m_view->ShowSearchStrip();
        // The stored text first, so that emptying the edit searches once.
        prefs->m_searchText = XString("");
        if (m_view->SearchEdit() != nullptr)
            m_view->SearchEdit()->SetText("");
        SearchForText(XString(""));
        break;
    }
}

// --- Keys ---

bool SearchResultsPage::OnKey(XUIKeyEvent const& event)
{
    XUIEdit* edit = m_view != nullptr ? m_view->SearchEdit() : nullptr;
    if (edit == nullptr)
        return false;
    // The action key is never passed to the edit. It moves the focus from the edit to the grid,
    // and in other cases is reported as unhandled.
    if (event.command == XUIKeyEvent::kAction) {
        if (event.firedCommand == XUIKeyEvent::kAction && edit->HasFocus()) {
            m_view->SetFocusChild(m_grid, 0);
            return true;
        }
        return false;
    }
    RecordColumn const* field = m_list != nullptr ? m_list->CurrentSortColumn() : nullptr;
    // The same condition as a SortFieldStrip other than kText: without a text search, keys are
    // left to others.
    if (field == nullptr || field->DateSetter() != nullptr || field->TextString() < 0)
        return false;
    // A changed text tells the view (EN_CHANGE), which searches for it.
    if (!edit->ProcessKey(event))
        return false;
    // The focus follows the key, so typing that began in the grid goes on in the edit.
    m_view->SetFocusChild(edit, 0);
    return true;
}

// --- Taps ---

void SearchResultsPage::OnCellTap(int32_t row, int32_t column)
{
    if (m_list == nullptr || m_grid == nullptr)
        return;
    // Stored before anything opens, because OpenChapter is given no row: the shared preferences
    // carry the choice. After a tap on a title, the searches in SortBy keep this column.
    StoreCell(row, column);
    XUIColumn const* object = m_grid->VisibleColumn(column);
    if (object == nullptr)
        return;
    if (row < kTitleRows) {
        XUIColumnField const* field = object->CurrentField();
        if (field != nullptr)
            SortBy(field->Name().Get());
        return;
    }
    int32_t const listRow = row - kTitleRows;
    // Space below the last record opens nothing: with 3 records only list rows 0 to 2 go on.
    if (listRow >= m_list->RowCount())
        return;
    // Column ids have a meaning only within one kind of list, so m_kind is tested first. Id 0
    // opens the chapter for incidents but the Medical group for people.
    int32_t const id = object->Kind();
    switch (m_kind) {
    case kPeople: OpenPerson(listRow, id); break;
    case kClasses:
        if (id == ClassList::kCourseColumn) {
            OpenChapter(nullptr, nullptr);
        } else if (id == ClassList::kTeacherColumn) {
            auto* classes = dynamic_cast<ClassList*>(m_list);
            // kNoRecord also stands for a list of another type; the tap then does nothing.
            uint32_t const staff = classes != nullptr ? classes->GetStaffOfRow(listRow) : XDBTable::kNoRecord;
            if (staff != XDBTable::kNoRecord)
                m_view->JumpToStaff("Default", "ID", staff);
        } else {
            PopupCell(listRow, id);
        }
        break;
    case kIncidents:
        if (id == 0)
            OpenChapter(nullptr, nullptr);
        else
            PopupCell(listRow, id);
        break;
    case kOutcomes:
        if (id == OutcomeList::kOutcomeColumn) {
            OpenChapter(nullptr, nullptr);
        } else if (id == OutcomeList::kStudentColumn) {
            auto* outcomes = dynamic_cast<OutcomeList*>(m_list);
            // As for the teacher column, the jump needs a record number and is dropped without
            // one.
            uint32_t const student = outcomes != nullptr ? outcomes->GetStudentOfRow(listRow) : XDBTable::kNoRecord;
            if (student != XDBTable::kNoRecord)
                m_view->JumpToStudent("Conduct", nullptr, student);
        } else {
            PopupCell(listRow, id);
        }
        break;
    }
}

void SearchResultsPage::OpenPerson(int32_t listRow, int32_t columnId)
{
    // The page owns this record and frees it on return; it is needed only to choose the target.
    std::unique_ptr<XDBRecord> record(m_list->GetRecordAtRow(listRow));
    // A row whose record is not a main person opens nothing, whichever column was tapped.
    auto const* person = dynamic_cast<QVDBMainPerson const*>(record.get());
    if (person == nullptr)
        return;
    switch (columnId) {
    case 0: OpenChapter("Medical", "Conditions"); break;
    case 1: {
        uint32_t const severity = person->GetCndSeverity();
        // Severities 1 to 3 open Incidents; 0, or 4 and above, open Outcomes.
        OpenChapter("Conduct", severity >= 1 && severity <= 3 ? "Incidents" : "Outcomes");
        break;
    }
    case 2: OpenChapter("Note", nullptr); break;
    default: OpenChapter(nullptr, nullptr); break;
    }
}

void SearchResultsPage::OpenChapter(char const* group, char const* page)
{
    ViewerApp* app = ViewerApp::Instance();
    if (app == nullptr || m_view == nullptr)
        return;
    XURI address;
    // The state of the view goes into the address first; SetViewPath then works on that same
    // address, with this page's name as the chapter.
    m_view->SaveState(address, ChapterView::kChapterState);
    SetViewPath(address, Name().Get(), group, page);
    app->GoTo(address);
}

void SearchResultsPage::PopupCell(int32_t listRow, int32_t columnId)
{
    // Popup texts come from SchoolList only. With another list, no popup, or a false from
    // CellPopupText, nothing is shown.
    auto* list = dynamic_cast<SchoolList*>(m_list);
    XUIPopupText* popup = m_view != nullptr ? m_view->PopupList() : nullptr;
    XString text;
    if (list != nullptr && popup != nullptr && list->CellPopupText(listRow, columnId, text))
        popup->Show(m_grid, text.Get());
}
