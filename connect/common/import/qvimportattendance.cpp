// The attendance importers: attendance codes, attendance reasons and the
// attendance facts themselves. A fact line names a student, a date and one
// slot of that date (a period, a numbered time slot, a section or a time
// frame); the kind of slot chooses the fact table. Fact lines are most of an
// import, so a line costs a fixed number of index searches and at most one
// fact write: the student and the calendar are kept while consecutive lines
// share them, and records are written only when they changed.
#include <cstdint>
#include <cstring>
#include <memory>

#include "ilog.h"
#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbperiod.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvdbtimeframe.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xdate.h"

namespace {

// Stands for a missing record index, ordinal or slot, and in a fact for an amount the line did not
// give.
constexpr uint32_t kNone = 0xFFFFFFFF;

// The amounts of a line's value columns, as TranslateAttendanceValues reads
// them (no reason).
struct LineAmounts {
    // Reads the line in hand, so build it only while that line's fields are current. It can also
    // store an attendance reason, as TranslateAttendanceValues does so on the way.
    explicit LineAmounts(QVUniversalImport& importer)
    {
        importer.TranslateAttendanceValues(nullptr, excused, absent, tardy, hasAbsence, hasTardy);
    }
    bool excused = false;
    float absent = 0;
    uint32_t tardy = 0;
    bool hasAbsence = false;
    bool hasTardy = false;
};
// Time slots travel in 8 bits and the calendar's slot count stays below 255.
constexpr uint32_t kLastTimeSlot = 253;
// Bits collected in ImportedStudFields: facts by period, time slot or section set the first, facts
// by time frame, the daily ones included, set the second.
constexpr uint32_t kStudFieldsDateTimeAtt = 0x2000;
constexpr uint32_t kStudFieldsTimeFrameAtt = 0x4000;

// Positions in AttValueFields (ids 333-341 on attendance headers, 301-309 on
// code headers).
enum AttValue { kExcAbs, kUnexcAbs, kExcTardy, kUnexcTardy, kDiscipline, kTruant, kExcused, kAbs, kTardy };

// Column ids of the code and reason tables.
constexpr int32_t kAttCodeCodeID = 299;
constexpr int32_t kAttCodeNameID = 300;
constexpr int32_t kAttReasonCodeID = 313;
constexpr int32_t kAttReasonNameID = 314;
constexpr int32_t kAttReasonHealthID = 315;
constexpr int32_t kAttReasonDisciplineID = 316;
constexpr int32_t kAttReasonTruantID = 317;

// A record has no index until it is first put into its table.
bool IsNew(XDBRecord const* record) { return record->GetRecordIdx() == kNone; }

// Writes a record that changed; a new one is always appended.
void PutRecord(XDBTable* table, XDBRecord* record)
{
    // A new record may have had no field changed, as a code first met on a fact line, and must be
    // written all the same to get its index.
    if (IsNew(record))
        record->SetModified();
    table->Put(record);
}

// A reason the absence columns stand for when the line names none.
struct ImpliedReason {
    // The key finds the reason; the code, the description and the setter are used only when it has
    // to be created.
    char const* key;
    char const* code;
    char const* desc;
    void (QVDBAttReason::*set)();
};

ImpliedReason const kDisciplineReason = {"_DISCIPLINE_", "DSC", "Discipline", &QVDBAttReason::SetDiscipline};
ImpliedReason const kTruantReason = {"_TRUANT_", "TRU", "Truant", &QVDBAttReason::SetTruant};

// Finds the implied reason, or creates and stores it; marked read so that
// the end of a full import keeps it.
void EnsureImpliedReason(QVUniversalImport& im, ImpliedReason const& implied)
{
    XString key(implied.key);
    // Looked up without creating first, so that a reason already there keeps its own code,
    // description and marks.
    std::unique_ptr<QVDBAttReason> reason(im.SchoolDB->m_ATTR->FindByAdminKey(key));
    if (!reason) {
        reason.reset(im.SchoolDB->m_ATTR->FindOrNewByAdminKey(key));
        reason->PutCode(implied.code);
        reason->PutDesc(implied.desc);
        (reason.get()->*implied.set)();
    }
    // Marked before the put, so that one write carries the mark as well.
    im.MarkRecordRead(im.SchoolDB->m_ATTR, reason.get());
    PutRecord(im.SchoolDB->m_ATTR, reason.get());
}

// An empty value fails, and so do signs and decimal points: "-1" and "1.5" are refused.
bool IsDigits(XString const& value) { return value.Length() > 0 && value.ContainsOnly("0123456789"); }

}  // namespace

// Defined here because deleting needs the complete type QVDBCalendar, which this file includes.
void QVUniversalImport::AttCalendarDeleter::operator()(QVDBCalendar* calendar) const { delete calendar; }

void QVUniversalImport::TranslateAttendanceValues(QVDBAttReason*, bool& excused, float& absent, uint32_t& tardy,
                                                  bool& hasAbsence, bool& hasTardy)
{
    // Indexed by AttValue; an entry is null when the header has no such column.
    QVImportField* const* columns = AttValueFields;
    excused = columns[kExcused] != nullptr && ValueIsTrue(columns[kExcused]->GetFullValue());
    absent = 0;
    tardy = 0;
    hasAbsence = false;
    hasTardy = false;

    // An absence column: the largest amount wins; the first column with it
    // decides whether the absence is excused (none: keep).
    auto absence = [&](int which, int excusedAs) {
        if (columns[which] == nullptr)
            return false;
        // Set even when the amount is 0, so that a fact can tell a stated 0 from a missing column.
        hasAbsence = true;
        float amount = ReadFloat(columns[which]->GetFullValue(), 0);
        // Written as a negation so that a value that is not a number is refused too; zero and
        // negative amounts never pass, as absent starts at 0.
        if (!(amount > absent))
            return false;
        absent = amount;
        if (excusedAs >= 0)
            excused = excusedAs != 0;
        return true;
    };
    // Follows the rule of the absences with whole counts, but writes to the same excused mark.
    // Being read later, it can overturn it: an unexcused absence of 1 with an excused tardy of 1
    // ends as excused.
    auto tardies = [&](int which, int excusedAs) {
        if (columns[which] == nullptr)
            return;
        hasTardy = true;
        uint32_t count = ReadUInt32(columns[which]->GetFullValue(), 0);
        if (count <= tardy)
            return;
        tardy = count;
        if (excusedAs >= 0)
            excused = excusedAs != 0;
    };

    // The order settles ties. If the plain and the unexcused column both hold 1, the plain one
    // wins and the value of the kExcused column stands.
    absence(kAbs, -1);
    absence(kUnexcAbs, 0);
    absence(kExcAbs, 1);
    tardies(kTardy, -1);
    tardies(kUnexcTardy, 0);
    tardies(kExcTardy, 1);
    // Called for its effect on the reason table only; the returned object belongs to the caller
    // and is deleted.
    if (AttReasonField != nullptr)
        delete GetAttReason(AttReasonField->GetFullValue());
    // The call to absence must stay on the left, so that the amount counts even when the line has
    // a reason column. The reason is implied only if this column raised the absence: a 1 here
    // after a 1 in the plain column adds none.
    if (absence(kDiscipline, -1) && AttReasonField == nullptr)
        EnsureImpliedReason(*this, kDisciplineReason);
    if (absence(kTruant, -1) && AttReasonField == nullptr)
        EnsureImpliedReason(*this, kTruantReason);
}

void QVUniversalImport::StoreAttCodeFields()
{
    std::unique_ptr<QVDBAttCode> code(GetAttCode(KeyField->GetFullValue()));
    // Tells a code with a line of its own from one that merely turned up on a fact line, where
    // this mark is not set.
    code->SetDefinedExplicit();

    LineAmounts const amounts(*this);
    code->PutReasonIdx(kNone);
    code->PutExcused(amounts.excused);
    // A missing column is stored as 0 here, whereas a fact stores kNone for it.
    code->PutAbsent(amounts.absent);
    code->PutTardy(amounts.tardy);

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id == kAttCodeCodeID)
            code->PutCode(field->GetFullValue());
        else if (id == kAttCodeNameID)
            code->PutName(CaseAsProperName(field->GetFullValue()));
    }
    PutRecord(SchoolDB->m_ATTC, code.get());
}

void QVUniversalImport::StoreAttReasonFields()
{
    std::unique_ptr<QVDBAttReason> reason(GetAttReason(KeyField->GetFullValue()));
    reason->SetDefinedExplicit();
    // Only columns of the header are visited, so a reason met again keeps the values of those left
    // out.
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        XString value = field->GetFullValue();
        switch (id) {
        case kAttReasonCodeID:
            reason->PutCode(value);
            break;
        case kAttReasonNameID:
            reason->PutDesc(CaseAsProperName(value));
            break;
        case kAttReasonHealthID:
            reason->PutHealth(ValueIsTrue(value));
            break;
        case kAttReasonDisciplineID:
            reason->PutDiscipline(ValueIsTrue(value));
            break;
        case kAttReasonTruantID:
            reason->PutTruant(ValueIsTrue(value));
            break;
        default:
            break;
        }
    }
    PutRecord(SchoolDB->m_ATTR, reason.get());
}

// Returns the calendar kept from the line before, or reads another. AttCalendar owns it, so the
// pointer holds only until a different calendar is read or the kept one is dropped.
// RetainedStudent must be set, as the error message names it.
QVDBCalendar* QVUniversalImport::AttendanceCalendar(uint32_t calendarIdx)
{
    if (AttCalendar && AttCalendar->GetRecordIdx() == calendarIdx)
        return AttCalendar.get();
    // Frees the calendar held so far, whose changes PutAttendanceCalendar has already written.
    // After a failed read nothing is kept, so the next line tries again.
    AttCalendar.reset(static_cast<QVDBCalendar*>(SchoolDB->m_CALE->Get(calendarIdx)));
    if (!AttCalendar)
        throw EQVImpWarning(XString().PrintF(1000, "Calendar of student %s could not be read.",
                                             RetainedStudent->GetAdminKey()));
    return AttCalendar.get();
}

bool QVUniversalImport::StoreAttendanceDate(QVDBCalendar* calendar, XDate const& date)
{
    XDBTable* table = SchoolDB->m_CDAT;
    std::unique_ptr<QVDBCalDate> day(SchoolDB->m_CDAT->FindByOwnerDate(calendar->GetRecordIdx(), date.Raw()));
    if (!day) {
        XString text;
        if (!AttUnlistedDateNoticed) {
            AttUnlistedDateNoticed = true;
            Log->InfoF("%sFound attendance value for a calendar date unspecified in the calendar: %s student: %s",
                       FileLocation(), date.ToString(text, DateFormat).Get(), RetainedStudent->GetAdminKey());
        }
        if (AttendanceDoesntCreateDates) {
            if (!AttSkippedDateNoticed) {
                AttSkippedDateNoticed = true;
                Log->InfoF("%s%s was skipped because it was not part of calendar '%s', and #pragma "
                           "attendancedoesntcreatedates is defined.",
                           FileLocation(), date.ToString(text, DateFormat).Get(), calendar->GetAdminKey());
            }
            return false;
        }
        // The bounds only give rise to messages; a date outside them is still created. A null
        // start or end sets no bound.
        XDate start = calendar->GetImportedStartDate();
        XDate end = calendar->GetImportedEndDate();
        XString other;
        if (!start.IsNull() && start.Raw() > date.Raw())
            Log->InfoF("%sAttendance imported for date %s that was before calendar start date %s", FileLocation(),
                       date.ToString(text, DateFormat).Get(), start.ToString(other, DateFormat).Get());
        if (!end.IsNull() && end.Raw() < date.Raw())
            Log->InfoF("%sAttendance imported for date %s that was after calendar end date %s", FileLocation(),
                       date.ToString(text, DateFormat).Get(), end.ToString(other, DateFormat).Get());
        day.reset(SchoolDB->m_CDAT->FindOrNewByOwnerDate(calendar->GetRecordIdx(), date.Raw()));
        day->PutDailyAttValue(1.0f);
    }
    MarkRecordRead(table, day.get());
    PutRecord(table, day.get());
    return true;
}

// Counts the steps from start to end, not the slots covered: ordinals 3 and 5 give 2, and equal
// ordinals give 0. The result 0 also serves when no usable end is known, so the fact then covers
// its start alone.
uint32_t QVUniversalImport::AttOrdinalDuration(uint32_t startOrdinal, uint32_t endOrdinal, char const* label,
                                               XString const& startValue, XString const& endValue)
{
    // An end before its start, or a slot without ordinal, would wrap.
    if (startOrdinal == kNone || endOrdinal == kNone)
        return 0;
    if (endOrdinal < startOrdinal) {
        Log->InfoF("%sStart %s %s is greater than end %s %s, ignoring end.", FileLocation(), label,
                   startValue.Get(), label, endValue.Get());
        return 0;
    }
    return endOrdinal - startOrdinal;
}

// Works from the outside in: student, date, calendar, slot, then the fact. A warning thrown on the
// way gives up the line before a fact is touched, though the calendar date may have been stored by
// then.
void QVUniversalImport::StoreAttendanceFields()
{
    // A header (or the end of a school) drops the retained student; the
    // calendar kept with it goes too, as other tables may have changed it.
    if (RetainedStudent == nullptr)
        AttCalendar.reset();

    XString studentKey = KeyField->GetFullValue();
    if (studentKey.Length() == 0) {
        Log->InfoF("%sBlank student key used, line not stored.", FileLocation());
        return;
    }
    // Has to come before the calendar, whose index is taken from RetainedStudent.
    GetRetainedStudent(studentKey);

    XDate date;
    if (!ReadDate(date, AttDateField->GetFullValue()))
        return;

    QVDBCalendar* calendar = AttendanceCalendar(RetainedStudent->GetCalendarIdx());
    if (!StoreAttendanceDate(calendar, date))
        return;

    // A missing start column counts as a blank value. Periods and time slots refuse a blank, while
    // sections and time frames pass it on to their lookup.
    XString slotValue = AttStartField != nullptr ? AttStartField->GetFullValue() : XString();
    // Taken from the duration column at first; for periods, time slots and time frames an end
    // column replaces it.
    uint32_t duration = AttDurationField != nullptr ? ReadUInt32(AttDurationField->GetFullValue(), 0) : 0;

    QVDBStudentAttTable* table = nullptr;
    uint32_t slot = kNone;
    uint32_t fields = kStudFieldsDateTimeAtt;
    // In a file by period, one agreed key stands for the whole day. Such a line goes to the time
    // frame table under the blank time frame key, not to the period table.
    bool daily = AttByPeriod && PeriodAttHasDaily && DailyPeriodKey.Length() > 0 && slotValue == DailyPeriodKey;
    if (daily) {
        table = SchoolDB->m_STUD_ATFR;
        slot = GetTimeFrameIdx(XString());
        fields = kStudFieldsTimeFrameAtt;
        calendar->SetHasTimeFrameAtt();
    } else if (AttByPeriod) {
        if (slotValue.Length() == 0)
            throw EQVImpWarning(XString("Blank period in attendance record."));
        table = SchoolDB->m_STUD_APER;
        slot = GetPeriodIdx(slotValue);
        if (AttEndField != nullptr) {
            XString endValue = AttEndField->GetFullValue();
            std::unique_ptr<QVDBPeriod> start(GetPeriod(slotValue));
            std::unique_ptr<QVDBPeriod> end(GetPeriod(endValue));
            duration = AttOrdinalDuration(start->GetOrdinal(), end->GetOrdinal(), "Period", slotValue, endValue);
        }
        calendar->SetHasDateTimeAtt();
    } else if (AttByTimeSlot) {
        if (slotValue.Length() == 0)
            throw EQVImpWarning(XString("Blank time slot in attendance record."));
        if (!IsDigits(slotValue))
            throw EQVImpWarning(XString("Non-numeric time slot in attendance record."));
        table = SchoolDB->m_STUD_ADTM;
        slot = ReadUInt32(slotValue, kNone);
        if (AttEndField != nullptr) {
            XString endValue = AttEndField->GetFullValue();
            if (endValue.Length() == 0)
                throw EQVImpWarning(XString("Blank end time slot in attendance record."));
            if (!IsDigits(endValue))
                throw EQVImpWarning(XString("Non-numeric end time slot in attendance record."));
            duration = AttOrdinalDuration(slot, ReadUInt32(endValue, kNone), "Time Slot", slotValue, endValue);
        }
        // Added in 64 bits, because a slot of kNone plus 1 would wrap to 0 in 32 bits and pass.
        // Slot 250 with duration 3 ends at 253 and is accepted; with duration 4 it is refused.
        if (static_cast<uint64_t>(slot) + duration > kLastTimeSlot)
            throw EQVImpWarning(XString("Time slot out of range in attendance record."));
        // Set only after the checks, so a refused line leaves the kept calendar unchanged.
        calendar->SetHasDateTimeAtt();
        // Grows the count to reach the last slot used: slot 5 with duration 2 ends at 7, so a
        // count of 7 becomes 8 and a count of 8 stays. A count of kNone is left alone.
        uint32_t count = calendar->GetImportedTimeSlotCount();
        if (count != kNone && count <= slot + duration)
            calendar->PutImportedTimeSlotCount(slot + duration + 1);
    } else if (AttBySection) {
        table = SchoolDB->m_STUD_ASEC;
        slot = GetSectionIdx(slotValue);
        calendar->SetHasDateTimeAtt();
    } else {
        table = SchoolDB->m_STUD_ATFR;
        slot = GetTimeFrameIdx(slotValue);
        fields = kStudFieldsTimeFrameAtt;
        if (AttEndField != nullptr) {
            XString endValue = AttEndField->GetFullValue();
            std::unique_ptr<QVDBTimeFrame> start(GetTimeFrame(slotValue));
            std::unique_ptr<QVDBTimeFrame> end(GetTimeFrame(endValue));
            duration =
                AttOrdinalDuration(start->GetOrdinal(), end->GetOrdinal(), "Time Frame", slotValue, endValue);
        }
        calendar->SetHasTimeFrameAtt();
    }
    PutAttendanceCalendar();

    XString codeValue = AttCodeField != nullptr ? AttCodeField->GetFullValue() : XString();
    uint32_t student = RetainedStudent->GetRecordIdx();
    // Without a code and without AttHasValues the line has nothing to create a fact for, so only a
    // fact already there is taken up, and its old amounts are overwritten below.
    std::unique_ptr<QVDBStudentAtt> fact(codeValue.Length() > 0 || AttHasValues
                                             ? table->FindOrNewByStudentDateTimeFrame(student, date, slot)
                                             : table->FindByStudentDateTimeFrame(student, date, slot));
    if (!fact)
        return;

    // Marked read on the object, so that the fact is written once.
    uint32_t flags = fact->GetFlags();
    // The NoMod setters do not mark the fact as changed. Comparing the flags marks it only when
    // one really changed, so a line read again with the same content causes no write.
    if (IsUpdateFile) {
        fact->SetUpdatedNoMod();
    } else {
        fact->SetImportedEverNoMod();
        fact->SetImportedNowNoMod();
    }
    if (fact->GetFlags() != flags)
        fact->SetModified();
    ImportedStudFields |= fields;
    fact->PutDuration(duration);

    if (codeValue.Length() > 0) {
        std::unique_ptr<QVDBAttCode> code(GetAttCode(codeValue));
        // A new code must be stored before its index is read for the fact; one already stored is
        // not written again here.
        if (IsNew(code.get()))
            PutRecord(SchoolDB->m_ATTC, code.get());
        fact->PutAttCodeIdx(code->GetRecordIdx());
    }

    // The amounts come from this line's own columns, not from the code.
    LineAmounts const amounts(*this);
    fact->PutAttReasonIdx(kNone);
    fact->PutExcused(amounts.excused);
    // kNone is written as a raw integer because PutAbsent takes an amount, and 0 would claim that
    // the line stated no absence.
    if (amounts.hasAbsence)
        fact->PutAbsent(amounts.absent);
    else
        fact->PutUInt32(QVDBStudentAtt::kAbsent, kNone);
    fact->PutTardy(amounts.hasTardy ? amounts.tardy : kNone);
    PutRecord(table, fact.get());
}

void QVUniversalImport::PutAttendanceCalendar()
{
    // Relies on AttendanceCalendar having run for this line, since AttCalendar is used without a
    // null check.
    if (!AttCalendar->IsModified())
        return;
    SchoolDB->m_CALE->Put(AttCalendar.get());
    // The object stays in use for the following lines; with the mark left on, each of them would
    // write the calendar again.
    AttCalendar->ClearModified();
}
