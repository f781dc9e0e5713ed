/*
 * Turns one outcome record into the fields of a detail page, in the order of the calls. Names of
 * the reason, status and room are looked up in the school's tables by the indexes kept in the
 * outcome, and the custom fields are appended last.
 */
#include "outcomedetailpane.h"

#include <memory>

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbroom.h"
#include "qvdbschooldatabase.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"

void OutcomeDetailPane::BuildFields(int32_t& counter)
{
    // The cast is unchecked and needs a bound, non-null QVDBCndOut.
    auto const& outcome = static_cast<QVDBCndOut const&>(*Record());
    AddField(counter, "Outcome", kFieldFlags, outcome.GetDisplayName());
    AddPersonField(counter, "Student", kLinkStudent, outcome.GetTargetIdx(), outcome.GetTargetName());
    uint32_t const incidentIdx = outcome.GetOwnerIdx();
    // The outcome's owner is its incident. The record is freed when this method ends, and without
    // one no incident field or link is added.
    std::unique_ptr<XDBRecord> incident(VisibleListRecord(Sources().incidents, incidentIdx));
    if (incident)
        AddField(counter, "Incident", kFieldFlags, static_cast<QVDBCndIn const&>(*incident).GetDisplayName(),
                 incidentIdx, kLinkIncident);
    // The looked-up name is a temporary that lives until the end of this statement, long enough
    // for the AddField call.
    AddField(counter, "Reason", kFieldFlags, NameAt<QVDBCndType>(m_school->m_CDOU_REAS, outcome.GetReasonIdx()).Get());
    AddField(counter, "Status", kFieldFlags, NameAt<QVDBCndType>(m_school->m_CDOU_STAT, outcome.GetStatusIdx()).Get());
    AddDateTimeField(counter, "Start", kFieldFlags, outcome.GetStartDate().Raw(), outcome.GetStartTime().Raw());
    AddDateTimeField(counter, "End", kFieldFlags, outcome.GetEndDate().Raw(), outcome.GetEndTime().Raw());
    AddField(counter, "Duration", kFieldFlags, outcome.GetDuration());
    AddDateTimeField(counter, "Actual Start", kFieldFlags, outcome.GetActualStartDate().Raw(),
                     outcome.GetActualStartTime().Raw());
    AddDateTimeField(counter, "Actual End", kFieldFlags, outcome.GetActualEndDate().Raw(),
                     outcome.GetActualEndTime().Raw());
    AddField(counter, "Actual Duration", kFieldFlags, outcome.GetActualDuration());
    AddPersonField(counter, "Referee", kLinkStaff, outcome.GetRefereeIdx(), outcome.GetRefereeName());
    AddField(counter, "Room", kFieldFlags, NameAt<QVDBRoom>(m_school->m_ROOM, outcome.GetRoomIdx()).Get());
    // Zero merits add no field, while a negative number is shown, for example -2 as "-2".
    if (int32_t const merits = outcome.GetMerits())
        AddField(counter, "Merits", kFieldFlags, XString().PrintF(16, "%d", merits).Get());
    BuildFieldList(counter, m_school->m_CDOU_CUST, m_school->m_CODF, outcome.GetRecordIdx(), 0);
}
