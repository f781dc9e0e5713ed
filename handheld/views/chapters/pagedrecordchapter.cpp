/*
 * Builds the controls of a record chapter's pages, walks those pages, and turns a restore or a
 * control's notice into calls on them. A derived view calls CreateTopControls before it makes
 * pages, because that creates the page groups, then adds grids and draw areas, and ends with
 * CreateStripControls. The searches by control or name and the pane reset go through ForEachPage,
 * which reads the groups anew at each call. RestorePanes puts the group tabs, the base class's
 * restore and the panes in their order, while OnCommand handles notices for pages first and leaves
 * the rest to the base class.
 */
#include "pagedrecordchapter.h"

#include "calendarcontext.h"
#include "loginstate.h"
#include "personpages.h"
#include "recordpage.h"
#include "sharedpages.h"
#include "viewerapp.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "wcedatepicker.h"
#include "xuicolumn.h"
#include "xuicombobox.h"
#include "xuidatepicker.h"
#include "xuigrid.h"
#include "xuimessages.h"
#include "xuiscrollingdrawarea.h"
#include "xuitabbar.h"

namespace {

// The groups whose tab the imported-fields word's bits offer.
struct OfferedGroup {
    int32_t slot;
    uint32_t bit;
};
// A word of 0x5 asks for the Note and Conduct groups, 0x1 + 0x4. A new row needs a bit of its own,
// since RestorePanes combines them with "or".
OfferedGroup const kOffered[] = {{RecordView::kNoteSlot, 0x1},
                                 {RecordView::kMedicalSlot, 0x2},
                                 {RecordView::kConductSlot, 0x4}};

// A null group counts as one without pages, so a slot the chapter does not fill is simply not
// offered. Disabled pages do not count either.
bool HasEnabledPage(PageGroup const* group)
{
    for (int32_t n = 0; group != nullptr && n < group->PageCount(); ++n)
        if (group->PageAt(n)->Enabled())
            return true;
    return false;
}

}  // namespace

// The control ids are copied, so the caller's struct need not outlive the view. The app pointer is
// kept as it is, and the methods below that use it accept null.
PagedRecordChapter::PagedRecordChapter(ViewerApp* app, int32_t dialogId, Controls const& controls,
                                       char const* chapterName, char const* noun, ChapterPrefs& prefs)
    : RecordChapterView(app, dialogId, controls.pageTabBar, chapterName, noun, prefs), m_app(app),
      m_controls(controls)
{
}

void PagedRecordChapter::CreateTopControls()
{
    CreateStandardControls(m_controls.popupList, m_controls.title, m_controls.groupTabBar);
    CreatePageGroups();
}

void PagedRecordChapter::CreateStripControls()
{
    Controls const& c = m_controls;
    CreatePageControls(c.pageTabBar, c.progressBar, c.contextBar, 0, 0, c.datePicker, c.firstCombo, c.secondCombo,
                       c.back, c.forward, c.home, m_app != nullptr ? &m_app->HomeImages() : nullptr);
}

// The dialog items are ensured before MakeGrid, which is given nothing but their ids to work with.
XUIGrid* PagedRecordChapter::AddGrid(RecordPage* page, int32_t id, int32_t vbarId, int32_t hbarId, uint32_t flags,
                                     int32_t listId)
{
    EnsureItem(id, u"XUIGRID_CLASS", WS_TABSTOP);
    EnsureItem(vbarId, u"SCROLLBAR", SBS_VERT);
    EnsureItem(hbarId, u"SCROLLBAR", SBS_HORZ);
    EnsureItem(listId, u"LISTBOX", 0);
    return page->MakeGrid(id, vbarId, hbarId, flags, listId);
}

XUIScrollingDrawArea* PagedRecordChapter::AddDrawArea(RecordPage* page, int32_t id, int32_t vbarId, int32_t listId)
{
    EnsureItem(id, u"XUISCROLLINGDRAWAREA_CLASS", WS_TABSTOP);
    EnsureItem(vbarId, u"SCROLLBAR", SBS_VERT);
    EnsureItem(listId, u"LISTBOX", 0);
    return page->MakeDrawArea(id, vbarId, listId);
}

// --- Pages ---

void PagedRecordChapter::ForEachPage(std::function<void(RecordPage&)> const& f) const
{
    // Empty group slots and pages that are not a RecordPage are skipped, so f gets a valid page.
    // Disabled pages are visited too.
    for (int32_t g = 0; g < GroupCount(); ++g) {
        PageGroup* group = GroupAt(g);
        for (int32_t n = 0; group != nullptr && n < group->PageCount(); ++n)
            if (auto* page = dynamic_cast<RecordPage*>(group->PageAt(n)))
                f(*page);
    }
}

// The first match wins. The walk cannot be stopped early, so the null check keeps a later page
// from replacing it.
RecordPage* PagedRecordChapter::PageOfControl(int32_t id) const
{
    RecordPage* found = nullptr;
    ForEachPage([&](RecordPage& page) {
        if (found == nullptr && page.ControlId() == id)
            found = &page;
    });
    return found;
}

RecordPage* PagedRecordChapter::FindRecordPage(char const* group, char const* name) const
{
    RecordPage* found = nullptr;
    ForEachPage([&](RecordPage& page) {
        if (found == nullptr && page.Group()->Name() == group && page.Name() == name)
            found = &page;
    });
    return found;
}

void PagedRecordChapter::ResetPanes()
{
    ForEachPage([](RecordPage& page) { page.ResetPane(); });
}

// --- Restore ---

bool PagedRecordChapter::RestorePanes(XURI const& address, std::function<void()> const& rebuild)
{
    // Read once, before the base class's restore, so that the tabs and the panes below follow the
    // same answer.
    bool const reload = NeedsReload();
    if (reload) {
        // A group is offered only when it holds a page to show: a word
        // naming a group the chapter lacks offers nothing for it.
        uint32_t offered = 0;
        // With the word 0x7 and no enabled medical page, offered is 0x1 + 0x4 = 0x5, and the tabs
        // get 0x7 & 0x5 = 0x5.
        for (OfferedGroup const& row : kOffered)
            if (HasEnabledPage(SlotGroup(row.slot)))
                offered |= row.bit;
        UpdateGroupTabs(ImportedFields() & offered);
    }
    RecordChapterView::RestoreState(address);
    // A rebuild takes the place of a reset, so the two never both run in one restore.
    if (reload) {
        rebuild();
        return true;
    }
    if (ReloadFlag()) {
        ResetPanes();
        return true;
    }
    return false;
}

QVDBSchoolDatabase* PagedRecordChapter::SchoolDB() const
{
    return m_app != nullptr ? m_app->SchoolDB() : nullptr;
}

// The cast gives null when there is no such context or it has another type; both cases answer -1,
// as does a missing app.
int32_t PagedRecordChapter::ContextCalendar() const
{
    auto const* context = m_app != nullptr ? dynamic_cast<CalendarContext const*>(m_app->SchoolData(kCalendarContext))
                                           : nullptr;
    return context != nullptr ? context->Selected() : -1;
}

void PagedRecordChapter::SetDefaultTabImage(XUIImage const* list, int32_t count, int32_t index)
{
    XUITabBar* tabs = GroupTabBar();
    if (tabs == nullptr)
        return;
    // The tab is found by its kind and not by position, so it does not matter which other tabs are
    // shown.
    for (int32_t n = 0; n < tabs->TabCount(); ++n) {
        XUIColumn* tab = tabs->Tabs().Column(n);
        if (tab->Kind() == kDefaultSlot)
            tab->SetHeaderImage(TabImage(list, count, index));
    }
    tabs->Invalidate(0);
}

// --- Commands ---

bool PagedRecordChapter::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == XUIM_NOTIFY) {
        XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
        RecordPage* page = data != nullptr ? PageOfControl(data->controlId) : nullptr;
        if (page != nullptr) {
            // The notice is copied because its data is freed before the page runs; data must not
            // be used after that. A notice for no page's control is not freed here and goes on to
            // the base class.
            XUINotifyData const cell = *data;
            XUIFreeMessageData(message, wParam, lParam);
            page->OnCellTap(cell);
            return true;
        }
    }
    // May be null: the casts below then all fail and no page is called.
    Page* current = CurrentPage();
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK) {
        int32_t const id = LOWORD(wParam);
        // The strip's combo boxes may be missing, so null matches no id.
        auto is = [id](XUIWindow const* control) { return control != nullptr && control->ControlId() == id; };
        if (auto* schedule = dynamic_cast<SchedulePage*>(current)) {
            if (is(FirstCombo()))
                schedule->OnTermChanged();
            else if (is(SecondCombo()))
                schedule->OnDayChanged();
        } else if (auto* attendance = dynamic_cast<AttendancePage*>(current)) {
            // Attendance uses the first combo box alone. The contacts page has its own combo box
            // outside the strip, so that one is recognized by its fixed id.
            if (is(FirstCombo()))
                attendance->OnFilterChanged();
        } else if (auto* contacts = dynamic_cast<ContactsPage*>(current)) {
            if (id == ContactsPage::kComboId)
                contacts->OnContactPicked();
        }
        // The selection counts as handled even when no page took it, so the base class does not
        // see it.
        return true;
    }
    if (message == WM_NOTIFY && DatePicker() != nullptr) {
        auto const* header = reinterpret_cast<NMHDR const*>(lParam);
        // Both the code and the sender must match; other notifications go on to the base class.
        if (header != nullptr && header->code == DTN_DATETIMECHANGE &&
            int32_t(header->idFrom) == DatePicker()->ControlId()) {
            if (auto* schedule = dynamic_cast<SchedulePage*>(current))
                schedule->OnDateChanged();
            return true;
        }
    }
    return RecordChapterView::OnCommand(message, wParam, lParam);
}
