// The calendar model, phase 3 of a builder run: each calendar's date range
// with one CDAT record per day of it, its ordered lists of dates, terms,
// bins, rotation days, periods and time frames, its time-slot count and its
// flags, with warnings where the data exceeds the expected sizes.
//
// A calendar's range is kept from run to run (the next run's first
// candidate) and every day of it gets a CDAT record that stays; a range is
// therefore never taken longer than kMaxDateRangeDays, and the time-slot
// count never above kMaxTimeSlotCount, whatever an extract says.
#include "qvldboptimtablebuilder.h"

#include <memory>

#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbbuilderrecords.h"
#include "qvldbschooldatabase.h"
#include "xdate.h"
#include "xdbindex.h"

using QVLDBBuilderRecords::Number;
using QVLDBBuilderRecords::TumbleCache;

namespace {

// Runs recalc on each calendar record and writes back the ones it changed.
template <class Recalc>
void RecalcEachCalendar(QVDBCalendarTable* calendars, Recalc const& recalc)
{
    // Taken once, so a calendar added during the loop would not be visited.
    uint32_t const count = calendars->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBCalendar> calendar(calendars->Get(i));
        if (!calendar)
            continue;
        // Works on a copy in memory; nothing it changes reaches the table before the put that
        // follows.
        recalc(calendar.get());
        calendars->PutIfRawDifferent(calendar.get());
    }
}

} // namespace

// Runs the whole calendar phase: opens the tables, renumbers bell schedules and tumbles, reads the
// terms once, then takes each calendar through its steps and closes the tables.
void QVLDBOptimTableBuilder::RecalcCalendars()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    XDBTable* const tables[] = {db->m_BELL, db->m_BELT, db->m_BINS, db->m_CDAT, db->m_CALE, db->m_PERD,
                                db->m_ROTD, db->m_TERM, db->m_TIMF, db->m_TUMP, db->m_TUMB};
    for (XDBTable* table : tables)
        table->OpenReadWrite();

    RecalcBellScheduleOrdinals();
    RecalcTumbleOrdinals();

    // The term trees of all calendars work on one reading of TERM.
    struct PhaseTerms {
        // The destructor empties m_PhaseTerms on every way out of the function, an exception
        // included, so the terms read here do not outlast the phase.
        explicit PhaseTerms(std::vector<std::unique_ptr<QVDBTerm>>& terms) : m_terms(terms) {}
        ~PhaseTerms() { m_terms.clear(); }
        std::vector<std::unique_ptr<QVDBTerm>>& m_terms;
    } phaseTerms(m_PhaseTerms);
    // Each index gets an entry, an empty one where Get returns nothing, so a term's position in
    // the vector equals its record index.
    m_PhaseTerms.clear();
    for (uint32_t i = 0; i < db->m_TERM->Count(); ++i)
        m_PhaseTerms.emplace_back(db->m_TERM->Get(i));

    // The order matters. The range step reads the leaf terms and falls back on the period count,
    // so terms and periods come before it. The matching check needs the dates that the range step
    // lists, and the sanity check comes last because it reads the finished counts.
    RecalcEachCalendar(db->m_CALE, [this](QVDBCalendar* calendar) {
        RecalcCalendarTerms(calendar);
        RecalcCalendarBins(calendar);
        RecalcCalendarPeriods(calendar);
        RecalcCalendarRotDays(calendar);
        RecalcCalendarTimeFrames(calendar);
        RecalcCalendarDateTimeRange(calendar);
        BuildCalendarDateTimeSchedParams(calendar);
        CheckCalendarPeriodTimeSlotMatching(calendar);
        SanityCheckCalendarParams(calendar);
    });
    db->CloseAllTables();
}

// Repeats only the period and time frame steps, on the database passed in, which stays set as
// m_SchoolDB. It neither opens nor closes tables, and it does not call the range or matching
// steps.
void QVLDBOptimTableBuilder::RecalcPeriodsAndTimeFrames(QVLDBSchoolDatabase* db)
{
    m_SchoolDB = db;
    RecalcEachCalendar(db->m_CALE, [this](QVDBCalendar* calendar) {
        RecalcCalendarPeriods(calendar);
        RecalcCalendarTimeFrames(calendar);
    });
}

// Counts the records of one calendar and falls back to the default calendar when it has none.
// calendarIdx is changed to the calendar actually counted: if calendar 3 has no records and the
// default has 6, the result is 6 and calendarIdx is the default's. If both are empty, the result
// is 0, also with the default index.
uint32_t QVLDBOptimTableBuilder::CountVisibleSchedParamRecords(XDBIndex* index, uint32_t& calendarIdx)
{
    // Reset for each call. An empty calendar cannot set it, so after a fallback it speaks of the
    // default calendar alone.
    m_HasSchedParamWithoutOrdinal = false;
    auto countOf = [&](uint32_t owner) {
        uint32_t count = 0;
        for (auto const& record : QVLDBBuilderRecords::ReadOwned(index->GetTable(), index, owner, true)) {
            ++count;
            // The cast requires that the index belongs to a table of QVDBSchedParam records.
            if (static_cast<QVDBSchedParam const*>(record.get())->GetOrdinal() == kNone)
                m_HasSchedParamWithoutOrdinal = true;
        }
        return count;
    };
    uint32_t count = countOf(calendarIdx);
    if (count == 0 && calendarIdx != QVLDBSchoolDatabase::kDefaultCalendarIdx) {
        calendarIdx = QVLDBSchoolDatabase::kDefaultCalendarIdx;
        count = countOf(calendarIdx);
    }
    return count;
}

void QVLDBOptimTableBuilder::RecalcCalendarTimeFrames(QVDBCalendar* calendar)
{
    RecalcCalendarList(calendar, m_SchoolDB->m_TIMF, calendar->GetTimeFrames(),
                       &QVLDBOptimTableBuilder::RenumberByOrderAndKey);
}

// Returns the count to store and leaves storing it to the caller. A count equal to the limit
// passes without a warning.
uint32_t QVLDBOptimTableBuilder::LimitTimeSlotCount(QVDBCalendar const* calendar, uint32_t count)
{
    if (count <= kMaxTimeSlotCount)
        return count;
    LogWarning(GetCalendarName(calendar) + " time slot count: " + Number(count) + " exceeds the limit of " +
               Number(kMaxTimeSlotCount));
    return kMaxTimeSlotCount;
}

namespace {

XString DateText(uint32_t day, char const* pattern) { return XDate(day).ToString(pattern); }

} // namespace

// Chooses the date range, fills it with one date record per day, derives the time-slot count and
// fits the term dates to the range. Imported dates win when both are given and the span is
// allowed; otherwise the longest of three candidate ranges is taken.
void QVLDBOptimTableBuilder::RecalcCalendarDateTimeRange(QVDBCalendar* calendar)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    uint32_t const calIdx = calendar->GetRecordIdx();
    XString const name = GetCalendarName(calendar);
    QVDBCalDateTable* dates = db->m_CDAT;
    XDBIndex* byOwnerDate = dates->Index(QVDBCalDateTable::Idx::ODAT);

    // Both ends are inclusive; kNone in either one makes the candidate count as 0 days.
    struct Candidate {
        char const* source;
        uint32_t start;
        uint32_t end;
    };
    // The order decides ties: a later candidate must be strictly longer to replace an earlier one,
    // so the stored range stays when the others are no longer than it.
    Candidate candidates[3] = {{"Calendar Start and End Dates", calendar->GetUInt32(QVDBCalendar::kCalStartDate),
                                calendar->GetUInt32(QVDBCalendar::kCalEndDate)},
                               {"Calendar Dates", kNone, kNone},
                               {"Terms", kNone, kNone}};
    {
        // Only the owner is set and compared, so the first and last visible hits in the owner and
        // date index are the calendar's earliest and latest dates.
        XDBOwnedRecord probe(db);
        probe.PutOwnerIdx(calIdx);
        XDBIndexSearch search(byOwnerDate);
        std::unique_ptr<XDBRecord> first(search.FindFirstVisibleCustom(&probe, XDBRecord::CompareOwner));
        std::unique_ptr<XDBRecord> last(search.FindLastVisibleCustom(&probe, XDBRecord::CompareOwner));
        if (first && last) {
            candidates[1].start = first->GetUInt32(QVDBCalDate::kDate);
            candidates[1].end = last->GetUInt32(QVDBCalDate::kDate);
        }
    }
    XDBUInt32Array const& leaves = calendar->GetLeafTerms();
    // The span runs from the start of the first leaf to the end of the last, which relies on the
    // leaves being in date order.
    if (leaves.Count() != 0) {
        std::unique_ptr<QVDBTerm> first(db->m_TERM->Get(leaves.Get(0)));
        std::unique_ptr<QVDBTerm> last(db->m_TERM->Get(leaves.Get(leaves.Count() - 1)));
        if (first)
            candidates[2].start = first->GetUInt32(QVDBTerm::kStartDate);
        if (last)
            candidates[2].end = last->GetUInt32(QVDBTerm::kEndDate);
    }

    uint32_t const importedStart = calendar->GetUInt32(QVDBCalendar::kImportedStartDate);
    uint32_t const importedEnd = calendar->GetUInt32(QVDBCalendar::kImportedEndDate);
    bool imported = importedStart != kNone && importedEnd != kNone;
    uint32_t start = kNone;
    uint32_t end = kNone;
    // Means something only when both imported dates are given, hence the test of imported before
    // it is used.
    uint32_t const importedSpan = QVDBCalendar::DateRange(importedStart, importedEnd);
    if (imported && importedSpan > kMaxDateRangeDays) {
        LogError(XString("Date range for ") + name + " of " + Number(importedSpan) +
                 " calculated from Imported Start and End Dates exceeds the limit of " + Number(kMaxDateRangeDays) +
                 " and is not used");
        // Falls back to the candidates, and also affects the value given to new dates further
        // down.
        imported = false;
    }
    if (imported) {
        start = importedStart;
        end = importedEnd;
    } else {
        uint32_t bestSpan = 0;
        bool chosen0Usable = true;
        for (uint32_t c = 0; c < 3; ++c) {
            Candidate const& candidate = candidates[c];
            uint32_t span = 0;
            // Counts both ends: 2024/09/02 to 2024/09/06 gives 5. An end on or before the start
            // counts as 1.
            if (candidate.start != kNone && candidate.end != kNone)
                span = candidate.start < candidate.end ? candidate.end - candidate.start + 1 : 1;
            if (span > kMaxDateRangeDays) {
                LogError(XString("Date range for ") + name + " of " + Number(span) + " calculated from " +
                         candidate.source + " exceeds the limit of " + Number(kMaxDateRangeDays) +
                         " and is not used");
                // With 0 days the candidate cannot beat any other. The stored range is taken first
                // regardless of its span, so its rejection has to be remembered separately.
                span = 0;
                if (c == 0)
                    chosen0Usable = false;
            } else if (span > kDateRangeWarningDays) {
                // Between the two limits the range is only reported and can still be chosen.
                LogWarning(XString("Date range for ") + name + " of " + Number(span) + " calculated from " +
                           candidate.source + " exceeds maximum of " + Number(kDateRangeWarningDays));
            }
            // With spans of 5, 5 and 10 days the terms win; with 5, 5 and 3 the stored range
            // stays.
            if (c == 0 || span > bestSpan) {
                bestSpan = span;
                start = candidate.start;
                end = candidate.end;
            }
        }
        // All spans 0 leave the stored range, unless it is the one too long.
        if (bestSpan == 0 && !chosen0Usable) {
            start = kNone;
            end = kNone;
        }
    }
    calendar->PutUInt32(QVDBCalendar::kCalStartDate, start);
    calendar->PutUInt32(QVDBCalendar::kCalEndDate, end);

    uint32_t const importedSlots = calendar->GetImportedTimeSlotCount();
    // The imported count is a lower bound that a longer tumble can raise; none imported counts as
    // 0.
    uint32_t timeSlots = importedSlots == kNone ? 0 : importedSlots;

    // With an end missing there are no days to go through, so the slot count comes from the import
    // alone, still under the limit.
    if (start == kNone || end == kNone) {
        calendar->PutTimeSlotCount(LimitTimeSlotCount(calendar, timeSlots));
        return;
    }

    // When the import gave the range or the dates were defined explicitly, a day without a record
    // is filled in with value 0, weekday or not. Otherwise new weekdays get 1 and weekends 0.
    bool const zeroNewDates = imported || calendar->GetDatesDefinedExplicitly();
    QVDBCalDateArray& calDates = calendar->GetCalDates();
    // The list is rebuilt from nothing, one entry per day in date order, so with a start of
    // 2024/09/02 entry 2 is 2024/09/04.
    calDates.RemoveAll();
    TumbleCache tumbles(db->m_TUMB);
    XDBIndexSearch search(byOwnerDate);
    QVDBCalDate probe(db);
    probe.PutOwnerIdx(calIdx);
    for (uint32_t day = start; day <= end && day != kNone; ++day) {
        probe.PutUInt32(QVDBCalDate::kDate, day);
        std::unique_ptr<QVDBCalDate> date(static_cast<QVDBCalDate*>(search.FindFirstVisible(&probe)));
        // Existing visible records keep their values; only the gaps get a new record.
        if (!date) {
            date.reset(new QVDBCalDate(db));
            date->PutOwnerIdx(calIdx);
            date->PutUInt32(QVDBCalDate::kDate, day);
            bool const weekend = XDate(day).ToDayOfWeek() >= 5;
            date->PutDailyAttValue(zeroNewDates || weekend ? 0.0f : 1.0f);
        }
        // Stored before its index is read, since a new record gets its index by being put.
        dates->Put(date.get());
        uint32_t const tumbleIdx = date->GetTumbleIdx();
        calDates.Add(date->GetRecordIdx(), tumbleIdx, date->GetBellIdx(),
                     date->GetUInt32(QVDBCalDate::kDailyAttValue));
        // The longest tumble used on any day sets the count: with 6 imported and a tumble of 8
        // periods it becomes 8. Days without a tumble change nothing.
        if (QVDBTumble const* tumble = tumbles.Get(tumbleIdx)) {
            if (tumble->GetPeriods().Count() > timeSlots)
                timeSlots = tumble->GetPeriods().Count();
        }
        if (day == end)
            break;
    }
    // With neither an import nor a tumble to go by, each period counts as one slot.
    if (timeSlots == 0)
        timeSlots = calendar->GetPeriods().Count();
    calendar->PutTimeSlotCount(LimitTimeSlotCount(calendar, timeSlots));

    QVDBCalendarTermArray& terms = calendar->GetTerms();
    for (uint32_t i = 0; i < terms.Count(); ++i) {
        uint32_t const termIdx = terms.Get(i)[0];
        std::unique_ptr<QVDBTerm> term(db->m_TERM->Get(termIdx));
        uint32_t termStart = term ? term->GetUInt32(QVDBTerm::kStartDate) : kNone;
        uint32_t termEnd = term ? term->GetUInt32(QVDBTerm::kEndDate) : kNone;
        // Cuts off a start before the range, and stretches a term that begins with the first leaf
        // out to the range's start. For a range from 08/30 and a first leaf from 09/02, a term
        // starting 08/15 or 09/02 gets 08/30. The end is treated the same way in the other
        // direction.
        if (termStart != kNone && (termStart < start || termStart == candidates[2].start))
            termStart = start;
        if (termEnd != kNone && (termEnd > end || termEnd == candidates[2].end))
            termEnd = end;
        // Can come from the fitting itself: for a range from 09/02, a term of 08/01 to 08/20 has
        // its start moved to 09/02 while its end stays. It is reported and stored all the same.
        if (termStart != kNone && termEnd != kNone && termEnd < termStart)
            LogWarning(XString("Term ") + (term ? term->GetAdminKey() : "") + " in calendar " + name +
                       " has an end date " + DateText(termEnd, "YYYY/MM/DD") + " less than the start date " +
                       DateText(termStart, "YYYY/MM/DD"));
        // The fitted dates go into the calendar's own list; the TERM record is not written here.
        terms.Put(i, termIdx, termStart, termEnd);
    }
}

// Finds out whether slot numbers can stand for period positions: each tumble in use must hold the
// calendar's period i in slot i or leave that slot empty. With periods P1, P2, P3 a tumble of P1,
// P3, P2 fails at slot 1. A calendar without tumbles matches.
void QVLDBOptimTableBuilder::CheckCalendarPeriodTimeSlotMatching(QVDBCalendar* calendar)
{
    TumbleCache tumbles(m_SchoolDB->m_TUMB);
    QVDBOrderedUInt32Array const& periods = calendar->GetPeriods();
    QVDBCalDateArray const& calDates = calendar->GetCalDates();
    bool matches = true;
    uint32_t checked = kNone; // the last tumble found matching
    for (uint32_t i = 0; i < calDates.Count() && matches; ++i) {
        uint32_t const tumbleIdx = calDates.Get(i)[1];
        // Runs of days with the same tumble are compared once. A tumble that comes back after a
        // different one is compared again, which costs time but does not change the result.
        if (tumbleIdx == checked)
            continue;
        QVDBTumble const* tumble = tumbles.Get(tumbleIdx);
        if (!tumble)
            continue;
        QVDBOrderedUInt32Array const& slots = tumble->GetPeriods();
        // Besides deciding the result, this keeps the index into periods within its count in the
        // loop below.
        if (slots.Count() > periods.Count()) {
            matches = false;
            break;
        }
        for (uint32_t s = 0; s < slots.Count(); ++s) {
            // An empty slot contradicts nothing, so P1, none, P3 still matches P1, P2, P3.
            if (slots.Get(s) != kNone && slots.Get(s) != periods.Get(s)) {
                matches = false;
                // Leaves the inner loop only; the outer one stops at its own test of matches.
                break;
            }
        }
        checked = tumbleIdx;
    }
    calendar->PutPeriodsMatchTimeSlots(matches);
}

// Only logs and changes no count. The limits are the builder's expected sizes, apart from the
// fixed limit that the time-slot count has already been held to.
void QVLDBOptimTableBuilder::SanityCheckCalendarParams(QVDBCalendar* calendar)
{
    XString const name = GetCalendarName(calendar);
    struct Check {
        char const* what;
        uint32_t count;
        uint32_t limit;
    } const checks[] = {
        {" term count: ", calendar->GetTerms().Count(), m_MaxExpectedTerms},
        {" day count: ", calendar->GetRotDays().Count(), m_MaxExpectedDays},
        {" period count: ", calendar->GetPeriods().Count(), m_MaxExpectedPeriods},
        {" time slot count: ", calendar->GetTimeSlotCount(), m_MaxExpectedTimeSlots},
        {" bin count: ", calendar->GetBins().Count(), m_MaxExpectedBins},
    };
    // A count equal to its limit is accepted: with 12 periods expected, 12 passes and 13 is
    // reported. Each list is checked on its own, so one calendar can bring several warnings.
    for (Check const& check : checks)
        if (check.count > check.limit)
            LogWarning(name + check.what + Number(check.count) + " is greater than expected: " + Number(check.limit));
}
