// The master lists over the sample card: columns, fields, first rows,
// sorts, searches and popups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlist.h"
#include "incidentlist.h"
#include "outcomelist.h"
#include "samplecardschooltest.h"
#include "stafflist.h"
#include "studentlist.h"
#include "viewerapp.h"
#include "xpersonnameparser.h"
#include "xuitext.h"

namespace {

class MasterListTest : public SampleCardSchoolTest {
protected:
    void SetUp() override
    {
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
        std::vector<std::string> names;
        for (int32_t n = 0; column != nullptr && n < column->Fields().FieldCount(); ++n)
            names.push_back(column->Fields().Field(n)->Name().Get());
        return names;
    }
    static std::vector<int32_t> ColumnIds(XUIDataSource const& list)
    {
        std::vector<int32_t> ids;
        for (int32_t n = 0; n < list.ColumnCount(); ++n)
            ids.push_back(list.Column(n)->Kind());
        return ids;
    }
    static std::string Cell(XUIDataSource& list, int32_t row, int32_t column)
    {
        XString text;
        return list.GetCellText(row, column, text).Get();
    }
    static void SortBy(XUIDataSource& list, char const* field, bool descending = false)
    {
        list.Sorting().SetField(field);
        list.Sorting().SetDescending(descending);
        list.Update(nullptr);
    }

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
    EXPECT_EQ(ColumnIds(students), (std::vector<int32_t>{1, 0, 2, 3}));
    EXPECT_EQ(FieldNames(students.NameColumn()),
              (std::vector<std::string>{"First Name", "Last Name", "Birthday", "ID Number", "Locker", "Grade Level",
                                        "Bus In", "Period Absences", "Period Tardies"}));
    int32_t const name = 3;
    struct Case {
        char const* field;
        char const* first;
    };
    for (Case const& c : {Case{"Last Name", "Abernathy, Anouk"}, Case{"ID Number", "0001 - Fairweather, Yara"},
                          Case{"Period Absences", "47.5 - Hartigan, Zelda"}, Case{"Medical", "Delacroix, Xiomara"}}) {
        SortBy(students, c.field);
        EXPECT_EQ(Cell(students, 0, name), c.first) << c.field;
    }
    // Sorted by an image column, the name column shows last names.
    EXPECT_STREQ(students.NameColumn()->CurrentField()->Name().Get(), "Last Name");
    XUICellArray cells(1);
    cells.Indexes()[0] = 1;  // the medical column
    students.BeginRows(1, cells.Indexes(), cells.Cells());
    students.GetRow(0, 1, cells.Indexes(), cells.Cells());
    EXPECT_EQ(cells.Cells()[0].image, &images.medical[2]);
    students.EndRows(1, cells.Indexes(), cells.Cells());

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
    EXPECT_EQ(Cell(classes, 0, 2), "Ashdown, I");
    EXPECT_EQ(Cell(classes, 0, 3), "Room 209");
    XString text;
    EXPECT_TRUE(classes.CellPopupText(0, ClassList::kRoomColumn, text));
    EXPECT_STREQ(text.Get(), "Room 209: Building South");
    EXPECT_TRUE(classes.CellPopupText(0, ClassList::kPeriodColumn, text));
    EXPECT_STREQ(text.Get(), XUITimeRangeText(8 * 3600000u, (9 * 60 + 40) * 60000u).Get());
    EXPECT_FALSE(classes.CellPopupText(0, ClassList::kCourseColumn, text));

    OutcomeList outcomes(context, record->GetImportedCndOutFields());
    outcomes.Update(nullptr);
    EXPECT_STREQ(outcomes.SortColumn()->CurrentField()->Name().Get(), "Severity");
    std::unique_ptr<XDBRecord> first(outcomes.GetRecordAtRow(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetRecordIdx(), 1u);
    XUICellArray cells(3);
    for (int32_t n = 0; n < 3; ++n)
        cells.Indexes()[n] = n;
    outcomes.BeginRows(3, cells.Indexes(), cells.Cells());
    outcomes.GetRow(0, 3, cells.Indexes(), cells.Cells());
    EXPECT_EQ(cells.Cells()[0].image, &images.conduct[0]);
    EXPECT_STREQ(cells.Cells()[1].text, "Certificate");
    EXPECT_STREQ(cells.Cells()[2].text, "Valdivia, C");
    outcomes.EndRows(3, cells.Indexes(), cells.Cells());
    EXPECT_TRUE(outcomes.CellPopupText(0, OutcomeList::kSeverityColumn, text));
    EXPECT_STREQ(text.Get(), "Commendation");
}

}  // namespace
