// Attendance derivation, phases 7-10 of a builder run. The importer keeps
// attendance facts by the kind of slot a file named: periods (STUD_APER),
// sections (STUD_ASEC), time slots (STUD_ADTM) and time frames (STUD_ATFR);
// the handheld reads the last two. Phase 7 copies period facts into
// date/time-slot facts through each date's tumble, phase 8 section facts
// through each section's date/time schedule; phases 9 and 10 give facts
// without a code a generic one and total each student's facts.
//
// After phase 7 or 8 (each only when its source table has records) the
// visible imported date/time facts are exactly those the phase wrote: the
// table's import flags are reset before and resolved after it.
#include "qvldboptimtablebuilder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "qvdbattcode.h"
#include "qvdbcalendar.h"
#include "qvdbpersonsection.h"
#include "qvdbschedule.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvdbtumble.h"
#include "qvldbbuilderscan.h"
#include "qvldbschooldatabase.h"
#include "xdate.h"

using QVLDBBuilderRecords::Number;
using QVLDBBuilderRecords::ReadOwned;
using QVLDBBuilderRecords::Records;
using QVLDBBuilderScan::CalendarCache;

namespace {

// Marks an unset word in a record: no code, or an amount that was not given, which the totals
// below treat differently from an amount of 0.
constexpr uint32_t kNone = QVLDBOptimTableBuilder::kNone;

XString DateText(uint32_t date) { return XDate(date).ToString("YYYY/MM/DD"); }

// Both ends belong to the range. It must hold before date minus start is used as an unsigned
// offset, since that would wrap for an earlier date.
bool InCalendarRange(QVDBCalendar const* calendar, uint32_t date)
{
    return calendar->GetUInt32(QVDBCalendar::kCalStartDate) <= date &&
           date <= calendar->GetUInt32(QVDBCalendar::kCalEndDate);
}

// For sums and tests against zero only. Where unset and 0 differ, the caller has to look at the
// raw word first.
uint32_t ZeroIfNone(uint32_t value) { return value == kNone ? 0 : value; }

// The visible facts of the student through the table's read index.
Records StudentFacts(QVDBStudentAttTable* facts, uint32_t student)
{
    return ReadOwned(facts, facts->Index(QVDBStudentAttTable::Idx::STDT), student, true);
}

// The frame of phases 7 and 8: nothing when source has no records; else the
// date/time facts' import flags reset, the students and calendars opened for
// reading, open() opening the phase's own tables, the date/time facts opened
// for writing; then forStudent(i, student, calendar) for each student with a
// calendar and step() after each student; then every table closed and the
// date/time facts' import flags resolved.
template <class Open, class Step, class ForStudent>
void ForEachStudentIntoDateTimeFacts(QVLDBSchoolDatabase* db, QVDBStudentAttTable* source, Open const& open,
                                     Step const& step, ForStudent const& forStudent)
{
    // The test comes before the flag reset. A reset with nothing to write afterwards would leave
    // no imported date/time fact visible, whereas returning here keeps those already in the table.
    if (source->GetCountEvenClosed() == 0)
        return;
    db->PreProcessImportedTable(db->m_STUD_ADTM);
    db->m_STUD->OpenRead();
    db->m_CALE->OpenRead();
    open();
    db->m_STUD_ADTM->OpenReadWrite();
    // Needs the calendar table open, and gives out the pointers that forStudent receives, so these
    // are to be used only inside the loop.
    CalendarCache calendars(db->m_CALE);

    uint32_t const count = db->m_STUD->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBStudent> student(db->m_STUD->Get(i));
        // An unreadable student and one whose calendar cannot be found both end up with a null
        // calendar and are passed over.
        QVDBCalendar const* calendar = student ? calendars.Get(student->GetCalendarIdx()) : nullptr;
        if (calendar)
            forStudent(i, student.get(), calendar);
        // Runs for skipped students as well, so progress advances by exactly one for each record
        // of the student table.
        step();
    }
    // The tables are closed before the flags are resolved, just as the reset ran before they were
    // opened; by then all facts of the phase have been written.
    db->CloseAllTables();
    db->PostProcessImportedTable(db->m_STUD_ADTM);
}

} // namespace

// Writes one fact of the student, date and slot with the source's values. An existing fact for
// that key is reused, so two sources that meet in one slot leave a single fact with the values of
// the later one. The date/time table must be open for writing.
void QVLDBOptimTableBuilder::CopyToDateTimeFact(QVDBStudentAtt const* source, uint32_t student, uint32_t date,
                                                uint32_t slot)
{
    QVDBStudentAttTable* facts = m_SchoolDB->m_STUD_ADTM;
    std::unique_ptr<QVDBStudentAtt> fact(facts->FindOrNewByStudentDateTimeFrame(student, XDate(date), slot));
    // Raw words are copied, so an unset amount stays unset and phase 9 can still tell it from 0.
    // The source's time frame is left out because it names a period or section, not a slot.
    for (uint32_t word : {QVDBStudentAtt::kAttCodeIdx, QVDBStudentAtt::kAttReasonIdx, QVDBStudentAtt::kAbsent,
                          QVDBStudentAtt::kTardy, QVDBStudentAtt::kDuration})
        fact->PutUInt32(word, source->GetUInt32(word));
    fact->PutExcused(source->GetExcused());
    // Storing as imported is what keeps the fact visible when the import flags are resolved at the
    // end of the phase.
    facts->PutAsImported(fact.get());
}

// Goes from a fact's date to the calendar's date entry, from there to the tumble, and from the
// tumble's period list to slot numbers. A fact ends in one of four ways: out of range, without a
// tumble, without a matching period, or copied to at least one slot. The first three write no fact
// and at most log a warning.
void QVLDBOptimTableBuilder::RecalcStudentPeriodAttendance()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    QVDBStudentAttTable* periodFacts = db->m_STUD_APER;
    // StudentFacts reads through this same index, so it has to be opened together with the table.
    auto open = [&] { periodFacts->OpenRead(periodFacts->Index(QVDBStudentAttTable::Idx::STDT)); };
    auto step = [this] { JobStep(); };
    ForEachStudentIntoDateTimeFacts(db, periodFacts, open, step, [&](uint32_t i, QVDBStudent* student,
                                                                      QVDBCalendar const* calendar) {
        // Affects the log only: on a calendar without a date/time schedule, facts are still copied
        // wherever a tumble lists their period.
        bool const warn = calendar->GetHasDateTimeSchedule();
        bool const explicitly = student->IsDefinedExplicit();
        XString const suffix = XString(" for student ") + student->GetAdminKey() + " " + GetCalendarName(calendar);
        QVDBCalDateArray const& dates = calendar->GetCalDates();
        // Holds the date of the previous fact, whatever became of it, so that a run of facts on
        // one bad date logs once: eight periods on a day without a tumble give one warning.
        uint32_t lastDate = kNone;
        for (auto const& record : StudentFacts(periodFacts, i)) {
            auto const* fact = static_cast<QVDBStudentAtt const*>(record.get());
            uint32_t const date = fact->GetUInt32(QVDBStudentAtt::kDate);
            // Position in the calendar's date list, counted in days: start + 3 gives 3. For a date
            // before the start the subtraction wraps, which the range test catches; the test
            // against Count covers a list shorter than the range.
            uint32_t const k = date - calendar->GetUInt32(QVDBCalendar::kCalStartDate);
            if (!InCalendarRange(calendar, date) || k >= dates.Count()) {
                if (warn && date != lastDate)
                    LogWarningExplicit(explicitly, XString("Period attendance date ") + DateText(date) +
                                                       " is out of range" + suffix);
            } else if (auto const* tumble = static_cast<QVDBTumble const*>(m_TumbleSet.GetNth(dates.Get(k)[1]))) {
                // In this table the time frame index is a period. The tumble was looked up by the
                // second value of the date entry; if that yields none, control goes to the last
                // branch instead.
                uint32_t const period = fact->GetTimeFrameIdx();
                QVDBOrderedUInt32Array const& slots = tumble->GetPeriods();
                bool matched = false;
                // The slot is the position in the tumble's list, and the search goes on after a
                // hit because a period may be listed twice: with periods 7, 4, 7 a fact for period
                // 7 is copied to slots 0 and 2.
                for (uint32_t s = 0; s < slots.Count(); ++s) {
                    if (slots.Get(s) == period) {
                        CopyToDateTimeFact(fact, i, date, s);
                        matched = true;
                    }
                }
                // Logged for each fact, without the date test, since facts on one date can name
                // different periods.
                if (!matched && warn)
                    LogWarningExplicit(explicitly, XString("Period attendance period ") + GetPeriodName(period) +
                                                       " has no tumble entry on " + DateText(date) + suffix);
            } else if (warn && date != lastDate) {
                LogWarningExplicit(explicitly, XString("Period attendance date ") + DateText(date) + " has no tumble" + suffix);
            }
            lastDate = date;
        }
    });
}

// Starts from the student's section links and not from the facts, so a fact is copied only if the
// student is linked to its section. For each link, the section's schedule cells on the date of a
// fact give the slots that receive a copy.
void QVLDBOptimTableBuilder::RecalcStudentSectionAttendance()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    QVDBStudentAttTable* sectionFacts = db->m_STUD_ASEC;
    // In this table the time frame holds a section, so one search by student and time frame finds
    // the facts of one link.
    XDBIndex* const sttd = sectionFacts->Index(QVDBStudentAttTable::Idx::STTD);
    auto open = [&] {
        db->m_SECT_SCHE->OpenRead();
        sectionFacts->OpenRead(sttd);
        db->m_STUD_SECT->OpenRead(db->m_STUD_SECT->GetOwnerRecordIndex());
    };
    auto step = [this] { JobStep(); };
    ForEachStudentIntoDateTimeFacts(db, sectionFacts, open, step, [&](uint32_t i, QVDBStudent* student,
                                                                       QVDBCalendar const* calendar) {
        // Cells are numbered by date and slot, so a calendar without a date/time schedule is
        // passed over, with no warning about its dates.
        if (calendar->GetHasDateTimeSchedule()) {
            uint32_t const slots = calendar->GetTimeSlotCount();
            uint32_t const start = calendar->GetUInt32(QVDBCalendar::kCalStartDate);
            for (auto const& link : QVLDBBuilderScan::ReadLinksOf(db->m_STUD_SECT, i, true)) {
                uint32_t const sectionIdx = static_cast<XDBOwnedRecord const*>(link.get())->GetLinkedRecordIdx();
                // A section and its schedule share their index. A link past the end of the table
                // gives no schedule and therefore no cells, yet its facts are still read and their
                // dates checked.
                std::unique_ptr<QVDBSchedule> schedule(
                    sectionIdx < db->m_SECT_SCHE->Count() ? db->m_SECT_SCHE->Get(sectionIdx) : nullptr);
                // The schedule's cells, sorted once, so that a fact finds the
                // cells of its date by bisection.
                std::vector<uint32_t> cells;
                if (schedule) {
                    XDBUInt32Array const& meetings = schedule->GetDateTimeMeetings();
                    cells.assign(meetings.GetValues(), meetings.GetValues() + meetings.Count());
                    std::sort(cells.begin(), cells.end());
                    // A repeated cell would store the same fact a second time, so duplicates are
                    // removed once here instead of being met for each fact.
                    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
                }
                // Serves only as a search key and is never stored; owner and time frame are all
                // the comparison is given.
                QVDBStudentAtt probe(db);
                probe.PutOwnerIdx(i);
                probe.PutTimeFrameIdx(sectionIdx);
                for (auto const& record :
                     QVLDBBuilderScan::ReadFound(sttd, &probe, QVDBStudentAtt::CompareStudentTimeFrame, true)) {
                    auto const* fact = static_cast<QVDBStudentAtt const*>(record.get());
                    uint32_t const date = fact->GetUInt32(QVDBStudentAtt::kDate);
                    // Logged for each fact, several on one date included, unlike the period phase,
                    // which logs a bad date once in a row.
                    if (!InCalendarRange(calendar, date)) {
                        LogWarningExplicit(student->IsDefinedExplicit(),
                                           XString("Section attendance date ") + DateText(date) + " is out of range for student " +
                                               student->GetAdminKey() + " " + GetCalendarName(calendar));
                        continue;
                    }
                    // First cell of the date. With 8 slots and a date 3 days after the start, base
                    // is 24 and the date owns cells 24 to 31, so cell 26 is slot 2. The product is
                    // taken in 64 bits so that a large offset cannot wrap onto another date's
                    // cells.
                    uint64_t const base = static_cast<uint64_t>(slots) * (date - start);
                    for (auto c = std::lower_bound(cells.begin(), cells.end(), base);
                         c != cells.end() && *c < base + slots; ++c)
                        CopyToDateTimeFact(fact, i, date, static_cast<uint32_t>(*c - base));
                }
            }
        }
    });
}

// ---------------------------------------------------------------------------
// Generic codes and totals

namespace {

// One row of the generic codes: which facts take it, how the first search
// matches, the letters of the second and the code made when none is found.
struct GenericCode {
    // Says which amount the row is about, absent or tardy, both when a code is searched for and
    // when one is made.
    bool absence;
    bool excused;
    // A code matches when its first character is one of these: EX accepts a code that starts with
    // E or with X.
    char const* letters;
    char const* adminKey;
    char const* code;
    char const* name;
};

// The row order is part of the logic: FindAttCodeIdxForStudAtt computes the row from the fact and
// lists its members in the same order, so rows and members can only be moved together.
GenericCode const kGenericCodes[] = {
    {true, false, "U", "QUORVEL GENERIC UNEXCUSED ABSENCE", "U", "Unexcused Absent"},
    {true, true, "EX", "QUORVEL GENERIC EXCUSED ABSENCE", "E", "Excused Absent"},
    {false, false, "L", "QUORVEL GENERIC UNEXCUSED TARDY", "L", "Unexcused Tardy"},
    {false, true, "T", "QUORVEL GENERIC EXCUSED TARDY", "T", "Excused Tardy"},
};

struct Totals {
    uint32_t absences = 0;
    uint32_t unexcusedAbsences = 0;
    uint32_t tardies = 0;
    uint32_t unexcusedTardies = 0;

    // A fact counts as an absence or as a tardy, not both; the absence wins. The plain totals add
    // the amount while the unexcused ones add one per fact: an unexcused absent amount of 3 raises
    // them by 3 and by 1.
    void Count(uint32_t absent, uint32_t tardy, bool excused)
    {
        if (absent != 0) {
            absences += absent;
            unexcusedAbsences += excused ? 0 : 1;
        } else if (tardy != 0) {
            tardies += tardy;
            unexcusedTardies += excused ? 0 : 1;
        }
    }
};

} // namespace

// Gives the fact the generic code for its kind. The index is searched for, or a code made, the
// first time a kind is needed and then kept in a member, so later facts of that kind cost no table
// access.
void QVLDBOptimTableBuilder::FindAttCodeIdxForStudAtt(QVDBStudentAtt* fact)
{
    uint32_t const absent = ZeroIfNone(fact->GetUInt32(QVDBStudentAtt::kAbsent));
    uint32_t const tardy = ZeroIfNone(fact->GetTardy());
    bool const excused = fact->GetExcused();
    // Neither absent nor tardy: no row applies, so the fact ends up without a code.
    if (absent == 0 && tardy == 0) {
        fact->PutAttCodeIdx(kNone);
        return;
    }
    uint32_t* const members[] = {&m_GenericUnexcusedAbsenceIdx, &m_GenericExcusedAbsenceIdx,
                                 &m_GenericUnexcusedTardyIdx, &m_GenericExcusedTardyIdx};
    // An excused tardy gives 2 + 1 = 3, the last row; a fact with both amounts counts as an
    // absence here too.
    size_t const row = (absent != 0 ? 0 : 2) + (excused ? 1 : 0);
    GenericCode const& generic = kGenericCodes[row];
    uint32_t& member = *members[row];
    QVDBAttCodeTable* codes = m_SchoolDB->m_ATTC;
    if (member == kNone) {
        // The totals code already has this table open when it calls. The same info goes to the
        // closing call, so the two must stay paired.
        XDBTableSafeOpenInfo info;
        codes->SafeOpenReadWrite(info);
        uint32_t const count = codes->Count();
        // The first pass looks for a code with a nonzero amount of the right kind and the same
        // excused flag, the second only at the first letter. In each, the earliest record that
        // matches wins, and the second runs only if the first found nothing.
        for (uint32_t pass = 0; pass < 2 && member == kNone; ++pass) {
            for (uint32_t c = 0; c < count && member == kNone; ++c) {
                std::unique_ptr<QVDBAttCode> code(codes->Get(c));
                if (!code)
                    continue;
                bool match;
                if (pass == 0) {
                    uint32_t const amount =
                        generic.absence ? ZeroIfNone(code->GetUInt32(QVDBAttCode::kAbsent)) : ZeroIfNone(code->GetTardy());
                    match = amount != 0 && code->GetExcused() == generic.excused;
                } else {
                    char const first = code->GetCode()[0];
                    // Without the test for 0 an empty code would match each row, because strchr
                    // also finds the terminating zero of the letters.
                    match = first != 0 && std::strchr(generic.letters, first) != nullptr;
                }
                if (match)
                    member = c;
            }
        }
        // Nothing in the table fits, so a code is added with an amount of 1. Its index is known
        // only after the record has been stored, hence the order of the last two statements.
        if (member == kNone) {
            QVDBAttCode made(m_SchoolDB);
            made.PutAdminKey(generic.adminKey);
            made.PutCode(generic.code);
            made.PutName(generic.name);
            made.PutExcused(generic.excused);
            if (generic.absence)
                made.PutAbsent(1.0f);
            else
                made.PutTardy(1);
            codes->Put(&made);
            member = made.GetRecordIdx();
        }
        codes->SafeClose(info);
    }
    fact->PutAttCodeIdx(member);
}

// Goes through the students once, completes the codes of their facts and stores four totals in
// each student. With dateTime set, a fact's slot and date must also lie within the student's
// calendar; facts outside it are hidden and not counted.
void QVLDBOptimTableBuilder::BuildStudentAttendanceTotals(QVDBStudentAttTable* facts, bool dateTime)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    db->m_CALE->OpenRead();
    db->m_STUD->OpenReadWrite();
    facts->OpenReadWrite();
    // Opened for writing because giving a fact a generic code may add a record to this table.
    db->m_ATTC->OpenReadWrite();
    CachedRecordSet codes("Attendance Code");
    codes.Load(m_Log, db->m_ATTC);
    CalendarCache calendars(db->m_CALE);

    uint32_t const count = db->m_STUD->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBStudent> student(db->m_STUD->Get(i));
        if (!student) {
            JobStep();
            continue;
        }
        QVDBCalendar const* calendar = calendars.Get(student->GetCalendarIdx());
        Totals totals;
        // Without a readable calendar the range of a date/time fact is
        // unknown: its facts are neither counted nor hidden.
        if (calendar || !dateTime) {
            for (auto const& record : StudentFacts(facts, i)) {
                auto* fact = static_cast<QVDBStudentAtt*>(record.get());
                uint32_t const slot = fact->GetTimeFrameIdx();
                uint32_t const date = fact->GetUInt32(QVDBStudentAtt::kDate);
                // The calendar can be used without a null test, since the condition around the
                // loop lets a missing one through only when dateTime is false.
                if (dateTime && !(slot < calendar->GetTimeSlotCount() && InCalendarRange(calendar, date))) {
                    LogWarningExplicit(student->IsDefinedExplicit(),
                                       XString("Attendance for student ") + student->GetAdminKey() + " at date " +
                                           DateText(date) + " and slot " + Number(slot) + " is out of " +
                                           GetCalendarName(calendar) + "'s range.");
                    // Put stores the hidden fact at once, as the continue skips the store at the
                    // end of the loop.
                    fact->PutVisible(false);
                    facts->Put(fact);
                    continue;
                }
                // Kept from before the generic code is filled in: only a code that came with the
                // fact may supply amounts below.
                uint32_t const importedCode = fact->GetAttCodeIdx();
                if (importedCode == kNone)
                    FindAttCodeIdxForStudAtt(fact);
                uint32_t const absent = fact->GetUInt32(QVDBStudentAtt::kAbsent);
                uint32_t const tardy = fact->GetTardy();
                // Amounts in the fact itself come first, and a single one that is set is enough:
                // absent 0 with tardy unset counts nothing, even if the imported code stands for
                // an absence.
                if (absent != kNone || tardy != kNone) {
                    totals.Count(ZeroIfNone(absent), ZeroIfNone(tardy), fact->GetExcused());
                } else if (importedCode != kNone) {
                    if (auto const* code = static_cast<QVDBAttCode const*>(codes.GetNth(importedCode)))
                        totals.Count(ZeroIfNone(code->GetUInt32(QVDBAttCode::kAbsent)), ZeroIfNone(code->GetTardy()),
                                     code->GetExcused());
                }
                // Writes only facts that changed, for example by gaining a code.
                facts->PutIfRawDifferent(fact);
            }
        }
        // Reached without a readable calendar too, so such a student gets date/time totals of zero
        // in place of the old ones.
        if (dateTime) {
            student->PutDateTimeAbsences(totals.absences);
            student->PutDateTimeUnexcAbsences(totals.unexcusedAbsences);
            student->PutDateTimeTardies(totals.tardies);
            student->PutDateTimeUnexcTardies(totals.unexcusedTardies);
        } else {
            student->PutTimeFrameAbsences(totals.absences);
            student->PutTimeFrameUnexcAbsences(totals.unexcusedAbsences);
            student->PutTimeFrameTardies(totals.tardies);
            student->PutTimeFrameUnexcTardies(totals.unexcusedTardies);
        }
        db->m_STUD->Put(student.get());
        JobStep();
    }
    db->CloseAllTables();
}

void QVLDBOptimTableBuilder::BuildStudentDateTimeAttendance()
{
    BuildStudentAttendanceTotals(m_SchoolDB->m_STUD_ADTM, true);
}

void QVLDBOptimTableBuilder::BuildStudentTimeFrameAttendance()
{
    // Passing false means time frame facts are not compared with slots or dates of a calendar, and
    // students without one are totalled as well.
    BuildStudentAttendanceTotals(m_SchoolDB->m_STUD_ATFR, false);
}
