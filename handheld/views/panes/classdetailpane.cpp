/*
 * Builds the field list of a class page by following record indexes: the class's owner index leads
 * to its section, the section's course index to the subject, and the staff links that name the
 * section to the teachers. One counter is passed by reference to each call that adds fields. When
 * the section cannot be read, its numbers and the subject are left out, while the name and teacher
 * fields are still added.
 */
#include "classdetailpane.h"

#include <memory>

#include "qvdbclass.h"
#include "qvdbcourse.h"
#include "qvdbpersonsection.h"
#include "qvdbschooldatabase.h"
#include "qvdbsection.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdbownedrecord.h"

void ClassDetailPane::BuildFields(int32_t& counter)
{
    auto const& record = static_cast<QVDBClass const&>(*Record());
    uint32_t const sectionIdx = record.GetOwnerIdx();
    AddField(counter, "Name", kFieldFlags, record.GetSectionName());

    std::unique_ptr<QVDBSection> section;
    {
        DetailTableRead read(m_school->m_SECT);
        section.reset(static_cast<QVDBSection*>(PaneGetRecord(m_school->m_SECT, sectionIdx)));
    }
    if (section) {
        DetailTableRead read(m_school->m_CORS);
        std::unique_ptr<XDBRecord> course(PaneGetRecord(m_school->m_CORS, section->GetCourseIdx()));
        if (course)
            AddField(counter, "Subject", kFieldFlags, static_cast<QVDBCourse const&>(*course).GetSubject());
    }

    DetailNameLines teachers;
    // Without a section index the probe would search for links to kNoRecord, so the teacher lines
    // stay empty instead.
    if (sectionIdx != XDBTable::kNoRecord) {
        QVDBPersonSectionTable* links = m_school->m_STAF_SECT;
        XDBOwnedRecord probe(links->GetDatabase());
        probe.PutLinkedRecordIdx(sectionIdx);
        // A link's owner is the staff member and its linked record the section, so the owner index
        // supplies each line's target.
        ForEachVisible(links->GetRecordOwnerIndex(), probe, XDBOwnedRecord::CompareRecord,
                       [&](std::unique_ptr<XDBRecord>& link) { AppendNameLine(teachers, kLinkStaff, link->GetOwnerIdx()); });
    }
    uint32_t const secType = record.GetSecType();
    // 1 gives Leader and 2 gives Coach; 0 and the rest fall back to Teacher.
    char const* label = secType == 1 ? "Leader" : secType == 2 ? "Coach" : "Teacher";
    AddNameLinesField(counter, label, kLinkStaff, teachers, "");

    if (section) {
        AddField(counter, "ID Number", kFieldFlags, section->GetIDNumber());
        AddField(counter, "Credits", kFieldFlags, section->GetCredits());
        AddField(counter, "Rotation", kFieldFlags, section->GetRotation());
    }
    CustomTablesHeld held(m_school->m_SECT_CUST, m_school->m_CDEF);
    for (uint32_t group = 0; group < 4; ++group)
        BuildFieldList(counter, m_school->m_SECT_CUST, m_school->m_CDEF, sectionIdx, group);
}
