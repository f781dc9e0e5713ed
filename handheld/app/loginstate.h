#pragma once
// What the application holds for the open school: its lookups, the kinds
// of list the program's list maker builds (one call per kind, null for a
// kind it does not make), and the texts of scanner connections.

#include <cstdint>

class QVDBCalendar;
class ViewerApp;
class XUIDataSource;

// The lookup lists of the open school (ViewerApp::Lookup), in the order the
// application makes them.
enum LookupKind : int32_t {
    kTermsLookup,
    kDaysLookup,
    kPeriodsLookup,
    kBellsLookup,
    kTumblesLookup,
    kTimeFramesLookup,
    kBinsLookup,
    kAttCodesLookup,
    kAttReasonsLookup,
    kAccountsLookup,
    kLookupKindCount
};

enum SchoolListKind : int32_t {
    kAttendanceFilterList,
    kStudentList,
    kStaffList,
    kClassList,
    kIncidentList,
    kOutcomeList,
    kCalendarContext,
    kSchoolListKindCount
};
using SchoolListMaker = XUIDataSource* (*)(ViewerApp& app, int32_t kind);
// Installed by the program before the application object exists.
void SetSchoolListMaker(SchoolListMaker maker);
SchoolListMaker CurrentSchoolListMaker();

// What the application reads of the calendar context that the list maker
// makes (kind kCalendarContext): the calendar of the record shown, null for
// none. ViewerApp::HasUsableCalendar asks it.
class CalendarHolder {
public:
    virtual ~CalendarHolder() = default;
    virtual QVDBCalendar const* CurrentCalendar() const = 0;
};

// "ACG RFID Scanner", "Grabba Scanner", "SerialIO Scanner"; null otherwise.
char const* ScannerName(int32_t index);
// What a scanner's connection shows when connected (or not), by index.
char const* ScannerStateText(int32_t index, bool connected);
// The error text of a connection's status code; null for none.
char const* ScannerErrorText(int32_t index, int32_t code);
