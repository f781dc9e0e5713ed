// Record lookups by SIS key: every store routine turns the keys of a line
// into records (Get...) or record indexes (Get...Idx) of the school
// database. Each finds the record through its table's key index (one search,
// keys compared without regard to case) or creates it, and marks it read by
// this file so that the end of a full import keeps it visible. Also the
// retained student and staff member that consecutive lines of one person
// share, the composite section key and the defaults between codes and names.
#include <cstring>
#include <memory>

#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcalendar.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbcourse.h"
#include "qvdbfee.h"
#include "qvdbperiod.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbschedparam.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "ilog.h"
#include "xdblookuprec.h"
#include "xdbtable.h"

namespace {

constexpr uint32_t kNone = XDBTable::kNoRecord;

bool IsNew(XDBRecord const* record) { return record->GetRecordIdx() == kNone; }

// Appends a record that exists only in memory.
void PutNew(XDBTable* table, XDBRecord* record)
{
    // A new record whose fields all kept their defaults counts as unchanged.
    record->SetModified();
    table->Put(record);
}

// The index of a looked-up record (put first when new); the object is deleted.
uint32_t TakeIndex(XDBTable* table, XDBRecord* record)
{
    if (record == nullptr)
        return kNone;
    std::unique_ptr<XDBRecord> owned(record);
    if (IsNew(owned.get()))
        PutNew(table, owned.get());
    return owned->GetRecordIdx();
}

}  // namespace

void QVUniversalImport::MarkRecordRead(XDBTable* table, XDBRecord* record)
{
    // The flags are stored inverted: setting one clears its bit. The word is
    // written only when a bit changed, so a record marked again in the same
    // run costs nothing.
    uint32_t before = record->GetFlags();
    if (IsUpdateFile) {
        record->SetUpdatedNoMod();
    } else {
        record->SetImportedEverNoMod();
        record->SetImportedNowNoMod();
    }
    if (record->GetFlags() != before && record->GetRecordIdx() != kNone) {
        table->PutFlagsNoModChange(record);
        ++FlagWrites;
    }
}

// The plain find-or-create lookups: the table's find by key, then the mark.
#define QV_IMPORT_LOOKUP(Name, Rec, Table, Find, Key)                                                   \
    Rec* QVUniversalImport::Get##Name(XString const& key)                                          \
    {                                                                                              \
        Rec* record = SchoolDB->m_##Table->Find(Key);                                              \
        MarkRecordRead(SchoolDB->m_##Table, record);                                               \
        return record;                                                                             \
    }
QV_IMPORT_LOOKUP(Term, QVDBTerm, TERM, FindOrNewByAdminKey, key.Get())
QV_IMPORT_LOOKUP(Bin, QVDBBin, BINS, FindOrNewByAdminKey, key.Get())
QV_IMPORT_LOOKUP(RotDay, QVDBRotDay, ROTD, FindOrNewByAdminKey, key.Get())
QV_IMPORT_LOOKUP(Period, QVDBPeriod, PERD, FindOrNewByAdminKey, key.Get())
QV_IMPORT_LOOKUP(Bell, QVDBBell, BELL, FindOrNewByAdminKey, key.Get())
QV_IMPORT_LOOKUP(Room, QVDBRoom, ROOM, FindOrNewByAdminKey, key.Get())
QV_IMPORT_LOOKUP(AttCode, QVDBAttCode, ATTC, FindOrNewByAdminKey, key)
QV_IMPORT_LOOKUP(AttReason, QVDBAttReason, ATTR, FindOrNewByAdminKey, key)
QV_IMPORT_LOOKUP(Score, XDBLookupRec, GSCR, FindOrNewByKey, key.Get())
QV_IMPORT_LOOKUP(ConType, XDBLookupRec, CON_TYPE, FindOrNewByKey, key.Get())
QV_IMPORT_LOOKUP(MedHistType, XDBLookupRec, MEHT, FindOrNewByKey, key.Get())
QV_IMPORT_LOOKUP(CndIn, QVDBCndIn, CDIN, FindOrNewByAdminKey, key)
#undef QV_IMPORT_LOOKUP

QVDBTumble* QVUniversalImport::GetTumble(XString const& key)
{
    if (key.Length() == 0)
        return nullptr;
    QVDBTumble* record = SchoolDB->m_TUMB->FindOrNewByAdminKey(key.Get());
    MarkRecordRead(SchoolDB->m_TUMB, record);
    return record;
}

XDBLookupRec* QVUniversalImport::GetLunch(XString const& key)
{
    if (key.Length() == 0)
        return nullptr;
    XDBLookupRec* record = SchoolDB->m_LUNC->FindOrNewByKey(key.Get());
    MarkRecordRead(SchoolDB->m_LUNC, record);
    return record;
}

QVDBCalendar* QVUniversalImport::GetCalendar(XString const& key)
{
    // The empty key is the default calendar's.
    if (key.Length() > 0)
        HadNonDefaultCalendar = true;
    QVDBCalendar* record = SchoolDB->m_CALE->FindOrNewByAdminKey(key.Get());
    MarkRecordRead(SchoolDB->m_CALE, record);
    return record;
}

QVDBCndOut* QVUniversalImport::GetCndOut(uint32_t incidentIdx, XString const& key)
{
    QVDBCndOut* record = SchoolDB->m_CDOU->FindOrNewByOwnerAdminKey(incidentIdx, key);
    MarkRecordRead(SchoolDB->m_CDOU, record);
    return record;
}

QVDBFeeAccount* QVUniversalImport::GetFeeAccount(XString const& key)
{
    QVDBFeeAccount* record = SchoolDB->m_FEAC->FindOrNewByAdminKey(key.Length() > 0 ? key : XString("school"));
    MarkRecordRead(SchoolDB->m_FEAC, record);
    return record;
}

QVDBCourse* QVUniversalImport::GetCourse(XString const& key)
{
    if (key.Length() == 0)
        Log->InfoF("%sBlank course key used.", FileLocation());
    QVDBCourse* record = SchoolDB->m_CORS->FindOrNewByAdminKey(key.Get());
    MarkRecordRead(SchoolDB->m_CORS, record);
    return record;
}

QVDBSection* QVUniversalImport::GetSection(XString const& key)
{
    if (key.Length() == 0)
        Log->InfoF("%sBlank section key used.", FileLocation());
    QVDBSection* record = SchoolDB->m_SECT->FindOrNewByAdminKey(key.Get());
    MarkRecordRead(SchoolDB->m_SECT, record);
    return record;
}

QVDBStaff* QVUniversalImport::GetStaff(XString const& key)
{
    QVDBStaff* record = SchoolDB->m_STAF->FindOrNewByAdminKey(key);
    MarkRecordRead(SchoolDB->m_STAF, record);
    if (IsNew(record))
        PutNew(SchoolDB->m_STAF, record);
    return record;
}

QVDBStudent* QVUniversalImport::GetStudent(XString const& key)
{
    QVDBStudent* record = SchoolDB->m_STUD->FindOrNewByAdminKey(key);
    MarkRecordRead(SchoolDB->m_STUD, record);
    if (IsNew(record))
        PutNew(SchoolDB->m_STUD, record);
    return record;
}

QVDBTimeFrame* QVUniversalImport::GetTimeFrame(XString const& key)
{
    QVDBTimeFrame* record = SchoolDB->m_TIMF->FindOrNewByAdminKey(key.Get());
    MarkRecordRead(SchoolDB->m_TIMF, record);
    // The time frame with the empty key stands for whole-day attendance.
    if (key.Length() == 0 && record->GetCode()[0] == '\0') {
        record->PutCode("Day");
        record->PutName("Day");
        if (IsNew(record))
            PutNew(SchoolDB->m_TIMF, record);
        else
            SchoolDB->m_TIMF->Put(record);
    }
    return record;
}

uint32_t QVUniversalImport::GetTermIdx(XString const& key)
{
    return key.Length() == 0 ? kNone : TakeIndex(SchoolDB->m_TERM, GetTerm(key));
}

uint32_t QVUniversalImport::GetBinIdx(XString const& key) { return TakeIndex(SchoolDB->m_BINS, GetBin(key)); }

uint32_t QVUniversalImport::GetRotDayIdx(XString const& key)
{
    return key.Length() == 0 ? kNone : TakeIndex(SchoolDB->m_ROTD, GetRotDay(key));
}

uint32_t QVUniversalImport::GetPeriodIdx(XString const& key)
{
    // "BEFORE" in capitals stands for the time before the day's periods.
    if (key.Length() == 0 || key == "BEFORE")
        return kNone;
    return TakeIndex(SchoolDB->m_PERD, GetPeriod(key));
}

uint32_t QVUniversalImport::GetBellIdx(XString const& key) { return TakeIndex(SchoolDB->m_BELL, GetBell(key)); }

uint32_t QVUniversalImport::GetTumbleIdx(XString const& key) { return TakeIndex(SchoolDB->m_TUMB, GetTumble(key)); }

uint32_t QVUniversalImport::GetRoomIdx(XString const& key)
{
    return key.Length() == 0 ? kNone : TakeIndex(SchoolDB->m_ROOM, GetRoom(key));
}

uint32_t QVUniversalImport::GetCalendarIdx(XString const& key)
{
    return TakeIndex(SchoolDB->m_CALE, GetCalendar(key));
}

uint32_t QVUniversalImport::GetScoreIdx(XString const& key)
{
    return key.Length() == 0 ? kNone : TakeIndex(SchoolDB->m_GSCR, GetScore(key));
}

uint32_t QVUniversalImport::GetConTypeIdx(XString const& key)
{
    return key.Length() == 0 ? kNone : TakeIndex(SchoolDB->m_CON_TYPE, GetConType(key));
}

uint32_t QVUniversalImport::GetCndInIdx(XString const& key) { return TakeIndex(SchoolDB->m_CDIN, GetCndIn(key)); }

uint32_t QVUniversalImport::GetCndOutIdx(uint32_t incidentIdx, XString const& key)
{
    return TakeIndex(SchoolDB->m_CDOU, GetCndOut(incidentIdx, key));
}

uint32_t QVUniversalImport::GetFeeAccountIdx(XString const& key)
{
    return TakeIndex(SchoolDB->m_FEAC, GetFeeAccount(key));
}

uint32_t QVUniversalImport::GetLunchIdx(XString const& key) { return TakeIndex(SchoolDB->m_LUNC, GetLunch(key)); }

uint32_t QVUniversalImport::GetSectionIdx(XString const& key)
{
    return TakeIndex(SchoolDB->m_SECT, GetSection(key));
}

uint32_t QVUniversalImport::GetTimeFrameIdx(XString const& key)
{
    return TakeIndex(SchoolDB->m_TIMF, GetTimeFrame(key));
}

uint32_t QVUniversalImport::GetStaffIdx(XString const& key) { return TakeIndex(SchoolDB->m_STAF, GetStaff(key)); }

uint32_t QVUniversalImport::GetStudentIdx(XString const& key)
{
    return TakeIndex(SchoolDB->m_STUD, GetStudent(key));
}

void QVUniversalImport::GetRetainedStudent(XString const& key)
{
    if (RetainedStudent != nullptr && std::strcmp(RetainedStudent->GetAdminKey(), key.Get()) == 0)
        return;
    delete RetainedStudent;
    RetainedStudent = nullptr;
    RetainedStudent = GetStudent(key);
}

void QVUniversalImport::GetRetainedStaff(XString const& key)
{
    if (RetainedStaff != nullptr && std::strcmp(RetainedStaff->GetAdminKey(), key.Get()) == 0)
        return;
    delete RetainedStaff;
    RetainedStaff = nullptr;
    RetainedStaff = GetStaff(key);
}

void QVUniversalImport::BuildSecCrsKey(XString& sectionKey, XString const& courseKey) const
{
    sectionKey += "--";
    sectionKey += courseKey;
}

// The defaults between code and name: a new record has key, code and name
// alike; a name fills the code (its first 3 characters) and a code the name
// while the other still equals the key, so the order of the columns decides.

void QVUniversalImport::StoreSchedParamName(QVDBSchedParam* record, XString const& value) const
{
    if (value.Length() == 0)
        return;
    record->PutName(CaseAsProperName(value));
    if (std::strcmp(record->GetCode(), record->GetAdminKey()) == 0)
        record->PutCode(value.UpToPos(3));
}

void QVUniversalImport::StoreSchedParamCode(QVDBSchedParam* record, XString const& value) const
{
    if (value.Length() == 0)
        return;
    record->PutCode(value);
    XString dayName = XString("Day ") + record->GetAdminKey();
    if (std::strcmp(record->GetName(), record->GetAdminKey()) == 0)
        record->PutName(CaseAsProperName(value));
    else if (dayName == record->GetName())
        record->PutName(value.Length() <= 2 ? XString("Day ") + value : CaseAsProperName(value));
}

void QVUniversalImport::StoreCndTypeName(QVDBCndType* record, XString const& value) const
{
    if (value.Length() == 0)
        return;
    record->PutName(CaseAsProperName(value));
    if (std::strcmp(record->GetCode(), record->GetAdminKey()) == 0)
        record->PutCode(value.UpToPos(3));
}

void QVUniversalImport::StoreCndTypeCode(QVDBCndType* record, XString const& value) const
{
    if (value.Length() == 0)
        return;
    record->PutCode(value);
    if (std::strcmp(record->GetName(), record->GetAdminKey()) == 0)
        record->PutName(CaseAsProperName(value));
}
