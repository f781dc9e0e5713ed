// Section schedules, phase 6 of a builder run: each section's meetings
// turned into the cells of its calendar's grid (SECT_SCHE), once as
// term/day cells (leaf term x rotation day x period) and once as date/time
// cells (school date x time slot), each with its room. On the way the
// section's calendar is settled, its people are moved onto it or dropped
// where calendars conflict, and its note severity and grading bins are set.
//
// Cells, for a calendar of D leaf rotation days (1 without any), P periods
// and T time slots:
//   term/day cell of a period        L*D*P + d*P + p
//   before or after term/day cell    L*D + d
//   date position                    k (position in CalDates)
//   date/time cell                   k*T + s (s the slot of the period in
//                                    that date's tumble)
// where L is a leaf-term ordinal, d the day's and p the period's Ordinal.
// 0xFFFFFFFF in a Meetings array is the placeholder of a section that
// meets outside the grid.
#include "qvldboptimtablebuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbmainperson.h"
#include "qvdbmeeting.h"
#include "qvdbnote.h"
#include "qvdbperiod.h"
#include "qvdbpersonsection.h"
#include "qvdbrotday.h"
#include "qvdbschedule.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbterm.h"
#include "qvdbtumble.h"
#include "qvldbbuilderscan.h"
#include "qvldbschooldatabase.h"
#include "qvldbsecbin.h"

using QVLDBBuilderRecords::Records;

namespace {

// Stands for an unset index, date or ordinal. As the largest 32-bit value it must be tested before
// it enters cell arithmetic or a range check, where it would wrap or pass as a very late date.
constexpr uint32_t kNone = QVLDBOptimTableBuilder::kNone;

// The Meetings and Rooms arrays of one kind of cell.
struct CellTarget {
    // Both members refer to arrays inside a schedule record, so a target must not outlive that
    // record.
    XDBUInt32Array& meetings;
    XDBMultiUInt32Array& rooms;

    // Rooms are keyed by room with the cells as values. A cell without a room is listed among the
    // meetings only, and GetRoomIdx then finds no room for it.
    void Add(uint32_t cell, uint32_t room)
    {
        meetings.Add(cell);
        if (room != kNone)
            rooms.AddElementValue(room, cell);
    }
    // The placeholder of a section that meets outside the grid.
    void AddPlaceholder(uint32_t room)
    {
        // The room is entered as a key without any cell. GetRoomIdx recognises exactly this shape
        // when it is asked for the placeholder. Unlike in Add, an unset room is entered as well.
        meetings.Add(kNone);
        rooms.AddElement(room);
    }
};

// Clears the twelve arrays of a schedule but keeps the record itself, so that it is stored again
// under the same index. Lists that are already empty are left alone.
void EmptySchedule(QVDBSchedule* schedule)
{
    XDBUInt32Array* const meetings[] = {&schedule->GetBeforeTermDayMeetings(), &schedule->GetTermDayMeetings(),
                                        &schedule->GetAfterTermDayMeetings(),  &schedule->GetBeforeDateTimeMeetings(),
                                        &schedule->GetDateTimeMeetings(),      &schedule->GetAfterDateTimeMeetings()};
    XDBMultiUInt32Array* const rooms[] = {&schedule->GetBeforeTermDayRooms(), &schedule->GetTermDayRooms(),
                                          &schedule->GetAfterTermDayRooms(),  &schedule->GetBeforeDateTimeRooms(),
                                          &schedule->GetDateTimeRooms(),      &schedule->GetAfterDateTimeRooms()};
    for (XDBUInt32Array* list : meetings)
        if (list->Count())
            list->RemoveAll();
    for (XDBMultiUInt32Array* list : rooms)
        if (list->Count()) {
            // The room lists are cleared element by element through their own call, and the record
            // is then marked as modified explicitly.
            list->DeleteAll();
            schedule->SetModified();
        }
}

// The first entry of the calendar's Terms list for the term, or null.
uint32_t const* CalendarTermEntry(QVDBCalendar const* calendar, uint32_t termIdx)
{
    // An entry holds the term index, then the start and end date that FillSectionSchedule tests.
    // The returned pointer leads into the calendar's own array and is good only while the calendar
    // lives and its list is unchanged.
    QVDBCalendarTermArray const& terms = calendar->GetTerms();
    for (uint32_t i = 0; i < terms.Count(); ++i)
        if (terms.Get(i)[0] == termIdx)
            return terms.Get(i);
    return nullptr;
}

// Both ends belong to the range, so a range whose start equals its end still contains that one
// day.
bool InRange(uint32_t date, uint32_t start, uint32_t end) { return start <= date && date <= end; }

// The earliest of two dates that are set (none when neither is).
uint32_t EarliestSet(uint32_t a, uint32_t b)
{
    if (a == kNone)
        return b;
    if (b == kNone)
        return a;
    return std::min(a, b);
}

} // namespace

// Reverse lookup of what CellTarget stores: it walks the rooms and searches the cells of each. If
// several rooms hold the cell, the first in list order is returned, and kNone means that no room
// is known.
uint32_t QVLDBOptimTableBuilder::GetRoomIdx(XDBMultiUInt32Array const& rooms, uint32_t cell)
{
    uint32_t const count = rooms.Count();
    for (uint32_t i = 0; i < count; ++i) {
        XDBMultiUInt32ArrayElement const* element = rooms.GetElement(i);
        uint32_t const* values = element->GetValues();
        if (std::find(values, values + element->Count(), cell) != values + element->Count())
            return element->GetKey();
    }
    // A placeholder has no cell to search for, so its room is reported only when it is the single
    // one. With two placeholder rooms the answer would be ambiguous and is kNone.
    if (count == 1 && rooms.GetElement(0)->Count() == 0 && cell == kNone)
        return rooms.GetElement(0)->GetKey();
    return kNone;
}

// Brings the section and its people onto one calendar. A false result means that calendarIdx now
// names the calendar the section should move to, and the caller must update the section and call
// again. Example: a default section has students on the default, HS and MS calendars. The first
// call stops at the HS student. After the move, the second call shifts the default student to HS,
// accepts the HS student and hides the link of the MS student.
bool QVLDBOptimTableBuilder::ResolveSectionPersonCalendar(QVDBSection const* section, XString const& kind,
                                                          XDBOwnedRecordTable* links, QVDBMainPersonTable* people,
                                                          uint32_t& calendarIdx)
{
    uint32_t const sectionCalendar = section->GetCalendarIdx();
    for (auto const& link : QVLDBBuilderScan::ReadLinksTo(links, section->GetRecordIdx(), true)) {
        uint32_t const personIdx = link->GetOwnerIdx();
        // A link whose owner index lies beyond the table or whose record is gone is passed over
        // and stays as it is.
        std::unique_ptr<XDBRecord> record(personIdx < people->Count() ? people->Get(personIdx) : nullptr);
        auto* person = static_cast<QVDBMainPerson*>(record.get());
        if (!person)
            continue;
        uint32_t const personCalendar = person->GetCalendarIdx();
        if (personCalendar == sectionCalendar)
            continue;
        // A person on the default calendar adopts the section's. This is stored at once, so
        // sections handled later see the new calendar, and the order of sections can decide which
        // calendar a person gets.
        if (personCalendar == QVLDBSchoolDatabase::kDefaultCalendarIdx) {
            person->PutCalendarIdx(sectionCalendar);
            people->Put(person);
            continue;
        }
        // Only a section still on the default calendar can yield to a person. While calendarIdx
        // matches the section's own calendar, this return comes before any write, since people on
        // the default calendar were already matched above.
        if (calendarIdx == QVLDBSchoolDatabase::kDefaultCalendarIdx) {
            calendarIdx = personCalendar;
            return false;
        }
        // Both sides are bound to different calendars, so the link is hidden and stored rather
        // than deleted. The person's record is not changed.
        link->ClearVisible();
        links->Put(link.get());
        LogWarningExplicit(person->IsDefinedExplicit(),
                           kind + " " + person->GetAdminKey() + " was removed from Section " + section->GetAdminKey() +
                               " because of a calendar conflict " + kind + " " + GetCalendarName(personCalendar) +
                               " vs. Section " + GetCalendarName(sectionCalendar));
    }
    return true;
}

// Schedule i belongs to section i, so a schedule is stored on every path through the loop, even
// for a section that is missing or fails. The steps of one section depend on each other: settle
// the calendar, then the people, then fill the cells, then derive the bins from the terms met on
// the way.
void QVLDBOptimTableBuilder::BuildSectionSchedules()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    QVDBSectionTable* sections = db->m_SECT;
    QVDBScheduleTable* schedules = db->m_SECT_SCHE;
    QVDBCalendarTable* calendars = db->m_CALE;
    QVDBMeetingTable* meetings = db->m_SECT_MEET;
    // This index serves the lookup of a section's meetings by their owner further down.
    XDBIndex* const otdp = meetings->Index(QVDBMeetingTable::Idx::OTDP);

    // The dates are loaded once up front, since FillSectionSchedule goes through the calendar's
    // dates again for every meeting.
    CachedRecordSet calDates("Calendar Date");
    calDates.Load(m_Log, db->m_CDAT);
    db->m_CDAT->OpenRead();
    calendars->OpenRead();
    db->m_SECT_BINS->OpenRead(db->m_SECT_BINS->GetOwnerRecordIndex());
    db->m_SECT_BINI->OpenRead(db->m_SECT_BINI->GetOwnerRecordIndex());
    meetings->OpenRead(otdp);
    // The note pass hides empty notes, so the notes are opened for writing.
    XDBTable* const readWrite[] = {db->m_SECT_NOTE, sections, schedules, db->m_STUD,
                                   db->m_STUD_SECT, db->m_STAF, db->m_STAF_SECT};
    // Students, staff and their section links are among these tables because
    // ResolveSectionPersonCalendar stores moved people and hidden links.
    for (XDBTable* table : readWrite)
        table->OpenReadWrite();

    // Yields null for an index beyond the table, which the resolve step below turns into an error
    // for that section.
    auto readCalendar = [&](uint32_t idx) {
        return std::unique_ptr<QVDBCalendar>(idx < calendars->Count() ? calendars->Get(idx) : nullptr);
    };

    uint32_t const count = sections->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBSection> section(sections->Get(i));
        std::unique_ptr<QVDBSchedule> schedule(i < schedules->Count() ? schedules->Get(i) : nullptr);
        if (!schedule)
            schedule.reset(new QVDBSchedule(db));
        // Emptying comes before any check that can skip the section, so a section that now fails
        // does not keep cells from an earlier run.
        EmptySchedule(schedule.get());
        // A new schedule has no record index yet and is added. An existing one is written only if
        // its content differs, so an unchanged section causes no write.
        auto storeSchedule = [&] {
            if (schedule->GetRecordIdx() == XDBTable::kNoRecord)
                schedules->Put(schedule.get());
            else
                schedules->PutIfRawDifferent(schedule.get());
        };
        // A gap in the section table still gets its empty schedule, which keeps both tables in
        // step.
        if (!section) {
            storeSchedule();
            continue;
        }
        // The severity is only set in memory here and reaches the table with the single store at
        // the end of the loop body.
        section->PutNoteSeverity(ProcessRecordNotes(db->m_SECT_NOTE, i));

        uint32_t calendarIdx = section->GetCalendarIdx();
        std::unique_ptr<QVDBCalendar> calendar = readCalendar(calendarIdx);
        bool noPeriod = false, afterPeriod = false, noSchedParams = true;
        auto resolve = [&] {
            if (!calendar) {
                LogError(XString("Calendar of section ") + section->GetAdminKey() + " could not be read.");
                return false;
            }
            return ResolveSectionMeetingSchedParams(section.get(), calendar, calendarIdx, noPeriod, afterPeriod,
                                                    noSchedParams);
        };
        // The section moves to the calendar of the first conflicting person
        // and is checked again.
        auto moveSection = [&] {
            // The section must carry the new calendar before the people are checked again, because
            // ResolveSectionPersonCalendar compares them with the calendar stored in the section.
            calendar = readCalendar(calendarIdx);
            section->PutCalendarIdx(calendarIdx);
            return resolve();
        };
        bool ok = resolve();
        // Without schedule parameters the section makes no demand on its people, so neither their
        // calendars nor their links are touched.
        if (ok && !noSchedParams) {
            // The repeated call needs no test of its result: the first call set calendarIdx to a
            // student's calendar other than the default, so remaining conflicts end in hidden
            // links instead of another move.
            if (!ResolveSectionPersonCalendar(section.get(), "Student", db->m_STUD_SECT, db->m_STUD, calendarIdx)) {
                ok = moveSection();
                if (ok)
                    ResolveSectionPersonCalendar(section.get(), "Student", db->m_STUD_SECT, db->m_STUD, calendarIdx);
            }
            // A move caused by a staff member also affects the students. Those who matched the
            // section a moment ago no longer do, so they are passed again and follow it to the new
            // calendar before the staff are.
            if (ok && !ResolveSectionPersonCalendar(section.get(), "Staff", db->m_STAF_SECT, db->m_STAF, calendarIdx)) {
                ok = moveSection();
                if (ok) {
                    ResolveSectionPersonCalendar(section.get(), "Student", db->m_STUD_SECT, db->m_STUD, calendarIdx);
                    ResolveSectionPersonCalendar(section.get(), "Staff", db->m_STAF_SECT, db->m_STAF, calendarIdx);
                }
            }
        }
        if (!ok) {
            // The section record is dropped unstored: neither its note
            // severity nor a calendar change of the attempt is kept.
            storeSchedule();
            continue;
        }

        Records const sectionMeetings = QVLDBBuilderRecords::ReadOwned(meetings, otdp, i, true);
        // Filled by FillSectionSchedule and read by ResolveSectionBins, so these two calls must
        // stay in this order.
        std::vector<uint32_t> keptTerms;
        FillSectionSchedule(section.get(), calendar.get(), calDates, sectionMeetings, noPeriod, afterPeriod,
                            noSchedParams, schedule.get(), keptTerms);
        ResolveSectionBins(section.get(), calendar.get(), keptTerms);

        // One store covers the note severity, a changed calendar and the bins, and therefore has
        // to follow all three.
        sections->Put(section.get());
        storeSchedule();
        JobStep();
    }
    db->CloseAllTables();
}

// Each meeting is spread over all cells it covers: an absent day means every day, and an absent
// period selects the before lists. The term of each meeting is also noted in keptTerms, whether or
// not it leads to a cell.
void QVLDBOptimTableBuilder::FillSectionSchedule(QVDBSection const* section, QVDBCalendar const* calendar,
                                                 CachedRecordSet const& calDates, Records const& meetings,
                                                 bool noPeriod, bool afterPeriod, bool noSchedParams,
                                                 QVDBSchedule* schedule, std::vector<uint32_t>& keptTerms)
{
    CellTarget before{schedule->GetBeforeTermDayMeetings(), schedule->GetBeforeTermDayRooms()};
    CellTarget termDay{schedule->GetTermDayMeetings(), schedule->GetTermDayRooms()};
    CellTarget after{schedule->GetAfterTermDayMeetings(), schedule->GetAfterTermDayRooms()};
    CellTarget beforeDate{schedule->GetBeforeDateTimeMeetings(), schedule->GetBeforeDateTimeRooms()};
    CellTarget dateTime{schedule->GetDateTimeMeetings(), schedule->GetDateTimeRooms()};
    CellTarget afterDate{schedule->GetAfterDateTimeMeetings(), schedule->GetAfterDateTimeRooms()};

    // Such a section gets placeholders instead of cells, in the term/day and the date/time lists
    // alike. Meetings that fit neither case leave nothing, and keptTerms stays empty, so no bins
    // are derived from dates later.
    if (noSchedParams) {
        for (auto const& record : meetings) {
            auto const* meeting = static_cast<QVDBMeeting const*>(record.get());
            if (meeting->GetPeriodIdx() == kNone && noPeriod) {
                before.AddPlaceholder(meeting->GetRoomIdx());
                beforeDate.AddPlaceholder(meeting->GetRoomIdx());
            } else if (meeting->GetPeriodIdx() == 0 && afterPeriod) {
                after.AddPlaceholder(meeting->GetRoomIdx());
                afterDate.AddPlaceholder(meeting->GetRoomIdx());
            }
        }
        return;
    }

    uint32_t const dayCount = calendar->GetLeafRotDayCount();
    uint32_t const periodCount = calendar->GetPeriods().Count();
    uint32_t const slotCount = calendar->GetTimeSlotCount();
    uint32_t const sectionStart = section->GetUInt32(QVDBSection::kStartDate);
    uint32_t const sectionEnd = section->GetUInt32(QVDBSection::kEndDate);
    QVDBCalDateArray const& dates = calendar->GetCalDates();

    for (auto const& record : meetings) {
        auto const* meeting = static_cast<QVDBMeeting const*>(record.get());
        uint32_t const room = meeting->GetRoomIdx();
        // A meeting whose term is not found counts for the calendar's root term and so covers all
        // leaves of that term.
        auto const* term = static_cast<QVDBTerm const*>(m_TermSet.GetNth(meeting->GetTermIdx()));
        if (!term)
            term = static_cast<QVDBTerm const*>(m_TermSet.GetNth(calendar->GetRootTermIdx()));
        // Several meetings often share a term, which is noted once, in order of first appearance.
        if (term && std::find(keptTerms.begin(), keptTerms.end(), term->GetRecordIdx()) == keptTerms.end())
            keptTerms.push_back(term->GetRecordIdx());
        auto const* day = static_cast<QVDBRotDay const*>(m_DaySet.GetNth(meeting->GetRotDayIdx()));
        auto const* period = static_cast<QVDBPeriod const*>(m_PeriodSet.GetNth(meeting->GetPeriodIdx()));
        // Period record 0 marks meetings after the grid. It has no place among the periods of a
        // day, so its ordinal is not used below.
        bool const isAfter = period && period->GetRecordIdx() == 0;

        // Term/day cells; a meeting without a term in a calendar without a
        // root term has none.
        if (term) {
            CellTarget& target = !period ? before : isAfter ? after : termDay;
            uint32_t const dayOrdinal = day ? day->GetOrdinal() : kNone;
            uint32_t const periodOrdinal = period && !isAfter ? period->GetOrdinal() : 0;
            XDBUInt32Array const& leaves = term->GetLeafOrdinals();
            // A day or period that is set but has no ordinal is not part of this grid. Its meeting
            // is left out here, since computing with kNone would wrap around to an unrelated cell.
            if (!(day && dayOrdinal == kNone) && periodOrdinal != kNone) {
                for (uint32_t l = 0; l < leaves.Count(); ++l) {
                    uint32_t const leaf = leaves.Get(l);
                    // The day range excludes its end: day 1 gives 1 to 2 and one pass, while no
                    // day gives 0 to dayCount and a cell for every day.
                    uint32_t const firstDay = day ? dayOrdinal : 0;
                    uint32_t const lastDay = day ? dayOrdinal + 1 : dayCount;
                    for (uint32_t d = firstDay; d < lastDay; ++d) {
                        // With 2 days and 4 periods, leaf 1, day 1 and period 2 give 1*2*4 + 1*4 +
                        // 2 = 14. In the before and after lists the same leaf and day give 1*2 + 1
                        // = 3.
                        if (&target == &termDay)
                            target.Add(leaf * dayCount * periodCount + d * periodCount + periodOrdinal, room);
                        else
                            target.Add(leaf * dayCount + d, room);
                    }
                }
            }
        }

        // The term/day cells above do not need a date/time schedule, so they exist even for
        // calendars that stop here.
        if (!calendar->GetHasDateTimeSchedule())
            continue;
        // With no term at all the entry stays null as well, and the dates are then not limited by
        // a term.
        uint32_t const* termEntry = term ? CalendarTermEntry(calendar, term->GetRecordIdx()) : nullptr;
        if (term && !termEntry)
            continue; // a term without an entry in the list never counts
        // The cell number uses the position k in the full date list, so skipped dates still count
        // and leave gaps in the numbering.
        for (uint32_t k = 0; k < dates.Count(); ++k) {
            uint32_t const* entry = dates.Get(k); // CalDateIdx, TumbleIdx, BellIdx, AttValue
            // A date with attendance value zero is not in session and takes no cells.
            if (entry[3] == 0)
                continue;
            auto const* calDate = static_cast<QVDBCalDate const*>(calDates.GetNth(entry[0]));
            if (!calDate)
                continue;
            uint32_t const date = calDate->GetUInt32(QVDBCalDate::kDate);
            // The section's own dates limit the meeting only if both are set. With just one of
            // them, neither is applied.
            if (sectionStart != kNone && sectionEnd != kNone && !InRange(date, sectionStart, sectionEnd))
                continue;
            // The limits come from the calendar's entry for the term, not from the dates in the
            // term record.
            if (termEntry && !InRange(date, termEntry[1], termEntry[2]))
                continue;
            // A meeting tied to a day takes only the dates that were assigned this same day, while
            // one without a day takes them all.
            if (day && calDate->GetRotDayIdx() != day->GetRecordIdx())
                continue;
            if (!period) {
                // Before and after meetings have no slot, so the date position alone is the cell.
                beforeDate.Add(k, room);
            } else if (isAfter) {
                afterDate.Add(k, room);
            } else if (auto const* tumble = static_cast<QVDBTumble const*>(m_TumbleSet.GetNth(entry[1]))) {
                // The slot depends on the date's tumble. With 3 slots a day and the tumble P4 P1
                // P2 at date position 1, P1 stands in slot 1 and gives 1*3 + 1 = 4. A period
                // listed twice gets two cells, and one missing from the tumble gets none that day.
                QVDBOrderedUInt32Array const& slots = tumble->GetPeriods();
                for (uint32_t s = 0; s < slots.Count(); ++s)
                    if (slots.Get(s) == period->GetRecordIdx())
                        dateTime.Add(k * slotCount + s, room);
            }
        }
    }
}

// Bins linked through SECT_BINS take precedence, and bins are derived from dates only if there are
// none. Those linked through SECT_BINI are added in either case. The merged list is sorted and
// replaces the stored one only where it differs.
void QVLDBOptimTableBuilder::ResolveSectionBins(QVDBSection* section, QVDBCalendar const* calendar,
                                                std::vector<uint32_t> const& keptTerms)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    uint32_t const sectionIdx = section->GetRecordIdx();
    std::vector<uint32_t> bins;
    for (auto const& link : QVLDBBuilderScan::ReadLinksOf(db->m_SECT_BINS, sectionIdx, true))
        bins.push_back(static_cast<XDBOwnedRecord const*>(link.get())->GetLinkedRecordIdx());

    if (bins.empty() && !keptTerms.empty()) {
        uint32_t start = section->GetUInt32(QVDBSection::kStartDate);
        uint32_t end = section->GetUInt32(QVDBSection::kEndDate);
        for (uint32_t termIdx : keptTerms) {
            // No null test is needed, as keptTerms holds only indexes of terms that were found in
            // this same set.
            auto const* term = static_cast<QVDBTerm const*>(m_TermSet.GetNth(termIdx));
            start = EarliestSet(start, term->GetUInt32(QVDBTerm::kStartDate));
            end = EarliestSet(end, term->GetUInt32(QVDBTerm::kEndDate));
        }
        // Without both dates no bin can be matched, and only the SECT_BINI links remain.
        if (start != kNone && end != kNone) {
            QVDBOrderedUInt32Array const& calendarBins = calendar->GetBins();
            for (uint32_t b = 0; b < calendarBins.Count(); ++b) {
                auto const* bin = static_cast<QVDBBin const*>(m_BinSet.GetNth(calendarBins.Get(b)));
                if (!bin)
                    continue;
                uint32_t const binStart = bin->GetUInt32(QVDBBin::kStartDate);
                uint32_t const binEnd = bin->GetUInt32(QVDBBin::kEndDate);
                // Undated bins are skipped, because a range check against kNone would give a
                // meaningless answer.
                if (binStart == kNone || binEnd == kNone)
                    continue;
                // A bin qualifies if it holds the start or the end date, with its own boundary
                // days included.
                if (InRange(start, binStart, binEnd) || InRange(end, binStart, binEnd))
                    bins.push_back(bin->GetRecordIdx());
            }
        }
    }
    for (auto const& link : QVLDBBuilderScan::ReadLinksOf(db->m_SECT_BINI, sectionIdx, true))
        bins.push_back(static_cast<XDBOwnedRecord const*>(link.get())->GetLinkedRecordIdx());
    // Sorting has to come first, because unique removes only neighbouring duplicates: 5, 2, 5
    // becomes 2, 5, 5 and then 2, 5. It also gives the comparison below a fixed order.
    std::sort(bins.begin(), bins.end());
    bins.erase(std::unique(bins.begin(), bins.end()), bins.end());

    XDBUInt32Array& list = section->GetBins();
    // Sizes are compared first, so the loop never reads past the end of either list.
    bool same = list.Count() == bins.size();
    for (uint32_t b = 0; same && b < list.Count(); ++b)
        same = list.Get(b) == bins[b];
    // An equal list is left untouched instead of being cleared and refilled with the same values.
    if (same)
        return;
    list.RemoveAll();
    for (uint32_t bin : bins)
        list.Add(bin);
}
