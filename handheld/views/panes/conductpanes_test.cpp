// The conduct panes over the sample card: a student's incidents and
// outcomes, an incident's outcomes with their students, the empty messages,
// and the staff chapter, whose record numbers must not be read as students'.

#include "conductpanes.h"

#include "ownedrecordpanetest.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbschool.h"

namespace {

// Adds to the shared card fixture the outcome field bits, a lookup of incidents by key and an
// Incidents chapter.
class ConductPanesTest : public PaneCardTest {
protected:
    // The returned school record is owned here and freed on return. With no current school the
    // result is 0, which would leave only the Outcome column.
    uint32_t OutcomeFields()
    {
        std::unique_ptr<QVDBSchool> record(app->GetCurrentSchool());
        return record ? record->GetImportedCndOutFields() : 0;
    }
    // The key is wrapped in std::string so that the characters are compared, not the pointers.
    XDBRecord* IncidentByKey(char const* key)
    {
        return FindRecord(school->m_CDIN, [key](XDBRecord& record) {
            return std::string(static_cast<QVDBCndIn&>(record).GetAdminKey()) == key;
        });
    }
    // The name "Incidents" is what switches the outcomes pane to listing by incident, so it must
    // match the pane's text exactly.
    ChapterView incidents{nullptr, ChapterView::kHomeDialogId, 1001, "Incidents", "Search", "incident"};
};

}  // namespace

// Name order and date order differ for this student: Classroom Disruption comes first by name but
// is the later incident, so the two sorts can be told apart.
TEST_F(ConductPanesTest, AStudentsIncidentsByNameAndDate)
{
    ConductIncidentsPane pane(&students, school);
    XDBRecord* student = StudentByKey("100187");
    ASSERT_NE(student, nullptr);
    EXPECT_EQ(student->GetRecordIdx(), 151u);
    Show(pane, student);
    ASSERT_EQ(pane.RowCount(), 2);
    EXPECT_EQ(Row(pane, 0), (std::vector<std::string>{"Classroom Disruption", "2/10/2026"}));
    EXPECT_EQ(Row(pane, 1), (std::vector<std::string>{"Fighting", "1/16/2026"}));
    EXPECT_EQ(Detail(pane, 0, ConductIncidentsPane::kDate), "Tuesday, February 10, 2026 9:45:00 AM");
    EXPECT_EQ(Detail(pane, 0, ConductIncidentsPane::kIncident), "");
    ASSERT_NE(pane.RowIncident(1), nullptr);
    EXPECT_EQ(std::string(pane.RowIncident(1)->GetDisplayName()), "Fighting");

    // Ascending by date puts January 16 ahead of February 10.
    Show(pane, student, "Date");
    EXPECT_EQ(Row(pane, 0)[0], "Fighting");

    // The same pane is shown again for a student without incidents, so the earlier two rows must
    // be gone.
    Show(pane, StudentByKey("100001"));
    EXPECT_EQ(pane.RowCount(), 0);
    EXPECT_EQ(std::string(pane.Message().Get()), "No conduct incidents have been reported for this student.");
}

TEST_F(ConductPanesTest, AStudentsOutcomesShowTheImportedColumns)
{
    // 0x678 holds the bits for merits 0x400, severity 0x200, end 0x40, start 0x20 and student
    // 0x10, plus 0x08, which the pane does not test. Completed 0x100 and duration 0x80 are absent,
    // hence the titles below.
    ASSERT_EQ(OutcomeFields(), 0x678u);
    IncidentOutcomesPane pane(&students, school, OutcomeFields());
    EXPECT_EQ(Titles(pane), (std::vector<std::string>{"Severity", "Outcome", "Start", "End", "Merits"}));
    EXPECT_EQ(pane.Column(0)->HeaderImage(), &app->Images().conduct[2]);
    Show(pane, StudentByKey("100187"));
    ASSERT_EQ(pane.RowCount(), 2);
    // The first text is empty because severity is drawn only as an image, checked separately
    // below.
    EXPECT_EQ(Row(pane, 0), (std::vector<std::string>{"", "Detention", "2/10/2026", "2/11/2026", "-1"}));
    EXPECT_EQ(Row(pane, 1), (std::vector<std::string>{"", "Suspension", "1/16/2026", "1/19/2026", "-3"}));
    EXPECT_EQ(Image(pane, 0, 0), &app->Images().conduct[4]);
    EXPECT_EQ(Image(pane, 1, 0), &app->Images().conduct[5]);
    EXPECT_EQ(Detail(pane, 0, IncidentOutcomesPane::kSeverity), "Minor Punishment");
    EXPECT_EQ(Detail(pane, 0, IncidentOutcomesPane::kMerits), "-1");
    EXPECT_EQ(pane.RowStudent(0), nullptr);

    // Merits sort as signed numbers, so -3 comes before -1 and Suspension moves to the top.
    Show(pane, StudentByKey("100187"), "Merits");
    EXPECT_EQ(Row(pane, 0)[1], "Suspension");

    Show(pane, StudentByKey("100001"));
    EXPECT_EQ(pane.RowCount(), 0);
    EXPECT_EQ(std::string(pane.Message().Get()), "There are no outcomes for this incident.");
}

TEST_F(ConductPanesTest, AnIncidentsOutcomesNameTheirStudents)
{
    IncidentOutcomesPane pane(&incidents, school, OutcomeFields());
    // The field bits are the same as in the student test; only the chapter adds the Student
    // column.
    EXPECT_EQ(Titles(pane), (std::vector<std::string>{"Severity", "Outcome", "Student", "Start", "End", "Merits"}));
    Show(pane, IncidentByKey("IN0001"));
    ASSERT_GE(pane.RowCount(), 1);
    EXPECT_EQ(Row(pane, 0)[2], "Galloway, R");
    ASSERT_NE(pane.RowStudent(0), nullptr);
    EXPECT_EQ(pane.RowStudent(0)->GetRecordIdx(), 151u);
}

// Record indexes are counted per table, so staff record 14 and student record 14 are different
// people. The student's rows at the end prove that the empty staff lists come from the chapter
// check and not from a lack of data.
TEST_F(ConductPanesTest, TheStaffChapterLoadsNoConduct)
{
    XDBRecord* member = Record(school->m_STAF, 14);
    // Confirms that index 14 is the intended staff member before its number is reused for a
    // student.
    ASSERT_EQ(std::string(static_cast<QVDBPerson*>(member)->GetAdminKey()), "T015");
    ConductIncidentsPane incidentsPane(&staff, school);
    IncidentOutcomesPane outcomesPane(&staff, school, OutcomeFields());
    Show(incidentsPane, member);
    Show(outcomesPane, member);
    EXPECT_EQ(incidentsPane.RowCount(), 0);
    EXPECT_EQ(std::string(incidentsPane.Message().Get()),
              "No conduct incidents have been reported for this staff member.");
    EXPECT_EQ(outcomesPane.RowCount(), 0);
    EXPECT_EQ(std::string(outcomesPane.Message().Get()), "There are no outcomes for this incident.");

    // The student of the same number has both.
    ConductIncidentsPane studentIncidents(&students, school);
    IncidentOutcomesPane studentOutcomes(&students, school, OutcomeFields());
    Show(studentIncidents, Student(14));
    Show(studentOutcomes, Student(14));
    ASSERT_EQ(studentIncidents.RowCount(), 1);
    EXPECT_EQ(Row(studentIncidents, 0)[0], "Classroom Disruption");
    ASSERT_EQ(studentOutcomes.RowCount(), 1);
    EXPECT_EQ(Row(studentOutcomes, 0)[1], "Detention");
}

// Covers the three named severities, the "no severity" value 2, and 6, the first value past the
// range.
TEST(ConductTexts, SeveritiesWithoutAConductTypeHaveNoText)
{
    EXPECT_STREQ(ConductSeverityText(0), "Commendation");
    EXPECT_STREQ(ConductSeverityText(2), "");
    EXPECT_STREQ(ConductSeverityText(4), "Minor Punishment");
    EXPECT_STREQ(ConductSeverityText(5), "Major Punishment");
    EXPECT_STREQ(ConductSeverityText(6), "");
}

TEST_F(ConductPanesTest, OutcomesWithoutSeverityOrMerits)
{
    // 0x7FF sets each bit the pane tests, yet Student is still missing because this is the
    // students chapter. The rows are added directly below, not read from the card.
    RowsPane<IncidentOutcomesPane> pane(&students, school, 0x7FF);
    EXPECT_EQ(Titles(pane),
              (std::vector<std::string>{"Severity", "Completed", "Outcome", "Start", "End", "Duration", "Merits"}));
    auto outcome = [this](char const* name, uint32_t severity, int32_t merits) {
        auto* record = new QVDBCndOut(school);
        record->PutString(QVDBCndOut::kDisplayName, name);
        record->PutUInt32(QVDBCndOut::kSeverity, severity);
        // Merits are stored unsigned; a negative value would pass through this cast and be read
        // back as signed.
        record->PutUInt32(QVDBCndOut::kMerits, uint32_t(merits));
        return record;
    };
    pane.Add(outcome("Warning", 4, 0));
    pane.Add(outcome("Award", 2, 5));
    // Severity has no comparison of its own, so the names decide: Award precedes Warning although
    // it was added second.
    pane.SortBy("Severity");
    EXPECT_EQ(ColumnTexts(pane, 2), (std::vector<std::string>{"Award", "Warning"}));
    // Award carries severity 2, which draws no image and, further down, gives an empty detail.
    EXPECT_EQ(Image(pane, 0, 0), nullptr);
    EXPECT_EQ(Image(pane, 1, 0), &app->Images().conduct[4]);
    // Warning has 0 merits: its cell stays blank while its detail reads "0".
    EXPECT_EQ(Row(pane, 1)[6], "");
    EXPECT_EQ(Detail(pane, 1, IncidentOutcomesPane::kMerits), "0");
    EXPECT_EQ(Detail(pane, 0, IncidentOutcomesPane::kSeverity), "");
    EXPECT_EQ(Detail(pane, 0, IncidentOutcomesPane::kCompleted), "Not Completed");

    // With no bits set, even the Incidents chapter shows neither Student nor the optional columns.
    IncidentOutcomesPane bare(&incidents, school, 0);
    EXPECT_EQ(Titles(bare), (std::vector<std::string>{"Outcome"}));
}
