// Check S: one report per student and per staff member laying out, from the
// section schedules the builder computed, which of the person's sections meet
// in each cell of the person's calendar, by leaf term, rotation day and
// period and by calendar day and time slot; with the bells and tumbles the
// days use, sections whose schedules collide, offsets outside the calendar
// and rooms given for cells their section does not meet in. The grids are
// shared with the attendance check.
#include "qvldbverifier.h"

#include <algorithm>
#include <memory>

#include "qvdbbell.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbcourse.h"
#include "qvdbmainperson.h"
#include "qvdbmeeting.h"
#include "qvdbperiod.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbschedule.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbterm.h"
#include "qvdbtumble.h"
#include "qvldbschooldatabase.h"
#include "qvldbverifierlookups.h"
#include "xdate.h"
#include "xdbindex.h"
#include "xdbmultiuint32array.h"
#include "xdbownedrecord.h"
#include "xtextfile.h"
#include "xtime.h"

using QVLDBVerifierText::Number;

namespace {

// Places a person's sections on the calendar and writes the result out.
// CheckStudentAndStaffSchedules opens the tables and runs CheckPersonSchedule per person; that has
// LoadPersonSchedule fill six grids with chains of SchedNode, then writes the term/day part and
// the date/time part from them. Nodes merely point to sections and rooms, which the two sorted
// lists of the PersonSchedule own, so grids and lists are released together. The writers share
// m_ReportFile and m_Lookups, which must be set before they run.
bool ByRecordIdx(XDBRecord const* a, uint32_t idx) { return a->GetRecordIdx() < idx; }

// The record of the list with that record number, read and inserted in
// record-number order when missing; null when the table has no such record.
template <class Rec, class Table>
Rec* FindOrAdd(std::vector<Rec*>& list, Table* table, uint32_t idx)
{
    // The binary search needs the list sorted by record number, and inserting at the found place
    // keeps it so: with 3 and 9 in the list, 5 goes in before 9.
    auto at = std::lower_bound(list.begin(), list.end(), idx, ByRecordIdx);
    if (at != list.end() && (*at)->GetRecordIdx() == idx)
        return *at;
    // The list takes ownership of the record and DeleteAll frees it later. A missing record is not
    // remembered, so asking for it again reads the table again.
    Rec* record = static_cast<Rec*>(table->Get(idx));
    if (record)
        list.insert(at, record);
    return record;
}

template <class Rec>
void DeleteAll(std::vector<Rec*>& list)
{
    for (Rec* record : list)
        delete record;
    // Emptying the list makes a second call harmless. That happens for every loaded schedule:
    // CheckPersonSchedule unloads it and the destructor then unloads it once more.
    list.clear();
}

XString TimeText(uint32_t time) { return XTime(time).ToString("HH:NN"); }

} // namespace

// ---------------------------------------------------------------------------
// Grids

void QVLDBVerifier::SchedNode::DeleteNodeTree(Grid& grid)
{
    // Frees the nodes alone; the sections and rooms they point to belong to the lists. Next has to
    // be fetched before the node holding it is deleted.
    for (SchedNode* node : grid) {
        while (node) {
            SchedNode* next = node->Next;
            delete node;
            node = next;
        }
    }
    grid.clear();
}

// Frees the nodes and records also when an exception leaves the load or the writing halfway.
QVLDBVerifier::PersonSchedule::~PersonSchedule() { UnloadPersonSchedule(*this); }

// Gives the index of the section in SectionList, matched by record number and not by pointer: in a
// list of 3 and 9, section 9 has position 1. Loading a further section can shift positions, so
// they hold only once the list is complete.
uint32_t QVLDBVerifier::PersonSchedule::SectionPosition(QVDBSection const* section) const
{
    auto at = std::lower_bound(SectionList.begin(), SectionList.end(), section->GetRecordIdx(), ByRecordIdx);
    if (at == SectionList.end() || (*at)->GetRecordIdx() != section->GetRecordIdx())
        return kNone;
    return static_cast<uint32_t>(at - SectionList.begin());
}

void QVLDBVerifier::UnloadPersonSchedule(PersonSchedule& schedule)
{
    for (Grid* grid : {&schedule.BeforeTermDayGrid, &schedule.TermDayGrid, &schedule.AfterTermDayGrid,
                       &schedule.BeforeDateTimeGrid, &schedule.DateTimeGrid, &schedule.AfterDateTimeGrid})
        SchedNode::DeleteNodeTree(*grid);
    DeleteAll(schedule.SectionList);
    DeleteAll(schedule.RoomList);
}

void QVLDBVerifier::LoadPersonSchedule(uint32_t personIdx, QVDBCalendar const* calendar, QVDBPersonSectionTable* links,
                                       PersonSchedule& schedule)
{
    // Lets a schedule object be filled again without leaking what it held before.
    UnloadPersonSchedule(schedule);
    // These sizes fix how a cell is numbered: term, then rotation day, then period in one family
    // of grids, and day, then time slot in the other. The before and after grids drop the last
    // factor, having one cell per term and day or per date. The offsets in the stored schedules
    // and the loops of the writers must use the same numbering.
    size_t const T = calendar->GetLeafTerms().Count();
    size_t const R = calendar->GetLeafRotDayCount();
    size_t const P = calendar->GetPeriods().Count();
    size_t const S = calendar->GetTimeSlotCount();
    size_t const D = calendar->GetDateRange();
    schedule.BeforeTermDayGrid.assign(T * R, nullptr);
    schedule.TermDayGrid.assign(T * R * P, nullptr);
    schedule.AfterTermDayGrid.assign(T * R, nullptr);
    schedule.BeforeDateTimeGrid.assign(D, nullptr);
    schedule.DateTimeGrid.assign(D * S, nullptr);
    schedule.AfterDateTimeGrid.assign(D, nullptr);

    QVLDBSchoolDatabase* db = m_SchoolDB;
    // The probe carries nothing but the owner, which CompareOwner matches, so the loop visits the
    // links of this one person.
    XDBOwnedRecord probe(db);
    probe.PutOwnerIdx(personIdx);
    XDBIndexSearch search(links->GetOwnerRecordIndex());
    for (std::unique_ptr<XDBRecord> found(search.FindFirstVisibleCustom(&probe, XDBRecord::CompareOwner)); found;
         found.reset(search.FindNextVisibleCustom(&probe, XDBRecord::CompareOwner))) {
        uint32_t const sectionIdx = static_cast<XDBOwnedRecord const*>(found.get())->GetLinkedRecordIdx();
        QVDBSection* section = FindOrAdd(schedule.SectionList, db->m_SECT, sectionIdx);
        if (!section)
            continue;
        // The schedule is read under the section's own record number. A section without one stays
        // in SectionList but gets no node in any grid.
        std::unique_ptr<QVDBSchedule> sched(db->m_SECT_SCHE->Get(sectionIdx));
        if (!sched)
            continue;
        // Holds references into sched and schedule, so a Pair must not outlive this pass of the
        // loop.
        struct Pair {
            Grid& grid;
            char const* kind;
            XDBUInt32Array const& meetings;
            XDBMultiUInt32Array const& rooms;
            bool isMeetingGrid;
        };
        Pair const pairs[] = {
            {schedule.BeforeTermDayGrid, "Term/Day", sched->GetBeforeTermDayMeetings(), sched->GetBeforeTermDayRooms(),
             false},
            {schedule.TermDayGrid, "Term/Day", sched->GetTermDayMeetings(), sched->GetTermDayRooms(), true},
            {schedule.AfterTermDayGrid, "Term/Day", sched->GetAfterTermDayMeetings(), sched->GetAfterTermDayRooms(),
             false},
            {schedule.BeforeDateTimeGrid, "Date/Time", sched->GetBeforeDateTimeMeetings(),
             sched->GetBeforeDateTimeRooms(), false},
            {schedule.DateTimeGrid, "Date/Time", sched->GetDateTimeMeetings(), sched->GetDateTimeRooms(), true},
            {schedule.AfterDateTimeGrid, "Date/Time", sched->GetAfterDateTimeMeetings(),
             sched->GetAfterDateTimeRooms(), false},
        };
        for (Pair const& pair : pairs) {
            // The section has to go in before its rooms: PutNodeRoom looks at the first node of a
            // cell only, and that is the one LoadSection has just put there. With rooms loaded
            // after all sections, a cell shared by two sections would keep a room for the last one
            // alone.
            LoadSection(pair.grid, pair.kind, pair.meetings, section, pair.isMeetingGrid);
            LoadRoom(pair.grid, pair.rooms, section, schedule.RoomList, pair.isMeetingGrid);
        }
    }
}

void QVLDBVerifier::LoadSection(Grid& grid, char const* kind, XDBUInt32Array const& meetings, QVDBSection* section,
                                bool isMeetingGrid)
{
    uint32_t const cells = static_cast<uint32_t>(grid.size());
    for (uint32_t i = 0; i < meetings.Count(); ++i) {
        uint32_t const v = meetings.Get(i);
        // The rule holds for the first value of a before or after list only. The values behind it
        // are not read, and sharing such a cell with another section is not logged as a conflict.
        if (!isMeetingGrid && i == 0 && v == kNone) {
            // A before or after list whose first value is none: every cell.
            for (SchedNode*& cell : grid)
                cell = new SchedNode{section, nullptr, cell};
            return;
        }
        if (v < cells) {
            // New nodes go to the front, so a cell lists its sections in reverse order of loading:
            // A, then B, reads "B / A". A conflict names just the section that was in front; a
            // third section C is reported against B, not against A.
            SchedNode* first = grid[v];
            grid[v] = new SchedNode{section, nullptr, first};
            if (isMeetingGrid && first)
                LogInfo(XString("Section ") + section->GetAdminKey() + "'s " + kind +
                            " schedule conflicts with that of section " + first->Section->GetAdminKey() +
                            " at offset " + Number(v),
                        true);
        } else {
            // The max in the message is the number of cells, so with 12 cells offset 11 is the
            // last valid one and 12 already ends up here. A none in a meeting grid comes here as
            // well and is printed as -1. The remaining offsets are still processed.
            LogError(XString("Section ") + section->GetAdminKey() + " was scheduled for offset " + Number(v) +
                         " beyond max " + Number(cells) + " in " + kind + " schedule.",
                     true);
        }
    }
}

void QVLDBVerifier::LoadRoom(Grid& grid, XDBMultiUInt32Array const& rooms, QVDBSection* section,
                             std::vector<QVDBRoom*>& roomList, bool isMeetingGrid)
{
    uint32_t const cells = static_cast<uint32_t>(grid.size());
    for (uint32_t e = 0; e < rooms.Count(); ++e) {
        XDBMultiUInt32ArrayElement const* element = rooms.GetElement(e);
        // An element's key is the room's record number and its values are the offsets. The list
        // shares one room object among all sections that use it; a key without a record is skipped
        // with no message.
        QVDBRoom* room = FindOrAddRoom(roomList, element->GetKey());
        if (!room)
            continue;
        // Only the first element of a before or after grid can mean this, and the elements after
        // it are then ignored. An empty element anywhere else places no room.
        if (!isMeetingGrid && e == 0 && element->Count() == 0) {
            // The room of every cell.
            for (uint32_t cell = 0; cell < cells; ++cell)
                PutNodeRoom(grid, section, room, cell);
            return;
        }
        for (uint32_t i = 0; i < element->Count(); ++i) {
            uint32_t const o = element->Get(i);
            if (o < cells)
                PutNodeRoom(grid, section, room, o);
            else
                LogError(XString("Room ") + room->GetAdminKey() + " in section " + section->GetAdminKey() +
                             " was scheduled for offset " + Number(o) + " beyond max " + Number(cells),
                         true);
        }
    }
}

QVDBRoom* QVLDBVerifier::FindOrAddRoom(std::vector<QVDBRoom*>& roomList, uint32_t roomIdx)
{
    return FindOrAdd(roomList, m_SchoolDB->m_ROOM, roomIdx);
}

// Gives the room to the section's node in this cell and expects that node to be the first of the
// chain. When the section is not there, the room is logged and dropped. A second room for the same
// cell replaces the first.
void QVLDBVerifier::PutNodeRoom(Grid& grid, QVDBSection* section, QVDBRoom* room, uint32_t cell)
{
    SchedNode* first = grid[cell];
    if (first && first->Section == section)
        first->Room = room;
    else
        LogInfo(XString("Room ") + room->GetAdminKey() + " in section " + section->GetAdminKey() +
                    " had no section scheduled.",
                true);
}

// ---------------------------------------------------------------------------
// Cells and names

XString QVLDBVerifier::GetSectionName(QVDBSection const* section) const
{
    // Falls back in steps: the section's own name, then the name of its course, then "No name" if
    // the course record is missing. A course whose name is empty gives an empty text. The course
    // is read from m_CORS on each such call, so that table must be open.
    if (!section)
        return XString();
    XString name(section->GetName());
    if (name.Length() != 0)
        return name;
    std::unique_ptr<QVDBCourse> course(m_SchoolDB->m_CORS->Get(section->GetCourseIdx()));
    return course ? XString(course->GetName()) : XString("No name");
}

XString QVLDBVerifier::GetRoomName(QVDBRoom const* room)
{
    // No room gives an empty text, while a room without a name gives a visible phrase, so the two
    // cases stay apart in the report.
    if (!room)
        return XString();
    XString name(room->GetName());
    return name.Length() != 0 ? name : XString("No room name.");
}

namespace {

// The texts of a cell's nodes joined by " / ", from the first node on; a
// node for which text gives false adds nothing.
template <class Text>
XString JoinChain(QVLDBVerifier::SchedNode const* cell, Text text)
{
    XString word;
    XString part;
    for (QVLDBVerifier::SchedNode const* node = cell; node; node = node->Next) {
        // Since part is reused from node to node, text has to set it whenever it returns true.
        if (!text(node, part))
            continue;
        // The separator depends on what has been gathered so far: an empty text followed by "Math"
        // gives "Math", whereas "Math" followed by an empty text gives "Math / ".
        if (word.Length() != 0)
            word += " / ";
        word += part;
    }
    return word;
}

} // namespace

void QVLDBVerifier::WriteSchedNodeKeyCell(SchedNode const* cell)
{
    // An empty cell, a null pointer, still writes an empty word; without it the later columns of
    // the line would move left.
    m_ReportFile->PutNextWord(JoinChain(cell, [](SchedNode const* n, XString& text) {
        text = n->Section->GetAdminKey();
        return true;
    }));
}

void QVLDBVerifier::WriteSchedNodeNameCell(SchedNode const* cell)
{
    m_ReportFile->PutNextWord(JoinChain(cell, [this](SchedNode const* n, XString& text) {
        text = GetSectionName(n->Section);
        return true;
    }));
}

void QVLDBVerifier::WriteSchedNodeRoomCell(SchedNode const* cell)
{
    m_ReportFile->PutNextWord(JoinChain(cell, [](SchedNode const* n, XString& text) {
        text = GetRoomName(n->Room);
        // A section without a room is left out together with its separator. A cell with two
        // sections and one room therefore shows one name, which does not tell whose room it is.
        return n->Room != nullptr;
    }));
}

// ---------------------------------------------------------------------------
// The check

void QVLDBVerifier::CheckStudentAndStaffSchedules(XFileSpec const& verifyFolder)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    for (XDBTable* table : {static_cast<XDBTable*>(db->m_BELL), static_cast<XDBTable*>(db->m_CALE),
                            static_cast<XDBTable*>(db->m_CDAT), static_cast<XDBTable*>(db->m_SECT_MEET),
                            static_cast<XDBTable*>(db->m_ROTD), static_cast<XDBTable*>(db->m_PERD),
                            static_cast<XDBTable*>(db->m_TERM), static_cast<XDBTable*>(db->m_TUMB),
                            static_cast<XDBTable*>(db->m_CORS), static_cast<XDBTable*>(db->m_ROOM),
                            static_cast<XDBTable*>(db->m_SECT), static_cast<XDBTable*>(db->m_SECT_SCHE),
                            static_cast<XDBTable*>(db->m_STAF), static_cast<XDBTable*>(db->m_STUD)})
        table->OpenRead();
    // These four tables are opened on the index that the owner searches walk later: OADM in
    // PrintBellPeriods, ADMK in PrintTumblePeriods, and the owner index in LoadPersonSchedule.
    db->m_BELT->OpenRead(db->m_BELT->Index(QVDBSchedParamTable::Idx::OADM));
    db->m_TUMP->OpenRead(db->m_TUMP->Index(QVDBTumblePeriodTable::Idx::ADMK));
    db->m_STAF_SECT->OpenRead(db->m_STAF_SECT->GetOwnerRecordIndex());
    db->m_STUD_SECT->OpenRead(db->m_STUD_SECT->GetOwnerRecordIndex());

    // One lookup object serves both passes, so texts read for students are reused for staff. The
    // writers reach it through m_Lookups, which is reset before the object goes out of scope.
    QVLDBVerifierLookups lookups(db);
    m_Lookups = &lookups;
    struct People {
        char const* folder;
        QVDBMainPersonTable* persons;
        QVDBPersonSectionTable* links;
    };
    for (People const& people : {People{"Student Scheds", db->m_STUD, db->m_STUD_SECT},
                                 People{"Staff Scheds", db->m_STAF, db->m_STAF_SECT}}) {
        XFileSpec const folder = SubFolder(verifyFolder, people.folder);
        uint32_t const count = LimitedCount(people.persons->Count());
        for (uint32_t p = 0; p < count; ++p) {
            CheckPersonSchedule(folder, p, people.persons, people.links);
            // Counted also for a record number that produced no report, so progress follows the
            // record numbers and not the files.
            IncJob();
        }
    }
    m_Lookups = nullptr;
    db->CloseAllTables();
}

void QVLDBVerifier::CheckPersonSchedule(XFileSpec const& folder, uint32_t personIdx, QVDBMainPersonTable* persons,
                                        QVDBPersonSectionTable* links)
{
    std::unique_ptr<QVDBMainPerson> person = StartPersonFile(folder, persons, personIdx, "Schedule");
    if (!person)
        return;
    XTextFile& report = *m_ReportFile;
    // Cannot be null: a person without a valid calendar gets a blank one, whose counts make the
    // grids empty.
    std::unique_ptr<QVDBCalendar> calendar = m_Lookups->ReadCalendar(person->GetCalendarIdx());
    uint32_t const D = calendar->GetDateRange();
    report.WriteString(XString("Calendar: ") + calendar->GetName() + "\r\n");
    report.WriteString(XString("Calendar contains ") + Number(calendar->GetLeafTerms().Count()) +
                       " Leaf terms with " + Number(calendar->GetLeafRotDayCount()) + " Rotation Days and " +
                       Number(calendar->GetPeriods().Count()) + " Periods\r\n");
    report.WriteString(XString("Calendar contains ") + Number(D) + " Days with " +
                       Number(calendar->GetTimeSlotCount()) + " Time Slots\r\n\r\n");
    // Has to come before the load, which allocates grids of D and D times S cells. The heading
    // lines are already in the file by then, so it is still closed properly and shows the range
    // that was refused.
    if (D > kMaxScheduleDays) {
        LogError(XString("Date range is too large: ") + Number(D), true);
        EndFile();
        return;
    }
    PersonSchedule schedule;
    LoadPersonSchedule(personIdx, calendar.get(), links, schedule);
    WriteTermDaySchedule(calendar.get(), schedule);
    WriteDateTimeSchedule(calendar.get(), schedule);
    UnloadPersonSchedule(schedule);
    EndFile();
}

void QVLDBVerifier::WriteTermDaySchedule(QVDBCalendar const* calendar, PersonSchedule const& schedule)
{
    XTextFile& report = *m_ReportFile;
    uint32_t const T = calendar->GetLeafTerms().Count();
    uint32_t const R = calendar->GetLeafRotDayCount();
    XDBUInt32Array const& periods = calendar->GetPeriods();
    uint32_t const P = periods.Count();
    report.WriteString("\r\nTerm/Day Schedule:\r\n\r\n");

    XDBUInt32Array const& days = calendar->GetRotDays();
    // Each day name must span BEFORE, the periods and AFTER. With P = 3 that is the name, one
    // blank, two from the loop and one more: five words. With a single rotation day the names are
    // left out, but the line end is still written.
    if (days.Count() > 1) {
        report.PutNextWord("");
        for (uint32_t d = 0; d < R; ++d) {
            report.PutNextWord(m_Lookups->Name(m_SchoolDB->m_ROTD, days.Get(d)));
            report.PutNextWord("");
            for (uint32_t p = 1; p < P; ++p)
                report.PutNextWord("");
            report.PutNextWord("");
        }
    }
    report.PutNewLine();

    report.PutNextWord("");
    for (uint32_t d = 0; d < R; ++d) {
        report.PutNextWord("BEFORE");
        for (uint32_t p = 0; p < P; ++p)
            report.PutNextWord(m_Lookups->Name(m_SchoolDB->m_PERD, periods.Get(p)));
        report.PutNextWord("AFTER");
    }
    report.PutNewLine();

    // Rows are leaf ordinals, as the builder numbers the cells: row t is
    // labelled with the leaf term whose Ordinal is t.
    std::vector<XString> labels(T);
    XDBUInt32Array const& leaves = calendar->GetLeafTerms();
    for (uint32_t i = 0; i < T; ++i) {
        std::unique_ptr<QVDBTerm> term(m_SchoolDB->m_TERM->Get(leaves.Get(i)));
        // The leaf list need not be in ordinal order: a leaf at position 0 with Ordinal 2 labels
        // row 2. A term that is missing, has child terms or has an ordinal of T or more is passed
        // over, which also keeps the index within labels; its row then has no label.
        if (term && term->GetChildTerms().Count() == 0 && term->GetOrdinal() < T)
            labels[term->GetOrdinal()] = term->GetName();
    }

    using CellWriter = void (QVLDBVerifier::*)(SchedNode const*);
    // Each term takes three lines: section keys, section names and rooms. The label stands on the
    // first of them only.
    CellWriter const writers[] = {&QVLDBVerifier::WriteSchedNodeKeyCell, &QVLDBVerifier::WriteSchedNodeNameCell,
                                  &QVLDBVerifier::WriteSchedNodeRoomCell};
    for (uint32_t t = 0; t < T; ++t) {
        for (CellWriter writer : writers) {
            report.PutNextWord(writer == writers[0] ? labels[t] : XString());
            for (uint32_t d = 0; d < R; ++d) {
                // The same numbering as the stored offsets. With R = 2 and P = 3, term 1 and day 1
                // give row 3, and period 2 of it is cell 3 * 3 + 2 = 11, the last of 12 when T is
                // 2.
                size_t const row = size_t(t) * R + d;
                (this->*writer)(schedule.BeforeTermDayGrid[row]);
                for (uint32_t p = 0; p < P; ++p)
                    (this->*writer)(schedule.TermDayGrid[row * P + p]);
                (this->*writer)(schedule.AfterTermDayGrid[row]);
            }
            report.PutNewLine();
        }
    }
}

void QVLDBVerifier::WriteDateTimeSchedule(QVDBCalendar const* calendar, PersonSchedule const& schedule)
{
    XTextFile& report = *m_ReportFile;
    QVLDBSchoolDatabase* db = m_SchoolDB;
    report.WriteString("\r\nDate/Time Schedule:\r\n\r\n");
    // The grids have been filled by now all the same, so offsets and collisions in them are logged
    // even when this part is left out.
    if (!calendar->GetHasDateTimeSchedule()) {
        report.WriteString("This calendar does not contain a Date/Time schedule.\r\n\r\n");
        return;
    }
    uint32_t const D = calendar->GetDateRange();
    uint32_t const S = calendar->GetTimeSlotCount();
    uint32_t const start = calendar->GetUInt32(QVDBCalendar::kCalStartDate);
    QVDBCalDateArray const& calDates = calendar->GetCalDates();

    report.PutNextWord("");
    report.PutNextWord("BEFORE");
    for (uint32_t s = 0; s < S; ++s)
        report.PutNextWord(Number(s));
    report.PutNextWord("AFTER");
    report.PutNewLine();

    // Bells and tumbles are gathered while the days are written, each held once and sorted by
    // record number. The plain pointers own their records, which is why the catch block frees both
    // lists before it passes the exception on.
    std::vector<QVDBBell*> bells;
    std::vector<QVDBTumble*> tumbles;
    try {
        for (uint32_t k = 0; k < D; ++k) {
            SchedNode const* before = schedule.BeforeDateTimeGrid[k];
            SchedNode const* after = schedule.AfterDateTimeGrid[k];
            SchedNode* const* slots = schedule.DateTimeGrid.data() + size_t(k) * S;

            // Each day takes four lines: section keys with the date, section names, the bell with
            // day and period codes, and rooms. Day k is the start date plus k.
            report.PutNextWord(XDate(start + k).ToString("YYYYMMDD"));
            WriteSchedNodeKeyCell(before);
            for (uint32_t s = 0; s < S; ++s)
                WriteSchedNodeKeyCell(slots[s]);
            WriteSchedNodeKeyCell(after);
            report.PutNewLine();

            report.PutNextWord("");
            WriteSchedNodeNameCell(before);
            for (uint32_t s = 0; s < S; ++s)
                WriteSchedNodeNameCell(slots[s]);
            WriteSchedNodeNameCell(after);
            report.PutNewLine();

            // A day past the calendar's list of dates has no bell, tumble or
            // rotation day.
            uint32_t const none[4] = {kNone, kNone, kNone, kNone};
            uint32_t const* entry = k < calDates.Count() ? calDates.Get(k) : none;
            if (entry[3] == 0) {
                report.PutNextWord("Not in Session");
            } else {
                // Testing for kNone first saves a table read per day, as FindOrAdd does not
                // remember record numbers that led nowhere.
                QVDBBell const* bell = entry[2] != kNone ? FindOrAdd(bells, db->m_BELL, entry[2]) : nullptr;
                QVDBTumble const* tumble = entry[1] != kNone ? FindOrAdd(tumbles, db->m_TUMB, entry[1]) : nullptr;
                XString const dayCode = m_Lookups->CalDateRotDayCode(entry[0]);
                report.PutNextWord(bell ? XString(bell->GetName()) : XString());
                report.PutNextWord(before ? dayCode + "/BEFORE" : XString());
                for (uint32_t s = 0; s < S; ++s) {
                    // Codes are written just for slots in which the person has a section, so this
                    // line matches the two above it.
                    if (!slots[s]) {
                        report.PutNextWord("");
                        continue;
                    }
                    // Slot s takes the period at position s of the day's tumble: day code "A" and
                    // period code "3" give "A/3". Without a tumble, or past the end of its
                    // periods, the word stays "A/".
                    XString word = dayCode + "/";
                    if (tumble && s < tumble->GetPeriods().Count())
                        word += m_Lookups->Code(db->m_PERD, tumble->GetPeriods().Get(s));
                    report.PutNextWord(word);
                }
                report.PutNextWord(after ? dayCode + "/AFTER" : XString());
            }
            report.PutNewLine();

            report.PutNextWord("");
            WriteSchedNodeRoomCell(before);
            for (uint32_t s = 0; s < S; ++s)
                WriteSchedNodeRoomCell(slots[s]);
            WriteSchedNodeRoomCell(after);
            report.PutNewLine();
        }

        // Has to follow the loop over the days, since only then are the lists complete. Bells and
        // tumbles that no session day used are not listed.
        report.WriteString("\r\nBell Schedules\r\n\r\n");
        for (QVDBBell* bell : bells)
            PrintBellPeriodArray(report, bell);
        for (QVDBBell* bell : bells)
            PrintBellPeriods(report, bell);
        report.WriteString("\r\nTumbles\r\n\r\n");
        for (QVDBTumble* tumble : tumbles)
            PrintTumblePeriodArray(report, tumble);
        for (QVDBTumble* tumble : tumbles)
            PrintTumblePeriods(report, tumble);
    } catch (...) {
        DeleteAll(bells);
        DeleteAll(tumbles);
        throw;
    }
    DeleteAll(bells);
    DeleteAll(tumbles);
}

// ---------------------------------------------------------------------------
// Bell and tumble listings

namespace {

void ListingStart(XTextFile& report, char const* name, std::initializer_list<char const*> headers)
{
    report.PutNewLine();
    report.PutNextWord(name);
    report.PutNewLine();
    for (char const* header : headers)
        report.PutNextWord(header);
    report.PutNewLine();
}

// Calls fn with every visible record of the owner in the index's order.
template <class Rec, class Fn>
void ForEachOwned(XDBIndex* index, XDBRecord& probe, uint32_t owner, Fn fn)
{
    // The index must belong to a table that holds Rec records, because the cast below is
    // unchecked. The record is freed when the search moves on, so fn must not keep the reference.
    probe.PutOwnerIdx(owner);
    XDBIndexSearch search(index);
    for (std::unique_ptr<XDBRecord> found(search.FindFirstVisibleCustom(&probe, XDBRecord::CompareOwner)); found;
         found.reset(search.FindNextVisibleCustom(&probe, XDBRecord::CompareOwner)))
        fn(*static_cast<Rec const*>(found.get()));
}

} // namespace

void QVLDBVerifier::PrintBellPeriodArray(XTextFile& report, QVDBBell* bell)
{
    ListingStart(report, bell->GetName(), {"Slot", "Start", "End"});
    // Prints the times stored in the bell itself, numbered from 0 by position; PrintBellPeriods
    // lists the separate records that the bell owns.
    QVDBBellTimeArray const& times = bell->GetBellTimes();
    for (uint32_t n = 0; n < times.Count(); ++n) {
        report.PutNextWord(Number(n));
        report.PutNextWord(TimeText(times.GetA(n)));
        report.PutNextWord(TimeText(times.GetB(n)));
        report.PutNewLine();
    }
    report.PutNewLine();
}

void QVLDBVerifier::PrintBellPeriods(XTextFile& report, QVDBBell* bell)
{
    ListingStart(report, bell->GetName(), {"Key", "Order", "Ordinal", "Start", "End"});
    QVDBBellTime probe(m_SchoolDB);
    // Walks m_BELT through the index it was opened on, so the lines come in that index's order,
    // which need not be the order of the slots above.
    ForEachOwned<QVDBBellTime>(m_SchoolDB->m_BELT->Index(QVDBSchedParamTable::Idx::OADM), probe,
                               bell->GetRecordIdx(), [&](QVDBBellTime const& time) {
                                   report.PutNextWord(time.GetAdminKey());
                                   report.PutNextWord(Number(time.GetOrder()));
                                   report.PutNextWord(Number(time.GetOrdinal()));
                                   report.PutNextWord(TimeText(time.GetUInt32(QVDBBellTime::kStartTime)));
                                   report.PutNextWord(TimeText(time.GetUInt32(QVDBBellTime::kEndTime)));
                                   report.PutNewLine();
                               });
    report.PutNewLine();
}

void QVLDBVerifier::PrintTumblePeriodArray(XTextFile& report, QVDBTumble* tumble)
{
    ListingStart(report, tumble->GetName(), {"Slot", "Period"});
    XDBUInt32Array const& periods = tumble->GetPeriods();
    for (uint32_t n = 0; n < periods.Count(); ++n) {
        report.PutNextWord(Number(n));
        // A slot whose period number names no record keeps its line, with an empty code.
        report.PutNextWord(m_Lookups->Code(m_SchoolDB->m_PERD, periods.Get(n)));
        report.PutNewLine();
    }
    report.PutNewLine();
}

void QVLDBVerifier::PrintTumblePeriods(XTextFile& report, QVDBTumble* tumble)
{
    ListingStart(report, tumble->GetName(), {"Key", "Order", "Ordinal", "Period"});
    QVDBTumblePeriod probe(m_SchoolDB);
    // The tumble's own records from m_TUMP, as opposed to the period array kept in the tumble,
    // which PrintTumblePeriodArray prints.
    ForEachOwned<QVDBTumblePeriod>(m_SchoolDB->m_TUMP->Index(QVDBTumblePeriodTable::Idx::ADMK), probe,
                                   tumble->GetRecordIdx(), [&](QVDBTumblePeriod const& period) {
                                       report.PutNextWord(period.GetAdminKey());
                                       report.PutNextWord(Number(period.GetOrder()));
                                       report.PutNextWord(Number(period.GetOrdinal()));
                                       report.PutNextWord(m_Lookups->Code(m_SchoolDB->m_PERD, period.GetPerIdx()));
                                       report.PutNewLine();
                                   });
    report.PutNewLine();
}
