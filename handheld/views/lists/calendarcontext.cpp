/*
 * Holds one calendar record and narrows five lookups and the attendance filter list to it. Select
 * only notes the number and flags a load; Load then reads the record through ReadCalendar and
 * passes its lists to the lookups through Restrict. m_current owns the record while the filter
 * list keeps a bare pointer to it, so Restrict has to follow each read to re-point that list.
 */
#include "calendarcontext.h"

#include <vector>

#include "attendancefilterlist.h"
#include "lookuplist.h"
#include "ownedrecordpane.h"
#include "qvdbschooldatabase.h"
#include "qvdbcalendar.h"
#include "viewerapp.h"
#include "xdbtable.h"

namespace {

// The application's lookups, by their place in its table.

std::vector<uint32_t> Values(XDBUInt32Array const& list)
{
    std::vector<uint32_t> values(list.Count());
    for (uint32_t i = 0; i < list.Count(); ++i)
        values[i] = list.Get(i);
    return values;
}

// The calendar's term entries as rows of four numbers, the term first.
std::vector<uint32_t> Rows(XDBQuadUInt32Array const& list)
{
    // The rows are laid flat: entry i starts at value 4 * i, so three entries give twelve values.
    std::vector<uint32_t> values;
    values.reserve(size_t(list.Count()) * 4);
    for (uint32_t i = 0; i < list.Count(); ++i) {
        uint32_t const* row = list.Get(i);
        values.insert(values.end(), row, row + 4);
    }
    return values;
}

// The calendar alone decides between clearing and filtering, and list may be null only when the
// calendar is. An empty list still goes to SetIndexFilter; it does not count as having no
// calendar.
void Filter(LookupList* lookup, QVDBCalendar const* calendar, XDBUInt32Array const* list)
{
    if (lookup == nullptr)
        return;
    if (calendar == nullptr)
        lookup->ClearFilter();
    else
        lookup->SetIndexFilter(Values(*list));
}

}  // namespace

CalendarContext::CalendarContext(XDBTable* calendars, LookupList* terms, LookupList* days, LookupList* periods,
                                 LookupList* timeFrames, LookupList* bins,
                                 AttendanceFilterList* attendanceFilters)
    : XUIDataSource(""),
      m_calendars(calendars),
      m_terms(terms),
      m_days(days),
      m_periods(periods),
      m_timeFrames(timeFrames),
      m_bins(bins),
      m_attendanceFilters(attendanceFilters)
{
}

// Defined here because the unique_ptr needs the complete QVDBCalendar to delete it, and the header
// only declares that class.
CalendarContext::~CalendarContext() = default;

void CalendarContext::Select(int32_t calendar)
{
    // A repeated number costs nothing while its record is held. Without one, after a reset or a
    // read that found nothing, even the same number flags a load.
    if (calendar != m_selected || !m_current) {
        m_selected = calendar;
        m_needsLoad = true;
    }
}

void CalendarContext::Load(IProgress* progress)
{
    // Without a pending load, a direct call must leave the record and the lookups' filters
    // untouched.
    if (!NeedsLoad())
        return;
    XUIDataSource::Load(progress);
    ReadCalendar();
    Restrict();
}

void CalendarContext::Reset()
{
    XUIDataSource::Reset();
    // The filter list points at the record: it lets go first.
    if (m_attendanceFilters != nullptr)
        m_attendanceFilters->SetCalendar(nullptr);
    m_current.reset();
}

void CalendarContext::ReadCalendar()
{
    if (m_selected < 0 || m_calendars == nullptr)
        return;
    PaneTableReader read(m_calendars, m_calendars->GetReadIndex());
    m_current.reset(dynamic_cast<QVDBCalendar*>(m_calendars->Get(uint32_t(m_selected))));
}

// Runs whether or not a record was read: with none, the filters of the previous calendar have to
// be cleared, or the lookups would stay narrowed to it.
void CalendarContext::Restrict()
{
    QVDBCalendar const* calendar = m_current.get();
    if (m_terms != nullptr) {
        if (calendar == nullptr)
            m_terms->ClearFilter();
        else
            m_terms->SetRangeFilter(Rows(calendar->GetTerms()), 0);
    }
    Filter(m_days, calendar, calendar != nullptr ? &calendar->GetRotDays() : nullptr);
    Filter(m_periods, calendar, calendar != nullptr ? &calendar->GetPeriods() : nullptr);
    Filter(m_timeFrames, calendar, calendar != nullptr ? &calendar->GetTimeFrames() : nullptr);
    Filter(m_bins, calendar, calendar != nullptr ? &calendar->GetBins() : nullptr);
    // SetCalendar also resets the filter list, so its rows are loaded again after each calendar
    // read.
    if (m_attendanceFilters != nullptr)
        m_attendanceFilters->SetCalendar(calendar);
}

XUIDataSource* MakeCalendarContext(ViewerApp& app)
{
    auto lookup = [&app](int32_t n) { return dynamic_cast<LookupList*>(app.Lookup(n)); };
    QVDBSchoolDatabase* school = app.SchoolDB();
    // A closed school gives a null table, and a list that is absent or of another type casts to
    // null; the context tests each of these pointers before using it.
    return new CalendarContext(school != nullptr ? school->m_CALE : nullptr, lookup(kTermsLookup), lookup(kDaysLookup),
                               lookup(kPeriodsLookup), lookup(kTimeFramesLookup), lookup(kBinsLookup),
                               dynamic_cast<AttendanceFilterList*>(app.SchoolData(kAttendanceFilterList)));
}
