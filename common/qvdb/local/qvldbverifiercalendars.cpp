// Check C: one report per calendar listing its dates, terms, rotation days,
// periods, time frames, bins and calendar dates, and checking that the
// calendar's list of dates and its visible date records agree one to one.
#include "qvldbverifier.h"

#include <memory>

#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbmeeting.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbschedparam.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbschooldatabase.h"
#include "qvldbverifierlookups.h"
#include "xdbindex.h"
#include "xtextfile.h"

using QVLDBVerifierText::Number;
using QVLDBVerifierText::Unsigned;

namespace {

// The AdminKey of record idx of a table of keyed records, "" when none.
template <class Rec, class Table>
XString KeyOf(Table* table, uint32_t idx)
{
    // The unique_ptr takes over the record that Get returns. A null record gives "", so an index
    // that leads to no record prints as an empty column rather than stopping the report.
    std::unique_ptr<Rec> record(static_cast<Rec*>(table->Get(idx)));
    return record ? XString(record->GetAdminKey()) : XString();
}

} // namespace

// Opens the tables, then writes one report per calendar through PrintCalendar, whose helpers fetch
// records from these tables and open none themselves. A table that a helper starts to read must
// therefore be added to the list here.
void QVLDBVerifier::CheckCalendars(XFileSpec const& verifyFolder)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    // The casts give the braced list one element type, XDBTable*, without which the loop could not
    // deduce it.
    for (XDBTable* table : {static_cast<XDBTable*>(db->m_BELL), static_cast<XDBTable*>(db->m_BELT),
                            static_cast<XDBTable*>(db->m_BINS), static_cast<XDBTable*>(db->m_CALE),
                            static_cast<XDBTable*>(db->m_SECT_MEET), static_cast<XDBTable*>(db->m_ROTD),
                            static_cast<XDBTable*>(db->m_PERD), static_cast<XDBTable*>(db->m_TERM),
                            static_cast<XDBTable*>(db->m_TIMF), static_cast<XDBTable*>(db->m_TUMB),
                            static_cast<XDBTable*>(db->m_TUMP)})
        table->OpenRead();
    // The date table is opened together with its ODAT index because WriteCalDates searches through
    // that index to find a calendar's dates.
    db->m_CDAT->OpenRead(db->m_CDAT->Index(QVDBCalDateTable::Idx::ODAT));

    XFileSpec const folder = SubFolder(verifyFolder, "Calendars");
    // LimitedCount applies the record limit of the run. With a limit of 2 the loop takes calendars
    // 0 and 1 and leaves calendar 2 without a report.
    uint32_t const count = LimitedCount(db->m_CALE->Count());
    for (uint32_t c = 0; c < count; ++c) {
        std::unique_ptr<QVDBCalendar> calendar(db->m_CALE->Get(c));
        if (calendar) {
            XString name(calendar->GetAdminKey());
            // An empty key would give the report no file name. The substitute is not unique: two
            // calendars with empty keys write to the same name and the later report replaces the
            // earlier one.
            if (name.Length() == 0)
                name = "QV-Default";
            // PrintCalendar gets *m_ReportFile, so StartFile has to come before it and EndFile
            // after it.
            StartFile(folder, name);
            PrintCalendar(*m_ReportFile, calendar.get());
            EndFile();
        }
        // Counted for a missing calendar too, so progress advances once per index and not once per
        // report.
        IncJob();
    }
    db->CloseAllTables();
}

// Writes the name and date range, then the sections in a fixed order. The test compares a whole
// report text, so a moved line or an extra blank line shows up there.
void QVLDBVerifier::PrintCalendar(XTextFile& report, QVDBCalendar* calendar)
{
    report.PutNewLine();
    report.PutNextWord(calendar->GetName());
    report.PutNewLine();
    report.PutNextWord(XString("Start date: ") + GetDateStr(calendar->GetUInt32(QVDBCalendar::kCalStartDate)));
    report.PutNewLine();
    report.PutNextWord(XString("End date: ") + GetDateStr(calendar->GetUInt32(QVDBCalendar::kCalEndDate)));
    report.PutNewLine();
    report.PutNewLine();

    WriteCalTerms(report, calendar);
    // The label is singular because WriteCalSchedParams uses it twice: "Day" gives the heading
    // "Days" and, for an index without a record, the row "NULL Day".
    WriteCalSchedParams(report, "Day", m_SchoolDB->m_ROTD, calendar->GetRotDays());
    WriteCalSchedParams(report, "Period", m_SchoolDB->m_PERD, calendar->GetPeriods());
    WriteCalSchedParams(report, "Time Frame", m_SchoolDB->m_TIMF, calendar->GetTimeFrames());
    WriteCalSchedParams(report, "Bin", m_SchoolDB->m_BINS, calendar->GetBins());

    report.PutNextWord("Calendar Dates");
    report.PutNewLine();
    report.PutNewLine();
    // WriteCalDates must write its columns in this same order, since nothing but position ties a
    // value to its heading.
    for (char const* header : {"Date", "Tumble", "Bell", "Rot Day", "Att Val", "Desc"})
        report.PutNextWord(header);
    report.PutNewLine();
    WriteCalDates(report, calendar);
}

// Lists the calendar's terms in the order of its own array, joining each entry to its term record
// and to that term's parent.
void QVLDBVerifier::WriteCalTerms(XTextFile& report, QVDBCalendar* calendar)
{
    report.PutNextWord("Terms");
    report.PutNewLine();
    report.PutNewLine();
    for (char const* header :
         {"Key", "Code", "Name", "Term Start", "Term End  ", "Cal Start ", "Cal End   ", "Parent"})
        report.PutNextWord(header);
    report.PutNewLine();

    QVDBCalendarTermArray const& terms = calendar->GetTerms();
    for (uint32_t i = 0; i < terms.Count(); ++i) {
        // An entry is three numbers: the index of the term, then the start and end date that this
        // calendar gives it.
        uint32_t const* entry = terms.Get(i);
        std::unique_ptr<QVDBTerm> term(m_SchoolDB->m_TERM->Get(entry[0]));
        // A dangling index gets a row of its own and the loop goes on. It is not logged as an
        // error, so on its own it does not mark the report.
        if (!term) {
            report.PutNextWord("NULL Term");
            report.PutNewLine();
            continue;
        }
        report.PutNextWord(term->GetAdminKey());
        report.PutNextWord(term->GetCode());
        report.PutNextWord(term->GetName());
        // These two dates come from the term record, while the two after them come from the
        // calendar's entry. Both pairs are printed so that a difference can be seen; they are not
        // compared.
        report.PutNextWord(GetDateStr(term->GetUInt32(QVDBTerm::kStartDate)));
        report.PutNextWord(GetDateStr(term->GetUInt32(QVDBTerm::kEndDate)));
        report.PutNextWord(GetDateStr(entry[1]));
        report.PutNextWord(GetDateStr(entry[2]));
        // A term without a parent and a term whose parent index leads nowhere both print "NULL
        // Parent".
        std::unique_ptr<QVDBTerm> parent(m_SchoolDB->m_TERM->Get(term->GetParentTermIdx()));
        report.PutNextWord(parent ? XString(parent->GetAdminKey()) : XString("NULL Parent"));
        report.PutNewLine();
    }
    report.PutNewLine();
}

// Writes one section for a kind of schedule parameter. The indexes must belong to the given table,
// as each is looked up there without further checks.
void QVLDBVerifier::WriteCalSchedParams(XTextFile& report, XString const& label, XDBTable* table,
                                        XDBUInt32Array const& indexes)
{
    report.PutNextWord(label + "s");
    report.PutNewLine();
    report.PutNewLine();
    for (char const* header : {"Key", "Code", "Name"})
        report.PutNextWord(header);
    report.PutNewLine();
    for (uint32_t i = 0; i < indexes.Count(); ++i) {
        // The cast is unchecked, so the table passed in must hold records derived from
        // QVDBSchedParam. The four tables that PrintCalendar passes are used this way.
        std::unique_ptr<QVDBSchedParam> param(static_cast<QVDBSchedParam*>(table->Get(indexes.Get(i))));
        if (param) {
            report.PutNextWord(param->GetAdminKey());
            report.PutNextWord(param->GetCode());
            report.PutNextWord(param->GetName());
        } else {
            // Index 99 in a calendar's periods, with no such record, prints "NULL Period" and is
            // not logged as an error.
            report.PutNextWord(XString("NULL ") + label);
        }
        report.PutNewLine();
    }
    report.PutNewLine();
}

// Walks the calendar's visible date records in ODAT order and pairs the record at position n with
// entry n of the calendar's list. The pairing is by position, so the list must be in the same
// order as the index. If the list holds records 10, 11, 12 and 11 is invisible, record 12 is
// compared with the entry for 11 and the count check at the end complains as well.
void QVLDBVerifier::WriteCalDates(XTextFile& report, QVDBCalendar* calendar)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    QVDBCalDateArray const& calDates = calendar->GetCalDates();
    QVDBCalDate probe(db);
    // The probe carries only the owner, which is what CompareOwner matches on to keep the search
    // within this calendar.
    probe.PutOwnerIdx(calendar->GetRecordIdx());
    XDBIndexSearch search(db->m_CDAT->Index(QVDBCalDateTable::Idx::ODAT));
    uint32_t n = 0;
    for (std::unique_ptr<XDBRecord> found(search.FindFirstVisibleCustom(&probe, XDBRecord::CompareOwner)); found;
         found.reset(search.FindNextVisibleCustom(&probe, XDBRecord::CompareOwner))) {
        auto const* date = static_cast<QVDBCalDate const*>(found.get());
        // Held in hundredths: 100 prints as 1.0000 and 50 as 0.5000. The list holds the same unit,
        // so the comparison below uses the raw integers and avoids rounding.
        uint32_t const attValue = date->GetUInt32(QVDBCalDate::kDailyAttValue);
        report.PutNextWord(GetDateStr(date->GetUInt32(QVDBCalDate::kDate)));
        report.PutNextWord(KeyOf<QVDBTumble>(db->m_TUMB, date->GetTumbleIdx()));
        report.PutNextWord(KeyOf<QVDBBell>(db->m_BELL, date->GetBellIdx()));
        report.PutNextWord(KeyOf<QVDBRotDay>(db->m_ROTD, date->GetRotDayIdx()));
        report.PutNextWord(XString(static_cast<float>(attValue) / 100.0f, 4));
        report.PutNextWord(date->GetDesc());

        // Collects all differences of one date, so that a row gets a single log entry however many
        // fields differ. Each part starts with a space to keep the joined texts apart.
        XString complaint;
        // The bound is tested before Get(n), because there may be more records than entries.
        if (n < calDates.Count()) {
            // An entry is four numbers: record index, tumble, bell and attendance value. The
            // rotation day is printed in the row but has no place in the entry, so it is not
            // compared.
            uint32_t const* entry = calDates.Get(n);
            // Number prints an index of kNone as -1, which is how an unset entry reads in the
            // complaint.
            if (date->GetRecordIdx() != entry[0])
                complaint += XString(" IDX doesn't match entry in calendar: ") + Number(entry[0]);
            if (date->GetTumbleIdx() != entry[1])
                complaint += XString(" Tumble doesn't match entry in calendar: ") + Number(entry[1]);
            if (date->GetBellIdx() != entry[2])
                complaint += XString(" Bell doesn't match entry in calendar: ") + Number(entry[2]);
            if (attValue != entry[3])
                complaint += XString(" Att value doesn't match entry in calendar: ") + Unsigned(entry[3]);
        } else {
            complaint = "Date assigned to calendar was not in calendar.";
        }
        // Passing false keeps the message on the date's own row, so this has to run before the row
        // is ended below.
        if (complaint.Length() != 0)
            LogError(complaint, false);
        ++n;
        report.PutNewLine();
    }
    // By now n is the number of visible records. With 6 entries and 5 records, n is 5 and one
    // error is written on a line of its own, naming the 6. Surplus records were already reported
    // row by row in the loop.
    if (calDates.Count() > n)
        LogError(XString("Not as many dates found as in calendar: ") + Number(calDates.Count()), true);
}
