// The 76 table links of a school, in copy order (which is also the order of
// the progress titles), and the copy routines they share.
//
// Each row names the progress title, the table's tag, the routine and the
// gate: the switches that must all be on for the table to reach the card at
// all. A closed gate leaves the card table empty and does not move the
// progress. The routines:
//   plain copy   every record unchanged, then one step of the total bar;
//   note copy    every record unchanged, the job bar only;
//   filters      every record through the table's own filter, the job bar
//                only (qvcardfilters.cpp).
#include <memory>

#include "qvcarddataexchange.h"
#include "xdbrecord.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xprogress.h"

// A constant table drives the copying of a school: each row joins a progress title and a table tag
// to a copy routine and up to two switches that gate it. GetLinkRow hands out the rows by number,
// and the row's routine is then run on the desktop table and its card counterpart. The plain and
// note routines here, which differ in how they move the progress bars, pass their work to
// CopyRecords, which can also take a filter to change each record on its way. Records are copied
// one for one in number order, because records refer to each other by number.
#define QV_PLAIN &QVCardDataExchange::TransferTableToCard
#define QV_NOTES &QVCardDataExchange::TransferNoteTableToCard
// Takes the routine's bare name and forms the pointer to member, so a row can name any routine of
// the class that has the same signature as the two above.
#define QV_FILTER(routine) &QVCardDataExchange::routine
// A gate is a pair of pointers to switches, and a null pointer stands for no condition. With both
// null the table is copied in every exchange.
#define QV_ALWAYS {nullptr, nullptr}
// The second pointer is null, so the one switch decides alone.
#define QV_WHEN(a) {&QVCardUpdatePrefs::a, nullptr}
// Both switches must be on. For STUD_BSCR, turning off either IncludeStudClasses or
// IncludeStudGrades is enough to leave the card table empty.
#define QV_WHEN_BOTH(a, b) {&QVCardUpdatePrefs::a, &QVCardUpdatePrefs::b}

// The gate decides about a whole table, while a filter works inside one that is copied. STAF and
// STUD have open gates, so people always reach the card and their filters blank what is withheld;
// STUD_LOCK is dropped without IncludeStudLockerNum, and its filter deals with the combination.
// Neighbouring rows may share a title, as BELT and BELL do. The array has a fixed length: extra
// rows would not compile, but missing ones would leave rows of null pointers at the end, so change
// kLinkCount together with the rows.
QVCardDataExchange::LinkRow const QVCardDataExchange::s_links[kLinkCount] = {
    {"Attendance Codes", "ATTC", QV_PLAIN, QV_WHEN_BOTH(IncludeStudClasses, IncludeStudAttendance)},
    {"Attendance Reasons", "ATTR", QV_PLAIN, QV_WHEN_BOTH(IncludeStudClasses, IncludeStudAttendance)},
    {"Bell Schedules", "BELT", QV_PLAIN, QV_ALWAYS},
    {"Bell Schedules", "BELL", QV_PLAIN, QV_ALWAYS},
    {"Bins", "BINS", QV_PLAIN, QV_ALWAYS},
    {"Calendars", "CALE", QV_PLAIN, QV_ALWAYS},
    {"Calendars", "CDAT", QV_PLAIN, QV_ALWAYS},
    {"Classes", "CLAS", QV_PLAIN, QV_WHEN(IncludeStudClasses)},
    {"Conduct Incidents", "CDIN", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Incidents", "CDIN_CUST", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Incidents", "CDIN_NOTE", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Incidents", "CDIN_TYPE", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Incidents", "CDIN_TYLK", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Incidents", "CDIN_PERP", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Incidents", "CDIN_VICT", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Incidents", "CDIN_WITN", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Outcomes", "CDOU", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Outcomes", "CDOU_CUST", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Outcomes", "CDOU_NOTE", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Reasons", "CDOU_REAS", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Statuses", "CDOU_STAT", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Conduct Outcomes", "CDOU_TYPE", QV_PLAIN, QV_WHEN(IncludeStudConduct)},
    {"Contact Types", "CON_TYPE", QV_PLAIN, QV_ALWAYS},
    {"Courses", "CORS", QV_PLAIN, QV_ALWAYS},
    {"Custom Conduct Fields", "CIDF", QV_PLAIN, QV_ALWAYS},
    {"Custom Conduct Fields", "CODF", QV_PLAIN, QV_ALWAYS},
    {"Custom Fields", "CDEF", QV_PLAIN, QV_ALWAYS},
    {"Custom Grade Fields", "GDEF", QV_PLAIN, QV_ALWAYS},
    {"Grading Scores", "GSCR", QV_PLAIN, QV_ALWAYS},
    {"Lunch", "LUNC", QV_PLAIN, QV_WHEN(IncludeStudLunch)},
    {"Medical Conditions", "MECT", QV_PLAIN, QV_ALWAYS},
    {"Medical History", "MEHT", QV_PLAIN, QV_ALWAYS},
    {"Periods", "PERD", QV_PLAIN, QV_ALWAYS},
    {"Rooms", "ROOM", QV_PLAIN, QV_ALWAYS},
    {"Days", "ROTD", QV_PLAIN, QV_ALWAYS},
    {"Section Demographics", "SECT_CUST", QV_PLAIN, QV_ALWAYS},
    {"Section Notes", "SECT_NOTE", QV_NOTES, QV_WHEN(IncludeStudClasses)},
    {"Section Schedules", "SECT_SCHE", QV_PLAIN, QV_WHEN(IncludeStudClasses)},
    {"Sections", "SECT", QV_PLAIN, QV_ALWAYS},
    {"Staff Addresses", "STAF_ADDR", QV_PLAIN, QV_WHEN(IncludeStaffCom)},
    {"Staff Contacts", "STAF_CONT", QV_PLAIN, QV_WHEN(IncludeStaffContacts)},
    {"Staff Contacts", "STAF_CONT_ADDR", QV_PLAIN, QV_WHEN(IncludeStaffContacts)},
    {"Staff Contacts", "STAF_CONT_CUST", QV_PLAIN, QV_WHEN(IncludeStaffContacts)},
    {"Staff Demographics", "STAF_CUST", QV_FILTER(TransferStaffCustomFieldTableToCard), QV_WHEN(IncludeStaffDemogs)},
    {"Staff Medical Conditions", "STAF_MEDC", QV_PLAIN, QV_WHEN(IncludeStaffMedical)},
    {"Staff Medical History", "STAF_MEDH", QV_PLAIN, QV_WHEN(IncludeStaffMedHist)},
    {"Staff Notes", "STAF_NOTE", QV_NOTES, QV_WHEN(IncludeStaffNotes)},
    {"Staff Photos", "STAF_PHOT", QV_PLAIN, QV_WHEN(IncludeStaffPhoto)},
    {"Staff License Plates", "STAF_LICP", QV_PLAIN, QV_WHEN(IncludeStaffParking)},
    {"Staff Schedule", "STAF_SECT", QV_PLAIN, QV_WHEN(IncludeStudClasses)},
    {"Staff", "STAF", QV_FILTER(TransferStaffTableToCard), QV_ALWAYS},
    {"Student Addresses", "STUD_ADDR", QV_PLAIN, QV_WHEN(IncludeStudCom)},
    {"Student Grades", "STUD_BSCR", QV_FILTER(TransferGradesTableToCard),
     QV_WHEN_BOTH(IncludeStudClasses, IncludeStudGrades)},
    {"Student Demographics", "STUD_CUST", QV_FILTER(TransferStudCustomFieldTableToCard), QV_ALWAYS},
    {"Student Contacts", "STUD_CONT", QV_PLAIN, QV_WHEN(IncludeStudContacts)},
    {"Student Contacts", "STUD_CONT_ADDR", QV_PLAIN, QV_WHEN(IncludeStudContacts)},
    {"Student Contacts", "STUD_CONT_CUST", QV_PLAIN, QV_WHEN(IncludeStudContacts)},
    {"Fee Accounts", "FEAC", QV_PLAIN, QV_WHEN(IncludeStudFees)},
    {"Student Fees", "STUD_FEES", QV_PLAIN, QV_WHEN(IncludeStudFees)},
    {"Student Lockers", "STUD_LOCK", QV_FILTER(TransferStudentLockerTableToCard), QV_WHEN(IncludeStudLockerNum)},
    {"Student Medical Conditions", "STUD_MEDC", QV_PLAIN, QV_WHEN(IncludeStudMedical)},
    {"Student Medical History", "STUD_MEDH", QV_PLAIN, QV_WHEN(IncludeStudMedHist)},
    {"Student Notes", "STUD_NOTE", QV_NOTES, QV_WHEN(IncludeStudNotes)},
    {"Student Photos", "STUD_PHOT", QV_PLAIN, QV_WHEN(IncludeStudPhoto)},
    {"Student License Plates", "STUD_LICP", QV_PLAIN, QV_WHEN(IncludeStudParking)},
    {"Student Attendance", "STUD_ADTM", QV_PLAIN, QV_WHEN_BOTH(IncludeStudClasses, IncludeStudAttendance)},
    {"Student Daily Attendance", "STUD_ATFR", QV_PLAIN, QV_WHEN_BOTH(IncludeStudClasses, IncludeStudAttendance)},
    {"Students", "STUD", QV_FILTER(TransferStudentTableToCard), QV_ALWAYS},
    {"Student Schedule", "STUD_SECT", QV_PLAIN, QV_WHEN(IncludeStudClasses)},
    {"Terms", "TERM", QV_PLAIN, QV_ALWAYS},
    {"Time Frames", "TIMF", QV_PLAIN, QV_ALWAYS},
    {"Tumbles", "TUMP", QV_PLAIN, QV_ALWAYS},
    {"Tumbles", "TUMB", QV_PLAIN, QV_ALWAYS},
    {"Student Term Schedule", "STUD_TSCH", QV_PLAIN, QV_WHEN(IncludeStudClasses)},
    {"Student Daily Schedule", "STUD_DSCH", QV_PLAIN, QV_WHEN(IncludeStudClasses)},
    {"Student Aggregate", "STUD_AGGR", QV_FILTER(TransferStudAggrTableToCard), QV_WHEN(IncludeStudClasses)},
};

#undef QV_PLAIN
#undef QV_NOTES
#undef QV_FILTER
#undef QV_ALWAYS
#undef QV_WHEN
#undef QV_WHEN_BOTH

// Returns null past the last row instead of failing, so a caller can walk the rows from 0 until it
// gets null. The pointer refers to the static table and must not be freed.
QVCardDataExchange::LinkRow const* QVCardDataExchange::GetLinkRow(uint32_t i)
{
    // The number is unsigned, so one comparison covers the whole range. Row 0 is ATTC and the last
    // row is STUD_AGGR.
    return i < kLinkCount ? &s_links[i] : nullptr;
}

// Copies the desktop table to the card record by record, in ascending number. The filter may be
// null for an unchanged copy. It can blank or hide a record but has no way to drop one, so a
// hidden student 1 is still record 1 on the card and indexes into the table stay valid.
void QVCardDataExchange::CopyRecords(XDBTable* local, XDBTable* card, RecordFilter filter)
{
    // Read once before the loop, so the copy covers the records present at the start. An empty
    // table skips the loop and leaves the job bar where it is.
    uint32_t const count = local->Count();
    for (uint32_t n = 0; n < count; n++) {
        // The record is owned here and freed at the end of each pass, or on the way out if
        // something below throws.
        std::unique_ptr<XDBRecord> record(local->Get(n));
        // Every number below the count holds a record; a gap would shift
        // every later record to another number on the card.
        if (!record)
            XException::ThrowFHelper(0, "Record %u of table %s could not be read.", n, local->GetTag());
        // The filter is a member function, so it can consult the exchange's switches. It changes
        // the record in memory before the card copy is made; the desktop table is not written, and
        // its stored record stays as it was.
        if (filter != nullptr)
            (this->*filter)(*record);
        card->CopyFromMaster(record.get());
        // Frees the record before the progress is moved, so no record is held while the progress
        // object runs.
        record.reset();
        // One step for each record, whether or not the filter blanked or hid it, so the job bar
        // advances by the table's record count.
        m_progress->IncJob(1);
    }
}

// The routine of the ungated and simply gated tables that need no change to their records.
// CopyRecords moves the job bar, and this adds the step of the total bar.
void QVCardDataExchange::TransferTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, nullptr);
    // Comes after the copy, so a table that fails with an exception does not count as done. An
    // empty table still takes its step.
    m_progress->IncTotal(1);
}

// Does the same copy as TransferTableToCard but leaves the total bar alone. Three rows use it:
// SECT_NOTE, STAF_NOTE and STUD_NOTE; the other note tables, such as CDIN_NOTE, go through the
// plain copy.
void QVCardDataExchange::TransferNoteTableToCard(XDBTable* local, XDBTable* card)
{
    // The null filter means note texts reach the card unchanged; withholding them is left entirely
    // to the gate of the row.
    CopyRecords(local, card, nullptr);
}
