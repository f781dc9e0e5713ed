// The Students and Staff chapters on the sample card: their groups and
// pages, the schedule page's keys and strips, sorting and jumps from the
// grids, the photo pages and the contacts.

#include "personchapterview.h"

#include "personpages.h"
#include "qvdbschool.h"
#include "recordchaptertestsupport.h"
#include "schedulepane.h"
#include "sharedpages.h"
#include "viewerprefs.h"
#include "xuicombobox.h"
#include "xuidatepicker.h"
#include "xuigrid.h"

namespace {

using Names = std::vector<std::string>;

class PersonChapterTest : public RecordChaptersTest {
protected:
    ChapterPrefs& Students() { return app->Viewer().Chapter(ChapterPrefs::kStudent); }
    bool Shown(XUIWindow const* window) const { return window != nullptr && IsWindowVisible(window->Handle()); }
};

TEST_F(PersonChapterTest, PersonChaptersOfferTheirGroupsAndPages)
{
    LogInTo(SampleCard());
    Go("Students/Default/ID", "RecordIdx=107");
    ASSERT_NE(dynamic_cast<PersonChapterView*>(View()), nullptr);
    EXPECT_EQ(Title(), "Fairweather, Yara");
    EXPECT_EQ(GroupTabs(), (Names{"Conduct", "Medical", "Note", "Default"}));
    ViewerImageLists const& images = app->Images();
    EXPECT_EQ(GroupTab("Medical")->HeaderImage(), &images.medical[1]);
    EXPECT_EQ(GroupTab("Conduct")->HeaderImage(), &images.conduct[2]);
    EXPECT_EQ(PageTabs(), (Names{"ID", "Contacts", "School", "Classes", "Grades", "Attendance"}));
    EXPECT_EQ(PageName(), "ID");
    EXPECT_EQ(Pane()->ColumnCount() > 0, true);

    Go("Students/Default/Fees", "RecordIdx=107");
    EXPECT_EQ(PageName(), "ID");

    Go("Staff/Default/ID", "RecordIdx=14");
    EXPECT_EQ(Title(), "Galloway, Blake");
    EXPECT_EQ(GroupTabs(), (Names{"Default"}));
    EXPECT_EQ(PageTabs(), (Names{"ID", "Contacts", "School", "Classes"}));
    Go("Staff/Default/Grades", "RecordIdx=14");
    EXPECT_EQ(PageName(), "ID");
}

TEST_F(PersonChapterTest, SchedulePageByDateOrByTermAndDay)
{
    LogInTo(SampleCard());
    Go("Students/Default/Classes", "RecordIdx=107&SchedMode=1&SchedDate=20250902");
    auto* page = dynamic_cast<SchedulePage*>(Current());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shown(View()->DatePicker()));
    EXPECT_FALSE(Shown(View()->FirstCombo()));
    EXPECT_FALSE(Shown(View()->SecondCombo()));
    EXPECT_EQ(page->Control()->ControlId(), 1078);
    EXPECT_TRUE(app->HasUsableCalendar());
    EXPECT_EQ(page->Schedule()->Mode(), 1);
    EXPECT_EQ(Pane()->RowCount(), 3);
    EXPECT_STREQ(View()->HelpTopic().Get(), "Sched_Page");

    // A date before the calendar moves to its first day.
    Go("Students/Default/Classes", "RecordIdx=107&SchedMode=1&SchedDate=20250801");
    XDate const first = XDate().FromYMD(2025, 8, 25);
    EXPECT_EQ(View()->DatePicker()->GetDate().Raw(), first.Raw());
    EXPECT_EQ(app->Viewer().m_date.m_value.Raw(), first.Raw());
    EXPECT_EQ(Pane()->RowCount(), 4);

    Go("Students/Default/Classes", "RecordIdx=107&SchedMode=0&SchedTerm=Quarter 1&SchedDay=B Day");
    EXPECT_FALSE(Shown(View()->DatePicker()));
    EXPECT_EQ(View()->FirstCombo()->GetText(View()->FirstCombo()->GetSelection()), XString("Quarter 1"));
    EXPECT_EQ(View()->SecondCombo()->GetText(View()->SecondCombo()->GetSelection()), XString("B Day"));
    EXPECT_EQ(Pane()->RowCount(), 3);
    EXPECT_STREQ(app->Viewer().m_scheduleTerm.Get(), "Quarter 1");
    EXPECT_STREQ(app->Viewer().m_scheduleDay.Get(), "B Day");

    XURI saved;
    View()->SaveState(saved, ChapterView::kFullState);
    std::string const text = saved.ToString().Get();
    for (char const* key : {"SchedTerm=", "SchedDay=", "GridSelRow=", "GridSelCol=", "GridSortText=", "GridSortDescending="})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
    for (char const* key : {"SchedDate", "SchedMode"})
        EXPECT_EQ(text.find(key), std::string::npos) << key << " in " << text;
}

}  // namespace
