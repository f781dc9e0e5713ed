// The key-field table and the record-kind table, with each kind's special
// columns and checks. "Found" below means the header has a column of that
// id (the first such column in header order); every special-column member
// the header does not find is null (ProcessHeaderLine clears them all first).
#include "qvimportrecordkinds.h"

#include <initializer_list>

#include "ilog.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldboptimtablebuilder.h"

// Rows are matched to the record kinds below by id and not by position: 393 and 384, like 550 and
// 546, stand in a different order there. Prefixes are not unique. 172 and 173 share Con, and a
// name starting with GrdScore also has the prefix Grd of row 273, so a prefix match alone does not
// settle the kind.
QVUniversalImport::QVKeyFieldPrefixes const kKeyFields[] = {
    {0, "Term", "Rep", nullptr, "R"},
    {8, "Day", nullptr, nullptr, nullptr},
    {13, "Per", nullptr, nullptr, nullptr},
    {21, "Room", nullptr, nullptr, nullptr},
    {24, "Std", nullptr, nullptr, "S"},
    {104, "Staff", "Tch", nullptr, "T"},
    {172, "Con", nullptr, nullptr, "K"},
    {173, "Con", nullptr, nullptr, "K"},
    {226, "Crs", nullptr, nullptr, "C"},
    {230, "Sec", nullptr, nullptr, "X"},
    {266, "Bin", nullptr, nullptr, nullptr},
    {273, "Grd", nullptr, nullptr, nullptr},
    {284, "GrdScore", nullptr, nullptr, nullptr},
    {287, "Cal", nullptr, nullptr, nullptr},
    {298, "AttCode", nullptr, nullptr, nullptr},
    {312, "AttReason", nullptr, nullptr, nullptr},
    {318, "TimeFrame", nullptr, nullptr, nullptr},
    {325, "Att", nullptr, nullptr, nullptr},
    {349, "MedConditType", nullptr, nullptr, nullptr},
    {353, "MedCondit", nullptr, nullptr, nullptr},
    {354, "MedCondit", nullptr, nullptr, nullptr},
    {358, "MedHistType", nullptr, nullptr, nullptr},
    {363, "MedHist", nullptr, nullptr, nullptr},
    {364, "MedHist", nullptr, nullptr, nullptr},
    {371, "CndInType", nullptr, nullptr, nullptr},
    {393, "CndIn", "CndOut", nullptr, nullptr},
    {384, "CndOutType", nullptr, nullptr, nullptr},
    {456, "CndOut", "CndIn", nullptr, nullptr},
    {490, "CndOutReason", nullptr, nullptr, nullptr},
    {494, "CndOutStatus", nullptr, nullptr, nullptr},
    {498, "Note", nullptr, nullptr, nullptr},
    {499, "Note", nullptr, nullptr, nullptr},
    {500, "Note", nullptr, nullptr, nullptr},
    {501, "Note", nullptr, nullptr, nullptr},
    {502, "Note", nullptr, nullptr, nullptr},
    {512, "FeeAccount", nullptr, nullptr, nullptr},
    {515, "Fee", nullptr, nullptr, nullptr},
    {534, "Lut", nullptr, nullptr, nullptr},
    {537, "Bell", nullptr, nullptr, nullptr},
    {542, "Tum", nullptr, nullptr, nullptr},
    {550, "Lunch", nullptr, nullptr, nullptr},
    {546, "Cust", nullptr, nullptr, nullptr},
};

uint32_t const kKeyFieldCount = sizeof kKeyFields / sizeof kKeyFields[0];
// Guards the number of rows only. A new key field also needs a record kind with the same id, and
// that table has its own count to raise.
static_assert(sizeof kKeyFields / sizeof kKeyFields[0] == 42, "42 key fields");

// A result of 0 from StartsWithCI is taken as a match, as with a comparison. The one-letter legacy
// prefix counts only for names of exactly three characters: with T, a name T12 has the prefix and
// T1234 does not. Null prefixes are passed over.
bool QVUniversalImport::QVKeyFieldPrefixes::has_prefix(XString const& name) const
{
    for (char const* prefix : {Prefix1, Prefix2, Prefix3})
        if (prefix != nullptr && name.StartsWithCI(prefix) == 0)
            return true;
    return LegacyPrefix != nullptr && name.Length() == 3 && name.StartsWithCI(LegacyPrefix) == 0;
}

namespace {

using Importer = QVUniversalImport;
using Field = QVUniversalImport::QVImportField;

Field* Find(Importer& im, int32_t id) { return im.Fields->FindByID(id); }

// The first found of the ids, in this order.
Field* FindFirst(Importer& im, std::initializer_list<int32_t> ids)
{
    // The order of the list decides, not the order of the columns in the header: with {174, 181,
    // 178, 175} and a header holding 175 and then 181, the result is 181.
    for (int32_t id : ids)
        if (Field* field = Find(im, id))
            return field;
    return nullptr;
}

// A failed check: the header's lines are read and not stored.
void Fail(Importer& im, char const* message)
{
    // Nothing is thrown, so the calling check goes on and one header can log several errors. No
    // check in this file sets HeaderUsable back to true, so a later check that passes cannot undo
    // an earlier failure.
    im.Log->ErrorF("%s%s", im.FileLocation(), message);
    im.HeaderUsable = false;
}

// For findings that leave the header usable; its lines are still stored.
void Note(Importer& im, char const* message) { im.Log->InfoF("%s%s", im.FileLocation(), message); }

// The columns of ids first .. first + 8 in this order.
void FindValueColumns(Importer& im, int32_t first)
{
    // A column the header lacks puts a null in its place, so the index always stands for the same
    // offset from first and nothing from an earlier header stays behind.
    for (int32_t i = 0; i < 9; ++i)
        im.AttValueFields[i] = Find(im, first + i);
}

void LocateStudent(Importer& im)
{
    // HadStudentSections is only ever raised here, as it speaks of the run so far and not of this
    // header; LocateGrade reads it for a later table.
    bool sections = Find(im, 78) != nullptr;
    if (sections)
        im.HadStudentSections = true;
    if (im.CrsKeyInSecKey && (sections || Find(im, 79) != nullptr)) {
        im.CrsField = Find(im, 85);
        if (im.CrsField == nullptr)
            Fail(im, "Student section records should include a StdCrsRef (Course) field when crskeyinseckey defined.");
    }
}

void LocateContact(Importer& im)
{
    // Neither the contact column nor the type column is required: if none is found the member is
    // null and nothing is logged.
    im.ContactField = FindFirst(im, {174, 181, 178, 175});
    im.ContactTypeField = Find(im, 219);
}

void LocateSection(Importer& im)
{
    if (im.CrsKeyInSecKey) {
        im.CrsField = Find(im, 233);
        if (im.CrsField == nullptr)
            Fail(im, "Section records should include a SecCrsRef (Course) field when crskeyinseckey defined.");
    }
    // The end columns are optional and may each be null. A start term without its end column then
    // names one single term.
    im.SecEndTermField = Find(im, 247);
    im.SecEndDayField = Find(im, 249);
    im.SecEndPerField = Find(im, 239);
}

void LocateGrade(Importer& im)
{
    // A missing section column and a missing course column are reported separately, so one grade
    // header can give both errors.
    im.GrdSecField = Find(im, 274);
    if (im.GrdSecField == nullptr)
        Fail(im, "Grade records must include a GrdSecRef (Section) field.");
    if (im.CrsKeyInSecKey) {
        im.CrsField = Find(im, 275);
        if (im.CrsField == nullptr)
            Fail(im, "Grade records should include a GrdCrsRef (Course) field when crskeyinseckey defined.");
    }
    im.GrdBinField = Find(im, 276);
    // This depends on the order of the tables in the run: a student header with column 78 must
    // have been read before this grade header. It is a note only, and the grades are still taken.
    if (im.GradesDontCreateSections && !im.HadStudentSections)
        Note(im, "#pragma gradesdontcreatesections is defined, but grades are imported before student sections");
}

void LocateCalendar(Importer& im)
{
    im.CalDateField = Find(im, 289);
    // The note is given only when there is a date column but no column 290; a header with neither
    // stays silent.
    if (im.CalDateField != nullptr && Find(im, 290) == nullptr)
        Note(im, "Calendar does not specify daily attendance value, all imported days assumed in-session.");
}

void LocateAttCode(Importer& im)
{
    // AttReasonField and AttValueFields are shared with the attendance kind, which fills them from
    // columns 332 and 333 to 341. They hold only for the header read last.
    im.AttReasonField = Find(im, 310);
    FindValueColumns(im, 301);
}

// The attendance slot columns, in the order they are preferred: the column
// id, the flag it sets, and the end column it needs with the error when
// that is missing.
struct AttSlot {
    int32_t id;
    // Null for the two time frame slots, 328 and 344: choosing one of them leaves all three flags
    // false, and that is how a time frame is told from the others.
    bool Importer::*flag;
    // 0 means that no end column is needed. The id 0 does exist, but it is the term key and cannot
    // be an end column.
    int32_t endID;
    // Null exactly where endID is 0, since it is used only when an end column is needed and not
    // found.
    char const* missingEnd;
};

// Single columns stand before the start and end pairs, so a header with both 329 and 342 is read
// by time slot from 329 and has no end column. Moving a row changes which column such a header
// uses.
AttSlot const kAttSlots[] = {
    {327, &Importer::AttByPeriod, 0, nullptr},
    {329, &Importer::AttByTimeSlot, 0, nullptr},
    {330, &Importer::AttBySection, 0, nullptr},
    {328, nullptr, 0, nullptr},
    {342, &Importer::AttByPeriod, 343, "Must include AttEndPerRef when using AttStartPerRef."},
    {346, &Importer::AttByTimeSlot, 347, "Must include AttEndTimeSlot when using AttStartTimeSlot."},
    {344, nullptr, 345, "Must include AttEndTimeFrameRef when using AttStartTimeFrameRef."},
};

// Chooses the one column that says when an absence took place, then the end, code, reason and
// value columns. The checks that can fail come before the renumbering of periods, which is left
// out for an unusable header, when nothing is written to the database, and for time slots.
void LocateAttendance(Importer& im)
{
    im.AttDateField = Find(im, 326);
    if (im.AttDateField == nullptr)
        Fail(im, "Attendance records must include an AttDate field.");
    // Cleared before the search so that at most one of the three is true after it, whatever the
    // last attendance header had set.
    im.AttByPeriod = im.AttByTimeSlot = im.AttBySection = false;
    im.AttEndField = nullptr;
    im.AttDurationField = Find(im, 348);
    im.AttStartField = nullptr;

    uint32_t const count = sizeof kAttSlots / sizeof kAttSlots[0];
    // Stops at the first slot found. If there is none, AttStartField stays null and all flags stay
    // false.
    for (uint32_t i = 0; i < count && im.AttStartField == nullptr; ++i) {
        AttSlot const& slot = kAttSlots[i];
        im.AttStartField = Find(im, slot.id);
        if (im.AttStartField == nullptr)
            continue;
        if (slot.flag != nullptr)
            im.*slot.flag = true;
        // This pair gets its own message with both column names, in addition to the general one
        // from the loop below.
        if (slot.id == 330 && Find(im, 328) != nullptr)
            im.Log->WarningF("%sAttendance header specified AttSecRef and AttTimeFrameRef, results will use AttSecRef "
                             "and ignore AttTimeFrameRef.",
                             im.FileLocation());
        // A start column without its end makes the header unusable; the search does not fall back
        // to a later slot. A header with 342, 346 and 347 but no 343 fails and is not read by time
        // slot.
        if (slot.endID != 0) {
            im.AttEndField = Find(im, slot.endID);
            if (im.AttEndField == nullptr)
                Fail(im, slot.missingEnd);
        }
        // Only later slots need checking, because the search would have ended at an earlier one.
        // With 327, 329 and 342 present, 327 is used and two warnings follow.
        for (uint32_t later = i + 1; later < count; ++later)
            im.CheckAttendanceKeyCollision(im.AttStartField, kAttSlots[later].id);
    }

    // Periods and time frames are numbered before the first line needs them.
    if ((im.AttEndField != nullptr || im.AttDurationField != nullptr) && im.HeaderUsable && im.WriteDB &&
        !im.AttByTimeSlot)
        im.Builder->RecalcPeriodsAndTimeFrames(im.SchoolDB);

    im.AttCodeField = Find(im, 331);
    im.AttReasonField = Find(im, 332);
    FindValueColumns(im, 333);
    im.AttHasValues = false;
    // Column 339 has index 6 and does not count: a header whose only value column is 339 leaves
    // AttHasValues false, though the column itself is still kept in AttValueFields.
    for (int32_t i = 0; i < 9; ++i)
        if (i != 339 - 333 && im.AttValueFields[i] != nullptr)
            im.AttHasValues = true;
}

void LocateMedCondit(Importer& im)
{
    im.MedConditTypeField = Find(im, 355);
    uint32_t types = 0;
    // The type column may be repeated in one header, and Find gives only the first, so the whole
    // list is walked to count them. The flag is assigned on each call and so goes back to false
    // for a header with one type column or none.
    for (Field* field = im.Fields->First(); field != nullptr; field = im.Fields->Next(field))
        if (field->FieldDef->ID == 355)
            ++types;
    im.MedConditMultiType = types > 1;
}

void LocateMedHist(Importer& im)
{
    // If none of the three columns is there, the member is null and no message is given.
    im.MedHistField = FindFirst(im, {365, 368, 366});
    im.MedHistTypeField = Find(im, 369);
}

// The staff kinds the conduct importer does not take.
void NoteStaffConductColumns(Importer& im)
{
    if (Find(im, 413) != nullptr)
        Note(im, "This version does not support staff Perps in Conduct.");
    if (Find(im, 416) != nullptr)
        Note(im, "This version does not support staff Victims in Conduct.");
    if (Find(im, 419) != nullptr)
        Note(im, "This version does not support staff Witnesses in Conduct.");
}

void LocateIncident(Importer& im)
{
    im.HadCndIn = true;
    // An incident line is its own incident, so the key column serves as the incident column, and
    // no outcome column applies.
    im.CndInField = im.KeyField;
    im.CndOutField = nullptr;
    // Raised here and never lowered, like the other Had flags, since these tell what the whole run
    // has brought.
    if (Find(im, 412) != nullptr)
        im.HadCndInPerp = true;
    NoteStaffConductColumns(im);
}

void LocateOutcome(Importer& im)
{
    im.HadCndOut = true;
    // An outcome table counts as bringing incidents too: its lines name one through column 457, or
    // have one generated from the outcome key.
    im.HadCndIn = true;
    im.CndOutField = im.KeyField;
    im.CndInField = Find(im, 457);
    if (im.CndInField == nullptr) {
        Note(im, "No CndOutInRef specified for Outcome, using CndOutKey to generate an Incident.");
        im.CndInField = im.KeyField;
    }
    if (Find(im, 461) != nullptr) {
        im.HadCndOutTarget = true;
        // True only after the fallback above, so that assignment has to come first. With a
        // generated incident, column 461 also counts as a perp column; with column 457 present it
        // counts as a target only.
        if (im.CndInField == im.KeyField)
            im.HadCndInPerp = true;
    }
    // An outcome header can hold incident columns as well, since the row of key 456 takes the
    // prefix CndIn besides CndOut.
    if (Find(im, 412) != nullptr)
        im.HadCndInPerp = true;
    if (Find(im, 462) != nullptr)
        Note(im, "This version does not support staff Targets in Conduct.");
    NoteStaffConductColumns(im);
}

void LocateNote(Importer& im)
{
    // The same list serves all five note kinds, so here the order, not the kind, settles which
    // column is used when a header has several.
    im.NoteField = FindFirst(im, {504, 507, 505, 510});
    if (im.NoteField == nullptr)
        Fail(im, "Must include a note key field when importing notes.");
    // Only outcome notes need an incident. As in LocateOutcome the key column stands in for a
    // missing one, but without a note in the log. KeyField is read without a test and must be set
    // before a locate routine is called.
    if (im.KeyField->FieldDef->ID == 502) {
        im.CndInField = Find(im, 503);
        if (im.CndInField == nullptr)
            im.CndInField = im.KeyField;
    }
}

void LocateFee(Importer& im)
{
    // Column 517 is not the key column of the kind, which is 515; a fee header needs both.
    im.FeeKeyField = Find(im, 517);
    if (im.FeeKeyField == nullptr)
        Fail(im, "Fee records must include a FeeKey field.");
    im.FeeAccountField = Find(im, 516);
    im.FeeCreditField = Find(im, 522);
    im.FeeDebitField = Find(im, 523);
    // One of the two is enough and both may be present. This is a separate check, so a header
    // lacking the fee key as well logs two errors.
    if (im.FeeCreditField == nullptr && im.FeeDebitField == nullptr)
        Fail(im, "Fee records must include a FeeCredit or FeeDebit field.");
}

void LocateBell(Importer& im)
{
    // A missing time column is only noted, and the schedule itself is still stored.
    im.BellTimeField = FindFirst(im, {539, 540});
    if (im.BellTimeField == nullptr)
        Note(im, "Imported a bell schedule with no time key fields.");
}

void LocateTumble(Importer& im)
{
    // As with bell schedules, a missing period column does not stop the tumble from being stored.
    im.TumPerField = FindFirst(im, {544, 545});
    if (im.TumPerField == nullptr)
        Note(im, "Imported a tumble with no period key fields.");
}

// The record kinds. A kind's store routine is filled in here once its
// importer exists; until then its tables are read and nothing is stored.
QVUniversalImport::QVRecordKind kRecordKinds[] = {
    {0, "Terms", &QVUniversalImport::StoreTermFields, nullptr},
    {8, "Days", &QVUniversalImport::StoreRotDayFields, nullptr},
    {13, "Periods", &QVUniversalImport::StorePeriodFields, nullptr},
    {21, "Rooms", &QVUniversalImport::StoreRoomFields, nullptr},
    {24, "Students", &QVUniversalImport::StoreStudentFields, LocateStudent},
    {104, "Staff", &QVUniversalImport::StoreStaffFields, nullptr},
    {172, "Student Contacts", &QVUniversalImport::StoreContactFields, LocateContact},
    {173, "Staff Contacts", &QVUniversalImport::StoreContactFields, LocateContact},
    {226, "Courses", &QVUniversalImport::StoreCourseFields, nullptr},
    {230, "Sections", &QVUniversalImport::StoreSectionFields, LocateSection},
    {266, "Bins", &QVUniversalImport::StoreBinFields, nullptr},
    {273, "Grades", &QVUniversalImport::StoreGradeFields, LocateGrade},
    {284, "Grading Scores", &QVUniversalImport::StoreGradeScoreFields, nullptr},
    {287, "Calendar", &QVUniversalImport::StoreCalendarFields, LocateCalendar},
    {298, "Attendance Codes", &QVUniversalImport::StoreAttCodeFields, LocateAttCode},
    {312, "Attendance Reasons", &QVUniversalImport::StoreAttReasonFields, nullptr},
    {318, "Time Frames", &QVUniversalImport::StoreTimeFrameFields, nullptr},
    {325, "Attendance", &QVUniversalImport::StoreAttendanceFields, LocateAttendance},
    {349, "Medical Condition Types", &QVUniversalImport::StoreMedConditTypeFields, nullptr},
    {353, "Student Medical Conditions", &QVUniversalImport::StoreMedConditFields, LocateMedCondit},
    {354, "Staff Medical Conditions", &QVUniversalImport::StoreMedConditFields, LocateMedCondit},
    {358, "Medical History Types", &QVUniversalImport::StoreMedHistTypeFields, nullptr},
    {363, "Student Medical History", &QVUniversalImport::StoreMedHistFields, LocateMedHist},
    {364, "Staff Medical History", &QVUniversalImport::StoreMedHistFields, LocateMedHist},
    {371, "Conduct Types", &QVUniversalImport::StoreCndInTypeFields, nullptr},
    {384, "Conduct Types", &QVUniversalImport::StoreCndOutTypeFields, nullptr},
    {393, "Conduct", &QVUniversalImport::StoreConductFields, LocateIncident},
    {456, "Conduct", &QVUniversalImport::StoreConductFields, LocateOutcome},
    {490, "Conduct Reasons", &QVUniversalImport::StoreCndOutReasonFields, nullptr},
    {494, "Conduct Status", &QVUniversalImport::StoreCndOutStatusFields, nullptr},
    {498, "Student Notes", &QVUniversalImport::StoreNoteFields, LocateNote},
    {499, "Staff Notes", &QVUniversalImport::StoreNoteFields, LocateNote},
    {500, "Section Notes", &QVUniversalImport::StoreNoteFields, LocateNote},
    {501, "Conduct Incident Notes", &QVUniversalImport::StoreNoteFields, LocateNote},
    {502, " Conduct Outcome Notes", &QVUniversalImport::StoreNoteFields, LocateNote},
    {512, "Fee Accounts", &QVUniversalImport::StoreFeeAccountFields, nullptr},
    {515, "Fees", &QVUniversalImport::StoreFeeFields, LocateFee},
    {534, "Lookup Tables", &QVUniversalImport::StoreLutFields, nullptr},
    {537, "Bell Schedules", &QVUniversalImport::StoreBellFields, LocateBell},
    {542, "Tumbles", &QVUniversalImport::StoreTumbleFields, LocateTumble},
    {546, "Custom Tables", &QVUniversalImport::StoreCustTblFields, nullptr},
    {550, "Lunch", &QVUniversalImport::StoreLunchFields, nullptr},
};

// Compares the number of rows only; that the ids agree with those of the key fields is not checked
// here.
static_assert(sizeof kRecordKinds / sizeof kRecordKinds[0] == 42, "one kind per key field");

// Gives a pointer that can be written through, which the swap below needs. The result is null for
// an id without a kind, such as 355, which is a column and not a key.
QVUniversalImport::QVRecordKind* FindKind(int32_t keyFieldID)
{
    for (QVUniversalImport::QVRecordKind& kind : kRecordKinds)
        if (kind.KeyFieldID == keyFieldID)
            return &kind;
    return nullptr;
}

}  // namespace

// Hands the row out as const, so outside this file a store routine can be changed only through the
// swap.
QVUniversalImport::QVRecordKind const* QVFindRecordKind(int32_t keyFieldID) { return FindKind(keyFieldID); }

// Returns the routine that was in place so that the caller can put it back with a second call.
// Null can mean an unknown id or a kind that had no routine. The table is shared by the whole
// program, so the change is seen by every importer that looks the kind up afterwards.
QVUniversalImport::StoreRoutineFunc QVSwapStoreRoutine(int32_t keyFieldID, QVUniversalImport::StoreRoutineFunc routine)
{
    QVUniversalImport::QVRecordKind* kind = FindKind(keyFieldID);
    if (kind == nullptr)
        return nullptr;
    QVUniversalImport::StoreRoutineFunc old = kind->StoreRoutine;
    kind->StoreRoutine = routine;
    return old;
}

// Only warns; the choice was made by the caller, which must pass a column that was found. A column
// missing from the header is no collision and is passed over.
void QVUniversalImport::CheckAttendanceKeyCollision(QVImportField const* chosen, int32_t id)
{
    QVImportField const* other = Fields->FindByID(id);
    if (other != nullptr)
        Log->WarningF("%sAttendance header specified %s and %s, results will use the first, ignore the second.",
                      FileLocation(), chosen->FieldDef->Name.Get(), other->FieldDef->Name.Get());
}
