// The conduct importer: the store routine of incident tables (key CndInKey)
// and outcome tables (key CndOutKey). Each line finds or creates its
// incident (CDIN) and, in outcome tables, one outcome of that incident
// (CDOU), copies the line's columns into them and creates what they point
// to: incident and outcome types, reasons, statuses, the type, perpetrator,
// victim and witness links, the internal notes and the custom fields. The
// builder derives display names, severities, merits and target names later.
//
// Every yes/no column sets its flag unless the value reads as false, so an
// empty value clears it. Person names of the line are cased as proper names.
#include <memory>

#include "ilog.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xdbcustomfield.h"
#include "xdbownedrecord.h"
#include "xdbtable.h"

namespace {

// Marks both a record that has not been put yet and a reference that points nowhere.
constexpr uint32_t kNone = XDBTable::kNoRecord;
// Notes are looked up by this key within their owner, so notes already stored would no longer be
// found if the text changed.
char const kInternalNoteKey[] = "QUORVEL_INTERNAL_NOTE_KEY";

bool IsNew(XDBRecord const* record) { return record->GetRecordIdx() == kNone; }

// Puts the record; a new one even when nothing changed, so it has an index.
void Put(XDBTable* table, XDBRecord* record)
{
    if (IsNew(record))
        record->SetModified();
    table->Put(record);
}

// How a text column is written.
enum Casing { kAsIs, kProperName, kStation };

// One row sends the column with this id to a string slot of the record. A new plain text column
// needs only a new row, not a case in the switch.
struct TextColumn {
    int32_t id;
    uint32_t slot;
    Casing casing;
};

// Ids must not appear again in the flag or moment tables or in the switch, because the first match
// ends the handling of a column.
TextColumn const kIncidentTexts[] = {
    {394, QVDBCndIn::kCode, kAsIs},          {399, QVDBCndIn::kContext, kAsIs},
    {401, QVDBCndIn::kStateID, kAsIs},       {402, QVDBCndIn::kCategory, kAsIs},
    {403, QVDBCndIn::kDamages, kAsIs},       {406, QVDBCndIn::kReferrerName, kProperName},
    {411, QVDBCndIn::kRefereeName, kProperName}, {414, QVDBCndIn::kPerpName, kProperName},
    {417, QVDBCndIn::kVictimName, kProperName},  {420, QVDBCndIn::kWitnessName, kProperName},
    {421, QVDBCndIn::kWeaponCode, kAsIs},    {422, QVDBCndIn::kViolenceCode, kAsIs},
    {432, QVDBCndIn::kPoliceName, kProperName},  {433, QVDBCndIn::kPoliceID, kAsIs},
    {434, QVDBCndIn::kPoliceStation, kStation},  {435, QVDBCndIn::kPoliceReport, kAsIs},
    {440, QVDBCndIn::kFireName, kProperName},    {441, QVDBCndIn::kFireID, kAsIs},
    {442, QVDBCndIn::kFireStation, kStation},    {443, QVDBCndIn::kFireReport, kAsIs},
    {448, QVDBCndIn::kAmbName, kProperName},     {449, QVDBCndIn::kAmbID, kAsIs},
    {450, QVDBCndIn::kAmbStation, kStation},     {451, QVDBCndIn::kAmbReport, kAsIs},
};

TextColumn const kOutcomeTexts[] = {
    {458, QVDBCndOut::kCode, kAsIs},
    {463, QVDBCndOut::kTargetName, kProperName},
    {473, QVDBCndOut::kDuration, kAsIs},
    {480, QVDBCndOut::kActualDuration, kAsIs},
    {483, QVDBCndOut::kRefereeName, kProperName},
};

// Holds the setter as a member pointer, so all yes/no columns of an incident share one loop in
// StoreConductFields.
struct FlagColumn {
    int32_t id;
    void (QVDBCndIn::*put)(bool);
};

FlagColumn const kIncidentFlags[] = {
    {423, &QVDBCndIn::PutAlcoholRelated}, {424, &QVDBCndIn::PutDrugRelated}, {425, &QVDBCndIn::PutFightRelated},
    {426, &QVDBCndIn::PutGangRelated},    {427, &QVDBCndIn::PutHateCrime},   {428, &QVDBCndIn::PutPoliceCalled},
    {436, &QVDBCndIn::PutFireCalled},     {444, &QVDBCndIn::PutAmbCalled},
};

// A date column, a time column and a date-and-time column of one moment.
template <class Rec>
struct MomentColumns {
    // The setters take the date and the time separately, so a combined column is split into its
    // two halves before it is stored.
    int32_t dateID;
    int32_t timeID;
    int32_t dateTimeID;
    void (Rec::*putDate)(XDate const&);
    void (Rec::*putTime)(XTime const&);
};

// The ids in a row do not follow one pattern: the first two rows have the combined column last
// (395, 396, 397), the other three have it lowest (430, 431, 429). They therefore have to be
// listed and cannot be counted up from the date column.
MomentColumns<QVDBCndIn> const kIncidentMoments[] = {
    {395, 396, 397, &QVDBCndIn::PutDate, &QVDBCndIn::PutTime},
    {407, 408, 409, &QVDBCndIn::PutReferralDate, &QVDBCndIn::PutReferralTime},
    {430, 431, 429, &QVDBCndIn::PutPoliceDate, &QVDBCndIn::PutPoliceTime},
    {438, 439, 437, &QVDBCndIn::PutFireDate, &QVDBCndIn::PutFireTime},
    {446, 447, 445, &QVDBCndIn::PutAmbDate, &QVDBCndIn::PutAmbTime},
};

MomentColumns<QVDBCndOut> const kOutcomeMoments[] = {
    {467, 468, 469, &QVDBCndOut::PutStartDate, &QVDBCndOut::PutStartTime},
    {470, 471, 472, &QVDBCndOut::PutEndDate, &QVDBCndOut::PutEndTime},
    {474, 475, 476, &QVDBCndOut::PutActualStartDate, &QVDBCndOut::PutActualStartTime},
    {477, 478, 479, &QVDBCndOut::PutActualEndDate, &QVDBCndOut::PutActualEndTime},
};

}  // namespace

namespace {

// The column helpers need the importer's conversions.
class ConductLine {
public:
    // Keeps only a reference, so an object of this class must not outlive the importer;
    // StoreConductFields makes one for each line.
    explicit ConductLine(QVUniversalImport& importer) : im(importer) {}

    // Returns true when the column belongs to this table, whatever its value, so the caller can
    // stop looking. An empty value is written as well and clears the text stored before.
    template <size_t N>
    bool StoreText(XDBVariableRec* record, TextColumn const (&columns)[N], int32_t id, XString const& value)
    {
        for (TextColumn const& column : columns) {
            if (column.id != id)
                continue;
            // Casing applies only to names and stations; codes, ids and report numbers must keep
            // the spelling of the source. Stations use the variant with the length 5, which turns
            // north into North.
            if (column.casing == kProperName)
                record->PutString(column.slot, im.CaseAsProperName(value).Get());
            else if (column.casing == kStation)
                record->PutString(column.slot, im.CaseAsProperNameMinLen(value, 5).Get());
            else
                record->PutString(column.slot, value.Get());
            return true;
        }
        return false;
    }

    // Returns true once one of the three ids of a row matches. If a line has both a combined and a
    // separate column for one moment, the one that comes later in the field list wins.
    template <class Rec, size_t N>
    bool StoreMoment(Rec* record, MomentColumns<Rec> const (&columns)[N], int32_t id, XString const& value)
    {
        for (MomentColumns<Rec> const& column : columns) {
            if (id == column.dateID) {
                XDate date;
                // The result of the read is not checked: a date that cannot be read, such as
                // nodate, is stored as a null date and replaces an earlier one.
                im.ReadDate(date, value);
                (record->*column.putDate)(date);
            } else if (id == column.timeID) {
                XTime time;
                im.ReadTime(time, value);
                (record->*column.putTime)(time);
            } else if (id == column.dateTimeID) {
                XDateTime moment;
                // Resets the moment after a failed read, so that no half-read date or time reaches
                // the record.
                if (!im.ReadDateTime(moment, value))
                    moment = XDateTime();
                (record->*column.putDate)(moment.Date());
                (record->*column.putTime)(moment.Time());
            } else {
                // Goes on to the next row; only a matching id reaches the return below.
                continue;
            }
            return true;
        }
        return false;
    }

private:
    QVUniversalImport& im;
};

}  // namespace

// Handles one line of either kind of table. CndInField must be set in both: in an outcome table
// without an incident reference it is the same field as CndOutField, so the incident takes the
// outcome's key.
void QVUniversalImport::StoreConductFields()
{
    QVLDBSchoolDatabase* db = SchoolDB;
    ConductLine line(*this);

    std::unique_ptr<QVDBCndIn> incident(GetCndIn(CndInField->GetFullValue()));
    // The incident is put before any column is read, because outcomes, links and notes are all
    // filed under its index. Its own columns are saved by the put at the end.
    if (IsNew(incident.get()))
        Put(db->m_CDIN, incident.get());
    uint32_t const incidentIdx = incident->GetRecordIdx();

    std::unique_ptr<QVDBCndOut> outcome;
    if (CndOutField != nullptr)
        outcome.reset(GetCndOut(incidentIdx, CndOutField->GetFullValue()));
    // Without CndOutInRef every outcome key is its own incident.
    bool const incidentIsOutcome = CndInField == CndOutField;

    // An incident or outcome type, reason or status by key; its index.
    auto codeIdx = [&](QVDBCndTypeTable* table, XString const& key) {
        // An unknown key gives a new record holding little more than the key, which a code table
        // read earlier or later can fill.
        std::unique_ptr<QVDBCndType> type(table->FindOrNewByAdminKey(key));
        MarkRecordRead(table, type.get());
        Put(table, type.get());
        // Read only after the put, since a new record has no index before it.
        return type->GetRecordIdx();
    };
    // The link (incident, record) in an owned-record table.
    auto link = [&](XDBTable* table, uint32_t record) {
        // The pair is searched for first, so naming the same student or type twice for one
        // incident keeps a single link. The cast requires that only owned-record tables are passed
        // in.
        std::unique_ptr<XDBOwnedRecord> owned(
            static_cast<XDBOwnedRecordTable*>(table)->FindOrNewByOwnerRecord(incidentIdx, record));
        MarkRecordRead(table, owned.get());
        Put(table, owned.get());
    };

    // The custom field definition is released at the start of each line, and the pointer is
    // cleared so that nothing can use or delete the old one again.
    delete CustomFieldDef;
    CustomFieldDef = nullptr;

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t const id = field->FieldDef->ID;
        // The tables and cases below use ids from 394 to 489 only. An id within that range that
        // none of them lists ends in the default branch and is ignored.
        if (id < 394 || id > 489)
            continue;
        XString const value = field->GetFullValue();

        // Incident columns.
        if (line.StoreText(incident.get(), kIncidentTexts, id, value) ||
            line.StoreMoment(incident.get(), kIncidentMoments, id, value))
            continue;
        // A continue inside the inner loop would only advance that loop, so the match is
        // remembered here and acted on after it.
        bool flag = false;
        for (FlagColumn const& column : kIncidentFlags) {
            if (column.id == id) {
                (incident.get()->*column.put)(!ValueIsFalse(value));
                flag = true;
            }
        }
        if (flag)
            continue;
        switch (id) {
        case 398:
            incident->PutRoomIdx(GetRoomIdx(value));
            continue;
        case 400:
            // An empty value must not reach codeIdx, which would create a type with an empty key
            // and link it to the incident.
            if (value.Length() != 0)
                link(db->m_CDIN_TYLK, codeIdx(db->m_CDIN_TYPE, value));
            continue;
        case 404:
            StoreNote(incidentIdx, XString(kInternalNoteKey), value, db->m_CDIN_NOTE);
            continue;
        case 405:
            // An empty reference keeps the staff member stored before, unlike the text columns,
            // where empty clears.
            if (value.Length() != 0)
                incident->PutReferrerIdx(GetStaffIdx(value));
            continue;
        case 410:
            if (value.Length() != 0)
                incident->PutRefereeIdx(GetStaffIdx(value));
            continue;
        case 412:
        case 415:
        case 418:
            // The three student columns differ only in the link table, which is picked by id: 412
            // perpetrators, 415 victims and, for 418, witnesses.
            if (value.Length() != 0)
                link(id == 412 ? db->m_CDIN_PERP : id == 415 ? db->m_CDIN_VICT : db->m_CDIN_WITN,
                     GetStudentIdx(value));
            continue;
        case 452:
        case 453:
        case 454:
        case 455:
            // StoreCustomField is steered by these three members. Outcome columns of the same line
            // point them at other tables, so they are set before each call.
            PersonTable = db->m_CDIN;
            CustomTable = db->m_CDIN_CUST;
            CustomDefTable = db->m_CIDF;
            StoreCustomField(incident.get(), field);
            continue;
        // Leaves the switch for the outcome part below, whereas the handled cases continue with
        // the next column.
        default:
            break;
        }

        // Outcome columns: nothing on a line without an outcome.
        if (!outcome || line.StoreText(outcome.get(), kOutcomeTexts, id, value) ||
            line.StoreMoment(outcome.get(), kOutcomeMoments, id, value))
            continue;
        switch (id) {
        case 459:
            if (value.Length() != 0)
                outcome->PutReasonIdx(codeIdx(db->m_CDOU_REAS, value));
            break;
        case 460:
            if (value.Length() != 0)
                outcome->PutStatusIdx(codeIdx(db->m_CDOU_STAT, value));
            break;
        case 461:
            if (value.Length() != 0) {
                // The index is kept, as it may be needed for both the target and the perpetrator
                // link.
                uint32_t student = GetStudentIdx(value);
                outcome->PutTargetIdx(student);
                // When the outcome is its own incident, the student it targets is also the
                // perpetrator. With a separate incident reference the target says nothing about
                // who did it, so no link is made.
                if (incidentIsOutcome)
                    link(db->m_CDIN_PERP, student);
            }
            break;
        case 464:
            if (value.Length() != 0)
                outcome->PutTypeIdx(codeIdx(db->m_CDOU_TYPE, value));
            break;
        case 465:
            // Text that is not a number counts as 0.
            outcome->PutImportedMerits(static_cast<int32_t>(ReadUInt32(value, 0)));
            break;
        case 466:
            outcome->PutImportedDemerits(static_cast<int32_t>(ReadUInt32(value, 0)));
            break;
        case 482:
            if (value.Length() != 0)
                outcome->PutRefereeIdx(GetStaffIdx(value));
            break;
        case 484:
            // The note needs the outcome's index.
            if (IsNew(outcome.get()))
                Put(db->m_CDOU, outcome.get());
            // An outcome put early for its note holds only the columns read so far; the put after
            // the loop saves the rest.
            StoreNote(outcome->GetRecordIdx(), XString(kInternalNoteKey), value, db->m_CDOU_NOTE);
            break;
        case 485:
            outcome->PutCompleted(!ValueIsFalse(value));
            break;
        case 486:
        case 487:
        case 488:
        case 489:
            PersonTable = db->m_CDOU;
            CustomTable = db->m_CDOU_CUST;
            CustomDefTable = db->m_CODF;
            StoreCustomField(outcome.get(), field);
            break;
        default:  // CndOutInRef is the incident key; CndOutRoomRef is not stored
            break;
        }
    }

    // The outcome may still be new here, so it goes through Put, which stores it even if the line
    // changed nothing in it. The incident got its index at the start and needs no such care.
    if (outcome)
        Put(db->m_CDOU, outcome.get());
    db->m_CDIN->Put(incident.get());
}

// Turns a severity word, in upper or lower case, into its number: COMMEND 0, MINOR 4, MAJOR 5. An
// empty value gives 2, so it stays distinct from an unknown word, which is taken as MINOR.
uint32_t QVUniversalImport::CndSeverityFromString(XString const& value)
{
    if (value.CompareCI("COMMEND") == 0)
        return 0;
    if (value.CompareCI("MINOR") == 0)
        return 4;
    if (value.CompareCI("MAJOR") == 0)
        return 5;
    if (value.Length() == 0)
        return 2;
    // The flag belongs to the importer, not to the line: with severe on two lines, both get 4 but
    // only the first is logged.
    if (!WarnedOnce[kWarnedCndSeverity]) {
        WarnedOnce[kWarnedCndSeverity] = true;
        Log->WarningF("%sUnrecognized conduct severity: %s, assuming MINOR.", FileLocation(), value.Get());
    }
    return 4;
}
