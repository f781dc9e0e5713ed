#pragma once
// Test support of the record chapters: the viewer logged in with the real
// chapters installed, page addresses by path and keys, the current view
// and page, taps on a page's cells posted as the controls post them.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hhtitletext.h"
#include "loginstate.h"
#include "navigation.h"
#include "pagedrecordchapter.h"
#include "recordchapters.h"
#include "recordpage.h"
#include "schoollists.h"
#include "tarselcardtest.h"
#include "viewertestsupport.h"
#include "xuicolumn.h"
#include "xuipopuptext.h"
#include "xuiscrollingcontrol.h"
#include "xuidatasource.h"
#include "xuitabbar.h"
#include "xuri.h"

class RecordChaptersTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        SetSchoolListMaker(MakeSchoolList);
        InstallRecordChapters();
    }
    void TearDown() override
    {
        ViewerTest::TearDown();
        for (int32_t row : {kStudentsView, kStaffView, kClassesView, kIncidentsView, kOutcomesView})
            SetViewCreator(row, nullptr);
        SetSchoolListMaker(nullptr);
    }

    void Back()
    {
        app->GoBack();
        WCEDriver::RunUntilIdle();
    }
    PagedRecordChapter* View() const { return dynamic_cast<PagedRecordChapter*>(app->CurrentChapterView()); }
    RecordPage* Current() const { return View() != nullptr ? dynamic_cast<RecordPage*>(View()->CurrentPage()) : nullptr; }
    std::string PageName() const { return Current() != nullptr ? Current()->Name().Get() : "<none>"; }
    std::string Title() const
    {
        return View() != nullptr && View()->TitleText() != nullptr ? View()->TitleText()->Title().Get() : "<none>";
    }
    int64_t Shown() const
    {
        XDBRecord const* record = View() != nullptr ? View()->CurrentRecord() : nullptr;
        return record != nullptr ? int64_t(record->GetRecordIdx()) : -1;
    }
    static std::vector<std::string> TabNames(XUITabBar const* tabs)
    {
        std::vector<std::string> names;
        for (int32_t n = 0; tabs != nullptr && n < tabs->TabCount(); ++n)
            names.push_back(const_cast<XUITabBar*>(tabs)->Tabs().Column(n)->CurrentField()->Name().Get());
        return names;
    }
    std::vector<std::string> GroupTabs() const { return TabNames(View()->GroupTabBar()); }
    std::vector<std::string> PageTabs() const { return TabNames(View()->PageTabBar()); }
    XUIColumn* GroupTab(char const* name) const
    {
        XUITabBar* tabs = View()->GroupTabBar();
        for (int32_t n = 0; n < tabs->TabCount(); ++n)
            if (tabs->Tabs().Column(n)->CurrentField()->Name() == name)
                return tabs->Tabs().Column(n);
        return nullptr;
    }
    XUIDataSource* Pane() const { return Current() != nullptr ? Current()->Pane() : nullptr; }
    // The texts of a column of the current pane's rows.
    std::vector<std::string> Column(int32_t column) const
    {
        std::vector<std::string> texts;
        XUIDataSource* pane = Pane();
        for (int32_t row = 0; pane != nullptr && row < pane->RowCount(); ++row) {
            XString text;
            texts.push_back(pane->GetCellText(row, column, text).Get());
        }
        return texts;
    }
    // The first pane row whose cell in column reads text, -1 for none.
    int32_t RowOf(int32_t column, char const* text) const { return Pane() != nullptr ? Pane()->FindRow(column, text) : -1; }
    // The current pane's column whose current field is named name, -1.
    int32_t ColumnTitled(char const* name) const
    {
        XUIDataSource* pane = Pane();
        for (int32_t n = 0; pane != nullptr && n < pane->ColumnCount(); ++n)
            if (pane->Column(n)->CurrentField() != nullptr && pane->Column(n)->CurrentField()->Name() == name)
                return n;
        return -1;
    }
    // The current pane's column of the kind, -1 for none.
    int32_t ColumnOfKind(int32_t kind) const
    {
        XUIDataSource* pane = Pane();
        for (int32_t n = 0; pane != nullptr && n < pane->ColumnCount(); ++n)
            if (pane->Column(n)->Kind() == kind)
                return n;
        return -1;
    }
    // A card that card_writer writes through Tarsel from a school folder
    // holding main.QDE; answers its host folder.
    std::string WriteCard(std::string const& name, std::string const& extract)
    {
        std::string const host = HostFolder(name);
        std::string const folder = host + "/school";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/main.QDE") << extract;
        std::filesystem::copy_file(SAMPLE_SCHOOL_DIR "/calendar_weekly.inc", folder + "/calendar_weekly.inc");
        EXPECT_TRUE(WriteTarselCard(folder, host + "/card", host + "/writer.log", "--no-photos"))
            << "card_writer failed: see " << host << "/writer.log";
        return host + "/card";
    }
    // Selects the page as its tab does.
    void Select(char const* group, char const* page)
    {
        RecordPage* target = View()->FindRecordPage(group, page);
        ASSERT_NE(target, nullptr);
        View()->SelectPage(target, 0);
        WCEDriver::RunUntilIdle();
    }
    // A tap on the current page's cell (data row, or -1 for the title row)
    // as its control posts it.
    void TapCell(int32_t row, int32_t column)
    {
        RecordPage* page = Current();
        ASSERT_NE(page, nullptr);
        int32_t const titleRows = dynamic_cast<GridPage*>(page) != nullptr ? 1 : 0;
        page->Control()->NotifyParent(row + titleRows, column, page->Pane() != nullptr ? page->Pane()->Column(column) : nullptr);
        WCEDriver::RunUntilIdle();
    }
};
