// The master lists over the sample card: columns, fields, first rows,
// sorts, searches and popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classlist.h"
#include "incidentlist.h"
#include "loginstate.h"
#include "outcomelist.h"
#include "qvdbclass.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbstaff.h"
#include "samplecardschooltest.h"
#include "schoollists.h"
#include "stafflist.h"
#include "studentlist.h"
#include "viewerapp.h"
#include "viewertestsupport.h"
#include "xpersonnameparser.h"
#include "xuiimage.h"
#include "xuitext.h"
#include "xuiwindow.h"

namespace {

// Holds what the lists borrow: the context keeps plain pointers to the school, the two name
// formats and the images, so these must outlive the lists. Each test makes its lists as locals,
// which are gone before the fixture's members.
class MasterListTest : public SampleCardSchoolTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the context takes school.get() from it below.
        SampleCardSchoolTest::SetUp();
        images.Load();
        context.school = school.get();
        context.longNames = &longNames;
        context.shortNames = &shortNames;
        context.images = &images;
    }

    // The names of a column's fields.
    static std::vector<std::string> FieldNames(XUIColumn const* column)
    {
        // A null column gives an empty vector, so a missing column shows up as a failed comparison
        // and not as a crash.
        std::vector<std::string> names;
        for (int32_t n = 0; column != nullptr && n < column->Fields().FieldCount(); ++n)
            names.push_back(column->Fields().Field(n)->Name().Get());
        return names;
    }
    // The ids in column order. An id names what a column shows and need not equal its index.
    static std::vector<int32_t> ColumnIds(XUIDataSource const& list)
    {
        std::vector<int32_t> ids;
        for (int32_t n = 0; n < list.ColumnCount(); ++n)
            ids.push_back(list.Column(n)->Kind());
        return ids;
    }
    // The column here is an index into the list, not an id. The result is copied into a
    // std::string before the local buffer goes away.
    static std::string Cell(XUIDataSource& list, int32_t row, int32_t column)
    {
        XString text;
        return list.GetCellText(row, column, text).Get();
    }
    // The field is chosen by its title; Update then brings the rows into the new order before a
    // test reads them.
    static void SortBy(XUIDataSource& list, char const* field, bool descending = false)
    {
        list.Sorting().SetField(field);
        list.Sorting().SetDescending(descending);
        list.Update(nullptr);
    }

    // The first format writes the last name, a comma and the whole first name; F1 in the second
    // cuts the first name to its initial, as in "Ashdown, I".
    XPersonNameParser longNames{"L, F"};
    XPersonNameParser shortNames{"L, F1"};
    ViewerImageLists images;
    MasterListContext context;
};

TEST_F(MasterListTest, EveryListLoadsOverTheSampleSchool)
{
    StudentList students(context, record->GetImportedStudFields());
    StaffList staff(context, record->GetImportedStaffFields());
    ClassList classes(context);
    IncidentList incidents(context, record->GetImportedCndInFields());
    OutcomeList outcomes(context, record->GetImportedCndOutFields());
    // Going through the base class pointer puts the lists through the same checks, with the list's
    // name in the failure text to tell them apart.
    for (XUIDataSource* list : std::initializer_list<XUIDataSource*>{&students, &staff, &classes, &incidents,
                                                                      &outcomes}) {
        list->Update(nullptr);
        EXPECT_GT(list->RowCount(), 0) << list->Name().Get();
        EXPECT_STREQ(list->Message().Get(), "") << list->Name().Get();
    }
}

TEST_F(MasterListTest, SampleStudentsShowTheirOrdersInTheNameColumn)
{
    StudentList students(context, record->GetImportedStudFields());
    // Conduct is added before medical, so index 0 has id 1 and index 1 has id 0; code that mixes
    // up index and id fails here.
    EXPECT_EQ(ColumnIds(students), (std::vector<int32_t>{1, 0, 2, 3}));
    // First Name, Last Name and ID Number need no flag. The others prove that their bits are set:
    // 0x8, 0x1000, 0x800, 0x200, and 0x2000 for both period totals.
    EXPECT_EQ(FieldNames(students.NameColumn()),
              (std::vector<std::string>{"First Name", "Last Name", "Birthday", "ID Number", "Locker", "Grade Level",
                                        "Bus In", "Period Absences", "Period Tardies"}));
    int32_t const name = 3;
    struct Case {
        char const* field;
        char const* first;
    };
    // A field with a value of its own puts it before the name. Totals are kept in hundredths, so
    // any value from 4745 to 4754 shows as 47.5. Last Name and the picture field Medical show the
    // name alone.
    for (Case const& c : {Case{"Last Name", "Abernathy, Anouk"}, Case{"ID Number", "0001 - Fairweather, Yara"},
                          Case{"Period Absences", "47.5 - Hartigan, Zelda"}, Case{"Medical", "Delacroix, Xiomara"}}) {
        SortBy(students, c.field);
        EXPECT_EQ(Cell(students, 0, name), c.first) << c.field;
    }
    // Sorted by an image column, the name column shows last names.
    EXPECT_STREQ(students.NameColumn()->CurrentField()->Name().Get(), "Last Name");
    // The list is still sorted by Medical from the last case above, so row 0 is the first row of
    // that order.
    XUICellArray cells(1);
    cells.Indexes()[0] = 1;  // the medical column
    // BeginRows has to come before GetRow, since it picks the text function for the rows; EndRows
    // then releases the row's records.
    students.BeginRows(1, cells.Indexes(), cells.Cells());
    students.GetRow(0, 1, cells.Indexes(), cells.Cells());
    // A medical severity of 2 selects picture 2 directly; severity 0 would leave the cell without
    // one.
    EXPECT_EQ(cells.Cells()[0].image, &images.medical[2]);
    students.EndRows(1, cells.Indexes(), cells.Cells());

    // StaffList passes no locker table, which rules out the fields meant for students only.
    StaffList staff(context, record->GetImportedStaffFields());
    EXPECT_EQ(FieldNames(staff.NameColumn()), (std::vector<std::string>{"First Name", "Last Name", "ID Number"}));
}

TEST_F(MasterListTest, SampleClassesAndOutcomesSortByTheirFirstColumn)
{
    ClassList classes(context);
    classes.Update(nullptr);
    EXPECT_STREQ(classes.SortColumn()->CurrentField()->Name().Get(), "Per");
    EXPECT_EQ(ColumnIds(classes), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Cell(classes, 0, 0), "B1");
    EXPECT_EQ(Cell(classes, 0, 1), "Core Studies 01");
    // The teacher appears in the short name format, so only the initial of the first name is left.
    EXPECT_EQ(Cell(classes, 0, 2), "Ashdown, I");
    EXPECT_EQ(Cell(classes, 0, 3), "Room 209");
    XString text;
    EXPECT_TRUE(classes.CellPopupText(0, ClassList::kRoomColumn, text));
    // The popup adds the building, which the cell itself leaves out.
    EXPECT_STREQ(text.Get(), "Room 209: Building South");
    EXPECT_TRUE(classes.CellPopupText(0, ClassList::kPeriodColumn, text));
    // Times are milliseconds since midnight: 8:00 is 28800000, and 9:40 is 580 minutes or
    // 34800000.
    EXPECT_STREQ(text.Get(), XUITimeRangeText(8 * 3600000u, (9 * 60 + 40) * 60000u).Get());
    EXPECT_FALSE(classes.CellPopupText(0, ClassList::kCourseColumn, text));

    OutcomeList outcomes(context, record->GetImportedCndOutFields());
    outcomes.Update(nullptr);
    EXPECT_STREQ(outcomes.SortColumn()->CurrentField()->Name().Get(), "Severity");
    std::unique_ptr<XDBRecord> first(outcomes.GetRecordAtRow(0));
    ASSERT_TRUE(first);
    // The cells checked below belong to this record, so a change in the order is reported here
    // first.
    EXPECT_EQ(first->GetRecordIdx(), 1u);
    XUICellArray cells(3);
    for (int32_t n = 0; n < 3; ++n)
        cells.Indexes()[n] = n;
    outcomes.BeginRows(3, cells.Indexes(), cells.Cells());
    outcomes.GetRow(0, 3, cells.Indexes(), cells.Cells());
    // Severity 0 picks picture 0, and the popup below gives the same severity as words.
    EXPECT_EQ(cells.Cells()[0].image, &images.conduct[0]);
    EXPECT_STREQ(cells.Cells()[1].text, "Certificate");
    EXPECT_STREQ(cells.Cells()[2].text, "Valdivia, C");
    // The cell texts are compared before this call because they point into storage the list owns.
    outcomes.EndRows(3, cells.Indexes(), cells.Cells());
    EXPECT_TRUE(outcomes.CellPopupText(0, OutcomeList::kSeverityColumn, text));
    EXPECT_STREQ(text.Get(), "Commendation");
}

TEST_F(MasterListTest, RowsNameTheirClassesTeachersAndStudents)
{
    ClassList classes(context);
    classes.Update(nullptr);
    std::unique_ptr<XDBRecord> first(classes.GetRecordAtRow(0));
    ASSERT_TRUE(first);
    auto const* firstClass = static_cast<QVDBClass const*>(first.get());
    // The lookup answers with the class's record index, and with -1 for a section that no class
    // has.
    EXPECT_EQ(classes.FindClassOfSection(firstClass->GetOwnerIdx()), int32_t(firstClass->GetRecordIdx()));
    EXPECT_EQ(classes.FindClassOfSection(0xFFFFFF), -1);
    XDBTableSafeOpenInfo open{};
    // The staff table is opened for reading just around Get; the record it returns belongs to the
    // caller.
    school->m_STAF->SafeOpenRead(open);
    std::unique_ptr<QVDBStaff> teacher(school->m_STAF->Get(classes.GetStaffOfRow(0)));
    school->m_STAF->SafeClose(open);
    ASSERT_TRUE(teacher);
    EXPECT_STREQ(teacher->GetLastName(), "Ashdown");
    // Row -1 and, below, row RowCount() are the nearest rows outside the list; both must give the
    // 0xFFFFFFFF marker.
    EXPECT_EQ(classes.GetStaffOfRow(-1), 0xFFFFFFFFu);

    OutcomeList outcomes(context, record->GetImportedCndOutFields());
    // Sorting by another column first shows that the lookup follows the row order on display and
    // not the record order.
    SortBy(outcomes, "Student");
    std::unique_ptr<XDBRecord> outcome(outcomes.GetRecordAtRow(0));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcomes.GetStudentOfRow(0), static_cast<QVDBCndOut const*>(outcome.get())->GetTargetIdx());
    EXPECT_EQ(outcomes.GetStudentOfRow(outcomes.RowCount()), 0xFFFFFFFFu);
}

TEST_F(MasterListTest, IncidentsAreFoundByDateAndPopTheLongDate)
{
    IncidentList incidents(context, record->GetImportedCndInFields());
    EXPECT_EQ(ColumnIds(incidents), (std::vector<int32_t>{0, 1}));
    SortBy(incidents, "Date");
    std::unique_ptr<XDBRecord> earliest(incidents.GetRecordAtRow(0));
    ASSERT_TRUE(earliest);
    XDate const first = static_cast<QVDBCndIn const*>(earliest.get())->GetDate();
    EXPECT_EQ(first.Raw(), XDate().FromYMD(2025, 8, 26).Raw());
    // The cell uses the short date format and the popup the long one, so the popup tells more than
    // the cell.
    EXPECT_EQ(Cell(incidents, 0, 1), first.ToString(XDate::SystemFormat(true)).Get());
    XString text;
    EXPECT_TRUE(incidents.CellPopupText(0, IncidentList::kDateColumn, text));
    EXPECT_STREQ(text.Get(), first.ToString(XDate::SystemFormat(false)).Get());
    EXPECT_FALSE(incidents.CellPopupText(0, IncidentList::kIncidentColumn, text));

    // A date search lands on the first incident of that day or later.
    QVDBCndIn key(nullptr);
    XDate day;
    day.FromYMD(2025, 9, 30);
    int32_t const row = incidents.FindByValue(day, key);
    std::unique_ptr<XDBRecord> found(incidents.GetRecordAtRow(row));
    // The row before must exist as well, so the search has to land beyond row 0 for the test to go
    // on.
    std::unique_ptr<XDBRecord> before(incidents.GetRecordAtRow(row - 1));
    ASSERT_TRUE(found && before);
    EXPECT_GE(static_cast<QVDBCndIn const*>(found.get())->GetDate().Raw(), day.Raw());
    EXPECT_LT(static_cast<QVDBCndIn const*>(before.get())->GetDate().Raw(), day.Raw());
    // An empty date finds the first row.
    EXPECT_EQ(incidents.FindByValue(XDate(), key), 0);
}

// Measures a text as 7 pixels a character.
class Measurer : public XUIWindow {
public:
    Measurer() : XUIWindow(nullptr, 0, kNoFocus) {}
    // A negative n means the whole text: "Start" with -1 gives 35, and with 2 gives 14.
    int32_t TextWidth(char const* text, int32_t n) override { return 7 * (n < 0 ? int32_t(strlen(text)) : n); }
};

TEST_F(MasterListTest, DateAndSeverityColumnsTakeFixedWidths)
{
    // The images are not loaded here: the severity column is 0 wide.
    Measurer measurer;
    int32_t const date = XUIDataSource::DateColumnWidth(&measurer);
    int32_t image = 0;
    // The same pictures, 2 to 5, that OutcomeList::CalcColumnWidths measures.
    for (int32_t n = 2; n < 6; ++n)
        image = std::max(image, XUIImage::WidthOf(&images.conduct[n]));
    ASSERT_GT(date, 0);
    OutcomeList outcomes(context, record->GetImportedCndOutFields());
    IncidentList incidents(context, record->GetImportedCndInFields());
    for (XUIDataSource* list : std::initializer_list<XUIDataSource*>{&outcomes, &incidents}) {
        std::vector<XUIColumn*> columns;
        std::vector<int32_t> want;
        for (int32_t n = 0; n < list->ColumnCount(); ++n) {
            columns.push_back(list->Column(n));
            // Ids are counted separately in each list, and id 0 also occurs among the incident
            // columns, so the list has to be compared along with the id.
            want.push_back(list == &outcomes && list->Column(n)->Kind() == OutcomeList::kSeverityColumn ? image : date);
        }
        std::vector<int32_t> widths(columns.size());
        list->CalcColumnWidths(int32_t(columns.size()), columns.data(), widths.data(), &measurer);
        EXPECT_EQ(widths, want) << list->Name().Get();
    }
}

// The program's list maker over a logged-in application.
class MasterListMakerTest : public ViewerTest {
protected:
    void TearDown() override
    {
        // The maker is set through a free function and not held by the fixture, so it is cleared
        // here to keep it from reaching later tests.
        ViewerTest::TearDown();
        SetSchoolListMaker(nullptr);
    }
};

TEST_F(MasterListMakerTest, TheOpenSchoolGetsItsFiveMasterLists)
{
    // The maker is in place before the application starts and logs in, so the opened school can
    // use it.
    SetSchoolListMaker(MakeSchoolList);
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
    struct Case {
        int32_t kind;
        char const* name;
    };
    for (Case const& c : {Case{kStudentList, "Students"}, Case{kStaffList, "Staff"}, Case{kClassList, "Classes"},
                          Case{kIncidentList, "Incidents"}, Case{kOutcomeList, "Outcomes"}}) {
        XUIDataSource* list = app->SchoolData(c.kind);
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_STREQ(list->Name().Get(), c.name);
        list->Update(nullptr);
        EXPECT_GT(list->RowCount(), 0) << c.name;
    }
    // The cast checks that the maker built the real StudentList, which a matching name alone would
    // not prove.
    auto* students = dynamic_cast<StudentList*>(app->SchoolData(kStudentList));
    ASSERT_NE(students, nullptr);
    EXPECT_EQ(students->Flags(), std::unique_ptr<QVDBSchool>(app->GetCurrentSchool())->GetImportedStudFields());
    XString text;
    // The Last Name field uses PersonList's own "L, F" format, so this text does not depend on the
    // logged-in user's name formats.
    EXPECT_STREQ(students->GetCellText(0, students->NameColumn()->Index(), text).Get(), "Abernathy, Anouk");
}

}  // namespace
