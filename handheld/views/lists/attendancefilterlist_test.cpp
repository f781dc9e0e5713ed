// The attendance filter list: its four rows, and the reload a new calendar
// asks for.

#include "attendancefilterlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvdbcalendar.h"

namespace {

// Updates first because the rows are loaded on demand: after construction or SetCalendar they
// exist only once Update has run Load. Each text is copied into a std::string, since the one
// XString is reused for the next row.
std::vector<std::string> Rows(AttendanceFilterList& list)
{
    list.Update(nullptr);
    std::vector<std::string> rows;
    XString text;
    for (int32_t row = 0; row < list.RowCount(); ++row)
        rows.push_back(list.GetCellText(row, 0, text).Get());
    return rows;
}

TEST(AttendanceFilterListTest, FourFiltersInIndexOrderReloadedForEachCalendar)
{
    std::vector<std::string> const expected = {"No Filter", "All Scores", "Absences", "Lates"};
    AttendanceFilterList list;
    EXPECT_EQ("", std::string(list.Name().Get()));
    EXPECT_EQ(expected, Rows(list));
    for (int32_t n = 0; n < AttendanceFilterList::kFilterCount; ++n)
        EXPECT_EQ(expected[size_t(n)], AttendanceFilterList::FilterText(n));
    // 4 equals kFilterCount, the first index past "Lates".
    EXPECT_EQ(nullptr, AttendanceFilterList::FilterText(4));
    EXPECT_EQ(nullptr, AttendanceFilterList::FilterText(-1));

    QVDBCalendar calendar(nullptr);
    // Taken after the first load, so the later comparison proves that another one ran.
    uint32_t const loads = list.LoadCount();
    list.SetCalendar(&calendar);
    EXPECT_EQ(&calendar, list.Calendar());
    EXPECT_TRUE(list.NeedsLoad());
    EXPECT_EQ(0, list.RowCount());  // dropped until the reload
    EXPECT_EQ(expected, Rows(list));  // not doubled
    EXPECT_GT(list.LoadCount(), loads);
    // A null calendar resets the list too, yet the same four texts return, since Load does not
    // consult the calendar.
    list.SetCalendar(nullptr);
    EXPECT_EQ(expected, Rows(list));
    XString text;
    EXPECT_EQ("", std::string(list.GetCellText(4, 0, text).Get()));
}

}  // namespace
