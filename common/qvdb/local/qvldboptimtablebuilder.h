// QVLDBOptimTableBuilder: recalculates, after the SIS import has read a
// school's files into its desktop school database, every table that the
// import does not write directly: the calendar model first, then section
// meetings, classes, schedules, attendance, contacts, notes, medical flags,
// conduct, section dates, student schedules and fee balances.
//
// The importer owns one builder for its whole run and calls BuildTables once
// per school, after closing all of that school's tables; the builder runs on
// the importer's thread, one school at a time, and catches nothing: a
// database error or a cancel request leaves BuildTables at once and the
// importer decides what follows.
//
// The database, progress, log and school configuration given to BuildTables
// (and the database given to RecalcPeriodsAndTimeFrames) are not owned; they
// are kept until the next call. The five expected-size limits are set by the
// importer's pragmas and keep their last value for every later school.
//
// A run reads the school's terms, rotation days, periods, tumbles and bins
// once, after the calendar phase, into five cached record sets that the
// later phases address by record index (GetNth, an array access). The sets
// belong to the builder; they are emptied when the run ends, also when it
// ends by an exception.
//
// Source files: this class's run, cached sets and names in
// qvldboptimtablebuilder.cpp; the calendar model in ...calendar.cpp; the term
// tree in ...termtree.cpp; rotation days and the date/time schedule in
// ...rotdays.cpp; ordinals and the bin and period lists in ...ordinals.cpp;
// the phases that follow the calendar, one file per concern: ...meetings.cpp
// (4), ...classes.cpp (5, 19), ...schedules.cpp (6), ...attendance.cpp
// (7-10), ...people.cpp (11-16, 21), ...conduct.cpp (17, 18) and
// ...aggregates.cpp (20).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "xdatetime.h"
#include "xstring.h"

class ILog;
class QVDBCalendar;
class QVDBBellTimeTable;
class QVDBBinTable;
class QVDBContactTable;
class QVDBMainPersonTable;
class QVDBNoteTable;
class QVDBOrderedUInt32Array;
class QVDBPeriodTable;
class QVDBSchedParam;
class QVDBSchedParamTable;
class QVDBSchedule;
class QVDBSection;
class QVDBStudentAggr;
class QVDBStudentAtt;
class QVDBStudentAttTable;
class QVDBTerm;
class QVDBTermTable;
class QVLDBSchoolDatabase;
class QVSchoolConf;
class XDBCustomFieldTable;
class XDBIndex;
class XDBMultiUInt32Array;
class XDBOwnedRecordTable;
class XDBRecord;
class XDBTable;
class XProgress;
class XVector;

class QVLDBOptimTableBuilder {
public:
    // Defaults of the five expected-size limits (a pragma with an empty or
    // non-numeric argument puts them back).
    static constexpr uint32_t kDefaultMaxExpectedTerms = 21;
    static constexpr uint32_t kDefaultMaxExpectedDays = 20;
    static constexpr uint32_t kDefaultMaxExpectedPeriods = 50;
    static constexpr uint32_t kDefaultMaxExpectedTimeSlots = 14;
    static constexpr uint32_t kDefaultMaxExpectedBins = 40;

    // A calendar range longer than this many days is warned about.
    static constexpr uint32_t kDateRangeWarningDays = 500;
    // A calendar range is one CDAT record per day, kept for good: a
    // candidate range longer than ten years (a stray year in an extract) is
    // not used at all.
    static constexpr uint32_t kMaxDateRangeDays = 3660;
    // A student schedule keeps the time slot in a byte, 255 meaning none.
    static constexpr uint32_t kMaxTimeSlotCount = 254;

    static constexpr uint32_t kNone = 0xFFFFFFFF;

    // The records of one table, read once and addressed by record index.
    // The set owns the records it holds; pointers from GetNth stay valid
    // until the set is cleared.
    class CachedRecordSet {
    public:
        explicit CachedRecordSet(char const* name);
        ~CachedRecordSet();
        CachedRecordSet(CachedRecordSet const&) = delete;
        CachedRecordSet& operator=(CachedRecordSet const&) = delete;

        // Empties the set, then reads every record of the table by index
        // (the table is opened for reading when closed and left as it was).
        void Load(ILog* log, XDBTable* table);
        void Clear();

        // The record at idx, or null: past the end of a loaded set with the
        // warning "Tried to get <name> index <idx> that was beyond max
        // <count>." (none, 0xFFFFFFFF, is silent, as is a set not loaded).
        XDBRecord* GetNth(uint32_t idx) const;

        uint32_t GetCount() const { return m_Count; }
        bool IsLoaded() const { return m_Records != nullptr; }
        char const* GetName() const { return m_Name; }

    private:
        char const* m_Name;
        ILog* m_Log;
        XVector* m_Records;
        void** m_Quick;
        uint32_t m_Count;
    };

    explicit QVLDBOptimTableBuilder(XDateTime const& runDateTime);
    ~QVLDBOptimTableBuilder();
    QVLDBOptimTableBuilder(QVLDBOptimTableBuilder const&) = delete;
    QVLDBOptimTableBuilder& operator=(QVLDBOptimTableBuilder const&) = delete;

    // The run over one school: the 21 phases, each announced on the job bar;
    // then the tables are closed and the total bar advanced by
    // progressIncrement. progress and log may be null.
    void BuildTables(XProgress* progress, ILog* log, QVLDBSchoolDatabase* db, uint32_t progressIncrement,
                     QVSchoolConf* conf);

    // Renumbers and relists every calendar's periods and time frames; the
    // importer calls it while CALE, PERD and TIMF are open for reading and
    // writing (it opens nothing). Logs through the last run's log.
    void RecalcPeriodsAndTimeFrames(QVLDBSchoolDatabase* db);

    uint32_t GetMaxExpectedTerms() const { return m_MaxExpectedTerms; }
    uint32_t GetMaxExpectedDays() const { return m_MaxExpectedDays; }
    uint32_t GetMaxExpectedPeriods() const { return m_MaxExpectedPeriods; }
    uint32_t GetMaxExpectedTimeSlots() const { return m_MaxExpectedTimeSlots; }
    uint32_t GetMaxExpectedBins() const { return m_MaxExpectedBins; }
    void PutMaxExpectedTerms(uint32_t limit) { m_MaxExpectedTerms = limit; }
    void PutMaxExpectedDays(uint32_t limit) { m_MaxExpectedDays = limit; }
    void PutMaxExpectedPeriods(uint32_t limit) { m_MaxExpectedPeriods = limit; }
    void PutMaxExpectedTimeSlots(uint32_t limit) { m_MaxExpectedTimeSlots = limit; }
    void PutMaxExpectedBins(uint32_t limit) { m_MaxExpectedBins = limit; }

    XDateTime const& GetRunDateTime() const { return m_RunDateTime; }

    // ---- Run (qvldboptimtablebuilder.cpp) ----

    // Phase 1: the job size, from record counts only.
    uint32_t GetSchoolProgressSize();
    // Phase 2: the bin with the empty key is named "Current".
    void AssignDefaultNames();
    void LoadCachedRecordSets();
    void FreeCachedRecordSets();

    CachedRecordSet const& GetTermSet() const { return m_TermSet; }
    CachedRecordSet const& GetDaySet() const { return m_DaySet; }
    CachedRecordSet const& GetPeriodSet() const { return m_PeriodSet; }
    CachedRecordSet const& GetTumbleSet() const { return m_TumbleSet; }
    CachedRecordSet const& GetBinSet() const { return m_BinSet; }

    void LogError(XString const& text);
    void LogWarning(XString const& text);
    void LogInfo(XString const& text);
    // A warning about a record an import defined explicitly; otherwise an
    // info ending " (Record not explicitly defined)".
    void LogWarningExplicit(bool explicitlyDefined, XString const& text);

    // A term's or period's AdminKey, from the cached set when loaded, else
    // read from its table; "" when there is no such record.
    XString GetTermName(uint32_t termIdx) const;
    XString GetPeriodName(uint32_t periodIdx) const;
    // "DEFAULT CALENDAR" for the default calendar, else "Calendar <key>".
    XString GetCalendarName(QVDBCalendar const* calendar) const;
    XString GetCalendarName(uint32_t calIdx) const;
    // The number of RotDays entries of the calendar as stored.
    uint32_t GetCalendarDayCount(uint32_t calIdx) const;

    // ---- Calendar model (qvldboptimtablebuildercalendar.cpp) ----

    // Phase 3.
    void RecalcCalendars();
    // The visible records of the calendar in the table of the owner-and-key
    // index; a calendar without any counts the default calendar's and
    // calendarIdx becomes the default calendar.
    uint32_t CountVisibleSchedParamRecords(XDBIndex* index, uint32_t& calendarIdx);
    void RecalcCalendarDateTimeRange(QVDBCalendar* calendar);
    void RecalcCalendarTimeFrames(QVDBCalendar* calendar);
    void CheckCalendarPeriodTimeSlotMatching(QVDBCalendar* calendar);
    void SanityCheckCalendarParams(QVDBCalendar* calendar);

    // ---- Term tree (qvldboptimtablebuildertermtree.cpp) ----

    void RecalcCalendarTerms(QVDBCalendar* calendar);
    void RecalcTermTree(uint32_t calIdx, QVDBTermTable* terms, uint32_t& rootIdx, uint32_t& termOwnerIdx);

    // ---- Rotation days and date/time schedule (...rotdays.cpp) ----

    void RecalcCalendarRotDays(QVDBCalendar* calendar);
    void BuildCalendarDateTimeSchedParams(QVDBCalendar* calendar);

    // ---- Ordinals (qvldboptimtablebuilderordinals.cpp) ----

    void RecalcOrdinals(uint32_t ownerIdx, QVDBSchedParamTable* table, int (*numericCompare)(void const*, void const*),
                        int (*alphaCompare)(void const*, void const*));
    void RecalcBellTimeOrdinals(uint32_t bellIdx, QVDBBellTimeTable* table);
    void RecalcBinOrdinals(uint32_t calIdx, QVDBBinTable* table);
    void RecalcPeriodOrdinals(uint32_t calIdx, QVDBPeriodTable* table);
    void RecalcBellScheduleOrdinals();
    void RecalcTumbleOrdinals();
    void RecalcCalendarBins(QVDBCalendar* calendar);
    void RecalcCalendarPeriods(QVDBCalendar* calendar);

    // ---- Section meetings (qvldboptimtablebuildermeetings.cpp) ----

    // Phase 4: each visible section's imported meetings combined into
    // complete meetings in SECT_MEET.
    void ResolveSectionMeetings();
    // Whether every visible SECT_MEET meeting of the section fits one
    // calendar. calendar (owned by the caller) and calendarIdx start as the
    // section's; a section on the default calendar may move to the calendar
    // its meetings name (calendar replaced, the section's CalendarIdx set,
    // not stored). SECT_MEET is opened for reading by its OTDP index when
    // closed and left open. The flags describe the meetings.
    bool ResolveSectionMeetingSchedParams(QVDBSection* section, std::unique_ptr<QVDBCalendar>& calendar,
                                          uint32_t& calendarIdx, bool& noPeriod, bool& afterPeriod,
                                          bool& noSchedParams);
    // One pass of that check against one calendar.
    bool ResolveSectionMeetingSchedParamsHelper(QVDBSection* section, QVDBCalendar const* calendar,
                                                uint32_t& calendarIdx, bool& noPeriod, bool& afterPeriod,
                                                bool& noSchedParams);
    // A parameter the calendar lacks: on the default calendar the
    // parameter's calendar is the one to try next, else an error.
    void CheckSectionSchedParamCalendar(QVDBSection const* section, XString const& kind,
                                        QVDBSchedParam const* param, uint32_t& calendarIdx);

    // ---- Classes and section dates (qvldboptimtablebuilderclasses.cpp) ----

    // Phase 5: one CLAS row per meeting and teacher.
    void BuildClassTable();
    // Phase 19: missing section dates from the terms of imported meetings.
    void ResolveSectionDates();

    // ---- Section schedules (qvldboptimtablebuilderschedules.cpp) ----

    // Phase 6: each section's schedule record, its calendar, note severity
    // and bins, and the calendars of its people.
    void BuildSectionSchedules();
    // Moves the section's people of kind ("Student" or "Staff") on the
    // default calendar to the section's; hides the links of people on
    // another calendar with a warning. False, with calendarIdx set to the
    // first such person's calendar, when calendarIdx is the default
    // calendar: the section should move there. The tables are open
    // read-write.
    bool ResolveSectionPersonCalendar(QVDBSection const* section, XString const& kind, XDBOwnedRecordTable* links,
                                      QVDBMainPersonTable* people, uint32_t& calendarIdx);
    // The room of a schedule cell: the key of the first element listing
    // it; a lone element without values answers for the placeholder cell
    // 0xFFFFFFFF; none without a match.
    static uint32_t GetRoomIdx(XDBMultiUInt32Array const& rooms, uint32_t cell);
    // The cells of the section's visible meetings (in OTDP order) into the
    // emptied schedule; the terms met, each once, into keptTerms.
    void FillSectionSchedule(QVDBSection const* section, QVDBCalendar const* calendar,
                             CachedRecordSet const& calDates, std::vector<std::unique_ptr<XDBRecord>> const& meetings,
                             bool noPeriod, bool afterPeriod, bool noSchedParams, QVDBSchedule* schedule,
                             std::vector<uint32_t>& keptTerms);
    // The section's Bins: its SECT_BINS bins, or those of its calendar that
    // hold the start or end of its terms' range, and its SECT_BINI bins.
    void ResolveSectionBins(QVDBSection* section, QVDBCalendar const* calendar, std::vector<uint32_t> const& keptTerms);

    // ---- Attendance (qvldboptimtablebuilderattendance.cpp) ----

    // Phases 7 and 8: period and section facts copied into date/time-slot
    // facts; phases 9 and 10: generic codes and the students' totals.
    void RecalcStudentPeriodAttendance();
    void RecalcStudentSectionAttendance();
    void BuildStudentDateTimeAttendance();
    void BuildStudentTimeFrameAttendance();
    // Gives a fact without a code the generic code its amounts call for
    // (found or made once per run); does not store the fact.
    void FindAttCodeIdxForStudAtt(QVDBStudentAtt* fact);

    // ---- People (qvldboptimtablebuilderpeople.cpp) ----

    // Phases 11-16 and 21.
    void ProcessContactCallOrder(QVDBMainPersonTable* persons, QVDBContactTable* contacts);
    void ProcessPersonNotes(QVDBNoteTable* notes, QVDBMainPersonTable* persons);
    void ProcessMedicalTable(XDBCustomFieldTable* conditions);
    void ProcessPersonMedical(XDBCustomFieldTable* conditions, QVDBMainPersonTable* persons);
    void CalcFeeBalances();
    // The highest severity of the owner's visible notes, 0 without any; a
    // note without title and content is hidden on the way (the table must
    // be open read-write).
    uint32_t ProcessRecordNotes(QVDBNoteTable* notes, uint32_t ownerIdx);

    // ---- Conduct (qvldboptimtablebuilderconduct.cpp) ----

    // Phase 17: each person's conduct severity.
    void ProcessPersonConduct(QVDBMainPersonTable* persons);
    // Phase 18: incident and outcome display names, flags, severities,
    // merits, target names and note severities.
    void BuildConductTables();

    // ---- Student schedules and aggregates (...aggregates.cpp) ----

    // Phase 20.
    void RecalcSchedulesAndAttendance();
    // FirstGrade and SecondGrade of the aggregate: the first two scores of
    // its student and section in the latest bin, in the bin's grade order.
    // STUD_BSCR is open with its student-section-bin-definition index.
    void PutAggregateGrades(QVDBStudentAggr* aggr, CachedRecordSet const& bins, CachedRecordSet const& gradeScores);

private:
    // How a calendar list's records are renumbered.
    using Renumber = void (QVLDBOptimTableBuilder::*)(uint32_t calIdx, QVDBSchedParamTable* table);

    // Advances the job bar; nothing without a progress.
    void JobText(char const* text);
    // One step of the job bar; nothing without a progress.
    void JobStep();

    // The index of the table whose order starts with the owner.
    XDBIndex* OwnerIndex(QVDBSchedParamTable* table) const;
    // Every record of the owner (hidden ones too) in ascending Ordinal,
    // equal Ordinals in record order.
    std::vector<std::unique_ptr<XDBRecord>> ReadByOrdinal(QVDBSchedParamTable* table, uint32_t ownerIdx) const;
    // Counts the calendar's visible records of the table (or the default
    // calendar's when it has none) and renumbers them when the count differs
    // from listCount or one has no Ordinal; returns the calendar counted.
    uint32_t PrepareCalendarList(QVDBCalendar const* calendar, QVDBSchedParamTable* table, uint32_t listCount,
                                 Renumber renumber);
    // PrepareCalendarList, then the list := the counted calendar's records
    // by Ordinal.
    void RecalcCalendarList(QVDBCalendar* calendar, QVDBSchedParamTable* table, QVDBOrderedUInt32Array& list,
                            Renumber renumber);
    void RenumberByOrderAndKey(uint32_t calIdx, QVDBSchedParamTable* table);
    void RenumberPeriods(uint32_t calIdx, QVDBSchedParamTable* table);
    void RenumberBins(uint32_t calIdx, QVDBSchedParamTable* table);

    // Phases 9 and 10 over one fact table; dateTime: the slot and date
    // range check and the DateTime totals, else the TimeFrame totals.
    void BuildStudentAttendanceTotals(QVDBStudentAttTable* facts, bool dateTime);
    // The date/time fact (student, date, slot) takes the source fact's
    // code, reason, flag and amounts and is marked imported.
    void CopyToDateTimeFact(QVDBStudentAtt const* source, uint32_t student, uint32_t date, uint32_t slot);

    // The time-slot count cut to kMaxTimeSlotCount, with a warning when cut.
    uint32_t LimitTimeSlotCount(QVDBCalendar const* calendar, uint32_t count);

    XDateTime m_RunDateTime;
    QVLDBSchoolDatabase* m_SchoolDB;
    XProgress* m_Progress;
    ILog* m_Log;
    QVSchoolConf* m_SchoolConf;
    uint32_t m_MaxExpectedTerms;
    uint32_t m_MaxExpectedDays;
    uint32_t m_MaxExpectedPeriods;
    uint32_t m_MaxExpectedTimeSlots;
    uint32_t m_MaxExpectedBins;
    bool m_UsesWeeklyDayRotation;
    bool m_HasSchedParamWithoutOrdinal;
    uint32_t m_FirstCalendarLeafTermCount;
    uint32_t m_FirstRootTermIdx;
    // The roots the calendars of this run took, so that a stored synthetic
    // root serves one calendar only.
    std::vector<uint32_t> m_RootsTakenThisRun;
    // Every term by record index, read once by the calendar phase for the
    // term trees of all its calendars (empty outside it); the tree writes
    // its changes through these records.
    std::vector<std::unique_ptr<QVDBTerm>> m_PhaseTerms;
    uint32_t m_GenericExcusedAbsenceIdx;
    uint32_t m_GenericUnexcusedAbsenceIdx;
    uint32_t m_GenericExcusedTardyIdx;
    uint32_t m_GenericUnexcusedTardyIdx;
    CachedRecordSet m_TermSet;
    CachedRecordSet m_DaySet;
    CachedRecordSet m_PeriodSet;
    CachedRecordSet m_TumbleSet;
    CachedRecordSet m_BinSet;
};
