#include "classdetailpane.h"

#include <memory>

#include "qvdbclass.h"
#include "qvdbcourse.h"
#include "qvdbperson.h"
#include "qvdbpersonsection.h"
#include "qvdbschooldatabase.h"
#include "qvdbsection.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdbownedrecord.h"

ClassDetailPane::ClassDetailPane(QVDBSchoolDatabase* school, DetailSources const& sources)
    : DetailPane("ID", sources), m_school(school)
{
}

void ClassDetailPane::Bind(XDBRecord* record)
{
    BindRecord(record, false);
}

void ClassDetailPane::Reset()
{
    DetailPane::Reset();
    m_teachers.clear();
    m_teacherField = -1;
}

uint32_t ClassDetailPane::LinkIndexOf(int32_t line, int32_t field, LinkKind kind)
{
    if (kind != kLinkStaff || field != m_teacherField || m_teacherField < 0)
        return DetailPane::LinkIndexOf(line, field, kind);
    return line >= 0 && size_t(line) < m_teachers.size() ? m_teachers[size_t(line)] : uint32_t(XDBTable::kNoRecord);
}

void ClassDetailPane::BuildFields(int32_t& counter)
{
    auto const& record = static_cast<QVDBClass const&>(*Record());
    uint32_t const sectionIdx = record.GetOwnerIdx();
    AddField(counter, "Name", kFieldFlags, record.GetSectionName());

    std::unique_ptr<QVDBSection> section;
    {
        DetailTableRead read(m_school->m_SECT);
        section.reset(static_cast<QVDBSection*>(RecordAt(m_school->m_SECT, sectionIdx)));
    }
    if (section) {
        DetailTableRead read(m_school->m_CORS);
        std::unique_ptr<XDBRecord> course(RecordAt(m_school->m_CORS, section->GetCourseIdx()));
        if (course)
            AddField(counter, "Subject", kFieldFlags, static_cast<QVDBCourse const&>(*course).GetSubject());
    }

    XString names;
    if (sectionIdx != XDBTable::kNoRecord) {
        QVDBPersonSectionTable* links = m_school->m_STAF_SECT;
        XDBOwnedRecord probe(links->GetDatabase());
        probe.PutLinkedRecordIdx(sectionIdx);
        ForEachVisible(links->GetRecordOwnerIndex(), probe,
                       XDBOwnedRecord::CompareRecord, [&](std::unique_ptr<XDBRecord>& link) {
                           std::unique_ptr<XDBRecord> staff(VisibleListRecord(Sources().staff, link->GetOwnerIdx()));
                           if (!staff)
                               return;
                           auto const& person = static_cast<QVDBPerson const&>(*staff);
                           if (!m_teachers.empty())
                               names += "\n";
                           names += ShortName(person.GetLastName(), person.GetFirstName());
                           m_teachers.push_back(staff->GetRecordIdx());
                       });
    }
    uint32_t const secType = record.GetSecType();
    char const* label = secType == 1 ? "Leader" : secType == 2 ? "Coach" : "Teacher";
    m_teacherField = AddField(counter, label, kFieldFlags, names.Get(),
                              m_teachers.empty() ? uint32_t(XDBTable::kNoRecord) : m_teachers.front(), kLinkStaff);

    if (section) {
        AddField(counter, "ID Number", kFieldFlags, section->GetIDNumber());
        AddField(counter, "Credits", kFieldFlags, section->GetCredits());
        AddField(counter, "Rotation", kFieldFlags, section->GetRotation());
    }
    CustomTablesHeld held(m_school->m_SECT_CUST, m_school->m_CDEF);
    for (uint32_t group = 0; group < 4; ++group)
        BuildFieldList(counter, m_school->m_SECT_CUST, m_school->m_CDEF, sectionIdx, group);
}
