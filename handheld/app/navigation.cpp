// Modules, the view table and page-load statistics, and the application
// object's moves between page addresses.

#include "navigation.h"

#include "chapterview.h"
#include "homeview.h"
#include "iprogress.h"
#include "openscreen.h"
#include "viewerapp.h"
#include "wcekernel.h"
#include "xuri.h"

namespace {

// Carries out moves between page addresses and keeps the history in step with what is shown. GoTo
// saves the state of the view being left into its history entry and adds the new address, while
// GoBack and GoForward step through existing entries; all of them end in Navigate. Navigate sets
// the module and school, then restores the current view in place if the chapter is the same, or
// creates a new one that RestoreNewView fills from the history. Both ways log their time in the
// page statistics. Without an open card database the open screen is shown instead.
ModuleInfo const kModules[kModuleCount] = {
    {"Quorvel", 0x514F6666, 233, "Search", "Search"},     // 'QOff'
    {"Vismora", 0x514F766D, 203, "Name Game", "Statistics"},  // 'QOvm'
};

// Indexed by the same row number as g_viewCreators, so names and creators must stay in the same
// order.
char const* const kViewChapters[kViewRowCount] = {"Students", "Staff",  "Classes",    "Incidents", "Outcomes",
                                                  "Names",    "Faces",  "Search",     "Statistics", ""};

// Installed by the program; plain pointers, so nothing runs before main.
ViewCreator g_viewCreators[kViewRowCount];

// A view restores inside a phase of its progress object (its progress
// bar stands in for the strip while the lists load).
void RestoreInPhase(ChapterView& view, XURI const& address)
{
    IProgress* progress = view.Progress();
    if (progress == nullptr) {
        view.RestoreState(address);
        return;
    }
    progress->Start("");
    try {
        view.RestoreState(address);
    } catch (...) {
        // The phase is closed on failure too, so that each Start has its Finish, and the exception
        // then goes on to the caller.
        progress->Finish(false);
        throw;
    }
    progress->Finish(true);
}

}  // namespace

ModuleInfo const& Module(int32_t n)
{
    // A number other than the game module's gives the viewer module, so the index stays inside the
    // table.
    return kModules[n == kGameModule ? kGameModule : kViewerModule];
}

ModuleInfo const* FindModule(char const* name)
{
    for (ModuleInfo const& module : kModules)
        if (name != nullptr && XString(module.name) == name)
            return &module;
    return nullptr;
}

int32_t ModuleNth(ModuleInfo const* module)
{
    // Null counts as the viewer module, so an address with an unknown host still opens something.
    return module == &kModules[kGameModule] ? kGameModule : kViewerModule;
}

char const* ViewRowChapter(int32_t row)
{
    return row >= 0 && row < kViewRowCount ? kViewChapters[row] : "";
}

void SetViewCreator(int32_t row, ViewCreator creator)
{
    if (row >= 0 && row < kViewRowCount)
        g_viewCreators[row] = creator;
}

int32_t FindViewRow(char const* chapter)
{
    XString const name(chapter != nullptr ? chapter : "");
    // Case is ignored. An empty, null or unknown chapter leads to the Home row.
    for (int32_t row = 0; row < kHomeView; ++row)
        if (name.CompareCI(kViewChapters[row]) == 0)
            return row;
    return kHomeView;
}

ChapterView* MakeChapterView(ViewerApp* app, char const* chapter)
{
    int32_t const row = FindViewRow(chapter);
    // An installed creator comes first, even for Home. Without one, Home has its own view and the
    // other chapters get a plain ChapterView under their table name.
    if (g_viewCreators[row] != nullptr)
        return g_viewCreators[row](app);
    if (row == kHomeView)
        return MakeHomeView(app);
    return new ChapterView(app, ChapterView::kHomeDialogId, ChapterView::kHomeDefaultControl, kViewChapters[row],
                           "Home", "");
}

void PageLoadStats::Record(ChapterView const& view, uint32_t startTick)
{
    // Moves to the next slot and wraps to 0 at the end, overwriting the oldest entry once the ring
    // is full.
    m_newest = m_newest + 1 >= kRingSize ? 0 : m_newest + 1;
    ++m_loadCount;
    Entry& entry = m_entries[m_newest];
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 milliseconds.
    entry.milliseconds = int32_t(GetTickCount() - startTick);
    entry.chapter = view.ChapterName();
    char const* page = view.PageName();
    // Keeps a view without a page name distinct from one whose page name is empty.
    entry.hasPage = page != nullptr;
    entry.page = page != nullptr ? page : "";
    m_totalMilliseconds += uint32_t(entry.milliseconds);
}

PageLoadStats::Entry const& PageLoadStats::RingIndex(int32_t n) const
{
    int32_t const newest = m_newest < 0 ? 0 : m_newest;
    // Counts back from the newest entry. The remainder of a negative number is negative in C++,
    // hence the second step: with a ring of 10, newest 1 and n 3 give -2 and then 8.
    int32_t const at = ((newest - n) % kRingSize + kRingSize) % kRingSize;
    return m_entries[at];
}

// --- The application object's navigation ---

ModuleInfo const& ViewerApp::CurrentModule() const
{
    return Module(m_moduleNth);
}

void ViewerApp::BaseAddress(XURI& address) const
{
    address.scheme = "xui1";
    address.user = "";
    address.password = "";
    address.host = CurrentModule().name;
}

ChapterView* ViewerApp::CreateView(char const* chapter)
{
    return MakeChapterView(this, chapter);
}

ChapterView* ViewerApp::CurrentChapterView() const
{
    return dynamic_cast<ChapterView*>(CurrentView());
}

void ViewerApp::GoTo(XURI const& address)
{
    // The open screen has no chapter state to save.
    if (!m_openScreenShown) {
        if (ChapterView* view = CurrentChapterView()) {
            XURI state;
            int32_t const cur = m_suitePrefs.m_curURINth.m_value;
            // The entry is read first so that the view adds its state to the existing address. It
            // is written back before PushURI, which makes another entry the current one.
            m_suitePrefs.ReadURI(cur, state);
            view->SaveState(state, ChapterView::kFullState);
            m_suitePrefs.WriteURI(cur, state);
        }
    }
    // The history comes first because RestoreNewView reads the address from there and is not
    // handed it.
    m_suitePrefs.PushURI(address);
    Navigate(address);
}

void ViewerApp::GoBack()
{
    Revisit(m_suitePrefs.StepBack(), "Prev");
}

void ViewerApp::GoForward()
{
    Revisit(m_suitePrefs.StepForward(), "Next");
}

void ViewerApp::Revisit(bool /*moved*/, char const* focus)
{
    XURI address;
    m_suitePrefs.ReadCurrentURI(address);
    // The focus goes into this local copy, so the history entry itself is not changed.
    address.SetString("FocusControl", focus);
    Navigate(address);
}

void ViewerApp::Navigate(XURI const& address)
{
    uint32_t const start = GetTickCount();
    if (address.SchemeIs("xui1")) {
        m_moduleNth = ModuleNth(FindModule(address.host.Get()));
    } else {
        // Another scheme closes the databases and leaves the module number as it was.
        CloseDatabases();
    }
    if (m_cardDB == nullptr) {
        ShowOpenScreen();
        return;
    }
    bool differs = false;
    // An address without a school keeps the one in the preferences.
    XString const school = address.GetString("School", m_suitePrefs.m_school, &differs);
    m_reloadAll = differs;
    m_suitePrefs.m_school = school;
    // The school is opened before a view is created or restored, as views show its lists.
    SelectSchool(school);
    XString const chapter = address.Segment(0);
    ChapterView* view = m_openScreenShown ? nullptr : CurrentChapterView();
    if (view == nullptr || chapter.CompareCI(view->ChapterName()) != 0) {
        // A new view is restored in RestoreNewView, outside this call, so the start time is left
        // in a member for its statistics.
        m_loadStart = start;
        m_openScreenShown = false;
        SetPage(CreateView(chapter.Get()), true);
        return;
    }
    // The chapter is unchanged, so the view is kept and just takes on the new address.
    view->SetFirstLoad(false);
    RestoreInPhase(*view, address);
    m_pageStats.Record(*view, start);
    FlushInputMessages();
}

void ViewerApp::ShowCurrentAddress()
{
    XURI address;
    if (m_suitePrefs.HasCurrentURI()) {
        m_suitePrefs.ReadCurrentURI(address);
    } else {
        // An empty history gets the module's base address as its first entry, so later moves have
        // a current entry to read and to save into.
        BaseAddress(address);
        m_suitePrefs.PushURI(address);
    }
    Navigate(address);
}

void ViewerApp::RestoreNewView(ChapterView& view)
{
    XURI address;
    m_suitePrefs.ReadCurrentURI(address);
    RestoreInPhase(view, address);
    m_pageStats.Record(view, m_loadStart);
    // The start moves on, so that a further restore is not charged with time already recorded.
    m_loadStart = GetTickCount();
}
