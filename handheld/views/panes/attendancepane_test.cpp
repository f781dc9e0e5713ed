// The attendance pane over the sample card: a student's days, codes and
// classes with each filter, the grey days, popups, the student without
// attendance, and the ordinal titles of time slots that are not periods.

#include "attendancepane.h"

#include "attendancefilterlist.h"
#include "qvdbstudent.h"
#include "schedulepanetestsupport.h"
#include "wcegdi.h"

namespace {

// Builds a schedule pane and an attendance pane over it for one student, then lets each test drive
// the view, filter and sort and read the shown rows back as text.
class AttendancePaneTest : public ScheduleCardTest {
protected:
    void SetUp() override
    {
        ScheduleCardTest::SetUp();
        Open(SampleCard());
    }
    void TearDown() override
    {
        // The attendance pane keeps a plain pointer to the schedule pane, so it goes first. Both
        // go before the base fixture's tear-down because they were built on its app and roster.
        attendance.reset();
        schedule.reset();
        ScheduleCardTest::TearDown();
    }
    // Takes the student's record index from 0, so Pane(0) is the first student of the card. Each
    // test calls this once, since the returned reference is to the pane held in the fixture and
    // another call would replace it.
    AttendancePane& Pane(uint32_t studentNumber)
    {
        auto* student = Read<QVDBStudent>(school->m_STUD, studentNumber);
        schedule = std::make_unique<SchedulePane>("Students", "student", PaneSources::OfApp(*app), &roster);
        attendance = std::make_unique<AttendancePane>(schedule.get());
        // Bind only marks a load. The test can still choose the view before the first Rows call
        // brings the data in.
        attendance->Bind(student);
        return *attendance;
    }
    // The first cell of every shown row.
    static Cells FirstColumn(AttendancePane& pane)
    {
        Cells cells;
        for (Cells const& row : Rows(pane))
            cells.push_back(row[0]);
        return cells;
    }
    static std::string Detail(AttendancePane& pane, int32_t row, int32_t column)
    {
        XString text;
        // The std::string result copies the characters before the local text is destroyed.
        return pane.DetailText(row, column, text).Get();
    }

    // Declared before attendance, so that member destruction, which runs in reverse order, also
    // drops the dependent pane first.
    std::unique_ptr<SchedulePane> schedule;
    std::unique_ptr<AttendancePane> attendance;
};

TEST_F(AttendancePaneTest, ByDateEveryDayWithGreyDaysAndFilters)
{
    AttendancePane& pane = Pane(107);
    pane.SelectView("Date");
    EXPECT_EQ("Date", std::string(pane.ViewName().Get()));
    Table const days = Rows(pane);
    // Every calendar day has a row here, including days without school and days without a mark.
    ASSERT_EQ(285u, days.size());
    EXPECT_EQ("08/25", days[0][0]);
    EXPECT_EQ((Cells{"Class", "Per", "Per", "Per", "Per", "Per", "Per", "Per"}), Titles(pane));

    // Grey cells on the days without school.
    int32_t grey = 0;
    int32_t const columns = pane.ColumnCount();
    // Cells are requested with the identity mapping, so cell n holds column n. GetRow is called
    // between BeginRows and EndRows, and the same cells are filled again for each row.
    XUICellArray cells(columns);
    for (int32_t n = 0; n < columns; ++n)
        cells.Indexes()[n] = n;
    pane.BeginRows(columns, cells.Indexes(), cells.Cells());
    for (int32_t row = 0; row < pane.RowCount(); ++row) {
        pane.GetRow(row, columns, cells.Indexes(), cells.Cells());
        XUIColors const* colors = cells.Cells()[0].colors;
        // An ordinary day may carry no colors at all, hence the null test before the background is
        // read.
        bool const isGrey = colors != nullptr && colors->background == RGB(190, 190, 190);
        grey += isGrey ? 1 : 0;
        EXPECT_EQ(colors, cells.Cells()[columns - 1].colors) << row;  // the whole row
    }
    pane.EndRows(columns, cells.Indexes(), cells.Cells());
    EXPECT_EQ(101, grey);

    int32_t const second = pane.FindRow(0, "09/02");
    // A row not found would give a negative index into days. The index fits that table because
    // neither sort nor filter has changed since it was read.
    ASSERT_GE(second, 0);
    EXPECT_EQ("H", days[size_t(second)][2]);
    // The popup depends on the cell: a marked slot gives the code's name, the first column the
    // long date, and an empty slot the day's description or, on a day without one, the sentence
    // about no session.
    EXPECT_EQ("Half Day", Detail(pane, second, 2));
    EXPECT_EQ(LongDate(Day(2025, 9, 2)), Detail(pane, second, 0));
    EXPECT_EQ("Labor Day", Detail(pane, pane.FindRow(0, "09/01"), 1));
    EXPECT_EQ("School is not in session.", Detail(pane, pane.FindRow(0, "08/30"), 1));

    // By the first slot: days with a mark there first, by code.
    pane.Sorting().SetField("Per");
    Table const bySlot = Rows(pane);
    size_t marked = 0;
    // Counts the leading rows with a mark in the first slot. The check that follows needs at least
    // one, or the order of the codes would go untested.
    while (marked < bySlot.size() && !bySlot[marked][1].empty())
        ++marked;
    EXPECT_GT(marked, 0u);
    // Inside the marked block equal codes may follow each other, so the comparison is "not
    // greater". From the block's end on, each cell must be empty, which shows that no marked day
    // was sorted behind an unmarked one.
    for (size_t n = 1; n < bySlot.size(); ++n) {
        if (n < marked)
            EXPECT_LE(bySlot[n - 1][1], bySlot[n][1]) << n;
        else
            EXPECT_EQ("", bySlot[n][1]) << n;
    }
    // Date order must return here, because the last check compares row 200 with the table read at
    // the start.
    pane.Sorting().SetField("Date");

    uint32_t const loads = pane.LoadCount();
    struct FilterCase {
        int32_t filter;
        size_t rows;
    };
    // A day passes when a mark of it does, so one day can pass both narrower filters: 31 + 25 is
    // 56, more than the 53 days with marks. The unfiltered case comes last to bring all 285 rows
    // back.
    for (FilterCase const& c : {FilterCase{AttendanceFilterList::kAllScores, 53},
                                FilterCase{AttendanceFilterList::kAbsences, 31},
                                FilterCase{AttendanceFilterList::kLates, 25},
                                FilterCase{AttendanceFilterList::kNoFilter, 285}}) {
        pane.SetFilter(c.filter);
        EXPECT_EQ(c.rows, Rows(pane).size()) << c.filter;
    }
    EXPECT_EQ(loads, pane.LoadCount());  // filters reuse the counts

    // Until the next sort the rows stay those of the view they were built for.
    pane.SelectView("Code");
    XString text;
    // Row 200 exists only among the day rows; this student's code view has four. Reading by the
    // newly selected view instead of the built one would run past its rows.
    EXPECT_EQ(days[200][0], std::string(pane.GetCellText(200, 0, text).Get()));
}

TEST_F(AttendancePaneTest, ByCodeAndByClass)
{
    AttendancePane& pane = Pane(107);
    pane.SelectView("Code");
    EXPECT_EQ((Cells{"A", "E", "H", "T"}), FirstColumn(pane));
    Table const codes = Rows(pane);
    // A count of zero is shown as an empty cell, while the popup of the same cell spells it out as
    // "0".
    EXPECT_EQ((Cells{"A", "", "1", "4", "1", "2", "1", ""}), codes[0]);
    EXPECT_EQ("Absent", Detail(pane, 0, 0));
    EXPECT_EQ("0", Detail(pane, 0, 1));
    EXPECT_EQ(XUIColumn::kAlignRight, pane.Column(1)->Flags());

    pane.SelectView("Class");
    Cells const classes = FirstColumn(pane);
    EXPECT_EQ((Cells{"Class", "A", "E", "H", "T"}), Titles(pane));
    ASSERT_EQ(7u, classes.size());
    EXPECT_EQ("Computer Science 67", classes.front());
    EXPECT_EQ("Yearbook 30", classes.back());
    Table const counts = Rows(pane);
    // Rows are picked by class name, so the expected counts don't depend on their position. A
    // class without marks still has its row, with blank counts.
    for (Cells const& row : counts) {
        if (row[0] == "English 6 58") {
            EXPECT_EQ((Cells{"English 6 58", "4", "4", "2", "5"}), row);
        } else if (row[0] == "Health 55" || row[0] == "HomeRoom") {
            EXPECT_EQ((Cells{row[0], "", "", "", ""}), row);
        }
    }
    ASSERT_NE(pane.ClassAt(0), nullptr);
    // In the class view a count cell's popup names the code of its column, and the class name
    // itself has none.
    EXPECT_EQ("Absent", Detail(pane, 0, 1));
    EXPECT_EQ("", Detail(pane, 0, 0));

    pane.SetFilter(AttendanceFilterList::kAbsences);
    // A class stays only if it has a count under a code the filter accepts, which leaves four of
    // the seven.
    EXPECT_EQ((Cells{"Computer Science 67", "English 6 58", "Study Skills 57", "World History 6 43"}),
              FirstColumn(pane));
    pane.SetFilter(AttendanceFilterList::kLates);
    EXPECT_EQ(5u, FirstColumn(pane).size());
    pane.SelectView("Date");
    // Called for its effect: SelectView only marks a sort, and until it runs the shown rows are
    // still the class rows.
    Rows(pane);
    EXPECT_EQ(nullptr, pane.ClassAt(0));
}

TEST_F(AttendancePaneTest, StudentWithoutAttendanceFlags)
{
    AttendancePane& pane = Pane(4);  // 100015
    // Both views built from marks have nothing to list and share one message. The class view below
    // still lists the student's classes, with blank counts and a message of its own.
    for (char const* view : {"Date", "Code"}) {
        pane.SelectView(view);
        EXPECT_TRUE(Rows(pane).empty()) << view;
        EXPECT_EQ("No attendance data is available for this student.", Message(pane)) << view;
    }
    pane.SelectView("Class");
    Table const classes = Rows(pane);
    EXPECT_EQ("Class totals can not be shown because the system does not support them.", Message(pane));
    EXPECT_EQ(5u, classes.size());
    for (Cells const& row : classes)
        for (size_t n = 1; n < row.size(); ++n)
            EXPECT_EQ("", row[n]);
}

// The suffix follows the last digit alone, so 11 gives "11st" just as 21 gives "21st". Running to
// 23 covers the teens and the next group of 1, 2 and 3.
TEST(AttendancePaneTitles, OrdinalsKeepTheirStatedSuffixes)
{
    std::vector<std::string> titles;
    for (uint32_t n = 1; n <= 23; ++n)
        titles.push_back(AttendancePane::OrdinalTitle(n).Get());
    EXPECT_EQ((std::vector<std::string>{"1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",
                                        "9th",  "10th", "11st", "12nd", "13rd", "14th", "15th", "16th",
                                        "17th", "18th", "19th", "20th", "21st", "22nd", "23rd"}),
              titles);
}

}  // namespace

namespace {

// Calendar REG: 13 time slots that are not its two periods; student K1 (on
// REG, one section) has time-slot marks, code Z counts no absence. Calendar
// TF: two time frames and no date and time schedule (REG owns a third);
// student K2 (on TF, no section) has time-frame marks, one running past
// the last frame.
char const* const kSlotSchool =
    "#pragma exportsource \"Sample SIS\"\n#pragma exportdate 20250905\n#pragma timeformat \"HH:NN\"\n"
    "CalKey,CalName,CalTimeSlotCount\nREG,Regular,13\nTF,Frames,\n*\n"
    "TermKey,TermCode,TermName,TermStartDate,TermEndDate,TermParentTermRef,TermCalRef,TermOrder\n"
    "YR,YR,Year,20250901,20250905,,REG,1\nTY,TY,Year,,,,TF,1\n*\n"
    "PerKey,PerCode,PerName,PerStartTime,PerEndTime,PerHasAtt,PerCalRef,PerOrder\n"
    "1,1,Period 1,08:00,08:50,Y,REG,1\n2,2,Period 2,09:00,09:50,Y,REG,2\n*\n"
    "TimeFrameKey,TimeFrameCode,TimeFrameName,TimeFrameStart,TimeFrameEnd,TimeFrameCalRef,TimeFrameOrder\n"
    "AM,AM,Morning,08:00,11:40,TF,1\nPM,PM,Afternoon,11:40,15:00,TF,2\nEV,EV,Evening,18:00,20:00,REG,1\n*\n"
    "TumKey,TumName,TumPerOrder,TumPerRef\nR,Reversed,1,2\nR,Reversed,2,1\n*\n"
    "CalKey,CalDate,CalDateAttValue,CalDateDesc,CalDateTumRef\n"
    "REG,20250901,1,,R\nREG,20250902,1,,R\nREG,20250903,1,,R\nREG,20250904,1,,R\nREG,20250905,1,,R\n*\n"
    "CalKey,CalDate,CalDateAttValue,CalDateDesc\n"
    "TF,20250901,1,\nTF,20250902,1,\nTF,20250903,1,\nTF,20250904,1,\nTF,20250905,1,\n*\n"
    "SchlKey,TchKey,TchFirstName,TchLastName\n0042,T1,Ann,Smith\n*\n"
    "CrsKey,CrsCode,CrsName\nM,M,Math\n*\n"
    "SecKey,SecName,SecCrsRef,SecTchRef,SecTermRef,SecPerRef,SecCalRef\nS1,Math 1,M,T1,YR,1,REG\n*\n"
    "StdKey,StdNum,StdFirstName,StdLastName,StdCalRef\n1,0001,Ada,Able,REG\n2,0002,Bo,Baker,TF\n*\n"
    "StdKey,StdSecRef\n1,S1\n*\n"
    "AttCodeKey,AttCodeCode,AttCodeName,AttCodeAbs\nA,A,Absent,1\nZ,Z,Zero,0\nU,U,Unused,0\n*\n"
    "AttStdRef,AttDate,AttTimeSlot,AttDuration,AttAttCodeRef\n1,20250902,3,2,A\n1,20250904,0,0,Z\n*\n"
    "AttStdRef,AttDate,AttTimeSlot,AttAttCodeRef,AttAbs\n1,20250903,0,Z,1\n*\n"
    "AttStdRef,AttDate,AttTimeFrameRef,AttDuration,AttAttCodeRef\n"
    "2,20250902,AM,0,A\n2,20250903,PM,0,A\n2,20250904,PM,2,A\n*\n";

// Reuses Pane and the tear-down of the parent fixture over a small card written from kSlotSchool.
class AttendanceSmallCardTest : public AttendancePaneTest {
protected:
    void SetUp() override
    {
        // Names the grandparent on purpose: the parent's SetUp would open the sample card as well.
        ScheduleCardTest::SetUp();
        Open(WriteCard("slots", kSlotSchool));
    }
};

TEST_F(AttendanceSmallCardTest, MarksFillTheirSlotsAndOrdinalTitles)
{
    AttendancePane& pane = Pane(0);
    pane.SelectView("Date");
    Table const days = Rows(pane);
    ASSERT_EQ(5u, days.size());
    EXPECT_EQ((Cells{"Class", "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11st", "12nd",
                     "13rd"}),
              Titles(pane));
    // Slots count from 0 and the duration adds slots after the first: slot 3 with duration 2 fills
    // 3, 4 and 5, the columns "4th" to "6th".
    EXPECT_EQ((Cells{"09/02", "", "", "", "A", "A", "A", "", "", "", "", "", "", ""}), days[1]);

    // The slot columns are as wide as "88th" once there are ten or more.
    std::vector<XUIColumn*> columns;
    for (int32_t n = 0; n < pane.ColumnCount(); ++n)
        columns.push_back(pane.Column(n));
    std::vector<int32_t> widths(columns.size());
    pane.CalcColumnWidths(int32_t(columns.size()), columns.data(), widths.data(), app);
    EXPECT_EQ(app->TextWidth("88/88", -1), widths[0]);
    EXPECT_EQ(app->TextWidth("88th", -1), widths[1]);

    pane.SetFilter(AttendanceFilterList::kAbsences);
    // 09/04 drops out: its mark has the same code Z, which counts no absence, and sets none
    // itself.
    EXPECT_EQ((Cells{"09/02", "09/03"}), FirstColumn(pane));  // 09/03: the mark's own absence

    pane.SelectView("Code");
    pane.SetFilter(AttendanceFilterList::kNoFilter);
    Table const codes = Rows(pane);
    ASSERT_EQ(3u, codes.size());
    // A mark counts once in each slot it fills, so the single A mark gives three ones. The two Z
    // marks, on different days, share the first slot and give 2.
    EXPECT_EQ((Cells{"A", "", "", "", "1", "1", "1", "", "", "", "", "", "", ""}), codes[0]);
    EXPECT_EQ((Cells{"U", "", "", "", "", "", "", "", "", "", "", "", "", ""}), codes[1]);
    EXPECT_EQ((Cells{"Z", "2", "", "", "", "", "", "", "", "", "", "", "", ""}), codes[2]);
    pane.SetFilter(AttendanceFilterList::kAllScores);  // hides the code never used
    EXPECT_EQ((Cells{"A", "Z"}), FirstColumn(pane));
    // The comparison after the reset needs all three code rows again.
    pane.SetFilter(AttendanceFilterList::kNoFilter);

    // Counted once more after a reset, each mark held once.
    pane.Reset();
    // View and filter outlive the reset, while the counters must start from zero: if they were
    // added to, A would read 2 and Z would read 4.
    EXPECT_EQ(codes, Rows(pane));
}

TEST_F(AttendanceSmallCardTest, TimeFramesWithoutDateScheduleCountNoClasses)
{
    AttendancePane& pane = Pane(1);
    pane.SelectView("Date");
    Table const days = Rows(pane);
    EXPECT_EQ((Cells{"Class", "Mor", "Aft"}), Titles(pane));  // the codes the card holds
    ASSERT_EQ(5u, days.size());
    EXPECT_EQ((Cells{"09/02", "A", ""}), days[1]);
    EXPECT_EQ((Cells{"09/03", "", "A"}), days[2]);
    // The mark starts in the second of two frames with duration 2, so it would reach two frames
    // further; only the one existing cell is filled.
    EXPECT_EQ((Cells{"09/04", "", "A"}), days[3]);  // stops at the calendar's last frame
    pane.SelectView("Code");
    // The morning has the mark of 09/02, the afternoon those of 09/03 and 09/04.
    EXPECT_EQ((Cells{"A", "1", "2"}), Rows(pane).at(0));
    pane.SelectView("Class");
    // The rows don't matter here; the call runs the pending rebuild so that the message belongs to
    // the class view.
    Rows(pane);
    EXPECT_EQ("Totals could not be calculated for Classes because the Calendar contains insufficient data to "
              "calculate them.",
              Message(pane));
}

}  // namespace
