#pragma once
// SchedulePane: the classes a student or staff member attends, or the
// meetings of one class, for a term and rotation day or for one calendar
// date, as rows of period, course, teacher and room. The list model of the
// schedule page of the Students, Staff and Classes chapters.
//
// 1. A load places the bound record's sections once into six slot grids
//    sized from the current calendar (before, during and after the
//    term-day periods; before, during and after the date's time slots);
//    a change of mode, term, day, date or sort only walks the grid cells
//    of the selection again. Slots that card data names outside a grid
//    are skipped.
// 2. The section entries come from the chapter's roster cache, which the
//    chapter owns and the attendance pane shares; the pane reads its
//    date-time grid to count attendance per class.
// 3. Rows, slot lists, period, bell, tumble and room records belong to
//    the pane until the next load or Reset.
// UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "loginstate.h"
#include "xdbtable.h"
#include "xstring.h"
#include "xuidatasource.h"

class LookupList;
class QVDBBell;
class XDBIndex;
class QVDBCalendar;
class QVDBPeriod;
class QVDBRoom;
class QVDBSchoolDatabase;
class QVDBStaff;
class QVDBSection;
class QVDBTumble;
class RosterCache;
class RosterEntry;
class ViewerApp;
class XDBVariableRec;

// What the schedule and attendance panes read beside their record: the
// school, the application's lookups, the calendar context and whether the
// application has a usable calendar. Nothing is owned.
struct PaneSources {
    // The lookups the panes read, in the application's lookup order.
    enum : int32_t {
        kTerms = kTermsLookup,
        kDays = kDaysLookup,
        kPeriods = kPeriodsLookup,
        kBells = kBellsLookup,
        kTumbles = kTumblesLookup,
        kTimeFrames = kTimeFramesLookup,
        kBins = kBinsLookup,
        kAttCodes = kAttCodesLookup,
        kAttReasons = kAttReasonsLookup,
        kLookupCount = kAccountsLookup  // the panes read none past these
    };

    QVDBSchoolDatabase* school = nullptr;
    LookupList* lookups[kLookupCount] = {};
    // Updated before each load; may be null.
    XUIDataSource* calendarContext = nullptr;
    // The calendar context's current calendar; null for none.
    std::function<QVDBCalendar const*()> calendar;
    std::function<bool()> usableCalendar;

    LookupList* Lookup(int32_t n) const { return lookups[n]; }

    // The open school of the application, its lookups and calendar context.
    static PaneSources OfApp(ViewerApp& app);
};

// Opens a table for reading for the life of the object (a null table is
// left alone).
class PaneTableOpen {
public:
    explicit PaneTableOpen(XDBTable* table, XDBIndex* index = nullptr) : m_table(table)
    {
        if (m_table != nullptr)
            m_table->SafeOpenRead(m_open, index != nullptr ? index : m_table->GetReadIndex());
    }
    ~PaneTableOpen()
    {
        if (m_table != nullptr)
            m_table->SafeClose(m_open);
    }
    PaneTableOpen(PaneTableOpen const&) = delete;
    PaneTableOpen& operator=(PaneTableOpen const&) = delete;

private:
    XDBTable* m_table;
    XDBTableSafeOpenInfo m_open{};
};

// The records of one table by record number, each read on first use and
// kept until Clear; a number the table does not hold gives null.
template <class Rec>
class PaneRecordCache {
public:
    Rec const* Get(XDBTable* table, uint32_t index)
    {
        if (table == nullptr || index == 0xFFFFFFFF)
            return nullptr;
        if (!m_sized) {
            PaneTableOpen open(table);
            m_records.resize(table->Count());
            m_read.assign(m_records.size(), false);
            m_sized = true;
        }
        if (index >= m_records.size())
            return nullptr;
        if (!m_read[index]) {
            m_read[index] = true;
            PaneTableOpen open(table);
            std::unique_ptr<XDBRecord> record(table->Get(index));
            if (auto* typed = dynamic_cast<Rec*>(record.get())) {
                record.release();
                m_records[index].reset(typed);
            }
        }
        return m_records[index].get();
    }
    void Clear()
    {
        m_records.clear();
        m_read.clear();
        m_sized = false;
    }

private:
    std::vector<std::unique_ptr<Rec>> m_records;
    std::vector<bool> m_read;
    bool m_sized = false;
};

// A copy of the calendar read again from the school's calendars, so that
// a pane keeps it while the calendar context moves on; null for none.
std::unique_ptr<QVDBCalendar> PaneCalendarCopy(QVDBSchoolDatabase* school, QVDBCalendar const* calendar);

// One row of the schedule.
struct ScheduleRow {
    QVDBPeriod const* period;  // null for none
    RosterEntry* entry;
    QVDBRoom const* room;  // null for none
    uint32_t start;        // XTime word, 0xFFFFFFFF for none
    uint32_t end;
};

class SchedulePane : public XUIDataSource {
public:
    // Column kinds.
    enum : int32_t { kPerColumn, kCourseColumn, kTeacherColumn, kRoomColumn };
    // Modes.
    enum : int32_t { kByTermDay, kByDate };
    // The six slot grids.
    enum : int32_t { kBeforeTermDay, kTermDay, kAfterTermDay, kBeforeDate, kDateTime, kAfterDate, kGridCount };

    // chapter: "Students", "Staff" or "Classes" (chooses the columns and the
    // bound record's kind); noun: the chapter's noun in messages. The
    // roster cache belongs to the chapter.
    SchedulePane(char const* chapter, char const* noun, PaneSources const& sources, RosterCache* roster);
    ~SchedulePane() override;

    void Load(IProgress* progress) override;
    void Sort(IProgress* progress) override;
    void Reset() override;
    int32_t RowCount() override { return int32_t(m_rows.size()); }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // A student, staff member or class (a class record, or its section);
    // not owned. A new record marks a load.
    void Bind(XDBVariableRec const* record);
    XDBVariableRec const* Bound() const { return m_record; }
    // Each change marks a sort.
    void SetMode(int32_t mode);
    void SetDate(uint32_t date);
    void SetTerm(int32_t term);
    void SetDay(int32_t day);
    int32_t Mode() const { return m_mode; }
    uint32_t Date() const { return m_date; }
    int32_t Term() const { return m_term; }
    int32_t Day() const { return m_day; }

    // The popup text of a cell by column kind.
    XString& DetailText(int32_t row, int32_t kind, XString& out);
    // The section of the row's entry, and its first teacher; null for none.
    QVDBSection* ClassAt(int32_t row) const;
    QVDBStaff* TeacherAt(int32_t row) const;
    ScheduleRow const* RowAt(int32_t row) const;

    // What the attendance pane reads after a load.
    RosterCache* Roster() const { return m_roster; }
    // The calendar of the last load, the pane's own copy; null for none.
    QVDBCalendar const* Calendar() const { return m_calendar.get(); }
    PaneSources const& Sources() const { return m_sources; }
    // The section entries meeting in time slot slot of the calendar day at
    // offset day, newest first; f(entry) for each.
    template <class F>
    void ForEachDateTimeMeeting(uint32_t day, uint32_t slot, F f) const
    {
        if (slot >= m_slotCount || day >= m_dayCount)
            return;
        uint64_t const cell = uint64_t(day) * m_slotCount + slot;
        std::vector<int32_t> const& heads = m_grids[kDateTime];
        if (cell >= heads.size())
            return;
        for (int32_t at = heads[size_t(cell)]; at >= 0; at = m_meetings[size_t(at)].next)
            f(m_meetings[size_t(at)].entry);
    }
    bool HasTermDayMeetings() const { return m_hasTermDay; }
    bool HasDateMeetings() const { return m_hasDate; }

private:
    struct Meeting {
        RosterEntry* entry;
        QVDBRoom const* room;
        int32_t next;
    };
    class Placer;

    bool IsChapter(char const* name) const;
    void SizeGrids();
    void PlaceSection(Placer& placer, uint32_t section);
    QVDBRoom const* RoomAt(uint32_t index);
    QVDBPeriod const* PeriodAt(uint32_t index);
    // Adds the meetings of cells as one group of rows.
    void AddGroup(int32_t grid, std::vector<uint64_t> const& cells, QVDBPeriod const* period, uint32_t start,
                  uint32_t end);
    bool BuildDateRows();
    void BuildTermDayRows();
    void SortRows();
    XString SelectionText() const;
    void FreeLoad();

    XString m_chapter;
    XString m_noun;
    PaneSources m_sources;
    RosterCache* m_roster;
    XDBVariableRec const* m_record = nullptr;
    int32_t m_mode = kByTermDay;
    uint32_t m_date = 0xFFFFFFFF;
    int32_t m_term = 0;
    int32_t m_day = 0;

    std::unique_ptr<QVDBCalendar> m_calendar;
    uint32_t m_termCount = 0;  // T
    uint32_t m_rotDayCount = 1;  // D
    uint32_t m_periodCount = 0;  // P
    uint32_t m_dayCount = 0;  // N
    uint32_t m_slotCount = 0;  // S
    bool m_usable = false;
    bool m_hasTermDay = false;
    bool m_hasDate = false;
    std::vector<int32_t> m_grids[kGridCount];  // first meeting of each slot, -1 for none
    std::vector<Meeting> m_meetings;
    PaneRecordCache<QVDBRoom> m_rooms;
    PaneRecordCache<QVDBPeriod> m_periods;
    std::vector<ScheduleRow> m_rows;
    std::vector<XString> m_cellTexts;
};
