/*
 * Shows the scores of STUD_BSCR as a grid: one row per section of the bound student in student
 * mode, otherwise one row per student of the bound record's section. ReadBinSlots numbers the
 * grade definitions of all bins into slots; a row keeps one score word per slot, and a column's
 * kind tells which slot it shows. Bind empties the pane, Load fills m_rows and the letter cache,
 * and Sort shows the selected bin's columns and builds m_shown, from which GetRow and DetailText
 * answer. Sort relies on the columns made by BuildColumns.
 */
#include "gradespane.h"

#include <algorithm>
#include <string>

#include "iprogress.h"
#include "loginstate.h"
#include "lookuplist.h"
#include "ownedrecordpane.h"
#include "panecompare.h"
#include "qvdbbin.h"
#include "qvdbcalendar.h"
#include "qvdbperson.h"
#include "qvdbpersonsection.h"
#include "qvdbschooldatabase.h"
#include "qvdbsection.h"
#include "qvdbstudent.h"
#include "qvdbstudentbinscore.h"
#include "rostercache.h"
#include "viewerapp.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"
#include "xdbownedrecord.h"
#include "xuicolumn.h"

namespace {

enum : uint32_t { kNone = 0xFFFFFFFF };

// Compares only owner and section, so one probe matches the scores of every bin and grade
// definition for that pair. The indexes are unsigned, hence the explicit comparisons: a
// subtraction could wrap round and give the wrong sign.
int CompareOwnerSection(void const* a, void const* b)
{
    auto const* x = static_cast<QVDBStudentBinScore const*>(a);
    auto const* y = static_cast<QVDBStudentBinScore const*>(b);
    if (x->GetOwnerIdx() != y->GetOwnerIdx())
        return x->GetOwnerIdx() < y->GetOwnerIdx() ? -1 : 1;
    if (x->GetSectionIdx() != y->GetSectionIdx())
        return x->GetSectionIdx() < y->GetSectionIdx() ? -1 : 1;
    return 0;
}

XString Decimal(uint32_t word, int places)
{
    XString text;
    text.PrintF(64, "%.*f", places, GradeScore::Value(word));
    return text;
}

}  // namespace

// Slots run on from bin to bin. With three definitions in the first bin and two in the second, the
// bins start at slots 0 and 3, and the second bin's last definition gets slot 4. Bins must
// therefore be added in their final order.
void GradeSlots::AddBin(uint32_t bin, std::vector<uint32_t> gradeDefs)
{
    uint32_t const first = m_bins.empty() ? 0 : m_bins.back().first + uint32_t(m_bins.back().gradeDefs.size());
    m_bins.push_back(Bin{bin, first, std::move(gradeDefs)});
}

// The same grade definition may occur in several bins, so the bin is matched first and the
// position within it is added to its first slot. An unknown bin or definition gives -1.
int32_t GradeSlots::SlotOf(uint32_t bin, uint32_t gradeDef) const
{
    for (Bin const& slots : m_bins) {
        if (slots.bin != bin)
            continue;
        auto at = std::find(slots.gradeDefs.begin(), slots.gradeDefs.end(), gradeDef);
        return at == slots.gradeDefs.end() ? -1 : int32_t(slots.first + uint32_t(at - slots.gradeDefs.begin()));
    }
    return -1;
}

// Slot numbers come from the bins but the row length from the calendar, so a slot outside the row
// is answered as having no score.
uint32_t GradeSlots::ScoreAt(std::vector<uint32_t> const& scores, int32_t slot)
{
    return slot >= 0 && size_t(slot) < scores.size() ? scores[size_t(slot)] : GradeScore::kNone;
}

// Two decimals with the trailing zeros dropped: 92.50 becomes "92.5" and 90.00 becomes "90". Zeros
// are only stripped when there is a point, and the stripping stops at it, so the zero of 90 itself
// stays.
XString GradeScore::CellText(uint32_t word)
{
    std::string text = Decimal(word, 2).Get();
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return XString(text.c_str());
}

XString GradeScore::DetailText(uint32_t word)
{
    return Decimal(word, 4);
}

GradesPane::GradesPane(QVDBSchoolDatabase* school, RosterCache* roster, bool studentMode)
    : XUIDataSource("Grades"), m_school(school), m_roster(roster), m_studentMode(studentMode)
{}

// The qualified call states which Reset runs: during destruction an override in a derived class is
// no longer reached.
GradesPane::~GradesPane()
{
    GradesPane::Reset();
}

// The record is not owned here. Load reads it later, so it must stay alive until another one is
// bound or the pane is no longer loaded.
void GradesPane::Bind(XDBRecord const* record)
{
    m_bound = record;
    Reset();
}

QVDBCalendar const* GradesPane::Calendar() const
{
    ViewerApp* app = ViewerApp::Instance();
    return app != nullptr ? app->CurrentCalendar() : nullptr;
}

// A count of 0xFFFFFFFF is taken as zero. Rows are allocated with this many scores, so passing it
// on would ask for billions of entries each.
uint32_t GradesPane::SlotCount() const
{
    QVDBCalendar const* calendar = Calendar();
    uint32_t const count = calendar != nullptr ? calendar->GetBinGradeDefCount() : 0;
    return count == kNone ? 0 : count;
}

LookupList* GradesPane::Bins() const
{
    ViewerApp* app = ViewerApp::Instance();
    return app != nullptr ? dynamic_cast<LookupList*>(app->Lookup(kBinsLookup)) : nullptr;
}

void GradesPane::ReadBinSlots()
{
    m_slots.Clear();
    LookupList* bins = Bins();
    if (bins == nullptr)
        return;
    bins->Update(nullptr);
    for (int32_t row = 0; row < bins->RowCount(); ++row) {
        auto const* bin = static_cast<QVDBBin const*>(bins->RecordAtRow(row));
        if (bin == nullptr)
            continue;
        XDBUInt32Array const& defs = bin->GetGradeDefs();
        std::vector<uint32_t> gradeDefs;
        for (uint32_t n = 0; n < defs.Count(); ++n)
            gradeDefs.push_back(defs.Get(n));
        m_slots.AddBin(bin->GetRecordIdx(), std::move(gradeDefs));
    }
}

// Builds the first column, with one selectable field per bin, and then one column per grade
// definition and bin. m_columnBinRows runs parallel to the columns, with -1 for the first, so
// every new column needs its entry there. Without any bins a single plain column remains.
void GradesPane::BuildColumns()
{
    DeleteColumns();
    m_columnBinRows.clear();
    ReadBinSlots();
    LookupList* bins = Bins();
    if (m_slots.Empty() || bins == nullptr) {
        new XUIColumn(this, m_studentMode ? "Classes" : "Students", 0, 0);  // the pane owns it
        m_columnBinRows.push_back(-1);
        return;
    }
    auto* first = new XUIColumn(this, 0, XUIColumn::kFrozen);
    m_columnBinRows.push_back(-1);
    for (int32_t row = 0; row < bins->RowCount(); ++row)
        if (auto const* bin = static_cast<QVDBBin const*>(bins->RecordAtRow(row)))
            new XUIColumnField(first, bin->GetName());  // the column owns it
    PaneTableReader reader(m_school->m_GDEF);
    std::vector<std::unique_ptr<XDBRecord>> definitions;  // one per column, in order
    // A definition missing from the table is refused here and gets no column. Its slot number
    // stays taken, so the other slots still agree with the loaded rows.
    std::vector<GradeSlots::Column> const columns = m_slots.Columns([&](uint32_t gradeDef) {
        std::unique_ptr<XDBRecord> definition(PaneGetRecord(m_school->m_GDEF, gradeDef));
        if (!definition)
            return false;
        definitions.push_back(std::move(definition));
        return true;
    });
    for (size_t n = 0; n < columns.size(); ++n) {
        auto* column =
            new XUIColumn(this, static_cast<XDBCustomFieldDef&>(*definitions[n]).GetTitle(), 3, XUIColumn::kAlignRight);
        // The kind is the slot plus one: slot 0 becomes kind 1, which lets ColumnSlot read a kind
        // of 0 as a column without scores.
        column->SetKind(int32_t(columns[n].slot) + 1);
        m_columnBinRows.push_back(columns[n].binRow);
    }
}

// A new sort is enough, because each row already holds the scores of all bins; Sort then changes
// the visible columns and filters the rows.
void GradesPane::SelectBin(char const* name)
{
    XUIColumn* first = Column(0);
    if (first != nullptr && first->SelectField(name))
        SetNeedsSort();
}

XString GradesPane::BinName() const
{
    XUIColumn* first = Column(0);
    XUIColumnField const* field = first != nullptr ? first->CurrentField() : nullptr;
    return field != nullptr ? field->Name() : XString();
}

// m_shown holds plain pointers into m_rows, so it is emptied before the rows are freed.
void GradesPane::Reset()
{
    XUIDataSource::Reset();
    m_shown.clear();
    m_rows.clear();
    m_letters.clear();
}

// A letter score's word is the record index of its GSCR record. m_letters is kept sorted by that
// index, which the binary search depends on.
XDBLookupRec const* GradesPane::Letter(uint32_t word) const
{
    auto at = std::lower_bound(m_letters.begin(), m_letters.end(), word,
                               [](auto const& letter, uint32_t n) { return letter->GetRecordIdx() < n; });
    return at != m_letters.end() && (*at)->GetRecordIdx() == word ? at->get() : nullptr;
}

// Inserting at the position lower_bound found keeps the cache sorted and free of duplicates.
void GradesPane::CacheLetter(uint32_t word)
{
    auto at = std::lower_bound(m_letters.begin(), m_letters.end(), word,
                               [](auto const& letter, uint32_t n) { return letter->GetRecordIdx() < n; });
    if (at != m_letters.end() && (*at)->GetRecordIdx() == word)
        return;
    std::unique_ptr<XDBRecord> record(PaneGetRecord(m_school->m_GSCR, word));
    if (auto* letter = dynamic_cast<XDBLookupRec*>(record.get())) {
        // Ownership moves only after the cast has succeeded; a record of another type is freed by
        // its unique_ptr and nothing is cached.
        record.release();
        m_letters.insert(at, std::unique_ptr<XDBLookupRec>(letter));
    }
}

// Stores one score in its row. Scores without a value, or whose bin and definition have no slot in
// the row, leave the row as it is.
void GradesPane::Place(Row& row, XDBRecord const& record)
{
    auto const& score = static_cast<QVDBStudentBinScore const&>(record);
    uint32_t const word = score.GetScore();
    if (GradeScore::IsNone(word))
        return;
    if (GradeScore::IsLetter(word))
        CacheLetter(word);
    int32_t const slot = m_slots.SlotOf(score.GetBinIdx(), score.GetGradeDefIdx());
    if (slot >= 0 && size_t(slot) < row.scores.size())
        row.scores[size_t(slot)] = word;
}

void GradesPane::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    XUIDataSource::Load(progress);
    m_extraText = "";
    if (m_bound == nullptr || m_school == nullptr || m_roster == nullptr)
        return;
    // No rows are loaded in this case; Sort tests the same condition and shows its own message for
    // it.
    if (m_studentMode && SlotCount() == 0)
        return;
    ReadBinSlots();
    {
        XDBIndex* const index = m_school->m_STUD_BSCR->Index(QVDBStudentBinScoreTable::Idx::SSBG);
        // Both readers span the whole load, because Place fetches letters from GSCR while the
        // scores are still being walked.
        PaneTableReader scores(m_school->m_STUD_BSCR, index);
        PaneTableReader letters(m_school->m_GSCR);
        if (m_studentMode)
            LoadStudent();
        else
            LoadClass(progress);
    }
    if (progress != nullptr)
        progress->Inc(1);
}

// Relies on the index delivering a section's scores one after another: a new row starts whenever
// the section changes, so scattered scores would give the same class several rows.
void GradesPane::LoadStudent()
{
    RosterLockSet locks(m_school);
    locks.Lock();
    try {
        QVDBStudentBinScore probe(m_school);
        probe.PutOwnerIdx(m_bound->GetRecordIdx());
        uint32_t section = kNone;
        Row* row = nullptr;
        PaneForEachMatch(
            m_school->m_STUD_BSCR->Index(QVDBStudentBinScoreTable::Idx::SSBG), probe, XDBRecord::CompareOwner,
            [&](std::unique_ptr<XDBRecord>&& record) {
                auto const& score = static_cast<QVDBStudentBinScore const&>(*record);
                if (score.GetSectionIdx() != section) {
                    section = score.GetSectionIdx();
                    row = nullptr;
                    // A section the table does not hold gives no row.
                    if (RosterEntry* entry = m_roster->GetOrAddSection(locks, section)) {
                        m_rows.push_back(std::make_unique<Row>(Row{entry, std::vector<uint32_t>(SlotCount(), kNone)}));
                        // The pointer stays valid while m_rows grows, since the vector holds each
                        // row through a unique_ptr.
                        row = m_rows.back().get();
                    }
                }
                if (row != nullptr)
                    Place(*row, score);
            });
    } catch (...) {
        // The locks are released here too, so an exception from a read does not leave them held.
        locks.Unlock();
        throw;
    }
    locks.Unlock();
}

// The bound record's owner is the section. Its enrollment links are walked, and for each student
// the scores of just this section are read, so a student without scores still gets a row of empty
// slots.
void GradesPane::LoadClass(IProgress* progress)
{
    uint32_t const slots = SlotCount();
    std::unique_ptr<XDBRecord> section;
    {
        PaneTableReader sections(m_school->m_SECT);
        section.reset(PaneGetRecord(m_school->m_SECT, m_bound->GetOwnerIdx()));
    }
    if (!section)
        return;
    uint32_t const sectionIdx = section->GetRecordIdx();
    XDBIndex* const links = m_school->m_STUD_SECT->GetRecordOwnerIndex();
    XDBIndex* const scores = m_school->m_STUD_BSCR->Index(QVDBStudentBinScoreTable::Idx::SSBG);
    PaneTableReader reader(m_school->m_STUD_SECT, links);
    XDBOwnedRecord linkProbe(m_school);
    linkProbe.PutLinkedRecordIdx(sectionIdx);
    uint32_t enrolled = 0;
    PaneForEachMatch(links, linkProbe, XDBOwnedRecord::CompareRecord, [&](std::unique_ptr<XDBRecord>&& link) {
        // Links beyond the limit are counted but not loaded. Three links too many end as "Plus 3
        // additional students" in the extra row.
        if (++enrolled > uint32_t(kMaxClassRows))
            return;
        RosterEntry* entry = m_roster->GetOrAddStudent(m_school, link->GetOwnerIdx());
        if (entry == nullptr)
            return;
        m_rows.push_back(std::make_unique<Row>(Row{entry, std::vector<uint32_t>(slots, kNone)}));
        Row& row = *m_rows.back();
        QVDBStudentBinScore probe(m_school);
        probe.PutOwnerIdx(link->GetOwnerIdx());
        probe.PutUInt32(QVDBStudentBinScore::kSectionIdx, sectionIdx);
        PaneForEachMatch(scores, probe, CompareOwnerSection,
                         [&](std::unique_ptr<XDBRecord>&& score) { Place(row, *score); });
        if (progress != nullptr)
            progress->Inc(1);
    });
    if (enrolled > uint32_t(kMaxClassRows))
        m_extraText.PrintF(64, "Plus %u additional students", enrolled - uint32_t(kMaxClassRows));
}

// Used in student mode, where a row's record is a section: the class is shown if the section lists
// the bin. A bin row out of range filters nothing out.
bool GradesPane::RowInBin(Row const& row, int32_t binRow) const
{
    if (binRow < 0 || size_t(binRow) >= m_slots.Bins().size())
        return true;
    auto const* section = dynamic_cast<QVDBSection const*>(row.entry->Record());
    return section != nullptr && section->GetBins().Contains(m_slots.Bins()[size_t(binRow)].bin);
}

int32_t GradesPane::ColumnSlot(int32_t column) const
{
    XUIColumn const* object = Column(column);
    return object != nullptr && object->Kind() > 0 ? object->Kind() - 1 : -1;
}

int GradesPane::CompareFirst(Row const& a, Row const& b) const
{
    if (m_studentMode)
        return PaneCompareTextCI(a.entry->DisplayName().Get(), b.entry->DisplayName().Get());
    return QVDBPerson::CompareFullNameLastFirst(a.entry->Record(), b.entry->Record());
}

// Orders by one slot, with missing scores below all others: a missing x against a present y gives
// 0 - 1 = -1. Two missing scores are equal without a look at the names, so the stable sort keeps
// them as loaded.
int GradesPane::CompareScores(int32_t slot, Row const& a, Row const& b) const
{
    uint32_t const x = GradeSlots::ScoreAt(a.scores, slot);
    uint32_t const y = GradeSlots::ScoreAt(b.scores, slot);
    if (GradeScore::IsNone(x) || GradeScore::IsNone(y))
        return (GradeScore::IsNone(x) ? 0 : 1) - (GradeScore::IsNone(y) ? 0 : 1);
    int result = 0;
    if (!GradeScore::IsLetter(x) && !GradeScore::IsLetter(y)) {
        double const u = GradeScore::Value(x);
        double const v = GradeScore::Value(y);
        result = PaneCompareValues(u, v);
    } else {
        XDBLookupRec const* p = GradeScore::IsLetter(x) ? Letter(x) : nullptr;
        XDBLookupRec const* q = GradeScore::IsLetter(y) ? Letter(y) : nullptr;
        char const* s = p != nullptr ? p->GetName() : "";
        char const* t = q != nullptr ? q->GetName() : "";
        if (GradeScore::IsLetter(x) && GradeScore::IsLetter(y)) {
            result = PaneCompareText(s, t);
        } else {
            // A letter and a number are compared as text, ignoring case: the letter's name against
            // the number with four decimals, such as "92.5000".
            XString const number = GradeScore::DetailText(GradeScore::IsLetter(x) ? y : x);
            result = GradeScore::IsLetter(x) ? PaneCompareTextCI(s, number.Get()) : PaneCompareTextCI(number.Get(), t);
        }
    }
    return result != 0 ? result : CompareFirst(a, b);
}

// Chooses the bin, shows its columns, filters the rows and orders them, in that sequence, because
// each step uses the result of the one before.
void GradesPane::Sort(IProgress* progress)
{
    if (!NeedsSort())
        return;
    XUIDataSource::Sort(progress);
    m_shown.clear();
    if (m_studentMode && SlotCount() == 0) {
        SetMessage("No score columns specified for any grading period.");
        return;
    }
    // The selected bin: the lookup row named like the first column's field.
    m_selectedBinRow = m_slots.Empty() ? -1 : 0;
    LookupList* bins = Bins();
    XString const name = BinName();
    if (bins != nullptr)
        for (int32_t row = 0, n = 0; row < bins->RowCount(); ++row) {
            auto const* bin = static_cast<QVDBBin const*>(bins->RecordAtRow(row));
            if (bin == nullptr)
                continue;
            if (name.Compare(bin->GetName()) == 0) {
                m_selectedBinRow = n;
                break;
            }
            // Only rows with a record are counted, as in ReadBinSlots, so n is a position in
            // m_slots.Bins() and not always the lookup row.
            ++n;
        }
    m_firstBinColumn = -1;
    for (int32_t column = 1; column < ColumnCount() && size_t(column) < m_columnBinRows.size(); ++column) {
        bool const shown = m_columnBinRows[size_t(column)] == m_selectedBinRow;
        ShowColumn(column, shown);
        if (shown && m_firstBinColumn < 0)
            m_firstBinColumn = column;
    }
    ResolveSortColumn();
    // The sort column is read after ResolveSortColumn, when the visible columns and
    // m_firstBinColumn already fit the selected bin. Slot -1 sorts by the first column.
    int32_t const slot = SortColumn() != nullptr ? ColumnSlot(SortColumn()->Index()) : -1;
    bool const descending = Sorting().Descending();
    for (auto const& row : m_rows)
        if (!m_studentMode || RowInBin(*row, m_selectedBinRow))
            m_shown.push_back(row.get());
    // Descending order swaps the arguments and does not reverse the result list, so rows that
    // compare equal keep their loaded order either way. The name order among equal scores is
    // turned round as well.
    std::stable_sort(m_shown.begin(), m_shown.end(), [&](Row const* a, Row const* b) {
        Row const& x = descending ? *b : *a;
        Row const& y = descending ? *a : *b;
        return (slot < 0 ? CompareFirst(x, y) : CompareScores(slot, x, y)) < 0;
    });
    // An empty m_rows means nothing was loaded, while an empty m_shown with rows present means the
    // bin filter removed them all.
    if (m_rows.empty() || (m_studentMode && m_slots.Empty()))
        SetMessage(m_studentMode ? "No grade information is available for this student."
                                 : "No student enrollment data is available for this class.");
    else if (m_shown.empty())
        SetMessage("This filter does not contain any records.");
    if (progress != nullptr)
        progress->Inc(1);
}

int32_t GradesPane::RowCount()
{
    return int32_t(m_shown.size()) + (m_extraText.Length() != 0 ? 1 : 0);
}

// The extra row counted by RowCount has no record and gives null here, which RowRecordIndex turns
// into -1.
XDBVariableRec const* GradesPane::RowRecord(int32_t row) const
{
    return row >= 0 && size_t(row) < m_shown.size() ? m_shown[size_t(row)]->entry->Record() : nullptr;
}

int32_t GradesPane::RowRecordIndex(int32_t row) const
{
    XDBVariableRec const* record = RowRecord(row);
    return record != nullptr ? int32_t(record->GetRecordIdx()) : -1;
}

void GradesPane::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    // The cells point into these strings, so the vector is resized before any pointer is handed
    // out. The texts last until the next GetRow call overwrites them.
    if (m_texts.size() < size_t(n))
        m_texts.resize(size_t(n));
    bool const extra = size_t(row) == m_shown.size() && m_extraText.Length() != 0;
    Row const* shown = row >= 0 && size_t(row) < m_shown.size() ? m_shown[size_t(row)] : nullptr;
    for (int32_t k = 0; k < n; ++k) {
        XString& text = m_texts[size_t(k)];
        text = "";
        int32_t const slot = ColumnSlot(columns[k]);
        if (extra) {
            if (columns[k] == 0)
                text = m_extraText;
        } else if (shown == nullptr) {
            continue;
        } else if (columns[k] == 0) {
            text = m_studentMode ? shown->entry->DisplayName()
                                 : PaneShortName(static_cast<QVDBPerson const*>(shown->entry->Record()));
        } else if (slot >= 0) {
            uint32_t const word = GradeSlots::ScoreAt(shown->scores, slot);
            if (GradeScore::IsNone(word))
                continue;
            if (!GradeScore::IsLetter(word))
                text = GradeScore::CellText(word);
            else if (XDBLookupRec const* letter = Letter(word))
                text = letter->GetCode();
        }
        // An empty text leaves the cell as the base class's GetRow set it.
        if (text.Length() != 0)
            cells[k].text = text.Get();
    }
}

// Gives the longer form of a cell: four decimals where the cell shows up to two, and a letter's
// name where the cell shows its code. The first column and the extra row give "".
XString& GradesPane::DetailText(int32_t row, int32_t column, XString& out) const
{
    out = "";
    int32_t const slot = ColumnSlot(column);
    if (row < 0 || size_t(row) >= m_shown.size() || slot < 0)
        return out;
    std::vector<uint32_t> const& scores = m_shown[size_t(row)]->scores;
    uint32_t const word = GradeSlots::ScoreAt(scores, slot);
    if (GradeScore::IsNone(word))
        return out;
    if (!GradeScore::IsLetter(word))
        out = GradeScore::DetailText(word);
    else if (XDBLookupRec const* letter = Letter(word))
        out = letter->GetName();
    return out;
}
