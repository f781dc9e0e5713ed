// Conduct derivation, phases 17 and 18 of a builder run: each student's
// conduct severity (5 major or 4 minor outcome aimed at the student, 3
// perpetrator of a negative incident, 0 commendation, 1 perpetrator of
// positive incidents only, 2 nothing to report), and the display names,
// positive flags, severities, merits, target names and note severities of
// incidents and outcomes.
#include "qvldboptimtablebuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbmainperson.h"
#include "qvdbnote.h"
#include "qvdbstudent.h"
#include "qvldbbuilderscan.h"
#include "qvldbschooldatabase.h"
#include "xdbownedrecord.h"

using QVLDBBuilderRecords::Records;

namespace {

// The types of one type table, read once and addressed by record index.
class ConductTypes {
public:
    // The table must be open. An unreadable record is kept as a null entry, because skipping it
    // would shift the position of all later types.
    explicit ConductTypes(QVDBCndTypeTable* table)
    {
        uint32_t const count = table->Count();
        m_types.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            m_types.emplace_back(table->Get(i));
    }

    // Returns null for an index past the end, which includes an unset one, and for an unreadable
    // type, so callers need a single check. The pointer belongs to this object.
    QVDBCndType const* Get(uint32_t idx) const { return idx < m_types.size() ? m_types[idx].get() : nullptr; }

private:
    std::vector<std::unique_ptr<QVDBCndType>> m_types;
};

} // namespace

// Rates each person first by the outcomes aimed at them and looks at incidents only if none of
// those is above 2. A severity of 4 or 5 therefore outranks a negative incident, and a negative
// incident outranks a commendation.
void QVLDBOptimTableBuilder::ProcessPersonConduct(QVDBMainPersonTable* persons)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    persons->OpenReadWrite();
    db->m_CDIN->OpenRead();
    // The two link tables are read from opposite sides: here from an incident to its types, and
    // below from a person to the incidents they took part in. Each needs the matching index.
    db->m_CDIN_TYLK->OpenRead(db->m_CDIN_TYLK->GetOwnerRecordIndex());
    db->m_CDIN_TYPE->OpenRead();
    db->m_CDIN_PERP->OpenRead(db->m_CDIN_PERP->GetRecordOwnerIndex());
    XDBIndex* const targets = db->m_CDOU->TargetIndex();
    db->m_CDOU->OpenRead(targets);
    db->m_CDOU_TYPE->OpenRead();
    ConductTypes const incidentTypes(db->m_CDIN_TYPE);
    ConductTypes const outcomeTypes(db->m_CDOU_TYPE);

    uint32_t const count = persons->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<XDBRecord> record(persons->Get(i));
        auto* person = static_cast<QVDBMainPerson*>(record.get());
        if (!person) {
            JobStep();
            continue;
        }
        // Both start at the neutral 2, so worst can only rise and best only fall. Outcomes of 0
        // and 4 give worst 4 and best 0, and the 4 is stored.
        uint32_t worst = 2;
        uint32_t best = 2;
        // A search key, never stored: only its target is set, and CompareTarget matches the
        // outcomes against it.
        QVDBCndOut probe(db);
        probe.PutTargetIdx(i);
        for (auto const& outcome : QVLDBBuilderScan::ReadFound(targets, &probe, QVDBCndOut::CompareTarget, true)) {
            if (QVDBCndType const* type = outcomeTypes.Get(static_cast<QVDBCndOut const*>(outcome.get())->GetTypeIdx())) {
                worst = std::max(worst, type->GetSeverity());
                best = std::min(best, type->GetSeverity());
            }
        }
        uint32_t result = worst;
        if (worst == 2) {
            result = best;
            bool negative = false;
            for (auto const& link : QVLDBBuilderScan::ReadLinksTo(db->m_CDIN_PERP, i, true)) {
                uint32_t const incidentIdx = link->GetOwnerIdx();
                std::unique_ptr<QVDBCndIn> incident(incidentIdx < db->m_CDIN->Count() ? db->m_CDIN->Get(incidentIdx)
                                                                                      : nullptr);
                if (!incident)
                    continue;
                // An incident may have several types, and a single one that is not positive makes
                // it count as negative.
                for (auto const& typeLink : QVLDBBuilderScan::ReadLinksOf(db->m_CDIN_TYLK, incidentIdx, true)) {
                    QVDBCndType const* type =
                        incidentTypes.Get(static_cast<XDBOwnedRecord const*>(typeLink.get())->GetLinkedRecordIdx());
                    if (!type)
                        continue;
                    if (!type->GetIsPositive())
                        negative = true;
                    else if (best == 2)
                        best = 1;
                }
                // One negative incident settles the result at 3, so the rest need not be read.
                if (negative)
                    break;
            }
            // A commendation plus a positive incident gives 0; add a negative incident and it
            // becomes 3.
            result = negative ? 3 : best;
        }
        // Written even when the result is 2, so a severity from an earlier run does not linger.
        person->PutCndSeverity(result);
        persons->Put(person);
        JobStep();
    }
    db->CloseAllTables();
}

// Fills the derived fields in two separate passes, first incidents, then outcomes. Invisible
// records are passed over unchanged but still count as job steps.
void QVLDBOptimTableBuilder::BuildConductTables()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    db->m_CDIN_TYLK->OpenRead(db->m_CDIN_TYLK->GetOwnerRecordIndex());
    // The note tables are opened here because ProcessRecordNotes works on them for each record in
    // both passes.
    db->m_CDIN_NOTE->OpenReadWrite();
    db->m_CDOU_NOTE->OpenReadWrite();
    db->m_CDIN_TYPE->OpenRead();
    db->m_CDOU_TYPE->OpenRead();
    db->m_STUD->OpenRead();
    db->m_CDIN->OpenReadWrite();
    db->m_CDOU->OpenReadWrite();
    ConductTypes const incidentTypes(db->m_CDIN_TYPE);
    ConductTypes const outcomeTypes(db->m_CDOU_TYPE);

    // Limits the message to the first incident without a type in a run; outcomes have their own
    // flag.
    bool incidentLogged = false;
    uint32_t const incidents = db->m_CDIN->Count();
    for (uint32_t i = 0; i < incidents; ++i) {
        std::unique_ptr<QVDBCndIn> incident(db->m_CDIN->Get(i));
        if (incident && incident->IsVisible()) {
            incident->PutNoteSeverity(ProcessRecordNotes(db->m_CDIN_NOTE, i));
            XString text;
            // Tells "no types" from "all types positive": positive starts as true and would
            // otherwise mark an incident without types as positive.
            bool found = false;
            bool positive = true;
            for (auto const& link : QVLDBBuilderScan::ReadLinksOf(db->m_CDIN_TYLK, i, false)) {
                QVDBCndType const* type =
                    incidentTypes.Get(static_cast<XDBOwnedRecord const*>(link.get())->GetLinkedRecordIdx());
                if (!type)
                    continue;
                // Types named Fight and Award give "Fight, Award"; if only Award is positive, the
                // incident is not.
                if (text != "")
                    text += ", ";
                text += type->GetName();
                found = true;
                positive = positive && type->GetIsPositive();
            }
            incident->PutPositive(found && positive);
            if (text == "") {
                if (!incidentLogged)
                    LogInfo(XString("Incident ") + incident->GetAdminKey() + " has no type assigned.");
                incidentLogged = true;
                text = "[No Name]";
            }
            incident->PutDisplayName(text);
            db->m_CDIN->Put(incident.get());
        }
        JobStep();
    }

    bool outcomeLogged = false;
    uint32_t const outcomes = db->m_CDOU->Count();
    for (uint32_t j = 0; j < outcomes; ++j) {
        std::unique_ptr<QVDBCndOut> outcome(db->m_CDOU->Get(j));
        if (outcome && outcome->IsVisible()) {
            outcome->PutNoteSeverity(ProcessRecordNotes(db->m_CDOU_NOTE, j));
            if (QVDBCndType const* type = outcomeTypes.Get(outcome->GetTypeIdx())) {
                outcome->PutDisplayName(type->GetName());
                outcome->PutSeverity(type->GetSeverity());
                // Zero means that the type says nothing, so the stored merits remain. Demerits
                // come second and replace rather than subtract: merits 5 with demerits 2 store -2,
                // not 3.
                if (type->GetMerits() != 0)
                    outcome->PutMerits(static_cast<int32_t>(type->GetMerits()));
                if (type->GetDemerits() != 0)
                    outcome->PutMerits(-static_cast<int32_t>(type->GetDemerits()));
            } else {
                if (!outcomeLogged)
                    LogInfo(XString("Outcome ") + outcome->GetAdminKey() + " has no type assigned.");
                outcomeLogged = true;
                outcome->PutDisplayName("[No Name]");
                // 2 is the neutral value that ProcessPersonConduct also starts from.
                outcome->PutSeverity(2);
            }
            // Imported values win over the type's, demerits over merits.
            if (outcome->GetImportedMerits() != 0)
                outcome->PutMerits(outcome->GetImportedMerits());
            if (outcome->GetImportedDemerits() != 0)
                outcome->PutMerits(-outcome->GetImportedDemerits());

            uint32_t const targetIdx = outcome->GetTargetIdx();
            std::unique_ptr<QVDBStudent> target(targetIdx < db->m_STUD->Count() ? db->m_STUD->Get(targetIdx)
                                                                                 : nullptr);
            if (target) {
                outcome->PutTargetLastName(target->GetLastName());
                outcome->PutTargetFirstName(target->GetFirstName());
            } else {
                XString const name = outcome->GetTargetName();
                // Without a student record the imported name is not split: all of it goes into the
                // last name and the first name is emptied, so no earlier value is left there.
                outcome->PutTargetLastName(name == "" ? XString("[No Name]") : name);
                outcome->PutTargetFirstName("");
            }
            db->m_CDOU->Put(outcome.get());
        }
        JobStep();
    }
    db->CloseAllTables();
}
