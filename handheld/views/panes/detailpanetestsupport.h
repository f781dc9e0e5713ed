#pragma once
// Test support for the detail panes over the sample card: plain record
// lists over the person, class, incident and outcome tables as the panes'
// lists, the short ("L, F1") and long ("L, F") name formats, the device
// date 2 September 2025, and the shown fields as label, text and link.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlist.h"
#include "detailpane.h"
#include "qvdbaddress.h"
#include "qvdbclass.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcontact.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "recordlist.h"
#include "samplecardschooltest.h"
#include "xdbblob.h"
#include "xdbcustomfield.h"
#include "xpersonnameparser.h"
#include "xuicolumn.h"
#include "xuitext.h"

// One shown field.
struct ShownField {
    std::string label;
    std::string text;
    int32_t kind;       // the column's kind
    uint32_t flags;     // the column's flags
    uint32_t linkKind;  // the column's style word
    uint32_t linkIndex;

    bool operator==(ShownField const& other) const
    {
        return label == other.label && text == other.text && linkKind == other.linkKind &&
               linkIndex == other.linkIndex;
    }
};

inline std::ostream& operator<<(std::ostream& out, ShownField const& field)
{
    return out << "{\"" << field.label << "\", \"" << field.text << "\", kind " << field.kind << ", link "
               << field.linkKind << " -> " << field.linkIndex << "}";
}

// Every field of a loaded pane, in display order, through one run of rows.
inline std::vector<ShownField> ShownFields(DetailPane& pane)
{
    std::vector<ShownField> fields;
    int32_t const n = pane.ColumnCount();
    if (n == 0)
        return fields;
    XUICellArray cells(n);
    for (int32_t i = 0; i < n; ++i)
        cells.Indexes()[i] = i;
    pane.BeginRows(n, cells.Indexes(), cells.Cells());
    pane.GetRow(0, n, cells.Indexes(), cells.Cells());
    for (int32_t i = 0; i < n; ++i) {
        XUIColumn const* column = pane.Column(i);
        XUIColumnField const* title = column->Fields().Field(0);
        DetailField const* field = pane.FieldAt(i);
        fields.push_back({title != nullptr ? title->Name().Get() : "", XUISafeStr(cells.Cells()[i].text),
                          column->Kind(), column->Flags(), column->Style(), field->linkIndex});
    }
    pane.EndRows(n, cells.Indexes(), cells.Cells());
    return fields;
}

// The shown field labelled label, or a field with the label "<none>".
inline ShownField FieldLabelled(std::vector<ShownField> const& fields, std::string const& label)
{
    for (ShownField const& field : fields)
        if (field.label == label)
            return field;
    return {"<none>", "", -1, 0, 0, 0};
}

inline ShownField Field(char const* label, char const* text, uint32_t linkKind = kLinkNone,
                        uint32_t linkIndex = 0xFFFFFFFF)
{
    return {label, text, 0, 0, linkKind, linkIndex};
}

class DetailPaneCardTest : public SampleCardSchoolTest {
protected:
    void SetUp() override
    {
        SampleCardSchoolTest::SetUp();
        // The fake clock starts on 1 January 2024: on to 2 September 2025.
        for (int day = 0; day < 609; day += 30)
            WCEDevice::AdvanceTime(DWORD(std::min(30, 609 - day)) * 86400000u);
        students = std::make_unique<RecordList>(school->m_STUD, "Students", "student", 0);
        staff = std::make_unique<RecordList>(school->m_STAF, "Staff", "staff member", 0);
        classes = std::make_unique<ClassList>(MasterListContext{school.get(), &longNames, &shortNames, nullptr});
        incidents = std::make_unique<RecordList>(school->m_CDIN, "Incidents", "incident", 0);
        outcomes = std::make_unique<RecordList>(school->m_CDOU, "Outcomes", "outcome", 0);
        sources.students = students.get();
        sources.staff = staff.get();
        sources.classes = classes.get();
        sources.incidents = incidents.get();
        sources.outcomes = outcomes.get();
        sources.shortNames = &shortNames;
        sources.longNames = &longNames;
    }

    void TearDown() override
    {
        records.clear();
        outcomes.reset();
        incidents.reset();
        classes.reset();
        staff.reset();
        students.reset();
        SampleCardSchoolTest::TearDown();
    }

    // Record n of table, kept until the test ends.
    XDBRecord* Record(XDBTable* table, uint32_t n)
    {
        XDBTableSafeOpenInfo info{};
        table->SafeOpenRead(info);
        records.emplace_back(table->Get(n));
        table->SafeClose(info);
        return records.back().get();
    }

    // Binds the pane to record n of table and loads it.
    std::vector<ShownField> Show(DetailPane& pane, XDBTable* table, uint32_t n)
    {
        pane.Bind(Record(table, n));
        pane.Update(nullptr);
        return ShownFields(pane);
    }

    std::unique_ptr<RecordList> students, staff, incidents, outcomes;
    std::unique_ptr<ClassList> classes;
    XPersonNameParser shortNames{"L, F1"};
    XPersonNameParser longNames{"L, F"};
    DetailSources sources;
    std::vector<std::unique_ptr<XDBRecord>> records;
};
