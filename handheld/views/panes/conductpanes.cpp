/*
 * Fills two conduct lists from the school's tables, one of outcomes and one of incidents. The
 * constructors fix the columns, Load walks an index and adds a row for each match, and the
 * compare, cell and detail methods then work from those rows alone. The chapter's name decides
 * what the owner record means: an incident, a student, or a staff member, for whom no rows are
 * loaded. An outcome row can carry a second record, its companion, which holds the targeted
 * student in the Incidents chapter.
 */
#include "conductpanes.h"

#include "chapterview.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "viewerapp.h"
#include "xdbownedrecord.h"
#include "xuicolumn.h"
#include "xuiimage.h"
#include "xuitext.h"

namespace {

// Bits of the school's imported outcome fields.
enum : uint32_t {
    // Each bit admits one column in the IncidentOutcomesPane constructor, but the Student column
    // also needs the Incidents chapter. The Outcome column has no bit, so the list has at least
    // that one.
    kStudentField = 0x10,
    kStartField = 0x20,
    kEndField = 0x40,
    kDurationField = 0x80,
    kCompletedField = 0x100,
    kSeverityField = 0x200,
    kMeritsField = 0x400
};

// Outcomes without a severity carry 2; their rows show no image.
enum : uint32_t { kNoSeverity = 2, kSeverityCount = 6 };

// A null chapter matches no name, so such a pane counts as neither Incidents nor Staff, and
// outcomes are then looked up by target.
bool ChapterNamed(ChapterView const* chapter, char const* name)
{
    return chapter != nullptr && chapter->ChapterName().Compare(name) == 0;
}

// Conduct is kept for students only: a staff member's record number would
// name the student of that number.
bool StaffChapter(ChapterView const* chapter)
{
    return ChapterNamed(chapter, "Staff");
}

// The cast is unchecked: the main record of an outcomes row must be a QVDBCndOut, with any student
// kept in the companion.
QVDBCndOut const& Outcome(PaneRow const& row)
{
    return static_cast<QVDBCndOut const&>(*row.record);
}

QVDBCndIn const& Incident(PaneRow const& row)
{
    return static_cast<QVDBCndIn const&>(*row.record);
}

// The Completed column's header and its ticked cells both take their picture from here, so they
// match.
XUIImage* CompletedImage(ViewerImageLists const& images)
{
    return PaneImage(images.game[1]);
}

}  // namespace

// Returns string literals, never null, so the caller has nothing to free. 1, 2, 3 and values above
// 5 give the empty text.
char const* ConductSeverityText(uint32_t severity)
{
    switch (severity) {
    case 0:
        return "Commendation";
    case 4:
        return "Minor Punishment";
    case 5:
        return "Major Punishment";
    default:
        return "";
    }
}

// --- IncidentOutcomesPane ---

IncidentOutcomesPane::IncidentOutcomesPane(ChapterView const* chapter, QVDBSchoolDatabase* school,
                                           uint32_t importedCndOutFields)
    : OwnedRecordPane("Outcomes", chapter), m_school(school)
{
    // This can be null, in which case the columns are still added but get no header image.
    ViewerImageLists const* images = PaneImages();
    uint32_t const fields = importedCndOutFields;
    if ((fields & kSeverityField) != 0) {
        XUIColumn* column = AddColumn("Severity", 0, kPaneFrozenImageColumn, kSeverity);
        // The picture for "no severity" serves as the column header; FillCell never draws it in a
        // row.
        if (images != nullptr)
            column->SetHeaderImage(PaneImage(images->conduct[kNoSeverity]));
    }
    if ((fields & kCompletedField) != 0) {
        XUIColumn* column = AddColumn("Completed", 0, kPaneFrozenImageColumn, kCompleted);
        if (images != nullptr)
            column->SetHeaderImage(CompletedImage(*images));
    }
    AddColumn("Outcome", 0, XUIColumn::kFrozen, kOutcome);
    // Outside the Incidents chapter the rows have no companion student to name, so the bit alone
    // is not enough.
    if ((fields & kStudentField) != 0 && InIncidents())
        AddColumn("Student", 0, 0, kStudent);
    if ((fields & kStartField) != 0)
        AddColumn("Start", 0, 0, kStart);
    if ((fields & kEndField) != 0)
        AddColumn("End", 0, 0, kEnd);
    if ((fields & kDurationField) != 0)
        AddColumn("Duration", 0, 0, kDuration);
    if ((fields & kMeritsField) != 0)
        AddColumn("Merits", 0, 0, kMerits);
}

bool IncidentOutcomesPane::InIncidents() const
{
    return ChapterNamed(Chapter(), "Incidents");
}

void IncidentOutcomesPane::Load(IProgress* progress)
{
    // A repeated call ends here while nothing needs loading, so the same rows are not added twice.
    if (!NeedsLoad())
        return;
    OwnedRecordPane::Load(progress);
    QVDBCndOutTable* outcomes = m_school != nullptr ? m_school->m_CDOU : nullptr;
    // The base class has already loaded by this point, so leaving early gives an empty list rather
    // than a skipped load.
    if (Owner() == nullptr || outcomes == nullptr || StaffChapter(Chapter()))
        return;
    uint32_t const owner = Owner()->GetRecordIdx();
    QVDBCndOut probe(m_school);
    if (InIncidents()) {
        // The reader spans the whole walk because the callback below fetches a student for each
        // outcome.
        PaneTableReader students(m_school->m_STUD);
        AddOwnedRows(outcomes, outcomes->Index(QVDBCndOutTable::Idx::OTTD), probe, [this](XDBRecord const& record) {
            return PaneGetVisibleRecord(m_school->m_STUD, static_cast<QVDBCndOut const&>(record).GetTargetIdx());
        });
    } else {
        XDBIndex* const index = outcomes->Index(QVDBCndOutTable::Idx::TOTD);
        PaneTableReader reader(outcomes, index);
        // The probe carries only the target index, which CompareTarget matches against; the owner
        // here is a student.
        probe.PutUInt32(QVDBCndOut::kTargetIdx, owner);
        // release() hands the record over to the row. The null companion is why RowStudent returns
        // null outside the Incidents chapter.
        PaneForEachMatch(index, probe, QVDBCndOut::CompareTarget,
                         [this](std::unique_ptr<XDBRecord>&& record) { AddRow(record.release(), nullptr); });
    }
}

// The date width is measured once and used for each column without the image flag, including those
// that hold names.
void IncidentOutcomesPane::CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer)
{
    int32_t const dateWidth = DateColumnWidth(measurer);
    for (int32_t i = 0; i < n; ++i)
        widths[i] = columns[i]->HasFlags(XUIColumn::kImage) ? XUIImage::WidthOf(columns[i]->HeaderImage()) : dateWidth;
}

QVDBCndOut const* IncidentOutcomesPane::RowOutcome(int32_t row) const
{
    return static_cast<QVDBCndOut const*>(RowRecord(row));
}

QVDBStudent const* IncidentOutcomesPane::RowStudent(int32_t row) const
{
    return static_cast<QVDBStudent const*>(RowCompanion(row));
}

// Severity and Outcome have no case here, so sorting by either orders the rows by display name.
// For the other kinds the name only breaks ties: two outcomes of -1 merits, say, are ordered by
// name.
int IncidentOutcomesPane::CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const
{
    QVDBCndOut const* x = &Outcome(a);
    QVDBCndOut const* y = &Outcome(b);
    int result = 0;
    switch (kind) {
    case kCompleted:
        result = QVDBCndOut::CompareCompleted(x, y);
        break;
    case kStudent:
        result = PaneCompareCompanionNames(a, b);
        break;
    case kStart:
        result = QVDBCndOut::CompareStartDateTime(x, y);
        break;
    case kEnd:
        result = QVDBCndOut::CompareEndDateTime(x, y);
        break;
    case kDuration:
        result = QVDBCndOut::CompareDuration(x, y);
        break;
    case kMerits:
        result = QVDBCndOut::CompareMerits(x, y);
        break;
    default:
        break;
    }
    return result != 0 ? result : QVDBCndOut::CompareDisplayName(x, y);
}

void IncidentOutcomesPane::AfterSort()
{
    // The same words in every chapter.
    if (RowCount() == 0)
        SetMessage("There are no outcomes for this incident.");
}

void IncidentOutcomesPane::FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const
{
    QVDBCndOut const& outcome = Outcome(row);
    ViewerImageLists const* images = PaneImages();
    switch (kind) {
    case kSeverity: {
        uint32_t const severity = outcome.GetSeverity();
        // The bound keeps an unexpected severity from indexing past the conduct images: 5 is the
        // last drawn, while 6 and above leave the cell empty, as 2 does.
        if (images != nullptr && severity < kSeverityCount && severity != kNoSeverity)
            cell.image = PaneImage(images->conduct[severity]);
        break;
    }
    case kCompleted:
        if (images != nullptr && outcome.GetCompleted())
            cell.image = CompletedImage(*images);
        break;
    case kOutcome:
        text = outcome.GetDisplayName();
        break;
    case kStudent:
        // This column exists only in the Incidents chapter, where Load supplies the student lookup
        // that fills the companion.
        text = PaneShortName(static_cast<QVDBPerson const*>(row.companion.get()));
        break;
    case kStart:
        text = PaneShortDate(outcome.GetUInt32(QVDBCndOut::kStartDate));
        break;
    case kEnd:
        text = PaneShortDate(outcome.GetUInt32(QVDBCndOut::kEndDate));
        break;
    case kDuration:
        text = outcome.GetDuration();
        break;
    case kMerits:
        // Zero merits leave the cell blank, though Detail still prints "0". The cast to int keeps
        // deductions negative, as in "-3".
        if (outcome.GetMerits() != 0)
            text.PrintF(16, "%d", int(outcome.GetMerits()));
        break;
    default:
        break;
    }
}

// Outcome and Student have no case, so out is left as the caller passed it.
void IncidentOutcomesPane::Detail(int32_t kind, PaneRow const& row, XString& out) const
{
    QVDBCndOut const& outcome = Outcome(row);
    switch (kind) {
    case kSeverity:
        out = ConductSeverityText(outcome.GetSeverity());
        break;
    case kCompleted:
        out = outcome.GetCompleted() ? "Completed" : "Not Completed";
        break;
    case kStart:
        out = PaneLongDate(outcome.GetUInt32(QVDBCndOut::kStartDate));
        break;
    case kEnd:
        out = PaneLongDate(outcome.GetUInt32(QVDBCndOut::kEndDate));
        break;
    case kDuration:
        out = outcome.GetDuration();
        break;
    case kMerits:
        out.PrintF(16, "%d", int(outcome.GetMerits()));
        break;
    default:
        break;
    }
}

// --- ConductIncidentsPane ---

ConductIncidentsPane::ConductIncidentsPane(ChapterView const* chapter, QVDBSchoolDatabase* school)
    : OwnedRecordPane("Incidents", chapter), m_school(school)
{
    AddColumn("Incident", 0, XUIColumn::kFrozen, kIncident);
    AddColumn("Date", 0, 0, kDate);
}

// Goes through the perpetrator links rather than the incidents: a link's linked record is the
// student and its owner is the incident.
void ConductIncidentsPane::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    OwnedRecordPane::Load(progress);
    if (Owner() == nullptr || m_school == nullptr || StaffChapter(Chapter()))
        return;
    XDBOwnedRecordTable* links = m_school->m_CDIN_PERP;
    XDBIndex* const index = links->GetRecordOwnerIndex();
    PaneTableReader reader(links, index);
    // Opened before the walk, since each matching link leads to a read of the incidents table.
    PaneTableReader incidents(m_school->m_CDIN);
    XDBOwnedRecord probe(m_school);
    probe.PutLinkedRecordIdx(Owner()->GetRecordIdx());
    PaneForEachMatch(index, probe, XDBOwnedRecord::CompareRecord, [this](std::unique_ptr<XDBRecord>&& link) {
        // A link whose incident cannot be fetched as visible adds no row. The row keeps the
        // incident, not the link.
        if (XDBRecord* incident = PaneGetVisibleRecord(m_school->m_CDIN, link->GetOwnerIdx()))
            AddRow(incident, nullptr);
    });
}

QVDBCndIn const* ConductIncidentsPane::RowIncident(int32_t row) const
{
    return static_cast<QVDBCndIn const*>(RowRecord(row));
}

int ConductIncidentsPane::CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const
{
    QVDBCndIn const& x = Incident(a);
    QVDBCndIn const& y = Incident(b);
    // Sorting by Incident leaves this at 0, so the name decides, ignoring case. Sorting by Date
    // uses the name only when date and time are equal.
    int const result = kind == kDate ? QVDBCndIn::CompareDateTime(&x, &y) : 0;
    return result != 0 ? result : PaneCompareTextCI(x.GetDisplayName(), y.GetDisplayName());
}

void ConductIncidentsPane::AfterSort()
{
    if (RowCount() == 0)
        SetNounMessage("No conduct incidents have been reported for this %s.");
}

void ConductIncidentsPane::FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& /*cell*/) const
{
    if (kind == kIncident)
        text = Incident(row).GetDisplayName();
    else if (kind == kDate)
        text = PaneShortDate(Incident(row).GetUInt32(QVDBCndIn::kDate));
}

void ConductIncidentsPane::Detail(int32_t kind, PaneRow const& row, XString& out) const
{
    // The cell shows just the short date, so the time of day appears only here. The Incident
    // column has no detail text.
    if (kind == kDate)
        out = XUIDateTimeText(Incident(row).GetUInt32(QVDBCndIn::kDate), Incident(row).GetUInt32(QVDBCndIn::kTime));
}
