/*
 * Turns one conduct incident into the labelled fields of a detail view. The linked types and the
 * students of each role are read first, because their names, flags and codes feed fields that are
 * added later. Tables of labels and member function pointers drive the loops, so codes, flags and
 * services are extended by adding a table entry. The incident's own code wins over those of its
 * types, while a flag is on when either the incident or a type has it. Fields are added in display
 * order with one running counter, and the custom fields come last.
 */
#include "incidentdetailpane.h"

#include <memory>

#include "qvdbcndin.h"
#include "qvdbcndtype.h"
#include "qvdbroom.h"
#include "qvdbschooldatabase.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdbownedrecord.h"

namespace {

// The roles of the students linked to an incident.
char const* const kRoleLabels[] = {"Perpetrator", "Victim", "Witness"};
// Sizes the arrays of role tables, name lines and stored names in BuildFields. They are matched by
// position, so all must keep the order perpetrator, victim, witness.
constexpr size_t kRoleCount = sizeof(kRoleLabels) / sizeof(kRoleLabels[0]);

// The codes an incident takes from its types when its own is empty.
struct TypeCode {
    // Pairs the getter of the incident with the getter of the type for the same code, so that one
    // loop can treat them alike.
    char const* label;
    char const* (QVDBCndIn::*incident)() const;
    char const* (QVDBCndType::*type)() const;
};
// The order is that of the fields, and an entry's position is also its index in the codes gathered
// by BuildFields.
TypeCode const kTypeCodes[] = {
    {"State ID", &QVDBCndIn::GetStateID, &QVDBCndType::GetStateID},
    {"Category", &QVDBCndIn::GetCategory, &QVDBCndType::GetCategory},
    {"Weapon Code", &QVDBCndIn::GetWeaponCode, &QVDBCndType::GetWeaponCode},
    {"Violence Code", &QVDBCndIn::GetViolenceCode, &QVDBCndType::GetViolenceCode},
};
constexpr size_t kTypeCodeCount = sizeof(kTypeCodes) / sizeof(kTypeCodes[0]);

// The flags an incident or any of its types may carry, in display order.
struct IncidentFlag {
    char const* text;
    bool (QVDBCndIn::*incident)() const;
    bool (QVDBCndType::*type)() const;
};
// An entry's position is its index in the flags array of BuildFields, and the texts of the set
// flags are listed in this order.
IncidentFlag const kFlags[] = {
    {"Alcohol Related", &QVDBCndIn::GetAlcoholRelated, &QVDBCndType::GetAlcoholRelated},
    {"Drug Related", &QVDBCndIn::GetDrugRelated, &QVDBCndType::GetDrugRelated},
    {"Fight Related", &QVDBCndIn::GetFightRelated, &QVDBCndType::GetFightRelated},
    {"Gang Related", &QVDBCndIn::GetGangRelated, &QVDBCndType::GetGangRelated},
    {"Hate Crime", &QVDBCndIn::GetHateCrime, &QVDBCndType::GetHateCrime},
};
constexpr size_t kFlagCount = sizeof(kFlags) / sizeof(kFlags[0]);

// One service called to an incident: its note, call time and four texts.
struct Service {
    char const* called;
    bool (QVDBCndIn::*isCalled)() const;
    XDate (QVDBCndIn::*date)() const;
    XTime (QVDBCndIn::*time)() const;
    // Each label belongs to the getter at the same position in texts; the loop that adds them
    // counts to 4 as well.
    char const* labels[4];
    char const* (QVDBCndIn::*texts[4])() const;
};
Service const kServices[] = {
    {"Police Called",
     &QVDBCndIn::GetPoliceCalled,
     &QVDBCndIn::GetPoliceDate,
     &QVDBCndIn::GetPoliceTime,
     {"Officer Name", "Badge Number", "Police Station", "Police Report"},
     {&QVDBCndIn::GetPoliceName, &QVDBCndIn::GetPoliceID, &QVDBCndIn::GetPoliceStation, &QVDBCndIn::GetPoliceReport}},
    {"Fire Dept Called",
     &QVDBCndIn::GetFireCalled,
     &QVDBCndIn::GetFireDate,
     &QVDBCndIn::GetFireTime,
     {"Fire Contact", "Fire ID", "Fire Station", "Fire Report"},
     {&QVDBCndIn::GetFireName, &QVDBCndIn::GetFireID, &QVDBCndIn::GetFireStation, &QVDBCndIn::GetFireReport}},
    {"Ambulance Called",
     &QVDBCndIn::GetAmbCalled,
     &QVDBCndIn::GetAmbDate,
     &QVDBCndIn::GetAmbTime,
     {"Ambulance Contact", "Ambulance ID", "Hospital", "Medical Report"},
     {&QVDBCndIn::GetAmbName, &QVDBCndIn::GetAmbID, &QVDBCndIn::GetAmbStation, &QVDBCndIn::GetAmbReport}},
};

}  // namespace

// Expects a bound incident: the record is dereferenced and cast without a check. The order of the
// Add calls is the order of the fields, so moving one moves its field.
void IncidentDetailPane::BuildFields(int32_t& counter)
{
    auto const& incident = static_cast<QVDBCndIn const&>(*Record());
    uint32_t const incidentIdx = incident.GetRecordIdx();

    // The types: their names, flags and codes.
    XString typeNames;
    // Left uninitialized here, but the loop sets each element from the incident itself. The types
    // can then only turn flags on, never off.
    bool flags[kFlagCount];
    for (size_t f = 0; f < kFlagCount; ++f) {
        IncidentFlag const& flag = kFlags[f];
        flags[f] = (incident.*flag.incident)();
    }
    XString codes[kTypeCodeCount];
    {
        // Lasts for the whole loop, since each link fetches a record from the type table; the
        // braces end it before the role tables are read.
        DetailTableRead typesRead(m_school->m_CDIN_TYPE);
        ForEachOwned(m_school->m_CDIN_TYLK, incidentIdx, [&](std::unique_ptr<XDBRecord>& link) {
            std::unique_ptr<XDBRecord> found(PaneGetRecord(
                m_school->m_CDIN_TYPE, static_cast<XDBOwnedRecord const&>(*link).GetLinkedRecordIdx()));
            // A link whose type can't be found is skipped on its own: this return leaves only the
            // lambda, and the loop goes on with the next link.
            if (!found)
                return;
            auto const& type = static_cast<QVDBCndType const&>(*found);
            // The getters' strings are tested by their first character, so they must not be null.
            // An empty name adds no line.
            if (type.GetName()[0] != '\0')
                DetailAppendLine(typeNames, "\n", type.GetName());
            for (size_t f = 0; f < kFlagCount; ++f) {
                IncidentFlag const& flag = kFlags[f];
                flags[f] = flags[f] || (type.*flag.type)();
            }
            // Codes are gathered from the types even if the incident has its own; which of the two
            // is shown is decided when the field is added.
            for (size_t c = 0; c < kTypeCodeCount; ++c) {
                TypeCode const& code = kTypeCodes[c];
                char const* value = (type.*code.type)();
                if (value[0] != '\0')
                    DetailAppendLine(codes[c], ", ", value);
            }
        });
    }

    // The students of each role that the student list holds.
    XDBTable* const roleTables[kRoleCount] = {m_school->m_CDIN_PERP, m_school->m_CDIN_VICT, m_school->m_CDIN_WITN};
    DetailNameLines roles[kRoleCount];
    for (size_t role = 0; role < kRoleCount; ++role)
        ForEachOwned(roleTables[role], incidentIdx, [&](std::unique_ptr<XDBRecord>& link) {
            AppendNameLine(roles[role], kLinkStudent, static_cast<XDBOwnedRecord const&>(*link).GetLinkedRecordIdx());
        });

    // The placeholder appears when no type is linked, none is found or none has a name.
    AddField(counter, "Action", kFieldFlags, typeNames.Length() != 0 ? typeNames.Get() : "[No Name]");
    // The names stored in the incident itself go along with the linked students of the same role.
    char const* const stored[kRoleCount] = {incident.GetPerpName(), incident.GetVictimName(),
                                            incident.GetWitnessName()};
    for (size_t role = 0; role < kRoleCount; ++role)
        AddNameLinesField(counter, kRoleLabels[role], kLinkStudent, roles[role], stored[role]);
    // The room is looked up only when the incident has one. The name is a temporary string that
    // lives until the call ends, so its pointer is valid just for that long.
    if (incident.GetRoomIdx() != XDBTable::kNoRecord)
        AddField(counter, "Room", kFieldFlags, NameAt<QVDBRoom>(m_school->m_ROOM, incident.GetRoomIdx()).Get());
    AddField(counter, "Context", kFieldFlags, incident.GetContext());
    AddDateTimeField(counter, "When", kFieldFlags, incident.GetDate().Raw(), incident.GetTime().Raw());
    AddPersonField(counter, "Referrer", kLinkStaff, incident.GetReferrerIdx(), incident.GetReferrerName());
    AddDateTimeField(counter, "Referral Time", kFieldFlags, incident.GetReferralDate().Raw(),
                     incident.GetReferralTime().Raw());
    AddPersonField(counter, "Referee", kLinkStaff, incident.GetRefereeIdx(), incident.GetRefereeName());
    for (size_t c = 0; c < kTypeCodeCount; ++c) {
        TypeCode const& code = kTypeCodes[c];
        // The incident's own code replaces those of the types and is not merged with them. With
        // types coded 2 and 3, an incident coded 4 shows 4, and one with an empty code shows what
        // the types gave.
        char const* own = (incident.*code.incident)();
        AddField(counter, code.label, kFieldFlags, own[0] != '\0' ? own : codes[c].Get());
    }
    AddField(counter, "Damages", kFieldFlags, incident.GetDamages());
    XString flagLines;
    for (size_t f = 0; f < kFlagCount; ++f)
        if (flags[f])
            DetailAppendLine(flagLines, "\n", kFlags[f].text);
    AddField(counter, "Flags", kFieldFlags, flagLines.Get());
    for (Service const& service : kServices) {
        // Only the note depends on the service having been called; the call time and the four
        // texts are passed on either way.
        if ((incident.*service.isCalled)())
            AddField(counter, "", kFieldFlags, service.called);
        AddDateTimeField(counter, "Call Time", kFieldFlags, (incident.*service.date)().Raw(),
                         (incident.*service.time)().Raw());
        for (int i = 0; i < 4; ++i)
            AddField(counter, service.labels[i], kFieldFlags, (incident.*service.texts[i])());
    }
    // Takes the counter as the fields above left it, so the custom fields follow them.
    BuildFieldList(counter, m_school->m_CDIN_CUST, m_school->m_CIDF, incidentIdx, 0);
}
