// The person lists over small cards that Tarsel writes from a four-student
// school: one inactive student (hidden by default) with a locker and a
// severity, so the orders whose indexes mix hidden records in show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvdblocker.h"
#include "qvdbstudent.h"
#include "samplecardschooltest.h"
#include "studentlist.h"
#include "tarselcardtest.h"
#include "viewerapp.h"
#include "xpersonnameparser.h"

namespace fs = std::filesystem;

namespace {

char const kSchool[] = R"(#pragma exportsource "Test SIS"
#pragma exportdate 20250905
#pragma schoolname "Small School"
StdKey,StdNum,StdFirstName,StdLastName,StdLockerNum,StdActive
S1,1001,John,Smith,L12,Y
S2,1002,Zoe,Adams,,Y
S3,0999,Al,Brown,,Y
S4,1003,Eve,Cole,L07,N
*
MedConditTypeKey,MedConditTypeName,MedConditTypeSeverity
ALRT,Asthma,ALERT
LIFE,Peanut Allergy,LIFE
*
MedConditStdRef,MedConditTypeRef,MedConditNote
S1,LIFE,On file
S3,ALRT,On file
S4,LIFE,On file
*
CndInTypeKey,CndInTypeCode,CndInTypeName,CndInTypePositive
DISR,DIS,Disruption,N
*
CndOutTypeKey,CndOutTypeCode,CndOutTypeName,CndOutTypePositive,CndOutTypeSeverity
DET,DET,Detention,N,MINOR
*
CndInKey,CndInDate,CndInTypeRef,CndInPerpStdRef
IN1,20250930,DISR,S3
*
CndOutKey,CndOutInRef,CndOutTypeRef,CndOutTargetStdRef
OUT1,IN1,DET,S3
*
)";

class PersonListTest : public SampleCardSchoolTest {
protected:
    // The two cards: default card preferences, and inactive students kept.
    static void SetUpTestSuite()
    {
        s_root = fs::temp_directory_path() / ("personlist-" + std::to_string(getpid()));
        fs::remove_all(s_root);
        WriteCard("default", "");
        WriteCard("inactive", "<QVCardUpdatePrefsFile>\r\n<QVCardUpdatePrefs IncludeStudInactive=\"1\"/>\r\n"
                              "</QVCardUpdatePrefsFile>\r\n");
    }
    static void TearDownTestSuite() { fs::remove_all(s_root); }

    static void WriteCard(std::string const& name, std::string const& cardPrefs)
    {
        fs::path const school = s_root / (name + "-school");
        fs::create_directories(school);
        std::ofstream(school / "small.QDE") << kSchool;
        if (!cardPrefs.empty())
            std::ofstream(school / "QVCardPrefs.xml") << cardPrefs;
        ASSERT_TRUE(WriteTarselCard(school.string(), (s_root / name).string())) << name;
    }

    // The card is opened by each test (Open), not before it.
    void SetUp() override {}
    void TearDown() override
    {
        students.reset();
        SampleCardSchoolTest::TearDown();
    }

    // Opens the card's school and makes its student list.
    void Open(char const* card)
    {
        OpenCard((s_root / card).string());
        if (HasFatalFailure())
            return;
        images.Load();
        MasterListContext context;
        context.school = school.get();
        context.longNames = &longNames;
        context.shortNames = &shortNames;
        context.images = &images;
        students = std::make_unique<StudentList>(context, record->GetImportedStudFields());
    }

    // The name column's texts in the order of field.
    std::vector<std::string> Names(char const* field, bool descending = false)
    {
        students->Sorting().SetField(field);
        students->Sorting().SetDescending(descending);
        students->Update(nullptr);
        std::vector<std::string> names;
        XUIForEachCellText(*students, students->NameColumn()->Index(),
                           [&](char const* text) { names.push_back(text != nullptr ? text : "<none>"); });
        return names;
    }
    // The images of column id in the current order.
    std::vector<XUIImage const*> Images(int32_t id)
    {
        std::vector<XUIImage const*> shown;
        XUICell cell;
        cell.Reset();
        int32_t column = students->ColumnById(id)->Index();
        students->BeginRows(1, &column, &cell);
        for (int32_t row = 0; row < students->RowCount(); ++row) {
            students->GetRow(row, 1, &column, &cell);
            shown.push_back(cell.image);
        }
        students->EndRows(1, &column, &cell);
        return shown;
    }
    // The row of the student with the ID number in the current order.
    int32_t RowOfStudent(char const* idNumber)
    {
        for (uint32_t n = 0; n < students->Table()->Count(); ++n) {
            std::unique_ptr<QVDBStudent> student(static_cast<QVDBStudent*>(students->GetTableRecord(n)));
            if (student && XString(student->GetIDNumber()) == XString(idNumber))
                return students->FindRow(n);
        }
        return -2;
    }

    static inline fs::path s_root;
    XPersonNameParser longNames{"L, F"};
    XPersonNameParser shortNames{"L, F1"};
    ViewerImageLists images;
    std::unique_ptr<StudentList> students;
};

using Texts = std::vector<std::string>;

TEST_F(PersonListTest, HiddenStudentsNeverShowInAnyOrder)
{
    Open("default");
    ASSERT_EQ(record->GetImportedStudFields(), 0x1006u);
    EXPECT_EQ(Names("Last Name"), (Texts{"Adams, Zoe", "Brown, Al", "Smith, John"}));
    EXPECT_EQ(Names("ID Number"), (Texts{"0999 - Brown, Al", "1001 - Smith, John", "1002 - Adams, Zoe"}));
    EXPECT_EQ(RowOfStudent("1003"), -1);

    // The severity indexes mix the hidden student in.
    EXPECT_EQ(Names("Medical"), (Texts{"Smith, John", "Brown, Al", "Adams, Zoe"}));
    EXPECT_EQ(Images(PersonList::kMedicalColumn),
              (std::vector<XUIImage const*>{&images.medical[2], &images.medical[1], nullptr}));
    EXPECT_EQ(RowOfStudent("1003"), -1);
    EXPECT_EQ(RowOfStudent("1002"), 2);
    EXPECT_EQ(Names("Medical", true), (Texts{"Adams, Zoe", "Brown, Al", "Smith, John"}));
    EXPECT_EQ(RowOfStudent("1001"), 2);

    // A hidden owner's locker stays on the card, but not in the list; a
    // search that lands on it gives the next shown row.
    EXPECT_EQ(Names("Locker"), (Texts{"L12 - Smith, John"}));
    QVDBLocker key(nullptr);
    EXPECT_EQ(students->FindByText(XString("L07"), key), 0);
    EXPECT_EQ(students->FindByText(XString("L2"), key), 1);

    // No plates were imported: the first visible column's field orders.
    EXPECT_EQ(Names("License Plate"), (Texts{"Brown, Al", "Adams, Zoe", "Smith, John"}));
    EXPECT_STREQ(students->SortColumn()->CurrentField()->Name().Get(), "Conduct");
    EXPECT_EQ(Images(PersonList::kConductColumn),
              (std::vector<XUIImage const*>{&images.conduct[4], nullptr, nullptr}));
}

TEST_F(PersonListTest, KeptInactiveStudentsAreParenthesised)
{
    Open("inactive");
    EXPECT_EQ(Names("Last Name"), (Texts{"Adams, Zoe", "Brown, Al", "(Cole, Eve)", "Smith, John"}));
    EXPECT_EQ(Names("ID Number"),
              (Texts{"0999 - Brown, Al", "1001 - Smith, John", "1002 - Adams, Zoe", "1003 - (Cole, Eve)"}));
    EXPECT_EQ(Names("Locker"), (Texts{"L07 - (Cole, Eve)", "L12 - Smith, John"}));
}

}  // namespace
