// The Classes, Incidents and Outcomes chapters on the sample card and on
// small cards: their groups and pages, the incident's outcomes and their
// jumps, the Default tab's pictures, groups a damaged word names without
// pages, the empty list, and a section's notes on its class.

#include "recordchapters.h"

#include "calendarcontext.h"
#include "conductpanes.h"
#include "notespane.h"
#include "personpages.h"
#include "wcecombobox.h"
#include "xuicombobox.h"
#include "qvdbmainperson.h"
#include "recordchaptertestsupport.h"
#include "viewerprefs.h"

namespace {

using Names = std::vector<std::string>;

// Adds two readers to the support fixture, which installs the real chapters in SetUp and clears
// their creators again in TearDown. The tests move by Go, TapCell, Select and Back, then read the
// view that is current at that moment.
class RecordChapterPagesTest : public RecordChaptersTest {
protected:
    std::string IdNumber() const
    {
        auto const* person = dynamic_cast<QVDBMainPerson const*>(View()->CurrentRecord());
        return person != nullptr ? person->GetIDNumber() : "<none>";
    }
    // Answers the tab's own picture pointer, so the tests compare addresses within the image
    // lists. Null can mean a missing tab as well as a tab without a picture.
    XUIImage const* DefaultTabImage() const
    {
        XUIColumn const* tab = GroupTab("Default");
        return tab != nullptr ? tab->HeaderImage() : nullptr;
    }
};

// The page tabs list the pages of the shown group alone: Incidents offers a Note group, yet its
// Notes page is absent from the expected tabs while Default is open. Default stands last among the
// group tabs because UpdateGroupTabs makes it last.
TEST_F(RecordChapterPagesTest, ChaptersOfferTheirGroupsAndPages)
{
    LogInTo(SampleCard());
    struct Case {
        char const* path;
        Names groups;
        Names pages;
    } const cases[] = {
        {"Classes/Default/ID", {"Default"}, {"ID", "Schedule", "Students"}},
        {"Incidents/Default/ID", {"Note", "Default"}, {"ID", "Outcomes"}},
        {"Outcomes/Default/ID", {"Default"}, {"ID"}},
    };
    for (Case const& c : cases) {
        Go(c.path, "RecordIdx=0");
        ASSERT_NE(View(), nullptr) << c.path;
        EXPECT_EQ(GroupTabs(), c.groups) << c.path;
        EXPECT_EQ(PageTabs(), c.pages) << c.path;
        EXPECT_EQ(PageName(), "ID") << c.path;
    }
}

// Walks a full circle: incident 0 to its student, from there to the student's incidents and back
// to incident 0, then by history to the outcomes page again. The columns are looked up by kind, so
// their order on the page may change.
TEST_F(RecordChapterPagesTest, AnIncidentsOutcomesOpenTheirStudentAndOutcome)
{
    LogInTo(SampleCard());
    // The outcomes page lies in the Default group of this chapter.
    Go("Incidents/Conduct/Outcomes", "RecordIdx=0");
    ASSERT_EQ(PageName(), "Outcomes");
    EXPECT_STREQ(Current()->Group()->Name().Get(), "Default");
    int32_t const outcome = ColumnOfKind(IncidentOutcomesPane::kOutcome);
    int32_t const student = ColumnOfKind(IncidentOutcomesPane::kStudent);
    ASSERT_GE(outcome, 0);
    ASSERT_GE(student, 0);
    int32_t const row = RowOf(outcome, "Suspension");
    ASSERT_GE(row, 0);
    XString text;
    EXPECT_STREQ(Pane()->GetCellText(row, student, text).Get(), "Galloway, R");

    TapCell(row, student);
    EXPECT_EQ(View()->ChapterName(), XString("Students"));
    EXPECT_EQ(PageName(), "ID");
    EXPECT_EQ(IdNumber(), "0187");
    // The student's incidents open theirs.
    Select("Conduct", "Incidents");
    int32_t const incident = ColumnOfKind(ConductIncidentsPane::kIncident);
    ASSERT_GE(incident, 0);
    int32_t const fighting = RowOf(incident, "Fighting");
    ASSERT_GE(fighting, 0);
    TapCell(fighting, incident);
    EXPECT_EQ(View()->ChapterName(), XString("Incidents"));
    EXPECT_EQ(PageName(), "ID");
    EXPECT_EQ(Shown(), 0);
    // Three moves lie behind this point: the student's cell, the Conduct page chosen by Select,
    // and the incident's cell. Three steps back therefore reach the outcomes page, where row and
    // outcome still name the same cell.
    Back();
    Back();
    Back();
    ASSERT_EQ(PageName(), "Outcomes");
    TapCell(row, outcome);
    EXPECT_EQ(View()->ChapterName(), XString("Outcomes"));
    EXPECT_EQ(PageName(), "ID");
    EXPECT_EQ(Title(), "Suspension");

    // An outcome keeps the calendar the context had selected.
    auto const* context = dynamic_cast<CalendarContext const*>(app->SchoolData(kCalendarContext));
    ASSERT_NE(context, nullptr);
    EXPECT_GE(context->Selected(), 0);

    // The incident's notes.
    Back();
    Select("Note", "Notes");
    Names cells;
    // Gathers the cells of all columns, so the two checks below do not depend on which column
    // shows the label or the author.
    for (int32_t column = 0; column < Pane()->ColumnCount(); ++column)
        for (std::string const& cell : Column(column))
            cells.push_back(cell);
    EXPECT_NE(std::find(cells.begin(), cells.end(), "Note"), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), "Reported by Carmen Abernathy"), cells.end());
}

// Incidents and outcomes take their Default picture from the conduct list, classes from the
// defaults list. Two incidents with different expected entries, 1 and 3, show that the picture
// follows the record and not just the chapter.
TEST_F(RecordChapterPagesTest, TheDefaultTabShowsTheRecordsConduct)
{
    LogInTo(SampleCard());
    ViewerImageLists const& images = app->Images();
    Go("Incidents/Default/ID", "RecordIdx=0");
    EXPECT_EQ(DefaultTabImage(), &images.conduct[1]);
    Go("Incidents/Default/ID", "RecordIdx=1");
    EXPECT_EQ(DefaultTabImage(), &images.conduct[3]);
    Go("Outcomes/Default/ID", "RecordIdx=0");
    EXPECT_EQ(DefaultTabImage(), &images.conduct[5]);
    Go("Classes/Default/ID", "RecordIdx=0");
    EXPECT_EQ(DefaultTabImage(), &images.defaults[1]);
}

// A word naming groups the chapter has no pages for (a damaged card)
// offers no tab for them, and an address naming one shows Default.
class DamagedWordIncidents : public IncidentChapterView {
public:
    using IncidentChapterView::IncidentChapterView;
    // 7 is 4 + 2 + 1, so the word claims Conduct, Medical and Note at once. The chapter has pages
    // for Note and Default, and the test expects just those two tabs.
    uint32_t ImportedFields() const override { return 0x7; }
};

TEST_F(RecordChapterPagesTest, GroupsWithoutPagesAreNeverOffered)
{
    // Replaces the creator that SetUp installed and so must come before the first Go to Incidents.
    // TearDown sets this row back to null.
    SetViewCreator(kIncidentsView, [](ViewerApp* app) -> ChapterView* { return new DamagedWordIncidents(app); });
    LogInTo(SampleCard());
    Go("Incidents/Conduct", "RecordIdx=0");
    EXPECT_EQ(GroupTabs(), (Names{"Note", "Default"}));
    ASSERT_NE(Current(), nullptr);
    EXPECT_STREQ(Current()->Group()->Name().Get(), "Default");
    Go("Incidents/Medical", "RecordIdx=0");
    EXPECT_STREQ(Current()->Group()->Name().Get(), "Default");
}

// The tests below rest on these rows: no incident table, one class whose section BAND-01 has one
// note by T1, and Pat Smith as a contact of both S1 and S2 but not of S3. The included calendar
// file is copied beside the extract by WriteCard.
char const kSmallSchool[] = R"(// A school without incidents, with a section's note.
#pragma exportsource "Test SIS"
#pragma exportdate 20250905
#pragma schoolname "Quorvel Demo"
LutKey,LutCode,LutDesc
REL,M,Mother
REL,GP,Grandparent
*
#include calendar_weekly.inc
SchlKey,TchKey,TchFirstName,TchLastName,TchSex,TchCalRef,TchActive
0042,T1,Ann,Smith,F,REG,Y
*
StdKey,StdNum,StdFirstName,StdLastName,StdSex,StdCalRef
S1,0001,John,Smith,M,REG
S2,0002,Jane,Smith,F,REG
S3,0003,Amy,Brown,F,REG
*
ConStdRef,ConKey,ConFirstName,ConLastName,ConRelationship@REL,ConCallOrder
S1,S1-1,Mia,Smith,M,1
S1,S1-2,Pat,Smith,GP,2
S2,S2-1,Pat,Smith,GP,1
S3,S3-1,Eve,Brown,M,1
*
CrsKey,CrsCode,CrsName,CrsSubject
BAND,BAND,Band,Music
*
SecKey,SecName,SecCrsRef,SecTchRef,SecTermRef,SecPerRef,SecDayGroup,SecCalRef
BAND-01,Band 01,BAND,T1,YR,1,AB,REG
*
NoteSecRef,NoteKey,NoteDate,NoteTitle,NoteContent,NoteSeverity,NoteAuthorStaffRef
BAND-01,N1,20250910,Practice,Bring the sheet music,NORMAL,T1
*
)";

// With an empty list the ID page still opens, with no record, the notice built from the chapter's
// noun, and conduct entry 2 on the Default tab. The second half reaches a note through its class,
// though the extract ties it to the section.
TEST_F(RecordChapterPagesTest, EmptyListsAndSectionNotes)
{
    LogInTo(WriteCard("small", kSmallSchool));
    Go("Incidents/Default/ID");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->CurrentRecord(), nullptr);
    EXPECT_EQ(PageName(), "ID");
    EXPECT_STREQ(View()->NoticeText().Get(), "This school database contains no incident data.");
    EXPECT_EQ(DefaultTabImage(), &app->Images().conduct[2]);

    Go("Classes/Note/Notes", "RecordIdx=0");
    ASSERT_EQ(PageName(), "Notes");
    EXPECT_EQ(Column(NotesPane::kNote), (Names{"Bring the sheet music"}));
    // The author opens the staff member.
    int32_t const author = ColumnOfKind(NotesPane::kAuthor);
    ASSERT_GE(author, 0);
    TapCell(0, author);
    EXPECT_EQ(View()->ChapterName(), XString("Staff"));
    EXPECT_EQ(PageName(), "ID");
    EXPECT_EQ(Title(), "Smith, Ann");
}

TEST_F(RecordChapterPagesTest, AContactChosenIsChosenAgainForTheNextPersonWithIt)
{
    LogInTo(WriteCard("contacts", kSmallSchool));
    Go("Students/Default/Contacts", "RecordIdx=0");
    auto* page = dynamic_cast<ContactsPage*>(Current());
    ASSERT_NE(page, nullptr);
    XUIComboBox* combo = page->Combo();
    // Student S1 has two contacts but the combo holds three entries, so the contacts start at
    // index 1 and Pat, second in call order, is the last at 2.
    int32_t const pat = combo->Count() - 1;
    ASSERT_EQ(pat, 2);
    combo->SetSelection(pat);
    // Delivers the notification that a choice by hand would bring, so that the page stores the
    // chosen text in the student preferences checked below.
    SendMessage(View()->Handle(), WM_COMMAND, MAKEWPARAM(ContactsPage::kComboId, CBN_SELENDOK), 0);
    WCEDriver::RunUntilIdle();
    XString const chosen = combo->GetText(pat);
    EXPECT_NE(std::string(chosen.Get()).find("Pat"), std::string::npos) << chosen.Get();
    EXPECT_EQ(app->Viewer().Chapter(ChapterPrefs::kStudent).m_contactString, chosen);

    // Student S2 has Pat alone, so Pat now sits at index 1 instead of 2: the choice is carried
    // over by its text, not by its position. Student S3 has no such contact and falls back to
    // entry 0. The combo pointer is used again because the same page serves the next records.
    Go("Students/Default/Contacts", "RecordIdx=1");
    ASSERT_EQ(combo->Count(), 2);
    EXPECT_EQ(combo->GetSelection(), 1);
    EXPECT_EQ(combo->GetText(1), chosen);
    Go("Students/Default/Contacts", "RecordIdx=2");
    EXPECT_EQ(combo->GetSelection(), 0);
}

}  // namespace
