/*
 * These tests fill detail panes with known fields and read back the columns, cells, links and
 * progress that come out. A small pane class replays rows given by the test through AddField, so
 * what is checked is the base class and not the field choice of a real page. The usual path is to
 * bind a record, let Update run the load that calls BuildFields, and then read the pane. The last
 * test instead starts the application from a sample card and resolves a real student's counselor
 * through the open school's lists.
 */
#include "detailpane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iprogress.h"
#include "xdbrecord.h"
#include "xuicolumn.h"
#include "xuiimage.h"

namespace {

// A pane whose fields are given by the test; counts its builds.
class TablePane : public DetailPane {
public:
    // The arguments of one AddField call, in AddField's order after the counter.
    struct Row {
        char const* label;
        uint32_t flags;
        char const* value;
        uint32_t link;
        LinkKind kind;
    };

    // Every source is null here, which is enough because the rows carry finished text and no name
    // has to be looked up.
    TablePane() : DetailPane("ID", DetailSources()) {}
    void Bind(XDBRecord* record) override { BindRecord(record, false); }

    std::vector<Row> rows;
    // What AddField returned for each row, in row order, with -1 for a row that made no field.
    std::vector<int32_t> positions;
    int32_t builds = 0;

protected:
    void BuildFields(int32_t& counter) override
    {
        ++builds;
        // Without this a second load would append its positions to those of the first.
        positions.clear();
        for (Row const& row : rows)
            positions.push_back(AddField(counter, row.label, row.flags, row.value, row.link, row.kind));
    }
};

std::string CellText(XUIDataSource& source, int32_t column)
{
    // GetCellText may answer from this buffer, so the result is copied into a std::string before
    // the buffer goes out of scope.
    XString text;
    return source.GetCellText(0, column, text).Get();
}

}  // namespace

TEST(DetailPaneTest, FieldsBecomeColumnsWithLabelFlagsLinkKindAndRunningNumber)
{
    XDBRecord record(nullptr);
    TablePane pane;
    // The empty row has a link on purpose: a link does not save a field without a value. The
    // Teacher row links to record 0, which is a real record number, since only kNoRecord means
    // none.
    pane.rows = {{"Name", DetailPane::kFieldFlags, "English 6 01", XDBTable::kNoRecord, kLinkNone},
                 {"Empty", DetailPane::kFieldFlags, "", 7, kLinkStaff},
                 {"Teacher", DetailPane::kFieldFlags, "Grisham, K", 0, kLinkStaff},
                 {"", DetailPane::kNoteFlags, "Lives with this contact.", XDBTable::kNoRecord, kLinkNone}};
    pane.Bind(&record);
    pane.Update(nullptr);

    // The skipped row takes no position, so Teacher moves up to 1 and the note to 2.
    EXPECT_EQ(pane.positions, (std::vector<int32_t>{0, -1, 1, 2}));
    ASSERT_EQ(pane.ColumnCount(), 3);
    ASSERT_EQ(pane.FieldCount(), 3);
    EXPECT_EQ(pane.RowCount(), 1);
    struct Expected {
        char const* title;
        uint32_t flags;
        uint32_t style;
        char const* text;
    } const expected[] = {{"Name", 0x1000000, 0, "English 6 01"},
                          {"Teacher", 0x1000000, kLinkStaff, "Grisham, K"},
                          {"", 0, 0, "Lives with this contact."}};
    for (int32_t i = 0; i < 3; ++i) {
        XUIColumn* column = pane.Column(i);
        SCOPED_TRACE(i);
        EXPECT_STREQ(column->CurrentField()->Name().Get(), expected[i].title);
        EXPECT_EQ(column->Flags(), expected[i].flags);
        EXPECT_EQ(column->Style(), expected[i].style);
        // The counter stands still for the skipped row, so the kinds run 0, 1, 2 without a gap and
        // equal the column positions.
        EXPECT_EQ(column->Kind(), i);
        EXPECT_EQ(CellText(pane, i), expected[i].text);
    }
    EXPECT_EQ(pane.FieldAt(1)->linkKind, kLinkStaff);
    EXPECT_EQ(pane.FieldAt(1)->linkIndex, 0u);
    // Positions 3 (one past the last field) and -1 both give null instead of reading outside the
    // list.
    EXPECT_EQ(pane.FieldAt(3), nullptr);
    EXPECT_EQ(pane.FieldAt(-1), nullptr);
}

TEST(DetailPaneTest, LinkedCellsTakeTheLinkStyleAndColoursOthersTheDefaults)
{
    XDBRecord record(nullptr);
    TablePane pane;
    pane.rows = {{"Email", DetailPane::kFieldFlags, "k@example", 3, kLinkEmail},
                 {"Phone", DetailPane::kFieldFlags, "(555) 166-4816", XDBTable::kNoRecord, kLinkNone}};
    pane.Bind(&record);
    pane.Update(nullptr);

    XUICellArray cells(3);
    // Only the third index is replaced; the checks below rely on the first two naming columns 0
    // and 1.
    int32_t* columns = cells.Indexes();
    columns[2] = 5;  // no such column: a reset cell
    // BeginRows and EndRows enclose the read with the same count, indexes and cells, and the cell
    // texts are checked before EndRows.
    pane.BeginRows(3, columns, cells.Cells());
    pane.GetRow(0, 3, columns, cells.Cells());
    XUICell const* cell = cells.Cells();
    EXPECT_STREQ(cell[0].text, "k@example");
    EXPECT_EQ(cell[0].style, 0x20000000u);
    // The colours are compared by address: a cell points at the shared colour set and holds no
    // copy.
    EXPECT_EQ(cell[0].colors, &XUIColors::Link);
    EXPECT_STREQ(cell[1].text, "(555) 166-4816");
    EXPECT_EQ(cell[1].style, 0u);
    EXPECT_EQ(cell[1].colors, &XUIColors::Default);
    EXPECT_EQ(cell[2].text, nullptr);
    pane.EndRows(3, columns, cells.Cells());
}

TEST(DetailPaneTest, BindingUnboundAndResetLeaveNoFieldAndRebuildOnlyWhenLoaded)
{
    TablePane pane;
    pane.rows = {{"Name", DetailPane::kFieldFlags, "A", XDBTable::kNoRecord, kLinkNone}};
    pane.Update(nullptr);
    EXPECT_EQ(pane.builds, 0);  // unbound: nothing built
    EXPECT_EQ(pane.FieldCount(), 0);

    XDBRecord record(nullptr);
    // The unbound pane has already been updated once, so the load that is due below comes from
    // Bind.
    pane.Bind(&record);
    EXPECT_EQ(pane.builds, 0);  // binding builds nothing
    EXPECT_TRUE(pane.NeedsLoad());
    pane.Update(nullptr);
    // The second Update finds no load marked, which is why the count stays at 1.
    pane.Update(nullptr);
    EXPECT_EQ(pane.builds, 1);
    EXPECT_EQ(pane.FieldCount(), 1);

    // Reset drops the fields but keeps the bound record, so the next Update builds them again
    // without another Bind.
    pane.Reset();
    EXPECT_EQ(pane.FieldCount(), 0);
    EXPECT_EQ(pane.ColumnCount(), 0);
    pane.Update(nullptr);
    EXPECT_EQ(pane.builds, 2);
    EXPECT_EQ(pane.ColumnCount(), 1);  // a reload starts its numbering and columns afresh
    EXPECT_EQ(pane.Column(0)->Kind(), 0);
}

TEST(DetailPaneTest, ALoadOfABoundPaneIsOneStepOfProgress)
{
    // The overrides do nothing because the test reads only the position that IProgress itself
    // keeps.
    class StepProgress : public IProgress {
    public:
        StepProgress() : IProgress(nullptr) {}
        void DoText(char const*) override {}
        void DoPosition(uint32_t) override {}
        void DoSize(uint32_t) override {}
    };
    TablePane pane;
    pane.rows = {{"Name", DetailPane::kFieldFlags, "A", XDBTable::kNoRecord, kLinkNone},
                 {"Room", DetailPane::kFieldFlags, "B", XDBTable::kNoRecord, kLinkNone}};
    StepProgress unbound;
    pane.Load(&unbound);
    EXPECT_EQ(unbound.CurrentPosition(), 0u);

    XDBRecord record(nullptr);
    pane.Bind(&record);
    StepProgress bound;
    pane.Load(&bound);
    // Two rows still give one step: progress counts the load, not its fields.
    EXPECT_EQ(bound.CurrentPosition(), 1u);
}

TEST(DetailPaneTest, LinkIndexOfIsTheFieldsLinkAndNoneOutsideTheFields)
{
    XDBRecord record(nullptr);
    TablePane pane;
    pane.rows = {{"Counselor", DetailPane::kFieldFlags, "Galloway, I", 23, kLinkStaff}};
    pane.Bind(&record);
    pane.Update(nullptr);
    EXPECT_EQ(pane.LinkIndexOf(0, 0, kLinkStaff), 23u);
    EXPECT_EQ(pane.LinkIndexOf(0, 1, kLinkStaff), 0xFFFFFFFFu);
    EXPECT_EQ(pane.LinkIndexOf(0, -1, kLinkStaff), 0xFFFFFFFFu);
}

TEST(DetailPaneTest, DateTimeFieldNeedsADateOrATime)
{
    // none starts at 0, so the -1 expected below must come from the call, and the column count of
    // 1 shows that the second call did add a field.
    class DatePane : public DetailPane {
    public:
        DatePane() : DetailPane("ID", DetailSources()) {}
        void Bind(XDBRecord* record) override { BindRecord(record, false); }
        int32_t none = 0, dateOnly = 0;

    protected:
        void BuildFields(int32_t& counter) override
        {
            none = AddDateTimeField(counter, "When", kFieldFlags, 0xFFFFFFFF, 0xFFFFFFFF);
            // Date 0 is a present date; only 0xFFFFFFFF stands for an absent one.
            dateOnly = AddDateTimeField(counter, "When", kFieldFlags, 0, 0xFFFFFFFF);
        }
    };
    XDBRecord record(nullptr);
    DatePane pane;
    pane.Bind(&record);
    pane.Update(nullptr);
    EXPECT_EQ(pane.none, -1);
    EXPECT_EQ(pane.dateOnly, 0);
    EXPECT_EQ(pane.ColumnCount(), 1);
    EXPECT_FALSE(CellText(pane, 0).empty());
}

// ---- The application's sources --------------------------------------------------

#include "classlist.h"
#include "loginstate.h"
#include "personschoolpane.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "recordlist.h"
#include "schoollists.h"
#include "viewertestsupport.h"

namespace {

class DetailSourcesAppTest : public ViewerTest {
protected:
    void TearDown() override
    {
        // The base fixture is torn down while the list maker is still set; clearing it afterwards
        // keeps it from reaching later tests.
        ViewerTest::TearDown();
        SetSchoolListMaker(nullptr);
    }
};

TEST_F(DetailSourcesAppTest, PanesResolveNamesThroughTheOpenSchoolsListsAndTheUsersShortFormat)
{
    // The maker is set before the application starts, so it is in place when the school is opened
    // at login.
    SetSchoolListMaker(MakeSchoolList);
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
    DetailSources const sources = DetailSources::OfApp(*app);
    EXPECT_EQ(sources.students, app->SchoolData(kStudentList));
    EXPECT_EQ(static_cast<XUIDataSource*>(sources.classes), app->SchoolData(kClassList));
    EXPECT_EQ(sources.outcomes, app->SchoolData(kOutcomeList));
    EXPECT_EQ(sources.shortNames, &app->Suite().ShortFormatter());

    QVDBSchoolDatabase* school = app->SchoolDB();
    XDBTableSafeOpenInfo info{};
    school->m_STUD->SafeOpenRead(info);
    // The table is open only around this read. The record belongs to the test and is declared
    // before the pane, so it outlives the pane that shows it.
    std::unique_ptr<XDBRecord> student(school->m_STUD->Get(0));
    school->m_STUD->SafeClose(info);
    PersonSchoolPane pane(school, true, sources);
    pane.Bind(student.get());
    pane.Update(nullptr);
    XString text;
    // Without this flag a pane lacking the Counselor column would pass, because the loop would
    // check nothing.
    bool found = false;
    for (int32_t i = 0; i < pane.ColumnCount(); ++i)
        if (pane.Column(i)->CurrentField()->Name() == "Counselor") {
            found = true;
            EXPECT_STREQ(pane.GetCellText(0, i, text).Get(), "Galloway, I");
            EXPECT_EQ(pane.FieldAt(i)->linkIndex, 23u);
        }
    EXPECT_TRUE(found);
}

}  // namespace
