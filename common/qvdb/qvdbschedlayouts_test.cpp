// The calendar, schedule list, section, class, meeting and schedule record
// kinds against their stored layout: fixed size, string slots, the words of
// a blank record and the lines their table's schema file holds after the
// common header (fields, arrays, then the indexes the table registers
// itself).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbclass.h"
#include "qvdbcourse.h"
#include "qvdblayouttestsupport.h"
#include "qvdbmeeting.h"
#include "qvdbperiod.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbschedule.h"
#include "qvdbsection.h"
#include "qvdbstudentsched.h"
#include "qvdbterm.h"
#include "qvdbtestsupport.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"

namespace {

using namespace QVDBLayout;

// A display index of the class rows: Visible first, blank-low texts.
Lines Display(char const* name, std::vector<char const*> const& texts)
{
    // The two digits of a mark are the descending flag and the blank-low flag, in that order. "10"
    // therefore makes Visible descending, which brings visible rows to the front, and "01" makes a
    // text ascending with the blank-low flag set.
    std::vector<std::pair<char const*, char const*>> marked{{"Visible", "10"}};
    for (char const* text : texts)
        marked.push_back({text, "01"});
    // The primary key comes last to separate rows whose texts are all equal. The five texts of the
    // SECT index thus give seven keys in all.
    marked.push_back({"PrimaryKey", "00"});
    return Index(name, marked);
}

// The fixed words that the schedule-parameter kinds begin with. ROTD adds no field of its own, so
// its size is 8 + 2 * 4 = 16 bytes.
Lines const kSchedParamWords = Many("uint32", {"Ordinal", "Order"});
// Kept apart from the words because a kind's own fixed fields stand between the two in the schema:
// TERM lists its dates and ParentTermIdx after Order and before AdminKey.
Lines const kSchedParamStrings = Many("string", {"AdminKey", "Code", "Name"});
// Expected in SECT_SCHE, STUD_TSCH and STUD_DSCH, which have arrays but no string slots. The line
// adds nothing to the fixed size: SECT_SCHE lists it and is still 8 bytes, the same as ROOM, which
// has no fixed fields.
Lines const kUnused = Lines{F("uint32", "UnusedStringArraySize")};

// Generates the array lines of SECT_SCHE: two grids times three parts times two arrays make twelve
// arrays.
Lines ScheduleBlocks()
{
    Lines lines;
    // The grid is the outer loop, so the six TermDay arrays come before the six DateTime ones.
    // Swapping the loops would yield the same arrays in another order.
    for (char const* grid : {"TermDay", "DateTime"})
        for (std::string part : {"Before", "", "After"}) {
            // The middle part is empty and leaves the bare grid name, so the lists run
            // BeforeTermDay, TermDay, AfterTermDay. The part is a std::string because two
            // character pointers cannot be joined with +.
            std::string const list = part + grid;
            // The meetings array takes its element name from the list, so BeforeTermDayMeetings
            // holds BeforeTermDayMeeting. The rooms array has the same SectionIdx and RoomIdx pair
            // in all six lists. The temporary names behind c_str() live until the end of this
            // statement.
            lines = lines + Array((list + "Meetings").c_str(), "uint32array", {F("uint32", list + "Meeting")}) +
                    Array((list + "Rooms").c_str(), "multiuint32array", Many("uint32", {"SectionIdx", "RoomIdx"}));
        }
    return lines;
}

// Built on the first call, which comes from the test body, so the Lines constants above are
// already initialized when the entries copy them.
std::vector<Kind> const& Kinds()
{
    // Sizes are 8 bytes plus 4 for each fixed word, and the flags of a record share one word. PERD
    // has Ordinal, Order, one flag word and two times, so 8 + 5 * 4 = 28; the five flags of CALE
    // also count once, giving 8 + 11 * 4 = 52. Strings and arrays add nothing, so BELL stays at 8
    // despite its BellTimes. TERM, ROTD, PERD, BINS and TIMF expect word 1 of a blank record to be
    // 0, while BELT and TUMP list no blank words although they start with the same fields.
    static std::vector<Kind> const kinds = {
        Make<QVDBCalendarTable, QVDBCalendar>(
            "CALE", 52, 3, {{9, 0}},
            Lines{F("date", "CalStartDate"), F("date", "CalEndDate")} +
                Many("uint32", {"RootTermIdx", "LCDTermCount", "BinGradeDefCount"}) +
                Lines{Flag("HasDateTimeAtt"), Flag("HasTimeFrameAtt"), Flag("HasDateTimeSchedule"),
                      Flag("PeriodsMatchTimeSlots"), Flag("DatesDefinedExplicitly")} +
                Many("uint32", {"ImportedTimeSlotCount", "TimeSlotCount", "PeriodRotation"}) +
                Many("date", {"ImportedStartDate", "ImportedEndDate"}) +
                Many("string", {"AdminKey", "Name", "WeeklyDayRotation"}) +
                Array("CalDates", "quaduint32array",
                      Many("uint32", {"CalDateIdx", "TumbleIdx", "BellIdx"}) +
                          Lines{"<field type=\"fixedint\" decimals=\"2\">AttValue</field>"}) +
                Array("Terms", "quaduint32array",
                      Lines{F("uint32", "TermIdx"), F("date", "StartDate"), F("date", "EndDate")}) +
                Array("LeafTerms", "uint32array", {F("uint32", "TermIdx")}) +
                Array("Bins", "uint32array", {F("uint32", "BinIdx")}) +
                Array("RotDays", "uint32array", {F("uint32", "RotDayIdx")}) +
                Array("Periods", "uint32array", {F("uint32", "PeriodIdx")}) +
                Array("TimeFrames", "uint32array", {F("uint32", "TimeFrameIdx")})),
        Make<QVDBCalDateTable, QVDBCalDate>(
            "CDAT", 28, 1, {},
            Lines{F("date", "Date"), "<field type=\"fixedint\" decimals=\"2\">DailyAttValue</field>"} +
                Many("uint32", {"RotDayIdx", "BellIdx", "TumbleIdx"}) + Lines{F("string", "Desc")} +
                PlainIndex("ODAT", {"OwnerIdx", "Date"})),
        Make<QVDBTermTable, QVDBTerm>("TERM", 28, 3, {{1, 0}},
                                      kSchedParamWords + Many("date", {"StartDate", "EndDate"}) +
                                          Lines{F("uint32", "ParentTermIdx")} + kSchedParamStrings),
        Make<QVDBRotDayTable, QVDBRotDay>("ROTD", 16, 3, {{1, 0}}, kSchedParamWords + kSchedParamStrings),
        Make<QVDBPeriodTable, QVDBPeriod>("PERD", 28, 3, {{1, 0}},
                                          kSchedParamWords + Lines{Flag("HasAtt"), Flag("IsAfterPeriod")} +
                                              Many("time", {"StartTime", "EndTime"}) + kSchedParamStrings),
        Make<QVDBBinTable, QVDBBin>("BINS", 24, 3, {{1, 0}},
                                    kSchedParamWords + Many("date", {"StartDate", "EndDate"}) + kSchedParamStrings +
                                        Array("GradeDefs", "uint32array", {F("uint32", "GradeDefIdx")})),
        Make<QVDBTimeFrameTable, QVDBTimeFrame>("TIMF", 24, 3, {{1, 0}},
                                                kSchedParamWords + Many("time", {"StartTime", "EndTime"}) +
                                                    kSchedParamStrings),
        Make<QVDBBellTimeTable, QVDBBellTime>("BELT", 24, 3, {},
                                              kSchedParamWords + Many("time", {"StartTime", "EndTime"}) +
                                                  kSchedParamStrings),
        Make<QVDBTumblePeriodTable, QVDBTumblePeriod>("TUMP", 28, 3, {},
                                                      kSchedParamWords + Lines{F("uint32", "PerIdx")} +
                                                          Many("time", {"StartTime", "EndTime"}) +
                                                          kSchedParamStrings),
        Make<QVDBBellTable, QVDBBell>("BELL", 8, 2, {},
                                      Many("string", {"AdminKey", "Name"}) +
                                          Array("BellTimes", "dualuint32array", Many("time", {"StartTime", "EndTime"}))),
        Make<QVDBTumbleTable, QVDBTumble>("TUMB", 8, 2, {}, Many("string", {"AdminKey", "Name"})),
        Make<QVDBCourseTable, QVDBCourse>("CORS", 8, 3, {}, Many("string", {"AdminKey", "Name", "Subject"})),
        Make<QVDBRoomTable, QVDBRoom>("ROOM", 8, 3, {}, Many("string", {"AdminKey", "Name", "Desc"})),
        Make<QVDBSectionTable, QVDBSection>(
            "SECT", 36, 5, {{4, 0}},
            Many("uint32", {"CourseIdx", "RoomIdx", "CalendarIdx"}) + Many("date", {"StartDate", "EndDate"}) +
                Many("uint32", {"SecType", "NoteSeverity"}) +
                Many("string", {"AdminKey", "IDNumber", "Name", "Credits", "Rotation"}) +
                Array("Bins", "uint32array", {F("uint32", "BinIdx")})),
        Make<QVDBClassTable, QVDBClass>(
            "CLAS", 24, 6, {},
            Many("uint32", {"StaffIdx", "PeriodIdx", "RoomIdx", "SecType"}) +
                Many("string",
                     {"PeriodCode", "SectionName", "StaffLastName", "StaffFirstName", "RoomName", "RoomDesc"}) +
                PlainIndex("SSRP", {"OwnerIdx", "StaffIdx", "RoomIdx", "PeriodIdx"}) +
                Display("SECT", {"SectionName", "StaffLastName", "StaffFirstName", "RoomName", "PeriodCode"}) +
                Display("STAF", {"StaffLastName", "StaffFirstName", "SectionName", "RoomName", "PeriodCode"}) +
                Display("PERD", {"PeriodCode", "SectionName", "StaffLastName", "StaffFirstName", "RoomName"}) +
                Display("ROOM", {"RoomName", "SectionName", "StaffLastName", "StaffFirstName", "PeriodCode"})),
        Make<QVDBMeetingTable, QVDBMeeting>("SECT_MEET", 24, 0, {},
                                            Many("uint32", {"TermIdx", "RotDayIdx", "PeriodIdx", "RoomIdx"}) +
                                                PlainIndex("OTDP", {"OwnerIdx", "TermIdx", "RotDayIdx", "PeriodIdx"})),
        Make<QVDBScheduleTable, QVDBSchedule>("SECT_SCHE", 8, 0, {}, kUnused + ScheduleBlocks()),
        Make<QVDBStudentTermSchedTable, QVDBStudentTermSched>(
            "STUD_TSCH", 16, 0, {},
            Many("uint32", {"TermIdx", "RotDayIdx"}) + kUnused +
                Array("SectionTimeslots", "dualuint32array", Many("uint32", {"SectionIdx", "TimeslotIdx"})) +
                PlainIndex("STDT", {"OwnerIdx", "TermIdx", "RotDayIdx"})),
        Make<QVDBStudentDailySchedTable, QVDBStudentDailySched>(
            "STUD_DSCH", 8, 0, {},
            kUnused + Array("SectionTimeslots", "multidualuint32array", Many("uint32", {"SectionIdx", "TimeslotIdx"}))),
    };
    // Returning a reference avoids copying the list, and the static keeps it alive for the caller.
    return kinds;
}

TEST(QVDBSchedLayouts, SizesBlankWordsAndSchemaFiles)
{
    // Kinds are checked in one test, so the tag in an entry is what tells them apart.
    ExpectLayouts(Kinds());
}

} // namespace
