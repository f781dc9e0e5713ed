// Rotation days and the date/time schedule of each calendar: the list of
// rotation days (from ROTD or from the weekly rotation text that maps Monday
// to Friday to days), and, once the dates exist, a rotation day and a tumble
// for every in-session date the import left without, the per-date list, and
// whether the calendar has a usable date/time schedule.
//
// Filled-in days and tumbles are stored on the dates, so a later run finds
// nothing missing and keeps them; under period rotation the tumbles of
// in-session dates are rewritten by every run from the date's position in
// the rotation.
#include "qvldboptimtablebuilder.h"

#include <memory>

#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbrotday.h"
#include "qvdbtumble.h"
#include "qvldbbuilderrecords.h"
#include "qvldbschooldatabase.h"
#include "xdate.h"

using QVLDBBuilderRecords::Number;

namespace {

// A weekly rotation text holds one key per weekday, Monday to Friday.
constexpr uint32_t kWeekdays = 5;

XString DateText(uint32_t day, char const* pattern) { return XDate(day).ToString(pattern); }

} // namespace

// Fills the calendar's list of rotation days and sets m_UsesWeeklyDayRotation for this calendar.
// BuildCalendarDateTimeSchedParams reads both, so it has to run for the same calendar before this
// method is called for another one, which resets the flag.
void QVLDBOptimTableBuilder::RecalcCalendarRotDays(QVDBCalendar* calendar)
{
    uint32_t const calIdx = calendar->GetRecordIdx();
    XString const name = GetCalendarName(calendar);
    XString const text(calendar->GetWeeklyDayRotation());
    m_UsesWeeklyDayRotation = false;
    if (text.Length() != 0) {
        // All keys have the same length, so ten characters make five keys of two. Seven characters
        // cannot be split; the error is logged and the list comes from the table instead, as if
        // there were no text.
        if (text.Length() % kWeekdays == 0)
            m_UsesWeeklyDayRotation = true;
        else
            LogError(name + "'s weekly day rotation [" + text + "] length must be divisible by " + Number(kWeekdays));
    }
    if (!m_UsesWeeklyDayRotation) {
        RecalcCalendarList(calendar, m_SchoolDB->m_ROTD, calendar->GetRotDays(),
                           &QVLDBOptimTableBuilder::RenumberByOrderAndKey);
        return;
    }

    QVDBRotDayTable* days = m_SchoolDB->m_ROTD;
    QVDBOrderedUInt32Array& list = calendar->GetRotDays();
    list.RemoveAll();
    uint32_t const keyLength = text.Length() / kWeekdays;
    uint32_t const defaultDays = GetCalendarDayCount(QVLDBSchoolDatabase::kDefaultCalendarIdx);
    for (uint32_t w = 0; w < kWeekdays; ++w) {
        XString const key(text[w * keyLength], keyLength);
        // The search goes by key alone and may find a day of another calendar. Only this
        // calendar's own days and those of the default calendar are accepted.
        std::unique_ptr<QVDBRotDay> day(days->FindByAdminKey(key.Get()));
        uint32_t const owner = day ? day->GetOwnerIdx() : kNone;
        if (!day || (owner != calIdx && owner != QVLDBSchoolDatabase::kDefaultCalendarIdx)) {
            LogError(XString("Error while processing CalWeeklyDayRotation for ") + name + ", day key " + key + ": " +
                     (day ? "Day is defined on different non-default calendar" : "Rotation day is not defined."));
            continue;
        }
        // Only a note in the log: the default calendar's day is used all the same.
        if (owner == QVLDBSchoolDatabase::kDefaultCalendarIdx && calIdx != QVLDBSchoolDatabase::kDefaultCalendarIdx &&
            defaultDays > kWeekdays)
            LogInfo(XString("While processing CalWeeklyDayRotation for ") + name + ", day key " + key +
                    ": Day is defined on default calendar, but default calendar has more days (" +
                    Number(defaultDays) + ") than are in the weekly rotation (" + Number(kWeekdays) + ").");
        // The Ordinal becomes the weekday's position, 0 to 4. A key used on several weekdays ends
        // with the last one's: for A in "ABABA" that is 4.
        day->PutOrdinal(w);
        days->Put(day.get());
        list.Add(day->GetRecordIdx());
    }
}

// Fills in missing rotation days and tumbles, writes the per-date list and decides whether the
// calendar has a date/time schedule. It needs the rotation days, periods, terms and per-date array
// of the calendar to be in place already.
void QVLDBOptimTableBuilder::BuildCalendarDateTimeSchedParams(QVDBCalendar* calendar)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    uint32_t const calIdx = calendar->GetRecordIdx();
    XString const name = GetCalendarName(calendar);
    // Cleared first and set only on the last line, so each early return leaves the calendar
    // without a schedule.
    calendar->ClearHasDateTimeSchedule();

    uint32_t const start = calendar->GetUInt32(QVDBCalendar::kCalStartDate);
    uint32_t const end = calendar->GetUInt32(QVDBCalendar::kCalEndDate);
    if (start == kNone || end == kNone) {
        LogInfo(XString("Date/Time Calendar could not be built: ") + name + " does not have date range defined.");
        return;
    }

    // The calendar's visible dates in date order.
    QVDBCalDateTable* dateTable = db->m_CDAT;
    QVLDBBuilderRecords::Records dates =
        QVLDBBuilderRecords::ReadOwned(dateTable, dateTable->Index(QVDBCalDateTable::Idx::ODAT), calIdx, true);
    auto dateAt = [&](size_t i) { return static_cast<QVDBCalDate*>(dates[i].get()); };
    auto valueOf = [](QVDBCalDate const* d) { return d->GetUInt32(QVDBCalDate::kDailyAttValue); };

    // A calendar without dates counts as missing both, so the rotation-day check and the
    // single-day tumble below still apply to it.
    bool dayMissing = dates.empty();
    bool tumbleMissing = dates.empty();
    // One gap of each kind is enough to know, so the scan stops once both are found and logs at
    // most the first of each. Dates with attendance value 0 are not in session and need neither.
    for (size_t i = 0; i < dates.size() && !(dayMissing && tumbleMissing); ++i) {
        QVDBCalDate const* date = dateAt(i);
        if (valueOf(date) == 0)
            continue;
        XString const where = DateText(date->GetUInt32(QVDBCalDate::kDate), "YYYYMMDD") + " attendance value " +
                              Number(valueOf(date));
        if (!dayMissing && date->GetRotDayIdx() == kNone) {
            dayMissing = true;
            // Not logged under a weekly rotation, where the missing day follows from the weekday.
            if (!m_UsesWeeklyDayRotation)
                LogInfo(XString("Found unspecified rotation day on in-session date ") + where);
        }
        if (!tumbleMissing && date->GetTumbleIdx() == kNone) {
            tumbleMissing = true;
            LogInfo(XString("Found unspecified tumble on in-session date ") + where);
        }
    }

    QVDBOrderedUInt32Array const& rotDays = calendar->GetRotDays();
    // With several rotation days and no weekly text there is no way to tell which day a date has.
    // A single day is no problem, as it then applies to every date.
    if (dayMissing && !m_UsesWeeklyDayRotation && rotDays.Count() > 1) {
        LogInfo(XString("Date/Time Calendar could not be built: ") + name + " does not have day rotation defined.");
        return;
    }

    QVDBTumbleTable* tumbles = db->m_TUMB;
    QVDBTumblePeriodTable* tumblePeriods = db->m_TUMP;
    QVDBOrderedUInt32Array const& periods = calendar->GetPeriods();
    uint32_t const rotation = calendar->GetPeriodRotation();
    // kNone is tested first because as a large number it would pass the second test. A rotation of
    // 0 or 1 counts as no rotation.
    bool const periodRotation = rotation != kNone && rotation >= 2;
    uint32_t singleDayTumble = kNone;
    if (!periodRotation && tumbleMissing) {
        auto tumble = std::make_unique<QVDBTumble>(db);
        tumble->SetModified();
        // Stored before its slots are made, because they take its record index as their owner. It
        // is stored again further down, once its period list is filled.
        tumbles->Put(tumble.get());
        for (uint32_t k = 0; k < periods.Count(); ++k) {
            auto slot = std::make_unique<QVDBTumblePeriod>(db);
            slot->PutOwnerIdx(tumble->GetRecordIdx());
            slot->PutOrdinal(k);
            slot->PutPerIdx(periods.Get(k));
            tumblePeriods->Put(slot.get());
            tumble->GetPeriods().Add(periods.Get(k));
        }
        // The slot count is only ever raised here, so that the one tumble holding all periods
        // fits, as far as LimitTimeSlotCount allows.
        if (tumble->GetPeriods().Count() > calendar->GetTimeSlotCount())
            calendar->PutTimeSlotCount(LimitTimeSlotCount(calendar, tumble->GetPeriods().Count()));
        tumbles->Put(tumble.get());
        singleDayTumble = tumble->GetRecordIdx();
        LogInfo(XString("Date/Time Calendar: ") + name +
                " does not have period rotation defined, assuming single day rotation.");
    }

    // Without periods a rotation has nothing to put in its slots: the
    // tumbles stay as they are.
    bool const rotateTumbles = periodRotation && periods.Count() != 0;
    uint32_t const timeSlots = calendar->GetTimeSlotCount();
    QVDBCalDateArray& calDates = calendar->GetCalDates();
    // The day counter counts in-session dates within the rotation, and the cursor carries on
    // through the periods from one date to the next. With periods A, B, C, two time slots and a
    // rotation of 3, the dates get AB, CA, BC, and then AB again.
    uint32_t dayCounter = 0;
    uint32_t cursor = 0;
    for (size_t i = 0; i < dates.size(); ++i) {
        QVDBCalDate* date = dateAt(i);
        uint32_t const day = date->GetUInt32(QVDBCalDate::kDate);
        // Dates outside the range are left as stored and do not advance the rotation. Skipping
        // them also keeps the unsigned day - start below from wrapping.
        if (day < start) {
            LogWarning(XString("CalDate ") + DateText(day, "YYYY/MM/DD") + " is before " + name + " start date " +
                       DateText(start, "YYYY/MM/DD"));
            continue;
        }
        if (day > end) {
            LogWarning(XString("CalDate ") + DateText(day, "YYYY/MM/DD") + " is after " + name + " end date " +
                       DateText(end, "YYYY/MM/DD"));
            continue;
        }
        if (valueOf(date) != 0) {
            // One gap found by the scan sets the rotation day of every in-session date in range,
            // including dates that already had one.
            if (dayMissing) {
                uint32_t rotDay = kNone;
                if (m_UsesWeeklyDayRotation) {
                    uint32_t const weekday = static_cast<uint32_t>(XDate(day).ToDayOfWeek());
                    // A weekday beyond the list, such as 5 with five days in it, leaves the date
                    // without a rotation day.
                    if (weekday < rotDays.Count())
                        rotDay = rotDays.Get(weekday);
                } else if (rotDays.Count() != 0) {
                    rotDay = rotDays.Get(0);
                }
                date->PutRotDayIdx(rotDay);
            }
            // Unlike the rotation day, the single-day tumble goes only to dates that have none.
            if (!periodRotation && date->GetTumbleIdx() == kNone && singleDayTumble != kNone)
                date->PutTumbleIdx(singleDayTumble);
            if (rotateTumbles) {
                // Both start over together, so that each rotation begins with the first period
                // even when the last one stopped in the middle of the list.
                if (dayCounter == rotation) {
                    dayCounter = 0;
                    cursor = 0;
                }
                // A tumble the date already has is rewritten in place. A new one has to be stored
                // first to get the record index that the date refers to.
                std::unique_ptr<QVDBTumble> tumble(tumbles->Get(date->GetTumbleIdx()));
                if (!tumble) {
                    tumble = std::make_unique<QVDBTumble>(db);
                    tumble->SetModified();
                    tumbles->Put(tumble.get());
                    date->PutTumbleIdx(tumble->GetRecordIdx());
                }
                QVDBOrderedUInt32Array& slots = tumble->GetPeriods();
                for (uint32_t s = 0; s < timeSlots; ++s) {
                    // Wraps before reading, so the index stays valid. This relies on rotateTumbles
                    // being false when there are no periods.
                    if (cursor >= periods.Count())
                        cursor = 0;
                    // Existing slots are overwritten and missing ones appended; slots beyond the
                    // time slot count keep their periods.
                    if (s < slots.Count())
                        slots.Put(s, periods.Get(cursor));
                    else
                        slots.Add(periods.Get(cursor));
                    ++cursor;
                }
                tumbles->Put(tumble.get());
                ++dayCounter;
            }
        }
        // Also reached by dates that are not in session: they are listed with the value 0 but did
        // not move the rotation on.
        dateTable->Put(date);
        // The list holds one entry per day from the start date, so start 1000 and day 1002 give
        // position 2. A position beyond the list's size is passed over.
        uint32_t const position = day - start;
        if (position < calDates.Count())
            calDates.Put(position, date->GetRecordIdx(), date->GetTumbleIdx(), date->GetBellIdx(), valueOf(date));
    }

    QVDBCalendarTermArray const& terms = calendar->GetTerms();
    // The first term without a start or end ends the method with the flag still clear, but the
    // days and tumbles stored above remain. A calendar without terms passes.
    for (uint32_t i = 0; i < terms.Count(); ++i) {
        if (terms.Get(i)[1] == kNone || terms.Get(i)[2] == kNone) {
            LogInfo(XString("Term ") + GetTermName(terms.Get(i)[0]) + " in " + name +
                    " does not have a date range defined.");
            LogInfo(XString("Date/Time Calendar could not be built: Terms for ") + name +
                    " do not have date ranges defined.");
            return;
        }
    }
    calendar->SetHasDateTimeSchedule();
}
