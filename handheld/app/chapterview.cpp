/*
 * Builds a chapter view's controls, lays them out in rows, and moves between pages by way of
 * addresses. Choosing a tab, a group or the home button switches nothing directly: the state is
 * saved into an XURI, its path is replaced and the application's GoTo gets it. RestoreState and
 * AfterLoad are the way back, turning an address into notices, tabs, button states and focus; the
 * view's current page has to be set between the two. SetBounds computes m_strip and the page
 * areas, on which ShowStrips and ShowComboStrips depend, and applies the last strip flags again
 * after a resize.
 */
#include "chapterview.h"

#include <memory>

#include "hhcontextbar.h"
#include "hhprogressbar.h"
#include "hhtitletext.h"
#include "imagebutton.h"
#include "qvdbschool.h"
#include "viewerapp.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "wceresource.h"
#include "xsystem.h"
#include "xuicolumn.h"
#include "xuicombobox.h"
#include "xuidatepicker.h"
#include "xuiedit.h"
#include "xuimetrics.h"
#include "xuinotices.h"
#include "xuipopuptext.h"
#include "xuitabbar.h"
#include "xuiwindowclasses.h"
#include "xuri.h"

namespace {

// Tabs of the page tab bar: a column of the page's name, 3 characters wide,
// centred; its kind word remembers the page's index in the group.
constexpr int32_t kPageTabWidth = 3;
constexpr uint32_t kPageTabFlags = 0x8000000;
constexpr uint32_t kGroupTabBarFlags = XUITabBar::kShrink | XUITabBar::kKeepRight;

// A null b matches nothing, so FindEnabledByName can be given a null name or fallback and just
// skips that choice.
bool SameText(XString const& a, char const* b)
{
    return b != nullptr && a.CompareCI(b) == 0;
}

// Of the count items at(n) gives (null ones skipped), the enabled one named
// name, else the first enabled one named fallback, else the first enabled
// one; null when none is enabled.
template <typename At>
auto FindEnabledByName(int32_t count, At at, char const* name, char const* fallback) -> decltype(at(0))
{
    // One pass gathers both substitutes while looking for name. With enabled items A, B, C, name X
    // and fallback B, first becomes A and byFallback B, so B is returned; with fallback Y the
    // answer is A. The at(0) inside decltype only names a type and is not called, so a count of 0
    // gives null.
    decltype(at(0)) first = nullptr;
    decltype(at(0)) byFallback = nullptr;
    for (int32_t n = 0; n < count; ++n) {
        auto* item = at(n);
        // Tested before the name: a disabled item is passed over even when it is the one asked
        // for, and the search goes on to the substitutes.
        if (item == nullptr || !item->Enabled())
            continue;
        if (SameText(item->Name(), name))
            return item;
        if (byFallback == nullptr && SameText(item->Name(), fallback))
            byFallback = item;
        if (first == nullptr)
            first = item;
    }
    return byFallback != nullptr ? byFallback : first;
}

// Whether the control's window has the keyboard focus (the focus child of
// a view may be a control that refused it).
bool HoldsFocus(XUIWindow const* control)
{
    // IsLive comes first because GetFocus gives null when no window of the thread has the focus,
    // which would compare equal to a null handle.
    return control->IsLive() && GetFocus() == control->Handle();
}

// Accepts null so that the layout code can name every standard control, including those a view did
// not ask for.
void Place(XUIWindow* window, XUIRect const& rect)
{
    if (window != nullptr)
        window->SetBounds(rect);
}

// Shows or hides a strip control, keeping it hidden when its view is shown.
void ShowStripControl(XUIWindow* control, bool on)
{
    if (control == nullptr)
        return;
    control->SetFlags(XUIWindow::kViewHidden, !on);
    control->Show(on);
}

}  // namespace

// --- PageGroup and Page ---

PageGroup::PageGroup(ChapterView* view, char const* name) : XUIView(view), m_view(view), m_name(name)
{
    if (m_view != nullptr)
        m_view->m_groups.Append(XUIVectorItem(this));
}

PageGroup::~PageGroup()
{
    // The pointer passes through XUIObject* before it becomes void*, because the address of a base
    // may differ from this in a class with several bases. GroupAt casts back along the same path.
    if (m_view != nullptr)
        m_view->m_groups.Remove(static_cast<void const*>(static_cast<XUIObject*>(this)));
}

Page* PageGroup::PageAt(int32_t n) const
{
    if (n < 0 || n >= PageCount())
        return nullptr;
    // A child view that is not a Page gives null here although PageCount counts it, so loops over
    // the pages must check each result.
    return dynamic_cast<Page*>(XUIWindowAt(ChildViews(), uint32_t(n)));
}

Page::Page(PageGroup* group, char const* name, char const* helpTopic, bool usesPageTabs)
    : XUIView(group), m_group(group), m_name(name), m_helpTopic(helpTopic != nullptr ? helpTopic : ""),
      m_usesPageTabs(usesPageTabs)
{
}

void Page::SaveState(XURI& /*address*/, int32_t /*kind*/) {}

void Page::Activate(XURI const& /*address*/)
{
    ApplyHelpTopic();
}

// The view pointer is null once the chapter view's destructor has cleared it, and the topic then
// goes nowhere.
void Page::ApplyHelpTopic()
{
    if (m_group != nullptr && m_group->View() != nullptr)
        m_group->View()->SetHelpTopic(m_helpTopic.Get());
}

// Counts positions among all child views, disabled pages included, which is the same numbering
// that the page tabs keep in their kind word.
int32_t Page::IndexInGroup() const
{
    if (m_group == nullptr)
        return -1;
    for (int32_t n = 0; n < m_group->PageCount(); ++n)
        if (m_group->PageAt(n) == this)
            return n;
    return -1;
}

// --- ChapterView ---

ChapterView::ChapterView(XUIWindow* parent, int32_t dialogId, int32_t defaultControl, char const* chapterName,
                         char const* parentName, char const* noun)
    : DialogWindow(parent, dialogId, 0), m_defaultControl(defaultControl), m_chapterName(chapterName),
      m_parentName(parentName), m_noun(noun)
{
}

ChapterView::~ChapterView()
{
    // The groups are child views, deleted by the view tree after this
    // object's members are gone: they must not reach back.
    for (int32_t n = 0; n < GroupCount(); ++n)
        GroupAt(n)->m_view = nullptr;
    m_groups.RemoveAll();
    m_currentPage = nullptr;
}

PageGroup* ChapterView::GroupAt(int32_t n) const
{
    if (n < 0 || n >= GroupCount())
        return nullptr;
    return static_cast<PageGroup*>(static_cast<XUIObject*>(m_groups.Get(uint32_t(n))));
}

char const* ChapterView::PageName() const
{
    return m_currentPage != nullptr ? m_currentPage->Name().Get() : nullptr;
}

// Without an application object only the first load counts as a reload.
bool ChapterView::NeedsReload() const
{
    ViewerApp const* app = ViewerApp::Instance();
    return m_firstLoad || (app != nullptr && app->ReloadAll());
}

// --- Controls ---

HWND ChapterView::EnsureItem(int32_t id, WCHAR const* className, DWORD style)
{
    if (!IsLive() || id == 0)
        return nullptr;
    // An item from the dialog resource wins and keeps its own class and style; className and style
    // matter only for one made here. That one starts at size 0 by 0 until SetBounds places it. For
    // a child window the menu argument of CreateWindow carries the control id, by which GetDlgItem
    // finds it later.
    HWND item = GetDlgItem(Handle(), id);
    if (item == nullptr)
        item = CreateWindow(className, u"", WS_CHILD | style, 0, 0, 0, 0, Handle(),
                            reinterpret_cast<HMENU>(intptr_t(id)), XUIInstance(), nullptr);
    return item;
}

void ChapterView::CreateStandardControls(int32_t popupListId, int32_t titleId, int32_t groupTabBarId)
{
    // In each block the window is ensured before its wrapper object is constructed, since the
    // wrapper is told only the id. The list box is made without WS_VISIBLE and so starts hidden.
    if (popupListId != 0) {
        EnsureItem(popupListId, u"LISTBOX", 0);
        m_popupList = new XUIPopupText(this, popupListId);
    }
    if (titleId != 0) {
        EnsureItem(titleId, u"HHTITLETEXT_CLASS", WS_VISIBLE);
        m_title = new HHTitleText(this, titleId);
    }
    if (groupTabBarId != 0) {
        EnsureItem(groupTabBarId, u"XUITABBAR_CLASS", WS_VISIBLE);
        // The row is the bar's parent in the view tree only; the bar's window itself is a child of
        // the dialog.
        m_groupTabRow = new XUIView(this);
        m_groupTabBar = new XUITabBar(m_groupTabRow, groupTabBarId, kGroupTabBarFlags);
    }
}

void ChapterView::CreatePageControls(int32_t pageTabBarId, int32_t progressBarId, int32_t contextBarId,
                                     int32_t searchEditId, int32_t resetId, int32_t datePickerId,
                                     int32_t firstComboId, int32_t secondComboId, int32_t backId, int32_t forwardId,
                                     int32_t homeId, ButtonImages const* homeImages)
{
    ViewerApp const* app = ViewerApp::Instance();
    if (pageTabBarId != 0) {
        EnsureItem(pageTabBarId, u"XUITABBAR_CLASS", WS_VISIBLE);
        m_pageTabRow = new XUIView(this);
        m_pageTabBar = new XUITabBar(m_pageTabRow, pageTabBarId, XUITabBar::kButtonStyle);
    }
    // Made whatever ids are given, because the back, forward and home buttons always go into it.
    m_bottomRow = new XUIView(this);
    // Hidden until a phase starts; showing the row again leaves it hidden.
    if (progressBarId != 0) {
        EnsureItem(progressBarId, u"HHPROGRESSBAR_CLASS", 0);
        m_progressBar = new HHProgressBar(m_bottomRow, progressBarId);
        m_progressBar->SetFlags(kViewHidden, true);
        // Makes the bar the view's progress object, the one ShowLoading writes to through
        // Progress().
        SetProgress(m_progressBar);
    }
    if (contextBarId != 0) {
        EnsureItem(contextBarId, u"HHCONTEXTBAR_CLASS", WS_VISIBLE);
        m_contextBar = new HHContextBar(m_bottomRow, contextBarId);
    }
    if (searchEditId != 0) {
        EnsureItem(searchEditId, u"EDIT", WS_BORDER);
        m_searchEdit = new XUIEdit(m_bottomRow, searchEditId);
    }
    if (resetId != 0) {
        EnsureItem(resetId, u"BUTTON", BS_OWNERDRAW);
        m_resetButton = new ImageButton(m_bottomRow, resetId, app != nullptr ? &app->ResetImages() : nullptr);
    }
    if (datePickerId != 0) {
        EnsureItem(datePickerId, u"SysDateTimePick32", 0);
        m_datePicker = new XUIDatePicker(m_bottomRow, datePickerId);
    }
    // Pointers to the two members let one loop fill both; entry n here belongs to entry n of
    // comboIds, so the two arrays must keep the same order.
    XUIComboBox** combos[2] = {&m_firstCombo, &m_secondCombo};
    int32_t const comboIds[2] = {firstComboId, secondComboId};
    for (int32_t n = 0; n < 2; ++n) {
        if (comboIds[n] == 0)
            continue;
        EnsureItem(comboIds[n], u"COMBOBOX", CBS_DROPDOWNLIST);
        *combos[n] = new XUIComboBox(m_bottomRow, comboIds[n]);
    }
    // The controls that share the strip start hidden and ShowStrips later picks the ones to show.
    // Those not created are null here, which ShowStripControl ignores.
    for (XUIWindow* hidden : {static_cast<XUIWindow*>(m_searchEdit), static_cast<XUIWindow*>(m_datePicker),
                              static_cast<XUIWindow*>(m_resetButton), static_cast<XUIWindow*>(m_firstCombo),
                              static_cast<XUIWindow*>(m_secondCombo)})
        ShowStripControl(hidden, false);

    struct Button {
        ImageButton** slot;
        int32_t id;
        ButtonImages const* images;
    } const buttons[] = {
        {&m_backButton, backId, app != nullptr ? &app->BackImages() : nullptr},
        {&m_forwardButton, forwardId, app != nullptr ? &app->ForwardImages() : nullptr},
        {&m_homeButton, homeId, homeImages},
    };
    for (Button const& button : buttons) {
        EnsureItem(button.id, u"BUTTON", WS_VISIBLE | BS_OWNERDRAW);
        *button.slot = new ImageButton(m_bottomRow, button.id, button.images);
    }
    // Comes after the strip controls have received their hidden flag, so that showing the row does
    // not bring them up.
    m_bottomRow->Show(true);
}

// --- Layout ---

void ChapterView::SetBounds(XUIRect const& bounds)
{
    // The base goes first so that the client rectangle read below has the new size. LayoutTopRow
    // must also run before the content area is computed, as that starts below the stored bounds of
    // the group tab bar.
    DialogWindow::SetBounds(bounds);
    LayoutTopRow();
    XUIRect client;
    GetClientRect(client);
    int32_t const height = XUIControlHeight;
    int32_t const spacing = XUIControlSpacing;

    // The bottom row: the three buttons at the right end, the strip before.
    XUIRect button(client.right - height, client.bottom - height, client.right, client.bottom);
    // Goes from right to left, moving the rectangle one button width after each. With a client
    // width of 240 and a height of 20, home gets 220 to 240, forward 200 to 220 and back 180 to
    // 200; button.right ends at 180, which becomes the right edge of the strip.
    for (ImageButton* b : {m_homeButton, m_forwardButton, m_backButton}) {
        Place(b, button);
        button.Offset(-height, 0);
    }
    m_strip = XUIRect(client.left, client.bottom - height, button.right, client.bottom);
    Place(m_bottomRow, m_strip);
    Place(m_progressBar, m_strip);
    Place(m_datePicker, m_strip);
    Place(m_resetButton, XUIRect(m_strip.right - height, m_strip.top, m_strip.right, m_strip.bottom));
    if (m_firstCombo != nullptr && m_secondCombo != nullptr) {
        // The halves leave a gap of one pixel: a strip from 0 to 180 gives 0 to 90 and 91 to 180.
        int32_t const middle = m_strip.left + m_strip.Width() / 2;
        m_firstCombo->SetBounds(XUIRect(m_strip.left, m_strip.top, middle, m_strip.bottom));
        m_secondCombo->SetBounds(XUIRect(middle + 1, m_strip.top, m_strip.right, m_strip.bottom));
    } else {
        Place(m_firstCombo != nullptr ? m_firstCombo : m_secondCombo, m_strip);
    }
    // Leaves room for the square reset button at the right end. With a strip ending at 180, a
    // height of 20 and a spacing of 2, the edit ends at 158 and the button starts at 160.
    Place(m_searchEdit, XUIRect(m_strip.left, m_strip.top, m_strip.right - spacing - height, m_strip.bottom));

    // The content between the rows; the page tab bar at its bottom.
    int32_t const top = m_groupTabBar != nullptr ? m_groupTabBar->StoredBounds().bottom + spacing : client.top;
    m_contentArea = XUIRect(client.left, top, client.right, m_strip.top - spacing);
    // Stays equal to the content area when there is no page tab bar. Otherwise, with content
    // ending at 278, tabs 20 high and a spacing of 2, the tabs take 258 to 278 and the pages end
    // at 256.
    m_pageArea = m_contentArea;
    if (m_pageTabBar != nullptr) {
        int32_t const tabHeight = XSystem::IsSmartphone() ? XUIStripHeight : height;
        XUIRect const tabs(client.left, m_contentArea.bottom - tabHeight, client.right, m_contentArea.bottom);
        Place(m_pageTabRow, tabs);
        m_pageTabBar->SetBounds(tabs);
        m_pageArea.bottom = tabs.top - spacing;
    }

    // Needed after the controls have moved, because the width of the context bar is derived from
    // their stored bounds.
    ShowStrips(m_stripFlags);
    // Every group and page is laid out, not just the current one, so a page that becomes current
    // later already has its place.
    for (int32_t g = 0; g < GroupCount(); ++g) {
        PageGroup* group = GroupAt(g);
        group->SetBounds(m_contentArea);
        for (int32_t p = 0; p < group->PageCount(); ++p)
            if (Page* page = group->PageAt(p))
                page->SetBounds(page->UsesPageTabs() ? m_pageArea : m_contentArea);
    }
}

// The tab bar must be placed before the title, since it shrinks to its tabs and the title gets
// what is left: a bar starting at 150 with a spacing of 2 ends the title at 148. RestoreState
// calls this again without a resize.
void ChapterView::LayoutTopRow()
{
    XUIRect client;
    GetClientRect(client);
    XUIRect const row(client.left, client.top, client.right, client.top + XUIControlHeight + XUIControlSpacing);
    int32_t titleRight = row.right;
    if (m_groupTabBar != nullptr) {
        Place(m_groupTabRow, row);
        m_groupTabBar->SetBounds(row);  // fits itself to its tabs, keeping the right edge
        titleRight = m_groupTabBar->StoredBounds().left - XUIControlSpacing;
    }
    Place(m_title, XUIRect(row.left, row.top, titleRight, row.bottom));
}

void ChapterView::ShowStrips(uint32_t flags)
{
    // Kept so that SetBounds can repeat the same choice after a resize.
    m_stripFlags = flags;
    if (m_contextBar != nullptr) {
        // The context bar gets what the shown controls leave free at the left. For a strip from 0
        // to 180 with search and reset, a height of 20 and a spacing of 2, the right edge goes to
        // 158 and then to 0, where the edit starts; the width is 0 and the bar is hidden.
        XUIRect context = m_strip;
        if (flags & kResetStrip)
            context.right -= XUIControlSpacing + XUIControlHeight;
        // The second combo box has no entry because it is shown together with the first, which
        // stands further left and already sets the limit.
        struct Stop {
            uint32_t flag;
            XUIWindow* control;
        } const stops[] = {{kSearchStrip, m_searchEdit}, {kDateStrip, m_datePicker}, {kFirstComboStrip, m_firstCombo}};
        for (Stop const& stop : stops)
            if ((flags & stop.flag) && stop.control != nullptr && stop.control->StoredBounds().left < context.right)
                context.right = stop.control->StoredBounds().left;
        // Keeps the width from going negative when the strip is narrower than the reset button and
        // its spacing.
        if (context.right < context.left)
            context.right = context.left;
        m_contextBar->SetBounds(context);
        ShowStripControl(m_contextBar, context.Width() >= 1);
    }
    ShowStripControl(m_searchEdit, (flags & kSearchStrip) != 0);
    ShowStripControl(m_datePicker, (flags & kDateStrip) != 0);
    ShowStripControl(m_firstCombo, (flags & kFirstComboStrip) != 0);
    ShowStripControl(m_secondCombo, (flags & kSecondComboStrip) != 0);
    ShowStripControl(m_resetButton, (flags & kResetStrip) != 0);
}

void ChapterView::ShowNoStrips()
{
    // With no flags nothing cuts into the context bar, which then fills the whole strip.
    ShowStrips(0);
    if (m_bottomRow != nullptr)
        m_bottomRow->Show(true);
}

void ChapterView::ShowComboStrips(int32_t kind)
{
    // The boxes are placed before ShowStrips, which reads the first one's stored bounds to size
    // the context bar. Kind 1 has to place its box again because SetBounds or kind 2 may have left
    // it at half width.
    if (kind == 1) {
        Place(m_firstCombo, m_strip);
        ShowStrips(kFirstComboStrip);
    } else if (kind == 2) {
        int32_t const middle = m_strip.left + m_strip.Width() / 2;
        Place(m_firstCombo, XUIRect(m_strip.left, m_strip.top, middle, m_strip.bottom));
        Place(m_secondCombo, XUIRect(middle + 1, m_strip.top, m_strip.right, m_strip.bottom));
        ShowStrips(kFirstComboStrip | kSecondComboStrip);
    } else {
        ShowStrips(kFirstComboStrip);
    }
}

void ChapterView::ResetSearchEdit()
{
    if (m_searchEdit == nullptr)
        return;
    m_searchEdit->SetText("");
    SetFocusChild(m_searchEdit, 0);
}

void ChapterView::ShowLoading(char const* text)
{
    // The precision cuts the text at 510 characters, and a null text is replaced because passing
    // null to %s is undefined. Without a progress object nothing is written.
    if (IProgress* progress = Progress())
        progress->TextF("Loading %.510s", text != nullptr ? text : "");
}

// --- Pages and groups ---

PageGroup* ChapterView::FindPageGroup(char const* name, char const* fallback) const
{
    return FindEnabledByName(
        GroupCount(), [this](int32_t n) { return GroupAt(n); }, name, fallback);
}

Page* ChapterView::FindPage(PageGroup const* group, char const* name, char const* fallback)
{
    // Lets the result of FindPageGroup be passed in directly, even when no group was found.
    if (group == nullptr)
        return nullptr;
    return FindEnabledByName(
        group->PageCount(), [group](int32_t n) { return group->PageAt(n); }, name, fallback);
}

void ChapterView::RebuildPageTabs(PageGroup const* group)
{
    if (m_pageTabBar == nullptr)
        return;
    m_pageTabBar->RemoveAllTabs();
    if (group != nullptr) {
        for (int32_t n = 0; n < group->PageCount(); ++n) {
            Page const* page = group->PageAt(n);
            if (page == nullptr || !page->Enabled() || !page->UsesPageTabs())
                continue;
            auto* tab = new XUIColumn(&m_pageTabBar->Tabs(), page->Name(), kPageTabWidth, kPageTabFlags);
            // Stores the page's index, not the tab's position, as skipped pages make the two
            // differ. With pages 0, 1 and 2 and page 1 disabled, tabs 0 and 1 carry 0 and 2, so
            // OnPageTabSelected turns tab 1 into page 2.
            tab->SetKind(n);
        }
    }
    m_pageTabBar->Invalidate(0);
}

void ChapterView::OnPageTabSelected(int32_t tabIndex)
{
    if (m_pageTabBar == nullptr || m_currentPage == nullptr)
        return;
    XUIColumn const* tab = m_pageTabBar->Tabs().Column(tabIndex);
    PageGroup const* group = m_currentPage->Group();
    // The remembered index is checked against the group of the page current now, which need not be
    // the group the tabs were built from.
    if (tab == nullptr || group == nullptr || tab->Kind() >= group->PageCount())
        return;
    // Passing the bar's own id puts the focus back on the tabs once the new page has loaded.
    SelectPage(group->PageAt(tab->Kind()), m_pageTabBar->ControlId());
}

void ChapterView::SelectPage(Page* page, int32_t focusId)
{
    if (page == nullptr || page == m_currentPage)
        return;
    XURI address;
    // SaveState must come before SetViewPath, because for this kind it writes a path of its own,
    // with empty group and page, that would otherwise replace the target. The current page stays
    // as it is here.
    SaveState(address, kChapterState);
    SetViewPath(address, m_chapterName.Get(), page->Group() != nullptr ? page->Group()->Name().Get() : nullptr,
                page->Name().Get());
    if (focusId != 0)
        address.SetInt("FocusControl", focusId);
    if (ViewerApp* app = ViewerApp::Instance())
        app->GoTo(address);
}

void ChapterView::SelectPageGroup(PageGroup* group)
{
    if (group == nullptr || (m_currentPage != nullptr && m_currentPage->Group() == group))
        return;
    XURI address;
    SaveState(address, kChapterState);
    // The null page leaves segment 2 empty, so the page to open is not decided here.
    SetViewPath(address, m_chapterName.Get(), group->Name().Get(), nullptr);
    if (m_groupTabBar != nullptr)
        address.SetInt("FocusControl", m_groupTabBar->ControlId());
    if (ViewerApp* app = ViewerApp::Instance())
        app->GoTo(address);
}

void ChapterView::GoHome()
{
    XURI address;
    SaveState(address, kChapterState);
    // The chapter being left becomes the page name under its parent: chapter B with parent A gives
    // the segments A, Default and B.
    SetViewPath(address, m_parentName.Get(), "Default", m_chapterName.Get());
    if (ViewerApp* app = ViewerApp::Instance())
        app->GoTo(address);
}

// --- State ---

void ChapterView::SaveState(XURI& address, int32_t kind)
{
    ViewerApp* app = ViewerApp::Instance();
    if (app != nullptr)
        app->BaseAddress(address);
    // RestoreState turns this key into the pending notice; emptying it keeps an old notice from
    // showing again when the saved address is restored. It follows BaseAddress so that it
    // overrides what that filled in.
    address.SetString("NotifyMsg", "");
    if (kind == kFullState) {
        XUIWindow const* focus = FocusChild();
        // The focus child may be a control that refused the focus, so its id is saved only when
        // its window really has it.
        if (focus != nullptr && focus != this && HoldsFocus(focus))
            address.SetInt("FocusControl", focus->ControlId());
    }
    if (kind == kChapterState || kind == kFullState) {
        // Only the full state names the group and page. The chapter state leaves both segments
        // empty, and the base state does not touch the path.
        bool const full = kind == kFullState && m_currentPage != nullptr;
        PageGroup const* group = full ? m_currentPage->Group() : nullptr;
        SetViewPath(address, m_chapterName.Get(), group != nullptr ? group->Name().Get() : nullptr,
                    full ? m_currentPage->Name().Get() : nullptr);
    }
    // The school object belongs to the caller, and the unique_ptr deletes it at the end of the
    // method.
    std::unique_ptr<QVDBSchool> school(app != nullptr ? app->GetCurrentSchool() : nullptr);
    address.SetString("School", school ? school->GetName() : "");
    // The page writes last, for every kind, so its keys can override those the view has set.
    if (m_currentPage != nullptr)
        m_currentPage->SaveState(address, kind);
}

void ChapterView::RestoreState(XURI const& address)
{
    ViewerApp* app = ViewerApp::Instance();
    // The school is looked up only for a reload; at other times the context bar keeps the text it
    // has.
    if (NeedsReload() && m_contextBar != nullptr) {
        std::unique_ptr<QVDBSchool> school(app != nullptr ? app->GetCurrentSchool() : nullptr);
        m_contextBar->SetDefaultText(XString(school ? school->GetName() : ""));
    }
    // Compares segment 1 of the address with the group of the page current at this moment, so a
    // view must call this before it sets the new current page. Without a current page the group
    // counts as changed.
    m_groupChanged = true;
    if (m_currentPage != nullptr && m_currentPage->Group() != nullptr &&
        address.Segment(1).CompareCI(m_currentPage->Group()->Name()) == 0)
        m_groupChanged = false;
    XUIPendingNotice() = address.GetString("NotifyMsg", XString(""));
    XUISecondaryNotice() = "";
    LayoutTopRow();
}

void ChapterView::AfterLoad(XURI const& address, char const* title)
{
    if (m_title != nullptr)
        m_title->SetText(title != nullptr ? title : "");
    if (m_groupTabBar != nullptr)
        m_groupTabBar->Show(true);
    ViewerApp const* app = ViewerApp::Instance();
    if (m_backButton != nullptr)
        m_backButton->Enable(app != nullptr && app->CanGoBack());
    if (m_forwardButton != nullptr)
        m_forwardButton->Enable(app != nullptr && app->CanGoForward());
    // A chapter that is its own parent has nowhere to go home to, so the button is disabled there.
    if (m_homeButton != nullptr)
        m_homeButton->Enable(m_chapterName != m_parentName);
    if (m_pageTabBar != nullptr) {
        // The tabs are rebuilt before SelectTab looks one up by name; without a current page the
        // bar is just emptied.
        RebuildPageTabs(m_currentPage != nullptr ? m_currentPage->Group() : nullptr);
        if (m_currentPage != nullptr)
            m_pageTabBar->SelectTab(m_currentPage->Name().Get());
    }

    bool focused = false;
    FocusByName(address.GetString("FocusControl", XString("")), focused);
    if (focused)
        return;
    // A control that refused stays the focus child, which then could not
    // give the focus up: it is forgotten and the view takes the focus back
    // before the page offers its controls.
    XUIWindow* refused = FocusChild();
    if (refused != nullptr && refused != this && !HoldsFocus(refused))
        TrackFocusChild(refused, false);
    SetFocusChild(this, 0);
    if (m_currentPage != nullptr) {
        m_currentPage->FocusFirst();
        return;
    }
    // A view without pages offers its own controls in creation order.
    for (uint32_t i = 0; i < Focusables().Count(); ++i) {
        XUIWindow* control = XUIWindowAt(Focusables(), i);
        // SetFocusChild answers false when a control refuses, and the loop then offers the focus
        // to the next one.
        if (!control->HasFlags(kNoFocus | kHidden | kDisabled) && SetFocusChild(control, 0))
            return;
    }

}

void ChapterView::FocusByName(XString const& focus, bool& focused)
{
    if (focus.Length() == 0)
        return;
    ImageButton* button = nullptr;
    if (focus == "Prev")
        button = m_backButton;
    else if (focus == "Next")
        button = m_forwardButton;
    else if (focus == "Home")
        button = m_homeButton;
    // A named button the view did not make is null, and the word then ends at the digit check
    // below with focused unchanged.
    if (button != nullptr) {
        focused = SetFocusChild(button, 0);
        return;
    }
    // Only plain digits count as a control id: 1001 passes, while 12a or -1 returns here and
    // AfterLoad goes on to its own choice of focus.
    for (uint32_t i = 0; i < focus.Length(); ++i)
        if (focus.Get()[i] < '0' || focus.Get()[i] > '9')
            return;
    focused = FocusById(int32_t(focus.ToInteger()), m_defaultControl);
}

// --- Keys and commands ---

bool ChapterView::OnKey(XUIKeyEvent const& event)
{
    // The mapping changes a copy, as the event is const, and the base sees only the mapped key.
    XUIKeyEvent mapped = event;
    if (ViewerApp* app = ViewerApp::Instance())
        app->Viewer().MapRecordKey(mapped);
    return DialogWindow::OnKey(mapped);
}

bool ChapterView::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    ViewerApp* app = ViewerApp::Instance();
    if (message == XUIM_NOTIFY && m_pageTabBar != nullptr) {
        XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
        if (data != nullptr && data->controlId == m_pageTabBar->ControlId()) {
            // The column is copied out before the message data is freed, and the data is freed
            // before the selection starts a navigation. A notice from another control is left
            // unfreed and goes on to the base.
            int32_t const tab = data->column;
            XUIFreeMessageData(message, wParam, lParam);
            OnPageTabSelected(tab);
            return true;
        }
    }
    // BN_CLICKED is 0, the same high word a menu command carries, so a menu item with the id of
    // one of these buttons would be handled here too.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        int32_t const id = LOWORD(wParam);
        auto is = [id](XUIWindow const* control) { return control != nullptr && control->ControlId() == id; };
        if (is(m_resetButton)) {
            ResetSearchEdit();
            return true;
        }
        if (is(m_homeButton)) {
            GoHome();
            return true;
        }
        if (is(m_forwardButton) && app != nullptr) {
            app->GoForward();
            return true;
        }
        if (is(m_backButton) && app != nullptr) {
            app->GoBack();
            return true;
        }
    }
    return DialogWindow::OnCommand(message, wParam, lParam);
}

void SetViewPath(XURI& address, char const* chapter, char const* group, char const* page)
{
    // Clearing first removes any segments beyond the third that the address held before.
    address.ClearSegments();
    address.SetSegment(0, chapter);
    address.SetSegment(1, group);
    address.SetSegment(2, page);
}

bool AddChapterViewResources()
{
    // The template brings no controls of its own; EnsureItem makes them when the view asks for
    // them. It has to be registered before a view on this dialog id is shown.
    WCEDialogTemplate const dialog{WORD(ChapterView::kHomeDialogId), WS_CHILD | WS_VISIBLE, u"", 0, 0, 160, 200, {}};
    return WCEAddDialogTemplate(dialog) != FALSE;
}
