// Section meetings, phase 4 of a builder run: an extract may give a
// section's terms, days and periods on separate lines (IMP_MEET); the phase
// combines each visible section's partial meetings into complete meetings
// in SECT_MEET. Also the check, used by the section schedules, that all
// meetings of a section use the parameters of one calendar.
#include "qvldboptimtablebuilder.h"

#include <memory>
#include <vector>

#include "qvdbcalendar.h"
#include "qvdbmeeting.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbsection.h"
#include "qvdbterm.h"
#include "qvldbbuilderscan.h"
#include "qvldbschooldatabase.h"

using QVLDBBuilderRecords::ReadOwned;
using QVLDBBuilderRecords::Records;

namespace {

// Marks a field that a meeting does not set. Fields are compared with it and not with zero,
// because 0 is a real index.
constexpr uint32_t kNone = QVLDBOptimTableBuilder::kNone;

// Plain copies of the record's indexes, so the groups stay usable after the records they were read
// from are freed.
struct Meeting {
    uint32_t term;
    uint32_t day;
    uint32_t period;
    uint32_t room;
};

// The section's visible imported meetings sorted into the four groups
// (OTDP order kept) and the room-only meetings.
struct MeetingGroups {
    std::vector<Meeting> terms, days, periods, combined, roomOnly;
};

// The number of set fields among term, day and period picks the group; the room plays no part in
// the choice. {5, N, 7, N} sets two and is combined, {N, N, 3, 9} sets one and goes to the periods
// with its room 9, and {N, N, N, 4} sets none and is room-only.
MeetingGroups GroupMeetings(Records const& records)
{
    MeetingGroups groups;
    for (auto const& record : records) {
        auto const* m = static_cast<QVDBMeeting const*>(record.get());
        Meeting const meeting{m->GetTermIdx(), m->GetRotDayIdx(), m->GetPeriodIdx(), m->GetRoomIdx()};
        int const set = (meeting.term != kNone) + (meeting.day != kNone) + (meeting.period != kNone);
        if (set == 0)
            groups.roomOnly.push_back(meeting);
        else if (set > 1)
            groups.combined.push_back(meeting);
        else if (meeting.term != kNone)
            groups.terms.push_back(meeting);
        else if (meeting.day != kNone)
            groups.days.push_back(meeting);
        else
            groups.periods.push_back(meeting);
    }
    return groups;
}

// The complete meetings: the nested product of the non-empty single-field
// groups (terms outermost), with the combined meetings innermost unless
// both days and periods are given. A field no single-field group gives
// comes from the combined meeting; with no single-field group at all the
// combined meetings stand as imported. The room is the first set one among
// the contributing meetings in group order.
std::vector<Meeting> CombineMeetings(MeetingGroups const& groups)
{
    enum Field { kTerm, kDay, kPeriod, kCombined };
    // Points into the caller's groups, which must outlive the combination.
    struct Factor {
        Field field;
        std::vector<Meeting> const* meetings;
    };
    // The order of these pushes decides both the nesting of the product and whose room is
    // preferred.
    std::vector<Factor> factors;
    if (!groups.terms.empty())
        factors.push_back({kTerm, &groups.terms});
    if (!groups.days.empty())
        factors.push_back({kDay, &groups.days});
    if (!groups.periods.empty())
        factors.push_back({kPeriod, &groups.periods});
    // Once days and periods are both given, the combined meetings are dropped whole, even when no
    // term is given. Day 8, period 9 and a combined {5, 6, 7} give {N, 8, 9}: term 5 is not taken
    // over.
    bool const useCombined = groups.days.empty() || groups.periods.empty();
    if (useCombined && !groups.combined.empty())
        factors.push_back({kCombined, &groups.combined});

    std::vector<Meeting> result;
    // Reached when there are no meetings or only room-only ones. The loop below ends only when
    // factor 0 wraps round, so without any factor it would never return.
    if (factors.empty())
        return result;
    // One position per factor, counted like the digits of a number. Position 0 is valid from the
    // start because only non-empty groups became factors.
    std::vector<size_t> at(factors.size(), 0);
    // Each pass builds one meeting. Terms 1, 2 and periods 3, 4 run through positions 00, 01, 10,
    // 11 and give 1/3, 1/4, 2/3, 2/4.
    for (;;) {
        Meeting out{kNone, kNone, kNone, kNone};
        Meeting const* combined = nullptr;
        for (size_t f = 0; f < factors.size(); ++f) {
            Meeting const& m = (*factors[f].meetings)[at[f]];
            switch (factors[f].field) {
            case kTerm: out.term = m.term; break;
            case kDay: out.day = m.day; break;
            case kPeriod: out.period = m.period; break;
            case kCombined: combined = &m; break;
            }
            // A room once set is kept, so a term's room 8 wins over a combined meeting's room 2.
            if (out.room == kNone)
                out.room = m.room;
        }
        // Only fields without a group of their own are filled. Term 1 with a combined {5, 6, 7}
        // becomes {1, 6, 7}; a field the combined meeting lacks stays kNone.
        if (combined) {
            if (groups.terms.empty())
                out.term = combined->term;
            if (groups.days.empty())
                out.day = combined->day;
            if (groups.periods.empty())
                out.period = combined->period;
        }
        result.push_back(out);
        // Advance the innermost factor first.
        size_t f = factors.size();
        // A factor that reaches its end restarts at 0 and carries into the next outer one. When
        // factor 0 itself wraps, the product is complete.
        while (f > 0) {
            --f;
            if (++at[f] < factors[f].meetings->size())
                break;
            at[f] = 0;
            if (f == 0)
                return result;
        }
    }
}

} // namespace

// Takes the imported meetings of each visible section through GroupMeetings and CombineMeetings
// and stores the result. Stored meetings are looked up by section, term, day and period, so a
// further run takes the same record again. Meetings that a run does not store, among them those of
// hidden sections, end hidden.
void QVLDBOptimTableBuilder::ResolveSectionMeetings()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    QVDBMeetingTable* imported = db->m_IMP_MEET;
    QVDBMeetingTable* meetings = db->m_SECT_MEET;
    QVDBSectionTable* sections = db->m_SECT;

    // Pairs with PostProcessImportedTable at the end: the stores made between the two calls decide
    // which meetings remain visible.
    db->PreProcessImportedTable(meetings);
    XDBIndex* const otdp = imported->Index(QVDBMeetingTable::Idx::OTDP);
    // ReadOwned walks this index by owner, so the table is opened on it.
    imported->OpenRead(otdp);
    sections->OpenRead();
    meetings->OpenReadWrite();

    auto store = [&](uint32_t section, Meeting const& m, bool setRoom) {
        std::unique_ptr<QVDBMeeting> meeting(meetings->FindOrNewByOwnerTermDayPeriod(section, m.term, m.day, m.period));
        // With setRoom false the record keeps the room it came with. That is used for the blank
        // meeting of a section that imports nothing.
        if (setRoom)
            meeting->PutRoomIdx(m.room);
        meetings->PutAsImported(meeting.get());
    };

    uint32_t const count = sections->Count();
    // The loop index is the section's record index, which is also the owner of its meetings.
    // Records that cannot be read are skipped.
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBSection> section(sections->Get(i));
        if (!section || !section->IsVisible())
            continue;
        // The last argument restricts the read to visible meetings.
        MeetingGroups const groups = GroupMeetings(ReadOwned(imported, otdp, i, true));
        std::vector<Meeting> combined = CombineMeetings(groups);
        std::vector<Meeting> const& rooms = groups.roomOnly;
        if (combined.empty()) {
            // A section without imported meetings still gets one blank meeting, and a single
            // room-only meeting gives that blank meeting its room.
            if (rooms.size() <= 1) {
                Meeting const blank{kNone, kNone, kNone, rooms.empty() ? kNone : rooms[0].room};
                store(i, blank, !rooms.empty());
            }
            // Two or more room-only meetings and nothing else: no meeting.
            continue;
        }
        for (Meeting& m : combined) {
            // Only the first room-only meeting counts, and only for results that found no room
            // among their own parts.
            if (m.room == kNone && !rooms.empty())
                m.room = rooms[0].room;
            // The room is written even when it is kNone, so a room stored by an earlier run does
            // not linger.
            store(i, m, true);
        }
    }
    db->CloseAllTables();
    db->PostProcessImportedTable(meetings);
}

// ---------------------------------------------------------------------------
// The calendar of a section's meetings

namespace {

// An entry of the term list holds several values, the first being the term index, hence the loop
// where days and periods can use Contains.
bool HasTerm(QVDBCalendar const* calendar, uint32_t termIdx)
{
    QVDBCalendarTermArray const& terms = calendar->GetTerms();
    for (uint32_t i = 0; i < terms.Count(); ++i)
        if (terms.Get(i)[0] == termIdx)
            return true;
    return false;
}

} // namespace

// Compares the section's visible meetings with one calendar and stops at the first parameter
// outside it, which may set calendarIdx or log an error. The flags are complete only when it
// returns true. SECT_MEET is left open for the caller to close.
bool QVLDBOptimTableBuilder::ResolveSectionMeetingSchedParamsHelper(QVDBSection* section,
                                                                    QVDBCalendar const* calendar,
                                                                    uint32_t& calendarIdx, bool& noPeriod,
                                                                    bool& afterPeriod, bool& noSchedParams)
{
    // Reset at each call, because the second attempt with another calendar must not inherit flags
    // from the first.
    noPeriod = false;
    afterPeriod = false;
    noSchedParams = true;
    QVDBMeetingTable* meetings = m_SchoolDB->m_SECT_MEET;
    XDBIndex* const otdp = meetings->Index(QVDBMeetingTable::Idx::OTDP);
    QVLDBBuilderScan::UseIndex(meetings, otdp);
    Records const records = ReadOwned(meetings, otdp, section->GetRecordIdx(), true);
    for (auto const& record : records) {
        auto const* meeting = static_cast<QVDBMeeting const*>(record.get());
        uint32_t const term = meeting->GetTermIdx();
        if (term != kNone) {
            noSchedParams = false;
            if (!HasTerm(calendar, term)) {
                CheckSectionSchedParamCalendar(section, "Term", static_cast<QVDBSchedParam*>(m_TermSet.GetNth(term)),
                                               calendarIdx);
                return false;
            }
        }
        uint32_t const day = meeting->GetRotDayIdx();
        if (day != kNone) {
            noSchedParams = false;
            if (!calendar->GetRotDays().Contains(day)) {
                CheckSectionSchedParamCalendar(section, "Day", static_cast<QVDBSchedParam*>(m_DaySet.GetNth(day)),
                                               calendarIdx);
                return false;
            }
        }
        uint32_t const period = meeting->GetPeriodIdx();
        // The lookup also runs for an unset period or one past the table. Both give no record and
        // count as having no period.
        auto const* periodRecord = static_cast<QVDBSchedParam const*>(m_PeriodSet.GetNth(period));
        if (!periodRecord) {
            noPeriod = true;
        } else if (period == 0) {
            // Period 0 stands for "after period". It is not looked for in the calendar and does
            // not count as a schedule parameter, so a section meeting only then keeps
            // noSchedParams true.
            afterPeriod = true;
        } else {
            noSchedParams = false;
            if (!calendar->GetPeriods().Contains(period)) {
                CheckSectionSchedParamCalendar(section, "Period", periodRecord, calendarIdx);
                return false;
            }
        }
    }
    return true;
}

// Handles a parameter the calendar lacks. While calendarIdx is still the default, the parameter's
// own calendar is taken as the candidate and nothing is logged; otherwise the mismatch is an
// error. A parameter without a record changes nothing, though the helper still returns false.
void QVLDBOptimTableBuilder::CheckSectionSchedParamCalendar(QVDBSection const* section, XString const& kind,
                                                            QVDBSchedParam const* param, uint32_t& calendarIdx)
{
    if (!param)
        return;
    if (calendarIdx == QVLDBSchoolDatabase::kDefaultCalendarIdx) {
        calendarIdx = param->GetOwnerIdx();
        return;
    }
    LogError(XString("In Section ") + section->GetAdminKey() + ", " + kind + " " + param->GetAdminKey() +
             "'s Non-Default " + GetCalendarName(param->GetOwnerIdx()) +
             " does not match a previous meeting's Non-Default " + GetCalendarName(calendarIdx));
}

// Makes up to two attempts. A section on the default calendar meeting in term T1 of X fails the
// first, which sets calendarIdx to X, and is then checked again from its first meeting against X.
// On failure, calendar and calendarIdx may already differ from what the caller passed in.
bool QVLDBOptimTableBuilder::ResolveSectionMeetingSchedParams(QVDBSection* section,
                                                              std::unique_ptr<QVDBCalendar>& calendar,
                                                              uint32_t& calendarIdx, bool& noPeriod, bool& afterPeriod,
                                                              bool& noSchedParams)
{
    if (ResolveSectionMeetingSchedParamsHelper(section, calendar.get(), calendarIdx, noPeriod, afterPeriod,
                                               noSchedParams))
        return true;
    uint32_t const sectionCalendar = section->GetCalendarIdx();
    // Only a section on the default calendar may be moved. One with a calendar of its own goes
    // straight to the error.
    if (sectionCalendar == QVLDBSchoolDatabase::kDefaultCalendarIdx) {
        XDBTableSafeOpenInfo info;
        m_SchoolDB->m_CALE->SafeOpenRead(info);
        // Replaces the caller's calendar object even if the second attempt fails. The result may
        // be null, which the next test covers.
        calendar.reset(m_SchoolDB->m_CALE->Get(calendarIdx));
        m_SchoolDB->m_CALE->SafeClose(info);
        if (calendar && ResolveSectionMeetingSchedParamsHelper(section, calendar.get(), calendarIdx, noPeriod,
                                                               afterPeriod, noSchedParams)) {
            LogInfo(XString("Section ") + section->GetAdminKey() + " changed " + GetCalendarName(sectionCalendar) +
                    " to " + GetCalendarName(calendar.get()));
            // Changes the record in memory only; putting it into the table is left to the caller.
            section->PutCalendarIdx(calendar->GetRecordIdx());
            return true;
        }
    }
    // Names the calendar of the last attempt, by index if its record could not be read.
    XString const tried = calendar ? GetCalendarName(calendar.get()) : GetCalendarName(calendarIdx);
    LogError(XString("Section ") + section->GetAdminKey() + " with " + GetCalendarName(sectionCalendar) +
             " had a conflict with " + tried);
    return false;
}
