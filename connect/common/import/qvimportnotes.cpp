// Notes: free texts of a student, staff member, section, conduct incident or
// conduct outcome. StoreNoteFields takes the lines of the five notes tables;
// StoreNote stores the one internal note that a note column of another
// record kind carries.
#include <memory>

#include "ilog.h"
#include "qvdbnote.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xdatetime.h"

namespace {

constexpr uint32_t kNone = XDBRecord::kNoIdx;
constexpr uint32_t kSeverityNormal = 1;
constexpr uint32_t kSeverityAlert = 2;

}  // namespace

char const* const QVUniversalImport::kInternalNoteKey = "QUORVEL_INTERNAL_NOTE_KEY";

bool QVUniversalImport::FindNoteOwner(uint32_t& owner, QVDBNoteTable*& table)
{
    XString reference = KeyField->GetFullValue();
    switch (KeyField->FieldDef->ID) {
    case 498:
    case 499: {
        // An empty person reference names nobody: no person is made for it.
        bool student = KeyField->FieldDef->ID == 498;
        if (reference.Length() == 0) {
            Log->InfoF("%sBlank %s key used, line not stored.", FileLocation(), student ? "student" : "staff");
            return false;
        }
        if (student) {
            GetRetainedStudent(reference);
            owner = RetainedStudent->GetRecordIdx();
            table = SchoolDB->m_STUD_NOTE;
        } else {
            GetRetainedStaff(reference);
            owner = RetainedStaff->GetRecordIdx();
            table = SchoolDB->m_STAF_NOTE;
        }
        return true;
    }
    case 500:
        owner = GetSectionIdx(reference);
        table = SchoolDB->m_SECT_NOTE;
        return true;
    case 501:
        owner = GetCndInIdx(reference);
        table = SchoolDB->m_CDIN_NOTE;
        return true;
    default:
        owner = GetCndOutIdx(GetCndInIdx(CndInField->GetFullValue()), reference);
        table = SchoolDB->m_CDOU_NOTE;
        return true;
    }
}

void QVUniversalImport::StoreNoteFields()
{
    XString key = CaseAsProperName(NoteField->GetFullValue());
    uint32_t owner = kNone;
    QVDBNoteTable* table = nullptr;
    if (!FindNoteOwner(owner, table))
        return;

    std::unique_ptr<QVDBNote> note(table->FindOrNewByOwnerAdminKey(owner, key));
    note->SetDefinedExplicit();
    MarkRecordRead(table, note.get());

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id < 505 || id > 511)
            continue;
        XString value = field->GetFullValue();
        switch (id) {
        case 505: {
            XDate date;
            if (ReadDate(date, value))
                note->PutDate(date);
            break;
        }
        case 506: {
            XTime time;
            if (ReadTime(time, value))
                note->PutTime(time);
            break;
        }
        case 507: {
            XDateTime dateTime;
            if (ReadDateTime(dateTime, value)) {
                note->PutDate(dateTime.Date());
                note->PutTime(dateTime.Time());
            }
            break;
        }
        case 508:
            // No author for an empty reference, rather than a staff member without a key.
            note->PutAuthorStaffIdx(value.Length() == 0 ? kNone : GetStaffIdx(value));
            break;
        case 509:
            note->PutSeverity(NoteSeverityFromValue(value));
            break;
        case 510:
            note->PutTitle(value);
            break;
        default:
            note->PutContent(value);
            break;
        }
    }

    if (note->GetRecordIdx() == kNone)
        note->SetModified();
    table->Put(note.get());
}

uint32_t QVUniversalImport::NoteSeverityFromValue(XString const& value)
{
    if (value.Length() == 0 || value.CompareCI("NORMAL") == 0)
        return kSeverityNormal;
    if (value.CompareCI("ALERT") != 0 && !WarnedOnce[kWarnedNoteSeverity]) {
        WarnedOnce[kWarnedNoteSeverity] = true;
        Log->WarningF("%sUnrecognized NoteSeverity: %s, assuming ALERT.", FileLocation(), value.Get());
    }
    return kSeverityAlert;
}

void QVUniversalImport::StoreNote(uint32_t owner, XString const& key, XString const& content, QVDBNoteTable* table)
{
    // A note needs a stored owner; callers put a new owner first.
    if (owner == kNone)
        return;
    std::unique_ptr<QVDBNote> note(table->FindByOwnerAdminKey(owner, key));
    if (note == nullptr) {
        if (content.Length() == 0)
            return;
        note.reset(new QVDBNote(table->GetDatabase()));
        note->PutOwnerIdx(owner);
        note->PutAdminKey(key);
        note->SetModified();
    }
    // Marked read, new or not, so that a note the next import no longer
    // carries is hidden like any other record it dropped.
    MarkRecordRead(table, note.get());
    note->PutTitle("Note");
    note->PutContent(content);
    table->Put(note.get());
}
