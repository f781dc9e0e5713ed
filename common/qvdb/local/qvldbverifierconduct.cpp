// Check N: one report, "Conduct", listing every visible incident in display
// name order with what the handheld shows about it: fields and flags, the
// police, fire and ambulance details, referrer and referee, types, the
// students involved and each outcome. It judges nothing: no message, no
// prefix.
#include "qvldbverifier.h"

#include <memory>

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbmainperson.h"
#include "qvdbroom.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvldbschooldatabase.h"
#include "qvldbverifierlookups.h"
#include "xdate.h"
#include "xdbindex.h"
#include "xdbownedrecord.h"
#include "xtextfile.h"
#include "xtime.h"

namespace {

// The cast widens the value and keeps its sign, so -2 prints as "-2".
XString Signed(int32_t value) { return XString(static_cast<long long>(value)); }

// Calls fn with every visible record of the owner in the index's order.
template <class Fn>
void ForEachVisibleOwned(XDBIndex* index, XDBRecord& probe, uint32_t owner, Fn fn)
{
    // Overwrites the probe's owner, so a probe carries nothing from one owner to the next. The
    // owner is what CompareOwner matches on to end the walk.
    probe.PutOwnerIdx(owner);
    XDBIndexSearch search(index);
    // Each record is deleted once the search has moved on, so fn must not keep the reference or a
    // pointer into it after it returns.
    for (std::unique_ptr<XDBRecord> found(search.FindFirstVisibleCustom(&probe, XDBRecord::CompareOwner)); found;
         found.reset(search.FindNextVisibleCustom(&probe, XDBRecord::CompareOwner)))
        fn(*found);
}

} // namespace

// Opens the report and the tables, then hands each visible incident to WriteCndIncident. StartFile
// runs before anything is counted, so a school without incidents still gets an empty report.
void QVLDBVerifier::CheckConduct(XFileSpec const& verifyFolder)
{
    XFileSpec const folder = SubFolder(verifyFolder, "Conduct");
    StartFile(folder, "Conduct");
    QVLDBSchoolDatabase* db = m_SchoolDB;
    XDBIndex* byDisplayName = db->m_CDIN->Index(QVDBCndInTable::Idx::DNAM);
    // The display name index is opened with the table because the loop reads its positions.
    db->m_CDIN->OpenRead(byDisplayName);
    db->m_CDIN_TYPE->OpenRead();
    // The link tables are opened on their owner index, the one that the searches in
    // WriteCndIncident and WriteCndStudents go through.
    for (XDBOwnedRecordTable* links : {db->m_CDIN_TYLK, db->m_CDIN_PERP, db->m_CDIN_VICT, db->m_CDIN_WITN})
        links->OpenRead(links->GetOwnerRecordIndex());
    db->m_CDOU->OpenRead(db->m_CDOU->Index(QVDBCndOutTable::Idx::OADM));
    for (XDBTable* table : {static_cast<XDBTable*>(db->m_CDOU_TYPE), static_cast<XDBTable*>(db->m_STUD),
                            static_cast<XDBTable*>(db->m_STAF), static_cast<XDBTable*>(db->m_ROOM)})
        table->OpenRead();

    // The full count is used here, not LimitedCount as for the calendars, so the record limit does
    // not shorten this listing.
    uint32_t const count = db->m_CDIN->Count();
    for (uint32_t pos = 0; pos < count; ++pos) {
        // A position in the index is turned into a record index first. Incidents stored as Zed,
        // Alpha, Beta are thus read as Alpha, Beta, Zed.
        std::unique_ptr<QVDBCndIn> incident(db->m_CDIN->Get(byDisplayName->GetIdxAtPos(pos)));
        if (incident && incident->IsVisible())
            WriteCndIncident(*m_ReportFile, *incident);
        // Hidden and missing incidents count as well, so the number of steps equals the table's
        // count.
        IncJob();
    }
    db->CloseAllTables();
    EndFile();
}

// Writes one incident as a run of labelled lines, then its linked records. All lookups use tables
// that CheckConduct has opened. A lookup that finds nothing shortens the output and is not
// reported.
void QVLDBVerifier::WriteCndIncident(XTextFile& report, QVDBCndIn const& incident)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    WriteCndField(report, "Incident:", incident.GetAdminKey());
    WriteCndField(report, "Display Name:", incident.GetDisplayName());
    // WriteCndDateTime adds its own suffix, so this label gives the lines "Time: Date:" and "Time:
    // Time:". The referral label further down has no colon and gives "Referral Date:".
    WriteCndDateTime(report, "Time:", incident.GetUInt32(QVDBCndIn::kDate), incident.GetUInt32(QVDBCndIn::kTime));
    std::unique_ptr<QVDBRoom> room(db->m_ROOM->Get(incident.GetRoomIdx()));
    report.PutNextWord("Room:");
    // Without a room the line is the bare label, with no tab after it. An empty field written by
    // WriteCndField does have the tab, so the two cases differ in the text.
    if (room)
        report.PutNextWord(room->GetName());
    report.PutNewLine();
    WriteCndField(report, "Damages:", incident.GetDamages());
    WriteCndField(report, "Weapon Code:", incident.GetWeaponCode());
    WriteCndField(report, "Violence Code:", incident.GetViolenceCode());
    WriteCndFlag(report, "Alcohol Related:", incident.GetAlcoholRelated());
    WriteCndFlag(report, "Drug Related:", incident.GetDrugRelated());
    WriteCndFlag(report, "Fight Related:", incident.GetFightRelated());
    WriteCndFlag(report, "Gang Related:", incident.GetGangRelated());
    WriteCndFlag(report, "Hate Crime:", incident.GetHateCrime());
    WriteCndFlag(report, "Police Called:", incident.GetPoliceCalled());
    // The details are printed whether or not the flag is set, which keeps the same lines in each
    // incident.
    WriteCndField(report, "Officer Name:", incident.GetPoliceName());
    WriteCndField(report, "Badge Number:", incident.GetPoliceID());
    WriteCndDateTime(report, "Police Call Time:", incident.GetUInt32(QVDBCndIn::kPoliceDate),
                     incident.GetUInt32(QVDBCndIn::kPoliceTime));
    WriteCndField(report, "Police Station:", incident.GetPoliceStation());
    WriteCndField(report, "Police Report:", incident.GetPoliceReport());
    WriteCndFlag(report, "Fire Called:", incident.GetFireCalled());
    WriteCndField(report, "Fire Contact:", incident.GetFireName());
    WriteCndField(report, "Fire ID:", incident.GetFireID());
    WriteCndDateTime(report, "Fire Call Time:", incident.GetUInt32(QVDBCndIn::kFireDate),
                     incident.GetUInt32(QVDBCndIn::kFireTime));
    WriteCndField(report, "Fire Station:", incident.GetFireStation());
    WriteCndField(report, "Fire Report:", incident.GetFireReport());
    WriteCndFlag(report, "Ambulance Called:", incident.GetAmbCalled());
    WriteCndField(report, "Ambulance Contact:", incident.GetAmbName());
    WriteCndField(report, "Ambulance ID:", incident.GetAmbID());
    WriteCndDateTime(report, "Ambulance Call Time:", incident.GetUInt32(QVDBCndIn::kAmbDate),
                     incident.GetUInt32(QVDBCndIn::kAmbTime));
    WriteCndField(report, "Hospital:", incident.GetAmbStation());
    WriteCndField(report, "Medical Report:", incident.GetAmbReport());
    WriteCndStaff(report, "Referrer:", incident.GetReferrerIdx());
    WriteCndDateTime(report, "Referral", incident.GetUInt32(QVDBCndIn::kReferralDate),
                     incident.GetUInt32(QVDBCndIn::kReferralTime));
    WriteCndStaff(report, "Referee:", incident.GetRefereeIdx());

    uint32_t const incidentIdx = incident.GetRecordIdx();
    WriteCndTypeHeader(report, "Actions:");
    // Links are plain XDBOwnedRecord objects, an owner and a linked record, so the base type
    // serves as the probe.
    XDBOwnedRecord linkProbe(db);
    ForEachVisibleOwned(db->m_CDIN_TYLK->GetOwnerRecordIndex(), linkProbe, incidentIdx, [&](XDBRecord const& link) {
        // The cast holds because the searched table contains owned records. The linked index may
        // still lead to no record.
        uint32_t const typeIdx = static_cast<XDBOwnedRecord const&>(link).GetLinkedRecordIdx();
        std::unique_ptr<QVDBCndType> type(db->m_CDIN_TYPE->Get(typeIdx));
        // A null type is passed on deliberately: WriteCndType writes nothing for it, so such a
        // link leaves no row.
        WriteCndType(report, type.get());
    });
    WriteCndStudents(report, "Perps:", db->m_CDIN_PERP, incidentIdx);
    WriteCndStudents(report, "Victims:", db->m_CDIN_VICT, incidentIdx);
    WriteCndStudents(report, "Witnesses:", db->m_CDIN_WITN, incidentIdx);

    report.PutNextWord("Outcomes:");
    report.PutNewLine();
    QVDBCndOut outcomeProbe(db);
    // The OADM index decides the order: O1 is listed before O2 even when O2 was stored first.
    ForEachVisibleOwned(db->m_CDOU->Index(QVDBCndOutTable::Idx::OADM), outcomeProbe, incidentIdx,
                        [&](XDBRecord const& record) {
                            auto const& outcome = static_cast<QVDBCndOut const&>(record);
                            WriteCndField(report, "Outcome:", outcome.GetAdminKey());
                            WriteCndDateTime(report, "Start", outcome.GetUInt32(QVDBCndOut::kStartDate),
                                             outcome.GetUInt32(QVDBCndOut::kStartTime));
                            WriteCndDateTime(report, "End", outcome.GetUInt32(QVDBCndOut::kEndDate),
                                             outcome.GetUInt32(QVDBCndOut::kEndTime));
                            WriteCndField(report, "Duration:", outcome.GetDuration());
                            uint32_t const referee = outcome.GetRefereeIdx();
                            // An outcome without a referee of its own shows the incident's. With
                            // T1 on the incident, an outcome holding kNone prints T1 and one
                            // holding T2 prints T2. The fallback depends on kNone alone, so an
                            // index without a record prints a bare label instead.
                            WriteCndStaff(report, "Referee:", referee != kNone ? referee : incident.GetRefereeIdx());
                            WriteCndField(report, "Merits:", Signed(outcome.GetMerits()));
                            WriteCndField(report, "Imported Merits:", Signed(outcome.GetImportedMerits()));
                            WriteCndField(report, "Imported Demerits:", Signed(outcome.GetImportedDemerits()));
                            WriteCndTypeHeader(report, "Outcome Type");
                            // When the outcome has no type record, the title and column names
                            // stand without a row below them.
                            std::unique_ptr<QVDBCndType> type(db->m_CDOU_TYPE->Get(outcome.GetTypeIdx()));
                            WriteCndType(report, type.get());
                            std::unique_ptr<QVDBMainPerson> target(
                                static_cast<QVDBMainPerson*>(db->m_STUD->Get(outcome.GetTargetIdx())));
                            // Unlike the room and staff lines, the whole line is left out when
                            // there is no target, label included.
                            if (target)
                                WriteCndField(report, "Target:", target->GetAdminKey());
                            // Ends the outcome with a blank line. The one after the loop ends the
                            // incident, so an incident with outcomes closes with two.
                            report.PutNewLine();
                        });
    report.PutNewLine();
}

// Writes label and value as two tab-separated words. An empty value still counts as a word, so
// "Damages:" without a value keeps its trailing tab.
void QVLDBVerifier::WriteCndField(XTextFile& report, XString const& label, XString const& value)
{
    report.PutNextWord(label);
    report.PutNextWord(value);
    report.PutNewLine();
}

void QVLDBVerifier::WriteCndFlag(XTextFile& report, XString const& label, bool flag)
{
    WriteCndField(report, label, flag ? "Yes" : "No");
}

// Splits one moment over two lines and appends " Date:" and " Time:" to the label, so callers pass
// a label without either word.
void QVLDBVerifier::WriteCndDateTime(XTextFile& report, XString const& label, uint32_t date, uint32_t time)
{
    WriteCndField(report, label + " Date:", GetDateStr(date));
    WriteCndField(report, label + " Time:", XTime(time).ToString("HH:NN:SS AA"));
}

// Prints the staff member's key, or the label alone when the index has no record, kNone included.
void QVLDBVerifier::WriteCndStaff(XTextFile& report, char const* label, uint32_t staffIdx)
{
    report.PutNextWord(label);
    std::unique_ptr<QVDBMainPerson> staff(static_cast<QVDBMainPerson*>(m_SchoolDB->m_STAF->Get(staffIdx)));
    if (staff)
        report.PutNextWord(staff->GetAdminKey());
    report.PutNewLine();
}

// Puts all students of one link table on a single line after the label, in the order of the owner
// index. The links table must already be open on that index.
void QVLDBVerifier::WriteCndStudents(XTextFile& report, char const* label, XDBOwnedRecordTable* links,
                                     uint32_t incidentIdx)
{
    report.PutNextWord(label);
    XDBOwnedRecord probe(m_SchoolDB);
    ForEachVisibleOwned(links->GetOwnerRecordIndex(), probe, incidentIdx, [&](XDBRecord const& link) {
        uint32_t const studentIdx = static_cast<XDBOwnedRecord const&>(link).GetLinkedRecordIdx();
        std::unique_ptr<QVDBMainPerson> student(static_cast<QVDBMainPerson*>(m_SchoolDB->m_STUD->Get(studentIdx)));
        // A link to a missing student is passed over: a single victim link to index 77 with no
        // such record leaves just "Victims:".
        if (student)
            report.PutNextWord(student->GetAdminKey());
    });
    report.PutNewLine();
}

// Used for both actions and outcome types. The column names must stay in the order in which
// WriteCndType writes its values.
void QVLDBVerifier::WriteCndTypeHeader(XTextFile& report, char const* title)
{
    report.PutNextWord(title);
    report.PutNewLine();
    for (char const* name : {"Key", "Code", "Name", "Positive?", "Severity", "Category", "Merits", "Demerits"})
        report.PutNextWord(name);
    report.PutNewLine();
}

void QVLDBVerifier::WriteCndType(XTextFile& report, QVDBCndType const* type)
{
    // Accepts null so that callers can pass the result of a lookup straight on. Not even a line
    // end is written then.
    if (!type)
        return;
    report.PutNextWord(type->GetAdminKey());
    report.PutNextWord(type->GetCode());
    report.PutNextWord(type->GetName());
    report.PutNextWord(type->GetIsPositive() ? "Yes" : "No");
    report.PutNextWord(QVLDBVerifierText::Number(type->GetSeverity()));
    report.PutNextWord(type->GetCategory());
    report.PutNextWord(QVLDBVerifierText::Number(type->GetMerits()));
    report.PutNextWord(QVLDBVerifierText::Number(type->GetDemerits()));
    report.PutNewLine();
}
