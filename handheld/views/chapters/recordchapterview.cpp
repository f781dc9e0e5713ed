/*
 * Holds the one record a chapter shows and keeps it in step with the list's sort and selected row.
 * RestoreState settles all three from the address; ShowRecord then relies on them for the loading
 * text and calendar before it activates the page, so it must come after. StepRecord never touches
 * the record itself: it sends an altered address through the application, and the new record
 * arrives by the next restore. Group tabs are built from the school's imported data, while their
 * pictures are set again for the record.
 */
#include "recordchapterview.h"

#include "calendarcontext.h"
#include "loginstate.h"
#include "recordlist.h"
#include "viewerapp.h"
#include "viewerprefs.h"
#include "xdbrecord.h"
#include "xuicolumn.h"
#include "xuikeyevent.h"
#include "xuinotices.h"
#include "xuitabbar.h"
#include "xuri.h"

namespace {

// The groups in creation order with their slots.
struct GroupRow {
    char const* name;
    int32_t slot;
};
GroupRow const kGroups[] = {{"Default", RecordView::kDefaultSlot},
                            {"Note", RecordView::kNoteSlot},
                            {"Medical", RecordView::kMedicalSlot},
                            {"Conduct", RecordView::kConductSlot}};

// The picture arrays are handed on as bare pointers, so these lengths go with them; an array that
// changes its length needs its constant changed too.
constexpr int32_t kImageCount = 3;
constexpr int32_t kConductImageCount = 6;

// The column of the list whose id (kind) is id, -1 without one.
int32_t ColumnWithId(XUIDataSource const& list, int32_t id)
{
    for (int32_t n = 0; n < list.ColumnCount(); ++n)
        if (list.Column(n)->Kind() == id)
            return n;
    return -1;
}

}  // namespace

RecordChapterView::RecordChapterView(XUIWindow* parent, int32_t dialogId, int32_t pageTabBarId,
                                     char const* chapterName, char const* noun, ChapterPrefs& prefs)
    : RecordView(parent, dialogId, pageTabBarId, chapterName, "Search", noun), m_ownPrefs(prefs)
{
}

RecordChapterView::~RecordChapterView() = default;

void RecordChapterView::CreatePageGroups()
{
    // Pages are created on these groups, so a chapter calls this before it makes its first page.
    for (GroupRow const& row : kGroups)
        SetSlotGroup(row.slot, new PageGroup(this, row.name));
}

// --- Group tabs ---

void RecordChapterView::UpdateGroupTabs(uint32_t importedFields)
{
    ViewerApp* app = ViewerApp::Instance();
    // The calls below make the full set again, so the old tabs must go first or a later load would
    // add to them.
    if (GroupTabBar() != nullptr)
        GroupTabBar()->RemoveAllTabs();
    ViewerImageLists const* images = app != nullptr ? &app->Images() : nullptr;
    bool const have = images != nullptr;
    // Offers a group by its bit: a word of 5 (4 + 1) gives Conduct and Note but no Medical.
    // Conduct starts with picture 2, the others with picture 0, until SetGroupTabIcons runs.
    MakeGroupTab(kConductSlot, (importedFields & 4) != 0, "Conduct", have ? images->conduct : nullptr,
                 kConductImageCount, 2);
    MakeGroupTab(kMedicalSlot, (importedFields & 2) != 0, "Medical", have ? images->medical : nullptr, kImageCount, 0);
    MakeGroupTab(kNoteSlot, (importedFields & 1) != 0, "Note", have ? images->note : nullptr, kImageCount, 0);
    MakeGroupTab(kDefaultSlot, true, "Default", have ? images->defaults : nullptr, kImageCount, 0);
}

void RecordChapterView::SetGroupTabIcons(XUIImage const* defaults, int32_t defaultIndex, int32_t noteIndex,
                                         int32_t medicalIndex, int32_t conductIndex)
{
    ViewerApp* app = ViewerApp::Instance();
    XUITabBar* tabs = GroupTabBar();
    if (tabs == nullptr || app == nullptr)
        return;
    ViewerImageLists const& images = app->Images();
    // Matches tabs by the slot kept as their kind, not by position, since groups not offered have
    // no tab: without Conduct and Medical, Note is tab 0 instead of 2.
    for (int32_t n = 0; n < tabs->TabCount(); ++n) {
        XUIColumn* tab = tabs->Tabs().Column(n);
        switch (tab->Kind()) {
        case kConductSlot: tab->SetHeaderImage(TabImage(images.conduct, kConductImageCount, conductIndex)); break;
        case kMedicalSlot: tab->SetHeaderImage(TabImage(images.medical, kImageCount, medicalIndex)); break;
        case kNoteSlot: tab->SetHeaderImage(TabImage(images.note, kImageCount, noteIndex)); break;
        default: tab->SetHeaderImage(TabImage(defaults, kImageCount, defaultIndex)); break;
        }
    }
    tabs->Invalidate(0);
}

// --- Previous and next ---

bool RecordChapterView::CanGoNext() const
{
    RecordList* list = List();
    // With 300 records the last list row is 299, and 299 < 299 ends the walk.
    return list != nullptr && ListRow() < list->RowCount() - 1;
}

void RecordChapterView::StepRecord(bool next)
{
    ViewerApp* app = ViewerApp::Instance();
    if (app == nullptr)
        return;
    XURI address;
    SaveState(address, kFullState);
    // The full state carries page and sort along; just the row is replaced, here as a grid row
    // that counts the title row. The range is not checked here, so OnKey tests both ends before it
    // calls.
    address.SetInt("RecordRow", SelectedGridRow() + (next ? 1 : -1));
    app->GoTo(address);
}

bool RecordChapterView::OnKey(XUIKeyEvent const& event)
{
    if (ChapterView::OnKey(event))
        return true;
    // Works on a copy, because the preferences may remap the key and the caller's event is const.
    XUIKeyEvent mapped = event;
    if (ViewerApp* app = ViewerApp::Instance())
        app->Viewer().MapRecordKey(mapped);
    bool const back = mapped.firedCommand == XUIKeyEvent::kPageUp || mapped.firedCommand == XUIKeyEvent::kNavigateUp;
    bool const forward =
        mapped.firedCommand == XUIKeyEvent::kPageDown || mapped.firedCommand == XUIKeyEvent::kNavigateDown;
    // Grid row kTitleRows is the first record, so stepping back needs a greater one. At either end
    // the key is reported as unhandled and no history entry is made.
    if (back && SelectedGridRow() > kTitleRows)
        StepRecord(false);
    else if (forward && CanGoNext())
        StepRecord(true);
    else
        return false;
    return true;
}

// --- Restore and show ---

void RecordChapterView::RestoreState(XURI const& address)
{
    RecordView::RestoreState(address);
    RecordList* list = List();
    uint32_t const number = address.GetLong("RecordIdx", XDBTable::kNoRecord);
    int32_t listRow = ListRow();
    if (number != XDBTable::kNoRecord && list != nullptr) {
        // A record is found by its number only in an order that can locate
        // it; the stored sort follows, so the row stays right.
        RecordColumn const* column = list->CurrentSortColumn();
        if (column == nullptr || !column->Locate()) {
            SortPref& sort = Prefs()->m_listSort;
            sort.m_spec.SetField("ID Number");
            sort.m_spec.SetDescending(false);
            list->Sorting() = sort.m_spec;
        }
        // The list must be in its final order before FindRow, or the row would belong to the old
        // sort.
        list->Update(Progress());
        listRow = list->FindRow(number);
        SetSelectedGridRow(listRow + kTitleRows);
        // Forces the fetch below even when the base restore saw nothing to reload.
        SetReloadFlag(true);
    }

    // A notice that is already pending is kept and not overwritten.
    if (XUIPendingNotice().Length() == 0 && (list == nullptr || list->RowCount() == 0))
        XUIPendingNotice().PrintF(256, "This school database contains no %s data.", Noun().Get());

    if (ReloadFlag()) {
        m_record.reset(list != nullptr && listRow >= 0 ? list->GetRecordAtRow(listRow) : nullptr);
    }
    // Catches a row or number that led to no record: for an unknown RecordIdx the negative row
    // empties m_record, and the first record is shown with the selected row set to match.
    if (!m_record && list != nullptr && list->RowCount() > 0) {
        m_record.reset(list->GetRecordAtRow(0));
        SetSelectedGridRow(kTitleRows);
    }
}

void RecordChapterView::ShowRecord(XURI const& address, int32_t titleColumn, int32_t calendar)
{
    ViewerApp* app = ViewerApp::Instance();
    RecordList* list = List();
    XString title;
    if (m_record && list != nullptr) {
        int32_t const column = ColumnWithId(*list, titleColumn);
        if (column >= 0)
            list->GetCellText(ListRow(), column, title);
        ShowLoading(title.Get());
    }

    auto* context = app != nullptr ? dynamic_cast<CalendarContext*>(app->SchoolData(kCalendarContext)) : nullptr;
    if (context != nullptr) {
        // Without a record the present calendar is selected again, so an empty chapter does not
        // drop the one in use.
        context->Select(m_record ? calendar : context->Selected());
        context->Update(Progress());
    }

    // Without a page (a group offering none) nothing is activated, and the
    // page tabs are emptied.
    Page* page = CurrentPage();
    bool const tabs = page != nullptr && page->UsesPageTabs();
    if (page != nullptr) {
        // The page tab bar is hidden before a page without tabs appears, but shown for other pages
        // only after AfterLoad has finished.
        if (!tabs && PageTabBar() != nullptr)
            PageTabBar()->Show(false);
        page->Activate(address);
        page->Show(true);
    }
    AfterLoad(address, title.Get());
    if (tabs && PageTabBar() != nullptr)
        PageTabBar()->Show(true);
}
