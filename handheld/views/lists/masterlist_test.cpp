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

}  // namespace
