// The grades pane over the sample card: a student's classes by bin and by
// grade, a class's students with the row that counts those past 60, and
// the texts of scores.

#include "gradespane.h"

#include "gradespanetest.h"

namespace {

// The calendar is selected before Show because the columns are built from the bins of the calendar
// then current; selecting it afterwards would leave the previous calendar's columns in the pane.
class GradesPaneTest : public GradesCardTest {
protected:
    // Binds the student after selecting its calendar, as the chapter does.
    void ShowStudent(GradesPane& pane, XDBRecord* student, char const* bin, char const* field = "",
                     bool descending = false)
    {
        SelectCalendarOf(student);
        Show(pane, student, bin, field, descending);
    }
    // Selects the class's section calendar, then shows the class.
    void ShowClass(GradesPane& pane, char const* name)
    {
        // A missing class has already been reported as a failure by the lookup; the assertion
        // leaves this helper before a null record is bound.
        XDBRecord* theClass = ClassOnItsCalendar(name);
        ASSERT_NE(theClass, nullptr);
        Show(pane, theClass, "");
    }
    // Collects the current field names of the visible columns only, so a position in the result is
    // not a column number once hidden columns lie in between. The first title is the selected bin,
    // since the first column's fields are the bins.
    static std::vector<std::string> Shown(GradesPane& pane)
    {
        std::vector<std::string> titles;
        for (int32_t column = 0; column < pane.ColumnCount(); ++column)
            if (pane.Column(column)->Visible())
                titles.push_back(pane.Column(column)->CurrentField()->Name().Get());
        return titles;
    }
};

}  // namespace

TEST_F(GradesPaneTest, AStudentsClassesShowTheSelectedBinsScores)
{
    GradesPane pane(school, &roster, true);
    XDBRecord* student = StudentByKey("100001");
    ShowStudent(pane, student, "Quarter 1");
    // One name column plus five score columns for each of the two bins: 1 + 2 * 5 = 11. Quarter 1
    // takes columns 1 to 5 and Quarter 2 takes 6 to 10.
    ASSERT_EQ(pane.ColumnCount(), 11);
    EXPECT_EQ(std::string(pane.Column(0)->CurrentField()->Name().Get()), "Quarter 1");
    EXPECT_EQ(pane.Column(0)->Fields().FieldCount(), 2);
    EXPECT_EQ(std::string(pane.Column(0)->Fields().Field(1)->Name().Get()), "Quarter 2");
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"Quarter 1", "EAbs", "UAbs", "Late", "Grade", "Percent"}));
    EXPECT_EQ(std::string(pane.BinName().Get()), "Quarter 1");
    std::vector<std::string> const names = ColumnTexts(pane, 0);
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), "Computer Science 67");
    EXPECT_EQ(names.back(), "Yearbook 30");
    // The row is looked up by its text, so these checks don't depend on where the sort puts the
    // class.
    int32_t const english = pane.FindRow(0, "English 6 58");
    ASSERT_GE(english, 0);
    // The row's cells include those of hidden columns, so only the first six, the name and Quarter
    // 1, are compared.
    std::vector<std::string> const cells = Row(pane, english);
    EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 6),
              (std::vector<std::string>{"English 6 58", "0", "0", "2", "C-", "67"}));
    for (int32_t column = 6; column <= 10; ++column)
        EXPECT_FALSE(pane.Column(column)->Visible()) << column;
    XString text;
    // The cell shows the letter "C-" while the popup gives that grade's name; a number differs
    // only in its decimals.
    EXPECT_EQ(std::string(pane.DetailText(english, 4, text).Get()), "Satisfactory");
    EXPECT_EQ(std::string(pane.DetailText(english, 5, text).Get()), "67.0000");
    EXPECT_EQ(std::string(pane.DetailText(english, 0, text).Get()), "");
    // Columns run from 0 to 10, so 11 is the first one past the end and must give an empty text.
    EXPECT_EQ(std::string(pane.DetailText(english, 11, text).Get()), "");
    EXPECT_EQ(pane.RowRecordIndex(english), int32_t(pane.RowRecord(english)->GetRecordIdx()));
    // Six rows are numbered 0 to 5, so row 6 has no record.
    EXPECT_EQ(pane.RowRecordIndex(6), -1);

    // Showing the same student again rebuilds the columns and orders the rows by the letter grade
    // instead of the class name.
    ShowStudent(pane, student, "Quarter 1", "Grade");
    EXPECT_EQ(ColumnTexts(pane, 0), (std::vector<std::string>{"Study Skills 57", "World History 6 43", "Computer Science 67",
                                                         "Health 55", "English 6 58", "Yearbook 30"}));
    EXPECT_EQ(std::string(pane.DetailText(0, 4, text).Get()), "Excellent");

    // Changing the bin only marks a sort, so the update is needed before the shown rows and cells
    // can be read. The student stays bound.
    pane.SelectBin("Quarter 2");
    pane.Update(nullptr);
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"Quarter 2", "EAbs", "UAbs", "Late", "Grade", "Percent"}));
    int32_t const yearbook = pane.FindRow(0, "Yearbook 30");
    ASSERT_GE(yearbook, 0);
    // Column 9 is the Grade of Quarter 2: its columns start at 6 with EAbs, followed by UAbs, Late
    // and Grade.
    EXPECT_EQ(Row(pane, yearbook)[9], "A-");
}

TEST_F(GradesPaneTest, AClassListsAtMostSixtyStudentsAndCountsTheRest)
{
    GradesPane pane(school, &roster, false);
    ShowClass(pane, "Health 55");
    // The class has 127 students: 60 get a row, and one more row counts the other 67.
    EXPECT_EQ(pane.RowCount(), 61);
    EXPECT_EQ(std::string(pane.ExtraRowText().Get()), "Plus 67 additional students");
    EXPECT_EQ(Row(pane, 60)[0], "Plus 67 additional students");
    // The extra row has text in its first column only and stands for no student, so it has no
    // record or index either.
    EXPECT_EQ(Row(pane, 60)[4], "");
    EXPECT_EQ(pane.RowRecordIndex(60), -1);
    EXPECT_EQ(pane.RowRecord(60), nullptr);
    // The pane's rows point to entries that the roster owns, so the pane is not read again until
    // the next class has been shown. The fixture's teardown empties the sections only, which
    // leaves the students to the test.
    roster.EmptyStudents();

    ShowClass(pane, "Computer Science 67");
    EXPECT_EQ(ColumnTexts(pane, 0).back(), "Plus 4 additional students");
    roster.EmptyStudents();

    ShowClass(pane, "English 6 58");
    std::vector<std::string> const names = ColumnTexts(pane, 0);
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names.front(), "Castellan, K");
    EXPECT_EQ(names.back(), "Underhill, A");
    // Eighteen students fit within 60, so there is no extra row, and the text left by the class
    // before must be gone.
    EXPECT_EQ(std::string(pane.ExtraRowText().Get()), "");
    roster.EmptyStudents();
}

TEST_F(GradesPaneTest, UnboundPanesShowTheirModesMessage)
{
    XDBRecord* student = StudentByKey("100001");
    SelectCalendarOf(student);
    // Nothing is bound here. The calendar has bins, so the message comes from the missing record
    // and differs by mode.
    GradesPane pane(school, &roster, true);
    pane.BuildColumns();
    pane.Update(nullptr);
    EXPECT_EQ(pane.RowCount(), 0);
    EXPECT_EQ(std::string(pane.Message().Get()), "No grade information is available for this student.");
    GradesPane unbound(school, &roster, false);
    unbound.BuildColumns();
    unbound.Update(nullptr);
    EXPECT_EQ(unbound.RowCount(), 0);
    EXPECT_EQ(std::string(unbound.Message().Get()), "No student enrollment data is available for this class.");
}

TEST(GradeSlots, ColumnsKeepTheirSlotsWhenDefinitionsAreMissing)
{
    GradeSlots slots;
    // Bin 5 takes slots 0 to 2, so bin 7 starts at 3 and its second definition, 10, has slot 4.
    // Definition 10 is in both bins, which is why a slot needs the bin as well.
    slots.AddBin(5, {10, 11, 12});
    slots.AddBin(7, {12, 10});
    EXPECT_EQ(slots.SlotOf(5, 11), 1);
    EXPECT_EQ(slots.SlotOf(7, 10), 4);
    EXPECT_EQ(slots.SlotOf(7, 11), -1);
    EXPECT_EQ(slots.SlotOf(9, 10), -1);
    // Definition 11 is missing: the columns after it keep their own slots.
    std::vector<GradeSlots::Column> const columns = slots.Columns([](uint32_t def) { return def != 11; });
    std::vector<std::pair<int32_t, uint32_t>> shown;
    for (GradeSlots::Column const& column : columns)
        shown.emplace_back(column.binRow, column.slot);
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, uint32_t>>{{0, 0}, {0, 2}, {1, 3}, {1, 4}}));
    // A calendar counting fewer slots than its bins list: the slots past
    // the row's hold nothing.
    std::vector<uint32_t> const scores = {0x80000000u + 1000, 3, 4};
    // Three words fill slots 0 to 2. Slot -1, the answer of SlotOf for an unlisted score, can be
    // passed straight in and reads as no score.
    EXPECT_EQ(GradeSlots::ScoreAt(scores, 2), 4u);
    EXPECT_EQ(GradeSlots::ScoreAt(scores, 3), 0xFFFFFFFFu);
    EXPECT_EQ(GradeSlots::ScoreAt(scores, -1), 0xFFFFFFFFu);
}

TEST(GradeScoreText, NumbersDropTrailingZerosInCellsAndKeepFourDecimalsInPopups)
{
    // A word's offset from 0x80000000 is in thousandths: 12345 is worth 12.345, which the cell
    // rounds to 12.35. An offset of 0 is a real score of zero, not a missing one.
    struct Case {
        uint32_t word;
        char const* cell;
        char const* popup;
    } const cases[] = {
        {0x80000000u + 85500, "85.5", "85.5000"},
        {0x80000000u + 90000, "90", "90.0000"},
        {0x80000000u + 67000, "67", "67.0000"},
        {0x80000000u + 12345, "12.35", "12.3450"},
        {0x80000000u, "0", "0.0000"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(std::string(GradeScore::CellText(c.word).Get()), c.cell) << c.word;
        EXPECT_EQ(std::string(GradeScore::DetailText(c.word).Get()), c.popup) << c.word;
    }
    EXPECT_TRUE(GradeScore::IsLetter(7));
    EXPECT_FALSE(GradeScore::IsLetter(0x80000007u));
    // The none word has its top bit set too, so it must be tested before Value, which would turn
    // it into 2147483.647.
    EXPECT_TRUE(GradeScore::IsNone(0xFFFFFFFFu));
}
