// The page framework: finding groups and pages, page tabs, the state a
// view writes and the moves it makes, the focus after a load, the layout
// of rows, strips and pages.

#include "chapterview.h"

#include <functional>
#include <string>

#include "hhcontextbar.h"
#include "hhprogressbar.h"
#include "hhtitletext.h"
#include "imagebutton.h"
#include "viewertestsupport.h"
#include "wcecontrols.h"
#include "xuicolumn.h"
#include "xuicombobox.h"
#include "xuidatepicker.h"
#include "xuiedit.h"
#include "xuimetrics.h"
#include "xuitabbar.h"
#include "xuri.h"

namespace {

// Drives a small chapter of two page groups inside a running viewer and compares what it shows,
// focuses and saves with exact address and rectangle strings. Each test starts with ShowDemo,
// which logs in and makes the chapter the current view, and then moves either through the viewer's
// address history or by direct calls on the view. The view keeps its groups and pages as public
// members, so a test can compare pointers and switch pages on and off. The fixture's own
// navigation runs the message loop until idle, so the checks see a finished load.
enum : int32_t {
    kGroupTabs = 1138,
    kPageTabs = 1139,
    kTitle = 1140,
    kContext = 1004,
    kProgress = 1005,
    kSearch = 1006,
    kReset = 1007,
    kHome = 1008,
    kForward = 1009,
    kBack = 1010,
    kDate = 1011,
    kFirstCombo = 1012,
    kSecondCombo = 1014,
    kNotesEdit = 1301
};

// Chapter "Demo" under "Search": group Default {"ID", "Classes" disabled,
// "FullPhoto" without page tabs}, group Note {"Notes", holding an edit}.
class DemoView : public ChapterView {
public:
    explicit DemoView(ViewerApp* app) : ChapterView(app, kHomeDialogId, kGroupTabs, "Demo", "Search", "demo") {}

    void OnCreate() override
    {
        CreateStandardControls(0, kTitle, kGroupTabs);
        CreatePageControls(kPageTabs, kProgress, kContext, kSearch, kReset, kDate, kFirstCombo, kSecondCombo, kBack,
                           kForward, kHome, nullptr);
        defaults = new PageGroup(this, "Default");
        id = new Page(defaults, "ID", "ID_Page", true);
        classes = new Page(defaults, "Classes", "Classes_Page", true);
        // Disabled so that lookups and page tabs have a page to pass over; tests that need it
        // switch it on themselves.
        classes->SetEnabled(false);
        photo = new Page(defaults, "FullPhoto", "Photo_Page", false);
        notes = new PageGroup(this, "Note");
        notesPage = new Page(notes, "Notes", "Notes_Page", true);
        // The dialog item is made first; the XUIEdit then takes the same id as a child of the
        // Notes page.
        EnsureItem(kNotesEdit, u"EDIT", WS_VISIBLE | WS_BORDER);
        notesEdit = new XUIEdit(notesPage, kNotesEdit);
        for (char const* name : {"Default", "Note"})
            new XUIColumn(&GroupTabBar()->Tabs(), name, 0, 0);
    }
    void RestoreState(XURI const& address) override
    {
        // Sampled before the base class restores anything: this is the moment when the bar must be
        // visible, and a test later checks that it is hidden again.
        progressShown = !ProgressBar()->HasFlags(kHidden);
        ChapterView::RestoreState(address);
        // An address without a group falls back to Default, and one without a page to the group's
        // first enabled page. So "Demo/Note" alone opens Notes.
        PageGroup* group = FindPageGroup(address.Segment(1).Get(), "Default");
        SetCurrentPage(FindPage(group, address.Segment(2).Get(), nullptr));
        // Comes after SetCurrentPage, because the focus falls back to a control of the current
        // page when the address names none.
        AfterLoad(address, "Demo");
    }

    PageGroup* defaults = nullptr;
    PageGroup* notes = nullptr;
    Page* id = nullptr;
    Page* classes = nullptr;
    Page* photo = nullptr;
    Page* notesPage = nullptr;
    XUIEdit* notesEdit = nullptr;
    bool progressShown = false;
};

class ChapterViewTest : public ViewerTest {
protected:
    // Logged in to the sample card with the Demo view current on its ID page.
    void ShowDemo()
    {
        LogInTo(SampleCard());
        demo = new DemoView(app);
        app->SetPage(demo, true);
        WCEDriver::RunUntilIdle();
        // Fatal assertions need a function that returns void, so ShowDemo reports through them and
        // has no result.
        ASSERT_EQ(DialogWindow::CurrentView(), demo);
        ASSERT_EQ(demo->CurrentPage(), demo->id);
    }
    void Show(char const* address)
    {
        app->GoTo(XURI(address));
        WCEDriver::RunUntilIdle();
    }
    std::string Saved(int32_t kind) const
    {
        // A fresh address each time, so the string holds just what SaveState writes for this kind.
        XURI address;
        demo->SaveState(address, kind);
        return address.ToString().Get();
    }
    int32_t FocusedId() const
    {
        // Answers 0 for the view itself and -1 when there is no focus child or the window focus is
        // elsewhere. A control's id therefore proves that the toolkit's focus and the system's
        // agree.
        XUIWindow const* focus = demo->FocusChild();
        if (focus == demo)
            return 0;
        return focus != nullptr && GetFocus() == focus->Handle() ? focus->ControlId() : -1;
    }
    // The rectangle a control was given, or "hidden".
    static std::string Placed(XUIWindow const* control)
    {
        return control->HasFlags(XUIWindow::kHidden) ? "hidden" : RectText(control->StoredBounds());
    }

    DemoView* demo = nullptr;
};

}  // namespace

TEST_F(ChapterViewTest, FindsEnabledGroupsAndPagesByNameThenFallbackThenFirst)
{
    ShowDemo();
    // "classes" names a disabled page and "Zed" no page, so the first enabled page is the answer.
    EXPECT_EQ(ChapterView::FindPage(demo->defaults, "classes", "Zed"), demo->id);
    EXPECT_EQ(ChapterView::FindPage(demo->defaults, "Zed", "fullphoto"), demo->photo);
    EXPECT_EQ(ChapterView::FindPage(demo->defaults, "FULLPHOTO", "ID"), demo->photo);
    EXPECT_EQ(ChapterView::FindPage(nullptr, "ID", "ID"), nullptr);
    EXPECT_EQ(demo->FindPageGroup("note", "Default"), demo->notes);
    EXPECT_EQ(demo->FindPageGroup("Zed", "NOTE"), demo->notes);
    // With Note disabled both names miss, which leaves the first enabled group; once Default is
    // disabled too, nothing is left and the answer is null.
    demo->notes->SetEnabled(false);
    EXPECT_EQ(demo->FindPageGroup("Note", "Note"), demo->defaults);
    demo->defaults->SetEnabled(false);
    EXPECT_EQ(demo->FindPageGroup("Note", "Default"), nullptr);
}

TEST_F(ChapterViewTest, PageTabsShowTheTabbedPagesAndSelectByTheirPlaceInTheGroup)
{
    ShowDemo();
    // One tab out of three pages: Classes is disabled and FullPhoto was made without a page tab.
    demo->RebuildPageTabs(demo->defaults);
    XUITabBar* tabs = demo->PageTabBar();
    ASSERT_EQ(tabs->TabCount(), 1);
    EXPECT_STREQ(tabs->Tabs().Column(0)->CurrentField()->Name().Get(), "ID");

    // With ID disabled and Classes enabled, the one tab is Classes, the
    // group's second page.
    demo->id->SetEnabled(false);
    demo->classes->SetEnabled(true);
    demo->RebuildPageTabs(demo->defaults);
    ASSERT_EQ(tabs->TabCount(), 1);
    int32_t const before = Cur();
    // Tab 0 has to lead to the group's second page, which shows that a tab's index is not taken as
    // the page's index.
    demo->OnPageTabSelected(0);
    EXPECT_EQ(Cur(), before + 1);
    EXPECT_EQ(Entry(Cur()), "xui1://Quorvel/Demo/Default/Classes?FocusControl=1139&NotifyMsg=&School=Quorvel Demo");
    EXPECT_EQ(demo->CurrentPage(), demo->classes);
    // The current page selects nothing; a tab past the group neither.
    demo->OnPageTabSelected(0);
    demo->OnPageTabSelected(5);
    EXPECT_EQ(Cur(), before + 1);
}

TEST_F(ChapterViewTest, SavesItsStateAndMovesThroughTheHistory)
{
    ShowDemo();
    Show("xui1://Quorvel/Demo/Note/Notes");
    ASSERT_EQ(demo->CurrentPage(), demo->notesPage);
    // The view restored inside a phase of its progress bar.
    EXPECT_TRUE(demo->progressShown);
    EXPECT_TRUE(demo->ProgressBar()->HasFlags(XUIWindow::kHidden));
    // Gives the full state a control to name: 1301 appears below in kFullState, but not in the
    // chapter or base state.
    ASSERT_TRUE(demo->SetFocusChild(demo->notesEdit, 0));
    EXPECT_EQ(Saved(ChapterView::kChapterState), "xui1://Quorvel/Demo?NotifyMsg=&School=Quorvel Demo");
    EXPECT_EQ(Saved(ChapterView::kFullState),
              "xui1://Quorvel/Demo/Note/Notes?FocusControl=1301&NotifyMsg=&School=Quorvel Demo");
    EXPECT_EQ(Saved(ChapterView::kBaseState), "xui1://Quorvel/?NotifyMsg=&School=Quorvel Demo");
    EXPECT_EQ(demo->PageName(), std::string("Notes"));

    Show("xui1://Quorvel/Demo/Default/ID");
    int32_t const before = Cur();
    // A history entry added by either call would make Back appear to do nothing, so the position
    // must stay put.
    demo->SelectPageGroup(demo->defaults);  // the current group: nothing
    demo->SelectPage(demo->id, 0);          // the current page: nothing
    EXPECT_EQ(Cur(), before);
    // The new address names the group without a page, and RestoreState's fallback then finds
    // Notes. The focus is sent to 1138, the group tabs.
    demo->SelectPageGroup(demo->notes);
    EXPECT_EQ(Entry(Cur()), "xui1://Quorvel/Demo/Note?FocusControl=1138&NotifyMsg=&School=Quorvel Demo");
    EXPECT_EQ(demo->CurrentPage(), demo->notesPage);
    // Leaving the page wrote its full state into its entry.
    EXPECT_EQ(Entry(Cur() - 1), "xui1://Quorvel/Demo/Default/ID?NotifyMsg=&School=Quorvel Demo");
    // The page lies in the other group, so the address must take its group from the page and not
    // from the current one. A control id of 0 leaves FocusControl out.
    demo->SelectPage(demo->photo, 0);
    EXPECT_EQ(Entry(Cur()), "xui1://Quorvel/Demo/Default/FullPhoto?NotifyMsg=&School=Quorvel Demo");
    // Home leads to the parent chapter Search, with this chapter's name as the page.
    demo->GoHome();
    EXPECT_EQ(Entry(Cur()), "xui1://Quorvel/Search/Default/Demo?NotifyMsg=&School=Quorvel Demo");
}

TEST_F(ChapterViewTest, AfterLoadFocusesWhatTheAddressNamesElseThePageElseTheView)
{
    ShowDemo();
    Show("xui1://Quorvel/Demo/Note/Notes");  // history behind, none ahead
    ASSERT_TRUE(app->CanGoBack());
    ASSERT_FALSE(app->CanGoForward());
    struct Case {
        char const* focus;
        int32_t focused;
    } const cases[] = {
        {"1301", kNotesEdit}, {"4242", kGroupTabs}, {"Prev", kBack},       {"Next", kNotesEdit},
        {"Home", kHome},      {"xyz", kNotesEdit},  {"", kNotesEdit},      {"1138", kGroupTabs},
        {"12a", kNotesEdit},
    };
    // A number without a control (4242) ends at the group tabs, while text that is not a whole
    // number (xyz, 12a) counts as no name and ends at the page's edit. Next also ends there,
    // because nothing lies ahead and the forward button is disabled.
    for (Case const& c : cases) {
        // Puts the focus back on the view, so that a case cannot pass on the focus left by the one
        // before. AfterLoad is called directly and adds no history, which keeps Back enabled and
        // Forward disabled throughout.
        demo->SetFocusChild(demo, 0);
        demo->AfterLoad(XURI((std::string("xui1://Quorvel/Demo/Note/Notes?FocusControl=") + c.focus).c_str()),
                        "Demo");
        EXPECT_EQ(FocusedId(), c.focused) << c.focus;
    }
    EXPECT_TRUE(demo->BackButton()->HasFlags(XUIWindow::kDisabled) == false);
    EXPECT_TRUE(demo->ForwardButton()->HasFlags(XUIWindow::kDisabled));
    EXPECT_FALSE(demo->HomeButton()->HasFlags(XUIWindow::kDisabled));
    EXPECT_STREQ(demo->PageTabBar()->Selected()->CurrentField()->Name().Get(), "Notes");

    // A control that refuses the focus leaves it to the page's first
    // control that takes it, and without one to the view itself.
    demo->notesEdit->Enable(false);
    demo->AfterLoad(XURI("xui1://Quorvel/Demo/Note/Notes?FocusControl=1301"), "Demo");
    EXPECT_EQ(FocusedId(), 0);
}

TEST_F(ChapterViewTest, RowsStripAndPagesShareTheClientArea)
{
    ShowDemo();
    XUIRect client;
    demo->GetClientRect(client);
    // Vertical positions are counted from the client height, so they hold for any screen height;
    // the width is taken to be 240.
    int32_t const h = client.bottom;
    // The numbers below are built from these two metrics, so the test stops here if either
    // changes.
    ASSERT_EQ(XUIControlHeight, 20);
    ASSERT_EQ(XUIControlSpacing, 2);
    // The top row: the group tabs fitted at the right, the title before them.
    XUIRect const tabs = demo->GroupTabBar()->Bounds();
    EXPECT_EQ(tabs.right, 240);
    EXPECT_EQ(tabs.top, 0);
    EXPECT_EQ(tabs.bottom, 22);
    EXPECT_EQ(RectText(demo->TitleText()->Bounds()), "0,0," + std::to_string(tabs.left - 2) + ",22");
    // The bottom row and the pages between.
    EXPECT_EQ(RectText(demo->BackButton()->Bounds()), RectText(XUIRect(180, h - 20, 200, h)));
    EXPECT_EQ(RectText(demo->ForwardButton()->Bounds()), RectText(XUIRect(200, h - 20, 220, h)));
    EXPECT_EQ(RectText(demo->HomeButton()->Bounds()), RectText(XUIRect(220, h - 20, 240, h)));
    // The content begins 2 below the top row (22 + 2 = 24) and ends 2 above the 20 high button row
    // (h - 22).
    EXPECT_EQ(RectText(demo->ContentArea()), RectText(XUIRect(0, 24, 240, h - 22)));
    EXPECT_EQ(RectText(demo->PageTabBar()->Bounds()), RectText(XUIRect(0, h - 42, 240, h - 22)));
    // The page tabs take 20 at the bottom of the content and 2 more for spacing, so a tabbed page
    // ends at h - 44. FullPhoto has no tab and gets the whole content area.
    EXPECT_EQ(RectText(demo->PageArea()), RectText(XUIRect(0, 24, 240, h - 44)));
    EXPECT_EQ(RectText(demo->id->StoredBounds()), RectText(demo->PageArea()));
    EXPECT_EQ(RectText(demo->photo->StoredBounds()), RectText(demo->ContentArea()));

    // The strip controls by their flags: context, search, reset, date,
    // first and second combo box.
    std::string const row = "," + std::to_string(h - 20) + ",";
    struct Case {
        char const* what;
        std::function<void()> show;
        std::string placed[6];
    } const cases[] = {
        {"none", [&] { demo->ShowNoStrips(); },
         {"0" + row + "180," + std::to_string(h), "hidden", "hidden", "hidden", "hidden", "hidden"}},
        {"search", [&] { demo->ShowSearchStrip(); },
         {"hidden", "0" + row + "158," + std::to_string(h), "160" + row + "180," + std::to_string(h), "hidden",
          "hidden", "hidden"}},
        {"reset", [&] { demo->ShowStrips(ChapterView::kResetStrip); },
         {"0" + row + "158," + std::to_string(h), "hidden", "160" + row + "180," + std::to_string(h), "hidden",
          "hidden", "hidden"}},
        {"date", [&] { demo->ShowDateStrip(); },
         {"hidden", "hidden", "hidden", "0" + row + "180," + std::to_string(h), "hidden", "hidden"}},
        {"one combo", [&] { demo->ShowComboStrips(1); },
         {"hidden", "hidden", "hidden", "hidden", "0" + row + "180," + std::to_string(h), "hidden"}},
        {"two combos", [&] { demo->ShowComboStrips(2); },
         {"hidden", "hidden", "hidden", "hidden", "0" + row + "90," + std::to_string(h),
          "91" + row + "180," + std::to_string(h)}},
    };
    // The cases run in turn on one view, so each also checks that the strip before it is taken
    // away. The order of the controls must match the order of the placed strings.
    for (Case const& c : cases) {
        c.show();
        XUIWindow const* controls[6] = {demo->ContextBar(), demo->SearchEdit(),  demo->ResetButton(),
                                        demo->DatePicker(), demo->FirstCombo(), demo->SecondCombo()};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Placed(controls[i]), c.placed[i]) << c.what << " control " << i;
    }
}
