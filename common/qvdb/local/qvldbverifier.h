// QVLDBVerifier: checks one school's desktop database on request and writes
// what it finds into tab-delimited text reports in the folder "Verify" of the
// school's import folder. Six checks, run in this order: C calendars, S
// student and staff schedules, G grades, A attendance, N conduct, E explicit
// definition of the schedule parameters.
//
// A report is named by its record's key + ".txt"; when it is closed it gets
// the prefix "~E", "~W" or "~I" from the worst message written into it (an
// error, a warning, only infos); a report without messages keeps its plain
// name. Reports of earlier runs that are not rewritten stay. Report names
// come from SIS keys: StartFile turns every character that could leave the
// check's folder into '_' before a path is made from it.
//
// The verifier only reads the database; each check opens the tables it reads
// and closes them before it ends. Nothing is caught: a file or database
// error, or a cancel request from the progress object, leaves VerifyAll at
// once; the report in hand then keeps its plain name, and the destructor
// closes it.
//
// Source files: the run and the report files here and in qvldbverifier.cpp;
// one source per check: ...calendars.cpp, ...schedules.cpp (with the person
// schedule grids that the attendance check shares), ...grades.cpp,
// ...attendance.cpp, ...conduct.cpp, ...explicitdef.cpp; the name and code
// lookups that the schedule and attendance checks share in
// qvldbverifierlookups.*.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "xfilespec.h"
#include "xstring.h"

class QVDBBell;
class QVDBCalendar;
class QVDBCndType;
class QVDBMainPerson;
class QVDBMainPersonTable;
class QVDBPersonSectionTable;
class QVDBRoom;
class QVDBSchedParamTable;
class QVDBSection;
class QVDBStudentAtt;
class QVDBTumble;
class QVLDBSchoolDatabase;
class QVLDBVerifierLookups;
class QVDBCndIn;
class XDBIndexSearch;
class XDBMultiUInt32Array;
class XDBOwnedRecordTable;
class XDBTable;
class XDBUInt32Array;
class XProgress;
class XTextFile;

class QVLDBVerifier {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    // A calendar longer than this is not laid out by the schedule check.
    static constexpr uint32_t kMaxScheduleDays = 65535;
    // ... nor by the attendance check.
    static constexpr uint32_t kMaxAttendanceDays = 500;
    // Report names are cut to this many bytes before ".txt" and the prefix.
    static constexpr uint32_t kMaxReportNameLength = 200;

    // One section meeting in one cell of a person's schedule grid. A new node
    // goes to the front of its cell's chain, so a chain lists the sections
    // from the last loaded to the first. Section and room belong to the
    // person's section and room lists.
    struct SchedNode {
        QVDBSection* Section;
        QVDBRoom* Room;
        SchedNode* Next;

        using Grid = std::vector<SchedNode*>;
        // Deletes every node of every chain and empties the grid.
        static void DeleteNodeTree(Grid& grid);
    };
    using Grid = SchedNode::Grid;

    // The six grids of one person's calendar and the records they point to;
    // they live while one person's report is written. Sections and rooms are
    // kept in record-number order, each record once.
    struct PersonSchedule {
        Grid BeforeTermDayGrid;   // T x R: t*R + d
        Grid TermDayGrid;         // T x R x P: (t*R + d)*P + p
        Grid AfterTermDayGrid;    // T x R
        Grid BeforeDateTimeGrid;  // D: k
        Grid DateTimeGrid;        // D x S: k*S + s
        Grid AfterDateTimeGrid;   // D
        std::vector<QVDBSection*> SectionList;
        std::vector<QVDBRoom*> RoomList;

        PersonSchedule() = default;
        ~PersonSchedule();
        PersonSchedule(PersonSchedule const&) = delete;
        PersonSchedule& operator=(PersonSchedule const&) = delete;
        // The position of the section in SectionList, or kNone.
        uint32_t SectionPosition(QVDBSection const* section) const;
    };

    explicit QVLDBVerifier(QVLDBSchoolDatabase* db);
    // Closes a report that an exception left open; it keeps its plain name.
    ~QVLDBVerifier();
    QVLDBVerifier(QVLDBVerifier const&) = delete;
    QVLDBVerifier& operator=(QVLDBVerifier const&) = delete;

    // Chooses the checks from the letters (trimmed, any case; empty selects
    // all six; C S G A N E, other characters ignored) and the record limit
    // from the count (decimal digits only, else no limit; 0 no limit).
    void PutDoCommandString(XString const& letters, XString const& count);
    void PutDoAll(bool on);
    bool DoingAnything() const;
    // The job size of the selected checks, from the tables' record counts.
    uint32_t GetProgressSize();
    // Runs the selected checks into folder/"Verify"; true when a warning or
    // an error was written. Without a check nothing is created.
    bool VerifyAll(XProgress* progress, XFileSpec const& folder);

    bool GetDoCalendars() const { return m_DoCalendars; }
    bool GetDoSchedules() const { return m_DoSchedules; }
    bool GetDoGrades() const { return m_DoGrades; }
    bool GetDoAttendance() const { return m_DoAttendance; }
    bool GetDoConduct() const { return m_DoConduct; }
    bool GetDoExplicitDef() const { return m_DoExplicitDef; }
    uint32_t GetRecordLimit() const { return m_RecordLimit; }

    // ---- Report files (qvldbverifier.cpp) ----

    // The file name that StartFile gives a report name (before any prefix).
    static XString ReportFileName(XString const& reportName);
    void StartFile(XFileSpec const& folder, XString const& reportName);
    void EndFile();
    void LogError(XString const& text, bool ownLine);
    void LogWarning(XString const& text, bool ownLine);
    void LogInfo(XString const& text, bool ownLine);
    // "YYYY/MM/DD"; empty for no date.
    static XString GetDateStr(uint32_t date);

    // ---- Checks, one source file each ----

    void CheckCalendars(XFileSpec const& verifyFolder);
    void CheckStudentAndStaffSchedules(XFileSpec const& verifyFolder);
    void CheckStudentGrades(XFileSpec const& verifyFolder);
    void CheckStudentAttendance(XFileSpec const& verifyFolder);
    void CheckConduct(XFileSpec const& verifyFolder);
    void CheckExplicitDef(XFileSpec const& verifyFolder);

    // Section name for reports: its Name, else its course's Name, else "No
    // name"; "" for no section.
    XString GetSectionName(QVDBSection const* section) const;
    // The room's Name, or "No room name." when empty; "" for no room.
    static XString GetRoomName(QVDBRoom const* room);

private:
    // The record numbers a person check walks: the count, cut at the limit.
    uint32_t LimitedCount(uint32_t count) const;
    void IncJob();
    XFileSpec SubFolder(XFileSpec const& verifyFolder, char const* name) const;
    void Log(XString const& text, bool ownLine);
    // Reads person personIdx; when there is one, starts its report (named by
    // its admin key) with the line "<title> for Last, First (ID)" and a blank
    // line. nullptr (and no report) when the record is missing.
    std::unique_ptr<QVDBMainPerson> StartPersonFile(XFileSpec const& folder, QVDBMainPersonTable* persons,
                                                    uint32_t personIdx, char const* title);

    // Calendars.
    void PrintCalendar(XTextFile& report, QVDBCalendar* calendar);
    void WriteCalTerms(XTextFile& report, QVDBCalendar* calendar);
    void WriteCalSchedParams(XTextFile& report, XString const& label, XDBTable* table, XDBUInt32Array const& indexes);
    void WriteCalDates(XTextFile& report, QVDBCalendar* calendar);

    // Schedules.
    void CheckPersonSchedule(XFileSpec const& folder, uint32_t personIdx, QVDBMainPersonTable* persons,
                             QVDBPersonSectionTable* links);
    // Sizes the grids for the calendar and loads the person's sections.
    void LoadPersonSchedule(uint32_t personIdx, QVDBCalendar const* calendar, QVDBPersonSectionTable* links,
                            PersonSchedule& schedule);
    static void UnloadPersonSchedule(PersonSchedule& schedule);
    void LoadSection(Grid& grid, char const* kind, XDBUInt32Array const& meetings, QVDBSection* section,
                     bool isMeetingGrid);
    void LoadRoom(Grid& grid, XDBMultiUInt32Array const& rooms, QVDBSection* section,
                  std::vector<QVDBRoom*>& roomList, bool isMeetingGrid);
    QVDBRoom* FindOrAddRoom(std::vector<QVDBRoom*>& roomList, uint32_t roomIdx);
    void PutNodeRoom(Grid& grid, QVDBSection* section, QVDBRoom* room, uint32_t cell);
    void WriteSchedNodeKeyCell(SchedNode const* cell);
    void WriteSchedNodeNameCell(SchedNode const* cell);
    void WriteSchedNodeRoomCell(SchedNode const* cell);
    void WriteTermDaySchedule(QVDBCalendar const* calendar, PersonSchedule const& schedule);
    void WriteDateTimeSchedule(QVDBCalendar const* calendar, PersonSchedule const& schedule);
    void PrintBellPeriodArray(XTextFile& report, QVDBBell* bell);
    void PrintBellPeriods(XTextFile& report, QVDBBell* bell);
    void PrintTumblePeriodArray(XTextFile& report, QVDBTumble* tumble);
    void PrintTumblePeriods(XTextFile& report, QVDBTumble* tumble);

    // Grades.
    void CheckStudentGradesOf(XFileSpec const& folder, uint32_t studentIdx);

    // Attendance.
    void CheckStudentAttendanceOf(XFileSpec const& folder, uint32_t studentIdx, XDBIndexSearch& dateTimeSearch,
                                  XDBIndexSearch& timeFrameSearch, QVDBStudentAtt& key);
    void TestAttDateRange(XDBIndexSearch& search, QVDBStudentAtt& key, uint32_t startDate, uint32_t endDate,
                          XString const& label);
    void WriteAttTimeSlotHeaders(QVDBCalendar const* calendar, XString const& firstWord);

    // Conduct.
    void WriteCndIncident(XTextFile& report, QVDBCndIn const& incident);
    static void WriteCndField(XTextFile& report, XString const& label, XString const& value);
    static void WriteCndFlag(XTextFile& report, XString const& label, bool flag);
    static void WriteCndDateTime(XTextFile& report, XString const& label, uint32_t date, uint32_t time);
    void WriteCndStaff(XTextFile& report, char const* label, uint32_t staffIdx);
    void WriteCndStudents(XTextFile& report, char const* label, XDBOwnedRecordTable* links, uint32_t incidentIdx);
    static void WriteCndTypeHeader(XTextFile& report, char const* title);
    static void WriteCndType(XTextFile& report, QVDBCndType const* type);

    // Explicit definition.
    void CheckSchedParamTableExplicitDef(XFileSpec const& folder, QVDBSchedParamTable* table, XString const& name);

    QVLDBSchoolDatabase* m_SchoolDB;
    XProgress* m_Progress;
    bool m_FoundIssues;
    bool m_DoCalendars;
    bool m_DoSchedules;
    bool m_DoGrades;
    bool m_DoAttendance;
    bool m_DoConduct;
    bool m_DoExplicitDef;
    uint32_t m_RecordLimit;
    std::unique_ptr<XTextFile> m_ReportFile;
    bool m_ReportHasError;
    bool m_ReportHasWarning;
    bool m_ReportHasInfo;
    // The name and code lookups of the running schedule or attendance check.
    QVLDBVerifierLookups* m_Lookups;
};
