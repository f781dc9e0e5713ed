#pragma once
// The page framework. ChapterView is the base of every page view the viewer
// browses: a modeless page on a dialog resource, named by its chapter (the
// first path segment of a page address), with a title line and a bar of
// page-group tabs at the top, the page area in the middle, a bar of page
// tabs below it, and a bottom row holding a strip (context text, search
// edit, date picker or combo boxes), the progress bar while something
// loads, and the back, forward and home buttons. A view holds page groups
// (PageGroup), each holding pages (Page); one page is current. The view
// writes its state into page addresses and restores itself from them;
// after each load AfterLoad sets the title, the buttons, the tabs and the
// focus from the address.
//
// The standard controls are created by CreateStandardControls and
// CreatePageControls for the ids given; a control whose id the dialog
// resource lacks is made as a child window of the dialog first, so a view's
// template needs to list only its page controls. The view owns every
// control and page through the view tree.

#include <cstdint>

#include "dialogwindow.h"
#include "xstring.h"
#include "xuirect.h"
#include "xvector.h"
#include "xuiview.h"

class ButtonImages;
class ChapterView;
class HHContextBar;
class HHProgressBar;
class HHTitleText;
class ImageButton;
class Page;
class XUIButton;
class XUIComboBox;
class XUIDatePicker;
class XUIEdit;
class XUIPopupText;
class XUITabBar;
class XURI;

// A named group of pages, a child view of its chapter view; its pages are
// its child views in creation order.
class PageGroup : public XUIView {
public:
    // Appends itself to the view's groups.
    PageGroup(ChapterView* view, char const* name);
    ~PageGroup() override;

    XString const& Name() const { return m_name; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    ChapterView* View() const { return m_view; }
    int32_t PageCount() const { return int32_t(ChildViews().Count()); }
    // Page n in creation order, or null.
    Page* PageAt(int32_t n) const;

private:
    friend class ChapterView;
    ChapterView* m_view;
    XString m_name;
    bool m_enabled = true;
};

// One page of a group: the tab's text and path segment 2 of its addresses.
class Page : public XUIView {
public:
    // usesPageTabs: the page shows the page tab bar and fits the page area;
    // without, it takes the whole content area (a full-size photo).
    Page(PageGroup* group, char const* name, char const* helpTopic, bool usesPageTabs);

    // --- Virtual operations after those of XUIView ---
    // Writes the page's own keys; the base writes none.
    virtual void SaveState(XURI& address, int32_t kind);
    // Makes the page ready to show for address; the base applies its help
    // topic.
    virtual void Activate(XURI const& address);

    // Copies the help topic into the chapter view.
    void ApplyHelpTopic();

    XString const& Name() const { return m_name; }
    XString const& HelpTopic() const { return m_helpTopic; }
    bool UsesPageTabs() const { return m_usesPageTabs; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    PageGroup* Group() const { return m_group; }
    // The page's position in its group, -1 when it is not there.
    int32_t IndexInGroup() const;

private:
    PageGroup* m_group;
    XString m_name;
    XString m_helpTopic;
    bool m_usesPageTabs;
    bool m_enabled = true;
};

class ChapterView : public DialogWindow {
public:
    // The dialog resource of the Home view, which the base uses for a
    // chapter that has no view of its own.
    enum : int32_t { kHomeDialogId = 148, kHomeDefaultControl = 1001 };
    // Address kinds of SaveState: the base address and "School"; with the
    // chapter; the full state (group, page, focus).
    enum : int32_t { kBaseState = 0, kChapterState = 1, kFullState = 3 };
    // Strip flags.
    enum : uint32_t {
        kSearchStrip = 0x1,
        kDateStrip = 0x2,
        kResetStrip = 0x4,
        kFirstComboStrip = 0x8,
        kSecondComboStrip = 0x10
    };

    ChapterView(XUIWindow* parent, int32_t dialogId, int32_t defaultControl, char const* chapterName,
                char const* parentName, char const* noun);
    ~ChapterView() override;

    // The layout of the view's rows, strip, content and pages.
    void SetBounds(XUIRect const& bounds) override;
    // The keys bound to the previous and next record become commands 5 and
    // 6; then the dialog's keys.
    bool OnKey(XUIKeyEvent const& event) override;
    // The page tab bar's notices, the back, forward and home buttons and
    // the reset button.
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

    // --- Virtual operations after those of DialogWindow ---
    // Writes the view's state into address for the kind (see the kinds).
    virtual void SaveState(XURI& address, int32_t kind);
    // The base that every view calls first: the school on the context bar,
    // whether the group changed, the pending notice, the top row laid out.
    virtual void RestoreState(XURI const& address);

    // Called by every view at the end of its restore: title, buttons, page
    // tabs and the focus the address names.
    void AfterLoad(XURI const& address, char const* title);
    bool NeedsReload() const;

    // Each id 0 means none.
    void CreateStandardControls(int32_t popupListId, int32_t titleId, int32_t groupTabBarId);
    // Each id 0 means none, except the three buttons, which are always made
    // (back and forward with the application's images, home with
    // homeImages).
    void CreatePageControls(int32_t pageTabBarId, int32_t progressBarId, int32_t contextBarId, int32_t searchEditId,
                            int32_t resetId, int32_t datePickerId, int32_t firstComboId, int32_t secondComboId,
                            int32_t backId, int32_t forwardId, int32_t homeId, ButtonImages const* homeImages);

    // Among the enabled groups: the first named name (case ignored), else
    // the first named fallback, else the first; null without one.
    PageGroup* FindPageGroup(char const* name, char const* fallback) const;
    // The same over the group's enabled pages.
    static Page* FindPage(PageGroup const* group, char const* name, char const* fallback);

    // Navigation to the parent chapter, a page or a group (through GoTo).
    void GoHome();
    void SelectPage(Page* page, int32_t focusId);
    void SelectPageGroup(PageGroup* group);
    // A committed page tab: its remembered page of the current group.
    void OnPageTabSelected(int32_t tabIndex);

    // "Loading <text>" on the progress object.
    void ShowLoading(char const* text);
    void ShowStrips(uint32_t flags);
    void ShowNoStrips();
    void ShowSearchStrip() { ShowStrips(kSearchStrip | kResetStrip); }
    void ShowDateStrip() { ShowStrips(kDateStrip); }
    // Kind 1: the first combo box over the whole strip; 2: both in halves;
    // others: the first combo box where it stands.
    void ShowComboStrips(int32_t kind);
    // Empties the search edit and focuses it.
    void ResetSearchEdit();
    // One tab per enabled page of the group that uses the page tabs.
    void RebuildPageTabs(PageGroup const* group);

    XString const& ChapterName() const { return m_chapterName; }
    XString const& ParentName() const { return m_parentName; }
    XString const& Noun() const { return m_noun; }
    // The name of the current page, null when the view has none.
    virtual char const* PageName() const;
    int32_t DefaultControl() const { return m_defaultControl; }
    bool FirstLoad() const { return m_firstLoad; }
    void SetFirstLoad(bool on) { m_firstLoad = on; }
    bool GroupChanged() const { return m_groupChanged; }

    Page* CurrentPage() const { return m_currentPage; }
    void SetCurrentPage(Page* page) { m_currentPage = page; }
    int32_t GroupCount() const { return int32_t(m_groups.Count()); }
    PageGroup* GroupAt(int32_t n) const;
    uint32_t StripFlags() const { return m_stripFlags; }
    XUIRect const& StripRect() const { return m_strip; }
    XUIRect const& PageArea() const { return m_pageArea; }
    XUIRect const& ContentArea() const { return m_contentArea; }

    // The standard controls; null when the view did not make them.
    HHTitleText* TitleText() const { return m_title; }
    XUITabBar* GroupTabBar() const { return m_groupTabBar; }
    XUITabBar* PageTabBar() const { return m_pageTabBar; }
    XUIView* BottomRow() const { return m_bottomRow; }
    XUIPopupText* PopupList() const { return m_popupList; }
    HHProgressBar* ProgressBar() const { return m_progressBar; }
    HHContextBar* ContextBar() const { return m_contextBar; }
    XUIEdit* SearchEdit() const { return m_searchEdit; }
    ImageButton* ResetButton() const { return m_resetButton; }
    XUIDatePicker* DatePicker() const { return m_datePicker; }
    XUIComboBox* FirstCombo() const { return m_firstCombo; }
    XUIComboBox* SecondCombo() const { return m_secondCombo; }
    ImageButton* BackButton() const { return m_backButton; }
    ImageButton* ForwardButton() const { return m_forwardButton; }
    ImageButton* HomeButton() const { return m_homeButton; }

protected:
    // The dialog item id, made as a child window of className and style
    // when the dialog has none; null while the dialog does not exist.
    HWND EnsureItem(int32_t id, WCHAR const* className, DWORD style);
    // Places the title and the group tab bar in the top row.
    void LayoutTopRow();

private:
    friend class PageGroup;
    void PlaceStrip();
    void FocusByName(XString const& focus, bool& focused);

    int32_t m_defaultControl;
    XString m_chapterName;
    Page* m_currentPage = nullptr;
    XString m_parentName;
    XString m_noun;
    bool m_firstLoad = true;
    bool m_groupChanged = true;
    XUIRect m_strip;
    uint32_t m_stripFlags = 0;
    XUIRect m_pageArea;
    XUIRect m_contentArea;
    XVector m_groups{2};

    HHTitleText* m_title = nullptr;
    XUIView* m_groupTabRow = nullptr;
    XUITabBar* m_groupTabBar = nullptr;
    XUIView* m_pageTabRow = nullptr;
    XUITabBar* m_pageTabBar = nullptr;
    XUIView* m_bottomRow = nullptr;
    XUIPopupText* m_popupList = nullptr;
    HHProgressBar* m_progressBar = nullptr;
    HHContextBar* m_contextBar = nullptr;
    XUIEdit* m_searchEdit = nullptr;
    ImageButton* m_resetButton = nullptr;
    XUIDatePicker* m_datePicker = nullptr;
    XUIComboBox* m_firstCombo = nullptr;
    XUIComboBox* m_secondCombo = nullptr;
    ImageButton* m_backButton = nullptr;
    ImageButton* m_forwardButton = nullptr;
    ImageButton* m_homeButton = nullptr;
};

// Sets path segments 0, 1 and 2 (a null text gives an empty segment).
void SetViewPath(XURI& address, char const* chapter, char const* group, char const* page);

// Registers the dialog template the base chapter view is shown on.
bool AddChapterViewResources();
