// Classes and section dates, phases 5 and 19 of a builder run: the class
// table (one row per section, teacher, room and period, with the names the
// handheld's class list shows copied in) and the start and end dates that a
// section without them takes from the terms of its imported meetings.
#include "qvldboptimtablebuilder.h"

#include <memory>

#include "qvdbclass.h"
#include "qvdbcourse.h"
#include "qvdbmeeting.h"
#include "qvdbperiod.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbterm.h"
#include "qvldbbuilderscan.h"
#include "qvldbschooldatabase.h"

using QVLDBBuilderRecords::Records;

namespace {

// The staff of one section as the class rows name them.
struct Teacher {
    // Kept even if no such staff record can be read, because the class row is still keyed by it.
    uint32_t staffIdx;
    XString lastName;
    XString firstName;
};

} // namespace

// Walks the visible meetings and writes one row per teacher of the section, or a single row
// without staff. Rows are found by section, staff, room and period, so meetings that differ in
// term alone share a row: T1 and T2 in the same room and period give one. Period codes come from
// m_PeriodSet, which must be filled before this runs.
void QVLDBOptimTableBuilder::BuildClassTable()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    QVDBClassTable* classes = db->m_CLAS;
    // Brackets the rebuild together with the post-processing at the end: class rows that are not
    // written again in between end up hidden, as when a teacher leaves a section. The table is
    // opened after this call and closed before the other.
    db->PreProcessImportedTable(classes);
    XDBTable* const readOnly[] = {db->m_CORS, db->m_SECT_MEET, db->m_PERD, db->m_ROOM,
                                  db->m_SECT, db->m_STAF_SECT, db->m_STAF};
    for (XDBTable* table : readOnly)
        table->OpenRead();
    // The links are owned by staff and are looked up here from the section's side, so the index
    // must be set before the first ReadLinksTo.
    db->m_STAF_SECT->SetReadIndex(db->m_STAF_SECT->GetRecordOwnerIndex());
    classes->OpenReadWrite();

    // The section in hand: meetings of one section usually follow each
    // other, so its name and teachers are read once for them.
    uint32_t sectionIdx = kNone;
    std::unique_ptr<QVDBSection> section;
    XString sectionName;
    std::vector<Teacher> teachers;
    // Makes idx the current section and loads its name and teachers. Afterwards a null section
    // means that it could not be read.
    auto takeSection = [&](uint32_t idx) {
        // A section that failed to load is not treated as cached, so its next meeting tries again.
        if (idx == sectionIdx && section)
            return;
        sectionIdx = idx;
        section.reset(db->m_SECT->Get(idx));
        // Cleared before the early return, so a missing section can't keep the teachers of the one
        // before.
        teachers.clear();
        if (!section)
            return;
        sectionName = section->GetName();
        // The name falls back step by step: section name, course name, section key, then a fixed
        // text. A section S3 with no name and no course is shown as S3.
        if (sectionName == "") {
            // The bound check also covers a section without a course, whose index kNone lies
            // beyond the count.
            std::unique_ptr<QVDBCourse> course(section->GetCourseIdx() < db->m_CORS->Count()
                                                   ? db->m_CORS->Get(section->GetCourseIdx())
                                                   : nullptr);
            if (course)
                sectionName = course->GetName();
        }
        if (sectionName == "")
            sectionName = section->GetAdminKey();
        if (sectionName == "")
            sectionName = "[No Name]";
        for (auto const& link : QVLDBBuilderScan::ReadLinksTo(db->m_STAF_SECT, idx, true)) {
            uint32_t const staffIdx = link->GetOwnerIdx();
            std::unique_ptr<QVDBStaff> staff(staffIdx < db->m_STAF->Count() ? db->m_STAF->Get(staffIdx) : nullptr);
            // A link to a staff record that cannot be read gives empty names.
            teachers.push_back({staffIdx, staff ? XString(staff->GetLastName()) : XString(),
                                staff ? XString(staff->GetFirstName()) : XString()});
        }
    };

    QVDBMeetingTable* meetings = db->m_SECT_MEET;
    uint32_t const count = meetings->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBMeeting> meeting(meetings->Get(i));
        if (meeting && meeting->IsVisible()) {
            takeSection(meeting->GetOwnerIdx());
            if (section) {
                // A meeting without a period, or with one the set lacks, gets an empty code and
                // still makes a row.
                auto const* period = static_cast<QVDBPeriod const*>(m_PeriodSet.GetNth(meeting->GetPeriodIdx()));
                XString const periodCode = period ? XString(period->GetCode()) : XString();
                uint32_t const roomIdx = meeting->GetRoomIdx();
                std::unique_ptr<QVDBRoom> room(roomIdx < db->m_ROOM->Count() ? db->m_ROOM->Get(roomIdx) : nullptr);
                auto putRow = [&](uint32_t staffIdx, XString const& lastName, XString const& firstName) {
                    // Returns an existing row for the key if there is one, so a repeated build
                    // updates rows instead of adding duplicates. All copied fields are then set
                    // again.
                    std::unique_ptr<QVDBClass> row(classes->FindOrNewBySectionStaffRoomPeriod(
                        sectionIdx, staffIdx, roomIdx, meeting->GetPeriodIdx()));
                    row->PutPeriodCode(periodCode);
                    row->PutSectionName(sectionName);
                    row->PutSecType(section->GetSecType());
                    row->PutStaffLastName(lastName);
                    row->PutStaffFirstName(firstName);
                    row->PutRoomName(room ? room->GetName() : "");
                    row->PutRoomDesc(room ? room->GetDesc() : "");
                    classes->PutAsImported(row.get());
                };
                for (Teacher const& teacher : teachers)
                    putRow(teacher.staffIdx, teacher.lastName, teacher.firstName);
                // Without this a section that has no teacher links would be absent from the class
                // table; kNone takes the place of the staff index.
                if (teachers.empty())
                    putRow(kNone, XString(), XString());
            }
        }
        JobStep();
    }
    db->CloseAllTables();
    db->PostProcessImportedTable(classes);
}

// Gives a section the earliest start and the latest end among the terms of its imported meetings.
// Only missing dates are filled, each on its own, so a section with a start but no end keeps its
// start. m_TermSet must be loaded beforehand.
void QVLDBOptimTableBuilder::ResolveSectionDates()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    QVDBMeetingTable* imported = db->m_IMP_MEET;
    XDBIndex* const otdp = imported->Index(QVDBMeetingTable::Idx::OTDP);
    imported->OpenRead(otdp);
    QVDBSectionTable* sections = db->m_SECT;
    sections->OpenReadWrite();

    uint32_t const count = sections->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBSection> section(sections->Get(i));
        // Sections that have both dates are neither looked up nor written, which keeps a date
        // stable over later runs.
        if (section && (section->GetUInt32(QVDBSection::kStartDate) == kNone ||
                        section->GetUInt32(QVDBSection::kEndDate) == kNone)) {
            uint32_t start = kNone;
            uint32_t end = kNone;
            for (auto const& record : QVLDBBuilderRecords::ReadOwned(imported, otdp, i, true)) {
                uint32_t const termIdx = static_cast<QVDBMeeting const*>(record.get())->GetTermIdx();
                if (termIdx == kNone)
                    continue;
                // A term the set lacks is passed over.
                auto const* term = static_cast<QVDBTerm const*>(m_TermSet.GetNth(termIdx));
                if (!term)
                    continue;
                uint32_t const termStart = term->GetUInt32(QVDBTerm::kStartDate);
                uint32_t const termEnd = term->GetUInt32(QVDBTerm::kEndDate);
                // kNone has to be tested on both sides: it marks a missing date, but as the
                // largest unsigned value it would win the comparison for the end.
                if (termStart != kNone && (start == kNone || termStart < start))
                    start = termStart;
                if (termEnd != kNone && (end == kNone || termEnd > end))
                    end = termEnd;
            }
            // With FALL ending 2025/01/31 and SPRING 2025/06/15, a missing end becomes 2025/06/15.
            // If no term gave a date, the field stays kNone.
            if (section->GetUInt32(QVDBSection::kStartDate) == kNone && start != kNone)
                section->PutUInt32(QVDBSection::kStartDate, start);
            if (section->GetUInt32(QVDBSection::kEndDate) == kNone && end != kNone)
                section->PutUInt32(QVDBSection::kEndDate, end);
            sections->Put(section.get());
        }
        JobStep();
    }
    db->CloseAllTables();
}
