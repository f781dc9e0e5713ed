// The list model: lazy loading and sorting within one progress phase, the
// sort order, columns and their fields, runs of cell fetches, and
// the windows bound to a source.

#include <string>
#include <utility>
#include <vector>

#include "iprogress.h"
#include "xdate.h"
#include "xuicolumn.h"
#include "xuidatasource.h"
#include "xuitestsupport.h"

namespace {

// A progress object that records what it is told.
class RecordingProgress : public IProgress {
public:
    RecordingProgress() : IProgress(nullptr) {}
    std::vector<std::string> events;

protected:
    // The title is quoted so that the empty one Update passes shows up as start "" in the list.
    void DoStart() override { events.push_back(std::string("start \"") + Title() + "\""); }
    void DoFinish(bool ok) override { events.push_back(ok ? "finish ok" : "finish failed"); }
    void DoText(char const* text) override { events.push_back(std::string("text ") + text); }
    // Positions and sizes are left out because the tests compare whole event lists, which should
    // hold phases and texts alone.
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

// A table of texts that counts its runs. A cell's text lives in a buffer
// that the next fetch and the end of the run overwrite, as a source that
// caches row data may do.
class Table : public XUIDataSource {
public:
    // The given rows go to m_source, not m_rows, so the table reports no rows until its first
    // load.
    explicit Table(char const* name, std::vector<std::vector<std::string>> rows = {})
        : XUIDataSource(name), m_source(std::move(rows))
    {
    }

    void Load(IProgress* progress) override
    {
        // Read before the base call, which clears the flag; afterwards a real load could not be
        // told from one that had nothing to do.
        bool const needed = NeedsLoad();
        XUIDataSource::Load(progress);
        // The copy has to follow the base Load, because that calls the virtual Reset, which
        // empties m_rows.
        if (needed)
            m_rows = m_source;
    }
    void Reset() override
    {
        XUIDataSource::Reset();
        m_rows.clear();
    }
    int32_t RowCount() override { return int32_t(m_rows.size()); }
    void BeginRows(int32_t, int32_t const*, XUICell*) override
    {
        ++begins;
        // Catches a run started inside another one, just as GetRow catches a fetch outside a run.
        EXPECT_FALSE(inRun);
        inRun = true;
    }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override
    {
        // The base resets the cells first, so a cell that gets no text below ends up with null and
        // not with the text of the previous row.
        XUIDataSource::GetRow(row, n, columns, cells);
        EXPECT_TRUE(inRun);
        ++rowsFetched;
        m_buffers.assign(size_t(n), std::string());
        for (int32_t k = 0; k < n; ++k) {
            std::vector<std::string> const& cellsOfRow = m_rows.at(size_t(row));
            size_t const column = size_t(columns[k]);
            // "<null>" stands for a cell without text, as does a column beyond the end of a short
            // row. An empty string stays a real, empty text, so tests can tell the two apart.
            if (column < cellsOfRow.size() && cellsOfRow[column] != "<null>") {
                m_buffers[size_t(k)] = cellsOfRow[column];
                cells[k].text = m_buffers[size_t(k)].c_str();
            }
        }
    }
    void EndRows(int32_t, int32_t const*, XUICell*) override
    {
        ++ends;
        inRun = false;
        // Overwritten at the same length, so a pointer kept past the run reads "###" where "Bob"
        // was. A caller that copies too late then fails visibly.
        for (std::string& b : m_buffers)
            b.assign(b.size(), '#');
    }

    int begins = 0;
    int ends = 0;
    int rowsFetched = 0;
    bool inRun = false;

private:
    std::vector<std::vector<std::string>> m_source;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::string> m_buffers;
};

// A window that measures 7 pixels a character plus 5 (so an empty text
// would count), "W" 11 pixels.
class Measurer : public XUIWindow {
public:
    explicit Measurer(XUIWindow* parent) : XUIWindow(parent, 0, kNoFocus) {}
    int32_t TextWidth(char const* text, int32_t n) override
    {
        // A negative n means the whole null-terminated text; otherwise exactly n characters are
        // taken.
        std::string const s = n < 0 ? std::string(text) : std::string(text, size_t(n));
        measured.push_back(s);
        // The general rule would give "W" 1 * 7 + 5 = 12, so the answer 11 shows whether a width
        // came from the fixed-width calculation.
        return s == "W" ? 11 : int32_t(s.size()) * 7 + 5;
    }
    std::vector<std::string> measured;
};

using XUIDataSources = XUITest;

}  // namespace

TEST_F(XUIDataSources, UpdateLoadsAndSortsWithinOnePhase)
{
    Table students("Students", {{"a"}});
    RecordingProgress progress;
    students.Update(&progress);
    std::vector<std::string> const first{"start \"\"", "text Loading Students.", "text Sorting Students.",
                                         "finish ok"};
    EXPECT_EQ(progress.events, first);
    // The counter starts at 1, so the first load makes it 2.
    EXPECT_EQ(students.LoadCount(), 2u);
    EXPECT_EQ(students.RowCount(), 1);
    EXPECT_FALSE(progress.Started());

    // Nothing needed: nothing happens.
    students.Update(&progress);
    // Called directly, Load is stopped by its own check of the flag and not by the one in Update.
    students.Load(&progress);
    EXPECT_EQ(progress.events, first);
    EXPECT_EQ(students.LoadCount(), 2u);

    // Inside a running phase no phase is started or finished.
    progress.events.clear();
    progress.Start("outer");
    students.Reset();
    // Set between Reset and Update, so the message is there when the load has to empty it.
    students.SetMessage("No students.");
    EXPECT_EQ(students.RowCount(), 0);
    students.Update(&progress);
    EXPECT_EQ(progress.events,
              (std::vector<std::string>{"start \"outer\"", "text Loading Students.", "text Sorting Students."}));
    EXPECT_TRUE(progress.Started());
    EXPECT_EQ(students.LoadCount(), 3u);
    EXPECT_STREQ(students.Message().Get(), "");  // a load empties the message
    EXPECT_EQ(students.RowCount(), 1);

    // Without a name no text is set; without a progress object no phase.
    Table unnamed("");
    RecordingProgress quiet;
    unnamed.Update(&quiet);
    // An empty name suppresses the two texts but not the phase, which depends only on the flags
    // and the progress object.
    EXPECT_EQ(quiet.events, (std::vector<std::string>{"start \"\"", "finish ok"}));
    Table alone("Alone");
    alone.Update(nullptr);
    EXPECT_FALSE(alone.NeedsLoad());
    EXPECT_FALSE(alone.NeedsSort());

    // A long name is cut to 255 characters.
    Table wide(std::string(300, 'n').c_str());
    RecordingProgress cut;
    wide.Update(&cut);
    ASSERT_EQ(cut.events.size(), 4u);
    // "Loading " takes 8 of the 255 characters, which leaves 247 for the name; the closing full
    // stop is cut off as well.
    EXPECT_EQ(cut.events[1], "text Loading " + std::string(255 - 8, 'n'));
}

TEST_F(XUIDataSources, BoundWindowsSeeEachReloadOnce)
{
    Table students("Students", {{"a"}});
    XUIWindow* grid = new XUIWindow(top, 1001, 0);
    grid->SetDataSource(&students);
    EXPECT_TRUE(students.Windows().Contains(static_cast<XUIObject*>(grid)));
    students.Update(nullptr);
    EXPECT_TRUE(students.Reloaded(grid->SeenLoadCount()));
    // The call before stored the current counter in the window's copy, so the same load is not
    // reported twice.
    EXPECT_FALSE(students.Reloaded(grid->SeenLoadCount()));
    students.Reset();
    students.Update(nullptr);
    EXPECT_EQ(students.LoadCount(), 3u);
    EXPECT_TRUE(students.Reloaded(grid->SeenLoadCount()));
    EXPECT_FALSE(students.Reloaded(grid->SeenLoadCount()));
    // Binding again changes nothing; another source starts unseen.
    grid->SetDataSource(&students);
    EXPECT_FALSE(students.Reloaded(grid->SeenLoadCount()));
    Table staff("Staff");
    grid->SetDataSource(&staff);
    EXPECT_FALSE(students.Windows().Contains(static_cast<XUIObject*>(grid)));
    // This source was never loaded and its counter is still 1, yet it counts as new. Binding must
    // therefore leave the window with a copy that differs from 1.
    EXPECT_TRUE(staff.Reloaded(grid->SeenLoadCount()));
}

TEST_F(XUIDataSources, NoticesComeBeforeTheSourcesMessage)
{
    XUIWindow* grid = new XUIWindow(top, 1001, 0);
    EXPECT_STREQ(grid->NoticeText().Get(), "");
    Table grades("Grades");
    grid->SetDataSource(&grades);
    grades.SetMessage("No grade information is available for this student.");
    EXPECT_STREQ(grid->NoticeText().Get(), "No grade information is available for this student.");
    // The message stays set throughout, so each step shows which text wins: the secondary notice
    // over the message, and the pending notice over both.
    XUISecondaryNotice() = "Secondary";
    EXPECT_STREQ(grid->NoticeText().Get(), "Secondary");
    XUIPendingNotice() = "Pending";
    EXPECT_STREQ(grid->NoticeText().Get(), "Pending");
    grades.SetMessage(nullptr);
    // The notices are not part of this window or source, so they are emptied here to keep them out
    // of other tests.
    XUIPendingNotice() = "";
    XUISecondaryNotice() = "";
    EXPECT_STREQ(grid->NoticeText().Get(), "");
}

TEST_F(XUIDataSources, SourcesAndWindowsForgetEachOtherWhenOneDies)
{
    XUIWindow* first = new XUIWindow(top, 1001, 0);
    XUIWindow* second = new XUIWindow(top, 1002, 0);
    {
        // The inner block destroys the source while both windows are still alive, so its
        // destructor has to reach them.
        Table gone("Gone");
        first->SetDataSource(&gone);
        second->SetDataSource(&gone);
        gone.SetMessage("gone");
    }
    EXPECT_EQ(first->DataSource(), nullptr);
    EXPECT_EQ(second->DataSource(), nullptr);
    EXPECT_STREQ(first->NoticeText().Get(), "");

    Table kept("Kept");
    first->SetDataSource(&kept);
    second->SetDataSource(&kept);
    // This is the opposite direction: the dying window must take itself off the list, or the
    // source would later call into a deleted object.
    delete first;
    EXPECT_EQ(kept.Windows().Count(), 1u);
    EXPECT_TRUE(kept.Windows().Contains(static_cast<XUIObject*>(second)));
    second->SetDataSource(nullptr);
    EXPECT_EQ(kept.Windows().Count(), 0u);
}

TEST_F(XUIDataSources, SortOrderMarksItsSource)
{
    Table list("List");
    // Clears the marks set at construction; without this, NeedsSort would be true below whatever
    // Toggle did.
    list.Update(nullptr);
    SortSpec& sort = list.Sorting();
    EXPECT_STREQ(sort.Field().Get(), "");
    EXPECT_FALSE(sort.Descending());

    EXPECT_FALSE(sort.Toggle("Name"));  // another field keeps the direction
    EXPECT_STREQ(sort.Field().Get(), "Name");
    EXPECT_TRUE(list.NeedsSort());
    list.Update(nullptr);
    EXPECT_TRUE(sort.Toggle("Name"));  // the same field flips it
    EXPECT_TRUE(list.NeedsSort());
    list.Update(nullptr);
    // The direction is still descending from the second "Name", so a new field answers true. The
    // next toggle of "Grade" turns it to ascending.
    EXPECT_TRUE(sort.Toggle("Grade"));
    EXPECT_STREQ(sort.Field().Get(), "Grade");
    list.Update(nullptr);
    EXPECT_FALSE(sort.Toggle("Grade"));
    list.Update(nullptr);

    // Setting what is already set marks nothing.
    sort.SetField("Grade");
    sort.SetDescending(false);
    EXPECT_FALSE(list.NeedsSort());

    // A copy has no source; assignment marks the target's source.
    SortSpec copy(sort);
    EXPECT_EQ(copy.Source(), nullptr);
    EXPECT_TRUE(copy == sort);
    copy.SetDescending(true);
    EXPECT_TRUE(copy != sort);
    // The fields are equal and only the direction differs, so the mark comes from SetDescending
    // alone. The source pointer is not taken over from the copy.
    sort = copy;
    EXPECT_TRUE(list.NeedsSort());
    EXPECT_TRUE(sort.Descending());
    EXPECT_EQ(sort.Source(), &list);
}

TEST_F(XUIDataSources, ColumnsTheirFieldsAndTheSortColumn)
{
    Table list("List");
    XUIColumn* name = new XUIColumn(&list, "Name", 0, 0);
    XUIColumn* photo = new XUIColumn(&list, XString("Photo"), 0, XUIColumn::kImage);
    XUIColumn* grade = new XUIColumn(&list, static_cast<char const*>(nullptr), 0, 0);
    XUIColumn* choice = new XUIColumn(&list, 6, XUIColumn::kAlignRight);
    // The fields are not kept in variables because the column lists them itself, in the order of
    // creation: "First" is field 0 and "Last" is field 1.
    new XUIColumnField(choice, "First");
    new XUIColumnField(choice, "Last");
    new XUIColumn(&list, "Id", 3, 0);
    // With a given width of 0, "Name" counts as 4 characters, the length of its title. The image
    // column and the one without a title stay at 0, and an explicit 6 is kept.
    EXPECT_EQ(name->WidthChars(), 4);
    EXPECT_EQ(photo->WidthChars(), 0);
    EXPECT_EQ(grade->WidthChars(), 0);
    EXPECT_EQ(choice->WidthChars(), 6);
    EXPECT_EQ(list.ColumnCount(), 5);
    for (int32_t i = 0; i < list.ColumnCount(); ++i)
        EXPECT_EQ(list.Column(i)->Index(), i);
    EXPECT_EQ(list.Column(5), nullptr);

    // Fields: selection by exact name; the field list is a source of names.
    EXPECT_STREQ(choice->CurrentField()->Name().Get(), "First");
    EXPECT_FALSE(choice->SelectField("last"));
    EXPECT_TRUE(choice->SelectField("Last"));
    // False here means that nothing changed, as "Last" is already selected; for "last" above it
    // meant that no such field exists.
    EXPECT_FALSE(choice->SelectField("Last"));
    EXPECT_EQ(choice->CurrentFieldIndex(), 1);
    EXPECT_EQ(choice->CurrentField()->Column(), choice);
    EXPECT_EQ(choice->Fields().RowCount(), 2);
    XString text;
    EXPECT_STREQ(choice->Fields().GetCellText(1, 0, text).Get(), "");  // no column object of its own
    // FindRow works where GetCellText gives "", because it fetches without asking for a column
    // object.
    EXPECT_EQ(choice->Fields().FindRow(0, "Last"), 1);
    XUICellArray cells(1);
    choice->Fields().GetRow(1, 1, cells.Indexes(), cells.Cells());
    EXPECT_STREQ(cells.Cells()[0].text, "Last");
    EXPECT_EQ(cells.Cells()[0].colors, &XUIColors::Default);

    // The sort field in a visible column's second field.
    list.Sorting().SetField("Last");
    list.ResolveSortColumn();
    EXPECT_EQ(list.SortColumn(), choice);
    EXPECT_EQ(list.SortColumnIndex(), 3);
    EXPECT_EQ(list.SortFieldIndex(), 1);
    // Only in a hidden column: the first visible column, field 0.
    list.ShowColumn(3, false);
    list.ShowColumn(0, false);
    EXPECT_EQ(list.VisibleColumnCount(), 3);
    // Hiding columns does not move the sort column, so it must be resolved again. Columns 1, 2 and
    // 4 are still visible, and "Last" is only in hidden column 3.
    list.ResolveSortColumn();
    EXPECT_EQ(list.SortColumn(), photo);
    EXPECT_EQ(list.SortColumnIndex(), 1);
    EXPECT_EQ(list.SortFieldIndex(), 0);

    // Deleting renumbers the rest and never leaves the sort column dangling.
    list.DeleteColumnRange(1, 3);
    // Photo and the untitled column go. Name, choice and "Id" remain as 0, 1 and 2, and since
    // photo was the sort column, none is left.
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(list.Column(1), choice);
    EXPECT_EQ(choice->Index(), 1);
    EXPECT_EQ(list.Column(2)->Index(), 2);
    EXPECT_EQ(list.SortColumn(), nullptr);
    list.ResolveSortColumn();
    // The sort field is still "Last", but its column is hidden, as is Name, so the choice falls on
    // "Id", the only visible column.
    EXPECT_STREQ(list.SortColumn()->CurrentField()->Name().Get(), "Id");
    // The start 5 lies past the three columns left, so the range is empty and nothing is deleted.
    list.DeleteColumnRange(5, -1);
    EXPECT_EQ(list.ColumnCount(), 3);
    list.DeleteColumns();
    EXPECT_EQ(list.ColumnCount(), 0);
    list.ResolveSortColumn();
    EXPECT_EQ(list.SortColumn(), nullptr);
    EXPECT_EQ(list.SortColumnIndex(), 0);

    Table five("Five");
    for (char const* title : {"a", "b", "c", "d", "e"})
        new XUIColumn(&five, title, 0, 0);
    five.DeleteColumnRange(2, -1);
    EXPECT_EQ(five.ColumnCount(), 2);
    // The end 99 is cut to the count of 2, so only column 1 goes.
    five.DeleteColumnRange(1, 99);
    EXPECT_EQ(five.ColumnCount(), 1);
}

TEST_F(XUIDataSources, ColumnWidthsComeFromOneRunOverTheRows)
{
    // The longest text stands under the image column and must not count. Column 1 has texts too,
    // but its fixed width has to win over them.
    Table list("List", {{"abc", "x", "12345", "wide text here", ""},
                        {"abcdef", "", "1", "w", ""},
                        {"<null>", "xx", "123", "", "<null>"}});
    // Needed before measuring, since the table has no rows until it is loaded.
    list.Update(nullptr);
    XUIColumn* measuredFirst = new XUIColumn(&list, 0, 0);
    new XUIColumn(&list, "Fix", 3, 0);
    XUIColumn* measuredMiddle = new XUIColumn(&list, 0, 0);
    XUIColumn* image = new XUIColumn(&list, "Picture", 0, XUIColumn::kImage);
    XUIColumn* onlyEmpty = new XUIColumn(&list, 0, 0);
    ASSERT_EQ(image->Index(), 3);
    Measurer* measurer = new Measurer(top);
    XUIColumn* columns[] = {list.Column(0), list.Column(1), list.Column(2), image, onlyEmpty};
    // Filled with -1 so that an entry the call failed to write would not pass for a width of 0.
    int32_t widths[5] = {-1, -1, -1, -1, -1};
    list.CalcColumnWidths(5, columns, widths, measurer);
    EXPECT_EQ(widths[0], 6 * 7 + 5);  // "abcdef"
    EXPECT_EQ(widths[1], 3 * 11);     // 3 characters of "W"
    EXPECT_EQ(widths[2], 5 * 7 + 5);  // "12345"
    EXPECT_EQ(widths[3], 0);          // an image column measures nothing
    EXPECT_EQ(widths[4], 0);          // empty cells are not measured
    EXPECT_EQ(list.begins, 1);
    EXPECT_EQ(list.ends, 1);
    // Three rows give three fetches although three columns are measured, because each fetch fills
    // the cells of all three.
    EXPECT_EQ(list.rowsFetched, 3);
    for (std::string const& s : measurer->measured)
        EXPECT_FALSE(s.empty());
    EXPECT_EQ(measuredFirst->Index(), 0);
    EXPECT_EQ(measuredMiddle->Index(), 2);

    // Only fixed widths: no run at all.
    list.begins = 0;
    XUIColumn* fixed[] = {list.Column(1)};
    list.CalcColumnWidths(1, fixed, widths, measurer);
    EXPECT_EQ(widths[0], 33);
    EXPECT_EQ(list.begins, 0);
}

TEST_F(XUIDataSources, CellTextsAndFindingRows)
{
    Table list("List", {{"Ann", "1"}, {"ann", "2"}, {"Bob", "3"}, {"Ann", "4"}, {"<null>", "5"}});
    list.Update(nullptr);
    new XUIColumn(&list, "Name", 0, 0);
    new XUIColumn(&list, "Nr", 0, 0);

    XString text("old");
    EXPECT_STREQ(list.GetCellText(2, 0, text).Get(), "Bob");  // copied before the run ends
    EXPECT_STREQ(list.GetCellText(4, 0, text).Get(), "");
    // Two lookups make two runs, each with one fetch. The two lookups outside the columns further
    // down leave this number unchanged.
    EXPECT_EQ(list.begins, 2);
    EXPECT_EQ(list.ends, 2);
    text = "old";
    EXPECT_STREQ(list.GetCellText(0, 2, text).Get(), "");  // outside the source
    EXPECT_STREQ(list.GetCellText(0, -1, text).Get(), "");
    EXPECT_EQ(list.begins, 2);

    list.rowsFetched = 0;
    EXPECT_EQ(list.FindRow(0, "ann"), 1);  // case-sensitive
    EXPECT_EQ(list.FindRow(0, "Ann"), 0);  // the first of equal rows
    EXPECT_EQ(list.FindRow(1, "4"), 3);
    EXPECT_EQ(list.FindRow(0, "Zed"), -1);
    // An empty text matches row 4, whose cell has no text at all.
    EXPECT_EQ(list.FindRow(0, ""), 4);
    // The 2 runs from GetCellText plus one for each of the five searches. The equal number of ends
    // shows that a search that stops early still closes its run.
    EXPECT_EQ(list.begins, 7);
    EXPECT_EQ(list.ends, 7);
    // A hit costs its row number plus one and a miss all five rows: "ann" 2, "Ann" 1, "4" 4, "Zed"
    // 5 and the empty text in the last row 5.
    EXPECT_EQ(list.rowsFetched, 2 + 1 + 4 + 5 + 5);
}

TEST_F(XUIDataSources, CellArraysAndTheDateColumnSample)
{
    XUICellArray cells(3);
    EXPECT_EQ(cells.Count(), 3);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(cells.Indexes()[k], k);
        EXPECT_EQ(cells.Cells()[k].text, nullptr);
        EXPECT_EQ(cells.Cells()[k].style, 0u);
        EXPECT_EQ(cells.Cells()[k].colors, &XUIColors::Default);
        EXPECT_EQ(cells.Cells()[k].image, nullptr);
    }
    // The base source resets the cells it is asked for.
    Table base("Base");
    cells.Cells()[1].text = "stale";
    cells.Cells()[1].style = 0x20000000;
    // The qualified name bypasses Table's own GetRow, which would report a fetch outside a run and
    // fail on the missing row.
    base.XUIDataSource::GetRow(0, 3, cells.Indexes(), cells.Cells());
    EXPECT_EQ(cells.Cells()[1].text, nullptr);
    EXPECT_EQ(cells.Cells()[1].style, 0u);
    XUIDataSource plain("Plain");
    EXPECT_EQ(plain.RowCount(), 1);

    Measurer* measurer = new Measurer(top);
    XDate sample;
    sample.FromYMD(2888, 10, 28);
    std::string const want = sample.ToString(XDate::SystemFormat(true)).Get();
    // Makes sure the locale's format writes the year in full, so the sample is not a shortened
    // date.
    EXPECT_NE(want.find("2888"), std::string::npos);
    EXPECT_EQ(XUIDataSource::DateColumnWidth(measurer), int32_t(want.size()) * 7 + 5);
    // One measurement of the complete text is expected, so the width is not put together from
    // parts.
    ASSERT_EQ(measurer->measured.size(), 1u);
    EXPECT_EQ(measurer->measured[0], want);
}
