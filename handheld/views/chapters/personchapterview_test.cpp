// The Students and Staff chapters on the sample card: their groups and
// pages, the schedule page's keys and strips, sorting and jumps from the
// grids, the photo pages and the contacts.

#include "personchapterview.h"

#include <memory>

#include "contactdetailpane.h"
#include "contactslistpane.h"
#include "gradespane.h"
#include "personpages.h"
#include "recordlist.h"
#include "wcecombobox.h"
#include "wcedatepicker.h"
#include "xuiscrollingdrawarea.h"
#include "qvdbschool.h"
#include "recordchaptertestsupport.h"
#include "schedulepane.h"
#include "sharedpages.h"
#include "viewerprefs.h"
#include "xuicombobox.h"
#include "xuidatepicker.h"
#include "xuigrid.h"

namespace {

using Names = std::vector<std::string>;

// Gives the tests the student preferences, a lookup of classes by name and a visibility check.
// Record numbers such as 107, and names and row counts, belong to the sample card, so a change to
// that card changes what the tests expect.
class PersonChapterTest : public RecordChaptersTest {
protected:
    // Returned by reference, so a test reads what the pages have just written and not a copy taken
    // earlier.
    ChapterPrefs& Students() { return app->Viewer().Chapter(ChapterPrefs::kStudent); }
    // The record number of the class whose course column reads name.
    int32_t ClassNamed(char const* name) const
    {
        // Gives -1 when the list is of another type or holds no such class.
        auto* classes = dynamic_cast<RecordList*>(app->SchoolData(kClassList));
        if (classes == nullptr)
            return -1;
        // The list is brought up to date first, since the search runs over its rows.
        classes->Update(nullptr);
        int32_t column = -1;
        for (int32_t n = 0; n < classes->ColumnCount(); ++n)
            if (classes->Column(n)->Kind() == 1)
                column = n;
        // A row is only a place in the list's present order, so it is turned into a record number,
        // which an address can carry. The unique_ptr frees the record fetched for this.
        int32_t const row = classes->XUIDataSource::FindRow(column, name);
        std::unique_ptr<XDBRecord> record(row >= 0 ? classes->GetRecordAtRow(row) : nullptr);
        return record ? int32_t(record->GetRecordIdx()) : -1;
    }
    // A null pointer counts as hidden, so a check for a hidden control also passes where the
    // control was not made.
    bool Visible(XUIWindow const* window) const { return window != nullptr && IsWindowVisible(window->Handle()); }
};

// Checks which groups and pages a student and a staff member get, and that an address naming a
// page not on offer still opens a page.
TEST_F(PersonChapterTest, PersonChaptersOfferTheirGroupsAndPages)
{
    LogInTo(SampleCard());
    Go("Students/Default/ID", "RecordIdx=107");
    ASSERT_NE(dynamic_cast<PersonChapterView*>(View()), nullptr);
    EXPECT_EQ(Title(), "Fairweather, Yara");
    EXPECT_EQ(GroupTabs(), (Names{"Conduct", "Medical", "Note", "Default"}));
    ViewerImageLists const& images = app->Images();
    // Addresses are compared, not pictures: the tab has to point into the app's own image list,
    // here at entry 1 for Medical and entry 2 for Conduct.
    EXPECT_EQ(GroupTab("Medical")->HeaderImage(), &images.medical[1]);
    EXPECT_EQ(GroupTab("Conduct")->HeaderImage(), &images.conduct[2]);
    EXPECT_EQ(PageTabs(), (Names{"ID", "Contacts", "School", "Classes", "Grades", "Attendance"}));
    EXPECT_EQ(PageName(), "ID");
    EXPECT_EQ(Pane()->ColumnCount() > 0, true);

    // Fees is not among the tabs listed above, so the address keeps its record but lands on ID.
    Go("Students/Default/Fees", "RecordIdx=107");
    EXPECT_EQ(PageName(), "ID");

    Go("Staff/Default/ID", "RecordIdx=14");
    EXPECT_EQ(Title(), "Galloway, Blake");
    EXPECT_EQ(GroupTabs(), (Names{"Default"}));
    EXPECT_EQ(PageTabs(), (Names{"ID", "Contacts", "School", "Classes"}));
    // Grades exists for students but not for staff, so the same fallback to ID applies.
    Go("Staff/Default/Grades", "RecordIdx=14");
    EXPECT_EQ(PageName(), "ID");
}

// Covers both ways of choosing a schedule. SchedMode=1 shows the date picker and hides the two
// combo boxes; SchedMode=0 does the reverse, with the term in the first box and the day in the
// second.
TEST_F(PersonChapterTest, SchedulePageByDateOrByTermAndDay)
{
    LogInTo(SampleCard());
    Go("Students/Default/Classes", "RecordIdx=107&SchedMode=1&SchedDate=20250902");
    auto* page = dynamic_cast<SchedulePage*>(Current());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Visible(View()->DatePicker()));
    EXPECT_FALSE(Visible(View()->FirstCombo()));
    EXPECT_FALSE(Visible(View()->SecondCombo()));
    EXPECT_EQ(page->Control()->ControlId(), 1078);
    EXPECT_TRUE(app->HasUsableCalendar());
    EXPECT_EQ(page->Schedule()->Mode(), 1);
    EXPECT_EQ(Pane()->RowCount(), 3);
    EXPECT_STREQ(View()->HelpTopic().Get(), "Sched_Page");

    // A date before the calendar moves to its first day.
    Go("Students/Default/Classes", "RecordIdx=107&SchedMode=1&SchedDate=20250801");
    // 1 August 2025 lies before the calendar, so the date becomes 25 August. The picker and the
    // stored preference must both hold the moved date, or the strip and the next visit would
    // disagree.
    XDate const first = XDate().FromYMD(2025, 8, 25);
    EXPECT_EQ(View()->DatePicker()->GetDate().Raw(), first.Raw());
    EXPECT_EQ(app->Viewer().m_date.m_value.Raw(), first.Raw());
    EXPECT_EQ(Pane()->RowCount(), 4);
    XDate const next = XDate().FromYMD(2025, 9, 2);
    // The change is made in code and the notification a user's pick would cause is then sent by
    // hand. Only the NMHDR part is passed, so the handler has to get the date from the picker
    // itself.
    View()->DatePicker()->SetDate(next);
    NMHDR const changed{View()->DatePicker()->Handle(), 1161, DTN_DATETIMECHANGE};
    SendMessage(View()->Handle(), WM_NOTIFY, 1161, reinterpret_cast<LPARAM>(&changed));
    WCEDriver::RunUntilIdle();
    EXPECT_EQ(app->Viewer().m_date.m_value.Raw(), next.Raw());
    EXPECT_EQ(page->Schedule()->Date(), next.Raw());
    // The row count shows that the pane was filled again: 25 August has four rows, 2 September
    // three.
    EXPECT_EQ(Pane()->RowCount(), 3);

    Go("Students/Default/Classes", "RecordIdx=107&SchedMode=0&SchedTerm=Quarter 1&SchedDay=B Day");
    EXPECT_FALSE(Visible(View()->DatePicker()));
    EXPECT_EQ(View()->FirstCombo()->GetText(View()->FirstCombo()->GetSelection()), XString("Quarter 1"));
    EXPECT_EQ(View()->SecondCombo()->GetText(View()->SecondCombo()->GetSelection()), XString("B Day"));
    EXPECT_EQ(Pane()->RowCount(), 3);
    EXPECT_STREQ(app->Viewer().m_scheduleTerm.Get(), "Quarter 1");
    EXPECT_STREQ(app->Viewer().m_scheduleDay.Get(), "B Day");

    // The strip's changes reach the pane.
    XUIComboBox* terms = View()->FirstCombo();
    // Again the choice is made in code and announced by hand. The last argument is 0 instead of a
    // window handle, so the view can tell the box only by its number, 1059.
    terms->SelectText("Quarter 2");
    SendMessage(View()->Handle(), WM_COMMAND, MAKEWPARAM(1059, CBN_SELENDOK), 0);
    WCEDriver::RunUntilIdle();
    EXPECT_STREQ(app->Viewer().m_scheduleTerm.Get(), "Quarter 2");
    // The preference keeps the term's text, while the pane works with its index in the combo box.
    EXPECT_EQ(page->Schedule()->Term(), terms->GetSelection());

    // The view is in term and day mode here, so the saved address must hold the term, the day and
    // the grid's selection and sorting.
    XURI saved;
    View()->SaveState(saved, ChapterView::kFullState);
    std::string const text = saved.ToString().Get();
    for (char const* key : {"SchedTerm=", "SchedDay=", "GridSelRow=", "GridSelCol=", "GridSortText=", "GridSortDescending="})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
    // The date and mode keys must be absent in this mode. They are searched for without the equals
    // sign, so no longer key beginning with them passes either.
    for (char const* key : {"SchedDate", "SchedMode"})
        EXPECT_EQ(text.find(key), std::string::npos) << key << " in " << text;
}

// Checks that a tap on a title sorts, a second tap on it reverses the order, and both field and
// direction come back with Back.
TEST_F(PersonChapterTest, ScheduleTitlesSortAndTheSortSurvivesBack)
{
    LogInTo(SampleCard());
    Go("Students/Default/Classes", "RecordIdx=107&SchedMode=1&SchedDate=20250902");
    int32_t const room = ColumnTitled("Room");
    ASSERT_GE(room, 0);
    // Row -1 is the title row. The first tap sorts upwards by room, which puts HomeRoom first; the
    // second gives exactly the reverse order.
    TapCell(-1, room);
    EXPECT_EQ(Column(SchedulePane::kCourseColumn), (Names{"HomeRoom", "World History 6 43", "English 6 58"}));
    // The reference stays on the stored grid state, so the check after the second tap sees the new
    // direction without fetching it again.
    GridStatePref const& sched = Students().m_grids[ChapterPrefs::kScheduleGrid];
    EXPECT_STREQ(sched.m_sort.Field().Get(), "Room");
    EXPECT_FALSE(sched.m_sort.Descending());
    TapCell(-1, room);
    EXPECT_TRUE(sched.m_sort.Descending());
    EXPECT_EQ(Column(SchedulePane::kCourseColumn), (Names{"English 6 58", "World History 6 43", "HomeRoom"}));

    // Going to Grades and back makes the schedule page take its state up anew, which is where a
    // sort kept only on screen would be lost.
    Select("Default", "Grades");
    EXPECT_EQ(PageName(), "Grades");
    Back();
    EXPECT_EQ(PageName(), "Classes");
    EXPECT_STREQ(Pane()->Sorting().Field().Get(), "Room");
    EXPECT_TRUE(Pane()->Sorting().Descending());
}

// Checks what a tap does in different columns: the period opens a popup in place, the course opens
// the class and the teacher opens the staff member.
TEST_F(PersonChapterTest, ScheduleCellsOpenClassesAndTeachersOrPopUp)
{
    LogInTo(SampleCard());
    Go("Students/Default/Classes", "RecordIdx=107&SchedMode=1&SchedDate=20250902");
    int32_t const english = RowOf(SchedulePane::kCourseColumn, "English 6 58");
    ASSERT_GE(english, 0);

    // The period's popup shows the meeting's times.
    TapCell(english, SchedulePane::kPerColumn);
    ASSERT_NE(View()->PopupList(), nullptr);
    EXPECT_EQ(View()->PopupList()->ControlId(), 1068);
    EXPECT_STREQ(View()->PopupList()->Source().Text().Get(), "9:50:00 AM to 10:40:00 AM");

    TapCell(english, SchedulePane::kCourseColumn);
    EXPECT_EQ(View()->ChapterName(), XString("Classes"));
    EXPECT_EQ(PageName(), "Students");
    EXPECT_EQ(Title(), "English 6 58");
    EXPECT_EQ(Pane()->RowCount(), 18);
    // Back has to restore the chapter, the page and the record, so all three are checked.
    Back();
    EXPECT_EQ(View()->ChapterName(), XString("Students"));
    EXPECT_EQ(PageName(), "Classes");
    EXPECT_EQ(Shown(), 107);

    int32_t const teacher = RowOf(SchedulePane::kTeacherColumn, "Galloway, B");
    ASSERT_GE(teacher, 0);
    TapCell(teacher, SchedulePane::kTeacherColumn);
    EXPECT_EQ(View()->ChapterName(), XString("Staff"));
    EXPECT_EQ(PageName(), "ID");
    EXPECT_EQ(Shown(), 14);
    Back();
    EXPECT_EQ(PageName(), "Classes");
    EXPECT_EQ(Shown(), 107);

    // Once both were shown, switching pages loads neither pane again.
    Select("Default", "Attendance");
    XUIDataSource* attendance = Pane();
    Select("Default", "Classes");
    XUIDataSource* schedule = Pane();
    // The counts are taken after each page has been opened once, so the first loads do not matter.
    // The pane pointers are used again after the switches, which also requires that the panes are
    // kept and not rebuilt.
    uint32_t const loads[] = {attendance->LoadCount(), schedule->LoadCount()};
    Select("Default", "Attendance");
    Select("Default", "Classes");
    EXPECT_EQ(attendance->LoadCount(), loads[0]);
    EXPECT_EQ(schedule->LoadCount(), loads[1]);
}

// Checks that a grading period chosen in the title reaches both the pane and the preferences, and
// that student rows in a class open the student.
TEST_F(PersonChapterTest, GradesFollowTheChosenPeriodAndOpenStudents)
{
    LogInTo(SampleCard());
    Go("Students/Default/Grades", "RecordIdx=107");
    ASSERT_EQ(PageName(), "Grades");
    auto* grades = dynamic_cast<GradesPane*>(Pane());
    ASSERT_NE(grades, nullptr);
    EXPECT_STREQ(grades->BinName().Get(), "Quarter 1");
    // The first column's title offers the periods. The test selects one and then taps the title
    // row, so that the page takes it up.
    ASSERT_TRUE(Pane()->Column(0)->SelectField("Quarter 2"));
    TapCell(-1, 0);
    EXPECT_STREQ(grades->BinName().Get(), "Quarter 2");
    EXPECT_STREQ(app->Viewer().m_gradesBin.Get(), "Quarter 2");

    Go("Classes/Default/Students", "RecordIdx=" + std::to_string(ClassNamed("Health 55")));
    ASSERT_EQ(PageName(), "Students");
    int32_t const last = Pane()->RowCount() - 1;
    ASSERT_GT(last, 0);
    // The last row sums up the students not listed and stands for no person. A tap on it must stay
    // in Classes, while a tap on row 0 opens a student; the check that last is above 0 keeps the
    // two rows apart.
    EXPECT_EQ(Column(0)[size_t(last)], "Plus 67 additional students");
    TapCell(last, 0);
    EXPECT_EQ(View()->ChapterName(), XString("Classes"));
    TapCell(0, 0);
    EXPECT_EQ(View()->ChapterName(), XString("Students"));
    EXPECT_EQ(PageName(), "ID");
}

// Checks the filter in the strip and the view chosen in the title; the preferences must follow
// both.
TEST_F(PersonChapterTest, AttendanceFiltersAndViews)
{
    LogInTo(SampleCard());
    Go("Students/Default/Attendance", "RecordIdx=107&AttMode=Class&AttFilter=Absences");
    ASSERT_EQ(PageName(), "Attendance");
    XUIComboBox* filters = View()->FirstCombo();
    EXPECT_TRUE(Visible(filters));
    EXPECT_EQ(filters->ControlId(), 1059);
    EXPECT_EQ(filters->GetText(filters->GetSelection()), XString("Absences"));
    EXPECT_EQ(Current()->ControlId(), 1080);
    // Student 107 has four rows for absences and five for lates, so the count tells whether a new
    // filter was applied.
    EXPECT_EQ(Pane()->RowCount(), 4);

    filters->SelectText("Lates");
    SendMessage(View()->Handle(), WM_COMMAND, MAKEWPARAM(1059, CBN_SELENDOK), 0);
    WCEDriver::RunUntilIdle();
    EXPECT_STREQ(app->Viewer().m_attFilter.Get(), "Lates");
    EXPECT_EQ(Pane()->RowCount(), 5);

    // A class row's first cell opens the class's students.
    TapCell(0, 0);
    EXPECT_EQ(View()->ChapterName(), XString("Classes"));
    EXPECT_EQ(PageName(), "Students");
    Back();
    ASSERT_EQ(PageName(), "Attendance");

    // The title of the first column switches the view from Class to Code, in the same way as the
    // period on the grades page.
    ASSERT_TRUE(Pane()->Column(0)->SelectField("Code"));
    TapCell(-1, 0);
    EXPECT_STREQ(app->Viewer().m_attMode.Get(), "Code");
}

// Covers a student without a photo, who gets a message, and one with a photo, who gets the scaled
// image and a way back.
TEST_F(PersonChapterTest, TheFullPhotoOpensFromTheIdPhoto)
{
    LogInTo(SampleCard());
    Go("Students/Default/FullPhoto", "RecordIdx=107");
    ASSERT_EQ(PageName(), "FullPhoto");
    auto* area = dynamic_cast<XUIScrollingDrawArea*>(Current()->Control());
    ASSERT_NE(area, nullptr);
    EXPECT_STREQ(area->MessageSource().Text().Get(), "No photo is available for this student.");
    EXPECT_FALSE(Visible(View()->PageTabBar()));

    Go("Students/Default/ID", "RecordIdx=108");
    // The first tap on the photo only arms it, so the page is still ID; the second opens the full
    // photo.
    TapCell(0, 0);
    EXPECT_EQ(PageName(), "ID");
    TapCell(0, 0);
    ASSERT_EQ(PageName(), "FullPhoto");
    auto const* photo = dynamic_cast<FullPhotoPage*>(Current());
    EXPECT_FALSE(photo->Photo().IsEmpty());
    // Scaled to the area: one side fills it, the other fits.
    XUIRect const bounds = photo->Control()->StoredBounds();
    XUIPoint const size = photo->Photo().Size();
    EXPECT_GT(bounds.Width(), 0);
    EXPECT_LE(size.x, bounds.Width());
    EXPECT_LE(size.y, bounds.Height());
    EXPECT_TRUE(size.x == bounds.Width() || size.y == bounds.Height()) << size.x << "x" << size.y;
    // The message set for student 107 must not remain beside the photo of 108.
    EXPECT_STREQ(dynamic_cast<XUIScrollingDrawArea*>(photo->Control())->MessageSource().Text().Get(), "");
    // A tap leads back to the ID page here because a photo is loaded.
    TapCell(0, 0);
    EXPECT_EQ(PageName(), "ID");
    EXPECT_EQ(Shown(), 108);
}

// Checks that the chosen contact is found again by its text when the student is shown again, and
// that a student without that contact gets the first one.
TEST_F(PersonChapterTest, AContactChosenIsKeptByItsText)
{
    LogInTo(SampleCard());
    Go("Students/Default/Contacts", "RecordIdx=107");
    auto* page = dynamic_cast<ContactsPage*>(Current());
    ASSERT_NE(page, nullptr);
    XUIComboBox* combo = page->Combo();
    ASSERT_EQ(combo->Count(), 3);
    int32_t grandparent = -1;
    for (int32_t n = 0; n < combo->Count(); ++n)
        if (std::string(combo->GetText(n).Get()).find("Grandparent") != std::string::npos)
            grandparent = n;
    // The entry must not be the first: index 0 is also the default, so finding it selected later
    // would prove nothing.
    ASSERT_GT(grandparent, 0);
    combo->SetSelection(grandparent);
    SendMessage(View()->Handle(), WM_COMMAND, MAKEWPARAM(ContactsPage::kComboId, CBN_SELENDOK), 0);
    WCEDriver::RunUntilIdle();
    XString const chosen = combo->GetText(grandparent);
    EXPECT_EQ(Students().m_contactString, chosen);
    // The same pointer is expected on both sides, since the detail pane shows the list's own
    // record.
    EXPECT_EQ(page->List()->RecordAt(grandparent), dynamic_cast<ContactDetailPane*>(Pane())->Record());

    Go("Students/Default/Contacts", "RecordIdx=108");
    // Student 108 has no matching entry, so the box shows index 0. The stored text is not
    // overwritten by this, which is why 107 gets the grandparent back below.
    EXPECT_EQ(page->Combo()->GetSelection(), 0);
    Go("Students/Default/Contacts", "RecordIdx=107");
    EXPECT_EQ(page->Combo()->GetSelection(), grandparent);
}

}  // namespace
