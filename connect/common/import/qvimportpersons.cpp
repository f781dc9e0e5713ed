// The store routines of students and staff members, and the fields every
// person (students, staff, contacts) shares: names, addresses, language.
// A student line may also write a locker, licence plates, a medical alert,
// a legal-alert note, schedule links to sections and a homeroom section
// with its meeting. Columns that are none of these go to the custom-field
// store.
#include <cstdint>
#include <cstring>
#include <memory>

#include "ilog.h"
#include "qvdbaddress.h"
#include "qvdbhistory.h"
#include "qvdblocker.h"
#include "qvdbmeeting.h"
#include "qvdbnote.h"
#include "qvdbpersonsection.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvimportstore.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xdbcustomfield.h"
#include "xdbindex.h"
#include "xdbownedstring.h"
#include "xpersonnameparser.h"
#include "xstrutil.h"

namespace {

using namespace QVImportStore;
// Stands for "no record" in index fields. As a field definition it also marks the medical alert
// among a person's medical-condition records.
constexpr uint32_t kNone = XDBTable::kNoRecord;
constexpr int32_t kNoColumn = INT32_MIN;
// The alert is found again by this key on later imports; with another text, existing alerts would
// be missed and a second note made beside them.
char const kLegalAlertKey[] = "QUORVEL_LEGAL_ALERT_ADMINKEY";

// Slots of PendingAddresses, in the order in which the address columns are numbered and in which
// StorePersonField lists its type names.
enum { kHome = 0, kMail = 1, kWork = 2 };

// The working values of one student line.
struct StudentLine {
    // The homeroom values are only collected while the columns are read, because StoreHomeroom
    // needs them together and they may come in any order.
    XString homeroomName;
    XString roomKey;
    XString teacherRef;
    XString periodRef;
    // While this is kNone, StoreHomeroom matches sections in any room and makes no meeting.
    uint32_t roomIdx = kNone;
    QVDBLocker* locker = nullptr;  // owned while set
    // Set when a column names the homeroom section directly; the section is then not worked out
    // from name, room and teacher.
    bool homeroomGiven = false;

    // PutLocker sets the pointer to null after its own delete, so a locker already stored is not
    // deleted twice.
    ~StudentLine() { delete locker; }
};

// The person context of students and staff: the tables their columns write.
struct PersonTables {
    // The callers fill these by position and all have the same type, so a changed order here would
    // still compile and send columns to the wrong tables.
    XDBTable* person;
    XDBTable* address;
    XDBTable* custom;
    XDBTable* licPlate;
    XDBTable* medCondit;
    XDBTable* medHist;
    XDBTable* note;
};

// Must run before the first column of a line is stored, since the shared routines find their
// tables through these members. It also drops what an earlier line left pending, so that one
// person's address or full-name state can't reach the next.
void SetPersonContext(QVUniversalImport& im, PersonTables const& tables)
{
    im.PersonTable = tables.person;
    im.AddressTable = tables.address;
    im.CustomTable = tables.custom;
    im.CustomDefTable = im.SchoolDB->m_CDEF;
    im.LicPlateTable = tables.licPlate;
    im.MedConditTable = tables.medCondit;
    im.MedHistTable = tables.medHist;
    im.NoteTable = tables.note;
    // Addresses still pending here are discarded, not stored; a line that wants to keep its own
    // must call PutAddresses before it ends.
    for (XDBRecord*& address : im.PendingAddresses) {
        delete address;
        address = nullptr;
    }
    im.ClearPendingCustomField();
    im.FullNameStored = false;
}

// Tells students from staff by the table set in SetPersonContext, so the answer only holds once
// the context is set.
bool IsStudentTable(QVUniversalImport const& im) { return im.PersonTable == im.SchoolDB->m_STUD; }

// Notes that a value of the type by which photos are matched was seen.
void CheckPhotoIndex(QVUniversalImport& im, int32_t type, XString const& value)
{
    // The flags are only raised here, and one non-empty value of the right type is enough. A blank
    // column doesn't count.
    if (im.SchoolConf == nullptr || value.Length() == 0)
        return;
    if (IsStudentTable(im)) {
        if (im.SchoolConf->StudPhotoIndexType == type)
            im.HadStudPhotoId = true;
    } else if (im.SchoolConf->EffectiveStaffPhotoIndexType() == type) {
        im.HadStaffPhotoId = true;
    }
}

// A person whose index a linked record needs is put first when new.
void PutPerson(QVUniversalImport& im, XDBRecord* person) { PutIfNew(im.PersonTable, person); }

// Plates add up: a new value gets its own record, a repeated one finds the existing record, and an
// empty one removes nothing.
void StoreLicPlate(QVUniversalImport& im, XDBRecord* person, XString const& value)
{
    if (im.LicPlateTable == nullptr || !im.LicPlateTable->IsOpen()) {
        // A reference into the importer's own array, so the warning appears once and not again for
        // each person.
        bool& warned = im.WarnedOnce[QVUniversalImport::kWarnedLicPlate];
        if (!warned)
            im.Log->WarningF("%sTried to import non-matching license plate header.", im.FileLocation());
        warned = true;
        return;
    }
    if (value.Length() == 0)
        return;
    // The plate is tied to its owner by record index, which a new person has only after being put.
    PutPerson(im, person);
    std::unique_ptr<XDBOwnedString> plate(static_cast<XDBOwnedStringTable*>(im.LicPlateTable)
                                              ->FindOrNewByOwnerValue(person->GetRecordIdx(), value.Get()));
    im.MarkRecordRead(im.LicPlateTable, plate.get());
    PutIfNew(im.LicPlateTable, plate.get());
}

// The person's one medical-condition record without a condition type.
XDBCustomField* FindMedAlert(QVUniversalImport& im, XDBRecord* person)
{
    // Puts the person even if no alert follows, because the lookup already needs the owner's
    // index.
    PutPerson(im, person);
    auto* table = static_cast<XDBCustomFieldTable*>(Writable(im.MedConditTable));
    return table->FindByOwnerFieldDef(person->GetRecordIdx(), kNone);
}

// Relies on FindMedAlert having put the person; the owner index would otherwise not be valid. The
// caller owns the result.
XDBCustomField* NewMedAlert(QVUniversalImport& im, XDBRecord* person)
{
    XDBCustomField* alert = new XDBCustomField(im.SchoolDB);
    alert->PutOwnerIdx(person->GetRecordIdx());
    alert->PutFieldDefIdx(kNone);
    return alert;
}

// The mark is set before the put, so that the stored record carries it.
void PutMedAlert(QVUniversalImport& im, XDBCustomField* alert)
{
    im.MarkRecordRead(im.MedConditTable, alert);
    QVUniversalImport::PutRecord(im.MedConditTable, alert);
}

void StoreMedAlert(QVUniversalImport& im, XDBRecord* person, XString const& value)
{
    // An empty value makes no record, but it does blank the text of an existing one, which stays
    // in the table.
    std::unique_ptr<XDBCustomField> alert(FindMedAlert(im, person));
    if (alert == nullptr) {
        if (value.Length() == 0)
            return;
        alert.reset(NewMedAlert(im, person));
    }
    alert->PutValue(value.Get());
    // Type 1 is a plain alert and 2 a life-threatening one; a life-threatening column later in the
    // line can still raise it.
    alert->PutValueType(1);
    PutMedAlert(im, alert.get());
}

void StoreLifeThreatening(QVUniversalImport& im, XDBRecord* person, XString const& value)
{
    // Whatever ValueIsFalse doesn't accept as false counts as yes, including free text.
    bool const no = im.ValueIsFalse(value);
    // A "no" without an alert does nothing, and a "no" with one sets its type to 1 and keeps the
    // text. A "yes" without an alert makes one with a standard text, which an alert column later
    // in the line replaces.
    std::unique_ptr<XDBCustomField> alert(FindMedAlert(im, person));
    if (alert == nullptr) {
        if (no)
            return;
        alert.reset(NewMedAlert(im, person));
        alert->PutValue("Life threatening condition");
    }
    alert->PutValueType(no ? 1 : 2);
    PutMedAlert(im, alert.get());
}

void StoreLegalAlert(QVUniversalImport& im, XDBRecord* person, XString const& value)
{
    PutPerson(im, person);
    auto* table = static_cast<QVDBNoteTable*>(im.NoteTable);
    XString const key(kLegalAlertKey);
    // Looked up without creating first, so that a blank column doesn't give each person an empty
    // alert note.
    std::unique_ptr<QVDBNote> note(table->FindByOwnerAdminKey(person->GetRecordIdx(), key));
    if (note == nullptr) {
        if (value.Length() == 0)
            return;
        note.reset(table->FindOrNewByOwnerAdminKey(person->GetRecordIdx(), key));
    }
    note->PutTitle("Legal Alert");
    note->PutContent(value);
    // Severity 2 is the alert level. Emptying the column keeps the note but sets its severity to
    // 0, so it no longer counts as an alert.
    note->PutSeverity(value.Length() != 0 ? 2 : 0);
    im.MarkRecordRead(table, note.get());
    QVUniversalImport::PutRecord(table, note.get());
}

void PutLocker(QVUniversalImport& im, StudentLine& line)
{
    // Null means no locker is open, which makes the call harmless before the first locker column
    // and at the end of a line without one.
    if (line.locker == nullptr)
        return;
    QVUniversalImport::PutRecord(im.SchoolDB->m_STUD_LOCK, line.locker);
    delete line.locker;
    line.locker = nullptr;
}

// A schedule link from the student to the section the value names.
void StoreScheduleLink(QVUniversalImport& im, QVDBStudent* student, XString const& value, bool homeroom)
{
    // A copy, because BuildSecCrsKey changes the key in place when section keys are made up with
    // the course.
    XString key = value;
    if (im.CrsKeyInSecKey && im.CrsField != nullptr)
        im.BuildSecCrsKey(key, im.CrsField->GetFullValue());
    std::unique_ptr<QVDBSection> section(im.GetSection(key));
    // A new section must be in its table before Link can use its index. The put at the end then
    // writes the section again after the link is made.
    PutIfNew(im.SchoolDB->m_SECT, section.get());
    Link(im, im.SchoolDB->m_STUD_SECT, student->GetRecordIdx(), section->GetRecordIdx());
    // Changes only the student in memory; StoreStudentFields writes it at the end of the line.
    if (homeroom)
        student->PutHomeRoomSecIdx(section->GetRecordIdx());
    QVUniversalImport::PutRecord(im.SchoolDB->m_SECT, section.get());
}

// The first section of the name (and room, when set) that the teacher (when
// set) is linked to, or null. Matches are walked in index order.
QVDBSection* FindHomeroom(QVUniversalImport& im, XString const& name, uint32_t roomIdx, QVDBStaff const* teacher)
{
    QVDBSectionTable* sections = im.SchoolDB->m_SECT;
    QVDBSection probe(im.SchoolDB);
    probe.PutName(name);
    probe.PutRoomIdx(roomIdx);
    // Without a room only the names are compared. Comparing the room as well would look for
    // sections whose room is kNone and miss those that have one.
    XDBCompareFunc compare = roomIdx == kNone ? QVDBSection::CompareName : QVDBSection::CompareNameRoom;
    XDBIndexSearch search(sections->Index(QVDBSectionTable::Idx::NMRM));
    for (XDBRecord* found = search.FindFirstCustom(&probe, compare); found != nullptr;
         found = search.FindNextCustom(&probe, compare)) {
        // Owns each match for one round, so sections that don't fit are freed; release hands the
        // one that does to the caller.
        std::unique_ptr<QVDBSection> section(static_cast<QVDBSection*>(found));
        if (teacher == nullptr)
            return section.release();
        std::unique_ptr<XDBOwnedRecord> link(
            im.SchoolDB->m_STAF_SECT->FindByOwnerRecord(teacher->GetRecordIdx(), section->GetRecordIdx()));
        if (link != nullptr)
            return section.release();
    }
    return nullptr;
}

// The homeroom section the line's homeroom columns describe: found by name,
// room and teacher, or made with the key name-room-teacher, a meeting in
// the room and the teacher link. The student is linked to it.
void StoreHomeroom(QVUniversalImport& im, QVDBStudent* student, StudentLine const& line)
{
    XString const name = line.homeroomName.Length() != 0 ? line.homeroomName : XString("HomeRoom");
    // Without a teacher reference this stays null, and FindHomeroom then takes the first match
    // whoever teaches it.
    std::unique_ptr<QVDBStaff> teacher(line.teacherRef.Length() != 0 ? im.GetStaff(line.teacherRef) : nullptr);
    // Missing parts stay empty but keep their dashes: no name, room 12 and teacher T1 give
    // "HomeRoom-12-T1", and without the room it is "HomeRoom--T1".
    XString const key = name + "-" + line.roomKey + "-" + line.teacherRef;

    std::unique_ptr<QVDBSection> section(FindHomeroom(im, name, line.roomIdx, teacher.get()));
    // A section found under the key this step makes is one the importer
    // made: it is refreshed like a new one, so that it stays visible after
    // the next full import. Sections imported under their own keys are
    // taken as they are.
    if (section != nullptr && XString(section->GetAdminKey()).CompareCI(key) == 0)
        section.reset();
    if (section == nullptr) {
        // After the reset above, this finds the same section again by its key, now on the path
        // that refreshes name, room, meeting and mark.
        section.reset(im.GetSection(key));
        section->PutName(name);
        section->PutRoomIdx(line.roomIdx);
        // The meeting and the teacher link below both need the section's index, so a new section
        // is put before them.
        PutIfNew(im.SchoolDB->m_SECT, section.get());
        if (line.roomIdx != kNone) {
            uint32_t period = im.GetPeriodIdx(line.periodRef);
            // The meeting has no term and takes the rotation day of an empty key. Being searched
            // first, it is reused when the same homeroom comes up for the next student.
            std::unique_ptr<QVDBMeeting> meeting(im.SchoolDB->m_IMP_MEET->FindOrNewByOwnerTermDayPeriod(
                section->GetRecordIdx(), kNone, im.GetRotDayIdx(XString()), period));
            im.MarkRecordRead(im.SchoolDB->m_IMP_MEET, meeting.get());
            meeting->PutRoomIdx(line.roomIdx);
            QVUniversalImport::PutRecord(im.SchoolDB->m_IMP_MEET, meeting.get());
        }
        if (teacher != nullptr)
            Link(im, im.SchoolDB->m_STAF_SECT, teacher->GetRecordIdx(), section->GetRecordIdx());
        im.MarkRecordRead(im.SchoolDB->m_SECT, section.get());
        QVUniversalImport::PutRecord(im.SchoolDB->m_SECT, section.get());
    }
    // Done for found and made sections alike; the branch above only prepares the section.
    Link(im, im.SchoolDB->m_STUD_SECT, student->GetRecordIdx(), section->GetRecordIdx());
    student->PutHomeRoomSecIdx(section->GetRecordIdx());
    QVUniversalImport::PutRecord(im.SchoolDB->m_SECT, section.get());
}

// The person key of a line; an empty one stores nothing, with a note.
bool HasPersonKey(QVUniversalImport& im, XString const& key, char const* kind)
{
    // A false result must end the line at once, before a person is looked up, or a record with an
    // empty key would be made.
    if (key.Length() != 0)
        return true;
    im.Log->InfoF("%sBlank %s key used, line not stored.", im.FileLocation(), kind);
    return false;
}

}  // namespace

// Finds or makes the student, sets the table context, then stores the columns in their order in
// the line. Homeroom, last locker and addresses wait for the end because they gather several
// columns. The student is put last, so that changes made along the way, such as the homeroom
// index, are saved too.
void QVUniversalImport::StoreStudentFields()
{
    XString const key = KeyField->GetFullValue();
    if (!HasPersonKey(*this, key, "student"))
        return;
    GetRetainedStudent(key);
    // The importer keeps this record and nothing here deletes it; a reference to the same student
    // can find it again.
    QVDBStudent* const student = RetainedStudent;
    student->SetDefinedExplicit();
    SetPersonContext(*this, {SchoolDB->m_STUD, SchoolDB->m_STUD_ADDR, SchoolDB->m_STUD_CUST, SchoolDB->m_STUD_LICP,
                             SchoolDB->m_STUD_MEDC, SchoolDB->m_STUD_MEDH, SchoolDB->m_STUD_NOTE});
    StudentLine line;

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        XString const value = field->GetFullValue();
        switch (field->FieldDef->ID) {
        case 24:
            // Only fills a gap, while column 25 overwrites. With 24 = A and 25 = B the number ends
            // as B in either order.
            if (student->GetIDNumber()[0] == '\0')
                student->PutIDNumber(value);
            CheckPhotoIndex(*this, kQVPhotoIndexType_StudentNumber, value);
            break;
        case 25:
            student->PutIDNumber(value);
            CheckPhotoIndex(*this, kQVPhotoIndexType_StudentNumber, value);
            break;
        case 54:
            student->PutGradeLevel(value);
            break;
        case 55:
            line.roomKey = value;
            line.roomIdx = GetRoomIdx(value);
            break;
        case 56:
            line.teacherRef = value;
            break;
        case 57:
            line.periodRef = value;
            break;
        case 58:
            // An empty reference clears the counselor; looking it up would ask for a staff member
            // with an empty key.
            student->PutCounselorIdx(value.Length() != 0 ? GetStaffIdx(value) : kNone);
            break;
        case 59:
            // A line may name several lockers. The one before is stored and freed here, since the
            // pointer is about to be replaced.
            PutLocker(*this, line);
            if (value.Length() != 0) {
                line.locker = SchoolDB->m_STUD_LOCK->FindOrNewByOwnerLocker(student->GetRecordIdx(), value);
                MarkRecordRead(SchoolDB->m_STUD_LOCK, line.locker);
            }
            break;
        case 60:
            // The combination belongs to the locker column before it; without one, or after a
            // blank one, it is ignored.
            if (line.locker != nullptr)
                line.locker->PutCombo(value);
            break;
        case 61:
            student->PutBusIn(value);
            break;
        case 62:
            student->PutBusOut(value);
            break;
        case 78:
            if (value.Length() != 0)
                StoreScheduleLink(*this, student, value, false);
            break;
        case 79:
            // A blank section column leaves homeroomGiven false, so the homeroom can still be
            // built from the other columns.
            if (value.Length() != 0) {
                StoreScheduleLink(*this, student, value, true);
                line.homeroomGiven = true;
            }
            break;
        case 88:
            line.homeroomName = value;
            break;
        case 99:
            StoreNote(student->GetRecordIdx(), XString(kInternalNoteKey), value, SchoolDB->m_STUD_NOTE);
            break;
        case 100:
            student->PutLunchIdx(GetLunchIdx(value));
            break;
        case 102:
            student->PutIsESE(ValueIsTrue(value) ? "Yes" : "No");
            break;
        case 103:
            student->PutIsESL(ValueIsTrue(value) ? "Yes" : "No");
            break;
        default:
            // Passes through up to three stages: fields students and staff share, then fields of
            // every person, then custom fields.
            StoreMainPersonField(student, field);
            break;
        }
    }
    ClearPendingCustomField();

    // Name, room or teacher alone is enough. A period alone is not, as it only serves the meeting
    // of a section that is made.
    if (!line.homeroomGiven && (line.roomIdx != kNone || line.teacherRef.Length() != 0 ||
                                line.homeroomName.Length() != 0))
        StoreHomeroom(*this, student, line);

    PutLocker(*this, line);
    // Must come before the next person's context is set, which would throw the pending addresses
    // away.
    PutAddresses();
    PutRecord(SchoolDB->m_STUD, student);
}

// Follows the same steps as StoreStudentFields, without lockers, sections and homeroom.
void QVUniversalImport::StoreStaffFields()
{
    XString const key = KeyField->GetFullValue();
    if (!HasPersonKey(*this, key, "staff"))
        return;
    GetRetainedStaff(key);
    QVDBStaff* const staff = RetainedStaff;
    staff->SetDefinedExplicit();
    SetPersonContext(*this, {SchoolDB->m_STAF, SchoolDB->m_STAF_ADDR, SchoolDB->m_STAF_CUST, SchoolDB->m_STAF_LICP,
                             SchoolDB->m_STAF_MEDC, SchoolDB->m_STAF_MEDH, SchoolDB->m_STAF_NOTE});

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        XString const value = field->GetFullValue();
        switch (field->FieldDef->ID) {
        case 104:
            if (staff->GetIDNumber()[0] == '\0')
                staff->PutIDNumber(value);
            CheckPhotoIndex(*this, kQVPhotoIndexType_StudentNumber, value);
            break;
        case 105:
            staff->PutIDNumber(value);
            CheckPhotoIndex(*this, kQVPhotoIndexType_StudentNumber, value);
            break;
        case 158:
            staff->PutPosition(value);
            break;
        case 159:
            staff->PutDepartment(value);
            break;
        case 170:
            // A note hangs on its owner's index, so a new staff member is put before the note is
            // stored.
            PutPerson(*this, staff);
            StoreNote(staff->GetRecordIdx(), XString(kInternalNoteKey), value, SchoolDB->m_STAF_NOTE);
            break;
        default:
            StoreMainPersonField(staff, field);
            break;
        }
    }
    ClearPendingCustomField();
    PutAddresses();
    PutRecord(SchoolDB->m_STAF, staff);
}

void QVUniversalImport::StoreCustTblFields() {}

bool QVUniversalImport::StoreMainPersonField(QVDBMainPerson* person, QVImportField* field)
{
    // Student and staff twins: the student id, and the staff id.
    struct Twin {
        int32_t student;
        int32_t staff;
    };
    enum Kind { kSex, kBirth, kTrack, kParkSpot, kParkPermit, kLicPlate, kSSN, kPhotoID, kStateID, kActive,
                kEnter, kLeave, kCalendar, kMedAlert, kLifeThreatening, kLegalAlert, kBell, kKinds };
    // The rows must stay in the order of Kind, since the row number found is used as the kind. Id
    // 147 is found in row 1 and so is handled as kBirth, just like 33.
    static Twin const kTwins[kKinds] = {{32, 146}, {33, 147}, {53, 156}, {63, 131}, {64, 132}, {65, 133},
                                        {86, 154}, {87, 155}, {98, 169}, {89, 160}, {90, 161}, {91, 162},
                                        {92, 163}, {93, 164}, {94, 165}, {95, 166}, {96, 167}};
    int32_t const id = field->FieldDef->ID;
    int kind = 0;
    while (kind < kKinds && kTwins[kind].student != id && kTwins[kind].staff != id)
        ++kind;
    // No twin matched, so the column is tried as one that contacts have as well.
    if (kind == kKinds)
        return StorePersonField(person, field);

    bool const student = IsStudentTable(*this);
    XString const value = field->GetFullValue();
    XDate date;
    switch (kind) {
    case kSex: {
        // Only the first letter counts, in either case: "male" gives 1, "F" gives 2 and other
        // letters give 0.
        char c = static_cast<char>(XToUpper(*value[0]));
        person->PutSex(c == 'M' ? 1 : c == 'F' ? 2 : 0);
        break;
    }
    case kBirth:
        ReadDate(date, value);
        person->PutBirthDate(date);
        break;
    case kTrack:
        person->PutTrack(value);
        break;
    case kParkSpot:
        person->PutParkingSpot(value);
        break;
    case kParkPermit:
        person->PutParkingPermit(value);
        break;
    case kLicPlate:
        StoreLicPlate(*this, person, value);
        break;
    case kSSN:
        person->PutSSN(value);
        CheckPhotoIndex(*this, kQVPhotoIndexType_SSN, value);
        break;
    case kPhotoID:
        person->PutPhotoID(value);
        CheckPhotoIndex(*this, kQVPhotoIndexType_PhotoID, value);
        break;
    case kStateID:
        person->PutStateID(value);
        CheckPhotoIndex(*this, kQVPhotoIndexType_StateID, value);
        break;
    case kActive:
        // Active unless the value reads as false, so an unknown word keeps the person active.
        person->PutActive(!ValueIsFalse(value));
        break;
    case kEnter:
        ReadDate(date, value);
        person->PutEnterDate(date);
        break;
    case kLeave:
        ReadDate(date, value);
        person->PutLeaveDate(date);
        // The leave date itself is still an active day: a date of today gives active, yesterday's
        // doesn't, and no date means active. This overwrites an active column read earlier in the
        // line.
        person->PutActive(date.IsNull() || XDate::Today().Raw() <= date.Raw());
        break;
    case kCalendar:
        (student ? HadStdCalRef : HadStaffCalRef) = true;
        // The flag beside this is raised by the column being there, even when its value is empty.
        person->PutCalendarIdx(GetCalendarIdx(value));
        break;
    case kMedAlert:
        StoreMedAlert(*this, person, value);
        break;
    case kLifeThreatening:
        StoreLifeThreatening(*this, person, value);
        break;
    case kLegalAlert:
        StoreLegalAlert(*this, person, value);
        break;
    case kBell:
        person->PutBellIdx(GetBellIdx(value));
        break;
    }
    return true;
}

// Takes address columns first, by arithmetic on the id, then the name and language columns by
// table. What matches neither goes to StoreCustomField, whose result is returned; the rest return
// true.
bool QVUniversalImport::StorePersonField(QVDBPerson* person, QVImportField* field)
{
    // The ids of each kind's column for students, staff and contacts;
    // kNoColumn where a kind has none (-1 and -2 are ids of void and
    // concatenation columns, which never match).
    enum Kind { kSalutation, kLast, kFirst, kMiddle, kSuffix, kFull, kAddressType, kLanguage, kGoesBy, kKinds };
    // Rows follow Kind. The five name parts must stay ahead of kFull, because the test for blank
    // name columns below relies on kind <= kSuffix.
    static int32_t const kIds[kKinds][3] = {{26, 106, 176}, {27, 107, 177}, {28, 108, 178},
                                            {29, 109, 179}, {30, 110, 180}, {31, 111, 175},
                                            {34, 112, 182}, {80, 148, 214}, {97, 168, kNoColumn}};
    // The first id of each kind's three address groups (home, mail, work).
    static int32_t const kAddressIds[3] = {35, 113, 183};

    int32_t const id = field->FieldDef->ID;
    XString const value = field->GetFullValue();
    for (int32_t first : kAddressIds) {
        // Each kind of person has 18 address ids in a row, three groups of six fields. For a
        // student's id 44, 44 - 35 = 9 gives group 1 (Mail) and field 3 (state).
        if (id < first || id >= first + 18)
            continue;
        int32_t const group = (id - first) / 6;
        XDBRecord*& pending = PendingAddresses[group];
        static char const* const kTypes[3] = {"Home", "Mail", "Work"};
        // Opens the record at the group's first column and leaves it alone afterwards, so the six
        // fields collect in one address, stored later by PutAddresses.
        GetAddress(pending, person, XString(kTypes[group]));
        auto* address = static_cast<QVDBAddress*>(pending);
        switch ((id - first) % 6) {
        case 0:
            address->PutAddr1(CaseAsProperName(value));
            break;
        case 1:
            address->PutAddr2(CaseAsProperName(value));
            break;
        case 2:
            address->PutCity(CaseAsProperName(value));
            break;
        case 3:
            address->PutState(CaseAsProperNameMinLen(value, 4));
            break;
        case 4:
            address->PutCountry(CaseAsProperNameMinLen(value, 4));
            break;
        default:
            address->PutZip(value);
            break;
        }
        return true;
    }

    int kind = 0;
    while (kind < kKinds && kIds[kind][0] != id && kIds[kind][1] != id && kIds[kind][2] != id)
        ++kind;
    // An empty name column after a full name keeps what the full name gave.
    if (kind <= kSuffix && FullNameStored && value.Length() == 0)
        return true;
    switch (kind) {
    case kSalutation:
        person->PutSalutation(CaseAsProperName(value));
        break;
    case kLast:
        person->PutLastName(CaseAsProperName(value));
        break;
    case kFirst:
        person->PutFirstName(CaseAsProperName(value));
        // The first name also serves as the goes-by name until there is one; a filled goes-by
        // column replaces it.
        if (person->GetGoesByName()[0] == '\0')
            person->PutGoesByName(CaseAsProperName(value));
        break;
    case kMiddle:
        person->PutMiddleName(CaseAsProperName(value));
        break;
    case kSuffix:
        person->PutNameSuffix(CaseAsSuffix(value));
        break;
    case kFull:
        TranslatePersonFullName(person, value);
        FullNameStored = true;
        break;
    case kAddressType:
        // Stores the home-slot address read so far and opens one of the given type in its place.
        // Home address columns after this one go to the new type, so the type column has to come
        // before them.
        PutAddress(PendingAddresses[kHome]);
        GetAddress(PendingAddresses[kHome], person, value);
        break;
    case kLanguage:
        person->PutLanguage(CaseAsProperName(value));
        break;
    case kGoesBy:
        if (value.Length() != 0)
            person->PutGoesByName(CaseAsProperName(value));
        break;
    default:
        return StoreCustomField(person, field);
    }
    return true;
}

// Splits the full name and fills only the parts the person lacks, so names from earlier columns or
// imports win over the parsed ones.
void QVUniversalImport::TranslatePersonFullName(QVDBPerson* person, XString const& fullName)
{
    if (fullName.Length() == 0)
        return;
    XString last;
    XString first;
    XString middle;
    XString salutation;
    NameParser->Parse(last, first, middle, salutation, fullName);
    last = CaseAsProperName(last);
    first = CaseAsProperName(first);
    middle = CaseAsProperName(middle);
    salutation = CaseAsProperName(salutation);

    if (person->GetSalutation()[0] == '\0')
        person->PutSalutation(salutation);
    if (person->GetFirstName()[0] == '\0')
        person->PutFirstName(first);
    if (person->GetMiddleName()[0] == '\0')
        person->PutMiddleName(middle);
    if (person->GetGoesByName()[0] == '\0')
        person->PutGoesByName(first);
    // A new person's last name is a placeholder (its key, or "~" and the
    // key); an imported one is kept.
    char const* current = person->GetLastName();
    // For the key 1001, a last name of "1001" or "~1001" is replaced by the parsed one, while
    // "Smith" stays.
    XString const adminKey(person->GetAdminKey());
    if (current[0] == '\0' || adminKey == current || XString("~") + adminKey == current)
        person->PutLastName(last);
}

void QVUniversalImport::GetAddress(XDBRecord*& address, QVDBPerson* person, XString const& type)
{
    // An open address is kept whatever type is asked for; to change the type, the slot must be
    // emptied by PutAddress first.
    if (address != nullptr)
        return;
    PutIfNew(PersonTable, person);
    // An address of this type from an earlier import is found and updated rather than doubled. An
    // empty type counts as "Home".
    address = static_cast<QVDBAddressTable*>(AddressTable)
                  ->FindOrNewByOwnerType(person->GetRecordIdx(), type.Length() != 0 ? type : XString("Home"));
}

// Takes the slot by reference, so after storing and freeing the record it can leave null, which
// lets GetAddress open the slot again.
void QVUniversalImport::PutAddress(XDBRecord*& address)
{
    if (address == nullptr)
        return;
    MarkRecordRead(AddressTable, address);
    PutRecord(AddressTable, address);
    delete address;
    address = nullptr;
}

void QVUniversalImport::PutAddresses()
{
    // Slots that no column opened are null and are skipped, so a line without address columns
    // writes no empty addresses.
    for (XDBRecord*& address : PendingAddresses)
        PutAddress(address);
}
