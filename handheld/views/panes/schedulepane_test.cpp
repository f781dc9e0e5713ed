// The schedule pane over the sample card: a student's day by date and by
// term and day, days without school, a staff member without classes, a
// class's meetings, the columns of each chapter and the popups.

#include "schedulepane.h"

#include "qvdbclass.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "schedulepanetestsupport.h"

namespace {

// Runs the pane against the sample card and compares whole tables of cell texts, popup texts and
// messages. The fixture opens the card, reads one student and holds a single pane at a time over
// the shared roster cache. A test builds a pane for a chapter, binds a record, sets mode and
// selection, then asks for the rows, which brings the pane up to date. Messages, popups and
// getters are read after the rows, since they describe the selection last built.
class SchedulePaneTest : public ScheduleCardTest {
protected:
    void SetUp() override
    {
        ScheduleCardTest::SetUp();
        Open(SampleCard());
        // A fatal assertion inside Open leaves only that function, so without this check the read
        // below would go on with a card that did not open.
        if (HasFatalFailure())
            return;
        student = Read<QVDBStudent>(school->m_STUD, kStudent);
    }
    void TearDown() override
    {
        // The pane keeps plain pointers to the roster and the application's lookups, so it goes
        // before the base class takes those down.
        pane.reset();
        ScheduleCardTest::TearDown();
    }
    SchedulePane& Pane(char const* chapter, char const* noun)
    {
        // Replaces and destroys any earlier pane; references a test got from a previous call are
        // dead from here on.
        pane = std::make_unique<SchedulePane>(chapter, noun, PaneSources::OfApp(*app), &roster);
        return *pane;
    }
    SchedulePane& StudentPane()
    {
        Pane("Students", "student").Bind(student);
        return *pane;
    }

    // A record number as Read takes it, not an id; ids go through NumberOfId first.
    static constexpr uint32_t kStudent = 107;  // 100001
    QVDBStudent* student = nullptr;
    std::unique_ptr<SchedulePane> pane;
};

// Cells run period, course, teacher, room. Several tests share these rows, whole or by index; the
// home room has an empty period cell.
Table const kSecondSeptember = {
    {"", "HomeRoom", "Grisham, K", "Room 101"},
    {"Per", "English 6 58", "Galloway, B", "Room 203"},
    {"Per", "World History 6 43", "Eastwood, C", "Room 111"},
};

TEST_F(SchedulePaneTest, StudentByDateKeepsTheDaysOrderBothWays)
{
    SchedulePane& schedule = StudentPane();
    EXPECT_EQ((Cells{"Per", "Course", "Teacher", "Room"}), Titles(schedule));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), Kinds(schedule));
    schedule.SetMode(SchedulePane::kByDate);
    schedule.SetDate(Day(2025, 9, 2));
    EXPECT_EQ(kSecondSeptember, Rows(schedule));
    XString text;
    EXPECT_EQ("9:50:00 AM to 10:40:00 AM", std::string(schedule.DetailText(1, SchedulePane::kPerColumn, text).Get()));
    EXPECT_EQ("Room 203: Building South", std::string(schedule.DetailText(1, SchedulePane::kRoomColumn, text).Get()));
    // The home room row gives an empty period popup, and the course column gives an empty one even
    // on row 1, which has times.
    EXPECT_EQ("", std::string(schedule.DetailText(0, SchedulePane::kPerColumn, text).Get()));
    EXPECT_EQ("", std::string(schedule.DetailText(1, SchedulePane::kCourseColumn, text).Get()));
    ASSERT_NE(schedule.ClassAt(1), nullptr);
    EXPECT_EQ(std::string("English 6 58"), roster.FindSection(schedule.ClassAt(1)->GetRecordIdx())->DisplayName().Get());
    ASSERT_NE(schedule.TeacherAt(1), nullptr);
    // With three rows, index 3 is one past the end and must give null.
    EXPECT_EQ(nullptr, schedule.ClassAt(3));

    // Read after Rows has already caused the first load, so that any further load would show as a
    // difference.
    uint32_t const loads = schedule.LoadCount();
    schedule.Sorting().SetDescending(true);
    EXPECT_EQ((Table{kSecondSeptember[2], kSecondSeptember[1], kSecondSeptember[0]}), Rows(schedule));
    EXPECT_EQ(loads, schedule.LoadCount());  // a sort, not a load
}

TEST_F(SchedulePaneTest, SortsByCourseTeacherAndRoom)
{
    SchedulePane& schedule = StudentPane();
    schedule.SetMode(SchedulePane::kByDate);
    schedule.SetDate(Day(2025, 9, 3));
    Table const day = Rows(schedule);
    ASSERT_EQ(4u, day.size());
    struct SortCase {
        char const* field;
        size_t column;
    };
    for (SortCase const& c : {SortCase{"Course", 1}, SortCase{"Teacher", 2}, SortCase{"Room", 3}}) {
        schedule.Sorting().SetField(c.field);
        for (bool descending : {false, true}) {
            schedule.Sorting().SetDescending(descending);
            Table const sorted = Rows(schedule);
            // Checked before the neighbours are compared, so that a sort that drops or repeats
            // rows cannot pass on order alone.
            ASSERT_EQ(day.size(), sorted.size()) << c.field;
            for (size_t n = 1; n < sorted.size(); ++n) {
                std::string const& a = sorted[n - 1][c.column];
                std::string const& b = sorted[n][c.column];
                // Equal neighbours pass both ways. Ascending by teacher, "Castellan, G" before
                // "Eastwood, C" holds; descending by room, "Room 205" comes before "Room 111".
                EXPECT_TRUE(descending ? a >= b : a <= b) << c.field << ": " << a << " / " << b;
            }
        }
    }
}

TEST_F(SchedulePaneTest, OtherDatesBellsAndDatesOutsideTheCalendar)
{
    SchedulePane& schedule = StudentPane();
    schedule.SetMode(SchedulePane::kByDate);
    schedule.SetDate(Day(2025, 10, 17));  // early release
    Table rows = Rows(schedule);
    ASSERT_GE(rows.size(), 2u);
    XString text;
    // Row 1 lasts 30 minutes here against 50 on 2 September, so the times must follow the date's
    // own bells.
    EXPECT_EQ("9:10:00 AM to 9:40:00 AM", std::string(schedule.DetailText(1, SchedulePane::kPerColumn, text).Get()));

    schedule.SetDate(Day(2025, 9, 3));
    rows = Rows(schedule);
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("Computer Science 67", rows[2][1]);
    // Computer Science 67 takes index 2 on this day and moves World History from index 2 to 3.
    EXPECT_EQ(kSecondSeptember[2], rows[3]);

    schedule.SetDate(Day(2025, 8, 1));  // before the calendar: its first day
    Table const early = Rows(schedule);
    schedule.SetDate(Day(2025, 8, 25));
    EXPECT_EQ(Rows(schedule), early);
    // Two empty tables would also compare equal, so the match above proves something only if there
    // are rows.
    EXPECT_FALSE(early.empty());
}

TEST_F(SchedulePaneTest, DayOutOfSessionKeepsBeforeSchoolRows)
{
    SchedulePane& schedule = StudentPane();
    schedule.SetMode(SchedulePane::kByDate);
    schedule.SetDate(Day(2025, 9, 1));  // Labor Day
    EXPECT_EQ((Table{kSecondSeptember[0]}), Rows(schedule));
    // The message is expected even though a row remains.
    EXPECT_EQ("School is not in session on this date.", Message(schedule));
}

TEST_F(SchedulePaneTest, ByTermAndDay)
{
    SchedulePane& schedule = StudentPane();
    XUIDataSource* terms = app->Lookup(PaneSources::kTerms);
    XUIDataSource* days = app->Lookup(PaneSources::kDays);
    terms->Update(nullptr);
    days->Update(nullptr);
    int32_t const quarter1 = terms->FindRow(0, "Quarter 1");
    int32_t const bDay = days->FindRow(0, "B Day");
    ASSERT_GE(quarter1, 0);
    // Row 0 of the days lookup stands for all days, so a named day has to be at 1 or later.
    ASSERT_GE(bDay, 1);
    schedule.SetTerm(quarter1);
    schedule.SetDay(bDay);
    // The mode is still the default, kByTermDay, and this term and day must give the same rows as
    // 2 September does by date.
    EXPECT_EQ(kSecondSeptember, Rows(schedule));

    schedule.SetTerm(terms->FindRow(0, "School Year"));
    schedule.SetDay(0);
    Table const year = Rows(schedule);
    ASSERT_EQ(7u, year.size());
    EXPECT_EQ(kSecondSeptember[0], year[0]);
    EXPECT_EQ("Study Skills 57", year[1][1]);
    EXPECT_EQ("World History 6 43", year[6][1]);

    // A term past the lookup falls back to the first, a day past it to all days.
    schedule.SetTerm(999);
    schedule.SetDay(999);
    // The rows are dropped; the call makes the pane apply the selection, after which the getters
    // show the corrected values.
    Rows(schedule);
    EXPECT_EQ(0, schedule.Term());
    EXPECT_EQ(0, schedule.Day());
}

TEST_F(SchedulePaneTest, StaffWithoutClassesAndAClassMeetings)
{
    int32_t const staffNumber = NumberOfId(school->m_STAF, "A001");
    ASSERT_GE(staffNumber, 0);
    auto* staff = Read<QVDBStaff>(school->m_STAF, uint32_t(staffNumber));
    SchedulePane& schedule = Pane("Staff", "staff member");
    EXPECT_EQ((Cells{"Per", "Course", "Room"}), Titles(schedule));
    // Kinds keep their numbers when a column is left out: the room is the third column here but
    // still kind 3.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 3}), Kinds(schedule));
    schedule.Bind(staff);
    schedule.SetMode(SchedulePane::kByDate);
    schedule.SetDate(Day(2025, 9, 2));
    EXPECT_TRUE(Rows(schedule).empty());
    EXPECT_EQ("This staff member does not have classes on " + LongDate(Day(2025, 9, 2)) + ".", Message(schedule));
    // Repeats the check with the date written out, which pins the format of LongDate as well.
    EXPECT_EQ("This staff member does not have classes on Tuesday, September 02, 2025.", Message(schedule));

    // The class of Computer Science 67, through its roster entry.
    ShowCalendar(int32_t(student->GetCalendarIdx()));
    SchedulePane& students = StudentPane();
    students.SetMode(SchedulePane::kByDate);
    students.SetDate(Day(2025, 9, 3));
    ASSERT_EQ(4u, Rows(students).size());
    QVDBSection* section = students.ClassAt(2);
    ASSERT_NE(section, nullptr);
    // Kept as a number because the student pane is replaced next and the record is then read from
    // the table.
    uint32_t const sectionNumber = section->GetRecordIdx();
    SchedulePane& classes = Pane("Classes", "class");
    EXPECT_EQ((Cells{"Per", "Teacher", "Room"}), Titles(classes));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 3}), Kinds(classes));
    auto* record = Read<QVDBSection>(school->m_SECT, sectionNumber);
    // A load sizes its grids from the current calendar, so the section's calendar has to be shown
    // before the rows are asked for.
    ShowCalendar(int32_t(record->GetCalendarIdx()));
    classes.Bind(record);
    classes.SetMode(SchedulePane::kByDate);
    classes.SetDate(Day(2025, 9, 2));
    EXPECT_TRUE(Rows(classes).empty());
    EXPECT_EQ("This class does not meet on Tuesday, September 02, 2025.", Message(classes));
    classes.SetDate(Day(2025, 9, 3));
    Table const meeting = {{"Per", "Castellan, G", "Room 205"}};
    EXPECT_EQ(meeting, Rows(classes));

    // The Classes chapter's own record: a class row, owned by its section.
    int32_t classNumber = -1;
    {
        // The inner scope closes the table again before the class record is read below.
        PaneTableOpen open(school->m_CLAS);
        for (uint32_t n = 0; n < school->m_CLAS->Count() && classNumber < 0; ++n) {
            std::unique_ptr<XDBRecord> row(school->m_CLAS->Get(n));
            if (row && row->GetOwnerIdx() == sectionNumber)
                classNumber = int32_t(n);
        }
    }
    // Stops a missing class here; -1 cast to unsigned would become 0xFFFFFFFF.
    ASSERT_GE(classNumber, 0);
    classes.Bind(Read<QVDBClass>(school->m_CLAS, uint32_t(classNumber)));
    // Binding marks a new load but keeps mode and date, so the class row must lead to its
    // section's same meeting.
    EXPECT_EQ(meeting, Rows(classes));
}

}  // namespace
