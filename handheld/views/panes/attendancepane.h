#pragma once
// AttendancePane: one student's attendance marks for the current calendar,
// in three views chosen by the field of the first column: by date (a row per
// calendar day, a column per time slot and per time frame, each cell the
// mark's code), by code (a row per attendance code, each cell the number of
// marks with it in that column) and by class (a row per class of the
// student, a column per code, each cell the number of marked slots of that
// class). A filter (AttendanceFilterList's indexes) limits the rows.
//
// 1. A load binds and loads the chapter's schedule pane for the same
//    student and counts everything once: the day rows with their marks,
//    the code rows' counters and the classes' counters (from the schedule
//    pane's date-time grid). A change of view, filter or sort only rebuilds
//    the shown rows, and the columns when the view changes.
// 2. Marks, day rows, code rows and class counters belong to the pane
//    until the next load or Reset; a mark filling several slots is held
//    once.
// UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "xstring.h"
#include "xuicolors.h"
#include "xuidatasource.h"

class QVDBAttCode;
class QVDBCalDate;
class QVDBCalendar;
class QVDBSection;
class QVDBStudent;
class QVDBStudentAtt;
class RosterEntry;
class SchedulePane;
struct PaneSources;

class AttendancePane : public XUIDataSource {
public:
    // Views.
    enum : int32_t { kByDate, kByClass, kByCode };

    // The chapter's schedule pane, whose sources, roster cache and
    // date-time grid the pane reads; not owned.
    explicit AttendancePane(SchedulePane* schedule);
    ~AttendancePane() override;

    void Load(IProgress* progress) override;
    void Sort(IProgress* progress) override;
    void Reset() override;
    int32_t RowCount() override { return int32_t(m_shown.size()); }
    void CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer) override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // The student (not owned); a new one marks a load.
    void Bind(QVDBStudent const* student);
    // A filter index of AttendanceFilterList; a change marks a sort.
    void SetFilter(int32_t filter);
    int32_t Filter() const { return m_filter; }
    // "Class", "Code" or "Date"; a change marks a sort.
    void SelectView(char const* field);
    XString ViewName() const;
    int32_t View() const;

    // The class view's section of the row; null otherwise.
    QVDBSection* ClassAt(int32_t row) const;
    // The popup text of a cell.
    XString& DetailText(int32_t row, int32_t column, XString& out);
    // The number of attendance columns of the date and code views.
    uint32_t SlotCount() const { return m_slots; }

    // The title of the n-th (from 1) time slot when the slots are not the
    // periods: "1st", "2nd", "3rd", "4th" ... "10th", "11st", "12nd", "13rd".
    static XString OrdinalTitle(uint32_t n);

private:
    struct DayRow {
        std::unique_ptr<QVDBCalDate> day;
        std::vector<QVDBStudentAtt const*> marks;  // per slot; held in m_marks
        XString text;                              // "MM/DD"
    };
    struct CodeRow {
        QVDBAttCode const* code;  // held in m_ownedCodes
        std::vector<uint32_t> counts;  // per slot
    };
    struct ClassRow {
        RosterEntry* entry;
        std::vector<uint32_t> counts;  // per code, in record order
    };

    PaneSources const& Sources() const;
    void FreeRows();
    void CountMarks(IProgress* progress);
    ClassRow* FindClass(RosterEntry const* entry);
    // The code at a record index, or null.
    QVDBAttCode const* CodeAt(uint32_t index) const;
    int32_t CodePosition(uint32_t index) const;
    void BuildColumns(int32_t view);
    bool Passes(QVDBAttCode const* code, QVDBStudentAtt const* mark) const;
    QVDBAttCode const* ClassColumnCode(int32_t column) const;

    SchedulePane* m_schedule;
    QVDBStudent const* m_student = nullptr;
    std::unique_ptr<QVDBCalendar> m_calendar;  // the pane's own copy
    int32_t m_builtView = -1;
    int32_t m_shownView = kByDate;  // the view m_shown was built for
    int32_t m_filter = 0;
    bool m_filterChanged = false;
    bool m_classCounts = false;
    XUIColors m_grey{};
    uint32_t m_timeSlots = 0;  // d
    uint32_t m_timeFrames = 0;  // t
    uint32_t m_slots = 0;  // d + t
    std::vector<std::unique_ptr<QVDBStudentAtt>> m_marks;
    std::vector<DayRow> m_days;
    std::vector<int32_t> m_dayAt;  // day row of each calendar day offset, -1 for none
    std::vector<std::unique_ptr<QVDBAttCode>> m_ownedCodes;
    std::vector<QVDBAttCode const*> m_codes;  // record order
    std::vector<int32_t> m_codeAt;  // position in m_codes by record index
    std::vector<QVDBAttCode const*> m_sortedCodes;  // the lookup's order
    std::vector<CodeRow> m_codeRows;
    std::vector<ClassRow> m_classes;  // record-number order
    std::vector<int32_t> m_shown;
    std::vector<XString> m_cellTexts;
};
