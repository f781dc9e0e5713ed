#pragma once
// CalendarContext: the application-wide list model that holds the calendar
// of the record being shown and restricts the calendar lookups (terms,
// days, periods, time frames, bins) and the attendance filters to it. A
// record chapter selects the shown record's calendar and updates the
// context before it activates a page; the calendar is read again only
// when the selected number changes or after a reset. It has no rows; its
// name is empty, so its load shows no progress text. UI thread only.

#include <cstdint>
#include <memory>

#include "loginstate.h"
#include "xuidatasource.h"

class AttendanceFilterList;
class LookupList;
class ViewerApp;
class QVDBCalendar;
class XDBTable;

class CalendarContext : public XUIDataSource, public CalendarHolder {
public:
    // None of these is owned; the application makes the context after its
    // lookups and deletes it with the school.
    CalendarContext(XDBTable* calendars, LookupList* terms, LookupList* days, LookupList* periods,
                    LookupList* timeFrames, LookupList* bins,
                    AttendanceFilterList* attendanceFilters);
    ~CalendarContext() override;

    // Reads the selected calendar (none for -1 or a number the table does
    // not hold) and filters the lookups to it; without one every filter is
    // cleared.
    void Load(IProgress* progress) override;
    // The next update reads the calendar again.
    void Reset() override;

    // Marks a load when the number differs from the selected one or no
    // calendar is loaded.
    void Select(int32_t calendar);
    int32_t Selected() const { return m_selected; }
    // The calendar read by the last load; null for none.
    QVDBCalendar* Current() const { return m_current.get(); }
    QVDBCalendar const* CurrentCalendar() const override { return m_current.get(); }

private:
    void ReadCalendar();
    void Restrict();

    XDBTable* m_calendars;
    int32_t m_selected = -1;
    std::unique_ptr<QVDBCalendar> m_current;
    LookupList* m_terms;
    LookupList* m_days;
    LookupList* m_periods;
    LookupList* m_timeFrames;
    LookupList* m_bins;
    AttendanceFilterList* m_attendanceFilters;
};

// The list maker's row: the context over the open school's calendars, its
// lookups and attendance filter list.
XUIDataSource* MakeCalendarContext(ViewerApp& app);
