#include "schoollists.h"

#include "attendancefilterlist.h"
#include "calendarcontext.h"
#include "loginstate.h"

namespace {

using ListFactory = XUIDataSource* (*)(ViewerApp& app);

// One row per SchoolListKind, in its order; null where no list is made.
ListFactory const kListFactories[kSchoolListKindCount] = {
    [](ViewerApp&) -> XUIDataSource* { return new AttendanceFilterList(); },  // kAttendanceFilterList
    nullptr,  // kStudentList
    nullptr,  // kStaffList
    nullptr,  // kClassList
    nullptr,  // kIncidentList
    nullptr,  // kOutcomeList
    MakeCalendarContext,  // kCalendarContext
};

}  // namespace

XUIDataSource* MakeSchoolList(ViewerApp& app, int32_t kind)
{
    if (kind < 0 || kind >= kSchoolListKindCount || kListFactories[kind] == nullptr)
        return nullptr;
    return kListFactories[kind](app);
}
