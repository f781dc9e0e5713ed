/*
 * Works out when and where the sections of a person or a class meet, and lists them for one date
 * or for a term and day. Load spreads the meetings of the whole calendar over grids of linked
 * chains; Sort picks the cells of the current selection, turns them into rows and orders them, so
 * a new selection needs no new load. Rows and meetings hold plain pointers: rooms and periods live
 * in the pane's own caches, roster entries come from the RosterCache, which must outlive the rows.
 */
#include "schedulepane.h"

#include <algorithm>

#include "iprogress.h"
#include "loginstate.h"
#include "lookuplist.h"
#include "panecompare.h"
#include "qvdbbell.h"
#include "qvdbcalendar.h"
#include "qvdbclass.h"
#include "qvdbmainperson.h"
#include "qvdbperiod.h"
#include "qvdbperson.h"
#include "qvdbpersonsection.h"
#include "qvdbrotday.h"
#include "qvdbroom.h"
#include "qvdbschedule.h"
#include "qvdbschooldatabase.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbterm.h"
#include "qvdbtumble.h"
#include "rostercache.h"
#include "viewerapp.h"
#include "xdbindex.h"
#include "xstrutil.h"
#include "xuicolumn.h"
#include "xuitext.h"

namespace {

// Stands for a missing record number and a missing time alike; as the first value of a meeting
// list it means every slot.
constexpr uint32_t kNone = 0xFFFFFFFF;

// Rows lacking a key first (ascending).
template <class T>
int CompareMissing(T const* a, T const* b, bool& decided)
{
    // Tells the caller whether the null check alone settled the order. Two missing keys return 0
    // with decided true, so a 0 by itself does not mean that both pointers can be read.
    decided = a == nullptr || b == nullptr;
    if (!decided)
        return 0;
    return a == b ? 0 : a == nullptr ? -1 : 1;
}

}  // namespace

std::unique_ptr<QVDBCalendar> PaneCalendarCopy(QVDBSchoolDatabase* school, QVDBCalendar const* calendar)
{
    if (school == nullptr || calendar == nullptr)
        return nullptr;
    PaneTableOpen open(school->m_CALE);
    // Read again by number, so the result is an object of its own that stays valid when the
    // caller's calendar goes away.
    std::unique_ptr<XDBRecord> record(school->m_CALE->Get(calendar->GetRecordIdx()));
    auto* copy = dynamic_cast<QVDBCalendar*>(record.get());
    // Released only once the cast has succeeded; a record of another type stays with the
    // unique_ptr and is freed.
    if (copy != nullptr)
        record.release();
    return std::unique_ptr<QVDBCalendar>(copy);
}

PaneSources PaneSources::OfApp(ViewerApp& app)
{
    PaneSources sources;
    sources.school = app.SchoolDB();
    // The application's lookups are made in the order of the enumeration.
    for (int32_t n = 0; n < kLookupCount; ++n)
        sources.lookups[n] = dynamic_cast<LookupList*>(app.Lookup(n));
    sources.calendarContext = app.SchoolData(kCalendarContext);
    ViewerApp* application = &app;
    // The functions ask the application when they are called, so a load sees the calendar current
    // at that moment. They keep a plain pointer, so the application must outlive these sources.
    sources.calendar = [application]() { return application->CurrentCalendar(); };
    sources.usableCalendar = [application]() { return application->HasUsableCalendar(); };
    return sources;
}

// Keeps the sections' tables open and the roster tables locked while the
// sections are placed.
class SchedulePane::Placer {
public:
    explicit Placer(QVDBSchoolDatabase* school)
        : schedules(school->m_SECT_SCHE), rooms(school->m_ROOM), locks(school)
    {
        locks.Lock();
    }
    // The body runs before the members are destroyed: the roster tables are unlocked first, then
    // rooms and schedules close, the reverse of the order in which they were taken.
    ~Placer() { locks.Unlock(); }

    PaneTableOpen schedules;
    PaneTableOpen rooms;
    RosterLockSet locks;
};

SchedulePane::SchedulePane(char const* chapter, char const* noun, PaneSources const& sources, RosterCache* roster)
    : XUIDataSource("Schedule"), m_chapter(chapter), m_noun(noun), m_sources(sources), m_roster(roster)
{
    struct ColumnRow {
        int32_t kind;
        char const* title;
        int32_t width;
        uint32_t flags;
        // The chapter whose pane leaves the column out: a class's schedule has no Course column, a
        // staff member's no Teacher column. Null keeps the column everywhere.
        char const* absentIn;
    };
    static ColumnRow const kColumns[] = {
        {kPerColumn, "Per", 0, XUIColumn::kKeepWidth, nullptr},
        {kCourseColumn, "Course", 3, 0, "Classes"},
        {kTeacherColumn, "Teacher", 3, 0, "Staff"},
        {kRoomColumn, "Room", 0, XUIColumn::kKeepWidth, nullptr},
    };
    for (ColumnRow const& row : kColumns) {
        if (row.absentIn != nullptr && IsChapter(row.absentIn))
            continue;
        auto* column = new XUIColumn(this, row.title, row.width, row.flags);
        column->SetWidthChars(row.width);  // measured columns stay 0
        column->SetKind(row.kind);
    }
}

SchedulePane::~SchedulePane()
{
    FreeLoad();
}

bool SchedulePane::IsChapter(char const* name) const
{
    return XStrCmp(m_chapter.Get(), name) == 0;
}

void SchedulePane::Bind(XDBVariableRec const* record)
{
    // Compares the pointers and not the contents. Binding the same object again keeps the loaded
    // rows, so a record changed in place needs a call to Reset.
    if (record == m_record)
        return;
    m_record = record;
    Reset();
}

namespace {

// Stores a selection's new value and marks a sort when it changed.
template <class T>
void SetSelection(XUIDataSource& pane, T& field, T value)
{
    // A sort is enough after a change, because the grids already hold the meetings of all terms,
    // days and dates. An equal value leaves the rows standing.
    if (field != value) {
        field = value;
        pane.SetNeedsSort();
    }
}

}  // namespace

void SchedulePane::SetMode(int32_t mode)
{
    SetSelection(*this, m_mode, mode);
}

void SchedulePane::SetDate(uint32_t date)
{
    SetSelection(*this, m_date, date);
}

void SchedulePane::SetTerm(int32_t term)
{
    SetSelection(*this, m_term, term);
}

void SchedulePane::SetDay(int32_t day)
{
    SetSelection(*this, m_day, day);
}

void SchedulePane::FreeLoad()
{
    // Rows and meetings point into the room and period caches, so they are dropped before the
    // caches are cleared. The roster entries are not freed here, since they come from m_roster.
    m_rows.clear();
    for (std::vector<int32_t>& grid : m_grids)
        grid.clear();
    m_meetings.clear();
    m_rooms.Clear();
    m_periods.Clear();
    m_hasTermDay = false;
    m_hasDate = false;
    m_calendar.reset();
}

void SchedulePane::Reset()
{
    XUIDataSource::Reset();
    FreeLoad();
}

void SchedulePane::SizeGrids()
{
    QVDBCalendar const* calendar = m_calendar.get();
    m_termCount = calendar != nullptr ? calendar->GetLeafTerms().Count() : 0;
    // Without a calendar the day count is 1 but the term count is 0, so the term grids still come
    // out empty.
    m_rotDayCount = calendar != nullptr ? calendar->GetLeafRotDayCount() : 1;
    m_periodCount = calendar != nullptr ? calendar->GetPeriods().Count() : 0;
    m_dayCount = calendar != nullptr ? calendar->GetDateRange() : 0;
    m_slotCount = calendar != nullptr ? calendar->GetTimeSlotCount() : 0;
    m_usable = calendar != nullptr && m_sources.usableCalendar && m_sources.usableCalendar();
    // Multiplied in 64 bits, so that large counts from the card don't wrap to a grid smaller than
    // the cell numbers computed later.
    uint64_t const termDays = uint64_t(m_termCount) * m_rotDayCount;
    uint64_t const sizes[kGridCount] = {termDays,
                                        termDays * m_periodCount,
                                        termDays,
                                        m_usable ? m_dayCount : 0,
                                        m_usable ? uint64_t(m_dayCount) * m_slotCount : 0,
                                        m_usable ? m_dayCount : 0};
    // Each cell holds the index of its first meeting in m_meetings, and -1 marks an empty chain.
    // Date grids get no cells when the calendar is not usable.
    for (int32_t grid = 0; grid < kGridCount; ++grid)
        m_grids[grid].assign(size_t(sizes[grid]), -1);
}

void SchedulePane::Load(IProgress* progress)
{
    if (!NeedsLoad() || m_record == nullptr)
        return;
    XUIDataSource::Load(progress);
    // Updated before m_sources.calendar is asked below, so that the copy is made from the
    // refreshed calendar.
    if (m_sources.calendarContext != nullptr)
        m_sources.calendarContext->Update(nullptr);
    for (int32_t n : {PaneSources::kTerms, PaneSources::kDays, PaneSources::kPeriods, PaneSources::kBells,
                      PaneSources::kTumbles})
        if (LookupList* lookup = m_sources.Lookup(n))
            lookup->Update(nullptr);
    FreeLoad();
    QVDBSchoolDatabase* school = m_sources.school;
    // The pane keeps its own copy: the context may read another calendar
    // while the rows still stand.
    m_calendar = PaneCalendarCopy(school, m_sources.calendar ? m_sources.calendar() : nullptr);
    // Done before the early return, so that the counts Sort relies on match the grids even when
    // nothing can be placed.
    SizeGrids();
    if (school == nullptr || m_roster == nullptr)
        return;

    Placer placer(school);
    auto const* section = dynamic_cast<QVDBSection const*>(m_record);
    if (IsChapter("Classes") || section != nullptr) {
        // A bound section is placed by its own number. In the Classes chapter another kind of
        // record stands for the section that owns it, so its owner number is used.
        PlaceSection(placer, section != nullptr ? section->GetRecordIdx() : m_record->GetOwnerIdx());
        return;
    }
    XDBOwnedRecordTable* links = IsChapter("Staff") ? static_cast<XDBOwnedRecordTable*>(school->m_STAF_SECT)
                                                    : static_cast<XDBOwnedRecordTable*>(school->m_STUD_SECT);
    // The section numbers are collected first, so the link table and its search are closed again
    // before any section is placed.
    std::vector<uint32_t> sections;
    {
        PaneTableOpen open(links, links->GetOwnerRecordIndex());
        XDBOwnedRecord probe(school);
        probe.PutOwnerIdx(m_record->GetRecordIdx());
        XDBIndexSearch search(links->GetOwnerRecordIndex());
        std::unique_ptr<XDBRecord> link(search.FindFirstCustom(&probe, XDBRecord::CompareOwner));
        while (link) {
            sections.push_back(static_cast<XDBOwnedRecord const*>(link.get())->GetLinkedRecordIdx());
            link.reset(search.FindNextCustom(&probe, XDBRecord::CompareOwner));
        }
    }
    for (uint32_t s : sections) {
        PlaceSection(placer, s);
        if (progress != nullptr)
            progress->Inc(1);
    }
}

QVDBRoom const* SchedulePane::RoomAt(uint32_t index)
{
    return m_rooms.Get(m_sources.school->m_ROOM, index);
}

QVDBPeriod const* SchedulePane::PeriodAt(uint32_t index)
{
    return m_periods.Get(m_sources.school->m_PERD, index);
}

void SchedulePane::PlaceSection(Placer& placer, uint32_t s)
{
    QVDBSchoolDatabase* school = m_sources.school;
    // A link can name a section past the end of the table; it then yields no schedule and is
    // skipped without affecting the others.
    std::unique_ptr<QVDBSchedule> schedule(s < school->m_SECT_SCHE->Count() ? school->m_SECT_SCHE->Get(s) : nullptr);
    if (!schedule)
        return;
    RosterEntry* entry = m_roster->GetOrAddSection(placer.locks, s);
    if (entry == nullptr)
        return;
    // The rows refer to arrays inside schedule, so schedule must stay alive until the loop over
    // the lists ends.
    struct ListRow {
        XDBUInt32Array const& meetings;
        XDBMultiUInt32Array const& rooms;
        int32_t grid;
        bool edge;  // a before or after grid
        bool* flag;
    };
    ListRow const lists[] = {
        {schedule->GetBeforeTermDayMeetings(), schedule->GetBeforeTermDayRooms(), kBeforeTermDay, true, &m_hasTermDay},
        {schedule->GetAfterTermDayMeetings(), schedule->GetAfterTermDayRooms(), kAfterTermDay, true, &m_hasTermDay},
        {schedule->GetTermDayMeetings(), schedule->GetTermDayRooms(), kTermDay, false, &m_hasTermDay},
        {schedule->GetDateTimeMeetings(), schedule->GetDateTimeRooms(), kDateTime, false, &m_hasDate},
        {schedule->GetBeforeDateTimeMeetings(), schedule->GetBeforeDateTimeRooms(), kBeforeDate, true, &m_hasDate},
        {schedule->GetAfterDateTimeMeetings(), schedule->GetAfterDateTimeRooms(), kAfterDate, true, &m_hasDate},
    };
    for (ListRow const& list : lists) {
        if (list.meetings.Count() == 0)
            continue;
        bool const dateGrid = list.grid >= kBeforeDate;
        // Skipped before the flag is set, so m_hasDate stays false when the date grids have no
        // cells.
        if (dateGrid && !m_usable)
            continue;
        *list.flag = true;
        std::vector<int32_t>& heads = m_grids[list.grid];
        uint32_t const size = uint32_t(std::min<size_t>(heads.size(), kNone));
        bool const everySlot = list.meetings.Get(0) == kNone;
        // Puts the meeting at the front of the slot's chain. With 7 meetings stored and heads[5]
        // at 2, the new one gets index 7 and next 2, and heads[5] becomes 7.
        auto place = [&](uint32_t slot) {
            m_meetings.push_back({entry, nullptr, heads[slot]});
            heads[slot] = int32_t(m_meetings.size() - 1);
        };
        if (everySlot) {
            // Only the before and after lists can mean every slot; in a period or time slot grid
            // the marker places nothing.
            if (list.edge)
                for (uint32_t slot = 0; slot < size; ++slot)
                    place(slot);
        } else {
            for (uint32_t c = 0; c < list.meetings.Count(); ++c)
                if (list.meetings.Get(c) < size)
                    place(list.meetings.Get(c));
        }
        // Rooms are set after the whole list is placed, so this section's meeting is at the front
        // of each slot it uses. The entry test keeps a room listed for a slot where the section
        // does not meet from landing on another section's meeting.
        auto setRoom = [&](uint32_t slot, QVDBRoom const* room) {
            int32_t const front = slot < size ? heads[slot] : -1;
            if (front >= 0 && m_meetings[size_t(front)].entry == entry)
                m_meetings[size_t(front)].room = room;
        };
        for (uint32_t e = 0; e < list.rooms.Count(); ++e) {
            XDBMultiUInt32ArrayElement const* element = list.rooms.GetElement(e);
            QVDBRoom const* room = RoomAt(element->GetKey());
            // The key is the room's record number and the values are its slots. A room without
            // slots applies to every slot of a before or after grid and is ignored in the others.
            if (element->Count() == 0) {
                if (list.edge)
                    for (uint32_t slot = 0; slot < size; ++slot)
                        setRoom(slot, room);
                continue;
            }
            for (uint32_t v = 0; v < element->Count(); ++v)
                setRoom(element->Get(v), room);
        }
    }
}

// --- Rows ---

void SchedulePane::AddGroup(int32_t grid, std::vector<uint64_t> const& cells, QVDBPeriod const* period,
                            uint32_t start, uint32_t end)
{
    // Duplicates are looked for from here on only, so each group stands for itself. A class that
    // meets in the same room in all four cells of two terms and two days gives one row; with two
    // rooms it gives two.
    size_t const first = m_rows.size();
    std::vector<int32_t> const& heads = m_grids[grid];
    for (uint64_t cell : cells) {
        if (cell >= heads.size())
            continue;
        for (int32_t at = heads[size_t(cell)]; at >= 0; at = m_meetings[size_t(at)].next) {
            Meeting const& meeting = m_meetings[size_t(at)];
            bool seen = false;
            for (size_t r = first; r < m_rows.size() && !seen; ++r)
                seen = m_rows[r].period == period && m_rows[r].entry == meeting.entry && m_rows[r].room == meeting.room;
            if (!seen)
                m_rows.push_back({period, meeting.entry, meeting.room, start, end});
        }
    }
}

bool SchedulePane::BuildDateRows()
{
    // Sort falls back to kByTermDay when there is no calendar, so m_calendar is set whenever this
    // runs.
    QVDBCalendar const* calendar = m_calendar.get();
    uint32_t const startDate = calendar->GetUInt32(QVDBCalendar::kCalStartDate);
    uint32_t const endDate = calendar->GetUInt32(QVDBCalendar::kCalEndDate);
    // A date outside the calendar moves to its nearest end. With a calendar from day 100 to 280,
    // date 300 becomes 280 and o is 180, the day's index in the date grids.
    uint32_t const date = std::min(std::max(m_date, startDate), endDate);
    uint32_t const o = date - startDate;
    AddGroup(kBeforeDate, {o}, nullptr, kNone, kNone);

    bool inSession = true;
    QVDBCalDateArray const& dates = calendar->GetCalDates();
    if (o < dates.Count()) {
        uint32_t const* entry = dates.Get(o);
        // The meetings before and after the day are still listed on such a date; only the time
        // slots are left out.
        if (entry[3] == 0) {
            inSession = false;
            SetMessage("School is not in session on this date.");
        } else {
            QVDBSchoolDatabase* school = m_sources.school;
            uint32_t bellIdx = entry[2];
            auto const* person = dynamic_cast<QVDBMainPerson const*>(m_record);
            // The date's own bell schedule wins. Only when it names none does the person's apply,
            // and a class has no such fallback.
            if (bellIdx == kNone && person != nullptr && !IsChapter("Classes"))
                bellIdx = person->GetBellIdx();
            std::unique_ptr<QVDBBell> bell;
            std::unique_ptr<QVDBTumble> tumble;
            {
                PaneTableOpen bells(school->m_BELL);
                if (bellIdx < school->m_BELL->Count())
                    bell.reset(school->m_BELL->Get(bellIdx));
                PaneTableOpen tumbles(school->m_TUMB);
                if (entry[1] < school->m_TUMB->Count())
                    tumble.reset(school->m_TUMB->Get(entry[1]));
            }
            // A tumble replaces the calendar's order of periods for the day, so it also decides
            // how many slots there are.
            uint32_t const slots = tumble ? tumble->GetPeriods().Count() : calendar->GetPeriods().Count();
            // Slots past the calendar's time slots would read the next day's cells.
            for (uint32_t i = 0; i < std::min(slots, m_slotCount); ++i) {
                // Cells run day by day: with 10 slots a day, slot 4 of day 3 is 3 * 10 + 4 = 34.
                uint64_t const cell = uint64_t(o) * m_slotCount + i;
                if (cell >= m_grids[kDateTime].size() || m_grids[kDateTime][size_t(cell)] < 0)
                    continue;
                uint32_t const periodIdx = tumble ? tumble->GetPeriods().Get(i) : calendar->GetPeriods().Get(i);
                if (tumble && periodIdx == kNone)
                    continue;
                QVDBPeriod const* period = PeriodAt(periodIdx);
                // A bell schedule may have fewer times than the day has slots; the slots past its
                // end show without times.
                bool const timed = bell && bell->GetBellTimes().Count() > i;
                AddGroup(kDateTime, {cell}, period, timed ? bell->GetBellTimes().GetA(i) : kNone,
                         timed ? bell->GetBellTimes().GetB(i) : kNone);
            }
        }
    }
    AddGroup(kAfterDate, {o}, nullptr, kNone, kNone);
    // False tells Sort to keep the message set above instead of the one for an empty schedule.
    return inSession;
}

void SchedulePane::BuildTermDayRows()
{
    LookupList* terms = m_sources.Lookup(PaneSources::kTerms);
    LookupList* days = m_sources.Lookup(PaneSources::kDays);
    LookupList* periods = m_sources.Lookup(PaneSources::kPeriods);
    auto const* term = terms != nullptr ? dynamic_cast<QVDBTerm const*>(terms->RecordAtRow(m_term)) : nullptr;
    // Row 0 of the days stands for no single day, so m_day 0 leaves day null and every rotation
    // day is taken below.
    auto const* day = m_day >= 1 && days != nullptr ? dynamic_cast<QVDBRotDay const*>(days->RecordAtRow(m_day))
                                                    : nullptr;
    std::vector<uint32_t> dayOrdinals;
    if (day != nullptr) {
        dayOrdinals.push_back(day->GetOrdinal());
    } else {
        for (uint32_t d = 0; d < m_rotDayCount; ++d)
            dayOrdinals.push_back(d);
    }
    // Leaves and days that card data puts outside the grid name no cell.
    std::vector<uint64_t> termDays;
    if (term != nullptr) {
        // A term can cover several leaf terms. Two leaves and three days give six cells, and
        // AddGroup merges the repeats.
        XDBUInt32Array const& leaves = term->GetLeafOrdinals();
        for (uint32_t l = 0; l < leaves.Count(); ++l)
            for (uint32_t d : dayOrdinals)
                if (leaves.Get(l) < m_termCount && d < m_rotDayCount)
                    termDays.push_back(uint64_t(leaves.Get(l)) * m_rotDayCount + d);
    }
    // Without a calendar this is false, which also keeps PeriodAt from being called when there is
    // no school to read from.
    bool const anyCells = uint64_t(m_termCount) * m_rotDayCount > 0;
    if (anyCells)
        AddGroup(kBeforeTermDay, termDays, nullptr, kNone, kNone);
    if (m_hasTermDay && periods != nullptr) {
        int32_t const rows = periods->RowCount();
        // The lookup's row number serves as the period index of the grid, so the lookup must list
        // the periods in the order in which the meetings number them.
        for (int32_t i = 0; i < rows && uint32_t(i) < m_periodCount; ++i) {
            XDBVariableRec const* row = periods->RecordAtRow(i);
            QVDBPeriod const* period = row != nullptr ? PeriodAt(row->GetRecordIdx()) : nullptr;
            std::vector<uint64_t> cells;
            // With 2 days and 8 periods, leaf 1 on day 1 is cell 1 * 2 + 1 = 3, and its period 3
            // is cell 3 * 8 + 3 = 27.
            cells.reserve(termDays.size());
            for (uint64_t cell : termDays)
                cells.push_back(cell * m_periodCount + uint32_t(i));
            AddGroup(kTermDay, cells, period, period != nullptr ? period->GetUInt32(QVDBPeriod::kStartTime) : kNone,
                     period != nullptr ? period->GetUInt32(QVDBPeriod::kEndTime) : kNone);
        }
    }
    if (anyCells) {
        // Meetings after the day are shown under period record 0, which the sort places behind the
        // other periods.
        QVDBPeriod const* after = PeriodAt(0);
        AddGroup(kAfterTermDay, termDays, after, after != nullptr ? after->GetUInt32(QVDBPeriod::kStartTime) : kNone,
                 after != nullptr ? after->GetUInt32(QVDBPeriod::kEndTime) : kNone);
    }
}

void SchedulePane::SortRows()
{
    int32_t const kind = SortColumn() != nullptr ? SortColumn()->Kind() : kPerColumn;
    bool const descending = Sorting().Descending();
    // The rows were built in the order before, slots, after. Sorting by ordinal would undo a
    // tumbled day, so a descending sort just turns the list round.
    if (kind == kPerColumn && m_mode == kByDate) {
        // The day's own order.
        if (descending)
            std::reverse(m_rows.begin(), m_rows.end());
        return;
    }
    auto compare = [kind](ScheduleRow const& a, ScheduleRow const& b) -> int {
        bool decided = false;
        switch (kind) {
        case kPerColumn: {
            int const missing = CompareMissing(a.period, b.period, decided);
            // Two rows without a period are decided but equal, so they go on to the name
            // comparison instead of ending here.
            if (decided && missing != 0)
                return missing;
            if (!decided) {
                // Record 0 goes last whatever its ordinal, which keeps the meetings after the day
                // at the end of an ascending list.
                bool const lastA = a.period->GetRecordIdx() == 0;
                bool const lastB = b.period->GetRecordIdx() == 0;
                if (lastA != lastB)
                    return lastA ? 1 : -1;
                int const byOrdinal = PaneCompareValues(a.period->GetOrdinal(), b.period->GetOrdinal());
                if (byOrdinal != 0)
                    return byOrdinal;
            }
            return XStrCmp(a.entry->DisplayName().Get(), b.entry->DisplayName().Get());
        }
        case kCourseColumn:
            return XStrCmpCI(a.entry->DisplayName().Get(), b.entry->DisplayName().Get());
        case kTeacherColumn: {
            QVDBStaff const* x = a.entry->FirstTeacher();
            QVDBStaff const* y = b.entry->FirstTeacher();
            int const missing = CompareMissing(x, y, decided);
            return decided ? missing : QVDBPerson::CompareFullNameLastFirst(x, y);
        }
        default: {
            int const missing = CompareMissing(a.room, b.room, decided);
            return decided ? missing : XStrCmp(a.room->GetName(), b.room->GetName());
        }
        }
    };
    // Descending tests for c > 0 instead of reversing the sorted list, so rows with equal keys
    // stay in the order they were built.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](ScheduleRow const& a, ScheduleRow const& b) {
        int const c = compare(a, b);
        return descending ? c > 0 : c < 0;
    });
}

XString SchedulePane::SelectionText() const
{
    if (m_mode == kByDate) {
        uint32_t date = m_date;
        // Limited just as in BuildDateRows, so the message names the date whose rows were looked
        // up and not the one requested.
        if (m_calendar != nullptr)
            date = std::min(std::max(date, uint32_t(m_calendar->GetUInt32(QVDBCalendar::kCalStartDate))),
                            uint32_t(m_calendar->GetUInt32(QVDBCalendar::kCalEndDate)));
        return XUIDateTimeText(date, kNone);
    }
    LookupList* terms = m_sources.Lookup(PaneSources::kTerms);
    LookupList* days = m_sources.Lookup(PaneSources::kDays);
    XDBVariableRec const* term = terms != nullptr ? terms->RecordAtRow(m_term) : nullptr;
    XDBVariableRec const* day = m_day >= 1 && days != nullptr ? days->RecordAtRow(m_day) : nullptr;
    auto name = [](XDBVariableRec const* record) {
        auto const* param = dynamic_cast<QVDBSchedParam const*>(record);
        return XString(param != nullptr ? param->GetName() : "");
    };
    if (term == nullptr)
        return day != nullptr ? name(day) : XString("");
    XString text = name(term);
    // A term named "S1" with day "A" reads "S1, A"; with m_day 0 the term stands alone.
    if (day != nullptr)
        text += XString(", ") + name(day);
    return text;
}

void SchedulePane::Sort(IProgress* progress)
{
    if (!NeedsSort() || m_record == nullptr)
        return;
    XUIDataSource::Sort(progress);
    ResolveSortColumn();
    // Cleared before the rows are built, since BuildDateRows may set a message of its own.
    SetMessage("");
    // The corrected mode, term and day are stored, not just used for this pass, so a selection
    // that the calendar can't offer does not return on the next sort.
    if (m_calendar == nullptr || !m_calendar->GetHasDateTimeSchedule())
        m_mode = kByTermDay;
    LookupList* terms = m_sources.Lookup(PaneSources::kTerms);
    if (terms != nullptr && m_term >= terms->RowCount())
        m_term = 0;
    LookupList* days = m_sources.Lookup(PaneSources::kDays);
    if (days == nullptr || m_day < 1 || m_day >= days->RowCount())
        m_day = 0;
    m_rows.clear();
    bool inSession = true;
    if (m_mode == kByDate)
        inSession = BuildDateRows();
    else
        BuildTermDayRows();
    SortRows();
    // An empty list on a day out of session already has its message; this one is for days and
    // terms on which classes could have met.
    if (m_rows.empty() && inSession) {
        XString const selection = SelectionText();
        XString text;
        if (IsChapter("Classes"))
            XUIPrintF(text, 500, "This class does not meet on %s.", selection.Get());
        else
            XUIPrintF(text, 500, "This %s does not have classes on %s.", m_noun.Get(), selection.Get());
        SetMessage(text.Get());
    }
}

// --- Cells ---

ScheduleRow const* SchedulePane::RowAt(int32_t row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? &m_rows[size_t(row)] : nullptr;
}

void SchedulePane::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    ScheduleRow const* shown = RowAt(row);
    if (shown == nullptr)
        return;
    // Grown before any cell is filled, because the cells keep pointers into these strings and a
    // later resize could move them. The texts hold until the next GetRow.
    if (m_cellTexts.size() < size_t(n))
        m_cellTexts.resize(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        XUIColumn const* column = Column(columns[k]);
        if (column == nullptr)
            continue;
        XString& text = m_cellTexts[size_t(k)];
        switch (column->Kind()) {
        case kPerColumn:
            // Leaving the switch by continue keeps the cell as the base GetRow left it, so a
            // missing period, teacher or room shows no text of its own.
            if (shown->period == nullptr)
                continue;
            text = shown->period->GetCode();
            break;
        case kCourseColumn:
            text = shown->entry->DisplayName();
            break;
        case kTeacherColumn:
            if (shown->entry->FirstTeacher() == nullptr)
                continue;
            text = RosterCache::TeacherName(*shown->entry->FirstTeacher());
            break;
        default:
            if (shown->room == nullptr)
                continue;
            text = shown->room->GetName();
            break;
        }
        cells[k].text = text.Get();
    }
}

XString& SchedulePane::DetailText(int32_t row, int32_t kind, XString& out)
{
    out = "";
    ScheduleRow const* shown = RowAt(row);
    if (shown == nullptr)
        return out;
    if (kind == kPerColumn) {
        // The times are preferred; a row whose range gives no text falls back to the period's
        // name, and one without a period stays empty.
        out = XUITimeRangeText(shown->start, shown->end);
        if (out.Length() == 0 && shown->period != nullptr)
            out = shown->period->GetName();
    } else if (kind == kRoomColumn && shown->room != nullptr) {
        out = XString(shown->room->GetName()) + ": " + shown->room->GetDesc();
    }
    return out;
}

QVDBSection* SchedulePane::ClassAt(int32_t row) const
{
    ScheduleRow const* shown = RowAt(row);
    // Null outside the rows. The section is reached through the row's roster entry, so it should
    // not be kept past the next load.
    return shown != nullptr ? shown->entry->Section() : nullptr;
}

QVDBStaff* SchedulePane::TeacherAt(int32_t row) const
{
    ScheduleRow const* shown = RowAt(row);
    // Null both outside the rows and for a section without a teacher, so a caller can't tell the
    // two apart from the result alone.
    return shown != nullptr ? shown->entry->FirstTeacher() : nullptr;
}
