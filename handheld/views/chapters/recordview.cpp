/*
 * Turns a page address into the state of a record chapter and back again. RestoreState picks the
 * preferences, master list, group and page, and most other methods work on the pointers it leaves
 * in m_prefs and m_list, so both are null until it has run. Saving writes the stored cell and sort
 * out of those preferences. Jumps and tapped links don't switch the view themselves: they build a
 * new address and hand it to the application's GoTo. Group tabs carry their slot number, which
 * leads a tap back to the page group.
 */
#include "recordview.h"

#include "classlist.h"
#include "detailpane.h"
#include "loginstate.h"
#include "qvdbperson.h"
#include "recordlist.h"
#include "viewerapp.h"
#include "viewercommands.h"
#include "viewerprefs.h"
#include "xuicolumn.h"
#include "xuimessages.h"
#include "xuitabbar.h"
#include "xuri.h"

namespace {

// The record chapters, their preferences and master lists.
struct ChapterRow {
    char const* chapter;
    int32_t prefs;
    int32_t list;
};

// The first row doubles as the fallback: RestoreState uses Students when neither the address nor
// the page names a chapter in this table.
ChapterRow const kChapters[] = {
    {"Students", ChapterPrefs::kStudent, kStudentList},   {"Staff", ChapterPrefs::kStaff, kStaffList},
    {"Classes", ChapterPrefs::kClass, kClassList},        {"Incidents", ChapterPrefs::kIncident, kIncidentList},
    {"Outcomes", ChapterPrefs::kOutcome, kOutcomeList},
};

// Ignores case, so "students" finds the Students row. Null means the name is no record chapter,
// which RestoreState takes as the sign to choose by page instead.
ChapterRow const* FindChapter(XString const& name)
{
    for (ChapterRow const& row : kChapters)
        if (name.CompareCI(row.chapter) == 0)
            return &row;
    return nullptr;
}

// The chapter preferences' page value of the group.
StringPref& PageValue(ChapterPrefs& prefs, PageGroup const& group)
{
    if (group.Name().CompareCI("Note") == 0)
        return prefs.m_notePage;
    if (group.Name().CompareCI("Medical") == 0)
        return prefs.m_medicalPage;
    if (group.Name().CompareCI("Conduct") == 0)
        return prefs.m_conductPage;
    // Groups with no value of their own, "Default" among them, share this one.
    return prefs.m_defaultPage;
}

// Tab flags and width of the group tabs: an image tab.
constexpr uint32_t kGroupTabFlags = 0x8000001;
constexpr int32_t kGroupTabWidth = 2;

}  // namespace

RecordView::RecordView(XUIWindow* parent, int32_t dialogId, int32_t pageTabBarId, char const* chapterName,
                       char const* parentName, char const* noun)
    : ChapterView(parent, dialogId, pageTabBarId, chapterName, parentName, noun)
{
}

RecordView::~RecordView() = default;

PageGroup* RecordView::SlotGroup(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_slots[slot] : nullptr;
}

void RecordView::SetSlotGroup(int32_t slot, PageGroup* group)
{
    // A slot outside 0 to 3 is dropped silently, just as SlotGroup answers null for it.
    if (slot >= 0 && slot < kSlotCount)
        m_slots[slot] = group;
}

int32_t RecordView::SelectedGridRow() const
{
    // With no preferences the result is -1, so ListRow gives -2; with grid row 1 selected, ListRow
    // gives 0. Callers must expect negative rows.
    return m_prefs != nullptr ? m_prefs->m_listCell.m_row : -1;
}

// Writes straight into the chapter's preferences, so the next full SaveState puts this row in the
// address.
void RecordView::SetSelectedGridRow(int32_t row)
{
    if (m_prefs != nullptr)
        m_prefs->m_listCell.m_row = row;
}

// --- State ---

void RecordView::SaveState(XURI& address, int32_t kind)
{
    ChapterView::SaveState(address, kind);
    // The base class has already written its part here; lesser kinds end without a cell or sort,
    // as does a view never restored.
    if (kind < kFullState || m_prefs == nullptr)
        return;
    m_prefs->m_listCell.SaveToURI(address, "RecordRow", "RecordCol");
    m_prefs->m_listSort.SaveToURI(address, "RecordSort", "RecordSortDescending");
}

void RecordView::RestoreState(XURI const& address)
{
    ViewerApp* app = ViewerApp::Instance();
    if (app == nullptr)
        return;
    ViewerPrefs& viewer = app->Viewer();
    XString const chapter = address.Segment(0);
    viewer.m_view = chapter;
    ChapterView::RestoreState(address);

    // Preferences, list, group and page.
    ChapterRow const* row = FindChapter(chapter);
    PageGroup* group = nullptr;
    Page* page = nullptr;
    if (row != nullptr) {
        ChapterPrefs& prefs = viewer.Chapter(row->prefs);
        group = FindPageGroup(address.Segment(1).Get(), prefs.m_lastGroup.Get());
        if (group != nullptr) {
            // Stores the name of the group actually found, which becomes the remembered name
            // passed to the next lookup.
            prefs.m_lastGroup = group->Name();
            // This is a reference into the preferences, so assigning the page name below also
            // remembers the page for this group.
            StringPref& value = PageValue(prefs, *group);
            page = FindPage(group, address.Segment(2).Get(), value.Get());
            if (page != nullptr)
                value = page->Name();
        }
    } else {
        group = FindPageGroup(address.Segment(1).Get(), viewer.m_searchChapter.Get());
        if (group != nullptr) {
            viewer.m_searchChapter = group->Name();
            StringPref& value = group->Name().CompareCI("Conduct") == 0 ? viewer.m_searchConductPage
                                                                        : viewer.m_searchDefaultPage;
            page = FindPage(group, address.Segment(2).Get(), value.Get());
            if (page != nullptr)
                value = page->Name();
        }
        // Outside the record chapters the page decides whose records are shown: for
        // "Search/Default/Staff" a page named "Staff" selects the Staff preferences and list.
        row = page != nullptr ? FindChapter(page->Name()) : nullptr;
        if (row == nullptr)
            row = &kChapters[0];
    }
    // The old page has to be hidden while CurrentPage still returns it, before SetCurrentPage
    // replaces it. When no page was found, page is null and the old one is hidden too.
    if (CurrentPage() != nullptr && CurrentPage() != page)
        CurrentPage()->Show(false);
    m_prefs = &viewer.Chapter(row->prefs);
    // Null when the school data is not a RecordList; the counts below then stay 0.
    m_list = dynamic_cast<RecordList*>(app->SchoolData(row->list));
    SetCurrentPage(page);
    if (GroupTabBar() != nullptr)
        GroupTabBar()->SelectTab(group != nullptr ? group->Name().Get() : nullptr);

    // Sort, then the selected cell.
    SortPref& sort = m_prefs->m_listSort;
    sort.LoadFromURI(address, "RecordSort", "RecordSortDescending");
    int32_t rows = 0;
    int32_t columns = 0;
    if (m_list != nullptr) {
        // The sort goes in before the update, and the counts are read after it, because the cell
        // limits below depend on them.
        m_list->Sorting() = sort.m_spec;
        m_list->Update(Progress());
        rows = m_list->RowCount();
        columns = m_list->VisibleColumnCount();
    }
    RowColPref& cell = m_prefs->m_listCell;
    bool differs = false;
    // The upper limit includes the title row: 50 records give 51, an empty list gives 1. The
    // stored row serves as the default.
    cell.m_row = address.GetIntClamped("RecordRow", cell.m_row, 0, rows + kTitleRows, &differs);
    m_reload = differs || NeedsReload();
    // Only the row can set the reload flag; no difference is asked for on the column.
    cell.m_col = address.GetIntClamped("RecordCol", cell.m_col, 0, columns);
}

bool RecordView::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == XUIM_NOTIFY && GroupTabBar() != nullptr) {
        XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
        if (data != nullptr && data->controlId == GroupTabBar()->ControlId()) {
            // The tab is looked up before the message data is freed, as data must not be read
            // afterwards.
            XUIColumn const* tab = GroupTabBar()->Tabs().Column(data->column);
            XUIFreeMessageData(message, wParam, lParam);
            if (tab != nullptr)
                SelectPageGroup(SlotGroup(tab->Kind()));
            return true;
        }
    }
    return ChapterView::OnCommand(message, wParam, lParam);
}

// --- Jumps and links ---

void RecordView::JumpToRecord(char const* chapter, char const* group, char const* page, uint32_t record)
{
    ViewerApp* app = ViewerApp::Instance();
    if (app == nullptr)
        return;
    XURI address;
    SaveState(address, kBaseState);
    SetViewPath(address, chapter, group, page);
    // Widening to long long keeps large unsigned record numbers positive in the text.
    // JumpToStudent("Default", "ID", 42) thus leads to Students/Default/ID with RecordIdx 42.
    address.SetString("RecordIdx", XString(static_cast<long long>(record)));
    app->GoTo(address);
}

void RecordView::JumpToSectionClass(uint32_t section, char const* group, char const* page)
{
    ViewerApp* app = ViewerApp::Instance();
    auto* classes = app != nullptr ? dynamic_cast<ClassList*>(app->SchoolData(kClassList)) : nullptr;
    if (classes == nullptr)
        return;
    // A negative result means the section has no class, and the view stays where it is.
    int32_t const record = classes->FindClassOfSection(section);
    if (record >= 0)
        JumpToRecord("Classes", group, page, uint32_t(record));
}

// Dials the number or writes to the address of the field at position, naming
// the pane's bound person (nobody for a class, incident or outcome).
static void RunContactLink(DetailPane const& pane, int32_t position, LinkKind kind)
{
    ViewerApp* app = ViewerApp::Instance();
    DetailField const* field = pane.FieldAt(position);
    if (app == nullptr || field == nullptr || field->text.Length() == 0)
        return;
    XString name;
    if (pane.IsPerson()) {
        if (auto const* person = dynamic_cast<QVDBPerson const*>(pane.Record()))
            name = pane.LongName(person->GetLastName(), person->GetFirstName());
    }
    RunLinkCommand(*app, int32_t(kind), field->text, name);
}

void RecordView::OpenLinkedCell(XUIWindow const& control, XUINotifyData const& cell)
{
    auto* pane = dynamic_cast<DetailPane*>(control.DataSource());
    auto const* column = pane != nullptr ? pane->Column(cell.column) : nullptr;
    if (column == nullptr)
        return;
    auto const kind = static_cast<LinkKind>(column->Style());
    // This first switch only sorts the kinds: record links go on to the index lookup, contact
    // links are finished here, and other styles are ignored.
    switch (kind) {
    case kLinkStudent:
    case kLinkStaff:
    case kLinkClass:
    case kLinkIncident:
    case kLinkOutcome:
        break;
    case kLinkPhone:
    case kLinkEmail:
        RunContactLink(*pane, cell.column, kind);
        return;
    default:
        return;
    }
    uint32_t const record = pane->LinkIndexOf(cell.row, cell.column, kind);
    if (record == XDBTable::kNoRecord)
        return;
    switch (kind) {
    case kLinkStudent: JumpToStudent("Default", "ID", record); break;
    case kLinkStaff: JumpToStaff("Default", "ID", record); break;
    // For a class link the index is that of a section, so it must be translated to its class
    // first.
    case kLinkClass: JumpToSectionClass(record, "Default", "Students"); break;
    case kLinkIncident: JumpToIncident("Default", "ID", record); break;
    // Only outcome links get here, since the first switch has turned away the rest.
    default: JumpToOutcome("Default", "ID", record); break;
    }
}

// --- Group tabs ---

void RecordView::MakeGroupTab(int32_t slot, bool enabled, char const* name, XUIImage const* images, int32_t count,
                              int32_t index)
{
    PageGroup* group = SlotGroup(slot);
    // The group's state is set even when there is no tab bar to show it on.
    if (group != nullptr)
        group->SetEnabled(enabled);
    if (!enabled || GroupTabBar() == nullptr)
        return;
    auto* tab = new XUIColumn(&GroupTabBar()->Tabs(), name, kGroupTabWidth, kGroupTabFlags);
    // OnCommand reads this kind back as the slot to select.
    tab->SetKind(slot);
    tab->SetHeaderImage(TabImage(images, count, index));
}

XUIImage* RecordView::TabImage(XUIImage const* images, int32_t count, int32_t index)
{
    // The tab only draws the application's image.
    return images != nullptr && index >= 0 && index < count ? const_cast<XUIImage*>(&images[index]) : nullptr;
}
