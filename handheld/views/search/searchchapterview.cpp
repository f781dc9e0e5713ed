/*
 * Shows the open school's master lists as five grids in two page groups and sends input to the
 * page now on show. OnCreate builds the groups, grid controls and pages, still hidden;
 * RestoreState then fits the group tabs to the school, fills the search edit and the date picker
 * from the address and activates the current page. OnCommand turns edit, picker and reset events
 * into searches on that page, and grid taps into OnCellTap. While m_restoring is set, changes to
 * the two controls start no search, so code that fills them must set it first.
 */
#include "searchchapterview.h"

#include <memory>

#include "loginstate.h"
#include "qvdbschool.h"
#include "recordlist.h"
#include "searchresultspage.h"
#include "viewerapp.h"
#include "viewerprefs.h"
#include "wcecontrols.h"
#include "wcedatepicker.h"
#include "wceresource.h"
#include "xuidatepicker.h"
#include "xuiedit.h"
#include "xuigrid.h"
#include "xuikeyevent.h"
#include "xuimessages.h"
#include "xuitabbar.h"
#include "xuri.h"

namespace {

// The results pages: group, name (also the chapter that opens their
// records), chapter preferences, list, kind of rows, grid with its scroll
// bars and field chooser list, grid flags.
struct PageRow {
    char const* group;
    char const* name;
    int32_t prefs;
    int32_t list;
    SearchResultsPage::Kind kind;
    int32_t grid;
    int32_t vbar;
    int32_t hbar;
    // 0 when the page has no field chooser; OnCreate then creates no list box for it.
    int32_t listBox;
    uint32_t gridFlags;
};

// The rows must stand in the order of the page enum: OnCreate uses the index both for m_pages and
// to pick the group.
PageRow const kPages[SearchChapterView::kPageCount] = {
    {"Default", "Students", ChapterPrefs::kStudent, kStudentList, SearchResultsPage::kPeople, 1081, 1110, 1111, 1172,
     0x2c00},
    {"Default", "Staff", ChapterPrefs::kStaff, kStaffList, SearchResultsPage::kPeople, 1079, 1112, 1113, 1173, 0x2c00},
    {"Default", "Classes", ChapterPrefs::kClass, kClassList, SearchResultsPage::kClasses, 1082, 1114, 1115, 0, 0x2c00},
    {"Conduct", "Incidents", ChapterPrefs::kIncident, kIncidentList, SearchResultsPage::kIncidents, 1083, 1116, 1117,
     0, 0xc00},
    {"Conduct", "Outcomes", ChapterPrefs::kOutcome, kOutcomeList, SearchResultsPage::kOutcomes, 1084, 1118, 1119, 0,
     0xc00},
};

constexpr int32_t kDefaultImageCount = 3;
constexpr int32_t kConductImageCount = 6;
// SaveState writes and RestoreState parses with this one pattern, so 1 December 2025 travels as
// 20251201.
constexpr char const kDatePattern[] = "YYYYMMDD";

}  // namespace

SearchChapterView::SearchChapterView(ViewerApp* app)
    : RecordView(app, kDialogId, kPageTabBarId, "Search", "Home", "school"), m_app(app)
{
}

ChapterView* MakeSearchChapterView(ViewerApp* app)
{
    return new SearchChapterView(app);
}

SearchResultsPage* SearchChapterView::ResultsPage(int32_t n) const
{
    return n >= 0 && n < kPageCount ? m_pages[n] : nullptr;
}

SearchResultsPage* SearchChapterView::CurrentResultsPage() const
{
    // Null when there is no current page or it is of another type, so callers test the result.
    return dynamic_cast<SearchResultsPage*>(CurrentPage());
}

void SearchChapterView::OnCreate()
{
    CreateStandardControls(kPopupListId, kTitleId, kGroupTabBarId);
    auto* results = new PageGroup(this, "Default");
    auto* conduct = new PageGroup(this, "Conduct");
    SetSlotGroup(kDefaultSlot, results);
    SetSlotGroup(kConductSlot, conduct);
    for (int32_t n = 0; n < kPageCount; ++n) {
        PageRow const& row = kPages[n];
        EnsureItem(row.grid, u"XUIGRID_CLASS", WS_TABSTOP);
        EnsureItem(row.vbar, u"SCROLLBAR", SBS_VERT);
        EnsureItem(row.hbar, u"SCROLLBAR", SBS_HORZ);
        if (row.listBox != 0)
            EnsureItem(row.listBox, u"LISTBOX", 0);
        // Indexes 0 to 2 join Default, 3 and 4 Conduct. A new page placed before kIncidentsPage
        // therefore lands in Default.
        m_pages[n] = new SearchResultsPage(n < kIncidentsPage ? results : conduct, this, row.name, row.prefs, row.list,
                                           row.kind, row.grid, row.vbar, row.hbar, row.listBox, row.gridFlags);
        m_pages[n]->Show(false);
    }
    CreatePageControls(kPageTabBarId, kProgressBarId, kContextBarId, kSearchEditId, kResetId, kDatePickerId, 0, 0,
                       kBackId, kForwardId, kHomeId, m_app != nullptr ? &m_app->HomeImages() : nullptr);
}

void SearchChapterView::UpdateGroupTabs(uint32_t word)
{
    // Every restore comes through here again; without the clearing, the tabs would pile up.
    if (GroupTabBar() != nullptr)
        GroupTabBar()->RemoveAllTabs();
    ViewerImageLists const* images = m_app != nullptr ? &m_app->Images() : nullptr;
    // Tests the bit of value 4: a word of 6 offers Conduct, a word of 3 does not.
    MakeGroupTab(kConductSlot, (word & 4) != 0, "Conduct", images != nullptr ? images->conduct : nullptr,
                 kConductImageCount, 2);
    MakeGroupTab(kDefaultSlot, true, "Default", images != nullptr ? images->defaults : nullptr, kDefaultImageCount, 0);
}

// --- State ---

void SearchChapterView::SaveState(XURI& address, int32_t kind)
{
    RecordView::SaveState(address, kind);
    if (kind < kFullState)
        return;
    if (SearchEdit() != nullptr) {
        XString text;
        address.SetString("SearchText", SearchEdit()->GetText(text));
    }
    if (DatePicker() != nullptr) {
        XDate const date = DatePicker()->GetDate();
        // Today is left out because RestoreState takes a missing date as today.
        if (!date.IsNull() && date.Raw() != XDate::Today().Raw())
            address.SetString("SearchDate", date.ToString(kDatePattern));
    }
}

void SearchChapterView::RestoreState(XURI const& address)
{
    // The school object is owned here and freed on return; its name is still needed for AfterLoad
    // at the end.
    std::unique_ptr<QVDBSchool> school(m_app != nullptr ? m_app->GetCurrentSchool() : nullptr);
    uint32_t const word = !school ? 0
                                  : school->GetImportedCndOutFields() | school->GetImportedCndInFields() |
                                        school->GetImportedSectionFields() | school->GetImportedStaffFields() |
                                        school->GetImportedStudFields();
    // The five field words are joined, so the Conduct bit in any one of them is enough. Without a
    // school the word is 0 and Default stands alone. The tabs are made before the base class
    // restores the address.
    UpdateGroupTabs(word);
    RecordView::RestoreState(address);
    for (SearchResultsPage* page : m_pages)
        page->AttachList();

    SearchResultsPage* page = CurrentResultsPage();
    ChapterPrefs* prefs = Prefs();
    if (prefs != nullptr) {
        // A text in the address wins over the remembered one and then replaces it in the
        // preferences.
        XString const text = address.GetString("SearchText", XString(prefs->m_searchText));
        prefs->m_searchText = text;
        if (SearchEdit() != nullptr) {
            // Filling the edit would otherwise count as typing, and the search would move the row
            // that the address restores.
            m_restoring = true;
            SearchEdit()->SetText(text);
            m_restoring = false;
        }
    }
    XDate date = XDate::Today();
    XString const stored = address.GetString("SearchDate", XString(""));
    if (stored.Length() != 0) {
        XDate parsed;
        // Parsed into a separate date, so that text that doesn't fit the pattern leaves today in
        // place.
        if (parsed.FromString(kDatePattern, stored.Get()))
            date = parsed;
    }
    if (DatePicker() != nullptr) {
        m_restoring = true;
        DatePicker()->SetDate(date);
        m_restoring = false;
    }

    // Shows the current page's group and hides the other; with no current page both are hidden.
    for (int32_t n = 0; n < GroupCount(); ++n)
        GroupAt(n)->Show(page != nullptr && GroupAt(n) == page->Group());
    if (page != nullptr) {
        page->Activate(address);
        page->Show(true);
    }
    AfterLoad(address, school ? school->GetName() : "");
}

// --- Keys and commands ---

bool SearchChapterView::OnKey(XUIKeyEvent const& event)
{
    // The call names ChapterView, so an OnKey override in RecordView would be passed over here.
    if (ChapterView::OnKey(event))
        return true;
    SearchResultsPage* page = CurrentResultsPage();
    return page != nullptr && page->OnKey(event);
}

bool SearchChapterView::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    SearchResultsPage* page = CurrentResultsPage();
    if (message == WM_NOTIFY && wParam == WPARAM(kDatePickerId)) {
        auto const* header = reinterpret_cast<NMHDR const*>(lParam);
        if (header != nullptr && header->code == DTN_DATETIMECHANGE && page != nullptr && !m_restoring)
            page->OnSearchDateChanged();
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kSearchEditId && HIWORD(wParam) == EN_CHANGE) {
        if (!m_restoring && page != nullptr)
            page->OnSearchEditChanged();
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kResetId && HIWORD(wParam) == BN_CLICKED) {
        m_restoring = true;  // one search below
        // Emptying the edit can raise EN_CHANGE; the flag swallows it, and the call below runs the
        // search once.
        ResetSearchEdit();
        m_restoring = false;
        if (page != nullptr)
            page->OnSearchEditChanged();
        return true;
    }
    if (message == XUIM_NOTIFY) {
        XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
        for (SearchResultsPage* results : m_pages) {
            if (data == nullptr || results->Grid() == nullptr || data->controlId != results->Grid()->ControlId())
                continue;
            // Row and column are copied because the message data is gone after the free below, and
            // the tap may open another chapter.
            int32_t const row = data->row;
            int32_t const column = data->column;
            XUIFreeMessageData(message, wParam, lParam);
            // A tap reported by a grid whose page isn't current is freed and consumed, but does
            // nothing.
            if (results == page)
                results->OnCellTap(row, column);
            return true;
        }
    }
    return RecordView::OnCommand(message, wParam, lParam);
}

bool AddSearchChapterResources()
{
    // The template lists no controls; OnCreate adds them to the dialog.
    WCEDialogTemplate const dialog{WORD(SearchChapterView::kDialogId), WS_CHILD | WS_VISIBLE, u"", 0, 0, 160, 200, {}};
    return WCEAddDialogTemplate(dialog) != FALSE;
}
