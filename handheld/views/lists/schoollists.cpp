#include "schoollists.h"

#include <memory>

#include "attendancefilterlist.h"
#include "calendarcontext.h"
#include "classlist.h"
#include "incidentlist.h"
#include "loginstate.h"
#include "outcomelist.h"
#include "qvdbschool.h"
#include "stafflist.h"
#include "studentlist.h"
#include "viewerapp.h"

namespace {

using ListFactory = XUIDataSource* (*)(ViewerApp& app);

// A master list over the open school, with the school record's imported
// fields word that Flags reads; none without a school.
template <class List, uint32_t (QVDBSchool::*Flags)() const>
XUIDataSource* MakeMasterList(ViewerApp& app)
{
    std::unique_ptr<QVDBSchool> school(app.GetCurrentSchool());
    if (!school || app.SchoolDB() == nullptr)
        return nullptr;
    return new List(MasterListContextOf(app), (school.get()->*Flags)());
}

XUIDataSource* MakeClassList(ViewerApp& app)
{
    return app.SchoolDB() != nullptr ? new ClassList(MasterListContextOf(app)) : nullptr;
}

// One row per SchoolListKind, in its order; null where no list is made.
ListFactory const kListFactories[kSchoolListKindCount] = {
    [](ViewerApp&) -> XUIDataSource* { return new AttendanceFilterList(); },  // kAttendanceFilterList
    MakeMasterList<StudentList, &QVDBSchool::GetImportedStudFields>,    // kStudentList
    MakeMasterList<StaffList, &QVDBSchool::GetImportedStaffFields>,     // kStaffList
    MakeClassList,                                                      // kClassList
    MakeMasterList<IncidentList, &QVDBSchool::GetImportedCndInFields>,  // kIncidentList
    MakeMasterList<OutcomeList, &QVDBSchool::GetImportedCndOutFields>,  // kOutcomeList
    MakeCalendarContext,                                                // kCalendarContext
};

}  // namespace

XUIDataSource* MakeSchoolList(ViewerApp& app, int32_t kind)
{
    if (kind < 0 || kind >= kSchoolListKindCount || kListFactories[kind] == nullptr)
        return nullptr;
    return kListFactories[kind](app);
}
