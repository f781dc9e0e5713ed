#pragma once
// Test support of the record panes: the viewer logged in to the sample card
// (fresh preferences: long names "L, F", short "L, F1"), chapter views that
// give the panes their nouns, records read by number, and a pane's rows as
// texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chapterview.h"
#include "ownedrecordpane.h"
#include "qvdbcontact.h"
#include "qvdbfee.h"
#include "qvdbhistory.h"
#include "qvdbnote.h"
#include "qvdbperson.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "viewertestsupport.h"
#include "xdbcustomfield.h"
#include "xuicolumn.h"

// A pane whose rows a test adds from records made in memory (after its
// load, which binds nothing, has run).
template <class Pane>
class RowsPane : public Pane {
public:
    using Pane::Pane;
    void Add(XDBRecord* record, XDBRecord* companion = nullptr)
    {
        if (this->NeedsLoad())
            this->Update(nullptr);
        this->AddRow(record, companion);
        this->SetNeedsSort();
    }
    void SortBy(char const* field, bool descending = false)
    {
        this->Sorting().SetField(field);
        this->Sorting().SetDescending(descending);
        this->Update(nullptr);
    }
};

class PaneCardTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        WCEDevice::InsertCard("Storage Card", CardRoot(), true);
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(Login("sample"));
        school = app->SchoolDB();
        ASSERT_NE(school, nullptr);
    }
    void TearDown() override
    {
        records.clear();
        ViewerTest::TearDown();
    }

    // The card the test logs in to.
    virtual std::string CardRoot() const { return SampleCard(); }

    // The record of that number, kept until the test ends.
    XDBRecord* Record(XDBTable* table, uint32_t n)
    {
        PaneTableReader reader(table);
        records.emplace_back(PaneGetRecord(table, n));
        return records.back().get();
    }
    XDBRecord* Student(uint32_t n) { return Record(school->m_STUD, n); }
    // The first record of the table that match(record) accepts, kept until
    // the test ends; null for none (a scan of the table; tests only).
    template <typename Match>
    XDBRecord* FindRecord(XDBTable* table, Match match)
    {
        PaneTableReader reader(table);
        for (uint32_t n = 0; n < table->Count(); ++n) {
            std::unique_ptr<XDBRecord> record(table->Get(n));
            if (record && match(*record)) {
                records.push_back(std::move(record));
                return records.back().get();
            }
        }
        return nullptr;
    }
    // The student of that SIS key.
    XDBRecord* StudentByKey(char const* key)
    {
        return FindRecord(school->m_STUD, [key](XDBRecord& record) {
            return std::string(static_cast<QVDBPerson&>(record).GetAdminKey()) == key;
        });
    }

    // Every column's text of the row, in column order.
    static std::vector<std::string> Row(XUIDataSource& pane, int32_t row)
    {
        std::vector<std::string> texts;
        XString text;
        for (int32_t column = 0; column < pane.ColumnCount(); ++column)
            texts.push_back(pane.GetCellText(row, column, text).Get());
        return texts;
    }
    // One column's text of every row.
    static std::vector<std::string> ColumnTexts(XUIDataSource& pane, int32_t column)
    {
        std::vector<std::string> texts;
        XString text;
        for (int32_t row = 0; row < pane.RowCount(); ++row)
            texts.push_back(pane.GetCellText(row, column, text).Get());
        return texts;
    }
    static std::vector<std::string> Titles(XUIDataSource& pane)
    {
        std::vector<std::string> titles;
        for (int32_t column = 0; column < pane.ColumnCount(); ++column) {
            XUIColumnField const* field = pane.Column(column)->CurrentField();
            titles.push_back(field != nullptr ? field->Name().Get() : "<none>");
        }
        return titles;
    }
    // The image of one cell, null for none.
    static XUIImage* Image(XUIDataSource& pane, int32_t row, int32_t column)
    {
        XUICell cell;
        cell.Reset();
        pane.BeginRows(1, &column, &cell);
        pane.GetRow(row, 1, &column, &cell);
        XUIImage* image = cell.image;
        pane.EndRows(1, &column, &cell);
        return image;
    }
    // Binds the record, sorts by the field and updates.
    template <class Pane>
    static void Show(Pane& pane, XDBRecord const* record, char const* field = "", bool descending = false)
    {
        pane.Bind(record);
        pane.Sorting().SetField(field);
        pane.Sorting().SetDescending(descending);
        pane.Update(nullptr);
    }
    static std::string Detail(OwnedRecordPane const& pane, int32_t row, int32_t kind)
    {
        XString text;
        return pane.DetailText(row, kind, text).Get();
    }

    QVDBSchoolDatabase* school = nullptr;
    std::vector<std::unique_ptr<XDBRecord>> records;
    ChapterView students{nullptr, ChapterView::kHomeDialogId, 1001, "Students", "Search", "student"};
    ChapterView staff{nullptr, ChapterView::kHomeDialogId, 1001, "Staff", "Search", "staff member"};
};
