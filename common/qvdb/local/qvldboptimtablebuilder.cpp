/*
 * Drives the recalculation of one school's derived tables and supplies what its phases share.
 * BuildTables stores the run's database, log and progress in members, resets the state left by the
 * previous school and calls the phases in a fixed order, since later ones read what earlier ones
 * wrote. The cached record sets are filled after the calendar phase and emptied on every way out.
 * The logging and progress helpers do nothing without a log or progress, and the name helpers
 * prefer the cached sets to the tables.
 */
#include "qvldboptimtablebuilder.h"

#include <memory>

#include "ilog.h"
#include "qvdbbin.h"
#include "qvdbcalendar.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcontact.h"
#include "qvdbmeeting.h"
#include "qvdbnote.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvdbterm.h"
#include "qvdbtumble.h"
#include "qvldbschooldatabase.h"
#include "xdbcustomfield.h"
#include "xdbtable.h"
#include "xprogress.h"
#include "xvector.h"

// ---------------------------------------------------------------------------
// Cached record sets

QVLDBOptimTableBuilder::CachedRecordSet::CachedRecordSet(char const* name)
    : m_Name(name), m_Log(nullptr), m_Records(nullptr), m_Quick(nullptr), m_Count(0)
{
}

QVLDBOptimTableBuilder::CachedRecordSet::~CachedRecordSet() { Clear(); }

// The records are collected in a local vector and handed to the members only after the table has
// been closed, so an exception leaves the set empty instead of half filled.
void QVLDBOptimTableBuilder::CachedRecordSet::Load(ILog* log, XDBTable* table)
{
    // A set is loaded at most once per run; a second load replaces it.
    Clear();
    m_Log = log;
    XDBTableSafeOpenInfo info;
    table->SafeOpenRead(info);
    // The size passed is at least 1, even for an empty table. Such a table still ends up with a
    // vector, which is how IsLoaded tells an empty set from one never loaded.
    std::unique_ptr<XVector> records(new XVector(table->Count() ? table->Count() : 1));
    try {
        uint32_t const count = table->Count();
        // Records are appended in index order without skipping any, because GetNth uses the record
        // index directly as the array position.
        for (uint32_t i = 0; i < count; ++i)
            records->Append(table->Get(i));
        table->SafeClose(info);
    } catch (...) {
        // This frees the records read so far; the vector itself is freed by its unique_ptr.
        XDBRecord::DeleteRecordArray(records.get());
        throw;
    }
    m_Records = records.release();
    // This sets both the array pointer and m_Count. The quick access stays open for the life of
    // the set and is ended in Clear.
    m_Quick = m_Records->StartGetQuick(m_Count);
}

void QVLDBOptimTableBuilder::CachedRecordSet::Clear()
{
    if (!m_Records)
        return;
    // The quick access has to end before the records and the vector behind m_Quick are deleted.
    m_Records->EndGetQuick();
    XDBRecord::DeleteRecordArray(m_Records);
    delete m_Records;
    m_Records = nullptr;
    m_Quick = nullptr;
    m_Count = 0;
}

XDBRecord* QVLDBOptimTableBuilder::CachedRecordSet::GetNth(uint32_t idx) const
{
    // m_Count is 0 while nothing is loaded, so this one test also keeps a null m_Quick from being
    // read. With 3 terms, index 2 is returned, while index 3 gives null and a warning.
    if (idx < m_Count)
        return static_cast<XDBRecord*>(m_Quick[idx]);
    if (m_Records && idx != kNone && m_Log)
        m_Log->WarningF("Tried to get %s index %u that was beyond max %u.", m_Name, idx, m_Count);
    return nullptr;
}

// ---------------------------------------------------------------------------
// The builder

QVLDBOptimTableBuilder::QVLDBOptimTableBuilder(XDateTime const& runDateTime)
    : m_RunDateTime(runDateTime),
      m_SchoolDB(nullptr),
      m_Progress(nullptr),
      m_Log(nullptr),
      m_SchoolConf(nullptr),
      m_MaxExpectedTerms(kDefaultMaxExpectedTerms),
      m_MaxExpectedDays(kDefaultMaxExpectedDays),
      m_MaxExpectedPeriods(kDefaultMaxExpectedPeriods),
      m_MaxExpectedTimeSlots(kDefaultMaxExpectedTimeSlots),
      m_MaxExpectedBins(kDefaultMaxExpectedBins),
      m_UsesWeeklyDayRotation(false),
      m_HasSchedParamWithoutOrdinal(false),
      m_FirstCalendarLeafTermCount(0),
      m_FirstRootTermIdx(kNone),
      m_GenericExcusedAbsenceIdx(kNone),
      m_GenericUnexcusedAbsenceIdx(kNone),
      m_GenericExcusedTardyIdx(kNone),
      m_GenericUnexcusedTardyIdx(kNone),
      m_TermSet("Term"),
      m_DaySet("Day"),
      m_PeriodSet("Period"),
      m_TumbleSet("Tumble"),
      m_BinSet("Bin")
{
}

QVLDBOptimTableBuilder::~QVLDBOptimTableBuilder() { FreeCachedRecordSets(); }

namespace {

// Empties the builder's cached sets when a run leaves, normally or by an
// exception, so that no run starts with the records of another school.
class CachedSetsScope {
public:
    explicit CachedSetsScope(QVLDBOptimTableBuilder* builder) : m_builder(builder) {}
    // After a normal run the sets are already empty at this point, and clearing them again does
    // nothing.
    ~CachedSetsScope() { m_builder->FreeCachedRecordSets(); }
    CachedSetsScope(CachedSetsScope const&) = delete;
    CachedSetsScope& operator=(CachedSetsScope const&) = delete;

private:
    QVLDBOptimTableBuilder* m_builder;
};

} // namespace

void QVLDBOptimTableBuilder::JobText(char const* text)
{
    if (m_Progress)
        m_Progress->JobText(text);
}

void QVLDBOptimTableBuilder::BuildTables(XProgress* progress, ILog* log, QVLDBSchoolDatabase* db,
                                         uint32_t progressIncrement, QVSchoolConf* conf)
{
    m_Progress = progress;
    m_Log = log;
    m_SchoolDB = db;
    m_SchoolConf = conf;
    // The generic absence and tardy indexes and the root terms are record numbers of one school.
    // Carried over to the next, they would point at unrelated records.
    m_FirstCalendarLeafTermCount = 0;
    m_FirstRootTermIdx = kNone;
    m_RootsTakenThisRun.clear();
    m_GenericExcusedAbsenceIdx = kNone;
    m_GenericUnexcusedAbsenceIdx = kNone;
    m_GenericExcusedTardyIdx = kNone;
    m_GenericUnexcusedTardyIdx = kNone;

    // Declared ahead of the phases so that its destructor runs whichever of them throws.
    CachedSetsScope sets(this);
    FreeCachedRecordSets();

    if (m_Progress)
        m_Progress->TotalText("Calculating schedules and scores...");

    JobText("Calculating job size...");
    // The size is taken before any phase changes a table, so it reflects the record counts the run
    // started with.
    uint32_t const size = GetSchoolProgressSize();
    if (m_Progress)
        m_Progress->JobSize(size);

    JobText("Assigning default names...");
    AssignDefaultNames();

    JobText("Recalculating calendar...");
    RecalcCalendars();
    // The sets are copies, so they are loaded only after the bin has been named and the calendars
    // recalculated. Loaded earlier, they would give the later phases outdated records.
    LoadCachedRecordSets();

    JobText("Recalculating section meetings...");
    ResolveSectionMeetings();
    JobText("Recalculating classes...");
    BuildClassTable();
    JobText("Recalculating section schedules...");
    BuildSectionSchedules();
    JobText("Recalculating period attendance...");
    // This phase and the next copy their facts into the date/time facts, which the phase after
    // them totals. Run later, their facts would be missing from those totals.
    RecalcStudentPeriodAttendance();
    JobText("Recalculating section attendance...");
    RecalcStudentSectionAttendance();
    JobText("Recalculating attendance...");
    BuildStudentDateTimeAttendance();
    JobText("Recalculating time frame attendance...");
    BuildStudentTimeFrameAttendance();
    JobText("Processing student contacts...");
    ProcessContactCallOrder(m_SchoolDB->m_STUD, m_SchoolDB->m_STUD_CONT);
    JobText("Processing staff contacts...");
    ProcessContactCallOrder(m_SchoolDB->m_STAF, m_SchoolDB->m_STAF_CONT);
    JobText("Processing student notes...");
    ProcessPersonNotes(m_SchoolDB->m_STUD_NOTE, m_SchoolDB->m_STUD);
    JobText("Processing staff notes...");
    ProcessPersonNotes(m_SchoolDB->m_STAF_NOTE, m_SchoolDB->m_STAF);
    JobText("Processing student medical...");
    ProcessMedicalTable(m_SchoolDB->m_STUD_MEDC);
    ProcessPersonMedical(m_SchoolDB->m_STUD_MEDC, m_SchoolDB->m_STUD);
    JobText("Processing staff medical...");
    ProcessMedicalTable(m_SchoolDB->m_STAF_MEDC);
    ProcessPersonMedical(m_SchoolDB->m_STAF_MEDC, m_SchoolDB->m_STAF);
    JobText("Processing student conduct...");
    ProcessPersonConduct(m_SchoolDB->m_STUD);
    JobText("Recalculating conduct...");
    BuildConductTables();
    JobText("Resolving section dates...");
    ResolveSectionDates();
    JobText("Recalculating student schedules and performance...");
    RecalcSchedulesAndAttendance();
    JobText("Calculating fee balances...");
    CalcFeeBalances();

    FreeCachedRecordSets();
    m_SchoolDB->CloseAllTables();
    // Reached only when every phase has succeeded; a run left by an exception does not advance the
    // total bar.
    if (m_Progress)
        m_Progress->IncTotal(progressIncrement);
}

void QVLDBOptimTableBuilder::JobStep()
{
    if (m_Progress)
        m_Progress->IncJob(1);
}

// The weights stand for the steps the phases report per record. For example, 100 students, 10
// staff and 20 sections with the other tables empty give 900 + 30 + 60 = 990; any period
// attendance adds another 100. A phase that gains or loses a pass over a table needs its weight
// changed here.
uint32_t QVLDBOptimTableBuilder::GetSchoolProgressSize()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    uint32_t const students = db->m_STUD->GetCountEvenClosed();
    uint32_t size = 9 * students + 3 * db->m_STAF->GetCountEvenClosed() + 3 * db->m_SECT->GetCountEvenClosed() +
                    db->m_SECT_MEET->GetCountEvenClosed() + db->m_STUD_MEDC->GetCountEvenClosed() +
                    db->m_STAF_MEDC->GetCountEvenClosed() + db->m_CDIN->GetCountEvenClosed() +
                    db->m_CDOU->GetCountEvenClosed();
    if (db->m_STUD_APER->GetCountEvenClosed() != 0)
        size += students;
    if (db->m_STUD_ASEC->GetCountEvenClosed() != 0)
        size += students;
    return size;
}

void QVLDBOptimTableBuilder::AssignDefaultNames()
{
    QVDBBinTable* bins = m_SchoolDB->m_BINS;
    bins->OpenReadWrite();
    // A school without such a bin is left as it is. Where there is one, its name is overwritten on
    // each run, whatever it was before.
    std::unique_ptr<QVDBBin> bin(bins->FindByAdminKey(""));
    if (bin) {
        bin->PutName("Current");
        bins->Put(bin.get());
    }
    bins->Close();
}

void QVLDBOptimTableBuilder::LoadCachedRecordSets()
{
    m_TermSet.Load(m_Log, m_SchoolDB->m_TERM);
    m_DaySet.Load(m_Log, m_SchoolDB->m_ROTD);
    m_PeriodSet.Load(m_Log, m_SchoolDB->m_PERD);
    m_TumbleSet.Load(m_Log, m_SchoolDB->m_TUMB);
    m_BinSet.Load(m_Log, m_SchoolDB->m_BINS);
}

// Clearing an empty set does nothing, so this can be called at the start and end of a run, by the
// scope object and by the destructor alike.
void QVLDBOptimTableBuilder::FreeCachedRecordSets()
{
    m_BinSet.Clear();
    m_TumbleSet.Clear();
    m_PeriodSet.Clear();
    m_DaySet.Clear();
    m_TermSet.Clear();
}

// ---------------------------------------------------------------------------
// Logging and names

void QVLDBOptimTableBuilder::LogError(XString const& text)
{
    if (m_Log)
        m_Log->Write(ILog::kError, text.Get());
}

void QVLDBOptimTableBuilder::LogWarning(XString const& text)
{
    if (m_Log)
        m_Log->Write(ILog::kWarning, text.Get());
}

void QVLDBOptimTableBuilder::LogInfo(XString const& text)
{
    if (m_Log)
        m_Log->Write(ILog::kInfo, text.Get());
}

void QVLDBOptimTableBuilder::LogWarningExplicit(bool explicitlyDefined, XString const& text)
{
    if (explicitlyDefined)
        LogWarning(text);
    else
        LogInfo(text + " (Record not explicitly defined)");
}

namespace {

// The record at idx read from the table (opened for reading for the moment
// when closed), or null.
template <class Rec>
std::unique_ptr<Rec> ReadRecord(XDBTable* table, uint32_t idx)
{
    // The info remembers how the table was found, so that SafeClose leaves a table the caller had
    // open still open. The record is read before that and belongs to the caller.
    XDBTableSafeOpenInfo info;
    table->SafeOpenRead(info);
    std::unique_ptr<Rec> record(static_cast<Rec*>(table->Get(idx)));
    table->SafeClose(info);
    return record;
}

// The AdminKey of the record at idx: from the set when it holds it, else
// read from the table; "" when there is none.
template <class Rec>
XString SchedParamName(QVLDBOptimTableBuilder::CachedRecordSet const& set, XDBTable* table, uint32_t idx)
{
    // Answering here keeps the table from being opened for an index that means no record.
    if (idx == QVLDBOptimTableBuilder::kNone)
        return XString();
    // An index past the end of a loaded set falls through to the table, so a record added after
    // the set was loaded still gets its name, though GetNth logs its warning first.
    if (set.IsLoaded()) {
        if (auto const* record = static_cast<Rec const*>(set.GetNth(idx)))
            return XString(record->GetAdminKey());
    }
    std::unique_ptr<Rec> record = ReadRecord<Rec>(table, idx);
    return record ? XString(record->GetAdminKey()) : XString();
}

} // namespace

XString QVLDBOptimTableBuilder::GetTermName(uint32_t termIdx) const
{
    return SchedParamName<QVDBTerm>(m_TermSet, m_SchoolDB->m_TERM, termIdx);
}

XString QVLDBOptimTableBuilder::GetPeriodName(uint32_t periodIdx) const
{
    return SchedParamName<QVDBPeriod>(m_PeriodSet, m_SchoolDB->m_PERD, periodIdx);
}

XString QVLDBOptimTableBuilder::GetCalendarName(QVDBCalendar const* calendar) const
{
    // The default calendar is recognized by its record index. Its key is empty, so the general
    // form would print "Calendar " with nothing after it.
    if (calendar->GetRecordIdx() == QVLDBSchoolDatabase::kDefaultCalendarIdx)
        return XString("DEFAULT CALENDAR");
    return XString("Calendar ") + calendar->GetAdminKey();
}

XString QVLDBOptimTableBuilder::GetCalendarName(uint32_t calIdx) const
{
    if (calIdx == QVLDBSchoolDatabase::kDefaultCalendarIdx)
        return XString("DEFAULT CALENDAR");
    std::unique_ptr<QVDBCalendar> calendar = ReadRecord<QVDBCalendar>(m_SchoolDB->m_CALE, calIdx);
    // A calendar that cannot be found gives "Calendar " with an empty key, so callers can put the
    // result into a message without a check.
    return XString("Calendar ") + (calendar ? calendar->GetAdminKey() : "");
}

uint32_t QVLDBOptimTableBuilder::GetCalendarDayCount(uint32_t calIdx) const
{
    // Calendars have no cached set, so each call reads the record from CALE. A missing calendar
    // gives 0, the same as one whose day list is empty.
    std::unique_ptr<QVDBCalendar> calendar = ReadRecord<QVDBCalendar>(m_SchoolDB->m_CALE, calIdx);
    return calendar ? calendar->GetRotDays().Count() : 0;
}
