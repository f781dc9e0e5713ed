// Record lists over the sample card: rows as index positions, descending
// sorts, sort fields of owned tables, and the messages of empty lists.
#include "recordlist.h"
#include "schoollist.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdblocker.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbperson.h"
#include "qvdbstudent.h"
#include "samplecardschooltest.h"
#include "xdbindex.h"
#include "xdbownedstring.h"

namespace {

// Checks record lists against the sample school, through a fixture that owns one list at a time. A
// typical test picks an index, lets MakeList build, sort and load a list over it, and then
// compares the list's rows with the positions of that same index. The last test leaves the
// fixture's list unused and builds a school list from the district. Sort settings changed after
// MakeList need another Update before rows are read.
class RecordListTest : public SampleCardSchoolTest {
protected:
    void TearDown() override
    {
        // The list was built over the school's tables, so it is destroyed before the base class's
        // TearDown and not after it with the fixture's members.
        list.reset();
        SampleCardSchoolTest::TearDown();
    }

    // A list over table sorted by one field.
    void MakeList(XDBTable* table, char const* noun, XDBTable* sortTable, XDBIndex* index, bool descending = false)
    {
        list = std::make_unique<RecordList>(table, "Test", noun, 0);
        new RecordColumn(list->Column(0), "Field", sortTable, index, XDBRecord::CompareIdx, XDBRecord::CompareIdx,
                         0);  // joins the column's fields
        // The sort finds its field by the text given to the column above, so the two strings must
        // stay equal.
        list->Sorting().SetField("Field");
        list->Sorting().SetDescending(descending);
        list->Update(nullptr);
    }

    std::unique_ptr<RecordList> list;
};

TEST_F(RecordListTest, RowsArePositionsOfTheSortIndexEitherWay)
{
    XDBIndex* names = school->m_STUD->Index(QVDBPersonTable::Idx::LNAM);
    ASSERT_NE(names, nullptr);
    MakeList(school->m_STUD, "student", school->m_STUD, names);
    // With 300 students the valid rows are 0 to 299; the checks below use -1 and 300, the nearest
    // rows outside on either side.
    ASSERT_EQ(list->RowCount(), 300);
    EXPECT_STREQ(list->Message().Get(), "");
    std::unique_ptr<XDBRecord> first(list->GetRecordAtRow(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetRecordIdx(), names->GetIdxAtPos(0));
    EXPECT_EQ(list->FindRow(first->GetRecordIdx()), 0);
    EXPECT_EQ(list->GetRecordAtRow(-1), nullptr);
    EXPECT_EQ(list->GetRecordAtRow(300), nullptr);
    QVDBStudent key(school.get());
    // An empty search text lands on the first row.
    EXPECT_EQ(list->FindByText(XString(""), key), 0);

    list->Sorting().SetDescending(true);
    list->Update(nullptr);
    std::unique_ptr<XDBRecord> last(list->GetRecordAtRow(0));
    ASSERT_TRUE(last);
    // Descending order turns the positions round: row r shows index position 299 - r. Row 0 is
    // therefore position 299, and the record that was first before is now found at row 299.
    EXPECT_EQ(last->GetRecordIdx(), names->GetIdxAtPos(299));
    EXPECT_EQ(list->FindRow(last->GetRecordIdx()), 0);
    EXPECT_EQ(list->FindRow(first->GetRecordIdx()), 299);

    // Another reader of the table choosing no index closes the list's;
    // the list opens it again.
    XDBTableSafeOpenInfo other{};
    school->m_STUD->SafeOpenRead(other);
    // The row is read while the other reader still holds the table open, so SafeClose has to come
    // after it.
    std::unique_ptr<XDBRecord> again(list->GetRecordAtRow(0));
    school->m_STUD->SafeClose(other);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetRecordIdx(), last->GetRecordIdx());
}

TEST_F(RecordListTest, AnOwnedTablesOrderShowsItsOwners)
{
    XDBIndex* lockers = school->m_STUD_LOCK->Index(QVDBLockerTable::Idx::LCKR);
    ASSERT_NE(lockers, nullptr);
    MakeList(school->m_STUD, "student", school->m_STUD_LOCK, lockers);
    // A list without rows would make the last row below -1, so the test stops here in that case.
    ASSERT_GT(list->RowCount(), 0);
    for (int32_t row : {0, list->RowCount() / 2, list->RowCount() - 1}) {
        std::unique_ptr<XDBRecord> locker(list->GetSortRecordAtRow(row));
        std::unique_ptr<XDBRecord> student(list->GetRecordAtRow(row));
        ASSERT_TRUE(locker && student) << row;
        // The sort record comes from the owned table in index order; the list's own record is the
        // student that owns it.
        EXPECT_EQ(locker->GetRecordIdx(), lockers->GetIdxAtPos(uint32_t(row)));
        EXPECT_EQ(student->GetRecordIdx(), locker->GetOwnerIdx());
    }
}

TEST_F(RecordListTest, EmptyTablesAndSearchesSayWhy)
{
    XDBIndex* plates = school->m_STUD_LICP->GetValueIndex();
    ASSERT_NE(plates, nullptr);
    // Both messages below depend on the sample card having no plates.
    ASSERT_EQ(school->m_STUD_LICP->GetCountEvenClosed(), 0u);
    // The student table has records but the sort table has none, so the search is what is empty.
    // In the second list the listed table itself is empty, and the message is built with its noun.
    MakeList(school->m_STUD, "student", school->m_STUD_LICP, plates);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_STREQ(list->Message().Get(), "This search does not contain any records.");
    MakeList(school->m_STUD_LICP, "plate", school->m_STUD_LICP, plates);
    EXPECT_STREQ(list->Message().Get(), "This school database contains no plate data.");
}

TEST_F(RecordListTest, SchoolsAreListedAndFoundByName)
{
    SchoolList schools(district.get());
    schools.Update(nullptr);
    ASSERT_EQ(schools.RowCount(), 1);
    EXPECT_STREQ(schools.Message().Get(), "");
    XString text;
    EXPECT_STREQ(schools.GetCellText(0, 0, text).Get(), "Quorvel Demo");
    // The only school is at row 0, so row 1 lies past the end and gives empty text.
    EXPECT_STREQ(schools.GetCellText(1, 0, text).Get(), "");
    EXPECT_EQ(schools.FindName(XString("Quorvel Demo")), 0);
    EXPECT_EQ(schools.FindName(XString("Nowhere")), -1);
    QVDBSchool key(nullptr);
    // The partial comparison accepts "Quor" as the beginning of "Quorvel Demo", and the list keeps
    // the text searched for.
    EXPECT_EQ(schools.FindByText(XString("Quor"), key), 0);
    EXPECT_STREQ(schools.SearchText().Get(), "Quor");
}

}  // namespace
