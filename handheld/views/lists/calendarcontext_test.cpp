// The calendar context over the sample card: the lookups follow the
// selected calendar, a repeated selection reads nothing, and a calendar the
// table lacks leaves every lookup whole.

#include "calendarcontext.h"

#include <string>
#include <vector>

#include "attendancefilterlist.h"
#include "loginstate.h"
#include "lookuplist.h"
#include "qvdbcalendar.h"
#include "schoollists.h"
#include "viewertestsupport.h"

namespace {

class CalendarContextTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        SetSchoolListMaker(MakeSchoolList);
        WCEDevice::InsertCard("Storage Card", SampleCard(), true);
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(Login("sample"));
        context = dynamic_cast<CalendarContext*>(app->SchoolData(kCalendarContext));
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override
    {
        ViewerTest::TearDown();
        SetSchoolListMaker(nullptr);
    }

    // The lookup's rows as it shows them now.
    std::vector<std::string> Shown(int32_t lookup)
    {
        XUIDataSource* list = app->Lookup(lookup);
        list->Update(nullptr);
        std::vector<std::string> rows;
        XString text;
        for (int32_t row = 0; row < list->RowCount(); ++row)
            rows.push_back(list->GetCellText(row, 0, text).Get());
        return rows;
    }
    void Show(int32_t calendar)
    {
        context->Select(calendar);
        context->Update(nullptr);
    }

    enum { kTerms = kTermsLookup, kDays = kDaysLookup, kPeriods = kPeriodsLookup, kTimeFrames = kTimeFramesLookup,
           kBins = kBinsLookup };
    CalendarContext* context = nullptr;
};

using Rows = std::vector<std::string>;

TEST_F(CalendarContextTest, LookupsFollowTheSelectedCalendar)
{
    EXPECT_FALSE(app->HasUsableCalendar());
    EXPECT_EQ(context->Current(), nullptr);
    Show(1);
    ASSERT_NE(context->Current(), nullptr);
    EXPECT_EQ(context->Current()->GetRecordIdx(), 1u);
    EXPECT_EQ(Shown(kTerms), (Rows{"School Year", "Semester 1", "Semester 2", "Quarter 1", "Quarter 2", "Quarter 3",
                                   "Quarter 4"}));
    EXPECT_EQ(Shown(kDays), (Rows{"All Days", "A Day", "B Day", "A Day", "B Day", "A Day"}));
    EXPECT_EQ(Shown(kPeriods), (Rows{"Period 1", "Period 2", "Period 3", "Period 4", "Period 5", "Period 6",
                                     "Period 7"}));
    EXPECT_EQ(Shown(kBins), (Rows{"Quarter 1", "Quarter 2"}));
    EXPECT_EQ(Shown(kTimeFrames), (Rows{"Morning", "Afternoon"}));
    EXPECT_TRUE(app->HasUsableCalendar());
    auto* filters = dynamic_cast<AttendanceFilterList*>(app->SchoolData(kAttendanceFilterList));
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->Calendar(), context->Current());

    // The same calendar again reads nothing and leaves the lookups as they are.
    uint32_t const loads = context->LoadCount();
    context->Select(1);
    EXPECT_FALSE(context->NeedsLoad());
    context->Update(nullptr);
    EXPECT_EQ(context->LoadCount(), loads);
    for (int32_t lookup : {kTerms, kDays, kPeriods, kTimeFrames, kBins})
        EXPECT_FALSE(app->Lookup(lookup)->NeedsSort()) << lookup;

    Show(2);
    EXPECT_EQ(Shown(kDays), (Rows{"All Days", "Day 1", "Day 2", "Day 3", "Day 4"}));
    EXPECT_EQ(Shown(kTimeFrames), Rows{});

    // A reset reads the calendar again at the next update.
    context->Reset();
    EXPECT_EQ(context->Current(), nullptr);
    EXPECT_EQ(filters->Calendar(), nullptr);
    context->Update(nullptr);
    ASSERT_NE(context->Current(), nullptr);
    EXPECT_EQ(context->Current()->GetRecordIdx(), 2u);
}

TEST_F(CalendarContextTest, ACalendarTheTableLacksLeavesEveryLookupWhole)
{
    Show(1);
    ASSERT_TRUE(app->HasUsableCalendar());
    Show(7);
    EXPECT_EQ(context->Current(), nullptr);
    EXPECT_FALSE(app->HasUsableCalendar());
    // Every record of each lookup: 12 terms, 6 days after "All Days", 11
    // periods, 2 time frames, 3 bins.
    EXPECT_EQ(Shown(kTerms).size(), 12u);
    EXPECT_EQ(Shown(kDays).size(), 7u);
    EXPECT_EQ(Shown(kPeriods).size(), 11u);
    EXPECT_EQ(Shown(kTimeFrames).size(), 2u);
    EXPECT_EQ(Shown(kBins).size(), 3u);
    // -1 (no record shown yet) reads nothing either.
    Show(-1);
    EXPECT_EQ(context->Current(), nullptr);
}

}  // namespace
