/*
 * Keeps the records belonging to one owner as rows and presents them sorted. Bind sets the owner
 * and drops the old rows, a derived pane adds rows while loading, and Sort builds the list of
 * shown rows from which GetRow, DetailText and the row accessors read. Rows added later stay
 * unseen until the next Sort. The helpers at the end give derived panes common formatting and
 * comparison.
 */
#include "ownedrecordpane.h"

#include <algorithm>

#include "chapterview.h"
#include "iprogress.h"
#include "qvdbperson.h"
#include "viewerapp.h"
#include "xdate.h"
#include "xdbtable.h"
#include "xstrutil.h"
#include "xuicolumn.h"

OwnedRecordPane::OwnedRecordPane(char const* name, ChapterView const* chapter) : XUIDataSource(name), m_chapter(chapter)
{}

OwnedRecordPane::~OwnedRecordPane() = default;

// The owner is not owned here and must outlive the binding. The reset keeps rows of the previous
// owner from staying on display.
void OwnedRecordPane::Bind(XDBRecord const* owner)
{
    m_owner = owner;
    Reset();
}

void OwnedRecordPane::Reset()
{
    XUIDataSource::Reset();
    // The shown list holds bare pointers into m_rows, so both must be emptied together.
    m_shown.clear();
    m_rows.clear();
}

char const* OwnedRecordPane::Noun() const
{
    return m_chapter != nullptr ? m_chapter->Noun().Get() : "";
}

// The format must contain exactly one %s, which receives the noun.
void OwnedRecordPane::SetNounMessage(char const* format)
{
    XString text;
    text.PrintF(256, format, Noun());
    SetMessage(text.Get());
}

XUIColumn* OwnedRecordPane::AddColumn(char const* title, int32_t widthChars, uint32_t flags, int32_t kind)
{
    auto* column = new XUIColumn(this, title, widthChars, flags);  // the pane owns it
    column->SetKind(kind);
    return column;
}

// Takes ownership of both records; the companion may be null.
void OwnedRecordPane::AddRow(XDBRecord* record, XDBRecord* companion)
{
    auto row = std::make_unique<PaneRow>();
    row->record.reset(record);
    row->companion.reset(companion);
    m_rows.push_back(std::move(row));
}

void OwnedRecordPane::Sort(IProgress* progress)
{
    if (!NeedsSort())
        return;
    XUIDataSource::Sort(progress);
    ResolveSortColumn();
    // Without a sort column the kind is 0, which in the notes pane means sorting by severity.
    int32_t const kind = SortColumn() != nullptr ? SortColumn()->Kind() : 0;
    bool const descending = Sorting().Descending();
    m_shown.clear();
    m_shown.reserve(m_rows.size());
    // Rows are allocated one by one, so these pointers stay valid even if m_rows grows. m_rows
    // itself keeps the loaded order.
    for (auto const& row : m_rows)
        m_shown.push_back(row.get());
    // Descending swaps the arguments instead of reversing the result, so equal rows keep their
    // loaded order in both directions.
    std::stable_sort(m_shown.begin(), m_shown.end(), [&](PaneRow const* a, PaneRow const* b) {
        return descending ? CompareRows(kind, *b, *a) < 0 : CompareRows(kind, *a, *b) < 0;
    });
    AfterSort();
    if (progress != nullptr)
        progress->Inc(1);
}

// Row numbers refer to the sorted order; a number outside it gives null, which the callers below
// pass on or skip.
PaneRow const* OwnedRecordPane::ShownRow(int32_t row) const
{
    return row >= 0 && size_t(row) < m_shown.size() ? m_shown[size_t(row)] : nullptr;
}

XDBRecord const* OwnedRecordPane::RowRecord(int32_t row) const
{
    PaneRow const* shown = ShownRow(row);
    return shown != nullptr ? shown->record.get() : nullptr;
}

XDBRecord const* OwnedRecordPane::RowCompanion(int32_t row) const
{
    PaneRow const* shown = ShownRow(row);
    return shown != nullptr ? shown->companion.get() : nullptr;
}

void OwnedRecordPane::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    PaneRow const* shown = ShownRow(row);
    if (shown == nullptr)
        return;
    // Cells point into these strings after the method returns, so they are members and stay valid
    // until a later call reuses them. Growing comes before the loop because a resize could move
    // strings that cells already point to.
    if (m_texts.size() < size_t(n))
        m_texts.resize(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        XUIColumn const* column = Column(columns[k]);
        if (column == nullptr)
            continue;
        XString& text = m_texts[size_t(k)];
        text = "";
        FillCell(column->Kind(), *shown, text, cells[k]);
        // With no text the cell keeps what the base class's GetRow left in it.
        if (text.Length() != 0)
            cells[k].text = text.Get();
    }
}

XString& OwnedRecordPane::DetailText(int32_t row, int32_t kind, XString& out) const
{
    // Cleared first, so a kind without a popup or a row out of range gives an empty text and not
    // an old one.
    out = "";
    if (PaneRow const* shown = ShownRow(row))
        Detail(kind, *shown, out);
    return out;
}

// --- Helpers ---

ViewerImageLists const* PaneImages()
{
    // Null when there is no application object, which is why the panes test the result before
    // using an image.
    ViewerApp* app = ViewerApp::Instance();
    return app != nullptr ? &app->Images() : nullptr;
}

namespace {

XString FormatName(QVDBPerson const* person, bool longFormat)
{
    // The formatters belong to the application's suite, so without an application the name is
    // empty, just as for a null person.
    ViewerApp* app = ViewerApp::Instance();
    if (person == nullptr || app == nullptr)
        return XString();
    XPersonNameParser& formatter = longFormat ? app->Suite().LongFormatter() : app->Suite().ShortFormatter();
    return XString(formatter.Format(person->GetLastName(), person->GetFirstName(), person->GetMiddleName(),
                                    person->GetSalutation()));
}

XString FormatDate(uint32_t date, bool shortForm)
{
    // This value is treated as no date and gives an empty text instead of being formatted.
    if (date == 0xFFFFFFFF)
        return XString();
    return XDate(date).ToString(XDate::SystemFormat(shortForm));
}

}  // namespace

XString PaneShortName(QVDBPerson const* person)
{
    return FormatName(person, false);
}

XString PaneLongName(QVDBPerson const* person)
{
    return FormatName(person, true);
}

XString PaneShortDate(uint32_t date)
{
    return FormatDate(date, true);
}

XString PaneLongDate(uint32_t date)
{
    return FormatDate(date, false);
}

// Null counts as empty text, so null and "" compare as equal.
int PaneCompareText(char const* a, char const* b)
{
    return XStrCmp(a != nullptr ? a : "", b != nullptr ? b : "");
}

int PaneCompareTextCI(char const* a, char const* b)
{
    return XStrCmpCI(a != nullptr ? a : "", b != nullptr ? b : "");
}

int PaneCompareCompanionNames(PaneRow const& a, PaneRow const& b)
{
    // Rows without a companion come first: if just a lacks one the result is 0 - 1 = -1.
    // CompareTypes in the medical panes puts them last instead.
    if (a.companion == nullptr || b.companion == nullptr)
        return (a.companion != nullptr ? 1 : 0) - (b.companion != nullptr ? 1 : 0);
    return QVDBPerson::CompareFullNameLastFirst(a.companion.get(), b.companion.get());
}
