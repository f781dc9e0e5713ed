// Navigation: the view table, GoTo, Navigate, back and forward over the
// history, the modules, page-load statistics, -a and locking back to the
// page left.

#include "navigation.h"

#include <string>
#include <vector>

#include "chapterview.h"
#include "qvdbschooldatabase.h"
#include "viewertestsupport.h"
#include "xuri.h"

namespace {

// A chapter view that records what it restores from and marks its state.
class RecordingView : public ChapterView {
public:
    explicit RecordingView(ViewerApp* app, char const* chapter)
        : ChapterView(app, kHomeDialogId, kHomeDefaultControl, chapter, "Home", "")
    {
    }
    void SaveState(XURI& address, int32_t kind) override
    {
        ChapterView::SaveState(address, kind);
        address.SetInt("SavedKind", kind);
    }
    void RestoreState(XURI const& address) override
    {
        restored.push_back(address.ToString().Get());
        firstLoadAtRestore.push_back(FirstLoad());
    }
    std::vector<std::string> restored;
    std::vector<bool> firstLoadAtRestore;
};

ChapterView* MakeStudents(ViewerApp* app)
{
    return new RecordingView(app, "Students");
}

ChapterView* MakeHome(ViewerApp* app)
{
    return new RecordingView(app, "Home");
}

class NavigationTest : public ViewerTest {
protected:
    void TearDown() override
    {
        ViewerTest::TearDown();
        for (int32_t row = 0; row < kViewRowCount; ++row)
            SetViewCreator(row, nullptr);
    }

    void LogIn(std::u16string const& commandLine = u"") { LogInTo(SampleCard(), commandLine); }
    RecordingView* Current() const { return dynamic_cast<RecordingView*>(DialogWindow::CurrentView()); }
    void Go(char const* text) { app->GoTo(XURI(text)); }
};

}  // namespace

TEST_F(NavigationTest, ChapterNamesPickTheirRowWithoutRegardToCase)
{
    struct Case {
        char const* chapter;
        int32_t row;
    } const cases[] = {
        {"Students", kStudentsView}, {"students", kStudentsView}, {"STAFF", kStaffView},
        {"Classes", kClassesView},   {"incidents", kIncidentsView}, {"Outcomes", kOutcomesView},
        {"Names", kNamesView},       {"Faces", kFacesView},        {"search", kSearchView},
        {"Statistics", kStatisticsView}, {"", kHomeView},          {"Home", kHomeView},
        {"Nope", kHomeView},
    };
    for (Case const& c : cases)
        EXPECT_EQ(FindViewRow(c.chapter), c.row) << c.chapter;

    // A row without a creator makes a base view of its chapter; the last
    // row's is the Home view.
    ChapterView* view = MakeChapterView(nullptr, "staff");
    EXPECT_STREQ(view->ChapterName().Get(), "Staff");
    delete view;
    view = MakeChapterView(nullptr, "Nope");
    EXPECT_STREQ(view->ChapterName().Get(), "Home");
    EXPECT_STREQ(view->Noun().Get(), "Module");
    delete view;
    SetViewCreator(kStudentsView, MakeStudents);
    view = MakeChapterView(nullptr, "STUDENTS");
    EXPECT_NE(dynamic_cast<RecordingView*>(view), nullptr);
    delete view;
}

TEST_F(NavigationTest, ModulesAreFoundByTheirExactName)
{
    ASSERT_NE(FindModule("Vismora"), nullptr);
    EXPECT_STREQ(FindModule("Vismora")->startPage, "Statistics");
    EXPECT_EQ(FindModule("Quorvel")->creator, 0x514F6666u);
    EXPECT_EQ(FindModule("vismora"), nullptr);
    EXPECT_EQ(FindModule(""), nullptr);
}

TEST_F(NavigationTest, GoToSavesThePageLeftAndTheViewsRestoreFromTheHistory)
{
    SetViewCreator(kStudentsView, MakeStudents);
    SetViewCreator(kHomeView, MakeHome);
    LogIn();
    // The first login pushes the module's base address and shows it.
    EXPECT_EQ(Cur(), 0);
    EXPECT_EQ(Entry(0), "xui1://Quorvel");
    RecordingView* home = Current();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->restored, std::vector<std::string>{"xui1://Quorvel"});

    Go("xui1://Quorvel/Students/Default/ID?RecordRow=3");
    EXPECT_EQ(Cur(), 1);
    // The Home view wrote its full state into the entry it left.
    XURI left;
    app->Suite().ReadURI(0, left);
    EXPECT_EQ(left.GetLong("SavedKind", 0), 3u);
    EXPECT_STREQ(left.Segment(0).Get(), "Home");
    RecordingView* students = Current();
    ASSERT_NE(students, nullptr);
    EXPECT_STREQ(students->ChapterName().Get(), "Students");
    ASSERT_EQ(students->restored.size(), 1u);
    EXPECT_EQ(students->restored[0], Entry(1));
    EXPECT_TRUE(students->firstLoadAtRestore[0]);

    // The same chapter in other letters keeps the view and restores it from
    // the address given, its first load over.
    app->Navigate(XURI("xui1://Quorvel/STUDENTS/Default/Name?RecordRow=5"));
    EXPECT_EQ(Current(), students);
    ASSERT_EQ(students->restored.size(), 2u);
    EXPECT_EQ(students->restored[1], "xui1://Quorvel/STUDENTS/Default/Name?RecordRow=5");
    EXPECT_FALSE(students->firstLoadAtRestore[1]);

    // Back shows the entry before, saving nothing of the page left: a new
    // chapter's view restores from the stored entry, a view of the same
    // chapter from the entry with the focus "Prev".
    std::string const studentsEntry = Entry(1);
    app->GoBack();
    EXPECT_EQ(Cur(), 0);
    EXPECT_EQ(Entry(1), studentsEntry);
    ASSERT_NE(Current(), nullptr);
    EXPECT_STREQ(Current()->ChapterName().Get(), "Home");
    EXPECT_EQ(Current()->restored.back(), Entry(0));
    // At the oldest entry, back shows the same one again.
    app->GoBack();
    EXPECT_EQ(Cur(), 0);
    XURI shown(Current()->restored.back().c_str());
    EXPECT_STREQ(shown.GetString("FocusControl", XString("")).Get(), "Prev");
    app->GoForward();
    EXPECT_EQ(Cur(), 1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_STREQ(Current()->ChapterName().Get(), "Students");
    Go("xui1://Quorvel/Students/Default/ID?RecordRow=4");
    app->GoBack();
    app->GoForward();
    EXPECT_EQ(Cur(), 2);
    shown = XURI(Current()->restored.back().c_str());
    EXPECT_STREQ(shown.GetString("FocusControl", XString("")).Get(), "Next");
    EXPECT_EQ(shown.GetLong("RecordRow", 0), 4u);
}

TEST_F(NavigationTest, SchemesAndHostsChooseTheModule)
{
    LogIn();
    app->Navigate(XURI("XUI1://Vismora/Names"));
    EXPECT_STREQ(app->CurrentModule().name, "Vismora");
    app->Navigate(XURI("xui1://vismora/Names"));
    EXPECT_STREQ(app->CurrentModule().name, "Quorvel");
    // The login opened the first school with its tables.
    EXPECT_EQ(app->CurrentSchoolRow(), 0);
    EXPECT_STREQ(app->Suite().m_school.Get(), "Quorvel Demo");
    EXPECT_EQ(app->GameNotice(), nullptr);
    EXPECT_TRUE(app->SchoolTablesHeld());
    ASSERT_NE(app->SchoolDB(), nullptr);
    // A school the card lacks opens the first; the school named differs
    // from the one preferred, so everything reloads.
    app->Navigate(XURI("xui1://Quorvel/Names?School=Nowhere"));
    EXPECT_TRUE(app->ReloadAll());
    EXPECT_EQ(app->CurrentSchoolRow(), 0);
    EXPECT_STREQ(app->Suite().m_school.Get(), "Quorvel Demo");
    QVDBSchoolDatabase* const opened = app->SchoolDB();
    // The open school in other letters stays open.
    app->Navigate(XURI("xui1://Quorvel/Names?School=QUORVEL%20DEMO"));
    EXPECT_EQ(app->SchoolDB(), opened);
    app->Navigate(XURI("xui1://Quorvel/Names?School=QUORVEL%20DEMO"));
    EXPECT_FALSE(app->ReloadAll());
    // Any other scheme closes the databases and shows the Open screen.
    app->Navigate(XURI("http://x"));
    EXPECT_EQ(app->CardDB(), nullptr);
    EXPECT_TRUE(app->OpenScreenShown());
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(NavigationTest, PageLoadsAreKeptInARingOfTen)
{
    LogIn();
    for (int32_t n = 0; n < 10; ++n)
        app->Navigate(XURI("xui1://Quorvel/Staff"));
    PageLoadStats const& stats = app->PageLoads();
    EXPECT_EQ(stats.LoadCount(), 11u);
    EXPECT_EQ(stats.Newest(), 0);
    EXPECT_STREQ(stats.RingIndex(0).chapter.Get(), "Staff");
    EXPECT_STREQ(stats.RingIndex(10).chapter.Get(), "Staff");
    EXPECT_STREQ(stats.RingIndex(1).chapter.Get(), "Staff");
    EXPECT_FALSE(stats.RingIndex(0).hasPage);
}

TEST_F(NavigationTest, LockingReturnsToThePageLeftAtTheNextLogin)
{
    SetViewCreator(kStudentsView, MakeStudents);
    LogIn();
    Screen();
    app->Lock();  // logged in: the view goes, the Open screen comes
    EXPECT_EQ(app->CardDB(), nullptr);
    ASSERT_NE(Screen(), nullptr);
    int32_t const cur = Cur();
    app->Lock();  // already locked: nothing moves
    EXPECT_EQ(Cur(), cur);
    EXPECT_NE(Screen(), nullptr);

    ASSERT_TRUE(Login("sample"));
    Go("xui1://Quorvel/Students?School=North");
    app->Lock();
    ASSERT_TRUE(Login("sample"));
    ASSERT_NE(Current(), nullptr);
    EXPECT_STREQ(Current()->ChapterName().Get(), "Students");
    EXPECT_EQ(Current()->restored.back(), Entry(Cur()));
}

TEST_F(NavigationTest, StartingAModuleMovesTheCurrentPageToItOnce)
{
    {
        SuitePrefs prefs;
        prefs.LoadSave(false);
        prefs.PushURI(XURI("xui1://Quorvel/Students/Default/ID?RecordRow=3&School=North"));
        prefs.LoadSave(true);
    }
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp(u"-aVismora"));
    EXPECT_EQ(Cur(), 1);
    EXPECT_EQ(Entry(1), "xui1://Vismora/?RecordRow=3&School=North");
    EXPECT_STREQ(app->CurrentModule().name, "Vismora");
    app->Suite().LoadSave(true);
    delete app;
    app = nullptr;
    ASSERT_TRUE(StartApp(u"-aVismora"));
    EXPECT_EQ(Cur(), 1);
}
