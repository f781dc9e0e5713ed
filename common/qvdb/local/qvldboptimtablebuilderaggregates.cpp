// Student schedules and aggregates, phase 20 of a builder run: the section
// schedules expanded per student into term schedules (STUD_TSCH, one per
// term and rotation day), a daily schedule (STUD_DSCH, one element per
// calendar date) and one aggregate per student and section (STUD_AGGR:
// names, dates, the first grades of the latest bin and a 3-bit attendance
// code per calendar date). The three tables are rebuilt from nothing; the
// date/time facts that a section explains get that section.
//
// Memory stays linear: the date/time facts are held as one sorted array of
// small fixed entries (no record object or map node per fact), a student's
// term schedules only while the student is built, and an aggregate's
// attendance blob is built in memory and stored once.
#include "qvldboptimtablebuilder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "ilog.h"
#include "qvdbattaggregate.h"
#include "qvdbattcode.h"
#include "qvdbbin.h"
#include "qvdbcalendar.h"
#include "qvdbclass.h"
#include "qvdbcourse.h"
#include "qvdbpersonsection.h"
#include "qvdbschedule.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbstudentbinscore.h"
#include "qvdbstudentsched.h"
#include "qvdbterm.h"
#include "qvdbtumble.h"
#include "qvldbbuilderscan.h"
#include "qvldbschooldatabase.h"
#include "xdate.h"
#include "xdblookuprec.h"

using QVLDBBuilderRecords::Records;
using QVLDBBuilderScan::CalendarCache;

namespace {

// Marks a record number, date or cell that is not set. It has to be tested before a value is used
// in arithmetic, as the cell decoding below does.
constexpr uint32_t kNone = QVLDBOptimTableBuilder::kNone;

// A date/time fact as the aggregates read it.
struct FactEntry {
    // Sorting by this one number orders the facts by student, then date, then slot, so one binary
    // search finds a fact.
    uint64_t key; // student << 32 | (date & 0xFFFFFF) << 8 | slot & 0xFF
    // Where the fact came from, so that it can be read again and written back with its new
    // section.
    uint32_t recordIdx;
    uint32_t absent;
    uint32_t tardy;
    uint32_t codeIdx;
    uint32_t sectionIdx;
    // Set when a section claims the fact. Only entries with this flag are written at the end of
    // the phase.
    bool changed;
};

uint64_t FactKey(uint32_t student, uint32_t date, uint32_t slot)
{
    // For student 2, date 5 and slot 3 this gives 2 * 2^32 + 5 * 256 + 3. The masks keep a large
    // date or slot from spilling into its neighbour, which also means that slots are told apart
    // only below 256. Facts and lookups must both build their keys here, or they would not meet.
    return (static_cast<uint64_t>(student) << 32) | (static_cast<uint64_t>(date & 0xFFFFFF) << 8) | (slot & 0xFF);
}

using TermSchedMap = std::map<uint64_t, std::unique_ptr<QVDBStudentTermSched>>;

// The student's term schedule of (term, day) from the map, entered there
// when new. The map owns it until the phase stores it.
QVDBStudentTermSched* GetStudTermSched(TermSchedMap& map, XDBDatabase* db, uint32_t student, uint32_t termIdx,
                                       uint32_t rotDayIdx)
{
    // Within one student the key orders by term and then by rotation day: term 3 with day 2 gives
    // 3 * 4096 + 2 = 12290 in the low half. An unset day is masked like any other number, while
    // the record itself receives the unmasked values.
    uint64_t const key = (static_cast<uint64_t>(student) << 32) | (static_cast<uint64_t>(termIdx & 0xFFFFF) << 12) |
                         (rotDayIdx & 0xFFF);
    // operator[] enters an empty pointer for a new key, which the next test fills. The record
    // stays at its address while the map grows, so the returned pointer holds until the map is
    // cleared.
    std::unique_ptr<QVDBStudentTermSched>& slot = map[key];
    if (!slot) {
        slot.reset(new QVDBStudentTermSched(db));
        slot->PutOwnerIdx(student);
        slot->PutTermIdx(termIdx);
        slot->PutRotDayIdx(rotDayIdx);
    }
    return slot.get();
}

// What a calendar gives every student on it: its leaf terms by ordinal.
// A term that covers a single leaf also stands in LeafTerms, so the leaf of
// an ordinal is the entry without child terms whose Ordinal it is.
std::vector<uint32_t> LeavesByOrdinal(QVDBCalendar const* calendar,
                                      QVLDBOptimTableBuilder::CachedRecordSet const& terms)
{
    std::vector<uint32_t> leaves;
    XDBUInt32Array const& list = calendar->GetLeafTerms();
    for (uint32_t i = 0; i < list.Count(); ++i) {
        // The ordinal is checked against the length of the list because it sets the size of the
        // result; a stray large ordinal would otherwise force a huge allocation.
        auto const* term = static_cast<QVDBTerm const*>(terms.GetNth(list.Get(i)));
        if (!term || term->GetChildTerms().Count() != 0 || term->GetOrdinal() >= list.Count())
            continue;
        // Ordinals may arrive in any order, and gaps stay kNone. If leaf 7 with ordinal 2 comes
        // first, the list is {kNone, kNone, 7} until the others are entered.
        if (leaves.size() <= term->GetOrdinal())
            leaves.resize(term->GetOrdinal() + 1, kNone);
        leaves[term->GetOrdinal()] = term->GetRecordIdx();
    }
    return leaves;
}

// Turns a position outside the list into kNone, so a cell that does not fit the calendar ends up
// as an unset term, day or period instead of a read past the end.
uint32_t At(std::vector<uint32_t> const& list, uint32_t i) { return i < list.size() ? list[i] : kNone; }

// The later (or earlier) of two dates, taking only those that are set.
uint32_t LaterSet(uint32_t a, uint32_t b) { return a == kNone ? b : b == kNone ? a : std::max(a, b); }
// An unset date sets no limit: kNone and 180 give 180, 150 and 180 give 150, and two unset dates
// give kNone.
uint32_t EarlierSet(uint32_t a, uint32_t b) { return a == kNone ? b : b == kNone ? a : std::min(a, b); }

// What a section gives every aggregate of it, made once per section.
struct SectionTexts {
    // Kept apart from the texts because a section may have an empty room or no staff, which would
    // otherwise look like work still to do.
    bool made = false;
    XString name;
    XString staffNames;
    XString room;
};

} // namespace

// Loads the lookup sets and the facts first, then walks the students once. For each student the
// sections are expanded into the schedules before the aggregate is made, because the attendance
// codes are read back from the daily schedule. Facts are only changed in memory during the walk
// and written after it. JobStep is called once per student row, including rows that cannot be
// read, so the job bar keeps pace with its size.
void QVLDBOptimTableBuilder::RecalcSchedulesAndAttendance()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    XDBTable* const readOnly[] = {db->m_ATTC, db->m_BINS, db->m_CALE, db->m_CLAS, db->m_CORS,
                                  db->m_GSCR, db->m_SECT, db->m_SECT_SCHE, db->m_STAF, db->m_STUD};
    for (XDBTable* table : readOnly)
        table->OpenRead();
    // ReadFound in textsOf searches the class rows through this index, so it is made the read
    // index before the first section is looked at.
    XDBIndex* const classIndex = db->m_CLAS->Index(QVDBClassTable::Idx::SSRP);
    db->m_CLAS->SetReadIndex(classIndex);
    // The two link tables are read from opposite ends. Staff links are looked up by section, so
    // they use the record-owner index; student links are looked up by student, so they use the
    // owner-record index.
    db->m_STAF_SECT->OpenRead(db->m_STAF_SECT->GetRecordOwnerIndex());
    XDBIndex* const scoreIndex = db->m_STUD_BSCR->Index(QVDBStudentBinScoreTable::Idx::SSBG);
    db->m_STUD_BSCR->OpenRead(scoreIndex);
    db->m_STUD_SECT->OpenRead(db->m_STUD_SECT->GetOwnerRecordIndex());
    XDBTable* const rebuilt[] = {db->m_STUD_TSCH, db->m_STUD_DSCH, db->m_STUD_AGGR};
    for (XDBTable* table : rebuilt) {
        // The tables are reset before they are opened for writing, so no row of an earlier run is
        // left for FindOrNewByStudentSection to find.
        table->Reset();
        table->OpenReadWrite();
    }
    // Opened for writing but not reset: its rows stay, and only their section number is changed at
    // the end.
    db->m_STUD_ADTM->OpenReadWrite();

    // These sets live only as long as this call. Pointers taken from them stay good during the
    // student loop, since none of them is loaded again or cleared there.
    CachedRecordSet codes("Attendance Code"), bins("Bin"), courses("Course"), scores("GradeScore"),
        staff("Staff");
    codes.Load(m_Log, db->m_ATTC);
    bins.Load(m_Log, db->m_BINS);
    courses.Load(m_Log, db->m_CORS);
    scores.Load(m_Log, db->m_GSCR);
    staff.Load(m_Log, db->m_STAF);

    // The date/time facts, the first of each key kept.
    std::vector<FactEntry> facts;
    {
        QVDBStudentAttTable* table = db->m_STUD_ADTM;
        uint32_t const count = table->Count();
        // The row count is an upper limit, as rows that cannot be read are skipped.
        facts.reserve(count);
        for (uint32_t f = 0; f < count; ++f) {
            std::unique_ptr<QVDBStudentAtt> fact(table->Get(f));
            if (!fact)
                continue;
            // Stores the row number f beside the key, because sorting destroys the link between
            // position and row.
            facts.push_back({FactKey(fact->GetOwnerIdx(), fact->GetUInt32(QVDBStudentAtt::kDate),
                                     fact->GetTimeFrameIdx()),
                             f, fact->GetUInt32(QVDBStudentAtt::kAbsent), fact->GetTardy(), fact->GetAttCodeIdx(),
                             fact->GetSectionIdx(), false});
        }
        // The sort has to be stable, so that of several rows with one key the lowest row number
        // comes first and is the one that unique keeps. With rows 4 and 9 on the same key, row 4
        // is used and row 9 is left as it is.
        std::stable_sort(facts.begin(), facts.end(),
                         [](FactEntry const& a, FactEntry const& b) { return a.key < b.key; });
        facts.erase(std::unique(facts.begin(), facts.end(),
                                [](FactEntry const& a, FactEntry const& b) { return a.key == b.key; }),
                    facts.end());
    }
    // Returns a pointer into the array, so that the caller can change the entry. This holds only
    // because the array no longer grows or shrinks after this point.
    auto findFact = [&](uint64_t key) -> FactEntry* {
        auto at = std::lower_bound(facts.begin(), facts.end(), key,
                                   [](FactEntry const& e, uint64_t k) { return e.key < k; });
        return at != facts.end() && at->key == key ? &*at : nullptr;
    };

    // One slot per section row, indexed by record number. The vector is never resized, so the
    // references that textsOf returns stay valid.
    std::vector<SectionTexts> sectionTexts(db->m_SECT->Count());
    // Builds the texts when a section is first met and returns the stored ones afterwards. A
    // section with 30 students reads its staff links and class rows once instead of 30 times.
    auto textsOf = [&](QVDBSection const* section) -> SectionTexts const& {
        SectionTexts& texts = sectionTexts[section->GetRecordIdx()];
        if (texts.made)
            return texts;
        texts.made = true;
        texts.name = section->GetName();
        // The name falls back in steps: the section's own name, then the name of its course, then
        // its key. A course that is missing or has no name leads on to the key.
        if (texts.name == "") {
            if (auto const* course = static_cast<QVDBCourse const*>(courses.GetNth(section->GetCourseIdx())))
                texts.name = course->GetName();
        }
        if (texts.name == "")
            texts.name = section->GetAdminKey();
        // The owner of each link is a staff record. Members are joined in link order, for example
        // "Ms. A B / Mr. C", and links to staff that cannot be found are passed over.
        for (auto const& link : QVLDBBuilderScan::ReadLinksTo(db->m_STAF_SECT, section->GetRecordIdx(), true)) {
            auto const* member = static_cast<QVDBStaff const*>(staff.GetNth(link->GetOwnerIdx()));
            if (!member)
                continue;
            // Empty parts are left out, so no part is framed by two blanks.
            XString name = member->GetSalutation();
            for (char const* part : {member->GetFirstName(), member->GetMiddleName(), member->GetLastName()}) {
                if (*part == 0)
                    continue;
                if (name != "")
                    name += " ";
                name += part;
            }
            if (texts.staffNames != "")
                texts.staffNames += " / ";
            texts.staffNames += name;
        }
        // The first class row of the section (by staff, room, period) that
        // names a room.
        QVDBClass probe(db);
        // Only the owner is set because CompareOwner looks at nothing else, so the search returns
        // the class rows of this section in index order.
        probe.PutOwnerIdx(section->GetRecordIdx());
        for (auto const& row : QVLDBBuilderScan::ReadFound(classIndex, &probe, XDBRecord::CompareOwner, true)) {
            char const* room = static_cast<QVDBClass const*>(row.get())->GetRoomName();
            if (*room) {
                texts.room = room;
                break;
            }
        }
        return texts;
    };

    CalendarCache calendars(db->m_CALE);
    // The calendar for which leaves, rotDays and periods were last filled. Consecutive students on
    // the same calendar reuse them.
    uint32_t leavesCalendar = kNone;
    std::vector<uint32_t> leaves, rotDays, periods;
    // Taken once, so that a run that passes midnight treats every student by the same day.
    uint32_t const today = XDate::Today().Raw();
    uint32_t const termSteps = m_TermSet.GetCount();
    TermSchedMap termScheds;

    uint32_t const count = db->m_STUD->Count();
    for (uint32_t u = 0; u < count; ++u) {
        std::unique_ptr<QVDBStudent> student(db->m_STUD->Get(u));
        if (!student) {
            JobStep();
            continue;
        }
        uint32_t const calendarIdx = student->GetCalendarIdx();
        QVDBCalendar const* calendar = calendars.Get(calendarIdx);
        // Without a calendar the three lists keep what the previous student left in them. The
        // counts below are then 0 and the schedule block is skipped, so the old values are not
        // read.
        if (calendar && leavesCalendar != calendarIdx) {
            leavesCalendar = calendarIdx;
            leaves = LeavesByOrdinal(calendar, m_TermSet);
            rotDays.assign(calendar->GetRotDays().GetValues(),
                           calendar->GetRotDays().GetValues() + calendar->GetRotDays().Count());
            periods.assign(calendar->GetPeriods().GetValues(),
                           calendar->GetPeriods().GetValues() + calendar->GetPeriods().Count());
        }
        uint32_t const dateCount = calendar ? calendar->GetCalDates().Count() : 0;
        // Divides cell numbers below, so it must be at least 1 even when the calendar has no
        // rotation days. That case is recognised by an empty rotDays, not by this count.
        uint32_t const dayCount = calendar ? calendar->GetLeafRotDayCount() : 1;
        uint32_t const periodCount = calendar ? static_cast<uint32_t>(periods.size()) : 0;
        uint32_t const slotCount = calendar ? calendar->GetTimeSlotCount() : 0;

        std::unique_ptr<QVDBStudentDailySched> daily(new QVDBStudentDailySched(db));
        daily->PutOwnerIdx(u);
        // The daily schedule needs an element for each calendar date before sections are added,
        // since they are added by date position.
        daily->GetSectionTimeslots().PutDateCount(dateCount);
        daily->SetModified();
        db->m_STUD_DSCH->Put(daily.get());
        // A reference into the record, so everything added to days goes straight into daily and is
        // stored by the second Put at the end of the student.
        QVDBDateSectionTimeslotArray& days = daily->GetSectionTimeslots();

        // Runs fn on the term and its ancestors, at most as many steps as
        // there are terms (a cycle of parents ends there).
        auto forTermAndAncestors = [&](uint32_t termIdx, auto fn) {
            // A section that meets in a quarter also meets in the terms above it: with quarter 5
            // under semester 2 under year 0, fn runs for 5, 2 and 0. Starting from kNone runs
            // nothing, which is how cells with an unknown leaf are dropped.
            for (uint32_t step = 0; step < termSteps && termIdx != kNone; ++step) {
                auto const* term = static_cast<QVDBTerm const*>(m_TermSet.GetNth(termIdx));
                if (!term)
                    return;
                fn(termIdx);
                termIdx = term->GetParentTermIdx();
            }
        };
        // Before and after sections of a term/day cell.
        auto addEdge = [&](XDBUInt32Array const& cells, XDBMultiUInt32Array const& rooms, uint32_t section,
                           bool isBefore) {
            // Shared by both branches below; it creates the term schedule of the cell if this is
            // the first section to touch it.
            auto add = [&](uint32_t term, uint32_t day, uint32_t room) {
                QVDBTermSectionTimeslotArray& list =
                    GetStudTermSched(termScheds, db, u, term, day)->GetSectionTimeslots();
                if (isBefore)
                    list.addBeforeSection(section, room);
                else
                    list.addAfterSection(section, room);
            };
            for (uint32_t c = 0; c < cells.Count(); ++c) {
                // A cell number is leaf ordinal * dayCount + day position. With dayCount 2, cell 5
                // is leaf ordinal 2 and day position 1.
                uint32_t const n = cells.Get(c);
                uint32_t const room = GetRoomIdx(rooms, n);
                // An unset cell stands for every term and rotation day of the calendar. The terms
                // are taken from the calendar's own list here, so parents are not walked.
                if (n == kNone) {
                    QVDBCalendarTermArray const& terms = calendar->GetTerms();
                    for (uint32_t t = 0; t < terms.Count(); ++t) {
                        // Without rotation days the loop that follows does nothing, so the term is
                        // entered once with an unset day.
                        if (rotDays.empty())
                            add(terms.Get(t)[0], kNone, room);
                        for (uint32_t day : rotDays)
                            add(terms.Get(t)[0], day, room);
                    }
                    // kNone must not reach the division below, which would take it for an ordinary
                    // cell number.
                    continue;
                }
                uint32_t const day = rotDays.empty() ? kNone : At(rotDays, n % dayCount);
                forTermAndAncestors(At(leaves, n / dayCount), [&](uint32_t term) { add(term, day, room); });
            }
        };
        auto addDateEdge = [&](XDBUInt32Array const& cells, XDBMultiUInt32Array const& rooms, uint32_t section,
                               bool isBefore) {
            // Takes a date position, not a date, and relies on the caller to keep it below
            // dateCount.
            auto add = [&](uint32_t k, uint32_t room) {
                if (isBefore)
                    days.addBeforeSection(k, section, room);
                else
                    days.addAfterSection(k, section, room);
            };
            for (uint32_t c = 0; c < cells.Count(); ++c) {
                uint32_t const n = cells.Get(c);
                uint32_t const room = GetRoomIdx(rooms, n);
                // An unset cell means each date whose fourth calendar value is not 0, the same
                // dates that do not get code 4 in the aggregate. Any other cell number is the date
                // position itself, and positions past the calendar are dropped.
                if (n == kNone) {
                    for (uint32_t k = 0; k < dateCount; ++k)
                        if (calendar->GetCalDates().Get(k)[3] != 0)
                            add(k, room);
                } else if (n < dateCount) {
                    add(n, room);
                }
            }
        };

        for (auto const& link : QVLDBBuilderScan::ReadLinksOf(db->m_STUD_SECT, u, true)) {
            uint32_t const s = static_cast<XDBOwnedRecord const*>(link.get())->GetLinkedRecordIdx();
            // The linked number is checked against the table before reading. A link to a section
            // that is missing produces neither schedule entries nor an aggregate.
            std::unique_ptr<QVDBSection> section(s < db->m_SECT->Count() ? db->m_SECT->Get(s) : nullptr);
            if (!section)
                continue;
            // The schedule has the same record number as its section. When there is none, the
            // aggregate is still made, only without meetings.
            std::unique_ptr<QVDBSchedule> schedule(s < db->m_SECT_SCHE->Count() ? db->m_SECT_SCHE->Get(s) : nullptr);
            if (schedule && calendar) {
                // Cell numbers are packed with the counts of the section's calendar, so period and
                // slot cells can be unpacked only when the student is on that same calendar.
                bool const same = calendarIdx == section->GetCalendarIdx();
                // Also keeps the divisions by periodCount below from dividing by zero.
                if (same && periodCount != 0) {
                    XDBUInt32Array const& cells = schedule->GetTermDayMeetings();
                    for (uint32_t c = 0; c < cells.Count(); ++c) {
                        // A cell is (leaf ordinal * dayCount + day position) * periodCount +
                        // period position. With 8 periods and 2 days, cell 45 is leaf 45 / 16 = 2,
                        // day 13 / 8 = 1 and period 45 % 8 = 5.
                        uint32_t const n = cells.Get(c);
                        uint32_t const room = GetRoomIdx(schedule->GetTermDayRooms(), n);
                        uint32_t const day =
                            rotDays.empty() ? kNone : At(rotDays, (n % (periodCount * dayCount)) / periodCount);
                        uint32_t const period = At(periods, n % periodCount);
                        // The slot is the position within the calendar's periods, while period
                        // above is the record number found at that position; addSection takes
                        // both.
                        uint32_t const slot = n % periodCount;
                        forTermAndAncestors(At(leaves, n / (periodCount * dayCount)), [&](uint32_t term) {
                            GetStudTermSched(termScheds, db, u, term, day)
                                ->GetSectionTimeslots()
                                .addSection(s, room, slot, kNone, period);
                        });
                    }
                }
                addEdge(schedule->GetBeforeTermDayMeetings(), schedule->GetBeforeTermDayRooms(), s, true);
                addEdge(schedule->GetAfterTermDayMeetings(), schedule->GetAfterTermDayRooms(), s, false);
                if (same && slotCount != 0) {
                    XDBUInt32Array const& cells = schedule->GetDateTimeMeetings();
                    for (uint32_t c = 0; c < cells.Count(); ++c) {
                        uint32_t const n = cells.Get(c);
                        // Here the cell is date position * slotCount + slot: with 14 slots, cell
                        // 45 is date position 3 and slot 3.
                        uint32_t const k = n / slotCount;
                        uint32_t const slot = n % slotCount;
                        if (k >= dateCount)
                            continue;
                        uint32_t const* entry = calendar->GetCalDates().Get(k);
                        auto const* tumble = static_cast<QVDBTumble const*>(m_TumbleSet.GetNth(entry[1]));
                        // A tumble may list fewer periods than the calendar has slots, so the slot
                        // is checked before its period is read.
                        if (!tumble || slot >= tumble->GetPeriods().Count())
                            continue; // a date without tumble
                        days.addSection(k, s, GetRoomIdx(schedule->GetDateTimeRooms(), n), slot, entry[2],
                                        tumble->GetPeriods().Get(slot));
                    }
                }
                addDateEdge(schedule->GetBeforeDateTimeMeetings(), schedule->GetBeforeDateTimeRooms(), s, true);
                addDateEdge(schedule->GetAfterDateTimeMeetings(), schedule->GetAfterDateTimeRooms(), s, false);
            }

            // The aggregate of the student and the section.
            std::unique_ptr<QVDBStudentAggr> aggr(db->m_STUD_AGGR->FindOrNewByStudentSection(u, s));
            // The aggregate covers the time in which both the enrollment and the section run.
            // Entering on 120 a section that starts on 100 gives 120, and an unset leave date with
            // a section end of 180 gives 180. The row is found again if the student is linked
            // twice to the section, so there is still one per pair.
            aggr->PutUInt32(QVDBStudentAggr::kStartDate, LaterSet(student->GetUInt32(QVDBStudent::kEnterDate),
                                                                  section->GetUInt32(QVDBSection::kStartDate)));
            aggr->PutUInt32(QVDBStudentAggr::kEndDate, EarlierSet(student->GetUInt32(QVDBStudent::kLeaveDate),
                                                                  section->GetUInt32(QVDBSection::kEndDate)));
            SectionTexts const& texts = textsOf(section.get());
            aggr->PutSectionName(texts.name);
            aggr->PutStudentName(XString(student->GetLastName()) + ", " + student->GetFirstName() + " " +
                                 student->GetMiddleName());
            aggr->PutStaffNames(texts.staffNames);
            aggr->PutRoom(texts.room);
            aggr->PutStudentID(student->GetIDNumber());
            // Reads the student and section numbers back from the aggregate, so it must follow the
            // lookup that sets them.
            PutAggregateGrades(aggr.get(), bins, scores);
            // A blob for no dates at all, stored when there is no calendar or the calendar does
            // not keep date/time attendance.
            std::vector<uint8_t> blob = QVDBAttAggregate::Resized(nullptr, 0, 0);
            if (calendar && calendar->GetHasDateTimeAtt()) {
                blob = QVDBAttAggregate::Resized(nullptr, 0, dateCount);
                uint32_t const start = calendar->GetUInt32(QVDBCalendar::kCalStartDate);
                uint32_t const leave = student->GetUInt32(QVDBStudent::kLeaveDate);
                for (uint32_t k = 0; k < dateCount; ++k) {
                    // Calendar entries stand for consecutive days, so the date follows from the
                    // start date and the position.
                    uint32_t const date = start + k;
                    uint32_t code;
                    if (calendar->GetCalDates().Get(k)[3] == 0) {
                        code = 4;
                    } else {
                        // What a meeting counts as when no fact says otherwise: 3 for dates after
                        // today and from the leave date on, else 0. With a leave date of 150, date
                        // 149 can still be 0, but 150 is 3.
                        uint32_t const expected = date > today || (leave != kNone && leave <= date) ? 3 : 0;
                        // Stays when the section does not meet on the date.
                        code = 3;
                        XDBMultiDualUInt32ArrayElement const* element = days.FindByIdx(k);
                        for (uint32_t p = 0; element && p < element->Count(); ++p) {
                            // Only the first entry of this section on the date is used, because of
                            // the break at the end of the loop. Entries of the student's other
                            // sections are passed over.
                            if (QVDBDateSectionTimeslotArray::GetSectionTimeslotSectionIdx(element, p) != s)
                                continue;
                            code = expected;
                            uint32_t const slot = QVDBDateSectionTimeslotArray::GetSectionTimeslotTimeslotIdx(element, p);
                            // 0xFF is treated as an entry without a slot. It has to be caught
                            // here, because FactKey would build a valid-looking key from it.
                            FactEntry* fact = slot == 0xFF ? nullptr : findFact(FactKey(u, date, slot));
                            if (fact) {
                                // The section that explains the fact takes it over. If two of the
                                // student's sections share the slot, the one that comes later in
                                // the link order ends up in the fact.
                                if (fact->sectionIdx != s) {
                                    fact->sectionIdx = s;
                                    fact->changed = true;
                                }
                                // The fact's own absence comes first, then its tardiness, and its
                                // attendance code is asked only when neither is set. Absent 0 and
                                // tardy 5 give 1. A fact with no known code keeps the expected
                                // value.
                                if (fact->absent != kNone && fact->absent != 0)
                                    code = 2;
                                else if (fact->tardy != kNone && fact->tardy != 0)
                                    code = 1;
                                else if (auto const* att = static_cast<QVDBAttCode const*>(codes.GetNth(fact->codeIdx)))
                                    code = att->GetUInt32(QVDBAttCode::kAbsent) != 0 ? 2 : att->GetTardy() != 0 ? 1 : 0;
                            }
                            break;
                        }
                    }
                    // The codes run from 0 to 4, so each fits the 3 bits a date has in the blob.
                    QVDBAttAggregate::SetMeeting(blob, k, code);
                }
            }
            aggr->GetAttAggregate().Put(blob.data(), static_cast<uint32_t>(blob.size()));
            aggr->SetModified();
            db->m_STUD_AGGR->Put(aggr.get());
        }

        // The map is walked in key order, so a student's term schedules are stored by term and
        // then by rotation day.
        for (auto& entry : termScheds) {
            entry.second->SetModified();
            db->m_STUD_TSCH->Put(entry.second.get());
        }
        // Frees the records before the next student, which keeps memory at one student's term
        // schedules.
        termScheds.clear();
        daily->SetModified();
        db->m_STUD_DSCH->Put(daily.get());
        JobStep();
    }

    // Writing is put off until here so that a fact claimed by several sections is written once,
    // with the last of them.
    for (FactEntry const& entry : facts) {
        if (!entry.changed)
            continue;
        // The row is read afresh and only its section changes. Entries exist only for rows that
        // could be read while the facts were collected, so the result is not checked again.
        std::unique_ptr<QVDBStudentAtt> fact(db->m_STUD_ADTM->Get(entry.recordIdx));
        fact->PutSectionIdx(entry.sectionIdx);
        db->m_STUD_ADTM->Put(fact.get());
    }
    db->CloseAllTables();
}

// Finds the scores of the aggregate's student and section, picks one bin among them and takes up
// to two grades from it. The caller must have opened the score table and loaded both sets.
void QVLDBOptimTableBuilder::PutAggregateGrades(QVDBStudentAggr* aggr, CachedRecordSet const& bins,
                                                CachedRecordSet const& gradeScores)
{
    QVDBStudentBinScoreTable* table = m_SchoolDB->m_STUD_BSCR;
    QVDBStudentBinScore probe(m_SchoolDB);
    probe.PutOwnerIdx(aggr->GetOwnerIdx());
    probe.PutSectionIdx(aggr->GetSectionIdx());
    // The comparison covers student and section only, so the scores of every bin and grade
    // definition of the pair are returned together.
    Records const found = QVLDBBuilderScan::ReadFound(table->Index(QVDBStudentBinScoreTable::Idx::SSBG), &probe,
                                                      QVDBStudentBinScore::CompareStudentSection, true);
    // The latest bin: the greatest Ordinal (a later one wins ties); a bin
    // with an empty key is taken at once.
    QVDBBin const* latest = nullptr;
    for (auto const& record : found) {
        auto const* bin = static_cast<QVDBBin const*>(
            bins.GetNth(static_cast<QVDBStudentBinScore const*>(record.get())->GetBinIdx()));
        if (!bin)
            continue;
        if (*bin->GetAdminKey() == 0) {
            latest = bin;
            break;
        }
        // With ordinals 1, 3 and 3 the second 3 is taken, because an equal ordinal replaces the
        // earlier choice.
        if (!latest || bin->GetOrdinal() >= latest->GetOrdinal())
            latest = bin;
    }
    XString grades[2];
    int taken = 0;
    if (latest) {
        XDBUInt32Array const& defs = latest->GetGradeDefs();
        // The order of the bin's grade definitions decides which grade is first, not the order of
        // the scores. With definitions 7, 4 and 9 and scores only for 4 and 9, the first grade is
        // that of 4 and the second that of 9.
        for (uint32_t d = 0; d < defs.Count() && taken < 2; ++d) {
            for (auto const& record : found) {
                auto const* score = static_cast<QVDBStudentBinScore const*>(record.get());
                if (score->GetBinIdx() != latest->GetRecordIdx() || score->GetGradeDefIdx() != defs.Get(d))
                    continue;
                if (score->ScoreIsValue()) {
                    // A score is either a number of its own, turned into text here, or a reference
                    // to a grade record, whose code is used.
                    grades[taken++] = XString(score->GetScoreValue(), 1);
                } else if (auto const* lookup = static_cast<XDBLookupRec const*>(gradeScores.GetNth(score->GetScore()))) {
                    grades[taken++] = lookup->GetCode();
                } else if (m_Log) {
                    // No grade is counted in this case, so the next definition can still fill the
                    // place.
                    m_Log->WarningF("Tried to find score for non-existent Grade Bin:%u,%u,%u, %f.", score->GetBinIdx(),
                                    score->GetGradeDefIdx(), score->GetScore(),
                                    static_cast<double>(score->GetScoreValue()));
                }
                // Ends the search for this definition at its first score, even when that score
                // gave no grade.
                break;
            }
        }
    }
    // Both are put even when empty, so a row that was found again does not keep older grades.
    aggr->PutFirstGrade(grades[0]);
    aggr->PutSecondGrade(grades[1]);
}
