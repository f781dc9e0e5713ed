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

using Lines = std::vector<std::string>;

Lines operator+(Lines a, Lines const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::string F(char const* type, std::string const& name)
{
    return std::string("<field type=\"") + type + "\">" + name + "</field>";
}
Lines Many(char const* type, std::vector<std::string> const& names)
{
    Lines lines;
    for (std::string const& name : names)
        lines.push_back(F(type, name));
    return lines;
}
std::string Flag(std::string const& name) { return "<field type=\"flag\" inverted=\"1\">" + name + "</field>"; }
Lines Array(char const* name, char const* type, Lines const& fields)
{
    return Lines{std::string("<array name=\"") + name + "\" type=\"" + type + "\">"} + fields + Lines{"</array>"};
}
// An index with its key fields; marks "dB" per key: descending, blank-sort-low.
Lines Index(char const* name, std::vector<std::pair<char const*, char const*>> const& keys)
{
    Lines lines{std::string("<index name=\"") + name + "\">"};
    for (auto const& key : keys)
        lines.push_back(std::string("<field descending=\"") + key.second[0] + "\" blank-sort-low=\"" + key.second[1] +
                        "\">" + key.first + "</field>");
    return lines + Lines{"</index>"};
}
Lines Plain(char const* name, std::vector<char const*> const& keys)
{
    std::vector<std::pair<char const*, char const*>> marked;
    for (char const* key : keys)
        marked.push_back({key, "00"});
    return Index(name, marked);
}
// A display index of the class rows: Visible first, blank-low texts.
Lines Display(char const* name, std::vector<char const*> const& texts)
{
    std::vector<std::pair<char const*, char const*>> marked{{"Visible", "10"}};
    for (char const* text : texts)
        marked.push_back({text, "01"});
    marked.push_back({"PrimaryKey", "00"});
    return Index(name, marked);
}

Lines const kSchedParamWords = Many("uint32", {"Ordinal", "Order"});
Lines const kSchedParamStrings = Many("string", {"AdminKey", "Code", "Name"});
Lines const kUnused = Lines{F("uint32", "UnusedStringArraySize")};

struct Kind {
    char const* tag;
    std::function<XDBTable*(XDBDatabase*, char const*)> makeTable;
    std::function<XDBRecord*(XDBDatabase*)> makeBlank;
    uint32_t fixedSize;
    uint32_t slotCount;
    std::map<uint32_t, uint32_t> defaults; // word -> value; every other word 0xFFFFFFFF
    Lines lines;
};

template <class Table, class Record>
Kind Make(char const* tag, uint32_t fixedSize, uint32_t slotCount, std::map<uint32_t, uint32_t> defaults, Lines lines)
{
    return {tag,
            [](XDBDatabase* db, char const* t) -> XDBTable* { return new Table(db, t); },
            [](XDBDatabase* db) -> XDBRecord* { return new Record(db); },
            fixedSize,
            slotCount,
            std::move(defaults),
            std::move(lines)};
}

Lines ScheduleBlocks()
{
    Lines lines;
    for (char const* grid : {"TermDay", "DateTime"})
        for (std::string part : {"Before", "", "After"}) {
            std::string const list = part + grid;
            lines = lines + Array((list + "Meetings").c_str(), "uint32array", {F("uint32", list + "Meeting")}) +
                    Array((list + "Rooms").c_str(), "multiuint32array", Many("uint32", {"SectionIdx", "RoomIdx"}));
        }
    return lines;
}

std::vector<Kind> const& Kinds()
{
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
                Plain("ODAT", {"OwnerIdx", "Date"})),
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
                Plain("SSRP", {"OwnerIdx", "StaffIdx", "RoomIdx", "PeriodIdx"}) +
                Display("SECT", {"SectionName", "StaffLastName", "StaffFirstName", "RoomName", "PeriodCode"}) +
                Display("STAF", {"StaffLastName", "StaffFirstName", "SectionName", "RoomName", "PeriodCode"}) +
                Display("PERD", {"PeriodCode", "SectionName", "StaffLastName", "StaffFirstName", "RoomName"}) +
                Display("ROOM", {"RoomName", "SectionName", "StaffLastName", "StaffFirstName", "PeriodCode"})),
        Make<QVDBMeetingTable, QVDBMeeting>("SECT_MEET", 24, 0, {},
                                            Many("uint32", {"TermIdx", "RotDayIdx", "PeriodIdx", "RoomIdx"}) +
                                                Plain("OTDP", {"OwnerIdx", "TermIdx", "RotDayIdx", "PeriodIdx"})),
        Make<QVDBScheduleTable, QVDBSchedule>("SECT_SCHE", 8, 0, {}, kUnused + ScheduleBlocks()),
        Make<QVDBStudentTermSchedTable, QVDBStudentTermSched>(
            "STUD_TSCH", 16, 0, {},
            Many("uint32", {"TermIdx", "RotDayIdx"}) + kUnused +
                Array("SectionTimeslots", "dualuint32array", Many("uint32", {"SectionIdx", "TimeslotIdx"})) +
                Plain("STDT", {"OwnerIdx", "TermIdx", "RotDayIdx"})),
        Make<QVDBStudentDailySchedTable, QVDBStudentDailySched>(
            "STUD_DSCH", 8, 0, {},
            kUnused + Array("SectionTimeslots", "multidualuint32array", Many("uint32", {"SectionIdx", "TimeslotIdx"}))),
    };
    return kinds;
}

size_t const kHeaderLines = 8; // the seven record flags and OwnerIdx

TEST(QVDBSchedLayouts, SizesBlankWordsAndSchemaFiles)
{
    for (Kind const& kind : Kinds()) {
        SCOPED_TRACE(kind.tag);
        QVDBScratchFolder folder;
        QVDBTestDatabase database(folder.Spec());

        std::unique_ptr<XDBRecord> blank(kind.makeBlank(&database));
        ASSERT_EQ(kind.fixedSize, blank->GetFixedSize());
        auto const* variable = dynamic_cast<XDBVariableRec const*>(blank.get());
        EXPECT_EQ(kind.slotCount, variable ? variable->GetStrings().GetSlotCount() : 0u);
        EXPECT_TRUE(blank->IsModified());
        EXPECT_EQ(0xFFFFFFFFu, blank->GetFlags());
        for (uint32_t w = 1; w < kind.fixedSize / 4; ++w) {
            auto const d = kind.defaults.find(w);
            EXPECT_EQ(d == kind.defaults.end() ? 0xFFFFFFFFu : d->second, blank->GetUInt32(w)) << "word " << w;
        }

        XDBTable* table = database.Own(kind.makeTable(&database, kind.tag));
        table->OpenReadWrite();
        table->Close();
        Lines lines = QVDBSchemaLines(folder.Path() + "/" + kind.tag + ".XML", kind.tag);
        ASSERT_GE(lines.size(), kHeaderLines);
        EXPECT_EQ("<field type=\"uint32\">OwnerIdx</field>", lines[kHeaderLines - 1]);
        Lines const own(lines.begin() + kHeaderLines, lines.end());
        EXPECT_EQ(kind.lines, own);
    }
}

} // namespace
