// Check A: one report per student, a day-by-day grid of the student's
// attendance codes by time slot and by time frame, the totals of each code
// per column and, with a date/time schedule, per class, found by laying the
// attendance over the student's schedule grid. It warns about attendance
// dated outside the calendar and marks codes in a slot where the student has
// no class or several.
#include "qvldbverifier.h"

#include <memory>

#include "qvdbattcode.h"
#include "qvdbbell.h"
#include "qvdbcalendar.h"
#include "qvdbcourse.h"
#include "qvdbmainperson.h"
#include "qvdbmeeting.h"
#include "qvdbperiod.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbschedule.h"
#include "qvdbsection.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbschooldatabase.h"
#include "qvldbverifierlookups.h"
#include "xdate.h"
#include "xdbindex.h"
#include "xtextfile.h"

using QVLDBVerifierText::Number;

namespace {

// The attendance codes by record number.
struct AttCodes {
    // Indexed by record number, so a missing record keeps its place as an empty string and later
    // codes do not shift.
    std::vector<XString> codes;
    // Tells a missing record from one whose code text is empty.
    std::vector<bool> exists;
    uint32_t Count() const { return static_cast<uint32_t>(codes.size()); }
    // The range test comes first, so an index past the table, such as the kNone of an unfilled
    // column, gives false without reading the vectors.
    bool Has(uint32_t c) const { return c < codes.size() && exists[c]; }
};

// The visible facts of one student in index order (date, then slot or time
// frame), walked once alongside the calendar's dates: a student's report
// reads each of its facts once instead of searching the index per date.
class FactCursor {
public:
    // Runs the first search at once, so the key must already hold the student's owner index.
    // Search and key are kept by reference and must outlive the cursor, and the key must not
    // change while the cursor is in use.
    FactCursor(XDBIndexSearch& search, QVDBStudentAtt const& key) : m_Search(search), m_Key(key)
    {
        m_Current.reset(search.FindFirstVisibleCustom(&key, XDBRecord::CompareOwner));
    }

    // The next fact dated d, passing over earlier ones; null when no fact
    // of d is left. The fact stays valid until the next call.
    QVDBStudentAtt const* Next(uint32_t d)
    {
        // Facts before d are dropped for good, so callers must ask for dates in ascending order.
        // This also passes over facts dated before the calendar starts.
        while (m_Current && Date() < d)
            Step();
        // A later fact stays in m_Current for a later call. With facts dated 5, 5 and 7, Next(5)
        // returns two facts and then null, and the third fact waits for Next(7).
        if (!m_Current || Date() != d)
            return nullptr;
        // Ownership moves to m_Given before the step, because Step replaces m_Current and would
        // otherwise destroy the fact about to be returned.
        m_Given = std::move(m_Current);
        Step();
        return static_cast<QVDBStudentAtt const*>(m_Given.get());
    }

private:
    // Needs a current fact; Next tests m_Current before it calls this.
    uint32_t Date() const { return m_Current->GetUInt32(QVDBStudentAtt::kDate); }
    void Step() { m_Current.reset(m_Search.FindNextVisibleCustom(&m_Key, XDBRecord::CompareOwner)); }

    XDBIndexSearch& m_Search;
    QVDBStudentAtt const& m_Key;
    std::unique_ptr<XDBRecord> m_Current;
    std::unique_ptr<XDBRecord> m_Given;
};

} // namespace

void QVLDBVerifier::CheckStudentAttendance(XFileSpec const& verifyFolder)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    // The casts give the list one element type, so that tables of different classes can be opened
    // in one loop. The tables below are opened separately because they are read through an index.
    for (XDBTable* table : {static_cast<XDBTable*>(db->m_BELL), static_cast<XDBTable*>(db->m_BELT),
                            static_cast<XDBTable*>(db->m_CALE), static_cast<XDBTable*>(db->m_SECT_MEET),
                            static_cast<XDBTable*>(db->m_ROTD), static_cast<XDBTable*>(db->m_PERD),
                            static_cast<XDBTable*>(db->m_TERM), static_cast<XDBTable*>(db->m_TIMF),
                            static_cast<XDBTable*>(db->m_TUMB), static_cast<XDBTable*>(db->m_TUMP),
                            static_cast<XDBTable*>(db->m_ATTC), static_cast<XDBTable*>(db->m_CORS),
                            static_cast<XDBTable*>(db->m_ROOM), static_cast<XDBTable*>(db->m_SECT),
                            static_cast<XDBTable*>(db->m_SECT_SCHE), static_cast<XDBTable*>(db->m_STUD)})
        table->OpenRead();
    db->m_STUD_SECT->OpenRead(db->m_STUD_SECT->GetOwnerRecordIndex());
    XDBIndex* dateTimeIndex = db->m_STUD_ADTM->Index(QVDBStudentAttTable::Idx::STDT);
    XDBIndex* timeFrameIndex = db->m_STUD_ATFR->Index(QVDBStudentAttTable::Idx::STDT);
    db->m_STUD_ADTM->OpenRead(dateTimeIndex);
    db->m_STUD_ATFR->OpenRead(timeFrameIndex);
    // One search per index serves all students in turn; the owner index in key decides whose facts
    // are found.
    XDBIndexSearch dateTimeSearch(dateTimeIndex);
    XDBIndexSearch timeFrameSearch(timeFrameIndex);
    QVDBStudentAtt key(db);

    QVLDBVerifierLookups lookups(db);
    // Points to a local object that the per-student code and the header writer use. It is cleared
    // after the loop so that it does not outlive lookups.
    m_Lookups = &lookups;
    XFileSpec const folder = SubFolder(verifyFolder, "Student Att");
    // The limit applies to record numbers, so a record that yields no student still uses up one of
    // them.
    uint32_t const count = LimitedCount(db->m_STUD->Count());
    for (uint32_t s = 0; s < count; ++s) {
        key.PutOwnerIdx(s);
        CheckStudentAttendanceOf(folder, s, dateTimeSearch, timeFrameSearch, key);
    }
    m_Lookups = nullptr;
    db->CloseAllTables();
}

// Writes one student's report from top to bottom: calendar data, schedule, range warnings, day
// grid, code totals, class totals. Once the file has been started, each way out must pass through
// EndFile.
void QVLDBVerifier::CheckStudentAttendanceOf(XFileSpec const& folder, uint32_t studentIdx,
                                             XDBIndexSearch& dateTimeSearch, XDBIndexSearch& timeFrameSearch,
                                             QVDBStudentAtt& key)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    std::unique_ptr<QVDBMainPerson> student = StartPersonFile(folder, db->m_STUD, studentIdx, "Attendance");
    if (!student)
        return;
    XTextFile& report = *m_ReportFile;
    // Used without a null test. A student whose calendar index has no record still gets this far
    // and ends at the missing-dates error below, as the tests show with index 42.
    std::unique_ptr<QVDBCalendar> calendar = m_Lookups->ReadCalendar(student->GetCalendarIdx());
    report.WriteString(XString("Calendar: ") + calendar->GetName() + "\r\n");
    // Record 0 is the default calendar, so a count above 1 means that the import brought in
    // another one. This is an info and does not make the run report issues by itself.
    if (student->GetCalendarIdx() == 0 && db->m_CALE->Count() > 1)
        LogInfo("Possible issue: Student is assigned to default calendar, and the import specified a non-default "
                "calendar.",
                true);
    uint32_t const D = calendar->GetDateRange();
    uint32_t const S = calendar->GetTimeSlotCount();
    XDBUInt32Array const& timeFrames = calendar->GetTimeFrames();
    uint32_t const TF = timeFrames.Count();
    report.WriteString(XString("Calendar contains ") + Number(D) + " Days with " + Number(S) + " Time Slots and " +
                       Number(TF) + " Time Frames\r\n");
    report.WriteString(calendar->GetPeriodsMatchTimeSlots() ? "Calendar periods match time slots\r\n\r\n"
                                                            : "Calendar periods do not match time slots\r\n\r\n");
    uint32_t const start = calendar->GetUInt32(QVDBCalendar::kCalStartDate);
    uint32_t const end = calendar->GetUInt32(QVDBCalendar::kCalEndDate);
    // Must come before the day loop, which takes start and end as plain day numbers and could not
    // work with kNone.
    if (start == kNone || end == kNone) {
        LogError("Calendar does not contain valid start or end dates.", true);
        EndFile();
        return;
    }
    // Checked before the schedule grid is loaded and the days are walked, so the limit bounds both
    // the work and the length of the report. A range equal to the maximum is accepted.
    if (D > kMaxAttendanceDays) {
        LogError(XString("Date range ") + Number(D) + " exceeds maximum " + Number(kMaxAttendanceDays), true);
        EndFile();
        return;
    }

    PersonSchedule schedule;
    // Schedule conflicts found while loading are written to the report here, ahead of the
    // attendance warnings.
    LoadPersonSchedule(studentIdx, calendar.get(), db->m_STUD_SECT, schedule);
    AttCodes codes;
    uint32_t const AC = db->m_ATTC->Count();
    codes.codes.resize(AC);
    codes.exists.assign(AC, false);
    for (uint32_t c = 0; c < AC; ++c) {
        std::unique_ptr<QVDBAttCode> code(db->m_ATTC->Get(c));
        if (code) {
            codes.codes[c] = code->GetCode();
            codes.exists[c] = true;
        }
    }
    // The columns of a row are the S time slots followed by the TF time frames. Widening to size_t
    // keeps the products used as indexes below out of 32-bit arithmetic.
    size_t const C = size_t(S) + TF;
    // One row of C columns per code: slot k is at c * C + k, time frame u at c * C + S + u. With 6
    // slots and 1 time frame, C is 7, so code 1 in slot 3 is element 10 and in time frame 0
    // element 13.
    std::vector<uint32_t> codeTotals(AC * C, 0);
    // Laid out the other way round: one row per class in SectionList order, with one column per
    // code.
    std::vector<uint32_t> classTotals(schedule.SectionList.size() * AC, 0);
    bool const hasSchedule = calendar->GetHasDateTimeSchedule();

    // Both range tests run before the cursors are built, since they use the same search objects
    // and would move the position from which a cursor continues.
    TestAttDateRange(dateTimeSearch, key, start, end, "Date/Time Attendance");
    TestAttDateRange(timeFrameSearch, key, start, end, "Time Frame Attendance");
    WriteAttTimeSlotHeaders(calendar.get(), "Date    ");

    std::vector<uint32_t> frameCodes(TF);
    FactCursor dateTimeFacts(dateTimeSearch, key);
    FactCursor timeFrameFacts(timeFrameSearch, key);
    for (uint32_t d = start; d <= end; ++d) {
        report.PutNextWord(XDate(d).ToString("YYYYMMDD"));
        // The next slot column to write. It grows only as words are put out, so the row stays
        // aligned with the headers.
        uint32_t k = 0;
        while (QVDBStudentAtt const* fact = dateTimeFacts.Next(d)) {
            uint32_t const slot = fact->GetTimeFrameIdx();
            // A slot outside the calendar's grid (the builder hides such
            // facts), or a second fact for a column already written.
            if (slot >= S || slot < k)
                continue;
            // Empty words fill the slots without a fact. If the day's first fact is in slot 3,
            // columns 0 to 2 are left empty and k becomes 4 after the code is written.
            for (; k < slot; ++k)
                report.PutNextWord("");
            // An index without a code record leaves the column empty and adds to no total, but it
            // still uses up the slot.
            uint32_t const c = fact->GetAttCodeIdx();
            if (!codes.Has(c)) {
                report.PutNextWord("");
            } else {
                XString word = codes.codes[c];
                // Counted whether or not a class meets in the slot, and once even if several do.
                ++codeTotals[c * C + k];
                if (hasSchedule) {
                    // The grid holds S cells per day counted from the start date: the second day's
                    // slot 3 in a calendar of 6 slots is cell 1 * 6 + 3 = 9. A null cell means
                    // that no class meets there.
                    SchedNode const* cell = schedule.DateTimeGrid[size_t(d - start) * S + slot];
                    if (!cell)
                        word += " - NO CLASS";
                    // A cell is a linked list of the classes meeting at that time, and each listed
                    // class gets the code counted. Two classes therefore add 1 to the code total
                    // but 1 to both class totals.
                    for (SchedNode const* node = cell; node; node = node->Next) {
                        uint32_t const position = schedule.SectionPosition(node->Section);
                        if (position != kNone)
                            ++classTotals[size_t(position) * AC + c];
                        if (node->Next)
                            word += " - MULTI CLASSES";
                    }
                }
                report.PutNextWord(word);
            }
            ++k;
        }
        // Pads the row to S columns so that the time frames begin under their own headers.
        for (; k < S; ++k)
            report.PutNextWord("");

        if (TF != 0) {
            // Cleared for each day, or a code would carry over to the following dates.
            std::fill(frameCodes.begin(), frameCodes.end(), kNone);
            // All facts of the day are gathered before a column is written, because columns follow
            // the calendar's list and not the order of the facts. Here a later fact for the same
            // time frame replaces an earlier one, whereas in the slot columns the first one stays.
            while (QVDBStudentAtt const* fact = timeFrameFacts.Next(d)) {
                uint32_t u = 0;
                // The calendar lists time frame record numbers; the column is the position u in
                // that list, not the record number.
                while (u < TF && timeFrames.Get(u) != fact->GetTimeFrameIdx())
                    ++u;
                // An unlisted time frame is logged while the row is half written, so its message
                // appears between the slot columns and the time frame columns.
                if (u < TF)
                    frameCodes[u] = fact->GetAttCodeIdx();
                else
                    LogError(XString("Att Time Frame ") + Number(fact->GetTimeFrameIdx()) + " not found in calendar.",
                             true);
            }
            for (uint32_t u = 0; u < TF; ++u) {
                uint32_t const c = frameCodes[u];
                if (!codes.Has(c)) {
                    report.PutNextWord("");
                    continue;
                }
                report.PutNextWord(codes.codes[c]);
                ++codeTotals[c * C + S + u];
            }
        }
        report.PutNewLine();
    }
    report.WriteString("\r\nEnd of Time Slot Attendance\r\n\r\n");

    // The same headers as above the day grid, so the columns of both tables match.
    WriteAttTimeSlotHeaders(calendar.get(), "AttCode");
    for (uint32_t c = 0; c < AC; ++c) {
        // A missing code record still gets its row, with an empty name, because rows follow record
        // numbers.
        report.PutNextWord(codes.codes[c]);
        for (size_t k = 0; k < C; ++k) {
            uint32_t const n = codeTotals[c * C + k];
            report.PutNextWord(n ? Number(n) : XString());
        }
        report.PutNewLine();
    }
    report.WriteString("\r\nEnd of Code Totals\r\n\r\n");

    if (hasSchedule) {
        report.PutNextWord("Class");
        for (uint32_t c = 0; c < AC; ++c)
            report.PutNextWord(codes.codes[c]);
        report.PutNewLine();
        // Row i must use the same order as classTotals, which SectionPosition filled by place in
        // SectionList.
        for (size_t i = 0; i < schedule.SectionList.size(); ++i) {
            QVDBSection const* section = schedule.SectionList[i];
            XString name(section->GetName());
            // Falls back from the section's own name to its course's name and then to its key, so
            // that a class without a name can still be told apart.
            if (name.Length() == 0) {
                std::unique_ptr<QVDBCourse> course(db->m_CORS->Get(section->GetCourseIdx()));
                if (course)
                    name = course->GetName();
                if (name.Length() == 0)
                    name = section->GetAdminKey();
            }
            report.PutNextWord(name);
            for (uint32_t c = 0; c < AC; ++c) {
                uint32_t const n = classTotals[i * AC + c];
                report.PutNextWord(n ? Number(n) : XString());
            }
            report.PutNewLine();
        }
        report.WriteString("\r\nEnd of Class Totals\r\n\r\n");
    } else {
        report.WriteString("\r\nNo Class Totals - Calendar has no Date/Time Schedule.\r\n\r\n");
    }
    // Comes after the class totals because they read sections through pointers held by the
    // schedule.
    UnloadPersonSchedule(schedule);
    EndFile();
    // One step per student, in line with the job size, where this check counts students.
    IncJob();
}

// Looks at just the first and the last visible fact of the student. The index is ordered by date,
// so these two decide whether anything lies outside the range, and each side gives at most one
// warning. A student without facts gives none.
void QVLDBVerifier::TestAttDateRange(XDBIndexSearch& search, QVDBStudentAtt& key, uint32_t startDate,
                                     uint32_t endDate, XString const& label)
{
    std::unique_ptr<XDBRecord> first(search.FindFirstVisibleCustom(&key, XDBRecord::CompareOwner));
    if (first) {
        uint32_t const date = first->GetUInt32(QVDBStudentAtt::kDate);
        if (XDate(date) < XDate(startDate))
            LogWarning(label +
                           ": At least one attendance record occurs before the calendar start date for this "
                           "student, date: " +
                           GetDateStr(date),
                       true);
    }
    std::unique_ptr<XDBRecord> last(search.FindLastVisibleCustom(&key, XDBRecord::CompareOwner));
    if (last) {
        uint32_t const date = last->GetUInt32(QVDBStudentAtt::kDate);
        if (XDate(date) > XDate(endDate))
            LogWarning(label +
                           ": At least one attendance record occurs after the calendar end date for this "
                           "student, date: " +
                           GetDateStr(date),
                       true);
    }
}

// Writes the slot columns and then the time frame columns, the order in which both the day rows
// and the code totals are filled.
void QVLDBVerifier::WriteAttTimeSlotHeaders(QVDBCalendar const* calendar, XString const& firstWord)
{
    XTextFile& report = *m_ReportFile;
    QVLDBSchoolDatabase* db = m_SchoolDB;
    report.PutNextWord(firstWord);
    uint32_t const S = calendar->GetTimeSlotCount();
    XDBUInt32Array const& periods = calendar->GetPeriods();
    for (uint32_t s = 0; s < S; ++s) {
        if (calendar->GetPeriodsMatchTimeSlots()) {
            // A slot without a matching period record is headed by its zero-based number instead
            // of a code.
            bool const named = s < periods.Count() && periods.Get(s) < db->m_PERD->Count();
            report.PutNextWord(named ? m_Lookups->Code(db->m_PERD, periods.Get(s)) : Number(s));
        } else {
            // The last digit alone picks the suffix (slot 11 reads "11st").
            static char const* const kSuffixes[] = {"st", "nd", "rd"};
            // s is zero-based, so remainders 0, 1 and 2 stand for shown numbers ending in 1, 2 and
            // 3: s = 2 gives "3rd" and s = 9 gives "10th".
            uint32_t const last = s % 10;
            report.PutNextWord(Number(s + 1) + (last < 3 ? kSuffixes[last] : "th"));
        }
    }
    XDBUInt32Array const& timeFrames = calendar->GetTimeFrames();
    for (uint32_t u = 0; u < timeFrames.Count(); ++u) {
        bool const named = timeFrames.Get(u) < db->m_TIMF->Count();
        report.PutNextWord(named ? m_Lookups->Code(db->m_TIMF, timeFrames.Get(u)) : Number(u));
    }
    report.PutNewLine();
}
