#pragma once
// Test support for the schedule and attendance panes: the viewer logged in
// to the sample card (read-only, device on a fake clock, fresh preferences
// with short names "L, F1"), a chapter's roster cache, people and classes
// read by number, the calendar context showing a record's calendar, and a
// pane's rows as texts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calendarcontext.h"
#include "loginstate.h"
#include "qvdbmainperson.h"
#include "qvdbschooldatabase.h"
#include "rostercache.h"
#include "schedulepane.h"
#include "schoollists.h"
#include "tarselcardtest.h"
#include "viewertestsupport.h"
#include "xdate.h"
#include "xuicolumn.h"
#include "xuitext.h"

using Cells = std::vector<std::string>;
using Table = std::vector<Cells>;

class ScheduleCardTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        SetSchoolListMaker(MakeSchoolList);
    }
    // Logs in to the card at the host folder cardRoot (read-only).
    void Open(std::string const& cardRoot)
    {
        WCEDevice::InsertCard("Storage Card", cardRoot, true);
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(Login("sample"));
        context = dynamic_cast<CalendarContext*>(app->SchoolData(kCalendarContext));
        ASSERT_NE(context, nullptr);
        school = app->SchoolDB();
    }
    // A card that card_writer writes through Tarsel from a school folder
    // holding main.QDE; answers its host folder.
    std::string WriteCard(std::string const& name, std::string const& extract)
    {
        std::string const host = HostFolder(name);
        std::string const folder = host + "/school";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/main.QDE") << extract;
        EXPECT_TRUE(WriteTarselCard(folder, host + "/card", host + "/writer.log", "--no-photos"))
            << "card_writer failed: see " << host << "/writer.log";
        return host + "/card";
    }
    void TearDown() override
    {
        roster.EmptySections();
        records.clear();
        ViewerTest::TearDown();
        SetSchoolListMaker(nullptr);
    }

    // A record of the table, kept by the test; its calendar is shown.
    template <class Rec>
    Rec* Read(XDBTable* table, uint32_t number)
    {
        PaneTableOpen open(table);
        auto* record = dynamic_cast<Rec*>(table->Get(number));
        EXPECT_NE(record, nullptr) << number;
        records.emplace_back(record);
        if (auto const* person = dynamic_cast<QVDBMainPerson const*>(record))
            ShowCalendar(int32_t(person->GetCalendarIdx()));
        return record;
    }
    // The number of the person whose IDNumber is id, or -1.
    static int32_t NumberOfId(XDBTable* table, char const* id)
    {
        PaneTableOpen open(table);
        for (uint32_t n = 0; n < table->Count(); ++n) {
            std::unique_ptr<XDBRecord> record(table->Get(n));
            auto const* person = dynamic_cast<QVDBMainPerson const*>(record.get());
            if (person != nullptr && std::string(person->GetIDNumber()) == id)
                return int32_t(n);
        }
        return -1;
    }
    void ShowCalendar(int32_t calendar)
    {
        context->Select(calendar);
        context->Update(nullptr);
    }
    static uint32_t Day(int32_t year, int32_t month, int32_t day) { return XDate().FromYMD(year, month, day).Raw(); }
    static std::string LongDate(uint32_t date) { return XUIDateTimeText(date, 0xFFFFFFFF).Get(); }

    // Every shown row, all columns.
    static Table Rows(XUIDataSource& pane, int32_t first = 0)
    {
        pane.Update(nullptr);
        Table rows;
        XString text;
        for (int32_t row = 0; row < pane.RowCount(); ++row) {
            Cells cells;
            for (int32_t column = first; column < pane.ColumnCount(); ++column)
                cells.push_back(pane.GetCellText(row, column, text).Get());
            rows.push_back(cells);
        }
        return rows;
    }
    static Cells Titles(XUIDataSource& pane)
    {
        Cells titles;
        for (int32_t n = 0; n < pane.ColumnCount(); ++n) {
            XUIColumnField const* field = pane.Column(n)->Fields().Field(0);
            titles.push_back(field != nullptr ? field->Name().Get() : "");
        }
        return titles;
    }
    static std::vector<int32_t> Kinds(XUIDataSource& pane)
    {
        std::vector<int32_t> kinds;
        for (int32_t n = 0; n < pane.ColumnCount(); ++n)
            kinds.push_back(pane.Column(n)->Kind());
        return kinds;
    }
    static std::string Message(XUIDataSource& pane) { return pane.Message().Get(); }

    CalendarContext* context = nullptr;
    QVDBSchoolDatabase* school = nullptr;
    RosterCache roster;
    std::vector<std::unique_ptr<XDBRecord>> records;
};
