/*
 * Shows an owner's notes as a grid whose columns depend on a bit mask given to the constructor.
 * Load pairs the notes with their authors and sets the message for an empty result, and Sort in
 * the base class then orders the rows through CompareRows. FillCell and Detail read the same note
 * for the cell and for its popup.
 */
#include "notespane.h"

#include "iprogress.h"
#include "qvdbnote.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "viewerapp.h"
#include "xuicolumn.h"

namespace {

enum : uint32_t { kAlertSeverity = 2 };

// Unchecked cast: the row must hold a non-null QVDBNote.
QVDBNote const& Note(PaneRow const& row)
{
    return static_cast<QVDBNote const&>(*row.record);
}

}  // namespace

NotesPane::NotesPane(ChapterView const* chapter, uint32_t importedNoteFields, QVDBSchoolDatabase* school,
                     XDBTable* notes)
    : OwnedRecordPane("", chapter), m_school(school), m_notes(notes)
{
    // Severity and Note are added whatever the mask says. A mask of 0x7 gives five columns and 0
    // gives these two.
    XUIColumn* severity = AddColumn("Severity", 2, kPaneFrozenImageColumn, kSeverity);
    if (ViewerImageLists const* images = PaneImages())
        severity->SetHeaderImage(PaneImage(images->note[2]));
    if ((importedNoteFields & kTitleField) != 0)
        AddColumn("Title", 0, 0, kTitle);
    if ((importedNoteFields & kDateField) != 0)
        AddColumn("Date", 0, 0, kDate);
    if ((importedNoteFields & kAuthorField) != 0)
        AddColumn("Author", 0, 0, kAuthor);
    AddColumn("Note", 0, 0, kNote);
}

void NotesPane::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    OwnedRecordPane::Load(progress);
    auto* notes = dynamic_cast<QVDBNoteTable*>(m_notes);
    if (Owner() == nullptr || notes == nullptr)
        return;
    {
        // The inner block ends the use of the staff table before the message and the progress are
        // handled.
        PaneTableReader staff(m_school->m_STAF);
        QVDBNote probe(m_school);
        AddOwnedRows(notes, notes->Index(QVDBNoteTable::Idx::OADM), probe, [this](XDBRecord const& record) {
            // The staff record returned here becomes the row's companion, which RowAuthor and the
            // author column read and which may be null.
            return PaneGetVisibleRecord(m_school->m_STAF, static_cast<QVDBNote const&>(record).GetAuthorStaffIdx());
        });
    }
    // Decided during loading, before Sort rebuilds the shown rows, where the medical panes wait
    // for AfterSort.
    if (!HasRows())
        SetNounMessage("No notes have been entered for this %s.");
    if (progress != nullptr)
        progress->Inc(1);
}

// Null also for a row number outside the shown rows.
QVDBStaff const* NotesPane::RowAuthor(int32_t row) const
{
    return static_cast<QVDBStaff const*>(RowCompanion(row));
}

int NotesPane::CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const
{
    QVDBNote const* x = &Note(a);
    QVDBNote const* y = &Note(b);
    int result = 0;
    switch (kind) {
    case kSeverity:
        // Returns at once without comparing contents, so notes of equal severity keep their loaded
        // order under the stable sort.
        return QVDBNote::CompareSeverity(x, y);
    case kTitle:
        result = QVDBNote::CompareTitle(x, y);
        break;
    case kDate:
        // Notes of the same date and time are ordered by title, and if that ties too, by content
        // at the end.
        result = QVDBNote::CompareDateTime(x, y);
        if (result == 0)
            result = QVDBNote::CompareTitle(x, y);
        break;
    case kAuthor:
        return PaneCompareCompanionNames(a, b);
    default:
        break;
    }
    // The note column has no case of its own: its result is still 0 here, so the content decides.
    return result != 0 ? result : QVDBNote::CompareContent(x, y);
}

void NotesPane::FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const
{
    QVDBNote const& note = Note(row);
    switch (kind) {
    case kSeverity:
        if (note.GetSeverity() == kAlertSeverity)
            if (ViewerImageLists const* images = PaneImages())
                cell.image = PaneImage(images->note[2]);
        break;
    case kTitle:
        text = note.GetTitle();
        break;
    case kDate:
        text = PaneShortDate(note.GetUInt32(QVDBNote::kDate));
        break;
    case kAuthor:
        // A null author gives an empty name and leaves the cell without text.
        text = PaneShortName(static_cast<QVDBPerson const*>(row.companion.get()));
        break;
    case kNote:
        text = note.GetContent();
        break;
    default:
        break;
    }
}

void NotesPane::Detail(int32_t kind, PaneRow const& row, XString& out) const
{
    // There is no case for the author, so its popup keeps the empty text that DetailText passes
    // in.
    QVDBNote const& note = Note(row);
    switch (kind) {
    case kSeverity:
        if (note.GetSeverity() == kAlertSeverity)
            out = "Alert";
        break;
    case kTitle:
        out = note.GetTitle();
        break;
    case kDate:
        out = PaneLongDate(note.GetUInt32(QVDBNote::kDate));
        break;
    case kNote:
        out = note.GetContent();
        break;
    default:
        break;
    }
}
