// The store routines of the calendar and scheduling kinds: calendars with
// their dated days, terms, grading bins, rotation days, periods, attendance
// time frames, bell schedules with their bell times and tumbles with their
// periods. Each finds or creates the line's records by their keys, fills
// them from the columns it knows and puts them; the builder derives the
// calendar model from what they leave.
//
// The line's main record is marked defined explicitly; records that a line
// only refers to (a parent term, a date's rotation day) are not.
#include <memory>

#include "ilog.h"
#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"

namespace {

using Importer = QVUniversalImport;
using Field = QVUniversalImport::QVImportField;

constexpr uint32_t kNone = XDBRecord::kNoIdx;

bool IsNew(XDBRecord const* record) { return record->GetRecordIdx() == kNone; }

// The columns every schedule list has: code, name, calendar reference, order.
struct SchedParamIDs {
    int32_t code;
    int32_t name;
    int32_t calRef;
    int32_t order;
};

SchedParamIDs const kTermIDs{1, 2, 6, 7};
SchedParamIDs const kBinIDs{267, 268, 271, 272};
SchedParamIDs const kRotDayIDs{9, 10, 11, 12};
SchedParamIDs const kPeriodIDs{14, 15, 19, 20};
SchedParamIDs const kTimeFrameIDs{319, 320, 323, 324};

// Stores one of the shared columns into the record; false for any other id.
bool StoreSchedParamColumn(Importer& im, SchedParamIDs const& ids, int32_t id, XString const& value,
                           QVDBSchedParam* record)
{
    if (id == ids.code)
        im.StoreSchedParamCode(record, value);
    else if (id == ids.name)
        im.StoreSchedParamName(record, value);
    else if (id == ids.calRef)
        record->PutOwnerIdx(im.GetCalendarIdx(value));  // "" the default calendar
    else if (id == ids.order)
        record->PutOrder(im.ReadUInt32(value, kNone));
    else
        return false;
    return true;
}

// A line of a schedule list kind: the record (owned from here on) defined
// explicitly, the shared columns, the kind's own columns through
// own(record, id, value), then the put.
template <class Rec, class Own>
void StoreSchedParamLine(Importer& im, Rec* found, XDBTable* table, SchedParamIDs const& ids, Own own)
{
    std::unique_ptr<Rec> record(found);
    record->SetDefinedExplicit();
    for (Field* field = im.Fields->First(); field != nullptr; field = im.Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        XString value = field->GetFullValue();
        if (!StoreSchedParamColumn(im, ids, id, value, record.get()))
            own(record.get(), id, value);
    }
    Importer::PutRecord(table, record.get());
}

// The time of a time column; null when it does not read.
XTime TimeOf(Importer& im, XString const& value)
{
    XTime time;
    im.ReadTime(time, value);
    return time;
}

XDate DateOf(Importer& im, XString const& value)
{
    XDate date;
    im.ReadDate(date, value);
    return date;
}

// A day's attendance weight: 1 for an empty value, the number for digits
// with at most one full stop (0.5 a half day), else 1 or 0 by the yes/no word.
float DailyAttValueOf(Importer const& im, XString const& value)
{
    if (value.Length() == 0)
        return 1.0f;
    if (value.IsPositiveReal())
        return value.ToFloat();
    return im.ValueIsTrue(value) ? 1.0f : 0.0f;
}

}  // namespace

void QVUniversalImport::PutRecord(XDBTable* table, XDBRecord* record)
{
    // A new record whose fields all kept their defaults still has to be stored.
    if (IsNew(record))
        record->SetModified();
    table->Put(record);
}

void QVUniversalImport::StoreCalendarFields()
{
    std::unique_ptr<QVDBCalendar> calendar(GetCalendar(KeyField->GetFullValue()));
    calendar->SetDefinedExplicit();
    if (IsNew(calendar.get()))
        PutRecord(SchoolDB->m_CALE, calendar.get());

    std::unique_ptr<QVDBCalDate> day;
    XDate date;
    if (CalDateField != nullptr && ReadDate(date, CalDateField->GetFullValue())) {
        day.reset(SchoolDB->m_CDAT->FindOrNewByOwnerDate(calendar->GetRecordIdx(), date.Raw()));
        MarkRecordRead(SchoolDB->m_CDAT, day.get());
    }

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id < 288 || id > 297 || id == 289)
            continue;
        XString value = field->GetFullValue();
        switch (id) {
        case 288:
            calendar->PutName(value);
            break;
        case 295:
            calendar->PutWeeklyDayRotation(value);
            break;
        case 296:
            calendar->PutPeriodRotation(static_cast<uint32_t>(value.ToInteger()));
            break;
        case 297:
            calendar->PutImportedTimeSlotCount(static_cast<uint32_t>(value.ToInteger()));
            break;
        default:
            if (day == nullptr)
                break;  // the date columns need a date
            if (id == 290)
                day->PutDailyAttValue(DailyAttValueOf(*this, value));
            else if (id == 291)
                day->PutDesc(CaseAsProperName(value));
            else if (id == 292)
                day->PutRotDayIdx(GetRotDayIdx(value));
            else if (id == 293)
                day->PutBellIdx(GetBellIdx(value));
            else if (id == 294)
                day->PutTumbleIdx(GetTumbleIdx(value));
            break;
        }
    }

    if (day != nullptr) {
        if (day->GetUInt32(QVDBCalDate::kDailyAttValue) == kNone)
            day->PutDailyAttValue(1.0f);
        PutRecord(SchoolDB->m_CDAT, day.get());
        calendar->SetDatesDefinedExplicitly();
    }
    PutRecord(SchoolDB->m_CALE, calendar.get());
}

void QVUniversalImport::StoreTermFields()
{
    XString key = KeyField->GetFullValue();
    if (key.Length() == 0)
        return;
    std::unique_ptr<QVDBTerm> term(GetTerm(key));
    term->SetDefinedExplicit();
    // Under termsarebins every term is also a bin of the same key and values.
    std::unique_ptr<QVDBBin> bin;
    if (TermsAreBins) {
        bin.reset(GetBin(key));
        bin->SetDefinedExplicit();
    }

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        XString value = field->GetFullValue();
        if (StoreSchedParamColumn(*this, kTermIDs, id, value, term.get())) {
            if (bin != nullptr)
                StoreSchedParamColumn(*this, kTermIDs, id, value, bin.get());
        } else if (id == 3 || id == 4) {
            XDate date = DateOf(*this, value);
            if (id == 3) {
                term->PutStartDate(date);
                if (bin != nullptr)
                    bin->PutStartDate(date);
            } else {
                term->PutEndDate(date);
                if (bin != nullptr)
                    bin->PutEndDate(date);
            }
        } else if (id == 5) {
            // A term named as its own parent has none (keys compare without regard to case).
            term->PutParentTermIdx(value.CompareCI(key) == 0 ? kNone : GetTermIdx(value));
        }
    }

    PutRecord(SchoolDB->m_TERM, term.get());
    if (bin != nullptr)
        PutRecord(SchoolDB->m_BINS, bin.get());
}

void QVUniversalImport::StoreBinFields()
{
    // The empty key is a bin like any other.
    StoreSchedParamLine(*this, GetBin(KeyField->GetFullValue()), SchoolDB->m_BINS, kBinIDs,
                        [&](QVDBBin* bin, int32_t id, XString const& value) {
                            if (id == 269)
                                bin->PutStartDate(DateOf(*this, value));
                            else if (id == 270)
                                bin->PutEndDate(DateOf(*this, value));
                        });
}

void QVUniversalImport::StoreRotDayFields()
{
    XString key = KeyField->GetFullValue();
    if (key.Length() == 0)
        return;
    StoreSchedParamLine(*this, GetRotDay(key), SchoolDB->m_ROTD, kRotDayIDs, [](QVDBRotDay*, int32_t, XString const&) {});
}

void QVUniversalImport::StorePeriodFields()
{
    // The after-school period is built into every school database and
    // cannot be redefined.
    XString key = KeyField->GetFullValue();
    if (key.Length() == 0 || key.CompareCI("AFTER") == 0)
        return;
    StoreSchedParamLine(*this, GetPeriod(key), SchoolDB->m_PERD, kPeriodIDs,
                        [&](QVDBPeriod* period, int32_t id, XString const& value) {
                            if (id == 16)
                                period->PutStartTime(TimeOf(*this, value));
                            else if (id == 17)
                                period->PutEndTime(TimeOf(*this, value));
                            else if (id == 18)
                                period->PutHasAtt(ValueIsTrue(value));  // an empty value too
                        });
}

void QVUniversalImport::StoreTimeFrameFields()
{
    // The empty key is the daily time frame "Day".
    StoreSchedParamLine(*this, GetTimeFrame(KeyField->GetFullValue()), SchoolDB->m_TIMF, kTimeFrameIDs,
                        [&](QVDBTimeFrame* frame, int32_t id, XString const& value) {
                            if (id == 321)
                                frame->PutStartTime(TimeOf(*this, value));
                            else if (id == 322)
                                frame->PutEndTime(TimeOf(*this, value));
                        });
}

void QVUniversalImport::StoreBellFields()
{
    std::unique_ptr<QVDBBell> bell(GetBell(KeyField->GetFullValue()));
    bell->SetDefinedExplicit();
    // Bell times are keyed within their bell by the header's order column,
    // else its start column; they are never marked read.
    std::unique_ptr<QVDBBellTime> time;
    if (BellTimeField != nullptr) {
        if (IsNew(bell.get()))
            PutRecord(SchoolDB->m_BELL, bell.get());
        time.reset(
            SchoolDB->m_BELT->FindOrNewByOwnerAdminKey(bell->GetRecordIdx(), BellTimeField->GetFullValue().Get()));
    }

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id == 538) {
            bell->PutName(CaseAsProperName(field->GetFullValue()));
        } else if (time != nullptr && id >= 539 && id <= 541) {
            XString value = field->GetFullValue();
            if (id == 539)
                time->PutOrder(ReadUInt32(value, kNone));
            else if (id == 540)
                time->PutStartTime(TimeOf(*this, value));
            else
                time->PutEndTime(TimeOf(*this, value));
        }
    }

    if (time != nullptr)
        PutRecord(SchoolDB->m_BELT, time.get());
    PutRecord(SchoolDB->m_BELL, bell.get());
}

void QVUniversalImport::StoreTumbleFields()
{
    XString key = KeyField->GetFullValue();
    if (key.Length() == 0)
        return;
    std::unique_ptr<QVDBTumble> tumble(GetTumble(key));
    tumble->SetDefinedExplicit();
    // Tumble periods are keyed within their tumble by the header's order
    // column, else its period column; they are never marked read.
    std::unique_ptr<QVDBTumblePeriod> slot;
    if (TumPerField != nullptr) {
        XString slotKey = TumPerField->GetFullValue();
        if (slotKey.Length() == 0) {
            if (!TumbleNoticed)
                Log->InfoF("%sEncountered blank tumble period key.", FileLocation());
            TumbleNoticed = true;
        } else {
            if (IsNew(tumble.get()))
                PutRecord(SchoolDB->m_TUMB, tumble.get());
            slot.reset(SchoolDB->m_TUMP->FindOrNewByOwnerAdminKey(tumble->GetRecordIdx(), slotKey.Get()));
        }
    }

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id == 543) {
            tumble->PutName(CaseAsProperName(field->GetFullValue()));
        } else if (slot != nullptr && (id == 544 || id == 545)) {
            XString value = field->GetFullValue();
            if (id == 544)
                slot->PutOrder(ReadUInt32(value, kNone));
            else
                slot->PutPerIdx(GetPeriodIdx(value));  // none for an empty key
        }
    }

    if (slot != nullptr)
        PutRecord(SchoolDB->m_TUMP, slot.get());
    PutRecord(SchoolDB->m_TUMB, tumble.get());
}
