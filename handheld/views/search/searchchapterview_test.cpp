// The Search chapter on the sample card (school "Quorvel Demo", 300
// students, fake clock on 2025-10-15): the pages and strips, typing and
// resetting, date searches, sorting by title taps, the taps that open
// records, the state kept in page addresses, notices, and a small card
// without conduct or class data.

#include "searchchapterview.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "classlist.h"
#include "hhtitletext.h"
#include "incidentlist.h"
#include "outcomelist.h"
#include "personchapterview.h"
#include "recordchapters.h"
#include "loginstate.h"
#include "personlist.h"
#include "navigation.h"
#include "recordlist.h"
#include "schoollists.h"
#include "searchresultspage.h"
#include "tarselcardtest.h"
#include "viewerprefs.h"
#include "viewertestsupport.h"
#include "wcedatepicker.h"
#include "xuicolumn.h"
#include "xuidatepicker.h"
#include "xuigrid.h"
#include "xuipopuptext.h"
#include "xuitabbar.h"

namespace {

// Runs the viewer on a fake clock with the Search and Students chapters registered. Tests log in
// to a card, go to an address and then drive the view by keys, taps or messages. The helpers look
// at the chapter now on show, so their answers change once a tap has opened another one.
class SearchChapterTest : public ViewerTest {
protected:
    void SetUp() override
    {
        // The fake clock on Wednesday 2025-10-15, 10:00.
        WCEDeviceOptions options;
        options.fakeClock = true;
        options.fakeTicks = 0x10000;
        // The day of the week stands third, before the day: 3 is Wednesday, 15 the day and 10 the
        // hour. Date searches start from this day.
        options.fakeTime = {2025, 10, 3, 15, 10, 0, 0, 0};
        Start(options);
        XUISetCardGone(false);
        AddSearchChapterResources();
        // The list maker and the view creators are set through free functions and outlive the
        // fixture object, so TearDown has to take them back.
        SetSchoolListMaker(MakeSchoolList);
        SetViewCreator(kSearchView, MakeSearchChapterView);
        AddRecordChapterResources();
        SetViewCreator(kStudentsView, MakeStudentsView);
    }
    void TearDown() override
    {
        ViewerTest::TearDown();
        SetViewCreator(kSearchView, nullptr);
        SetViewCreator(kStudentsView, nullptr);
        SetSchoolListMaker(nullptr);
    }

    // Null when another chapter is shown. Page and Grid use the result unchecked, which is why
    // tests assert View() after each move to Search.
    SearchChapterView* View() const { return dynamic_cast<SearchChapterView*>(app->CurrentChapterView()); }
    SearchResultsPage* Page() const { return View()->CurrentResultsPage(); }
    XUIGrid* Grid() const { return Page()->Grid(); }
    // The grid row's text in the column with the id.
    std::string CellText(int32_t row, int32_t columnId) const
    {
        // Finds the column by id in the list, not by its place in the grid. Grid row 0 holds the
        // titles, so grid row 1 is the first row of the list. An id the list doesn't know gives an
        // empty text.
        RecordList* list = Page()->List();
        XUIColumn const* column = ListColumnById(*list, columnId);
        XString text;
        if (column != nullptr)
            list->GetCellText(row - RecordView::kTitleRows, column->Index(), text);
        return text.Get();
    }
    std::string CurrentText(int32_t columnId) const { return CellText(Grid()->CurrentRow(), columnId); }
    std::string EditText() const
    {
        XString text;
        return View()->SearchEdit()->GetText(text).Get();
    }
    bool Shown(XUIWindow const* control) const { return control != nullptr && IsWindowVisible(control->Handle()); }
    // The visible column of the grid whose id is columnId.
    int32_t GridColumn(int32_t columnId) const
    {
        // Turns a column id into the position the grid counts by, among visible columns only; -1
        // when no visible column has the id.
        for (int32_t n = 0; n < Grid()->DataSource()->VisibleColumnCount(); ++n)
            if (Grid()->VisibleColumn(n)->Kind() == columnId)
                return n;
        return -1;
    }
    // Scrolls the cell into view and taps it.
    void TapCell(int32_t row, int32_t columnId)
    {
        int32_t const column = GridColumn(columnId);
        // A failed assertion leaves only this helper; the calling test runs on and fails at its
        // next check.
        ASSERT_GE(column, 0);
        // CellRect needs the cell on screen, so it is made current and scrolled into view first.
        // The centre is then converted from grid to screen coordinates for the tap.
        Grid()->SetCurrentCell(row, column, true);
        WCEDriver::RunUntilIdle();
        XUIRect rect;
        ASSERT_TRUE(Grid()->CellRect(row, column, rect));
        POINT p{rect.Center().x, rect.Center().y};
        ClientToScreen(Grid()->Handle(), &p);
        WCEDriver::Tap(p.x, p.y);
        WCEDriver::RunUntilIdle();
    }
    std::string Current() const { return Entry(Cur()); }
    static bool Has(std::string const& text, char const* part) { return text.find(part) != std::string::npos; }
};

TEST_F(SearchChapterTest, OpensOnStudentsWithTheSearchStrip)
{
    LogInTo(SampleCard());
    Go("Search");
    ASSERT_NE(View(), nullptr);
    XUITabBar* groups = View()->GroupTabBar();
    // The sample school has conduct data, so both groups are offered. Conduct comes first because
    // UpdateGroupTabs adds it first.
    ASSERT_EQ(groups->TabCount(), 2);
    EXPECT_EQ(groups->Tabs().Column(0)->Kind(), RecordView::kConductSlot);
    EXPECT_EQ(groups->Tabs().Column(1)->Kind(), RecordView::kDefaultSlot);
    XUITabBar* pages = View()->PageTabBar();
    // Only the pages of the current group get tabs: three for Default, although the view holds
    // five pages.
    ASSERT_EQ(pages->TabCount(), 3);
    EXPECT_STREQ(pages->Tabs().Column(0)->CurrentField()->Name().Get(), "Students");
    EXPECT_STREQ(pages->Tabs().Column(1)->CurrentField()->Name().Get(), "Staff");
    EXPECT_STREQ(pages->Tabs().Column(2)->CurrentField()->Name().Get(), "Classes");
    EXPECT_STREQ(View()->TitleText()->Title().Get(), "Quorvel Demo");
    EXPECT_EQ(Grid()->ControlId(), 1081);
    EXPECT_EQ(Grid()->CurrentRow(), 1);
    EXPECT_EQ(CurrentText(PersonList::kNameColumn), "Abernathy, Anouk");
    EXPECT_TRUE(Shown(View()->SearchEdit()));
    EXPECT_TRUE(Shown(View()->ResetButton()));
    // The rows are sorted by last name, a text, so the strip offers the edit and not the picker.
    EXPECT_FALSE(Shown(View()->DatePicker()));
}

TEST_F(SearchChapterTest, TypingSearchesTheSortFieldAndResetReturnsToTheFirstRow)
{
    LogInTo(SampleCard());
    Go("Search");
    ASSERT_NE(View(), nullptr);
    // The focus starts in the grid on purpose: the typed letter has to find its way to the edit by
    // itself.
    View()->SetFocusChild(Grid(), 0);
    WCEDriver::Type(u"h");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(Grid()->CurrentRow(), 129);
    EXPECT_EQ(CurrentText(PersonList::kNameColumn), "Hartigan, Esme");
    WCEDriver::Type(u"o");
    WCEDriver::RunUntilIdle();
    // The search jumps and doesn't filter: "h" stops at row 129 and "ho" moves on to 133, with the
    // rows between still in the grid.
    EXPECT_EQ(Grid()->CurrentRow(), 133);
    EXPECT_EQ(CurrentText(PersonList::kNameColumn), "Holloway, Dario");
    EXPECT_EQ(EditText(), "ho");
    EXPECT_TRUE(View()->SearchEdit()->HasFocus());
    // The text is also kept in the student chapter's preferences, where RestoreState finds it when
    // an address brings none.
    EXPECT_STREQ(app->Viewer().Chapter(ChapterPrefs::kStudent).m_searchText.Get(), "ho");

    // Reset empties and focuses the edit, back at the first row.
    SendMessage(View()->Handle(), WM_COMMAND, MAKEWPARAM(SearchChapterView::kResetId, BN_CLICKED), 0);
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(EditText(), "");
    EXPECT_TRUE(View()->SearchEdit()->HasFocus());
    EXPECT_EQ(Grid()->CurrentRow(), 1);

    // No last name begins "Sm": the first one after.
    WCEDriver::Type(u"sm");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(Grid()->CurrentRow(), 242);
    EXPECT_EQ(CurrentText(PersonList::kNameColumn), "Stavros, Carmen");

    // Enter in the edit moves to the grid; a descending search past every
    // name selects the first row, never the title row.
    WCEDriver::Key(VK_RETURN);
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Grid()->HasFocus());
    // The address names SearchText itself, since without it RestoreState would fall back on the
    // remembered "sm" and "zz" would be added to that.
    Go("Search/Default/Students", "RecordSort=Last Name&RecordSortDescending=True&SearchText=");
    View()->SetFocusChild(Grid(), 0);
    WCEDriver::Type(u"zz");
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(Grid()->CurrentRow(), 1);
}

TEST_F(SearchChapterTest, BirthdaysSearchByDateAndImageColumnsHideTheStrips)
{
    LogInTo(SampleCard());
    Go("Search");
    ASSERT_NE(View(), nullptr);
    // The chooser's choice arrives as a title tap with the new field.
    XUIColumn* names = ListColumnById(*Page()->List(), PersonList::kNameColumn);
    ASSERT_TRUE(names->SelectField("Birthday"));
    Page()->OnCellTap(0, GridColumn(PersonList::kNameColumn));
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(Shown(View()->DatePicker()));
    EXPECT_FALSE(Shown(View()->SearchEdit()));
    EXPECT_FALSE(Shown(View()->ResetButton()));
    EXPECT_EQ(View()->DatePicker()->GetDate().Raw(), XDate().FromYMD(2025, 10, 15).Raw());
    // The picker starts on today, and only month and day count: 15 October 2025 finds a birthday
    // of 10/15/2012.
    EXPECT_EQ(Grid()->CurrentRow(), 235);
    EXPECT_EQ(CurrentText(PersonList::kNameColumn), "10/15/2012 - Abernathy, Elena");

    // Nothing saved while the picker holds today.
    XURI saved;
    View()->SaveState(saved, ChapterView::kFullState);
    EXPECT_FALSE(Has(saved.ToString().Get(), "SearchDate"));
    View()->DatePicker()->SetDate(XDate().FromYMD(2025, 12, 1));
    // The change notice is built by hand with the code OnCommand looks for. SendMessage returns
    // after the handler has run, so the row can be checked at once.
    NMHDR change{View()->DatePicker()->Handle(), SearchChapterView::kDatePickerId, DTN_DATETIMECHANGE};
    SendMessage(View()->Handle(), WM_NOTIFY, SearchChapterView::kDatePickerId, LPARAM(&change));
    // Nobody has a birthday from 1 to 3 December, so the search stops at the next one, on the 4th.
    EXPECT_EQ(Grid()->CurrentRow(), 279);
    EXPECT_EQ(CurrentText(PersonList::kNameColumn), "12/4/2012 - Iverson, Orrin");
    View()->SaveState(saved, ChapterView::kFullState);
    EXPECT_TRUE(Has(saved.ToString().Get(), "SearchDate=20251201")) << saved.ToString().Get();

    // The address brings the date and the row back without a new search.
    Go("Search/Default/Students", "RecordSort=Birthday&RecordRow=281&SearchDate=20251201");
    EXPECT_EQ(View()->DatePicker()->GetDate().Raw(), XDate().FromYMD(2025, 12, 1).Raw());
    // A search for 1 December would select row 279, as above; staying on 281 proves that filling
    // the picker started none.
    EXPECT_EQ(Grid()->CurrentRow(), 281);
    EXPECT_TRUE(Shown(View()->DatePicker()));

    // The severity index puts the highest medical severity first.
    TapCell(0, PersonList::kMedicalColumn);
    // A severity can be neither typed nor picked as a date, so both strips disappear with this
    // sort.
    EXPECT_FALSE(Shown(View()->DatePicker()));
    EXPECT_FALSE(Shown(View()->SearchEdit()));
    EXPECT_EQ(Grid()->CurrentRow(), 1);
    EXPECT_EQ(Grid()->CurrentColumn(), 0);
    EXPECT_EQ(CurrentText(PersonList::kNameColumn), "Delacroix, Xiomara");
}

TEST_F(SearchChapterTest, TapsOpenTheRecordOrThePersonsGroup)
{
    LogInTo(SampleCard());
    Go("Search");
    ASSERT_NE(View(), nullptr);
    // Read before the tap: afterwards the Students chapter is shown and the grid helpers have no
    // Search view to ask.
    int32_t const nameColumn = GridColumn(PersonList::kNameColumn);
    TapCell(133, PersonList::kNameColumn);
    // The address carries no record number. The student is passed on through the list cell in the
    // preferences that both chapters share, checked below.
    EXPECT_EQ(Current(), "xui1://Quorvel/Students?NotifyMsg=&School=Quorvel Demo");
    ChapterPrefs const& students = app->Viewer().Chapter(ChapterPrefs::kStudent);
    EXPECT_EQ(students.m_listCell.m_row, 133);
    EXPECT_EQ(students.m_listCell.m_col, nameColumn);
    // The chapter shares the cell: it opens at the tapped student.
    ChapterView* chapter = app->CurrentChapterView();
    ASSERT_NE(chapter, nullptr);
    ASSERT_NE(chapter->TitleText(), nullptr);
    EXPECT_STREQ(chapter->TitleText()->Title().Get(), "Holloway, Dario");

    struct Case {
        int32_t row;
        char const* address;
    } const cases[] = {
        {10, "xui1://Quorvel/Students/Conduct/Outcomes?NotifyMsg=&School=Quorvel Demo"},  // severity 4
        {1, "xui1://Quorvel/Students/Conduct/Incidents?NotifyMsg=&School=Quorvel Demo"},  // severity 2
    };
    for (Case const& c : cases) {
        // Each tap leaves the Search chapter, so every case has to open it again.
        Go("Search");
        TapCell(c.row, PersonList::kConductColumn);
        EXPECT_EQ(Current(), c.address) << c.row;
        EXPECT_EQ(students.m_listCell.m_row, c.row);
    }
}

TEST_F(SearchChapterTest, BackRestoresTheTypedTextAndTheTappedCell)
{
    LogInTo(SampleCard());
    Go("Search");
    ASSERT_NE(View(), nullptr);
    View()->SetFocusChild(Grid(), 0);
    // The ampersand separates parameters in an address. Unless it is written as %26, the restored
    // text would end at "ho".
    WCEDriver::Type(u"ho&x");
    WCEDriver::RunUntilIdle();
    TapCell(133, PersonList::kNameColumn);
    // The tap added a new history entry, so the one before it is the Search page with the state
    // saved on leaving.
    std::string const left = Entry(Cur() - 1);
    app->GoBack();
    WCEDriver::RunUntilIdle();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(EditText(), "ho&x");
    // The row comes from the address. Restoring the typed text must not start a search that moves
    // it.
    EXPECT_EQ(Grid()->CurrentRow(), 133);
    EXPECT_EQ(Grid()->CurrentColumn(), 3);
    for (char const* part : {"SearchText=ho%26x", "RecordRow=133", "RecordSort=Last Name"})
        EXPECT_TRUE(Has(left, part)) << left;
}

TEST_F(SearchChapterTest, ClassIncidentAndOutcomePages)
{
    LogInTo(SampleCard());
    Go("Search/Default/Classes");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Grid()->ControlId(), 1082);
    EXPECT_EQ(CellText(1, ClassList::kCourseColumn), "Core Studies 01");
    TapCell(1, ClassList::kRoomColumn);
    // A tap on a room opens a popup and stays in the chapter; a tap on a teacher, below, leaves
    // it.
    EXPECT_STREQ(View()->PopupList()->Source().Text().Get(), "Room 209: Building South");
    EXPECT_TRUE(View()->PopupList()->IsOpen());
    View()->PopupList()->Close(-1);
    WCEDriver::RunUntilIdle();
    TapCell(1, ClassList::kTeacherColumn);
    // Unlike a tap on a student's name, this one puts the record number in the address, as the
    // class list's cell says nothing about the teacher's place among the staff.
    EXPECT_EQ(Current(), "xui1://Quorvel/Staff/Default/ID?NotifyMsg=&RecordIdx=20&School=Quorvel Demo");

    Go("Search/Conduct/Incidents");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Grid()->ControlId(), 1083);
    View()->SetFocusChild(Grid(), 0);
    WCEDriver::Type(u"f");
    WCEDriver::RunUntilIdle();
    // Typing searches the incident names on this page: "f" stops at the first "Fighting".
    EXPECT_EQ(Grid()->CurrentRow(), 43);
    EXPECT_EQ(CurrentText(IncidentList::kIncidentColumn), "Fighting");

    Go("Search/Conduct/Outcomes");
    ASSERT_NE(View(), nullptr);
    // The Outcomes page opens with neither strip on show.
    EXPECT_FALSE(Shown(View()->SearchEdit()));
    EXPECT_FALSE(Shown(View()->DatePicker()));
    TapCell(1, OutcomeList::kStudentColumn);
    EXPECT_EQ(Current(), "xui1://Quorvel/Students/Conduct?NotifyMsg=&RecordIdx=238&School=Quorvel Demo");
}

TEST_F(SearchChapterTest, ANoticeReplacesTheRowsUntilTapped)
{
    LogInTo(SampleCard());
    Go("Search/Default/Students", "NotifyMsg=Quorvel contains no students or staff with id 999.");
    ASSERT_NE(View(), nullptr);
    EXPECT_STREQ(Grid()->NoticeText().Get(), "Quorvel contains no students or staff with id 999.");
    XUIRect rect;
    ASSERT_TRUE(Grid()->CellRect(0, 0, rect));
    // Row 0 still has a rectangle to measure from; three row heights further down lies the area
    // where the notice stands in place of the rows.
    POINT p{rect.Center().x, rect.Center().y + 3 * Grid()->RowHeight()};
    ClientToScreen(Grid()->Handle(), &p);
    WCEDriver::Tap(p.x, p.y);
    WCEDriver::RunUntilIdle();
    EXPECT_STREQ(Grid()->NoticeText().Get(), "");
}

// A school without classes or conduct data: two students, one teacher.
char const kSmallSchool[] = R"(#pragma exportsource "Test SIS"
#pragma exportdate 20250905
#pragma schoolname "Small School"
#include calendar_weekly.inc
SchlKey,TchKey,TchFirstName,TchLastName,TchSex,TchCalRef,TchActive
0042,T1,Olga,Other,F,REG,Y
*
StdKey,StdNum,StdFirstName,StdLastName,StdSex,StdCalRef
S1,0001,John,Smith,M,REG
S2,0002,Amy,Brown,F,REG
)";

TEST_F(SearchChapterTest, ASchoolWithoutConductOrClassesOffersNeitherGroupNorRows)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folders; remains under
    // the same name are removed first.
    std::string const base = testing::TempDir() + "search-small-" + std::to_string(getpid());
    fs::remove_all(base);
    fs::create_directories(base + "/school");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the card writer reads it.
    std::ofstream(base + "/school/main.QDE") << kSmallSchool;
    // The extract includes this calendar by its bare name, so it must lie in the same folder.
    fs::copy_file(SAMPLE_SCHOOL_DIR "/calendar_weekly.inc", base + "/school/calendar_weekly.inc");
    ASSERT_TRUE(WriteTarselCard(base + "/school", base + "/card", base + "/writer.log"))
        << "see " << base << "/writer.log";

    LogInTo(base + "/card");
    XURI address;
    address.FromString("xui1://Quorvel/Search/Conduct/Outcomes?School=Small School");
    app->GoTo(address);
    WCEDriver::RunUntilIdle();
    ASSERT_NE(View(), nullptr);
    // No imported field word has the conduct bit here, so only Default is offered. The address
    // asked for Conduct/Outcomes and ends on Default/Students.
    ASSERT_EQ(View()->GroupTabBar()->TabCount(), 1);
    EXPECT_EQ(View()->GroupTabBar()->Tabs().Column(0)->Kind(), RecordView::kDefaultSlot);
    EXPECT_STREQ(View()->CurrentPage()->Group()->Name().Get(), "Default");
    EXPECT_STREQ(View()->CurrentPage()->Name().Get(), "Students");

    address.FromString("xui1://Quorvel/Search/Default/Classes?School=Small School");
    app->GoTo(address);
    WCEDriver::RunUntilIdle();
    ASSERT_NE(View(), nullptr);
    // The Classes page can still be reached without class data; its grid then shows a notice.
    EXPECT_STREQ(Grid()->NoticeText().Get(), "This school database contains no class data.");
    // Reached only when no assertion above has ended the test, so after such a failure the folder
    // and writer.log remain to be read.
    fs::remove_all(base);
}

}  // namespace
