// The record chapter framework on the sample card, through test chapters
// "Students" and "Staff" with one page per group: rows and record numbers
// from page addresses, previous and next record, the empty list's notice,
// the group tabs and their pictures, and the jumps of linked cells.

#include "recordchapterview.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calendarcontext.h"
#include "detailpane.h"
#include "hhprogressbar.h"
#include "loginstate.h"
#include "navigation.h"
#include "qvdbmainperson.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "recordlist.h"
#include "schoollists.h"
#include "tarselcardtest.h"
#include "viewercommands.h"
#include "viewerprefs.h"
#include "viewertestsupport.h"
#include "xuicolumn.h"
#include "xuimessages.h"
#include "xuinotices.h"
#include "xuitabbar.h"
#include "xuri.h"

namespace {

// A page that counts its activations.
class TestPage : public Page {
public:
    TestPage(PageGroup* group, char const* name, bool usesPageTabs = true) : Page(group, name, "", usesPageTabs) {}
    void Activate(XURI const& address) override
    {
        // The count rises once for each activation, which lets a test prove that ShowRecord did,
        // or did not, reach the page.
        Page::Activate(address);
        ++activations;
    }
    int32_t activations = 0;
};

// A person chapter as the real ones restore: group tabs from the school's
// imported fields at the first load, pictures from the person, and the
// person's calendar; the title from the name column (id 3).
class TestChapter : public RecordChapterView {
public:
    // The prefs number does two jobs: it picks the chapter's preferences and, through m_staff,
    // which of the school's two imported-fields words decides the tabs.
    TestChapter(ViewerApp* app, char const* chapter, char const* noun, int32_t prefs)
        : RecordChapterView(app, kHomeDialogId, kPageTabBarId, chapter, noun, app->Viewer().Chapter(prefs)),
          m_app(app), m_staff(prefs == ChapterPrefs::kStaff)
    {
    }
    enum : int32_t { kPageTabBarId = 1135 };

    void OnCreate() override
    {
        CreateStandardControls(0, 1140, 1136);
        CreatePageGroups();
        // Indexed by slot number, so the order of the names must follow the order of the slots.
        // The new pages are not kept here; they are reached through their group, as PageIn does.
        char const* const pages[kSlotCount] = {"ID", "Notes", "Conduct", "Medical"};
        for (int32_t slot = 0; slot < kSlotCount; ++slot)
            new TestPage(SlotGroup(slot), pages[slot]);
        // Made after the loop, so ID stays the first page of the Default group and PageIn still
        // finds it. The false marks a page that does without the page tab bar.
        new TestPage(SlotGroup(kDefaultSlot), "FullPhoto", false);
        CreatePageControls(kPageTabBarId, 1139, 1137, 0, 0, 0, 0, 0, 1044, 1045, 1073, &m_app->HomeImages());
    }
    void RestoreState(XURI const& address) override
    {
        if (NeedsReload()) {
            // The school returned is owned here and freed at the end of the block. Without a
            // school the word is 0, which leaves the Default tab alone.
            std::unique_ptr<QVDBSchool> school(m_app->GetCurrentSchool());
            uint32_t const word = !school ? 0 : m_staff ? school->GetImportedStaffFields() : school->GetImportedStudFields();
            UpdateGroupTabs(word & 0xFF);
        }
        RecordChapterView::RestoreState(address);
        // Must follow the base restore, which is what sets the current record. The cast gives null
        // for an empty chapter, and the calls below then use fixed values: pictures 0, 0 and 2,
        // and calendar -1, which ShowRecord does not select when there is no record.
        auto const* person = dynamic_cast<QVDBMainPerson const*>(CurrentRecord());
        SetGroupTabIcons(m_app->Images().defaults, 0, person ? int32_t(person->GetNoteSeverity()) : 0,
                         person ? int32_t(person->GetMedSeverity()) : 0, person ? int32_t(person->GetCndSeverity()) : 2);
        ShowRecord(address, 3, person ? int32_t(person->GetCalendarIdx()) : -1);
    }
    // The unchecked cast holds because OnCreate puts nothing but TestPage objects into the groups.
    TestPage* PageIn(int32_t slot) const { return static_cast<TestPage*>(SlotGroup(slot)->PageAt(0)); }

private:
    ViewerApp* m_app;
    bool m_staff;
};

// A search chapter: its page chooses the preferences and the list.
class TestSearch : public RecordView {
public:
    // Built directly on RecordView, so it has pages and a list but no current record. It makes two
    // groups of its own instead of calling CreatePageGroups.
    explicit TestSearch(ViewerApp* app)
        : RecordView(app, kHomeDialogId, TestChapter::kPageTabBarId, "Search", "Home", "record"), m_app(app)
    {
    }
    void OnCreate() override
    {
        CreateStandardControls(0, 1140, 1136);
        auto* results = new PageGroup(this, "Default");
        for (char const* name : {"Students", "Staff", "Classes"})
            new TestPage(results, name);
        auto* conduct = new PageGroup(this, "Conduct");
        for (char const* name : {"Incidents", "Outcomes"})
            new TestPage(conduct, name);
        CreatePageControls(TestChapter::kPageTabBarId, 1139, 1137, 0, 0, 0, 0, 0, 1044, 1045, 1073,
                           &m_app->HomeImages());
    }
    void RestoreState(XURI const& address) override
    {
        RecordView::RestoreState(address);
        // There is no record to show, so the load is finished here with an empty title, the step
        // that ShowRecord takes for the record chapters.
        AfterLoad(address, "");
    }

private:
    ViewerApp* m_app;
};

// A detail pane whose fields the test adds.
class LinkPane : public DetailPane {
public:
    LinkPane() : DetailPane("Links", DetailSources()) {}
    void Bind(XDBRecord*) override {}
    // Adds nothing, so the pane's fields are exactly those a test adds with AddField, and field
    // numbers start at 0.
    void BuildFields(int32_t&) override {}
    // Gives the tests a way to bind a person, whose name the phone and e-mail commands then
    // receive.
    void BindPerson(XDBRecord* person) { BindRecord(person, true); }
};

// What the program's dial and e-mail commands were asked to do.
std::vector<std::string> g_linkCalls;

// Writes one call as "dial text / name". With an empty name the entry ends in "/ ", which the
// expected strings rely on.
void RecordLinkCall(char const* what, XString const& text, XString const& name)
{
    g_linkCalls.push_back(std::string(what) + " " + text.Get() + " / " + name.Get());
}

class RecordChapterTest : public ViewerTest {
protected:
    // Students and Staff get the same test chapter with different names, nouns and preferences.
    // The creators are set before a test logs in and moves to a page.
    void SetUp() override
    {
        ViewerTest::SetUp();
        SetSchoolListMaker(MakeSchoolList);
        SetViewCreator(kStudentsView, [](ViewerApp* app) -> ChapterView* {
            return new TestChapter(app, "Students", "student", ChapterPrefs::kStudent);
        });
        SetViewCreator(kStaffView, [](ViewerApp* app) -> ChapterView* {
            return new TestChapter(app, "Staff", "staff member", ChapterPrefs::kStaff);
        });
        SetViewCreator(kSearchView, [](ViewerApp* app) -> ChapterView* { return new TestSearch(app); });
    }
    void TearDown() override
    {
        // The base closes down first, while the creators still stand. They are then cleared
        // because they are set through free functions and would outlast this fixture.
        ViewerTest::TearDown();
        SetViewCreator(kStudentsView, nullptr);
        SetViewCreator(kStaffView, nullptr);
        SetViewCreator(kSearchView, nullptr);
        SetSchoolListMaker(nullptr);
    }

    // Null while another kind of view is current, such as the Search chapter, so tests that leave
    // Students or Staff must not use it.
    TestChapter* View() const { return dynamic_cast<TestChapter*>(app->CurrentChapterView()); }
    // The wider signed type keeps -1 for "no record" apart from any 32-bit record number.
    int64_t Shown() const
    {
        XDBRecord const* record = View() != nullptr ? View()->CurrentRecord() : nullptr;
        return record != nullptr ? int64_t(record->GetRecordIdx()) : -1;
    }
    // Calls the view directly, so the answer tells whether the chapter itself used the key.
    bool Key(int32_t command) { return View()->OnKey(XUIKeyEvent(command, XUIKeyEvent::kPress, 0, 0)); }
};

// RecordRow is a grid row that counts the title row, while RecordIdx is the record's number in its
// table. Under the first sort, grid row 1 holds record 57, so the two must not be mixed up.
TEST_F(RecordChapterTest, RowsAndRecordNumbersChooseTheRecordShown)
{
    LogInTo(SampleCard());
    Go("Students", "RecordRow=1");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Shown(), 57);
    int32_t const first = Cur();
    // The first record has no predecessor: the key is refused, and the unchanged history position
    // shows that no address was opened.
    EXPECT_FALSE(Key(XUIKeyEvent::kPageUp));
    EXPECT_EQ(Cur(), first);

    EXPECT_TRUE(Key(XUIKeyEvent::kPageDown));
    // A step goes through the application's GoTo, so it adds a history entry like any other move.
    EXPECT_EQ(Cur(), first + 1);
    // List row 1 and grid row 2 are the same record, one title row apart.
    EXPECT_EQ(View()->List()->FindRow(uint32_t(Shown())), 1);
    EXPECT_EQ(View()->SelectedGridRow(), 2);

    // The sample list has 300 students, so grid row 300 is the last one and its list row is 299.
    Go("Students", "RecordRow=300");
    EXPECT_EQ(Shown(), 187);
    int32_t const last = Cur();
    EXPECT_FALSE(View()->CanGoNext());
    EXPECT_FALSE(Key(XUIKeyEvent::kPageDown));
    EXPECT_EQ(Cur(), last);
    EXPECT_TRUE(Key(XUIKeyEvent::kPageUp));
    EXPECT_EQ(Cur(), last + 1);
    // StepRecord saved the whole state and then replaced the row by 300 - 1, so the sort and
    // column stand in the new entry beside RecordRow=299.
    for (char const* key : {"RecordRow=299", "RecordCol=0", "RecordSort=Last", "RecordSortDescending=False"})
        EXPECT_NE(Entry(Cur()).find(key), std::string::npos) << Entry(Cur());
    EXPECT_EQ(View()->SelectedGridRow(), 299);
    int64_t const at299 = Shown();

    // A row past the list keeps the stored one.
    Go("Students", "RecordRow=301");
    EXPECT_EQ(View()->SelectedGridRow(), 299);
    EXPECT_EQ(Shown(), at299);

    Go("Students", "RecordIdx=0");
    EXPECT_EQ(Shown(), 0);
    // The list is still sorted by Last, an order that can locate a record, so record 0 is found
    // where that sort puts it and no new sort is forced. Under ID Number it would be at grid row
    // 2, as the next test shows.
    EXPECT_EQ(View()->SelectedGridRow(), 273);
    ASSERT_NE(View()->ProgressBar(), nullptr);
    // The name comes from the list cell in the column with id 3, which the test chapter passes to
    // ShowRecord.
    EXPECT_STREQ(View()->ProgressBar()->CurrentText(), "Loading Valdivia, Xiomara");
    // The record's calendar is the context's.
    auto* context = dynamic_cast<CalendarContext*>(app->SchoolData(kCalendarContext));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->Selected(), 1);
    EXPECT_TRUE(app->HasUsableCalendar());

    // No record has number 999, so the restore falls back to the first list row: record 57 at grid
    // row 1.
    Go("Students", "RecordIdx=999");
    EXPECT_EQ(Shown(), 57);
    EXPECT_EQ(View()->SelectedGridRow(), 1);
}

TEST_F(RecordChapterTest, ARecordNumberReSortsAListThatCannotLocateIt)
{
    LogInTo(SampleCard());
    // Starts from a sort by Locker, an order in which a record cannot be found by its number.
    Go("Students", "RecordSort=Locker&RecordRow=1");
    ASSERT_NE(View(), nullptr);
    EXPECT_STREQ(View()->List()->Sorting().Field().Get(), "Locker");
    Go("Students", "RecordIdx=0");
    EXPECT_STREQ(View()->List()->Sorting().Field().Get(), "ID Number");
    EXPECT_FALSE(View()->List()->Sorting().Descending());
    // Record 0 has ID 0002, the second in ascending order: list row 1, hence grid row 2.
    EXPECT_EQ(View()->SelectedGridRow(), 2);
    EXPECT_EQ(Shown(), 0);
    XString id;
    EXPECT_STREQ(View()->List()->GetCellText(1, 3, id).Get(), "0002 - Valdivia, Xiomara");
}

TEST_F(RecordChapterTest, GroupTabsFollowTheImportedDataAndTheRecord)
{
    LogInTo(SampleCard());
    Go("Students", "RecordIdx=0");
    ASSERT_NE(View(), nullptr);
    XUITabBar* tabs = View()->GroupTabBar();
    ASSERT_NE(tabs, nullptr);
    std::vector<std::string> names;
    for (int32_t n = 0; n < tabs->TabCount(); ++n)
        names.push_back(tabs->Tabs().Column(n)->CurrentField()->Name().Get());
    // The tabs stand in the order in which UpdateGroupTabs makes them, and all three optional
    // groups appear, so the student word has bits 4, 2 and 1 set.
    EXPECT_EQ(names, (std::vector<std::string>{"Conduct", "Medical", "Note", "Default"}));
    ViewerImageLists const& images = app->Images();
    // The entries are the student's own severities (conduct 2, medical 0, note 1), while this
    // chapter's Default picture is entry 0 for any record.
    EXPECT_EQ(tabs->Tabs().Column(0)->HeaderImage(), &images.conduct[2]);
    EXPECT_EQ(tabs->Tabs().Column(1)->HeaderImage(), &images.medical[0]);
    EXPECT_EQ(tabs->Tabs().Column(2)->HeaderImage(), &images.note[1]);
    EXPECT_EQ(tabs->Tabs().Column(3)->HeaderImage(), &images.defaults[0]);

    // A tab's tap selects its group.
    tabs->Focus(true);
    // Default is the last tab, so one step left lands on Note. The selection comes with the
    // release of the action key, not with the move.
    tabs->OnKey(XUIKeyEvent(XUIKeyEvent::kLeft, XUIKeyEvent::kPress, 0, 0));
    tabs->OnKey(XUIKeyEvent(XUIKeyEvent::kAction, XUIKeyEvent::kRelease, 0, 0));
    WCEDriver::RunUntilIdle();
    ASSERT_NE(View()->CurrentPage(), nullptr);
    EXPECT_STREQ(View()->CurrentPage()->Group()->Name().Get(), "Note");
    EXPECT_NE(Entry(Cur()).find("/Students/Note?"), std::string::npos) << Entry(Cur());

    // A page without page tabs hides their bar while it is shown.
    auto tabBarShown = [this] { return IsWindowVisible(View()->PageTabBar()->Handle()) != FALSE; };
    EXPECT_TRUE(tabBarShown());
    Go("Students/Default/FullPhoto");
    ASSERT_NE(View()->CurrentPage(), nullptr);
    EXPECT_STREQ(View()->CurrentPage()->Name().Get(), "FullPhoto");
    EXPECT_FALSE(tabBarShown());
    Go("Students/Default/ID");
    EXPECT_TRUE(tabBarShown());

    // A group without an enabled page leaves no page current.
    TestPage* notes = View()->PageIn(RecordView::kNoteSlot);
    notes->SetEnabled(false);
    // Taken before the move, so an equal count afterwards proves that the disabled page was not
    // activated.
    int32_t const activations = notes->activations;
    Go("Students/Note");
    EXPECT_EQ(View()->CurrentPage(), nullptr);
    EXPECT_EQ(notes->activations, activations);
    // AfterLoad still runs without a page, and the tabs of the group shown before must not stay
    // behind.
    EXPECT_EQ(View()->PageTabBar()->TabCount(), 0);
    notes->SetEnabled(true);

    // Staff import nothing beyond the default group.
    Go("Staff/Note");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GroupTabBar()->TabCount(), 1);
    ASSERT_NE(View()->CurrentPage(), nullptr);
    // The address asked for Note, which has no tab here, so Default is shown, and it is Default
    // that is stored as the chapter's last group.
    EXPECT_STREQ(View()->CurrentPage()->Group()->Name().Get(), "Default");
    EXPECT_STREQ(app->Viewer().Chapter(ChapterPrefs::kStaff).m_lastGroup.Get(), "Default");
    EXPECT_EQ(View()->PageIn(RecordView::kNoteSlot)->activations, 0);
}

// The cases run in order and lean on one another, because the chapter remembers its last group and
// the last page of each group. The bare "Search" therefore reopens Conduct from the case before
// it, and the unknown page "Nothing" gives Staff, the Default page of the first case.
TEST_F(RecordChapterTest, TheSearchChaptersPageChoosesItsPreferencesAndList)
{
    LogInTo(SampleCard());
    ViewerPrefs& viewer = app->Viewer();
    struct Case {
        char const* path;
        char const* group;
        char const* page;
        int32_t prefs;
        int32_t list;
    } const cases[] = {
        {"Search/Default/Staff", "Default", "Staff", ChapterPrefs::kStaff, kStaffList},
        {"Search/Conduct", "Conduct", "Incidents", ChapterPrefs::kIncident, kIncidentList},
        {"Search", "Conduct", "Incidents", ChapterPrefs::kIncident, kIncidentList},
        {"Search/Default/Nothing", "Default", "Staff", ChapterPrefs::kStaff, kStaffList},
        {"Search/Default/Classes", "Default", "Classes", ChapterPrefs::kClass, kClassList},
    };
    for (Case const& c : cases) {
        Go(c.path);
        // Cast to RecordView because View() looks for a TestChapter and would answer null here.
        auto* view = dynamic_cast<RecordView*>(app->CurrentChapterView());
        ASSERT_NE(view, nullptr) << c.path;
        ASSERT_NE(view->CurrentPage(), nullptr) << c.path;
        EXPECT_STREQ(view->CurrentPage()->Name().Get(), c.page) << c.path;
        EXPECT_EQ(view->Prefs(), &viewer.Chapter(c.prefs)) << c.path;
        EXPECT_EQ(view->List(), app->SchoolData(c.list)) << c.path;
        EXPECT_STREQ(viewer.m_searchChapter.Get(), c.group) << c.path;
        EXPECT_STREQ(viewer.m_view.Get(), "Search") << c.path;
    }
    // Each group keeps its own last page: Incidents survives the later moves within Default, where
    // Classes was opened last.
    EXPECT_STREQ(viewer.m_searchConductPage.Get(), "Incidents");
    EXPECT_STREQ(viewer.m_searchDefaultPage.Get(), "Classes");
}

TEST_F(RecordChapterTest, AnEmptyListGivesItsNoticeAndTheBarePage)
{
    std::string const host = HostFolder("nostaff");
    std::system(("mkdir -p '" + host + "/school'").c_str());
    // One student and no staff table, so the card is valid but the Staff chapter's list is empty.
    std::ofstream(host + "/school/main.QDE") << "#pragma exportsource \"Sample SIS\"\n"
                                                "StdKey,StdNum,StdFirstName,StdLastName\n1,0001,Ada,Able\n*\n";
    ASSERT_TRUE(WriteTarselCard(host + "/school", host + "/card", host + "/writer.log"))
        << "card_writer failed: see " << host << "/writer.log";
    LogInTo(host + "/card");
    Go("Staff");
    ASSERT_NE(View(), nullptr);
    // "staff member" is the noun given to the chapter's constructor, put into the notice by
    // RestoreState.
    EXPECT_EQ(XUIPendingNotice(), XString("This school database contains no staff member data."));
    EXPECT_EQ(View()->CurrentRecord(), nullptr);
    // A missing record does not stop the page: it is activated once, with nothing to show.
    EXPECT_EQ(View()->PageIn(RecordView::kDefaultSlot)->activations, 1);
}

// Each link is opened from the same Students page and the history entry it adds is noted, or an
// empty text when it adds none. Three of the nine move: a student, an incident and an existing
// class. Class 999 and the remaining kinds leave the history as it was.
TEST_F(RecordChapterTest, LinkedCellsOpenTheirRecords)
{
    LogInTo(SampleCard());
    Go("Students", "RecordIdx=0");
    ASSERT_NE(View(), nullptr);
    LinkPane pane;
    int32_t counter = 0;
    struct Link {
        LinkKind kind;
        uint32_t record;
    } const links[] = {{kLinkStudent, 151}, {kLinkIncident, 0},   {kLinkClass, 22}, {kLinkClass, 999},
                       {kLinkNone, 3},      {kLinkPhone, 3},      {kLinkEmail, 3},  {LinkKind(3), 3},
                       {LinkKind(4), 3}};
    for (Link const& link : links)
        pane.AddField(counter, "Link", DetailPane::kFieldFlags, "text", link.record, link.kind);
    // The control has the view as its parent and shares the id 4242 with the notification below,
    // as a real control on the page would.
    XUIWindow control(View(), 4242, 0);
    control.SetDataSource(&pane);

    std::vector<std::string> pushed;
    for (int32_t field = 0; field < int32_t(sizeof links / sizeof links[0]); ++field) {
        int32_t const before = Cur();
        // The field number serves as the column number too, since the pane holds just the fields
        // added above, in the order of links.
        XUINotifyData const cell{4242, 0, field, pane.Column(field)};
        View()->OpenLinkedCell(control, cell);
        pushed.push_back(Cur() == before ? "" : Entry(Cur()));
        // Returns to Students before the next link; otherwise View() would no longer find its
        // TestChapter.
        if (Cur() != before) {
            app->GoBack();
            WCEDriver::RunUntilIdle();
        }
    }
    control.SetDataSource(nullptr);
    // Students and incidents open at their ID page, but a class opens at its Students page.
    EXPECT_EQ(pushed, (std::vector<std::string>{
                          "xui1://Quorvel/Students/Default/ID?NotifyMsg=&RecordIdx=151&School=Quorvel Demo",
                          "xui1://Quorvel/Incidents/Default/ID?NotifyMsg=&RecordIdx=0&School=Quorvel Demo",
                          "xui1://Quorvel/Classes/Default/Students?NotifyMsg=&RecordIdx=22&School=Quorvel Demo",
                          "", "", "", "", "", ""}));
}

TEST_F(RecordChapterTest, PhoneAndEmailCellsRunTheProgramsCommandsNamingTheBoundPerson)
{
    LogInTo(SampleCard());
    Go("Students", "RecordIdx=0");
    ASSERT_NE(View(), nullptr);
    // The record of calls is global and would otherwise still hold those of an earlier run.
    g_linkCalls.clear();
    SetLinkCommand(kDialLinkSlot, [](ViewerApp&, XString const& text, XString const& name) {
        RecordLinkCall("dial", text, name);
    });
    SetLinkCommand(kEmailLinkSlot, [](ViewerApp&, XString const& text, XString const& name) {
        RecordLinkCall("email", text, name);
    });

    XDBTable* students = app->SchoolDB()->m_STUD;
    std::unique_ptr<XDBRecord> student;
    {
        // The table is held for reading just while the record is fetched; the record itself
        // belongs to student and is used after the block ends.
        DetailTableRead read(students);
        student.reset(students->Get(0));
    }
    // A pane without a person names nobody; a person's pane names them.
    LinkPane nobody, person;
    person.BindPerson(student.get());
    // The order of the panes and of the two fields fixes the order of the four expected calls:
    // nobody's dial and e-mail, then the person's.
    for (LinkPane* pane : {&nobody, &person}) {
        int32_t counter = 0;
        // The cell's text is what the command receives, so the field names no record to open.
        pane->AddField(counter, "Cell Phone", DetailPane::kFieldFlags, "(555) 317-2295", XDBTable::kNoRecord,
                       kLinkPhone);
        pane->AddField(counter, "Email", DetailPane::kFieldFlags, "x@riverbend.example", XDBTable::kNoRecord,
                       kLinkEmail);
        XUIWindow control(View(), 4242, 0);
        control.SetDataSource(pane);
        for (int32_t field = 0; field < 2; ++field)
            View()->OpenLinkedCell(control, XUINotifyData{4242, 0, field, pane->Column(field)});
        control.SetDataSource(nullptr);
    }
    // The commands are set through a free function, so they are taken out here and later tests do
    // not add to g_linkCalls.
    SetLinkCommand(kDialLinkSlot, nullptr);
    SetLinkCommand(kEmailLinkSlot, nullptr);

    EXPECT_EQ(g_linkCalls,
              (std::vector<std::string>{"dial (555) 317-2295 / ", "email x@riverbend.example / ",
                                        "dial (555) 317-2295 / Valdivia, Xiomara",
                                        "email x@riverbend.example / Valdivia, Xiomara"}));
}

}  // namespace
